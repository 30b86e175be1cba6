// Taps on the test level: sending guards, refusals, pulling the nearest busy guard, and the
// guard's releases.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/framework/EventManager.h"
#include "tests/game/LevelFileTestSupport.h"
#include "tests/support/Touching.h"

namespace {

class CommandInputTest : public game_testing::LevelFileTest {
protected:
    static game::GameData ThreeAreas(int guards) {
        game::GameData record = PlayedRecord(guards);
        record.levelData[0].carParkObjects[2]->isBought = true;
        return record;
    }
};

// Counts the "Mouse_Click" sounds posted on the bus.
struct ClickCounter : engine::Component {
    int clicks = 0;
    void OnPlaySound(const game::EventArg& arg) {
        const std::string* name = arg.As<std::string>();
        clicks += name && *name == "Mouse_Click";
    }
};

TEST_F(CommandInputTest, ATapSendsTheNearestFreeGuardAndATapOnAHeldAreaIsRefused) {
    OpenLevel(ThreeAreas(2), HoldCars);
    auto* counter = h.world().CreateGameObject("Counter")->AddComponent<ClickCounter>();
    game::EventManager::AddHandler(game::GameEvent::OnPlaySound,
                                   game::Callback1(counter, &ClickCounter::OnPlaySound));
    h.StepSeconds(5);  // both guards home
    TapArea(1);
    game::StickmanController* sent = Area(1)->holdingStickman.get();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->protectingCarParkArea.get(), Area(1));
    EXPECT_FALSE(Area(1)->isEmpty);
    EXPECT_EQ(game::UnitSelections::Instance()->unitListProtecting.size(), 1u);
    // The tapped object's name, a debug line like "Is Full": off the echo unless verbose.
    EXPECT_EQ(testing_support::LoggedLevels("Coll"), std::vector{engine::LogLevel::Debug});
    EXPECT_EQ(counter->clicks, 1);

    TapArea(1);
    EXPECT_EQ(testing_support::LoggedLevels("Is Full"), std::vector{engine::LogLevel::Debug});
    EXPECT_EQ(Area(1)->holdingStickman.get(), sent);
    EXPECT_EQ(counter->clicks, 1);
    game::EventManager::RemoveHandler(game::GameEvent::OnPlaySound,
                                      game::Callback1(counter, &ClickCounter::OnPlaySound));
}

TEST_F(CommandInputTest, WithEveryGuardBusyTheNearestIsPulledToTheNewArea) {
    OpenLevel(ThreeAreas(2), HoldCars);
    h.StepSeconds(5);
    game::StickmanController* first = SendGuard(1);
    game::StickmanController* second = SendGuard(2);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    TapArea(3);  // area 2's guard stands nearer to area 3
    EXPECT_EQ(Area(3)->holdingStickman.get(), second);
    EXPECT_FALSE(second->isReachedThePark);
    EXPECT_FALSE(Area(2)->holdingStickman);
    EXPECT_TRUE(Area(2)->isEmpty);
    EXPECT_FALSE(Area(2)->reservedArea->activeSelf());
    EXPECT_EQ(Area(1)->holdingStickman.get(), first);
    EXPECT_GT(StepUntil([&] { return second->isReachedThePark; }), 0);
}

TEST_F(CommandInputTest, AnAreaForSaleFlashesRedAndSendsNobody) {
    OpenLevel(PlayedRecord(1), HoldCars);
    TapArea(3);
    EXPECT_FALSE(Area(3)->holdingStickman);
    EXPECT_EQ(game::UnitSelections::Instance()->unitListProtecting.size(), 0u);
}

TEST_F(CommandInputTest, AGuardLeavingAVolumeOnTheAreasOwnObjectReleasesIt) {
    OpenLevel(PlayedRecord(1), [](game_testing::GameplayScene& s) {
        HoldCars(s);
        // A second volume on the area's own object, as a scene may add.
        auto* box = s.scene.Find("Areas/Area1")->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2.5f, 1, 5};
    });
    game::StickmanController* guard = SendGuard(1);
    ASSERT_TRUE(guard);
    guard->MoveToTarget(guard->startPos);  // walks out again, no car registered
    ASSERT_GT(StepUntil([&] { return !guard->protectingCarParkArea; }), 0);
    EXPECT_FALSE(Area(1)->holdingStickman);
    EXPECT_TRUE(Area(1)->isEmpty);  // nothing occupies it
    EXPECT_FALSE(Area(1)->reservedArea->activeSelf());
    EXPECT_EQ(game::UnitSelections::Instance()->unitListEmpty.size(), 1u);
}

// A waypoint volume of the guard's own area laid across its way: walking through it is not
// arriving. The guard holds the area, and its held sign shows, only inside the parking volume.
TEST_F(CommandInputTest, AGuardHoldsItsAreaOnlyInsideTheAreasParkingVolume) {
    OpenLevel(PlayedRecord(1), [](game_testing::GameplayScene& s) {
        HoldCars(s);
        // Halfway between the guard's home slot and area 1.
        s.scene.Find("Areas/Area1/Reject1")->transform().SetPosition({-4.75f, 0, -1});
    });
    h.StepSeconds(5);  // the guard is home
    auto* waypoint = Find<engine::BoxCollider>("Areas/Area1/Reject1");
    auto* parking = Find<engine::BoxCollider>("Areas/Area1/Coll");
    TapArea(1);
    game::StickmanController* guard = Area(1)->holdingStickman.get();
    ASSERT_TRUE(guard && waypoint && parking);
    auto* body = guard->GetComponent<engine::Collider>();
    ASSERT_TRUE(body);
    bool crossedTheWaypoint = false;
    int framesInsideBeforeHolding = 0;
    ASSERT_GT(StepUntil([&] {
                  const bool inside = testing_support::Touching(*body, *parking);
                  crossedTheWaypoint =
                      crossedTheWaypoint || testing_support::Touching(*body, *waypoint);
                  if (guard->isReachedThePark || Area(1)->reservedArea->activeSelf())
                      EXPECT_TRUE(inside) << "held at " << guard->transform().position().x << ", "
                                          << guard->transform().position().z;
                  else
                      framesInsideBeforeHolding += inside;
                  return guard->isReachedThePark;
              }),
              0);
    EXPECT_TRUE(crossedTheWaypoint);
    EXPECT_TRUE(Area(1)->reservedArea->activeSelf());
    // The contact is reported by the physics step after the step that moved the guard in.
    EXPECT_LE(framesInsideBeforeHolding, 1);
}

TEST_F(CommandInputTest, AGuardPulledAwayBeforeTheSaleLeavesTheCarToParkUnpaid) {
    // Area 2 takes guards (its sign is down) but gets no cars (its record is not bought): the
    // cars go to area 1.
    OpenLevel(AreaOneRecord(1, 10), HoldCars);
    Area(2)->buyArea->SetActive(false);
    Find<game::CarManager>("CarManager")->rejectionRate = 0;
    ASSERT_TRUE(SendGuard(1));
    ReleaseCars();
    engine::Ref<game::CarController> car = Area(1)->carController.get();
    ASSERT_TRUE(car);
    engine::GameObject& happy = car->transform().Find("Emoji/Happy")->gameObject();
    ASSERT_GT(StepUntil([&] { return happy.activeSelf(); }), 0);
    // Within the 0.2 s the only guard is pulled to area 2.
    TapArea(2);
    ASSERT_EQ(Area(2)->holdingStickman.get(), Guard(0));
    h.StepSeconds(0.3);
    EXPECT_EQ(Area(1)->carController.get(), car.get());
    EXPECT_FALSE(Area(1)->isEmpty);
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 10);
    EXPECT_GE(StepUntil([&] { return car->carState == game::CarState::InPark; }), 0);
}

}  // namespace
