// The player's-eye check on the shipped levels: the bot plays every level of the build list from
// a first game and from full play, for each seed, and the observers report what a player would
// see go wrong. One test per level, start and seed, so ctest runs them side by side.
#include "app/playcheck/PlayCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/Game.h"
#include "app/playcheck/HoldingObserver.h"
#include "app/playcheck/HudLayout.h"
#include "app/playcheck/LogObserver.h"
#include "app/playcheck/MotionObserver.h"
#include "app/playcheck/OverlapObserver.h"
#include "app/playcheck/PlayScene.h"
#include "app/playcheck/TrafficObserver.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/guards/StickmanBase.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"
#include "game/traffic/CarManager.h"
#include "tests/engine/platform/TempDataFolder.h"

namespace {

// ---- Known faults of the shipped levels, each waiting for its mend. ---------------------------
// A finding under one of these rules is shown but does not fail the test. Empty the list as the
// mends land: a rule that is not listed fails at once.
struct ExpectedFailure {
    app::PlayRule rule;
    const char* fault;
};
constexpr ExpectedFailure EXPECTED_FAILURES[] = {
    {app::PlayRule::CarsOverlap,
     "a turned-away car driving off by itself grazes a car leaving along the road"},
    {app::PlayRule::CarOverGuard,
     "a guard walking into the side or corner of a car on the road grazes it by up to 0.15 m: "
     "cars stop for guards ahead of them, but guards do not steer round cars"},
    {app::PlayRule::CoinAway,
     "once in a long run (level 3, full play, seed 3) a payout's coin sets out while no area's "
     "holder changes that frame: not yet understood"},
    {app::PlayRule::HudOffScreen,
     "the upgrade panel is 1080 units wide and crosses the edges of tall phones (390 x 844)"},
    {app::PlayRule::HudOffSafeArea,
     "the money pill and the gear reach under the notch: the layout ignores the safe area"},
};
// ------------------------------------------------------------------------------------------------

const ExpectedFailure* Expected(app::PlayRule rule) {
    for (const ExpectedFailure& e : EXPECTED_FAILURES)
        if (e.rule == rule)
            return &e;
    return nullptr;
}

std::vector<app::PlayCase> ShippedCases() {
    return app::PlayCases(app::LevelCountInBuildList(),
                          {std::begin(app::PLAY_CHECK_SEEDS), std::end(app::PLAY_CHECK_SEEDS)},
                          app::PLAY_CHECK_SECONDS);
}

class ShippedLevelPlay : public testing::TestWithParam<app::PlayCase> {};

TEST_P(ShippedLevelPlay, ShowsThePlayerNothingWrong) {
    engine::Log::SetEcho(false);
    std::optional<game::GameData> builtIn = app::ReadBuiltInRecord();
    ASSERT_TRUE(builtIn);
    const app::PlayCaseResult result = app::RunPlayCase(
        app::MakeGameWorld, *builtIn, std::filesystem::temp_directory_path().string(), GetParam());
    engine::Log::SetEcho(true);
    ASSERT_TRUE(result.played) << app::CaseName(GetParam()) << ": the level did not open";
    for (const app::PlayFinding& finding : result.findings.kept()) {
        const std::string line = app::Describe(GetParam(), finding);
        if (const ExpectedFailure* known = Expected(finding.rule))
            std::printf("known fault (%s): %s\n", known->fault, line.c_str());
        else
            ADD_FAILURE() << line;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelPlay, testing::ValuesIn(ShippedCases()),
                         [](const testing::TestParamInfo<app::PlayCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.start == app::PlayStart::Fresh ? "FirstGame"
                                                                               : "FullPlay") +
                                    "Seed" + std::to_string(info.param.seed);
                         });

TEST(PlayCheckCases, EveryLevelOfTheBuildListFromBothStarts) {
    const int levels = app::LevelCountInBuildList();
    ASSERT_GE(levels, 1);
    const std::vector<app::PlayCase> cases = app::PlayCases(levels, {4, 5}, 10);
    ASSERT_EQ(cases.size(), size_t(levels) * 2 * 2);
    for (int level = 1; level <= levels; ++level)
        for (app::PlayStart start : {app::PlayStart::Fresh, app::PlayStart::Full})
            EXPECT_EQ(std::count_if(cases.begin(), cases.end(),
                                    [&](const app::PlayCase& c) {
                                        return c.level == level && c.start == start;
                                    }),
                      2);
}

// ---- The observers' geometry and classifiers on small cases. ----------------------------------

TEST(GroundBoxTest, OverlapAndDistance) {
    const app::GroundBox car{{0, 0}, {0.75f, 0}, {0, 1.6f}};
    struct {
        app::GroundBox other;
        bool overlaps;
    } cases[] = {
        {{{0, 3.0f}, {0.75f, 0}, {0, 1.6f}}, true},            // nose into tail
        {{{0, 3.3f}, {0.75f, 0}, {0, 1.6f}}, false},           // bumper to bumper, a gap between
        {{{2.2f, 0}, {0.75f, 0}, {0, 1.6f}}, false},           // the next bay
        {{{1.5f, 1.5f}, {1.6f, 0}, {0, 0.75f}}, true},         // crossing it, turned
        {{{2.5f, 2.5f}, {1.1f, 1.1f}, {-0.5f, 0.5f}}, false},  // turned, clear of the corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(car.Overlaps(c.other, 0.05f), c.overlaps)
            << c.other.centre.x << ", " << c.other.centre.y;
    EXPECT_FLOAT_EQ(car.DistanceTo({0, 0.5f}), 0);
    EXPECT_NEAR(car.DistanceTo({0, 4.6f}), 3.0f, 1e-5f);
    EXPECT_NEAR(car.DistanceTo({3.75f, 5.6f}), 5.0f, 1e-5f);  // off the corner
}

TEST(HudLayoutTest, FindsEdgesSafeAreaAndOverlaps) {
    const app::ScreenShape phone{"test 100x200", 100, 200, 2, 10, 5, 0, 0};  // 200 x 400 pixels
    const auto rule = [&](engine::Rect r, engine::Rect other = {-500, -500, 10, 10}) {
        app::PlayFindings findings;
        app::CheckHudLayout(phone, {{"a", r, nullptr}, {"b", other, nullptr}}, 0, findings);
        std::vector<app::PlayRule> rules;
        for (const app::PlayFinding& f : findings.kept())
            rules.push_back(f.rule);
        return rules;
    };
    using R = std::vector<app::PlayRule>;
    EXPECT_EQ(rule({20, 20, 50, 50}), R{});                                // inside
    EXPECT_EQ(rule({-500, 20, 50, 50}), R{});                              // hidden off screen
    EXPECT_EQ(rule({-10, 20, 50, 50}), R{app::PlayRule::HudOffScreen});    // over the edge
    EXPECT_EQ(rule({20, 370, 50, 20}), R{app::PlayRule::HudOffSafeArea});  // under the notch
    EXPECT_EQ(rule({20, 2, 50, 20}), R{app::PlayRule::HudOffSafeArea});    // the bottom bar
    EXPECT_EQ(rule({20, 20, 50, 50}, {60, 60, 50, 50}), R{app::PlayRule::HudOverlap});
    EXPECT_EQ(rule({20, 20, 50, 50}, {70, 20, 50, 50}), R{});  // side by side
}

// Level 1 as shipped, a few frames in, in a data folder of its own.
class ShippedLevelOne : public engine::TempDataFolder {
protected:
    void SetUp() override {
        engine::TempDataFolder::SetUp();
        world = app::MakeGameWorld();
        ASSERT_TRUE(world && world->scenes().LoadSceneNow(1));
        for (int i = 0; i < 10; ++i)
            world->Step(1.0 / 60);
        scene.Refresh(*world);
        ASSERT_FALSE(scene.guards().empty());
        ASSERT_FALSE(scene.areas().empty());
    }
    void TearDown() override {
        world.reset();
        engine::TempDataFolder::TearDown();
    }

    std::unique_ptr<engine::World> world;
    app::PlayScene scene;
};

TEST_F(ShippedLevelOne, HudRectsFollowTheScreenAndThenComeBack) {
    const int width = world->screenWidth();
    for (const app::ScreenShape& shape : app::SCREEN_SHAPES) {
        const std::vector<app::HudElement> elements = app::HudElementRects(*world, shape);
        const auto money =
            std::find_if(elements.begin(), elements.end(),
                         [](const app::HudElement& e) { return e.path == "HUD/Money"; });
        ASSERT_NE(money, elements.end()) << shape.name;
        // The money pill is centred at the top of every screen.
        EXPECT_NEAR(money->screen.center().x, shape.pixelWidth() * 0.5f, 1) << shape.name;
        EXPECT_LE(money->screen.y + money->screen.height, shape.pixelHeight() + 0.5f) << shape.name;
    }
    EXPECT_EQ(world->screenWidth(), width);
}

TEST_F(ShippedLevelOne, MotionFindsAJumpALeapUpAndAWalkOutOfTheLevel) {
    app::MotionObserver motion;
    motion.Begin(*world);
    app::PlayFindings findings;
    engine::Transform& guard = scene.guards()[0]->transform();
    const engine::Vector3 home = guard.position();
    double time = 1;
    const auto stepTo = [&](engine::Vector3 at) {
        guard.SetPosition(at);
        motion.Observe(scene, time += 1.0 / 60, findings);
    };
    stepTo(home);
    stepTo(home + engine::Vector3{0.04f, 0, 0});  // a walking step
    EXPECT_TRUE(findings.empty());
    stepTo(home + engine::Vector3{3.7f, 0, 0});
    EXPECT_EQ(findings.count(app::PlayRule::Jump), 1);
    stepTo(home + engine::Vector3{3.7f, 0.04f, 0});
    for (int i = 0; i < 30; ++i)
        stepTo(guard.position() + engine::Vector3{0, 0.05f, 0});  // up into the air, step by step
    EXPECT_EQ(findings.count(app::PlayRule::LeftGround), 1);
    EXPECT_EQ(findings.count(app::PlayRule::Jump), 1);
    EXPECT_EQ(findings.count(app::PlayRule::LeftBounds), 0);

    app::MotionObserver walk;  // afresh: each object is reported away once
    walk.Begin(*world);
    app::PlayFindings walked;
    guard.SetPosition(home);
    for (int i = 0; i < 2000 && walked.empty(); ++i) {  // toward the camera, off the lot
        guard.SetPosition(home + engine::Vector3{0, 0, -0.05f * float(i)});
        walk.Observe(scene, time += 1.0 / 60, walked);
    }
    EXPECT_EQ(walked.count(app::PlayRule::LeftBounds), 1);
    EXPECT_EQ(walked.count(app::PlayRule::Jump), 0);
}

TEST_F(ShippedLevelOne, HoldingCountsOnlyInsideTheAreasParkingVolume) {
    game::StickmanBase& guard = *scene.guards()[0];
    game::CarParkAreaController& area = *scene.areas()[0];
    const engine::BoxCollider* volume = app::ParkingVolumeOf(area);
    ASSERT_TRUE(volume);
    guard.protectingCarParkArea = &area;
    guard.isReachedThePark = true;
    app::HoldingObserver holding;
    app::PlayFindings findings;
    guard.transform().SetPosition(volume->transform().TransformPoint(volume->center));
    holding.Observe(*world, scene, 1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::HoldingOutside), 0);
    const app::GroundBox box = app::FootprintOf(*volume);
    const engine::Vector2 road{box.centre.x, box.centre.y - 5};  // the road in front of the bay
    guard.transform().SetPosition({road.x, guard.transform().position().y, road.y});
    holding.Observe(*world, scene, 2, findings);
    EXPECT_EQ(findings.count(app::PlayRule::HoldingOutside), 1);
    guard.protectingCarParkArea = nullptr;
    guard.isReachedThePark = false;
}

TEST_F(ShippedLevelOne, TrafficFindsAStarvedAreaAndCarsThatOutliveTheirRoad) {
    auto* spawner = world->FindObjectOfType<game::CarManager>();
    ASSERT_TRUE(spawner && !spawner->carStandartPrefabs.empty() &&
                spawner->carParkAreas.size() >= 2);
    game::CarParkAreaController* first = spawner->carParkAreas[0].get();
    ASSERT_TRUE(first && first->carParkObjects && first->carParkObjects->isBought);
    ASSERT_TRUE(spawner->carParkAreas[1]->carParkObjects->isBought);
    app::TrafficObserver traffic(false);
    app::PlayFindings findings;
    for (int i = 0; i < 3; ++i) {  // every car to the first area, none to the second
        engine::GameObject* copy = engine::Instantiate(*spawner->carStandartPrefabs[0]);
        auto* car = copy->GetComponent<game::CarController>();
        car->Initialize(first->spline.get());
        car->selectedPark = first;
        scene.Refresh(*world);
        traffic.Observe(*world, scene, i, findings);
    }
    traffic.Observe(*world, scene, 30, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarTooOld), 0);  // within an honest life
    traffic.Observe(*world, scene, 500, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarTooOld), 3);
    traffic.Finish(500, findings);
    ASSERT_EQ(findings.count(app::PlayRule::StarvedArea), 1);
    EXPECT_EQ(findings.kept().back().object, spawner->carParkAreas[1]->gameObject().path());
}

TEST_F(ShippedLevelOne, OverlapFindsCarsThroughEachOtherAndOverAGuardNotServingThem) {
    auto* spawner = world->FindObjectOfType<game::CarManager>();
    ASSERT_TRUE(spawner && !spawner->carStandartPrefabs.empty() &&
                spawner->carParkAreas.size() >= 2);
    game::CarParkAreaController* first = spawner->carParkAreas[0].get();
    const engine::Vector3 bay = first->transform().position();
    const auto carAt = [&](engine::Vector3 at) {
        engine::GameObject* copy = engine::Instantiate(*spawner->carStandartPrefabs[0]);
        copy->GetComponent<game::CarController>()->selectedPark = first;
        copy->transform().SetPosition(at);
        return copy;
    };
    carAt(bay);
    carAt(bay + engine::Vector3{0, 0, 2.5f});  // nose into the first car's tail
    carAt(bay + engine::Vector3{2.2f, 0, 0});  // the next bay: clear
    game::StickmanBase& guard = *scene.guards()[0];
    guard.transform().SetPosition(bay + engine::Vector3{0, 0, -1});
    scene.Refresh(*world);
    app::OverlapObserver overlap;
    app::PlayFindings findings;
    guard.protectingCarParkArea = first;  // serving the cars of its area
    overlap.Observe(*world, scene, 1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarsOverlap), 1);
    EXPECT_EQ(findings.count(app::PlayRule::CarOverGuard), 0);
    // Sent on to another area: it still serves the first one's cars a moment, walking off.
    guard.protectingCarParkArea = spawner->carParkAreas[1].get();
    overlap.Observe(*world, scene, 5, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarsOverlap), 1);  // each pair once
    EXPECT_EQ(findings.count(app::PlayRule::CarOverGuard), 0);
    overlap.Observe(*world, scene, 5 + app::OverlapObserver::SERVING_GRACE_SECONDS + 0.1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarOverGuard), 1);
    guard.protectingCarParkArea = nullptr;
}

TEST(LogObserverTest, DebugTextsAndProblems) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Log::Info("[PublisherKit] ready");
    engine::Log::Info("Is Full");
    engine::Log::Info("Is Full");
    engine::Log::Debug("Coll");  // at its own level it is fine
    engine::Log::Warning("something odd");
    app::LogObserver observer;
    app::PlayFindings findings;
    observer.Observe(1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::DebugLogLine), 1);  // each text once
    EXPECT_EQ(findings.count(app::PlayRule::LogProblem), 1);
    EXPECT_TRUE(engine::Log::Lines().empty());
    EXPECT_FALSE(app::IsDebugLogText("Collect"));
    engine::Log::SetEcho(true);
}

}  // namespace
