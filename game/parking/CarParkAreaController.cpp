/*
 * Binds a parking spot to its saved record in Awake, then runs its sale and works out its reward
 * from that record. The level manager must hold the game record first, since Awake takes both the
 * record and the level position from it. usingLevelData stays 0 while the area is unbound, and the
 * price, reward and purchase methods test it before they touch the record. A purchase goes from
 * the button to BuyCarArea, which pays and sets the flag, and at the end of the frame to
 * OpenCarParkArea, which hides the sign and passes the turn to the next area.
 */
#include "game/parking/CarParkAreaController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/framework/NumberFormat.h"
#include "game/guards/StickmanController.h"
#include "game/guards/UpgradeManager.h"
#include "game/levels/GameManager.h"
#include "game/state/ListEntry.h"
#include "game/traffic/CarManager.h"

namespace game {

// usingLevelData is 1-based, so 1 picks entry 0. At 0 the index would wrap to a huge size_t, so
// call this only once Awake has set data and usingLevelData.
std::vector<std::shared_ptr<CarParkObjects>>& CarParkAreaController::Records() const {
    return data->levelData[size_t(usingLevelData - 1)].carParkObjects;
}

void CarParkAreaController::Awake() {
    myRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    materialPropertyBlock.Clear();
    startColor = materialPropertyBlock.GetColor(COLOR_PROPERTY);
    if (buyArea) {
        buyButton = buyArea->GetComponentInChildren<engine::Button>(true);
        if (buyButton)
            buyText = buyButton->gameObject().GetComponentInChildren<engine::Text>(true);
    }
    ReportMissingReferences();
    const std::string where = LogPrefix();
    GameManager* manager = GameManager::Instance();
    // The tests run from pointer to contents, so each one makes the next dereference valid; error
    // stays null only when all of them pass.
    const char* error = nullptr;
    if (!carParkObjects)
        error = "carParkObjects is not set";
    else if (!manager || !manager->gameData)
        error = "data: no level manager with a game record";
    else if (manager->usingLevelData < 1 ||
             size_t(manager->usingLevelData) > manager->gameData->levelData.size())
        error = "data: the record has no level record for this scene";
    if (error) {
        engine::Log::Error(where + error + "; the area stays off");
        SetEnabled(false);
        return;
    }
    data = manager->gameData;
    usingLevelData = manager->usingLevelData;
    const int32_t id = carParkObjects->carParkID;
    if (id < 1)
        engine::Log::Error(where + "carParkObjects.carParkID " + std::to_string(id) +
                           " is below 1; the area is left out");
    // The level manager fits the records to the areas of its own scene; an area they still do not
    // reach leaves the level.
    if (id < 1 || size_t(id) > Records().size()) {
        // Back to 0 marks the area unbound again, so SetMoneyText, CheckBuy and BuyCarArea return
        // early instead of indexing with an id the list does not hold.
        usingLevelData = 0;
        gameObject().SetActive(false);
        if (CarManager* cars = CarManager::Instance())
            std::erase(cars->carParkAreas, this);
        return;
    }
    // Swaps the authored record for the shared one, so a purchase changes the game record itself.
    // Id 3 takes entry 2.
    carParkObjects = Records()[size_t(id - 1)];
    CheckCarBought();
}

void CarParkAreaController::ReportMissingReferences() const {
    const std::string where = LogPrefix();
    if (!myRenderer)
        engine::Log::Error(where + "myRenderer: no MeshRenderer on the area or below; no flashes");
    if (!buyArea)
        engine::Log::Error(where + "buyArea is not set; the area cannot be bought");
    else if (!buyButton)
        engine::Log::Error(where + "buyArea has no Button; the area cannot be bought");
    else if (!buyText)
        engine::Log::Error(where + "buyArea's Button has no Text; the price is not shown");
    if (!reservedArea)
        engine::Log::Error(where + "reservedArea is not set");
    if (!reservedAreaMoneyText)
        engine::Log::Error(where + "reservedAreaMoneyText is not set; the reward is not shown");
}

void CarParkAreaController::CheckCarBought() {
    if (carParkObjects->isBought) {
        if (buyArea)
            buyArea->SetActive(false);
        return;
    }
    // Area 1 has no predecessor; a save that lost its flag leaves it for sale, not hidden.
    const int32_t id = carParkObjects->carParkID;
    // An area's own record is at id - 1 and its predecessor's at id - 2: area 3 looks at entry 1,
    // which is area 2. The id < 2 test must come first, or area 1 would index below 0.
    if (id < 2 || Records()[size_t(id - 2)]->isBought) {
        if (buyArea)
            buyArea->SetActive(true);
        gameObject().SetActive(true);
    } else {
        gameObject().SetActive(false);
    }
}

void CarParkAreaController::OnEnable() {
    if (buyButton)
        buyButton->onClick.AddListener(this, &CarParkAreaController::BuyCarArea);
    if (UpgradeManager* upgrades = UpgradeManager::Instance())
        upgrades->OnAnyUpgrade.AddListener(this, &CarParkAreaController::SetMoneyText);
    // Catches up with upgrades made while the area was disabled and its listener removed.
    SetMoneyText();
}

void CarParkAreaController::OnDisable() {
    if (buyButton)
        buyButton->onClick.RemoveListener(this, &CarParkAreaController::BuyCarArea);
    if (UpgradeManager* upgrades = UpgradeManager::Instance())
        upgrades->OnAnyUpgrade.RemoveListener(this, &CarParkAreaController::SetMoneyText);
}

void CarParkAreaController::Update() {
    CheckBuy();
}

void CarParkAreaController::SetMoneyText() {
    if (!usingLevelData)
        return;
    const DataFloatAndInts& counters = data->dataFloatAndInts;
    const std::optional<float> income =
        EntryAt(data->dataLists.incomeValueList, counters.incomeLevel);
    if (!income)
        return;  // no income value for this level: the reward stays as it was
    // With an income value of 2 and a base reward of 50, base is 100; a Bus area doubles it to 200
    // and an Electrical one pays 150.
    const float base = *income * float(counters.carAreaMoneyReward);
    rewardMoney = base * RewardMultiplier(carType);
    if (reservedAreaMoneyText)
        SetLabel(*reservedAreaMoneyText, "$", FormatWhole(rewardMoney));
}

void CarParkAreaController::CheckBuy() {
    if (!usingLevelData || !buyButton)
        return;
    const std::optional<float> price =
        EntryAt(data->dataLists.carAreaPriceList, carParkObjects->carParkID);
    if (!price) {
        buyButton->interactable = false;  // no price listed: not for sale
        return;
    }
    // shownPrice_ starts empty, and an empty optional differs from any price, so the first pass
    // writes the label.
    if (buyText && shownPrice_ != price) {
        SetLabel(*buyText, "$", FormatGeneral(*price));
        shownPrice_ = price;
    }
    buyButton->interactable = data->dataFloatAndInts.totalMoney >= *price;
}

void CarParkAreaController::BuyCarArea() {
    if (!usingLevelData)
        return;
    const int32_t id = carParkObjects->carParkID;
    const std::optional<float> price = EntryAt(data->dataLists.carAreaPriceList, id);
    if (!price)
        return;
    data->dataFloatAndInts.totalMoney -= *price;
    std::vector<std::shared_ptr<CarParkObjects>>& records = Records();
    records[size_t(id - 1)]->isBought = true;
    // The flag is set before the event, so listeners already see this area as bought. Of six
    // areas, only the purchase of id 6 fires it.
    if (records.size() == size_t(id))
        if (GameManager* manager = GameManager::Instance())
            manager->OnAllAreaUnlocked.Invoke();
    // Put off to the end of the frame, so the sign that holds the clicked button stays active
    // while the click is handled.
    StartCoroutine(WaitForFrame(&CarParkAreaController::OpenCarParkArea));
}

engine::Coroutine CarParkAreaController::WaitForFrame(void (CarParkAreaController::*action)()) {
    co_await engine::WaitForEndOfFrame{};
    (this->*action)();
}

void CarParkAreaController::OpenCarParkArea() {
    if (buyArea)
        buyArea->SetActive(false);
    if (!usingLevelData)
        return;
    const int32_t id = carParkObjects->carParkID;
    // The call passes this area's 0-based position: area 2 of 5 passes 1. The last area has no
    // successor, so it makes no call.
    if (size_t(id) != Records().size())
        if (CarManager* cars = CarManager::Instance())
            cars->OpenNextCarArea(id - 1);
}

void CarParkAreaController::ProtectTheArea(StickmanController* stickmanController) {
    holdingStickman = stickmanController;
    isEmpty = false;
}

// The argument is ignored: whichever guard is held is released. carController is left as it is.
void CarParkAreaController::LeaveFromTheArea(StickmanController*) {
    holdingStickman = nullptr;
    if (reservedArea)
        reservedArea->SetActive(false);
    isEmpty = true;
}

void CarParkAreaController::SetMaterialAvailable() {
    Flash(AVAILABLE_COLOR);
}

void CarParkAreaController::SetMaterialUnAvailable() {
    Flash(UNAVAILABLE_COLOR);
}

// Starts from the tint now in the property block, so a tap during a flash carries on from the
// current colour. The lambdas share ownership of value, which therefore outlives this call.
void CarParkAreaController::Flash(engine::Color to) {
    // The working colour of this one flash; overlapping flashes each write their own in turn.
    auto value = std::make_shared<engine::Color>(materialPropertyBlock.GetColor(COLOR_PROPERTY));
    auto get = [value] { return *value; };
    auto set = [value](engine::Color c) { *value = c; };
    auto apply = [this, value] {
        materialPropertyBlock.SetColor(COLOR_PROPERTY, *value);
        if (myRenderer)
            myRenderer->SetPropertyBlock(materialPropertyBlock);
    };
    engine::Tweens::To(get, set, to, FLASH_SECONDS).SetTarget(*this).OnUpdate(apply);
    // The delay equals the first tween's length: the colour is reached at 1 second and gone at 2.
    engine::Tweens::To(get, set, engine::Color::clear(), FLASH_SECONDS)
        .SetDelay(FLASH_SECONDS)
        .SetTarget(*this)
        .OnUpdate(apply);
}

}  // namespace game
