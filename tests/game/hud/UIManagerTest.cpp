// The HUD in a level scene: the three upgrade buttons with their labels and caps, the money
// counter's easing, the panel's two triggers and its hiding during the first-play guide.
#include <gtest/gtest.h>

#include "tests/game/GameplayTestSupport.h"

using game::UIManager;

namespace {

// Opens a HUD on a prepared record and compares what it shows with the record's counters and price
// lists. Two paths lead to a refresh: the upgrade hook, which updates the panel within the click
// itself, and the frame step, which picks up values written straight into the data. Tests
// therefore step a frame after a direct write, but may read the labels right after a purchase.
// Animator states are also read after a step, once the trigger has been taken.
class UIManagerTest : public game_testing::GameplayTest {
protected:
    // The guide is marked done before adjust runs, so a test can still set it back to false. The
    // record must be complete before the scene opens, and ui can only be fetched afterwards.
    void OpenHud(std::function<void(game::GameData&)> adjust = {}) {
        game::GameData record = game_testing::MakeRecord();
        record.isTutuorialDone = true;
        if (adjust)
            adjust(record);
        SetBuiltIn(record);
        Open([](game_testing::GameplayScene& s) {
            s.AddLevel();
            s.AddRegistry();
            s.AddUpgrades();
            s.AddHud();
        });
        ui = UIManager::Instance();
    }
    engine::Button& ButtonOf(const char* name) { return *Find<engine::Button>(name); }
    std::string TextOf(const char* name) { return Find<engine::Text>(name)->text; }
    engine::Animator& Panel() { return *Find<engine::Animator>("HUD/UpgradePanel"); }

    UIManager* ui = nullptr;
};

// One row per upgrade button. The object names lack their "HUD/" prefix, which the test adds, and
// the member pointer lets one test body read and write a different counter for each row.
struct ButtonCase {
    const char* name;
    const char* button;
    const char* level;
    const char* price;
    int32_t game::DataFloatAndInts::*counter;
    int32_t belowCap;       // the last counter that is offered
    const char* lastPrice;  // its price label
};

class UpgradeButtonTest : public UIManagerTest, public ::testing::WithParamInterface<ButtonCase> {};

}  // namespace

// Follows the last purchase before the cap. For Guard the counter starts at 7 with "Lvl.7" and
// "$700"; the click makes it 8, the level turns to "Max Lvl." and the price label keeps "$700".
TEST_P(UpgradeButtonTest, OfferedBelowTheCapThenMaxLevelWithTheLastPriceKept) {
    const ButtonCase& c = GetParam();
    OpenHud([&](game::GameData& d) {
        d.dataFloatAndInts.*c.counter = c.belowCap;
        // Enough for the dearest row: 5000 - 850 leaves 4150, so after the purchase only the cap
        // can be what turns the button off.
        d.dataFloatAndInts.totalMoney = 5000;
    });
    const std::string level = "HUD/" + std::string(c.level);
    const std::string price = "HUD/" + std::string(c.price);
    const std::string button = "HUD/" + std::string(c.button);
    EXPECT_EQ(TextOf(level.c_str()), "Lvl." + std::to_string(c.belowCap));
    EXPECT_EQ(TextOf(price.c_str()), c.lastPrice);
    EXPECT_TRUE(ButtonOf(button.c_str()).interactable);
    ButtonOf(button.c_str()).Click();
    // The purchase's hook refreshed the panel at once.
    EXPECT_EQ(Counters().*c.counter, c.belowCap + 1);
    EXPECT_EQ(TextOf(level.c_str()), "Max Lvl.");
    EXPECT_EQ(TextOf(price.c_str()), c.lastPrice);
    EXPECT_FALSE(ButtonOf(button.c_str()).interactable);
    // The frame's own refresh must agree with the hook's and not turn the button on again because
    // there is money left.
    h.Step();
    EXPECT_FALSE(ButtonOf(button.c_str()).interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, UpgradeButtonTest,
    ::testing::Values(ButtonCase{"Guard", "Add", "AddLevel", "AddPrice",
                                 &game::DataFloatAndInts::stickmanCount, 7, "$700"},
                      ButtonCase{"Speed", "Speed", "SpeedLevel", "SpeedPrice",
                                 &game::DataFloatAndInts::speedLevel, 9, "$650"},
                      ButtonCase{"Income", "Income", "IncomeLevel", "IncomePrice",
                                 &game::DataFloatAndInts::incomeLevel, 9, "$850"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, ButtonsAreOnFromExactlyThePrice) {
    OpenHud();
    EXPECT_EQ(TextOf("HUD/AddLevel"), "Lvl.1");
    EXPECT_EQ(TextOf("HUD/AddPrice"), "$50");
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$40");
    EXPECT_EQ(TextOf("HUD/IncomePrice"), "$60");
    // The prices are 40, 50 and 60, so each of the last three rows turns on one more button at
    // exactly its price, and 39 is just short of the cheapest.
    for (auto [money, add, speed, income] : {std::tuple{39.0f, false, false, false},
                                             {40.0f, false, true, false},
                                             {50.0f, true, true, false},
                                             {60.0f, true, true, true}}) {
        Counters().totalMoney = money;
        h.Step();
        EXPECT_EQ(ButtonOf("HUD/Add").interactable, add) << money;
        EXPECT_EQ(ButtonOf("HUD/Speed").interactable, speed) << money;
        EXPECT_EQ(ButtonOf("HUD/Income").interactable, income) << money;
    }
}

TEST_F(UIManagerTest, TheButtonsBuyFromTheUpgradeManager) {
    OpenHud([](game::GameData& d) { d.dataFloatAndInts.totalMoney = 1000; });
    ButtonOf("HUD/Add").Click();
    ButtonOf("HUD/Speed").Click();
    ButtonOf("HUD/Income").Click();
    EXPECT_EQ(Counters().stickmanCount, 2);
    EXPECT_EQ(Counters().speedLevel, 2);
    EXPECT_EQ(Counters().incomeLevel, 2);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 1000 - 50 - 40 - 60);
    EXPECT_EQ(TextOf("HUD/SpeedLevel"), "Lvl.2");
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$80");
    // The guard purchase must also put a second controller in the scene's list, not only raise the
    // counter.
    EXPECT_EQ(game::UpgradeManager::Instance()->stickmanControllers.size(), 2u);
}

TEST_F(UIManagerTest, AShortPriceListDisablesItsButton) {
    OpenHud([](game::GameData& d) { d.dataFloatAndInts.totalMoney = 1000; });
    // Speed level 1 reads entry 0, which no longer exists. There is money enough, so the missing
    // price alone must turn the button off.
    Data().dataLists.speedPriceList.clear();
    // A count of 0 would ask for the entry before the first one, the other end of the range.
    // Income keeps a valid level and list and must stay on.
    Counters().stickmanCount = 0;
    h.Step();
    EXPECT_FALSE(ButtonOf("HUD/Speed").interactable);
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$40");  // left as it was
    EXPECT_FALSE(ButtonOf("HUD/Add").interactable);
    EXPECT_TRUE(ButtonOf("HUD/Income").interactable);
}

// The labels keep the last numbers they formatted; whatever changes under them shows next frame.
TEST_F(UIManagerTest, LabelsFollowEveryChangeOfWhatTheyShow) {
    OpenHud([](game::GameData& d) { d.dataFloatAndInts.totalMoney = 1000; });
    h.Step();
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$40");
    Data().dataLists.speedPriceList[0] = 45.5f;  // a new table, the same level
    h.Step();
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$45.5");
    Counters().speedLevel = 3;  // set without a purchase, so no hook refreshes the panel
    h.Step();
    EXPECT_EQ(TextOf("HUD/SpeedLevel"), "Lvl.3");
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$120");
    Counters().speedLevel = 1;  // and back to numbers formatted before
    h.Step();
    EXPECT_EQ(TextOf("HUD/SpeedLevel"), "Lvl.1");
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$45.5");
    // Labels written by someone else while the numbers stay.
    for (const char* label : {"HUD/SpeedLevel", "HUD/SpeedPrice", "HUD/Money"})
        Find<engine::Text>(label)->text = "?";
    // The numbers are the same as in the last frame, so only a look at the labels' actual text can
    // show that they need writing again.
    h.Step();
    EXPECT_EQ(TextOf("HUD/SpeedLevel"), "Lvl.1");
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$45.5");
    EXPECT_EQ(TextOf("HUD/Money"), "1000");
    Counters().speedLevel = game::UpgradeManager::MAX_UPGRADE_LEVEL;
    h.Step();
    EXPECT_EQ(TextOf("HUD/SpeedLevel"), "Max Lvl.");
    // The last number formatted before the cap was also 1. A label that compared numbers alone
    // would keep "Max Lvl." here.
    Counters().speedLevel = 1;
    h.Step();
    EXPECT_EQ(TextOf("HUD/SpeedLevel"), "Lvl.1");
}

// The share of the gap closed grows with the frame time: half at 0.05 s, all of it from 0.1 s.
// From 1234.5 toward 2234.5 the steps give 1734.5, 1984.5 and 2234.5, and the label rounds each
// half up, to 1735, 1985 and 2235.
TEST_F(UIManagerTest, TheCounterStartsAtTheSavedMoneyAndEasesTowardTheTotal) {
    OpenHud([](game::GameData& d) { d.dataFloatAndInts.totalMoney = 1234.5f; });
    EXPECT_EQ(TextOf("HUD/Money"), "1235");
    Counters().totalMoney = 2234.5f;
    h.Step(0.05);  // half the gap
    EXPECT_EQ(TextOf("HUD/Money"), "1735");
    h.Step(0.05);
    EXPECT_EQ(TextOf("HUD/Money"), "1985");
    h.Step(0.1);  // a long frame closes the gap
    EXPECT_EQ(TextOf("HUD/Money"), "2235");
    Counters().totalMoney = 0;
    // At the same rate 0.25 s would be two and a half times the gap, so the share has to stop at
    // one or the counter would shoot below zero.
    h.Step(0.25);
    EXPECT_EQ(TextOf("HUD/Money"), "0");
}

TEST_F(UIManagerTest, ThePanelButtonOpensAndClosesInTurn) {
    OpenHud();
    EXPECT_EQ(Panel().currentStateName(), "Closed");
    ButtonOf("HUD/OpenPanel").Click();
    h.Step();
    EXPECT_EQ(Panel().currentStateName(), "Open");
    ButtonOf("HUD/OpenPanel").Click();
    h.Step();
    EXPECT_EQ(Panel().currentStateName(), "Closed");
    // The public call is the same toggle as the button, so it opens the panel that the last click
    // closed.
    ui->OpenUpgradePanel();
    h.Step();
    EXPECT_EQ(Panel().currentStateName(), "Open");
}

TEST_F(UIManagerTest, ThePanelIsHiddenUntilTheGuideIsDone) {
    OpenHud([](game::GameData& d) { d.isTutuorialDone = false; });
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    h.Step();
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    // Changing the flag is enough: the manager sees it on the next frame and activates the panel
    // itself.
    Data().isTutuorialDone = true;
    h.Step();
    EXPECT_TRUE(Panel().gameObject().activeSelf());
}

// The gear is bound to the same operation: pressed while the guide hides the panel, it must not
// leave the guide's closing call to shut the panel it means to open.
TEST_F(UIManagerTest, PressesWhileThePanelIsHiddenLeaveTheGuidesEndOpeningIt) {
    OpenHud([](game::GameData& d) { d.isTutuorialDone = false; });
    // This call must not count as an opening. If it flipped the open state while the panel is
    // hidden, the call at the guide's end would be taken as a close.
    ui->OpenUpgradePanel();
    h.Step();
    EXPECT_EQ(Panel().currentStateName(), "Closed");
    Data().isTutuorialDone = true;  // what the guide's end does
    // The panel is activated by hand because no frame runs between the flag and the call, so the
    // manager has had no step in which to show it.
    Panel().gameObject().SetActive(true);
    ui->OpenUpgradePanel();
    h.Step();
    EXPECT_EQ(Panel().currentStateName(), "Open");
    EXPECT_TRUE(ui->upgradePanelOpen());
}

TEST_F(UIManagerTest, HooksComeAndGoWithTheEnabledState) {
    OpenHud();
    auto& upgrades = game::UpgradeManager::Instance()->OnAnyUpgrade;
    // Taken as a baseline because the upgrade hook may have other listeners; the buttons are
    // checked against exact counts.
    const int before = upgrades.listenerCount();
    ui->SetEnabled(false);
    EXPECT_EQ(upgrades.listenerCount(), before - 1);
    for (const char* b : {"HUD/OpenPanel", "HUD/Add", "HUD/Speed", "HUD/Income"})
        EXPECT_EQ(ButtonOf(b).onClick.listenerCount(), 0) << b;
    // Enabling again must restore one listener each. A second one on a buy button would make a
    // single click buy twice.
    ui->SetEnabled(true);
    EXPECT_EQ(upgrades.listenerCount(), before);
    for (const char* b : {"HUD/OpenPanel", "HUD/Add", "HUD/Speed", "HUD/Income"})
        EXPECT_EQ(ButtonOf(b).onClick.listenerCount(), 1) << b;
}

TEST_F(UIManagerTest, AHudWithoutItsPanelIsReportedAndStaysOff) {
    Open([](game_testing::GameplayScene& s) {
        s.AddLevel();
        s.AddRegistry();
        s.AddUpgrades();
        // Cleared while the scene is being built, so the manager already lacks its panel when it
        // starts.
        s.AddHud()->gameobjects.UpgradePanel = nullptr;
    });
    EXPECT_TRUE(engine::Log::Contains(
        "UIManager on HUD: gameobjects.UpgradePanel is not set; the HUD stays off"));
    EXPECT_FALSE(UIManager::Instance()->enabled());
    // The object can still be reached through Instance while disabled, so the call has to cope
    // with the missing panel; getting through the next step is the check.
    UIManager::Instance()->OpenUpgradePanel();
    h.Step();
}

TEST_F(UIManagerTest, ATapOnAButtonBuysOnlyWhileItIsOn) {
    OpenHud([](game::GameData& d) { d.dataFloatAndInts.totalMoney = 60; });
    // Press and release are queued at the same point and handled within one step, which makes a
    // complete click.
    auto tap = [&](engine::Vector2 at) {
        h.world().input().Queue({engine::PointerAction::Press, at});
        h.world().input().Queue({engine::PointerAction::Release, at});
        h.Step();
    };
    tap({540, 260});  // speed, 40
    EXPECT_EQ(Counters().speedLevel, 2);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 20);
    EXPECT_EQ(TextOf("HUD/SpeedPrice"), "$80");
    tap({540, 260});  // 80 is more than is left: the button is off
    EXPECT_EQ(Counters().speedLevel, 2);
    tap({540, 1660});  // the panel button
    // The click was handled in the tap's own step; one more lets the animator take the trigger.
    h.Step();
    EXPECT_EQ(Panel().currentStateName(), "Open");
}
