// The gate barrier on the test level's road in.
#include <gtest/gtest.h>

#include "game/traffic/BarrierController.h"
#include "tests/game/LevelFileTestSupport.h"

namespace {

class BarrierTest : public game_testing::LevelFileTest {
protected:
    engine::Transform& Barrier() const {
        return h.world().scenes().activeScene()->Find("Barrier")->transform();
    }
    // Degrees between the barrier's local rotation and none at all: 0 is closed, about 80 is open.
    float AngleToClosed() const {
        return engine::Quaternion::Angle(Barrier().localRotation(), engine::Quaternion::identity());
    }
};

TEST_F(BarrierTest, OneCarOpensItAndItIsClosedAgain23SecondsAfterTheContact) {
    // A 30 second interval keeps a second car from reaching the barrier and changing the times
    // measured below.
    OpenLevel(PlayedRecord(), [](game_testing::GameplayScene& s) {
        Spawner(s)->carSpawnInterval = {30, 30};
    });
    engine::Ref<game::CarController> car = FirstCar();
    ASSERT_TRUE(car);
    // The contact with the barrier is time zero for the steps that follow.
    ASSERT_GT(StepUntil([&] { return car->isPassedTheBarrier; }), 0);
    EXPECT_FALSE(car->SplineFollow()->follow);
    // Half a second for the opening plus one frame at 60 per second, so rounding cannot leave the
    // check a frame early.
    h.StepSeconds(0.5 + 1.0 / 60);
    EXPECT_TRUE(car->SplineFollow()->follow);  // open: it drives on
    EXPECT_NEAR(AngleToClosed(), 80, 0.5f);
    // About 1.42 s after the contact. Closing starts at 1.5 s, so the barrier must not have moved
    // yet.
    h.StepSeconds(0.9);
    EXPECT_NEAR(AngleToClosed(), 80, 0.5f);  // still open until 1 s after opening
    h.StepSeconds(0.8);
    EXPECT_GT(AngleToClosed(), 0.5f);  // 2.2 s: closing
    h.StepSeconds(0.1);
    EXPECT_NEAR(AngleToClosed(), 0, 0.01f);  // 2.3 s: closed
    EXPECT_GT(StepUntil([&] { return car->carState == game::CarState::InPark; }), 0);
}

TEST_F(BarrierTest, ASecondCarDuringTheOpeningDoesNotStrandTheFirst) {
    OpenLevel(PlayedRecord(), [](game_testing::GameplayScene& s) {
        Spawner(s)->carSpawnInterval = {0.2f, 0.2f};
    });
    engine::Ref<game::CarController> first = FirstCar();
    ASSERT_TRUE(first);
    // The first car may have taken either of the two areas, so the second is looked for at the
    // other one.
    const int next = Area(1)->carController.get() == first.get() ? 2 : 1;
    ASSERT_GT(StepUntil([&] { return Area(next)->carController != nullptr; }), 0);
    engine::Ref<game::CarController> second = Area(next)->carController.get();
    ASSERT_GT(StepUntil([&] { return second->isPassedTheBarrier; }), 0);
    // It kept its distance behind the first, which the barrier let through before it came.
    EXPECT_TRUE(first->isPassedTheBarrier);
    EXPECT_GT(
        engine::Vector3::Distance(first->transform().position(), second->transform().position()),
        3.2f);
    EXPECT_GT(StepUntil([&] { return first->carState == game::CarState::InPark; }), 0);
    // Zero is accepted here, as the second car may already be parked by the time the first one is.
    EXPECT_GE(StepUntil([&] { return second->carState == game::CarState::InPark; }), 0);
}

}  // namespace
