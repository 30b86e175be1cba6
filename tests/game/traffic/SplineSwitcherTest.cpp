#include "game/traffic/SplineSwitcher.h"

#include "game/GameTypes.h"
#include "tests/engine/path/PathTestSupport.h"

using namespace engine;

namespace {

class Switching : public path_test::PathWorld {
protected:
    void SetUp() override {
        PathWorld::SetUp();
        game::RegisterGameTypes();
        road = Road();  // +Z from 0 to 20, the junction at its point 2 (z = 10)
        east = MakePath({{0, 0, 10}, {5, 0, 10}, {10, 0, 10}}, true, "east");
        west = MakePath({{0, 0, 10}, {-5, 0, 10}, {-10, 0, 10}}, true, "west");
        // Runs toward the junction along -Z: it meets the road head-on there.
        against = MakePath({{0, 0, 30}, {0, 0, 20}, {0, 0, 10}}, true, "against");
        junction = h.world().CreateGameObject("junction")->AddComponent<Node>();
        junction->AddConnection(road, 2);
        junction->AddConnection(east, 0);
        junction->AddConnection(west, 0);
        junction->AddConnection(against, 2);
        car = MakeFollower(road, 6);
        car->follow = true;
        car->gameObject().AddComponent<game::SplineSwitcher>();
    }
    Node::Bridge Bridge(int a, int b, bool active = true) {
        Node::Bridge bridge;
        bridge.active = active;
        bridge.a = a;
        bridge.b = b;
        return bridge;
    }
    // 2 s at 6 units a second: 2 units past the junction.
    void Drive() { h.StepSeconds(2.0); }

    SplineComputer *road = nullptr, *east = nullptr, *west = nullptr, *against = nullptr;
    Node* junction = nullptr;
    SplineFollower* car = nullptr;
};

}  // namespace

TEST_F(Switching, StaysOnItsPathWithoutSettingsOrWithEveryBridgeOff) {
    for (bool withSettings : {false, true}) {
        SetUp();
        junction->hasSwitch = withSettings;
        junction->bridges = {Bridge(0, 1, false), Bridge(0, 2, false)};
        Drive();
        EXPECT_EQ(car->spline(), road) << withSettings;
    }
}

TEST_F(Switching, OnlyTheFirstMatchingBridgeSwitchesAndTheDistanceIsKept) {
    junction->hasSwitch = true;
    junction->bridges = {Bridge(0, 0), Bridge(0, 2), Bridge(0, 1)};
    Drive();
    ASSERT_EQ(car->spline(), west);
    Vector3 p = car->transform().position();
    EXPECT_NEAR(p.z, 10, 0.05f);
    // The frame that crossed the junction carried its overshoot over: about 2 units along.
    EXPECT_NEAR(p.x, -2, 0.15f);
    EXPECT_EQ(car->direction, SplineDirection::Forward);
}

TEST_F(Switching, ABridgeAgainstTheTravelDirectionDoesNotSwitch) {
    junction->hasSwitch = true;
    Node::Bridge b = Bridge(0, 1);
    b.aToBDirection = SplineDirection::Backward;
    junction->bridges = {b};
    Drive();
    EXPECT_EQ(car->spline(), road);
}

TEST_F(Switching, PathsMeetingHeadOnReverseTheTracer) {
    junction->hasSwitch = true;
    junction->bridges = {Bridge(0, 3)};
    Drive();
    ASSERT_EQ(car->spline(), against);
    EXPECT_EQ(car->direction, SplineDirection::Backward);
    // Still heading on along +Z in the world: backward along a path that runs -Z.
    EXPECT_NEAR(car->transform().position().z, 12, 0.15f);
}

TEST_F(Switching, BridgesNamingMissingConnectionsAreSkipped) {
    junction->hasSwitch = true;
    junction->bridges = {Bridge(0, 9), Bridge(-1, 1), Bridge(0, 1)};
    Drive();
    EXPECT_EQ(car->spline(), east);
}

TEST_F(Switching, ItsStartLineIsADebugLine) {
    Drive();  // the switcher starts in the first frame
    EXPECT_EQ(testing_support::LoggedLevels("Subscribing to follower"),
              std::vector{engine::LogLevel::Debug});
}
