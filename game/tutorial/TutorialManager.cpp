/*
 * Steers a new player through two steps with one hand image, keeping its place in a flag here and
 * a done flag in the level's game data. Start gathers the park areas, points at area 1 and
 * switches off area 2's collider. Update then compares the money with the price list and, once
 * area 3 is affordable, switches that collider back on and moves the hand to area 3. When area 3
 * reads as bought, the done flag is set, and Update returns early from then on.
 */
#include "game/tutorial/TutorialManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/hud/UIManager.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarManager.h"

namespace game {

namespace {

// These match carParkID, while the price list counts from 0: area 3's price is at index 2, so the
// list needs at least three entries.
constexpr int POINTED_AREA = 1;
constexpr int LOCKED_AREA = 2;
constexpr int BOUGHT_AREA = 3;

}  // namespace

void TutorialManager::OnEnable() {
    OnFirstCarAreaChoose.AddListener(this, &TutorialManager::DisableTutorial);
}

void TutorialManager::OnDisable() {
    OnFirstCarAreaChoose.RemoveListener(this, &TutorialManager::DisableTutorial);
}

void TutorialManager::Start() {
    if (GameManager* level = GameManager::Instance())
        data = level->gameData;
    // Leaving here keeps area 2's collider as it was. Update makes the same test, so neither step
    // runs.
    if (!data || data->isTutuorialDone)
        return;
    std::vector<CarParkAreaController*> found;
    engine::FindObjectsOfType(found);
    carParkAreas.assign(found.begin(), found.end());
    const std::string where = LogPrefix();
    if (!handImage)
        engine::Log::Error(where + "handImage: not set; the guide shows no hand");
    for (int id : {POINTED_AREA, LOCKED_AREA, BOUGHT_AREA})
        if (!Area(id))
            engine::Log::Error(where + "carParkAreas: area " + std::to_string(id) +
                               " is not active in the scene; the guide skips it");
    if (data->dataLists.carAreaPriceList.size() < size_t(BOUGHT_AREA))
        engine::Log::Error(where + "carAreaPriceList: no price for area 3; the guide waits");
    ShowClickToArea(Area(POINTED_AREA));
    SetAreaCollider(Area(LOCKED_AREA), false);
}

// Returns the first match, or null. A non-null result also has carParkObjects set, which Update
// relies on when it reads isBought.
CarParkAreaController* TutorialManager::Area(int id) const {
    for (const engine::Ref<CarParkAreaController>& area : carParkAreas)
        if (area && area->carParkObjects && area->carParkObjects->carParkID == id)
            return area.get();
    return nullptr;
}

void TutorialManager::SetAreaCollider(CarParkAreaController* area, bool on) {
    if (!area)
        return;
    if (auto* box = area->GetComponentInChildren<engine::BoxCollider>(true))
        box->SetEnabled(on);
}

void TutorialManager::PointHandAt(engine::Vector3 worldPoint) {
    const engine::Camera* camera = engine::Camera::main();
    if (!handImage || !camera)
        return;
    engine::Transform& hand = handImage->transform();
    engine::Vector3 target = camera->WorldToScreenPoint(worldPoint);
    target.z = hand.position().z;  // the overlay is flat: only the screen point matters
    engine::Tweens::Move(hand, target, GLIDE_SECONDS);
    // The target comes from the hand's scale at this moment: after DisableTutorial the pulse
    // swings between 1.5 and 1.65. It repeats without end, so the old one has to be killed before
    // the hand is pointed elsewhere.
    engine::Tweens::Scale(hand, hand.localScale() * PULSE_SCALE, PULSE_SECONDS)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialManager::ShowClickToArea(CarParkAreaController* carParkArea) {
    isShowingClickArea = true;
    if (!carParkArea)
        return;
    if (handImage)  // authored hidden, so a player past the guide never sees it
        handImage->SetActive(true);
    auto* box = carParkArea->GetComponentInChildren<engine::BoxCollider>(true);
    PointHandAt((box ? box->transform() : carParkArea->transform()).position());
}

void TutorialManager::Update() {
    if (!data || data->isTutuorialDone)
        return;
    const std::vector<float>& prices = data->dataLists.carAreaPriceList;
    if (!isShowingCarAreaBuy && prices.size() >= size_t(BOUGHT_AREA) &&
        data->dataFloatAndInts.totalMoney >= prices[BOUGHT_AREA - 1]) {
        isShowingCarAreaBuy = true;
        if (CarManager* cars = CarManager::Instance())
            cars->itCanStart = true;
        DisableTutorial();
        ShowBuyCarArea();
    }
    const CarParkAreaController* third = Area(BOUGHT_AREA);
    if (third && third->carParkObjects->isBought)
        OpenUpgradePanel();
}

void TutorialManager::DisableTutorial() {
    if (!handImage)
        return;
    // Killed before the scale is set, as a running pulse would overwrite it.
    engine::Tweens::Kill(handImage->transform());
    handImage->transform().SetLocalScale(engine::Vector3::one() * HIDDEN_SCALE);
    handImage->SetActive(false);
}

void TutorialManager::ShowBuyCarArea() {
    SetAreaCollider(Area(LOCKED_AREA), true);
    if (handImage)
        handImage->SetActive(true);
    // Set here as well because this method can also be called from outside; Update then does not
    // start the step a second time.
    isShowingCarAreaBuy = true;
    CarParkAreaController* third = Area(BOUGHT_AREA);
    if (!third)
        return;
    auto* button = third->GetComponentInChildren<engine::Button>(true);
    PointHandAt((button ? button->transform() : third->transform()).position());
}

void TutorialManager::OpenUpgradePanel() {
    DisableTutorial();
    // Set before the HUD is looked up, so the guide ends even with no HUD.
    data->isTutuorialDone = true;
    UIManager* hud = UIManager::Instance();
    if (!hud)
        return;
    if (hud->gameobjects.UpgradePanel)
        hud->gameobjects.UpgradePanel->SetActive(true);
    hud->OpenUpgradePanel();
}

}  // namespace game
