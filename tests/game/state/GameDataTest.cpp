// The record's own operations: both resets, the bought-flag pass, UpdateID, callbackOrder.
#include <gtest/gtest.h>

#include "engine/data/RecordJson.h"
#include "tests/game/GameTestSupport.h"

using game::GameData;
using game_testing::MakeRecord;

namespace {

// Returns the flags in list order, so an expected vector checks the number of areas as well as the
// position of each flag.
std::vector<bool> Bought(const game::LevelData& level) {
    std::vector<bool> out;
    for (const auto& a : level.carParkObjects)
        out.push_back(a->isBought);
    return out;
}

// Everything bought, so a reset has something to undo in every level.
void BuyAll(GameData& d) {
    // The flags are set through shared_ptr, so a copy of the record that still shares its parking
    // records would see them change too.
    for (auto& level : d.levelData)
        for (auto& a : level.carParkObjects)
            a->isBought = true;
}

class GameDataTest : public game_testing::DataFolderTest {};

}  // namespace

TEST_F(GameDataTest, ResetLevelDataKeepsMoneyResetsCountersAndSavesThatState) {
    GameData d = MakeRecord();
    BuyAll(d);
    d.levelData[1].startCarAreaCount = 9;  // at or above its number of areas: all bought
    // Brace order is totalMoney, levelCount, speedLevel, incomeLevel, stickmanCount, carAreaCount,
    // carAreaMoneyReward. The values differ from what a reset would give, so a field that was
    // skipped shows up below.
    d.dataFloatAndInts = {300, 6, 4, 3, 5, 7, 80};
    d.CurrentLevel = 3;
    d.fakeLevel = 12;
    d.isTutuorialDone = true;
    d.dataBools.isFirstPlay = true;

    d.ResetLevelData();

    EXPECT_EQ(d.dataFloatAndInts.totalMoney, 300);
    EXPECT_EQ(d.dataFloatAndInts.levelCount, 1);
    EXPECT_EQ(d.dataFloatAndInts.speedLevel, 1);
    EXPECT_EQ(d.dataFloatAndInts.incomeLevel, 1);
    EXPECT_EQ(d.dataFloatAndInts.stickmanCount, 1);
    EXPECT_EQ(d.dataFloatAndInts.carAreaCount, 7);
    EXPECT_EQ(d.dataFloatAndInts.carAreaMoneyReward, 80);
    EXPECT_EQ(d.CurrentLevel, 3);
    EXPECT_EQ(d.fakeLevel, 12);
    EXPECT_TRUE(d.isTutuorialDone);
    EXPECT_TRUE(d.dataBools.isFirstPlay);
    // Every level, not only the current one.
    EXPECT_EQ(Bought(d.levelData[0]), (std::vector<bool>{true, true, false, false, false}));
    // A start count of 9 covers all five areas, so the pass over this level undoes nothing, while
    // the other two levels drop back to their first two areas.
    EXPECT_EQ(Bought(d.levelData[1]), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(Bought(d.levelData[2]), (std::vector<bool>{true, true, false, false, false}));
    // The text must match the record as it stands after the reset. A save made before the last
    // field was reset would still hold an old value such as levelCount 6.
    EXPECT_EQ(ReadSave(), engine::WriteRecordJson(d));
}

TEST_F(GameDataTest, ResetDataResetsProgressButNotCarAreaCountAndDoesNotSave) {
    GameData d = MakeRecord();
    BuyAll(d);
    d.dataFloatAndInts = {300, 6, 4, 3, 5, 7, 80};
    d.CurrentLevel = 3;
    d.fakeLevel = 12;
    d.isTutuorialDone = true;

    d.ResetData();

    EXPECT_EQ(d.dataFloatAndInts.totalMoney, 0);
    EXPECT_EQ(d.dataFloatAndInts.levelCount, 1);
    EXPECT_EQ(d.dataFloatAndInts.speedLevel, 1);
    EXPECT_EQ(d.dataFloatAndInts.incomeLevel, 1);
    EXPECT_EQ(d.dataFloatAndInts.stickmanCount, 1);
    EXPECT_EQ(d.dataFloatAndInts.carAreaCount, 7);
    // Here the reward goes back to 50, whereas ResetLevelData leaves the 80 in place. carAreaCount
    // keeps its 7 in both.
    EXPECT_EQ(d.dataFloatAndInts.carAreaMoneyReward, 50);
    EXPECT_FALSE(d.dataBools.isFirstPlay);
    EXPECT_EQ(d.CurrentLevel, 1);
    EXPECT_EQ(d.fakeLevel, 1);
    EXPECT_FALSE(d.isTutuorialDone);
    for (const auto& level : d.levelData)
        EXPECT_EQ(Bought(level), (std::vector<bool>{true, true, false, false, false}));
    // ResetData changes memory only, so a caller that wants the cleared record on disk has to save
    // it separately.
    EXPECT_FALSE(engine::FileSystem::FileExists(SaveFile()));
}

// With a level scene loaded, the reset of some other record still writes the manager's record to
// disk. In the first test, which loads no scene, the record being reset is the one saved.
TEST_F(GameDataTest, ResetLevelDataSavesTheLevelManagersRecord) {
    testing_support::WorldHarness h;
    h.SetScenes({game_testing::LevelScene()});
    h.world().scenes().LoadSceneNow(0);
    Record().fakeLevel = 6;  // after the manager's load, so only a save of this record shows it
    GameData other = MakeRecord();
    other.ResetLevelData();
    // A fresh record to read into, so the 6 can only have come from the file.
    GameData back = MakeRecord();
    std::string error;
    ASSERT_TRUE(engine::OverwriteRecordFromJson(back, ReadSave(), error)) << error;
    EXPECT_EQ(back.fakeLevel, 6);
}

TEST(LevelDataRecord, UpdateIdRenumbersOnlyTheLastRecord) {
    game::LevelData level;
    // The last id, 0, becomes 4, its position counted from 1. The 7 in front is just as far out of
    // sequence but stays, because the earlier records are not visited.
    for (int id : {7, 2, 3, 0})
        level.carParkObjects.push_back(
            std::make_shared<game::CarParkObjects>(game::CarParkObjects{id, false}));
    level.UpdateID();
    std::vector<int> ids;
    for (const auto& a : level.carParkObjects)
        ids.push_back(a->carParkID);
    EXPECT_EQ(ids, (std::vector<int>{7, 2, 3, 4}));
    game::LevelData empty;
    empty.UpdateID();  // nothing to renumber
    EXPECT_TRUE(empty.carParkObjects.empty());
}

TEST(GameDataRecord, DefaultsAndCallbackOrder) {
    GameData d;
    EXPECT_TRUE(d.levelData.empty());
    EXPECT_EQ(d.CurrentLevel, 1);
    EXPECT_EQ(d.fakeLevel, 1);
    EXPECT_EQ(d.dataFloatAndInts.totalMoney, 0);
    EXPECT_EQ(d.callbackOrder(), 0);
    // Skipping the tutorial sets the flag and leaves callbackOrder at 0.
    d.SkipTutorial();
    EXPECT_TRUE(d.isTutuorialDone);
    EXPECT_EQ(d.callbackOrder(), 0);
}

TEST(GameDataRecord, CloneSharesNoParkingRecord) {
    GameData d = MakeRecord();
    GameData copy = d.Clone();
    // The first area starts out bought. Clearing it through the clone must not reach the original,
    // which needs Clone to make new parking records rather than copy the pointers.
    copy.levelData[0].carParkObjects[0]->isBought = false;
    EXPECT_TRUE(d.levelData[0].carParkObjects[0]->isBought);
    // A plain copy shares them, as the level table and the area components do.
    GameData shared = d;
    // The same write through a plain copy does reach the original, so code that needs an
    // independent record has to call Clone.
    shared.levelData[0].carParkObjects[0]->isBought = false;
    EXPECT_FALSE(d.levelData[0].carParkObjects[0]->isBought);
}
