// The roster and the upgrades: the grid of home slots and its order, the first guards, the three
// purchases with their hooks, and what a broken set-up or a short price list does.
#include <gtest/gtest.h>

#include "tests/game/GameplayTestSupport.h"

using game::StickmanController;
using game::UpgradeManager;

namespace {

// OpenWith builds the level and fills `manager`, which Slots, Homes and the tests dereference
// without a check, so it has to run first.
class UpgradeManagerTest : public game_testing::GameplayTest {
protected:
    // The guard count goes into the built-in record before the scene opens, because the manager
    // makes its first guards from it. `adjust` runs while the scene is being built, so it can
    // change the grid or the prefab before the manager uses them; left empty, it is skipped.
    void OpenWith(int guards, std::function<void(UpgradeManager&)> adjust = {}) {
        game::GameData record = game_testing::MakeRecord();
        record.dataFloatAndInts.stickmanCount = guards;
        SetBuiltIn(record);
        Open([adjust](game_testing::GameplayScene& s) {
            s.AddLevel();
            s.AddRegistry();
            UpgradeManager* m = s.AddUpgrades();
            if (adjust)
                adjust(*m);
        });
        // Fetched again on each call, since a test may open several levels in turn and the earlier
        // manager goes with its scene.
        manager = UpgradeManager::Instance();
    }
    std::vector<engine::Vector3> Slots() const {
        std::vector<engine::Vector3> out;
        for (const auto& p : manager->stickmanGridPoints)
            out.push_back(p->transform().position());
        return out;
    }
    // Reads the assigned home, not the current position, so the result does not depend on how far
    // a guard has walked.
    std::vector<engine::Vector3> Homes() const {
        std::vector<engine::Vector3> out;
        for (const auto& g : manager->stickmanControllers)
            out.push_back(g->startPos);
        return out;
    }

    UpgradeManager* manager = nullptr;
};

using V = engine::Vector3;

}  // namespace

TEST_F(UpgradeManagerTest, SlotsRunFromTheGridCentreOutAndTheGuardsTakeTheFirst) {
    OpenWith(3);
    // Measured from (1.5, 0, 0.5), the middle of the eight points, the first four are all about
    // 0.71 away and the last four about 1.58. Within each group the ties run by rising x, then z.
    const std::vector<V> order{{1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1},
                               {0, 0, 0}, {0, 0, 1}, {3, 0, 0}, {3, 0, 1}};
    EXPECT_EQ(Slots(), order);
    for (const auto& p : manager->stickmanGridPoints) {
        EXPECT_EQ(p->name(), "SpawnPoint");
        EXPECT_EQ(p->transform().parent(), &manager->transform());
    }
    EXPECT_EQ(Homes(), (std::vector<V>{order[0], order[1], order[2]}));
    for (const auto& g : manager->stickmanControllers) {
        EXPECT_EQ(g->transform().parent(), &manager->transform());
        EXPECT_EQ(g->targetPos, g->startPos);
    }
    // They appeared at the spawn point and walk home at the level's speed.
    EXPECT_NEAR(V::Distance(manager->stickmanControllers[0]->transform().position(), {5, 0, 5}), 0,
                0.2f);
    // Level 1 gives 3.5 + 0.2 = 3.7.
    EXPECT_FLOAT_EQ(manager->stickmanControllers[0]->Agent()->speed, 3.7f);
    // The way from (5, 0, 5) to the third slot at (2, 0, 0) is about 5.8 long, some 1.6 s at 3.7,
    // so 4 s leaves ample room for arriving.
    h.StepSeconds(4);
    EXPECT_NEAR(V::Distance(manager->stickmanControllers[2]->transform().position(), order[2]), 0,
                1e-3f);
}

TEST_F(UpgradeManagerTest, FractionalAndEmptyExtents) {
    // 2.5 counts three points along its axis.
    EXPECT_EQ(UpgradeManager::GridPointCount({2.5f, 4}), 12);
    // An extent of zero or less gives no points at all, so {-1, 4} counts 0 and not -4.
    EXPECT_EQ(UpgradeManager::GridPointCount({0, 4}), 0);
    EXPECT_EQ(UpgradeManager::GridPointCount({-1, 4}), 0);
    OpenWith(1, [](UpgradeManager& m) { m.gridSize = {2.5f, 4}; });
    EXPECT_EQ(manager->stickmanGridPoints.size(), 12u);
}

TEST_F(UpgradeManagerTest, OneGuardAfterALevelChangeGoesNextToTheCentre) {
    OpenWith(1);
    ASSERT_EQ(manager->stickmanControllers.size(), 1u);
    // The home is the first slot in centre-out order, not the grid's corner at (0, 0, 0).
    EXPECT_EQ(Homes(), (std::vector<V>{{1, 0, 0}}));
}

TEST_F(UpgradeManagerTest, BuyingAGuardPaysRaisesTheCountAndSendsANewGuardToTheNextSlot) {
    OpenWith(1);
    Counters().totalMoney = 50;
    // With one guard owned the price is read at index 0, the count less one, so 50 - 20 leaves 30.
    Data().dataLists.stickmanPriceList[0] = 20;
    std::vector<std::string> hooks;
    // The hooks record the roster's size at the moment they are called, which shows whether the
    // new guard already existed by then.
    manager->OnStickmanBought.AddListener(nullptr, 1, [&] {
        hooks.push_back("bought " + std::to_string(manager->stickmanControllers.size()));
    });
    manager->OnAnyUpgrade.AddListener(nullptr, 2, [&] {
        hooks.push_back("any " + std::to_string(manager->stickmanControllers.size()));
    });
    manager->BuyStickman();
    EXPECT_FLOAT_EQ(Counters().totalMoney, 30);
    EXPECT_EQ(Counters().stickmanCount, 2);
    // The manager's own listener came first and made the guard before the others heard.
    EXPECT_EQ(hooks, (std::vector<std::string>{"bought 2", "any 2"}));
    EXPECT_EQ(Homes(), (std::vector<V>{{1, 0, 0}, {1, 0, 1}}));
    // A new guard enters the registry by its first frame, so the free list reaches two only after
    // a step.
    h.Step();
    EXPECT_EQ(game::UnitSelections::Instance()->unitListEmpty.size(), 2u);
}

TEST_F(UpgradeManagerTest, ASpeedUpgradeSpeedsEveryGuardAtOnce) {
    OpenWith(3);
    Counters().totalMoney = 1000;
    int speedHooks = 0, anyHooks = 0;
    manager->OnUpgradeSpeed.AddListener(nullptr, 1, [&] { ++speedHooks; });
    // Adding speedHooks instead of one makes the order visible: the sum would stay 0 if this hook
    // ran before the speed hook.
    manager->OnAnyUpgrade.AddListener(nullptr, 2, [&] { anyHooks += speedHooks; });
    manager->UpgradeSpeed();
    EXPECT_EQ(Counters().speedLevel, 2);
    // The step from level 1 costs 40: 1000 - 40 = 960.
    EXPECT_FLOAT_EQ(Counters().totalMoney, 960);
    EXPECT_EQ(anyHooks, 1);  // after the purchase's own hook
    // The guards already walking get 3.5 + 2 * 0.2 = 3.9 without the test calling SetSpeed on
    // them.
    for (const auto& g : manager->stickmanControllers)
        EXPECT_FLOAT_EQ(g->Agent()->speed, 3.9f);
}

TEST_F(UpgradeManagerTest, IncomeUpgradeAndPurchasesThatTheMoneyDoesNotCover) {
    OpenWith(1);
    int incomeHooks = 0;
    manager->OnUpgradeIncome.AddListener(nullptr, 1, [&] { ++incomeHooks; });
    manager->UpgradeIncome();  // 60 with no money: the panel is what prevents it
    EXPECT_EQ(Counters().incomeLevel, 2);
    // The purchase does not check the balance, so 0 - 60 goes below zero.
    EXPECT_FLOAT_EQ(Counters().totalMoney, -60);
    EXPECT_EQ(incomeHooks, 1);
}

TEST_F(UpgradeManagerTest, ACountThePriceListDoesNotReachBuysNothing) {
    OpenWith(8);
    Counters().totalMoney = 5000;
    // Eight guards need the price at index 7, while a list of seven ends at index 6.
    Data().dataLists.stickmanPriceList.resize(7);
    Data().dataLists.speedPriceList.clear();
    // Level 0 would read index -1, so this covers the end before the list's start.
    Counters().incomeLevel = 0;
    int hooks = 0;
    manager->OnAnyUpgrade.AddListener(nullptr, 1, [&] { ++hooks; });
    manager->BuyStickman();
    manager->UpgradeSpeed();
    manager->UpgradeIncome();
    // A refused purchase leaves everything as it was: no hook, no payment, no higher count and no
    // new guard.
    EXPECT_EQ(hooks, 0);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 5000);
    EXPECT_EQ(Counters().stickmanCount, 8);
    EXPECT_EQ(manager->stickmanControllers.size(), 8u);
}

TEST_F(UpgradeManagerTest, ListensOnlyWhileEnabledAndMakesTheRosterOnce) {
    OpenWith(2);
    // Disabling drops the manager's own listener, but BuyStickman can still be called directly:
    // the count rises to 3 while no guard is made.
    manager->SetEnabled(false);
    manager->BuyStickman();
    EXPECT_EQ(Counters().stickmanCount, 3);
    EXPECT_EQ(manager->stickmanControllers.size(), 2u);
    manager->SetEnabled(true);
    // Enabling again neither lays a second grid, which would give 16 slots, nor makes the guard
    // bought in the meantime.
    EXPECT_EQ(manager->stickmanGridPoints.size(), 8u);
    EXPECT_EQ(manager->stickmanControllers.size(), 2u);
    manager->BuyStickman();
    EXPECT_EQ(manager->stickmanControllers.size(), 3u);
    // The slot follows the count, now 4, and not the roster's size, so this third guard takes
    // index 3 and index 2 stays free.
    EXPECT_EQ(manager->stickmanControllers.back()->startPos, (V{2, 0, 1}));  // slot of guard 4
}

TEST_F(UpgradeManagerTest, ABrokenSetUpIsReportedAndTheManagerStaysOff) {
    const struct {
        const char* error;
        std::function<void(UpgradeManager&)> adjust;
    } cases[] = {
        {"stickmanPrefab is not set", [](UpgradeManager& m) { m.stickmanPrefab = nullptr; }},
        {"stickmanSpawnPoints is empty", [](UpgradeManager& m) { m.stickmanSpawnPoints.clear(); }},
        {"gridSize gives 6 home slots; 8 to 4096 are needed",
         [](UpgradeManager& m) {
             // 2 * 3 = 6 points, just short of the eight required.
             m.gridSize = {2, 3};
         }},
        {"gridSize gives 1000000 home slots",
         [](UpgradeManager& m) {
             m.gridSize = {1000, 1000};
         }},
    };
    for (const auto& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check.
        engine::Log::Clear();
        OpenWith(3, c.adjust);
        EXPECT_TRUE(
            engine::Log::Contains(std::string("UpgradeManager on UpgradeManager: ") + c.error))
            << c.error;
        EXPECT_FALSE(manager->enabled());
        // The record asks for three guards, yet a manager that failed its checks makes none.
        EXPECT_TRUE(manager->stickmanControllers.empty());
        manager->BuyStickman();  // the HUD may still call it: nothing breaks
    }
}
