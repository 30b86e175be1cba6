// The spawn routine on the test level: candidates, templates, the first game's rule.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/game/LevelFileTestSupport.h"

namespace {

class SpawnerTest : public game_testing::LevelFileTest {
protected:
    // Reaches the box collider on the area's Coll child, whose enabled flag shows whether the area
    // is locked. The lookup is dereferenced unchecked, so the level must have that child.
    engine::BoxCollider* Volume(int id) const {
        return Area(id)->transform().Find("Coll")->gameObject().GetComponent<engine::BoxCollider>();
    }
};

TEST_F(SpawnerTest, AFirstGameWaitsForTheFirstGuardThenSendsCarsToAreas2And1) {
    game::GameData record = PlayedRecord(1, 0);
    record.isTutuorialDone = false;
    OpenLevel(record);
    // Five seconds pass without a tap, to show that the cars wait for the guard and not for a
    // delay.
    h.StepSeconds(5);
    EXPECT_FALSE(Area(1)->carController);
    EXPECT_FALSE(Area(2)->carController);
    EXPECT_FALSE(Volume(2)->enabled());  // the guide locks area 2
    TapArea(1);
    ASSERT_GE(StepUntil([&] { return Area(2)->carController != nullptr; }), 0);
    EXPECT_FALSE(Area(1)->carController);
    // Must be above zero, so the car for area 1 has to come after the one for area 2.
    const double second = StepUntil([&] { return Area(1)->carController != nullptr; });
    ASSERT_GT(second, 0);
    EXPECT_FALSE(Volume(2)->enabled());
    // The tolerance is one and a half frames at 60 per second, 0.025.
    EXPECT_NEAR(StepUntil([&] { return Volume(2)->enabled(); }), 1, 1.5 / 60);
}

TEST_F(SpawnerTest, ThePlayedGameSendsCarsAtOnceAndNeverUsesTheLastOfTwoTemplates) {
    game::GameData record = PlayedRecord();
    // Index 2 is area 3; marking it bought makes the third candidate.
    record.levelData[0].carParkObjects[2]->isBought = true;
    OpenLevel(record, [](game_testing::GameplayScene& s) {
        game::CarManager* cars = Spawner(s);
        engine::GameObject* other =
            s.world.Instantiate(*cars->carStandartPrefabs[0], s.world.scenes().templateScene());
        // The speed marks this template: a car made from it would show 3 where the check below
        // expects 10.
        other->GetComponent<game::CarController>()->speed = 3;
        cars->carStandartPrefabs.push_back(other);
        cars->carBusPrefabs.push_back(other);
    });
    // Three candidates: the first step takes one of them.
    int sent = 0;
    for (int id = 1; id <= 3; ++id)
        sent += Area(id)->carController != nullptr;
    EXPECT_EQ(sent, 1);
    ASSERT_GE(StepUntil([&] {
                  return Area(1)->carController && Area(2)->carController && Area(3)->carController;
              }),
              0);
    for (int id : {1, 3})  // Standart and Bus have two templates
        EXPECT_EQ(Area(id)->carController->speed, 10);
}

}  // namespace
