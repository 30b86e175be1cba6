// Taps on the test level: sending guards, refusals, pulling the nearest busy guard, and the
// guard's releases.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/framework/EventManager.h"
#include "tests/game/LevelFileTestSupport.h"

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
    EXPECT_TRUE(engine::Log::Contains("Coll"));  // the tapped object's name
    EXPECT_EQ(counter->clicks, 1);

    TapArea(1);
    EXPECT_TRUE(engine::Log::Contains("Is Full"));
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
