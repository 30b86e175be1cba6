// A car's life on the test level: arrival cases, the parking timer, backing out and removal, the
// turn-away, and the steering clamp.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Shape.h"
#include "game/framework/EventManager.h"
#include "tests/game/LevelFileTestSupport.h"

namespace {

using game::CarController;

class CarTest : public game_testing::LevelFileTest {
protected:
    // Null while no car is assigned to the area. The tests keep the result in a Ref, which turns
    // false once the car is destroyed and so can be checked after its removal.
    CarController* CarOf(int id) const { return Area(id)->carController.get(); }
};

// The result stays in the same turn as the input: 400 is 40 plus a full turn, so it gives 385 and
// not 25, and steering does not spin the long way round.
TEST(ClampAngleTest, KeepsAnAngleInsideTheArcWithItsWinding) {
    struct Case {
        float current, expected;
    };
    // Outside the arc the nearer end wins. 170 is 145 degrees from 25 and 165 from 335, so it
    // gives 25; 180 is 155 from both, and the tie goes to the lower end, 335.
    const Case cases[] = {{10, 10},   {40, 25},   {170, 25},  {180, 335}, {300, 335},
                          {350, 350}, {400, 385}, {-30, -25}, {-25, -25}, {25, 25}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CarController::ClampAngle(c.current, -25, 25), c.expected) << c.current;
}

TEST_F(CarTest, ACarAtAFreeAreaParksRunsItsTimerBacksOutAndIsRemoved) {
    OpenLevel(PlayedRecord());
    // Compared with -1 because a car may be there without a single step, which gives 0.
    ASSERT_GT(StepUntil([&] { return CarOf(1) || CarOf(2); }), -1);
    const int id = CarOf(1) ? 1 : 2;
    engine::Ref<CarController> car = CarOf(id);
    ASSERT_GT(StepUntil([&] { return car->carState == game::CarState::InPark; }), 0);
    EXPECT_FALSE(Area(id)->isEmpty);
    EXPECT_LT(
        engine::Vector3::Distance(car->transform().position(), Area(id)->transform().position()),
        0.5f);
    ASSERT_GT(StepUntil([&] { return car->carState == game::CarState::Leaving; }), 0);
    EXPECT_TRUE(Area(id)->isEmpty);
    // The drive out takes longer than parking does, hence the limit of 40 seconds.
    EXPECT_GT(StepUntil([&] { return !car; }, 40), 0);
}

TEST_F(CarTest, WithAOneSecondTimerTheAreaIsFreedAfterOneSecondAndTheCarBacksOut02Later) {
    OpenLevel(AreaOneRecord(), [](game_testing::GameplayScene& s) {
        // Set on the prefab before the level starts, so cars made from it carry the value. Equal
        // bounds take the chance out of the timer.
        Spawner(s)->carStandartPrefabs[0]->GetComponent<CarController>()->minMaxDuration = {1, 1};
    });
    ExpectNoErrors();
    engine::Ref<CarController> car = CarOf(1);
    ASSERT_TRUE(car);
    ASSERT_GT(StepUntil([&] { return car->carState == game::CarState::InPark; }), 0);
    // The area drops its car when the timer ends, while the car itself is still InPark.
    const double freed = StepUntil([&] { return !Area(1)->carController; });
    // The tolerance is one and a half frames at 60 per second.
    EXPECT_NEAR(freed, 1, 1.5 / 60);
    EXPECT_TRUE(Area(1)->isEmpty);
    // Counted from the moment the area was freed, so the car starts to leave about 1.2 s after it
    // parked.
    EXPECT_NEAR(StepUntil([&] { return car->carState == game::CarState::Leaving; }), 0.2, 1.5 / 60);
}

// A car whose time is up while another comes along the road past its bay stays in its spot, and
// keeps its area from the next car, until the other has passed; then it backs out.
TEST_F(CarTest, AParkedCarWaitsForACarOnItsWayOutAndKeepsItsArea) {
    OpenLevel(AreaOneRecord(), [](game_testing::GameplayScene& s) {
        Spawner(s)->carStandartPrefabs[0]->GetComponent<CarController>()->minMaxDuration = {1, 1};
        Spawner(s)->carSpawnInterval = {30, 30};
    });
    engine::Ref<CarController> parked = CarOf(1);
    ASSERT_TRUE(parked);
    ASSERT_GT(StepUntil([&] { return parked->carState == game::CarState::InPark; }), 0);
    // Sent to area 2 now, the other car passes the end of area 1's first exit leg about when the
    // timer ends.
    game::CarManager* spawner = Find<game::CarManager>("CarManager");
    engine::Ref<CarController> passing =
        engine::Instantiate(*spawner->carStandartPrefabs[0])->GetComponent<CarController>();
    // The car is placed by hand, so both links are set by hand too: selectedPark from the car to
    // its area and carController from the area to its car.
    passing->Initialize(Area(2)->spline.get());
    passing->selectedPark = Area(2);
    Area(2)->carController = passing.get();
    h.StepSeconds(1.3);  // the timer ran out 0.3 s ago
    // Left alone, the car would have started out at 1.2 s. Still being parked at 1.3 s shows that
    // it waits for the other one.
    EXPECT_EQ(parked->carState, game::CarState::InPark);
    EXPECT_EQ(Area(1)->carController.get(), parked.get());
    EXPECT_FALSE(Area(1)->isEmpty);
    bool touched = false;
    const double left = StepUntil([&] {
        // Checked inside the wait so that each step is covered, and once true it stays true. An
        // overlap lasting a single frame would be missed by a check at the end.
        touched =
            touched ||
            engine::Overlap(
                engine::WorldShape::Place(parked->Body()->Params(), parked->Body()->transform()),
                engine::WorldShape::Place(passing->Body()->Params(), passing->Body()->transform()));
        return parked->carState == game::CarState::Leaving;
    });
    EXPECT_GT(left, 0);
    EXPECT_FALSE(touched);
    EXPECT_TRUE(Area(1)->isEmpty);
}

TEST_F(CarTest, ACarThroughAnotherAreasVolumeIsUnaffected) {
    OpenLevel(AreaOneRecord(), [](game_testing::GameplayScene& s) {
        // Area 2's volume (for sale) stands across the road in, which area 1's car takes first.
        s.scene.Find("Areas/Area2/Coll")->transform().SetPosition({-14, 0, 12});
        Spawner(s)->carSpawnInterval = {30, 30};
    });
    engine::Ref<CarController> car = CarOf(1);
    ASSERT_TRUE(car);
    ASSERT_GT(StepUntil([&] { return car->carState == game::CarState::InPark; }), 0);
    // The volume must react only to a car sent to its own area. Otherwise area 2 would claim this
    // car and area 1 would lose it.
    EXPECT_FALSE(Area(2)->carController);
    EXPECT_TRUE(Area(2)->isEmpty);
    EXPECT_EQ(Area(1)->carController.get(), car.get());
}

TEST_F(CarTest, AGuardStillWalkingIsCalledBackAndTheCarParksUnpaid) {
    // The record starts with 10 money, so a total of 10 at the end means that nothing was paid.
    OpenLevel(AreaOneRecord(1, 10), [](game_testing::GameplayScene& s) {
        Spawner(s)->carSpawnInterval = {30, 30};
    });
    engine::Ref<CarController> car = CarOf(1);
    ASSERT_TRUE(car);
    TapArea(1);
    game::StickmanController* guard = Guard(0);
    ASSERT_EQ(Area(1)->holdingStickman.get(), guard);
    guard->Agent()->speed = 0.1f;  // the car gets there first
    // The car's arrival ends the guard's duty before the guard has reached the area.
    ASSERT_GT(StepUntil([&] { return !guard->protectingCarParkArea; }), 0);
    EXPECT_FALSE(Area(1)->holdingStickman);
    EXPECT_FALSE(guard->isReachedThePark);
    EXPECT_EQ(guard->targetPos, guard->startPos);  // walking home
    // The guard is back in the list of free ones and can be sent out again.
    EXPECT_EQ(game::UnitSelections::Instance()->unitListEmpty.size(), 1u);
    EXPECT_TRUE(car->transform().Find("Emoji/Happy")->gameObject().activeSelf());
    ASSERT_GT(StepUntil([&] { return car->carState == game::CarState::InPark; }), 0);
    // Longer than the 0.5 s a payment takes from the contact, so a late one would show.
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 10);
}

TEST_F(CarTest, AnAdmittedCarPaysThroughTheGuard02AfterTheContactAndTheMoneyRises03Later) {
    // Cars are held back until the guard stands at the area. Otherwise the first car could get
    // there before the guard, which is the unpaid case above.
    OpenLevel(AreaOneRecord(1, 10), HoldCars);
    Find<game::CarManager>("CarManager")->rejectionRate = 0;
    game::StickmanController* guard = SendGuard(1);
    ASSERT_TRUE(guard);
    EXPECT_TRUE(Area(1)->reservedArea->activeSelf());
    const float reward = Area(1)->rewardMoney;
    ASSERT_GT(reward, 0);
    ReleaseCars();
    engine::Ref<CarController> car = CarOf(1);
    ASSERT_TRUE(car);
    engine::GameObject& happy = car->transform().Find("Emoji/Happy")->gameObject();
    // The happy face appears at the contact, and the 0.2 s below is measured from there.
    ASSERT_GT(StepUntil([&] { return happy.activeSelf(); }), 0);  // the contact
    EXPECT_EQ(Area(1)->holdingStickman.get(), guard);
    EXPECT_EQ(Area(1)->carController.get(), car.get());
    EXPECT_FALSE(Area(1)->isEmpty);
    // The guard is released first, with the money still at 10. The total rises 0.3 s later, about
    // 0.5 s after the contact.
    EXPECT_NEAR(StepUntil([&] { return !guard->protectingCarParkArea; }), 0.2, 1.5 / 60);
    EXPECT_FALSE(Area(1)->reservedArea->activeSelf());
    // The guard has gone, but the area stays taken because the car is still on its way in.
    EXPECT_FALSE(Area(1)->isEmpty);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 10);
    EXPECT_NEAR(StepUntil([&] { return Counters().totalMoney > 10; }), 0.3, 1.5 / 60);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 10 + reward);
    EXPECT_GT(StepUntil([&] { return car->carState == game::CarState::InPark; }), 0);
    ExpectNoErrors();
}

// The rates used are 0 and 100, which leave nothing to chance, so each case has one certain
// outcome.
struct RejectionCase {
    float rate;
    bool tutorialDone;
    bool turnedAway;
};

class CarRejectionTest : public CarTest, public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(CarRejectionTest, TurnsAwayByTheRateOnceTheTutorialIsDone) {
    const RejectionCase c = GetParam();
    game::GameData record = PlayedRecord(1, 0);
    record.isTutuorialDone = c.tutorialDone;
    OpenLevel(record, HoldCars);
    // Set while the cars are still held, so the rate is in place before the first one is judged.
    Find<game::CarManager>("CarManager")->rejectionRate = c.rate;
    // During the tutorial the first car goes to area 2 and the second to area 1.
    const int served = 1;
    game::StickmanController* guard = SendGuard(served);
    ASSERT_TRUE(guard);
    ReleaseCars();
    ASSERT_GT(StepUntil([&] { return CarOf(served) != nullptr; }), -1);
    engine::Ref<CarController> car = CarOf(served);
    // Held as a Ref because it is checked after the object is gone. The two faces are plain
    // references and may be used only while the car exists.
    engine::Ref<engine::GameObject> pivot = &car->transform().Find("Pivot")->gameObject();
    engine::GameObject& sad = car->transform().Find("Emoji/Sad")->gameObject();
    engine::GameObject& happy = car->transform().Find("Emoji/Happy")->gameObject();
    // One of the two faces shows as soon as the car has been judged, whichever way it went.
    ASSERT_GT(StepUntil([&] { return sad.activeSelf() || happy.activeSelf(); }), 0);
    EXPECT_EQ(sad.activeSelf(), c.turnedAway);
    if (!c.turnedAway)
        return;
    EXPECT_FALSE(Area(served)->carController);
    // The car is no longer assigned, yet the area does not count as empty while its guard stands
    // there.
    EXPECT_FALSE(Area(served)->isEmpty);
    EXPECT_EQ(Area(served)->holdingStickman.get(), guard);  // the guard stays
    h.StepSeconds(1.1);
    // Until now the car was moved along its path. In the free drive the physics body moves it, at
    // a fixed speed.
    EXPECT_FALSE(car->Rb()->isKinematic);  // the free drive
    EXPECT_NEAR(car->Rb()->velocity.Magnitude(), CarController::REJECTED_SPEED, 1e-3f);
    // It leaves past its waypoints and out of sight, then goes.
    EXPECT_GT(StepUntil([&] { return !car; }, CarController::REJECTED_LIFETIME + 1), 0);
    // The car and its pivot are separate objects, so one more step is given before the pivot is
    // checked.
    h.Step();
    EXPECT_FALSE(pivot);  // the pivot it hung under goes with it
}

// The third case has the full rate with the tutorial unfinished, and the car is still let in: the
// tutorial flag outweighs the rate.
INSTANTIATE_TEST_SUITE_P(Rates, CarRejectionTest,
                         ::testing::Values(RejectionCase{0, true, false},
                                           RejectionCase{100, true, true},
                                           RejectionCase{100, false, false}));

}  // namespace
