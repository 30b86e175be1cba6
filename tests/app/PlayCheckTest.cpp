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
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/guards/StickmanBase.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"
#include "game/traffic/CarManager.h"
#include "tests/engine/platform/TempDataFolder.h"
#include "tests/support/Support.h"

namespace {

// ---- Known faults of the shipped levels, each waiting for its mend. ---------------------------
// A finding under one of these rules is shown but does not fail the test. Empty the list as the
// mends land: a rule that is not listed fails at once.
struct ExpectedFailure {
    // Matching goes by rule alone, whatever the object, level or seed, so an entry here excuses
    // every finding of its rule.
    app::PlayRule rule;
    // Printed beside each finding it excuses, so the output says why the test still passes.
    const char* fault;
};
constexpr ExpectedFailure EXPECTED_FAILURES[] = {
    {app::PlayRule::CarsOverlap,
     "a turned-away car driving off by itself grazes a car leaving along the road"},
    {app::PlayRule::CarOverGuard,
     "a guard walking into the side or corner of a car on the road grazes it by up to 0.15 m: "
     "cars stop for guards ahead of them, but guards do not steer round cars"},
};
// ------------------------------------------------------------------------------------------------

const ExpectedFailure* Expected(app::PlayRule rule) {
    // Gives the first entry for the rule, or null for a rule that isn't listed, which the caller
    // takes as a real failure. The pointer leads into the constant table and stays valid.
    for (const ExpectedFailure& e : EXPECTED_FAILURES)
        if (e.rule == rule)
            return &e;
    return nullptr;
}

// gtest calls this while it registers the tests, before any SetUp has run, so it can't lean on a
// fixture or a world.
std::vector<app::PlayCase> ShippedCases() {
    return app::PlayCases(app::LevelCountInBuildList(),
                          {std::begin(app::PLAY_CHECK_SEEDS), std::end(app::PLAY_CHECK_SEEDS)},
                          app::PLAY_CHECK_SECONDS);
}

class ShippedLevelPlay : public testing::TestWithParam<app::PlayCase> {};

TEST_P(ShippedLevelPlay, ShowsThePlayerNothingWrong) {
    // A whole play writes many log lines; keeping them off the console leaves the findings
    // readable.
    engine::Log::SetEcho(false);
    std::optional<game::GameData> builtIn = app::ReadBuiltInRecord();
    ASSERT_TRUE(builtIn);
    // Hands over the function that makes a world, not a world, so the run builds its own, and a
    // copy of the shipped record to start from.
    const app::PlayCaseResult result = app::RunPlayCase(
        app::MakeGameWorld, *builtIn, std::filesystem::temp_directory_path().string(), GetParam());
    // Comes before the next assertion, which leaves the test when it fails and would otherwise
    // keep the console silent for the tests after it.
    engine::Log::SetEcho(true);
    // A level that never opened has no findings either, so without this line the loop below would
    // pass it as faultless.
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
                             // gtest wants each name to be unique and made of letters, digits and
                             // underscores. Level 2 from a first game with seed 7 becomes
                             // "Level2FirstGameSeed7".
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.start == app::PlayStart::Fresh ? "FirstGame"
                                                                               : "FullPlay") +
                                    "Seed" + std::to_string(info.param.seed);
                         });

TEST(PlayCheckCases, EveryLevelOfTheBuildListFromBothStarts) {
    const int levels = app::LevelCountInBuildList();
    ASSERT_GE(levels, 1);
    const std::vector<app::PlayCase> cases = app::PlayCases(levels, {4, 5}, 10);
    // Two starts times two seeds make four cases a level, so three levels would give 12.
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
    // A box is its centre and two half-axes, so this car is 1.5 wide and 3.2 long and points along
    // y.
    const app::GroundBox car{{0, 0}, {0.75f, 0}, {0, 1.6f}};
    // Two such cars in line touch at 1.6 + 1.6 = 3.2 between centres: at 3.0 they are 0.2 into
    // each other, at 3.3 they are 0.1 apart. Side by side they touch at 1.5, so 2.2 leaves 0.7.
    // The box turned by 45 degrees reaches 1.1 + 0.5 = 1.6 along x, and 1.6 + 0.75 = 2.35 is less
    // than its 2.5 distance.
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
    // The straight cases are 0.2 deep or at least 0.1 apart, so none of them hangs on the 0.05
    // passed here.
    for (const auto& c : cases)
        EXPECT_EQ(car.Overlaps(c.other, 0.05f), c.overlaps)
            << c.other.centre.x << ", " << c.other.centre.y;
    // Distance is measured to the edge and is 0 for a point inside. Straight ahead it is 4.6 - 1.6
    // = 3.
    EXPECT_FLOAT_EQ(car.DistanceTo({0, 0.5f}), 0);
    EXPECT_NEAR(car.DistanceTo({0, 4.6f}), 3.0f, 1e-5f);
    // Past the corner both axes count: 3.75 - 0.75 = 3 and 5.6 - 1.6 = 4, which makes 5.
    EXPECT_NEAR(car.DistanceTo({3.75f, 5.6f}), 5.0f, 1e-5f);  // off the corner
}

// The HUD rules on made-up elements: a phone of 100 x 200 CSS px at 2x (200 x 400 pixels) with a
// notch of 10 and a bottom bar of 5, the same phone turned, and the notched 390 x 844 phone.
class HudRulesTest : public ::testing::Test {
protected:
    using Kind = engine::HudElementKind;
    using R = std::vector<app::PlayRule>;

    // The usual text height of 30 pixels is 15 CSS px on the 2x phones, above the limit of 12, so
    // a case about position doesn't also trip the size rule.
    static engine::HudElement Element(Kind kind, engine::Rect screen, engine::GameObject* object,
                                      bool worldSpace = false, float textHeight = 30) {
        engine::HudElement e;
        e.path = object ? object->path() : "a";
        e.object = object;
        e.kind = kind;
        e.worldSpace = worldSpace;
        e.screen = screen;
        // Only text has a reading size; a target or an image carries 0.
        e.textHeight = kind == Kind::Text ? textHeight : 0;
        return e;
    }
    // Returns the broken rules in the order they were found and with repeats, so the table pins
    // down how many findings there are as well as which.
    static R Rules(const app::Screen& screen, const std::vector<engine::HudElement>& elements) {
        app::PlayFindings findings;
        app::CheckHudLayout(screen, elements, 0, findings);
        R rules;
        for (const app::PlayFinding& f : findings.kept())
            rules.push_back(f.rule);
        return rules;
    }

    // Members are set up in the order they are declared: the harness has to come before the
    // objects made in its world, and the button before the label that hangs under it.
    testing_support::WorldHarness harness;
    engine::GameObject* button = harness.world().CreateGameObject("Button");
    // Being the button's child is what lets this label lie over it without counting as an overlap.
    engine::GameObject* label = harness.world().CreateGameObject("Label", &button->transform());
    engine::GameObject* other = harness.world().CreateGameObject("Other");
    engine::GameObject* blank = harness.world().CreateGameObject("Blank");
    // The insets are in CSS px, the last two being top and bottom. At 2x this phone's safe area
    // runs from 10 to 380 in pixel height, and on the turned phone from 20 to 380 across.
    const app::Screen phone{{"test phone", 100, 200, {0, 0, 10, 5}}, 2};
    const app::Screen turned{{"turned test phone", 200, 100, {10, 10, 0, 5}}, 2};
    const app::Screen notched{app::SCREEN_SHAPES[1], 3};  // 1170 x 2532 pixels
};

TEST_F(HudRulesTest, FindsWhatAPlayerSeesWrong) {
    engine::RegisterEngineTypes();
    blank->AddComponent<engine::Text>();  // no text: nothing to read
    // `box` covers 20 to 120 both ways. `beside` starts at 130 and clears it by 10 pixels; `over`
    // starts at 60 and shares a 60 by 60 patch with it.
    const engine::Rect box{20, 20, 100, 100};
    const engine::Rect beside{20, 130, 100, 100};
    const engine::Rect over{60, 60, 100, 100};
    // Rectangles are in pixels with y growing upward. Under the notch, 290 + 100 = 390 passes the
    // 380 limit; over the bottom bar, 2 is below 10. A piece wholly outside, at -500, counts as
    // put away and breaks nothing, while one cut by the edge does. Sizes are judged in CSS px: 90
    // pixels at 2x is 45, too small for a target, and 22 is 11, too small for text.
    struct {
        const char* what;
        const app::Screen& screen;
        std::vector<engine::HudElement> elements;
        // Signs in the world are judged by text size alone, and on the turned screen not even by
        // that: 20 pixels is 10 CSS px in both sign cases, yet only the upright phone reports it.
        // The old panel breaks the rule twice, once with its left button starting at -60 and once
        // with its right one ending at 800 + 430 = 1230 on a screen 1170 wide.
        R rules;
    } cases[] = {
        {"inside", phone, {Element(Kind::Target, box, button)}, {}},
        {"hidden off the screen", phone, {Element(Kind::Target, {-500, 20, 100, 100}, button)}, {}},
        {"over the edge",
         phone,
         {Element(Kind::Target, {-10, 20, 100, 100}, button)},
         {app::PlayRule::HudOffScreen}},
        {"under the notch",
         phone,
         {Element(Kind::Target, {20, 290, 100, 100}, button)},
         {app::PlayRule::HudOffSafeArea}},
        {"over the bottom bar",
         phone,
         {Element(Kind::Text, {20, 2, 100, 30}, label)},
         {app::PlayRule::HudOffSafeArea}},
        {"the turned phone's notch",
         turned,
         {Element(Kind::Target, {290, 20, 100, 100}, button)},
         {app::PlayRule::HudOffSafeArea}},
        {"a target of 45 CSS px",
         phone,
         {Element(Kind::Target, {20, 20, 90, 120}, button)},
         {app::PlayRule::HudSmallTarget}},
        {"text of 11 CSS px",
         phone,
         {Element(Kind::Text, box, label, false, 22)},
         {app::PlayRule::HudSmallText}},
        {"text of 12 CSS px", phone, {Element(Kind::Text, box, label, false, 24)}, {}},
        {"an empty label", phone, {Element(Kind::Text, box, blank, false, 2)}, {}},
        {"two targets on each other",
         phone,
         {Element(Kind::Target, box, button), Element(Kind::Target, over, other)},
         {app::PlayRule::HudOverlap}},
        {"side by side",
         phone,
         {Element(Kind::Target, box, button), Element(Kind::Target, beside, other)},
         {}},
        {"a label on its own button",
         phone,
         {Element(Kind::Target, box, button), Element(Kind::Text, over, label)},
         {}},
        {"a label over another button",
         phone,
         {Element(Kind::Target, over, other), Element(Kind::Text, box, label)},
         {app::PlayRule::HudOverlap}},
        {"images are backdrops",
         phone,
         {Element(Kind::Image, {-50, -50, 300, 500}, other), Element(Kind::Target, box, button)},
         {}},
        {"a sign over the bays: size only",
         phone,
         {Element(Kind::Text, {-10, 100, 100, 30}, label, true, 20),
          Element(Kind::Target, over, other)},
         {app::PlayRule::HudSmallText}},
        {"a sign on a turned screen", turned, {Element(Kind::Text, box, label, true, 20)}, {}},
        // The upgrade panel's buttons as they were, 1080 layout units of a 979 wide screen.
        {"the old panel on the notched phone",
         notched,
         {Element(Kind::Target, {-60, 300, 430, 360}, button),
          Element(Kind::Target, {800, 300, 430, 360}, other)},
         {app::PlayRule::HudOffScreen, app::PlayRule::HudOffScreen}},
        // The signs' "BUY" as it was: about 10 CSS px.
        {"the old sign text",
         notched,
         {Element(Kind::Text, box, label, true, 30)},
         {app::PlayRule::HudSmallText}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules(c.screen, c.elements), c.rules) << c.what;
}

TEST(HudScreensTest, EveryShapeAtEveryRatioInPixels) {
    const std::vector<app::Screen> screens = app::HudScreens();
    ASSERT_EQ(screens.size(), std::size(app::SCREEN_SHAPES) * std::size(app::PIXEL_RATIOS));
    // Width and ratio together pick a single known screen out of all the combinations, so its
    // pixel figures can be checked by hand.
    const auto notched = std::find_if(screens.begin(), screens.end(), [](const app::Screen& s) {
        return s.shape.width == 390 && s.pixelRatio == 3;
    });
    ASSERT_NE(notched, screens.end());
    // 390 x 3 = 1170 and 844 x 3 = 2532. The insets scale alike: 141 and 102 pixels are 47 and 34
    // CSS px.
    EXPECT_EQ(notched->pixelWidth(), 1170);
    EXPECT_EQ(notched->pixelHeight(), 2532);
    EXPECT_EQ(notched->pixelInsets(), (engine::ScreenInsets{0, 0, 141, 102}));
}

// Level 1 as shipped, a few frames in, in a data folder of its own.
class ShippedLevelOne : public engine::TempDataFolder {
protected:
    void SetUp() override {
        engine::TempDataFolder::SetUp();
        world = app::MakeGameWorld();
        // The base SetUp has prepared the data folder by now, so the world starts with that in
        // place.
        ASSERT_TRUE(world && world->scenes().LoadSceneNow(1));
        // A few frames let the level's objects start up before the scene lists are read from them.
        for (int i = 0; i < 10; ++i)
            world->Step(1.0 / 60);
        // The lists show the world as it was at this call; a test that adds cars has to refresh
        // again before the observers can see them.
        scene.Refresh(*world);
        // The tests take guard 0 and area 0 without asking, so the lists must not be empty.
        ASSERT_FALSE(scene.guards().empty());
        ASSERT_FALSE(scene.areas().empty());
    }
    void TearDown() override {
        // The world goes before its data folder is cleaned up, so nothing in it is still running
        // when the folder goes.
        world.reset();
        engine::TempDataFolder::TearDown();
    }

    std::unique_ptr<engine::World> world;
    app::PlayScene scene;
};

TEST_F(ShippedLevelOne, HudRectsFollowTheScreenAndThenComeBack) {
    // Kept to prove at the end that measuring the HUD on other screens leaves the world's own
    // screen size as it was.
    const int width = world->screenWidth();
    for (const app::Screen& screen : app::HudScreens()) {
        const std::vector<engine::HudElement> elements =
            app::HudElementsOn(*world, screen, nullptr);
        const auto money =
            std::find_if(elements.begin(), elements.end(),
                         [](const engine::HudElement& e) { return e.path == "HUD/Money"; });
        // The pill has to be found before the iterator is used, and on every screen, or the checks
        // below would have nothing to look at.
        ASSERT_NE(money, elements.end()) << screen.name();
        // The money pill is centred at the top of every screen, under its notch.
        EXPECT_NEAR(money->screen.center().x, screen.pixelWidth() * 0.5f, 1) << screen.name();
        // The pill's upper edge is y plus height, as y grows upward. On the notched phone at 3x it
        // may reach 2532 - 141 = 2391, with half a pixel for rounding.
        EXPECT_LE(money->screen.y + money->screen.height,
                  screen.pixelHeight() - screen.pixelInsets().top + 0.5f)
            << screen.name();
    }
    EXPECT_EQ(world->screenWidth(), width);
}

TEST_F(ShippedLevelOne, MotionFindsAJumpALeapUpAndAWalkOutOfTheLevel) {
    app::MotionObserver motion;
    motion.Begin(*world);
    app::PlayFindings findings;
    // The test moves this guard by hand and never steps the world, so the game can't move it in
    // between.
    engine::Transform& guard = scene.guards()[0]->transform();
    const engine::Vector3 home = guard.position();
    double time = 1;
    // Places the guard and lets the observer look one sixtieth of a second later. `time` is
    // captured by reference and keeps growing, also through the second walk.
    const auto stepTo = [&](engine::Vector3 at) {
        guard.SetPosition(at);
        motion.Observe(scene, time += 1.0 / 60, findings);
    };
    // The first look gives the observer a position to measure the next steps from.
    stepTo(home);
    // 0.04 in one frame is 2.4 a second, which has to pass as walking.
    stepTo(home + engine::Vector3{0.04f, 0, 0});  // a walking step
    EXPECT_TRUE(findings.empty());
    // 3.66 further within a single frame is no walk, so it must count as a jump.
    stepTo(home + engine::Vector3{3.7f, 0, 0});
    EXPECT_EQ(findings.count(app::PlayRule::Jump), 1);
    stepTo(home + engine::Vector3{3.7f, 0.04f, 0});
    // Thirty steps of 0.05 lift the guard by 1.5. Each step is too small to be a jump, so the
    // height itself has to be what's noticed, and just once although the guard keeps rising.
    for (int i = 0; i < 30; ++i)
        stepTo(guard.position() + engine::Vector3{0, 0.05f, 0});  // up into the air, step by step
    EXPECT_EQ(findings.count(app::PlayRule::LeftGround), 1);
    EXPECT_EQ(findings.count(app::PlayRule::Jump), 1);
    EXPECT_EQ(findings.count(app::PlayRule::LeftBounds), 0);

    app::MotionObserver walk;  // afresh: each object is reported away once
    walk.Begin(*world);
    app::PlayFindings walked;
    // Put back before the new observer first looks, so the return from the air isn't taken for a
    // jump.
    guard.SetPosition(home);
    // Ends at the first finding of any kind; 2000 steps of 0.05 allow almost 100 of distance, so a
    // guard that is never reported can't loop for ever.
    for (int i = 0; i < 2000 && walked.empty(); ++i) {  // toward the camera, off the lot
        guard.SetPosition(home + engine::Vector3{0, 0, -0.05f * float(i)});
        walk.Observe(scene, time += 1.0 / 60, walked);
    }
    EXPECT_EQ(walked.count(app::PlayRule::LeftBounds), 1);
    // Shows that the loop ended because of the bounds and not because of the step size.
    EXPECT_EQ(walked.count(app::PlayRule::Jump), 0);
}

TEST_F(ShippedLevelOne, HoldingCountsOnlyInsideTheAreasParkingVolume) {
    game::StickmanBase& guard = *scene.guards()[0];
    game::CarParkAreaController& area = *scene.areas()[0];
    const engine::BoxCollider* volume = app::ParkingVolumeOf(area);
    // The volume is read through a pointer below, so an area without one has to stop the test
    // here.
    ASSERT_TRUE(volume);
    // Both fields together make the guard count as holding the area: which area it protects, and
    // that it has arrived there.
    guard.protectingCarParkArea = &area;
    guard.isReachedThePark = true;
    app::HoldingObserver holding;
    app::PlayFindings findings;
    // The collider's centre is in its own local space; TransformPoint turns it into the world
    // position that the guard needs.
    guard.transform().SetPosition(volume->transform().TransformPoint(volume->center));
    holding.Observe(*world, scene, 1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::HoldingOutside), 0);
    const app::GroundBox box = app::FootprintOf(*volume);
    // The footprint is flat, and its y is the world's z, so the point is 5 nearer the front along
    // z.
    const engine::Vector2 road{box.centre.x, box.centre.y - 5};  // the road in front of the bay
    // Keeps the guard's height, so only its place on the ground changes between the two looks.
    guard.transform().SetPosition({road.x, guard.transform().position().y, road.y});
    holding.Observe(*world, scene, 2, findings);
    EXPECT_EQ(findings.count(app::PlayRule::HoldingOutside), 1);
    guard.protectingCarParkArea = nullptr;
    guard.isReachedThePark = false;
}

TEST_F(ShippedLevelOne, TrafficFindsAStarvedAreaAndCarsThatOutliveTheirRoad) {
    // The test needs a car template to copy and two areas to compare, the first served and the
    // second not.
    auto* spawner = world->FindObjectOfType<game::CarManager>();
    ASSERT_TRUE(spawner && !spawner->carStandartPrefabs.empty() &&
                spawner->carParkAreas.size() >= 2);
    game::CarParkAreaController* first = spawner->carParkAreas[0].get();
    // Both areas must be bought, since the starved one is expected to be reported as an area open
    // for cars.
    ASSERT_TRUE(first && first->carParkObjects && first->carParkObjects->isBought);
    ASSERT_TRUE(spawner->carParkAreas[1]->carParkObjects->isBought);
    app::TrafficObserver traffic(false);
    app::PlayFindings findings;
    for (int i = 0; i < 3; ++i) {  // every car to the first area, none to the second
        // Copies the level's own car template, so the observer meets a complete car and not one
        // put together for the test.
        engine::GameObject* copy = engine::Instantiate(*spawner->carStandartPrefabs[0]);
        auto* car = copy->GetComponent<game::CarController>();
        car->Initialize(first->spline.get());
        // Choosing the park by hand sends every car to the first area and leaves the second
        // without any.
        car->selectedPark = first;
        // The new car is missing from the scene lists until they are refreshed, and the observer
        // works from those lists.
        scene.Refresh(*world);
        traffic.Observe(*world, scene, i, findings);
    }
    // Time is just an argument here, as the world isn't stepped. The cars were first seen at 0, 1
    // and 2, so they are now 28 to 30 seconds old.
    traffic.Observe(*world, scene, 30, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarTooOld), 0);  // within an honest life
    traffic.Observe(*world, scene, 500, findings);
    // At 498 to 500 seconds all three are too old, and each gives a finding of its own.
    EXPECT_EQ(findings.count(app::PlayRule::CarTooOld), 3);
    // Starved areas are judged over the whole play, so this comes after the last look.
    traffic.Finish(500, findings);
    ASSERT_EQ(findings.count(app::PlayRule::StarvedArea), 1);
    // Finish ran last, so the starved area is the last finding kept; its path must be that of the
    // second area.
    EXPECT_EQ(findings.kept().back().object, spawner->carParkAreas[1]->gameObject().path());
}

TEST_F(ShippedLevelOne, OverlapFindsCarsThroughEachOtherAndOverAGuardNotServingThem) {
    auto* spawner = world->FindObjectOfType<game::CarManager>();
    ASSERT_TRUE(spawner && !spawner->carStandartPrefabs.empty() &&
                spawner->carParkAreas.size() >= 2);
    game::CarParkAreaController* first = spawner->carParkAreas[0].get();
    // Everything below is placed relative to this one spot, so the distances hold wherever the
    // level puts the bay.
    const engine::Vector3 bay = first->transform().position();
    // Sets the car's park as well as its place, because whether a guard is serving a car depends
    // on the area both belong to.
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
    // Puts the guard inside the first car's outline; what changes from here on is only which area
    // it protects.
    guard.transform().SetPosition(bay + engine::Vector3{0, 0, -1});
    // Done once, after all the cars and the guard are in place, so every look below sees the same
    // picture.
    scene.Refresh(*world);
    app::OverlapObserver overlap;
    app::PlayFindings findings;
    guard.protectingCarParkArea = first;  // serving the cars of its area
    overlap.Observe(*world, scene, 1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarsOverlap), 1);
    EXPECT_EQ(findings.count(app::PlayRule::CarOverGuard), 0);
    // Sent on to another area: it still serves the first one's cars a moment, walking off.
    guard.protectingCarParkArea = spawner->carParkAreas[1].get();
    // The guard now belongs elsewhere but was still serving at the last look, so the overlap is
    // forgiven for the time being.
    overlap.Observe(*world, scene, 5, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarsOverlap), 1);  // each pair once
    EXPECT_EQ(findings.count(app::PlayRule::CarOverGuard), 0);
    // A tenth of a second past the grace time even if that is counted from the second look, so the
    // guard no longer counts as serving and the car over it is reported.
    overlap.Observe(*world, scene, 5 + app::OverlapObserver::SERVING_GRACE_SECONDS + 0.1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::CarOverGuard), 1);
    guard.protectingCarParkArea = nullptr;
}

TEST(LogObserverTest, DebugTextsAndProblems) {
    engine::Log::SetEcho(false);
    // Lines left by earlier tests would be counted too, as the log is shared.
    engine::Log::Clear();
    engine::Log::Info("[PublisherKit] ready");
    // Written twice on purpose: the repeat must not add a second finding, while the ordinary line
    // before it must add none at all.
    engine::Log::Info("Is Full");
    engine::Log::Info("Is Full");
    engine::Log::Debug("Coll");  // at its own level it is fine
    // A warning is reported under a rule of its own, apart from the leftover debug texts.
    engine::Log::Warning("something odd");
    app::LogObserver observer;
    app::PlayFindings findings;
    observer.Observe(1, findings);
    EXPECT_EQ(findings.count(app::PlayRule::DebugLogLine), 1);  // each text once
    EXPECT_EQ(findings.count(app::PlayRule::LogProblem), 1);
    // Observing empties the log, so the next look sees only what was written since.
    EXPECT_TRUE(engine::Log::Lines().empty());
    // "Collect" merely begins with the debug text "Coll"; a longer word must not be taken for it.
    EXPECT_FALSE(app::IsDebugLogText("Collect"));
    engine::Log::SetEcho(true);
}

}  // namespace
