/*
 * Turns a mouse release into an order for one guard. Update casts the ray, HandleTap narrows the
 * hit to an area that can take a guard, and Assign picks the guard, links it with the area and
 * sends it off. The choice rests on the lists in UnitSelections, which Registry() looks up again
 * whenever the stored handle reads as null.
 */
#include "game/guards/StickmanManager.h"

#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/framework/EventManager.h"
#include "game/guards/SelectableUnit.h"
#include "game/guards/StickmanController.h"
#include "game/guards/UnitSelections.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

void StickmanManager::Start() {
    unitSelections = UnitSelections::Instance();
}

UnitSelections* StickmanManager::Registry() {
    if (!unitSelections)
        unitSelections = UnitSelections::Instance();
    return unitSelections.get();
}

void StickmanManager::Update() {
    if (!engine::Input::GetMouseButtonUp(0))
        return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                  engine::Physics::UNLIMITED, groundLayer))
        return;
    HandleTap(hit);
}

void StickmanManager::HandleTap(const engine::RaycastHit& hit) {
    engine::GameObject* tapped = hit.gameObject();
    // The ray mask may admit several layers, so the ground layer is checked again by name.
    if (!tapped || tapped->layer() != engine::Layers::NameToLayer(GROUND_LAYER))
        return;
    engine::Log::Debug(tapped->name());
    if (!tapped->CompareTag(AREA_TAG))
        return;
    engine::Transform* parent = tapped->transform().parent();
    CarParkAreaController* area =
        parent ? parent->gameObject().GetComponent<CarParkAreaController>() : nullptr;
    if (!area)
        return;  // a tagged volume outside an area: nothing to send a guard to
    // While the buy area is showing, no guard is sent; the red flash is left out once isBought is
    // set.
    if (area->buyArea && area->buyArea->activeSelf()) {
        if (area->carParkObjects && !area->carParkObjects->isBought)
            area->SetMaterialUnAvailable();
        return;
    }
    if (!area->isEmpty) {
        area->SetMaterialUnAvailable();
        engine::Log::Debug("Is Full");
        return;
    }
    Assign(*area, hit);
}

// Squared distances rank guards as real ones do: 3 and 2 units away compare as 9 and 4, so the
// second wins. The strict comparison keeps the earlier entry on a tie. Callers must have obtained
// a registry first, as the handle is used unchecked.
SelectableUnit* StickmanManager::NearestFree(engine::Vector3 point) const {
    SelectableUnit* nearest = nullptr;
    float best = 0;
    for (const engine::Ref<SelectableUnit>& unit : unitSelections->unitListEmpty) {
        if (!unit)
            continue;
        const float d = (unit->transform().position() - point).SqrMagnitude();
        if (!nearest || d < best) {
            nearest = unit.get();
            best = d;
        }
    }
    return nearest;
}

void StickmanManager::Assign(CarParkAreaController& area, const engine::RaycastHit& hit) {
    UnitSelections* registry = Registry();
    if (!registry)
        return;
    registry->DeSelectAll();
    // Has to precede NearestFree: when all guards are sent, this moves one to the free list, and
    // without it the search would find nobody.
    registry->CheckSelectableState(hit.point);
    SelectableUnit* unit = NearestFree(hit.point);
    if (!unit)
        return;
    registry->ClickSelect(unit);
    auto* guard = unit->GetComponent<StickmanController>();
    if (!guard)
        return;
    // A guard just pulled from the sent list still names its old area, since the registry changes
    // only its lists. The old area is left before the link is overwritten below.
    if (CarParkAreaController* old = guard->protectingCarParkArea.get())
        old->LeaveFromTheArea(guard);
    guard->protectingCarParkArea = &area;
    guard->isReachedThePark = false;
    area.holdingStickman = guard;
    area.isEmpty = false;
    EventManager::Broadcast(GameEvent::OnPlaySound, EventArg("Mouse_Click"));
    unit->Select();
    GameManager* level = GameManager::Instance();
    if (level && level->gameData && !level->gameData->isTutuorialDone)
        if (TutorialManager* tutorial = TutorialManager::Instance())
            tutorial->OnFirstCarAreaChoose.Invoke();
    area.SetMaterialAvailable();
    // Without this move the guard would stay in the free list and the next tap could pick it
    // again.
    registry->AddProtecting(unit);
    // The destination is the position of the object hit; the tapped point served only to choose
    // the guard.
    SetArmyTarget(unit, hit.transform()->position());
}

void StickmanManager::SetArmyTarget(SelectableUnit* stickmans, engine::Vector3 center) {
    if (auto* guard = stickmans ? stickmans->GetComponent<StickmanBase>() : nullptr)
        guard->MoveToTarget(center);
}

engine::Coroutine StickmanManager::ChangeStickmansMoveState(bool itCan) {
    co_await engine::WaitForEndOfFrame{};
    stickmansCanMove = itCan;
}

}  // namespace game
