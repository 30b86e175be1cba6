// A level's steady frames cost no allocation: the areas' signs and the HUD's labels are rewritten
// every frame, the counter eases and the guards test their arrival.
#include <gtest/gtest.h>

#include "tests/game/GameplayTestSupport.h"
#include "tests/support/AllocationCount.h"

namespace {

class SteadyFrameTest : public game_testing::GameplayTest {};

}  // namespace

TEST_F(SteadyFrameTest, ALevelsFramesAllocateNothingOnceWarm) {
    game::GameData record = game_testing::MakeRecord();
    record.isTutuorialDone = true;
    record.dataFloatAndInts.stickmanCount = 3;
    SetBuiltIn(record);
    Open([](game_testing::GameplayScene& s) {
        s.AddLevel();
        s.AddRegistry();
        s.AddUpgrades();
        s.AddCars();
        for (int id = 1; id <= 5; ++id)
            s.AddArea(id);
        s.AddHud();
    });
    h.StepSeconds(5);               // the guards are home
    Counters().totalMoney = 12345;  // the counter eases for a while: its label changes each frame
    // The save once a second writes a file; that is not the frames' work.
    game::GameManager::Instance()->CancelInvoke("SaveData");
    h.StepFrames(2);
    const long before = testing_support::AllocationCount();
    h.StepFrames(30);
    EXPECT_EQ(testing_support::AllocationCount() - before, 0);
    EXPECT_NE(Find<engine::Text>("HUD/Money")->text, "12345");
}
