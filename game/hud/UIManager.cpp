/*
 * Shows the money and the three upgrade buttons, and passes presses on to the upgrade manager.
 * Waking checks the references that later code dereferences without a test; enabling connects the
 * buttons and disabling disconnects them. The game record is the single source of the figures:
 * each frame reads it again, and only the displayed money and the panel's open flag are kept here.
 */
#include "game/hud/UIManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/NumberFormat.h"
#include "game/guards/AnimationKeys.h"
#include "game/guards/UpgradeManager.h"
#include "game/levels/GameManager.h"
#include "game/state/ListEntry.h"

namespace game {

// Only the first missing reference is reported. The optional settings button is left out of the
// table, and so are the money flight's objects, which the collect effect tests for itself.
void UIManager::Awake() {
    const struct {
        const char* name;
        bool set;
    } required[] = {
        {"gameobjects.UpgradePanel", bool(gameobjects.UpgradePanel)},
        {"texts.moneyText", bool(texts.moneyText)},
        {"openUpgradePanelButton", bool(openUpgradePanelButton)},
        {"addButton", bool(addButton)},
        {"speedButton", bool(speedButton)},
        {"incomeButton", bool(incomeButton)},
        {"addButtonLevelText", bool(addButtonLevelText)},
        {"speedButtonLevelText", bool(speedButtonLevelText)},
        {"incomeButtonLevelText", bool(incomeButtonLevelText)},
        {"addButtonPriceText", bool(addButtonPriceText)},
        {"speedButtonPriceText", bool(speedButtonPriceText)},
        {"incomeButtonPriceText", bool(incomeButtonPriceText)},
    };
    std::string error;
    for (const auto& r : required)
        if (!r.set && error.empty())
            error = std::string(r.name) + " is not set";
    // The panel may be dereferenced here only because an empty error means the table found it set.
    if (error.empty() && !gameobjects.UpgradePanel->GetComponent<engine::Animator>())
        error = "gameobjects.UpgradePanel has no Animator";
    if (error.empty() && !UpgradeManager::Instance())
        error = "upgradeManager: no UpgradeManager in the scene";
    if (error.empty() && (!GameManager::Instance() || !GameManager::Instance()->gameData))
        error = "gameData: no level manager with a game record in the scene";
    if (!error.empty()) {
        engine::Log::Error(LogPrefix() + error + "; the HUD stays off");
        SetEnabled(false);
    }
}

void UIManager::OnEnable() {
    upgradeManager = UpgradeManager::Instance();
    GameManager* manager = GameManager::Instance();
    if (!upgradeManager || !manager || !manager->gameData)
        return;  // checked when the HUD woke; only a torn-down scene gets here
    gameData = manager->gameData;
    UpdateMoney();
    CheckButtonsInteractable();
    upgradeManager->OnAnyUpgrade.AddListener(this, &UIManager::CheckButtonsInteractable);
    // Bound to the upgrade manager directly, so a press reaches it without passing through the
    // HUD. OnDisable must name the same object and method to undo this.
    addButton->onClick.AddListener(upgradeManager.get(), &UpgradeManager::BuyStickman);
    speedButton->onClick.AddListener(upgradeManager.get(), &UpgradeManager::UpgradeSpeed);
    incomeButton->onClick.AddListener(upgradeManager.get(), &UpgradeManager::UpgradeIncome);
    openUpgradePanelButton->onClick.AddListener(this, &UIManager::OpenUpgradePanel);
    if (!gameData->isTutuorialDone)
        ShowPanel(false);
    // Starts the counter at the true total, so the following frames ease only later changes.
    currentMoney = gameData->dataFloatAndInts.totalMoney;
}

void UIManager::OnDisable() {
    // During teardown the upgrade manager or a button may be gone before the HUD, so each is
    // tested before its listener is removed.
    if (UpgradeManager* upgrades = upgradeManager.get()) {
        upgrades->OnAnyUpgrade.RemoveListener(this, &UIManager::CheckButtonsInteractable);
        if (addButton)
            addButton->onClick.RemoveListener(upgrades, &UpgradeManager::BuyStickman);
        if (speedButton)
            speedButton->onClick.RemoveListener(upgrades, &UpgradeManager::UpgradeSpeed);
        if (incomeButton)
            incomeButton->onClick.RemoveListener(upgrades, &UpgradeManager::UpgradeIncome);
    }
    if (openUpgradePanelButton)
        openUpgradePanelButton->onClick.RemoveListener(this, &UIManager::OpenUpgradePanel);
}

void UIManager::Update() {
    // Polled as well as driven by OnAnyUpgrade, because a payout changes the total without raising
    // that event.
    CheckButtonsInteractable();
    UpdateMoney();
    // The guide can finish while the level runs, so its flag is read each frame; showing a panel
    // already shown changes nothing.
    if (gameData && gameData->isTutuorialDone)
        ShowPanel(true);
}

void UIManager::ShowPanel(bool shown) {
    gameobjects.UpgradePanel->SetActive(shown);
    if (settingsButton)
        settingsButton->gameObject().SetActive(shown);
}

void UIManager::UpdateMoney() {
    if (!gameData || !texts.moneyText)
        return;
    // Closes a share of the gap that grows with the frame time: at 0.02 s the share is 0.2, so a
    // counter 100 short moves up by 20. The clamp makes a frame of 0.1 s or longer land on the
    // total instead of overshooting it.
    const float t = std::clamp(engine::Time::deltaTime() * MONEY_EASE_RATE, 0.0f, 1.0f);
    currentMoney += (gameData->dataFloatAndInts.totalMoney - currentMoney) * t;
    SetLabel(*texts.moneyText, "", moneyNumber(currentMoney));
}

void UIManager::CheckButtonsInteractable() {
    // There is no record until the HUD has been enabled with a working level manager.
    if (!gameData)
        return;
    const DataFloatAndInts& counters = gameData->dataFloatAndInts;
    const DataLists& lists = gameData->dataLists;
    RefreshButton(*addButton, *addButtonLevelText, *addButtonPriceText, addNumbers,
                  counters.stickmanCount, UpgradeManager::MAX_STICKMAN_COUNT,
                  lists.stickmanPriceList);
    RefreshButton(*speedButton, *speedButtonLevelText, *speedButtonPriceText, speedNumbers,
                  counters.speedLevel, UpgradeManager::MAX_UPGRADE_LEVEL, lists.speedPriceList);
    RefreshButton(*incomeButton, *incomeButtonLevelText, *incomeButtonPriceText, incomeNumbers,
                  counters.incomeLevel, UpgradeManager::MAX_UPGRADE_LEVEL, lists.incomePriceList);
}

void UIManager::RefreshButton(engine::Button& button, engine::Text& levelText,
                              engine::Text& priceText, ButtonNumbers& numbers, int32_t counter,
                              int32_t cap, const std::vector<float>& prices) {
    // The cap is tested before the price list, so a list longer than the cap cannot sell past it:
    // a stickmanCount of 8 shows "Max Lvl." whatever the list holds.
    if (counter >= cap) {
        button.interactable = false;
        SetLabel(levelText, "Max Lvl.");
        return;
    }
    SetLabel(levelText, "Lvl.", numbers.level(counter));
    const std::optional<float> price = EntryAt(prices, counter);
    if (!price) {
        button.interactable = false;  // no price listed: nothing to sell
        return;
    }
    SetLabel(priceText, "$", numbers.price(*price));
    // Compares with the true total, not the eased counter, so a button can turn on before the
    // displayed money reaches its price. An exact match is enough: 150 buys at 150, 149.5 does
    // not.
    button.interactable = gameData->dataFloatAndInts.totalMoney >= *price;
}

void UIManager::OpenUpgradePanel() {
    engine::Animator* panel = gameobjects.UpgradePanel
                                  ? gameobjects.UpgradePanel->GetComponent<engine::Animator>()
                                  : nullptr;
    if (!panel || !panel->gameObject().activeInHierarchy())
        return;  // a press nobody can see would leave the flag out of step with the panel
    // Flipped before the trigger is chosen, so the trigger names the state the panel is moving to.
    isUpgradePanelOpen = !isUpgradePanelOpen;
    panel->SetTrigger(isUpgradePanelOpen ? AnimationKeys::UPGRADE_PANEL_OPEN
                                         : AnimationKeys::UPGRADE_PANEL_CLOSE);
}

}  // namespace game
