/*
 * Walks a guard between its home slot and a parking area, and dissolves the bond between the two.
 * Initialize has to come first, because Update does nothing until the animator is set there.
 * MoveToTarget raises the walk parameter and Update lowers it on arrival. StickmanManager writes
 * the bond; a sale, a cancellation or a trigger exit ends it through the same helpers, with
 * ForgetArea as the last of them.
 */
#include "game/guards/StickmanBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/guards/SelectableUnit.h"
#include "game/guards/StickmanAnimationController.h"
#include "game/guards/StickmanManager.h"
#include "game/guards/UnitSelections.h"
#include "game/hud/UICollectMoneyEffect.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"

namespace game {

void StickmanBase::Awake() {
    if (!Agent())
        engine::Log::Error(LogPrefix() + "agent: no NavMeshAgent on the guard; it cannot walk");
}

engine::Rigidbody* StickmanBase::Rb() {
    if (!rb)
        rb = GetComponent<engine::Rigidbody>();
    return rb.get();
}

engine::NavMeshAgent* StickmanBase::Agent() {
    if (!agent)
        agent = GetComponent<engine::NavMeshAgent>();
    return agent.get();
}

void StickmanBase::Initialize(engine::Vector3 initPos) {
    startPos = initPos;
    animator = GetComponent<StickmanAnimationController>();
    MoveToTarget(startPos);
}

void StickmanBase::SetSpeed() {
    GameManager* manager = GameManager::Instance();
    engine::NavMeshAgent* walker = Agent();
    if (!manager || !manager->gameData || !walker)
        return;
    // Computed from agentSpeed rather than from the current speed, so repeated calls do not add
    // up. With the default 3.5, level 5 gives 3.5 + 0.2 * 5 = 4.5.
    walker->speed =
        agentSpeed + SPEED_PER_LEVEL * float(manager->gameData->dataFloatAndInts.speedLevel);
}

void StickmanBase::MoveToTarget(engine::Vector3 target) {
    targetPos = target;
    if (animator)
        animator->SetWalkState(1);
    if (engine::NavMeshAgent* walker = Agent())
        walker->SetDestination(target);
}

void StickmanBase::Update() {
    engine::NavMeshAgent* walker = Agent();
    if (!animator || !walker)
        return;  // not initialized yet
    // With a stopping distance of 0.5 the guard counts as near from 0.8 on. Distance alone is not
    // enough: a path may still be pending after SetDestination, and a guard that is still moving
    // should keep its walk animation.
    if (walker->remainingDistance() <= walker->stoppingDistance + ARRIVAL_SLACK &&
        !walker->pathPending() && (!walker->hasPath() || walker->velocity().SqrMagnitude() == 0))
        animator->SetWalkState(0);
}

// Looks the guard up in the sent list first, because FinishTheStayingProcess appends to the free
// list unconditionally and would enter a guard that is already free a second time.
void StickmanBase::ReturnToFreeList() {
    UnitSelections* registry = UnitSelections::Instance();
    auto* unit = GetComponent<SelectableUnit>();
    if (!registry || !unit)
        return;
    for (const engine::Ref<SelectableUnit>& sent : registry->unitListProtecting)
        if (sent.get() == unit) {
            // This erases from the list being walked, so the loop has to end here.
            registry->FinishTheStayingProcess(unit);
            return;
        }
}

void StickmanBase::CompleteAreaParking(CarParkAreaController& area) {
    if (CarController* car = area.carController.get())
        car->CompleteParking();
}

void StickmanBase::HideReservedArea(CarParkAreaController& area) {
    if (area.reservedArea)
        area.reservedArea->SetActive(false);
}

// Cuts the link on both sides. Callers run CompleteAreaParking first, so isEmpty reflects the car
// registration as it stands after that call.
void StickmanBase::ForgetArea(CarParkAreaController& area) {
    area.holdingStickman = {};
    // Occupied by its car; with none registered (a guard stepping out of a free area) it is free.
    area.isEmpty = !area.carController;
    protectingCarParkArea = {};
    isReachedThePark = false;
}

void StickmanBase::SellParkQueue() {
    CarParkAreaController* area = protectingCarParkArea.get();
    if (!area) {
        MoveToTarget(startPos);  // nothing to sell: just go home
        return;
    }
    ReturnToFreeList();
    HideReservedArea(*area);
    CompleteAreaParking(*area);
    const float reward = area->rewardMoney;
    // Done before the walk home begins: the trigger exit on the way out then finds no area and
    // cannot release it again.
    ForgetArea(*area);
    if (auto* effect = engine::FindObjectOfType<UICollectMoneyEffect>())
        effect->Collect(transform().position(), reward);
    else
        engine::Log::Warning("StickmanBase: no UICollectMoneyEffect in the scene; the payout of " +
                             std::to_string(reward) + " is lost");
    MoveToTarget(startPos);
}

// Sends the guard home even when it holds no area. The rest matches the sale without the payout,
// and also hides the selection box.
void StickmanBase::CancelGoTheProtecting() {
    MoveToTarget(startPos);
    CarParkAreaController* area = protectingCarParkArea.get();
    if (!area)
        return;
    ReturnToFreeList();
    HideReservedArea(*area);
    CompleteAreaParking(*area);
    ForgetArea(*area);
    if (auto* unit = GetComponent<SelectableUnit>())
        unit->DeSelect();
}

void StickmanBase::OnTriggerEnter(engine::Collider& other) {
    // Only the area's parking volume: its other children (the turned-away cars' waypoints) may
    // lie on the guard's way there.
    if (!other.gameObject().CompareTag(StickmanManager::AREA_TAG))
        return;
    engine::Transform* parent = other.transform().parent();
    CarParkAreaController* area = protectingCarParkArea.get();
    // The controller sits on the volume's parent. Comparing it with the guard's own area lets the
    // guard cross other areas without claiming them.
    if (!parent || !area || parent->gameObject().GetComponent<CarParkAreaController>() != area)
        return;
    if (area->reservedArea)
        area->reservedArea->SetActive(true);
    isReachedThePark = true;
    if (auto* unit = GetComponent<SelectableUnit>())
        unit->DeSelect();
}

void StickmanBase::OnTriggerExit(engine::Collider& other) {
    CarParkAreaController* area = protectingCarParkArea.get();
    // Here the controller must be on the collider's own object, unlike on entry. A guard already
    // sent elsewhere points at its new area, so leaving the old one changes nothing.
    if (!area || other.gameObject().GetComponent<CarParkAreaController>() != area)
        return;
    ReturnToFreeList();
    CompleteAreaParking(*area);
    HideReservedArea(*area);
    ForgetArea(*area);
}

}  // namespace game
