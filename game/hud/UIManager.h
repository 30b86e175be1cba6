#pragma once
// The HUD of a level: the money counter easing toward the true amount, the upgrade panel sliding
// in and out, and the three priced upgrade buttons with their levels, prices and caps, refreshed
// every frame. The panel, and the gear that opens it, stay hidden until the first-play guide is
// done.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/NumberFormat.h"
#include "game/framework/Singleton.h"
#include "game/state/GameData.h"

namespace game {

class UpgradeManager;

// What the money collect effect animates.
struct Transforms {
    engine::Ref<engine::GameObject> moneyIconPos;  // the flight's target and new parent
    engine::Ref<engine::GameObject> moneyParent;   // the money object that flies
    engine::Ref<engine::GameObject> moneyPos;

    template <class V>
    void Fields(V& v) {
        v("moneyIconPos", moneyIconPos);
        v("moneyParent", moneyParent);
        v("moneyPos", moneyPos);
    }
};

struct Gameobjects {
    // Carries the animator with the triggers "Upgrade_UI_Open" and "Upgrade_UI_Close".
    engine::Ref<engine::GameObject> UpgradePanel;

    template <class V>
    void Fields(V& v) {
        v("UpgradePanel", UpgradePanel);
    }
};

struct Texts {
    engine::Ref<engine::Text> moneyText;

    template <class V>
    void Fields(V& v) {
        v("moneyText", moneyText);
    }
};

class UIManager : public Singleton<UIManager> {
public:
    static constexpr float MONEY_EASE_RATE = 10;  // share of the gap closed per second

    Transforms transforms;
    Gameobjects gameobjects;
    Texts texts;

    template <class V>
    void Fields(V& v) {
        v("transforms", transforms);
        v("gameobjects", gameobjects);
        v("texts", texts);
        v("openUpgradePanelButton", openUpgradePanelButton);
        v("settingsButton", settingsButton);
        v("addButton", addButton);
        v("speedButton", speedButton);
        v("incomeButton", incomeButton);
        v("addButtonLevelText", addButtonLevelText);
        v("speedButtonLevelText", speedButtonLevelText);
        v("incomeButtonLevelText", incomeButtonLevelText);
        v("addButtonPriceText", addButtonPriceText);
        v("speedButtonPriceText", speedButtonPriceText);
        v("incomeButtonPriceText", incomeButtonPriceText);
    }
    static void Operations(auto& r) {
        r("OpenUpgradePanel", &UIManager::OpenUpgradePanel);
        r("UpdateMoney", &UIManager::UpdateMoney);
        r("CheckButtonsInteractable", &UIManager::CheckButtonsInteractable);
    }

    // Opens the panel when it is closed and closes it when it is open. While the panel is hidden
    // (during the guide) it does nothing, so the guide's end always opens it.
    void OpenUpgradePanel();
    // One easing step of the money counter and its label.
    void UpdateMoney();
    // The panel's guard, income and speed buttons, for callers that press them as a player does.
    std::array<engine::Button*, 3> UpgradeButtons() const {
        return {addButton.get(), incomeButton.get(), speedButton.get()};
    }
    // The panel's handle and whether the panel is open, for the same callers.
    engine::Button* OpenPanelButton() const { return openUpgradePanelButton.get(); }
    bool upgradePanelOpen() const { return isUpgradePanelOpen; }

protected:
    // Checks the authored set-up; a broken one is an error and the HUD stays off.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The numbers an upgrade button's labels showed last, so a steady panel formats nothing.
    struct ButtonNumbers {
        IntegerMemo level;
        GeneralMemo price;
    };

    void CheckButtonsInteractable();
    // The panel and the optional settings button together.
    void ShowPanel(bool shown);
    // One upgrade button: capped, or its level, its price and whether the money covers it.
    void RefreshButton(engine::Button& button, engine::Text& levelText, engine::Text& priceText,
                       ButtonNumbers& numbers, int32_t counter, int32_t cap,
                       const std::vector<float>& prices);

    engine::Ref<engine::Button> openUpgradePanelButton;
    // Optional: another button bound to OpenUpgradePanel, shown and hidden with the panel.
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> addButton;
    engine::Ref<engine::Button> speedButton;
    engine::Ref<engine::Button> incomeButton;
    engine::Ref<engine::Text> addButtonLevelText;
    engine::Ref<engine::Text> speedButtonLevelText;
    engine::Ref<engine::Text> incomeButtonLevelText;
    engine::Ref<engine::Text> addButtonPriceText;
    engine::Ref<engine::Text> speedButtonPriceText;
    engine::Ref<engine::Text> incomeButtonPriceText;
    bool isUpgradePanelOpen = false;
    engine::Ref<UpgradeManager> upgradeManager;
    engine::AssetRef<GameData> gameData;
    float currentMoney = 0;
    WholeMemo moneyNumber;
    ButtonNumbers addNumbers, speedNumbers, incomeNumbers;
};

}  // namespace game
