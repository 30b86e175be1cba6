// The save file: exact bytes, round trips, the first run, the overwrite rules, damaged files.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/data/RecordJson.h"
#include "engine/platform/BackgroundWriter.h"
#include "game/state/RecordRepair.h"
#include "tests/game/GameTestSupport.h"

using game::GameData;
using game::SaveManager;
using game_testing::MakeRecord;

namespace {

class SaveManagerTest : public game_testing::DataFolderTest {};

// A record small enough for its whole JSON text to be spelled out in a test. speedPriceList is
// left empty on purpose, so the text also shows that an empty list is written as [] and not left
// out.
GameData SmallRecord() {
    GameData d;
    game::LevelData level;
    level.nextLevelNeededMoney = 500;
    level.startCarAreaCount = 1;
    level.carParkObjects = {std::make_shared<game::CarParkObjects>(game::CarParkObjects{1, true}),
                            std::make_shared<game::CarParkObjects>(game::CarParkObjects{2, false})};
    d.levelData = {level};
    d.dataLists.incomeValueList = {1, 1.5f};
    d.dataLists.carAreaPriceList = {0, 100};
    d.dataLists.stickmanPriceList = {50};
    d.dataLists.incomePriceList = {0.1f};
    d.dataFloatAndInts = {12.5f, 1, 2, 3, 4, 0, 50};
    d.CurrentLevel = 2;
    d.fakeLevel = 7;
    d.isTutuorialDone = true;
    return d;
}

}  // namespace

TEST_F(SaveManagerTest, WritesOneCompactObjectInFieldOrderAndTheSameBytesTwice) {
    GameData d = SmallRecord();
    ASSERT_TRUE(SaveManager::SaveData(d));
    const std::string first = ReadSave();
    // Key order is part of what is checked. Whole floats keep a decimal (1.0, 500 being an int has
    // none), and 0.1f is written as 0.1, without the extra digits it would have as a double.
    EXPECT_EQ(first,
              R"({"levelData":[{"nextLevelNeededMoney":500,"startCarAreaCount":1,"carParkObjects":)"
              R"([{"carParkID":1,"isBought":true},{"carParkID":2,"isBought":false}]}],)"
              R"("dataLists":{"incomeValueList":[1.0,1.5],"carAreaPriceList":[0.0,100.0],)"
              R"("stickmanPriceList":[50.0],"speedPriceList":[],"incomePriceList":[0.1]},)"
              R"("dataFloatAndInts":{"totalMoney":12.5,"levelCount":1,"speedLevel":2,)"
              R"("incomeLevel":3,"stickmanCount":4,"carAreaCount":0,"carAreaMoneyReward":50},)"
              R"("dataBools":{"isFirstPlay":false},"CurrentLevel":2,"fakeLevel":7,)"
              R"("isTutuorialDone":true})");
    ASSERT_TRUE(SaveManager::SaveData(d));
    EXPECT_EQ(ReadSave(), first);
    // A save goes through a temporary file, and none may be left in the folder once the save is
    // done.
    for (const auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_FALSE(engine::FileSystem::IsTemporaryName(entry.path().filename().string()));
}

TEST_F(SaveManagerTest, FloatsReadBackToTheSame32BitValue) {
    // Values that are hard to print: 0.1 and 1/3 have no exact binary form, 16777217 already
    // rounds to 16777216 in a float, and denorm_min is the smallest positive float. MAX_MONEY is
    // the upper bound itself and must pass without being changed.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            123456.789f,
                            16777217.0f,
                            1e-7f,
                            std::numeric_limits<float>::denorm_min(),
                            game::RecordBounds::MAX_MONEY};
    GameData d = MakeRecord();
    for (float v : values) {
        d.dataFloatAndInts.totalMoney = v;
        d.dataLists.stickmanPriceList[0] = v;
        ASSERT_TRUE(SaveManager::SaveData(d));
        // A new record each time, so a value that was not read from the file cannot pass by being
        // left over.
        GameData back = MakeRecord();
        SaveManager::LoadData(back);
        // Compares bit patterns, which for denorm_min means exactly 1. A reader that flushed tiny
        // values to zero would give 0 here.
        EXPECT_EQ(std::bit_cast<uint32_t>(back.dataFloatAndInts.totalMoney),
                  std::bit_cast<uint32_t>(v))
            << v;
        EXPECT_EQ(std::bit_cast<uint32_t>(back.dataLists.stickmanPriceList[0]),
                  std::bit_cast<uint32_t>(v));
    }
}

TEST_F(SaveManagerTest, FirstRunWritesTheRecordUnchanged) {
    GameData d = MakeRecord();
    const std::string before = engine::WriteRecordJson(d);
    // There is no save yet, so the load writes the record it was given and leaves it unchanged in
    // memory.
    SaveManager::LoadData(d);
    EXPECT_EQ(engine::WriteRecordJson(d), before);
    EXPECT_EQ(ReadSave(), before);
    // Saving again right after the first run must not alter a byte.
    SaveManager::SaveData(d);
    EXPECT_EQ(ReadSave(), before);
}

TEST_F(SaveManagerTest, LoadOverwritesPresentKeysOnly) {
    GameData d = MakeRecord();
    d.isTutuorialDone = true;
    // Leaves out some keys, at the top level and inside dataFloatAndInts, and adds unknown ones,
    // at the top level and inside dataBools. Unknown keys are skipped together with their nested
    // values.
    WriteSave(R"({"dataFloatAndInts":{"totalMoney":75.5,"stickmanCount":3},"fakeLevel":9,)"
              R"("dataLists":{"stickmanPriceList":[1,2,3,4,5,6,7,8,9]},"noSuchKey":[1,{"a":2}],)"
              R"("dataBools":{"isFirstPlay":false,"alsoUnknown":1}})");
    SaveManager::LoadData(d);
    EXPECT_TRUE(d.isTutuorialDone);  // key missing: the value in memory stays
    EXPECT_EQ(d.dataFloatAndInts.totalMoney, 75.5f);
    EXPECT_EQ(d.dataFloatAndInts.stickmanCount, 3);
    // The object dataFloatAndInts is in the file but this key is not, so nested objects are merged
    // key by key and not replaced as a whole.
    EXPECT_EQ(d.dataFloatAndInts.speedLevel, 1);
    EXPECT_EQ(d.fakeLevel, 9);
    EXPECT_FALSE(d.dataBools.isFirstPlay);
    // An array replaces the whole list, taking its length.
    EXPECT_EQ(d.dataLists.stickmanPriceList, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // levelData is missing from the file, so the three levels in memory stay.
    EXPECT_EQ(d.levelData.size(), 3u);
    // Nine prices are enough for the list, so the bounds check must not restore anything here.
    EXPECT_FALSE(engine::Log::Contains("restored"));
}

TEST_F(SaveManagerTest, LoadedLevelTableReplacesTheParkingRecords) {
    GameData d = MakeRecord(1);
    // Holding the old record keeps it alive, so a new record cannot be given the same address,
    // which would make the pointer comparison at the end meaningless.
    std::shared_ptr<game::CarParkObjects> old = d.levelData[0].carParkObjects[0];
    WriteSave(R"({"levelData":[{"nextLevelNeededMoney":900,"startCarAreaCount":1,"carParkObjects":)"
              R"([{"carParkID":1,"isBought":true},{"carParkID":2,"isBought":true},)"
              R"({"carParkID":3,"isBought":false}]}]})");
    SaveManager::LoadData(d);
    ASSERT_EQ(d.levelData.size(), 1u);
    EXPECT_EQ(d.levelData[0].nextLevelNeededMoney, 900);
    ASSERT_EQ(d.levelData[0].carParkObjects.size(), 3u);
    EXPECT_TRUE(d.levelData[0].carParkObjects[1]->isBought);
    // A load builds new parking records. Code that took a pointer before the load holds one that
    // is no longer in the table and has to fetch it again.
    EXPECT_NE(d.levelData[0].carParkObjects[0], old);
}

// Money that went out of bounds in play is clamped before it is written: every save loads back
// as it stands, and none holds a number that JSON has no form for.
TEST_F(SaveManagerTest, NoSaveHoldsANumberItsLoaderRefuses) {
    const struct {
        float money;
        float saved;
    } cases[] = {{std::numeric_limits<float>::infinity(), game::RecordBounds::MAX_MONEY},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-25, 0},
                 {3e9f, game::RecordBounds::MAX_MONEY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        engine::Log::Clear();
        GameData d = MakeRecord();
        d.dataFloatAndInts.totalMoney = c.money;
        // Clamping is not a failure: the save still returns true, and only the log tells that the
        // number was changed.
        ASSERT_TRUE(SaveManager::SaveData(d));
        EXPECT_EQ(ReadSave().find("null"), std::string::npos);
        EXPECT_TRUE(engine::Log::Contains("totalMoney"));
        GameData back = MakeRecord();
        // Cleared a second time so that the log holds only what the load writes. An empty log then
        // proves that the loader found nothing to repair.
        engine::Log::Clear();
        SaveManager::LoadData(back);
        EXPECT_EQ(back.dataFloatAndInts.totalMoney, c.saved);
        EXPECT_TRUE(engine::Log::Lines().empty());
    }
}

TEST_F(SaveManagerTest, UnusableDataFolderIsLoggedNotFatal) {
    // A file where the folder should be.
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(In("blocker"), "x"));
    // The data folder's path now names a plain file, so no save can be created under it.
    engine::DataFolder::SetOverride(In("blocker"));
    GameData d = MakeRecord();
    EXPECT_FALSE(SaveManager::SaveData(d));
    // The load has to return normally and leave the record in memory usable, with its three
    // levels.
    SaveManager::LoadData(d);
    EXPECT_EQ(d.levelData.size(), 3u);
}

// In the game the disk's work is done on a writer thread: a load right after a save (the boot
// scene's save, then the level scene's load) still reads that save.
class BackgroundSaveTest : public SaveManagerTest {
protected:
    void SetUp() override {
        SaveManagerTest::SetUp();
        // Switched on after the base setup, so the folder is in place before anything can be
        // queued for it.
        engine::BackgroundWriter::SetEnabled(true);
    }
    void TearDown() override {
        // Waits for queued writes before the base teardown runs, so none can land after the test's
        // folder has been given up. Keep this order.
        engine::BackgroundWriter::Flush();
        engine::BackgroundWriter::SetEnabled(false);
        SaveManagerTest::TearDown();
    }
};

TEST_F(BackgroundSaveTest, ALoadReadsTheSaveStillBeingWritten) {
    GameData d = MakeRecord();
    // Ten saves, each read back at once. A load that did not wait for the pending write would find
    // the round before, for example 4 when 5 was just saved.
    for (int level = 2; level < 12; ++level) {
        d.fakeLevel = level;
        ASSERT_TRUE(SaveManager::SaveData(d));
        GameData back = MakeRecord();
        SaveManager::LoadData(back);
        EXPECT_EQ(back.fakeLevel, level);
    }
}
