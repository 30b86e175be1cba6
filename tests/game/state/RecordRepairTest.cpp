// Loaded records that break the game's bounds: each broken field comes back from the built-in
// record with a log line naming it; money and progress stay as saved.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/data/RecordJson.h"
#include "game/state/RecordRepair.h"
#include "tests/game/GameTestSupport.h"

using game::GameData;
using game::SaveManager;
using game_testing::MakeRecord;

namespace {

class RecordRepairTest : public game_testing::DataFolderTest {
protected:
    // Saves a record changed by `damage` as the player's progress, then loads it into the built-in.
    GameData LoadDamaged(const std::function<void(GameData&)>& damage, int levelsNeeded = 3) {
        // Money 321, level 8, CurrentLevel 2, the tutorial flag and one extra bought area are the
        // progress that the tests later look for, to show that a repair did not throw away the
        // rest of the save.
        GameData saved = MakeRecord();
        saved.dataFloatAndInts.totalMoney = 321;
        saved.fakeLevel = 8;
        saved.CurrentLevel = 2;
        saved.isTutuorialDone = true;
        saved.levelData[0].carParkObjects[3]->isBought = true;  // progress in level 1
        // Runs after the progress values are set, so a case can overwrite those as well, as the
        // money test does with totalMoney and fakeLevel.
        damage(saved);
        WriteSave(engine::WriteRecordJson(saved));
        // This fresh record plays the built-in one: the file is read over it, and broken fields
        // are restored from its original values.
        GameData loaded = MakeRecord();
        SaveManager::LoadData(loaded, levelsNeeded);
        return loaded;
    }
};

// One row of the table: the field name as the log prints it, the change that breaks the saved
// record, and the check that the loaded record holds the built-in value again.
struct RepairCase {
    const char* field;
    std::function<void(GameData&)> damage;
    std::function<bool(const GameData&)> repaired;
};

std::vector<int> Ids(const game::LevelData& level) {
    std::vector<int> ids;
    for (const auto& a : level.carParkObjects)
        ids.push_back(a->carParkID);
    return ids;
}

}  // namespace

TEST_F(RecordRepairTest, BrokenFieldsComeBackFromTheBuiltInRecord) {
    // Some checks capture this by reference, so it has to be declared before the table and outlive
    // it.
    const GameData builtIn = MakeRecord();
    // Each row breaks exactly one field, since the loop below expects a single repair per load. A
    // row that broke two bounds at once would fail the count even if both were repaired.
    const RepairCase cases[] = {
        {"levelData[1].startCarAreaCount",
         [](GameData& d) { d.levelData[1].startCarAreaCount = 0; },
         [](const GameData& d) { return d.levelData[1].startCarAreaCount == 2; }},
        {"levelData[2].carParkObjects",
         [](GameData& d) { d.levelData[2].carParkObjects[1]->carParkID = 3; },
         [](const GameData& d) {
             // The damage turns the ids into 1, 3, 3, 4, 5, a duplicate and a gap. The bound
             // applies to the list as a whole, so the log names carParkObjects and not a single
             // id.
             return Ids(d.levelData[2]) == std::vector<int>{1, 2, 3, 4, 5};
         }},
        {"levelData[1].carParkObjects", [](GameData& d) { d.levelData[1].carParkObjects.clear(); },
         [](const GameData& d) { return d.levelData[1].carParkObjects.size() == 5; }},
        {"dataLists.stickmanPriceList",
         [](GameData& d) {
             // Each of these prices is harmless by itself; the list is refused because it is too
             // short.
             d.dataLists.stickmanPriceList = {1, 2, 3};
         },
         [&](const GameData& d) {
             return d.dataLists.stickmanPriceList == builtIn.dataLists.stickmanPriceList;
         }},
        {"dataLists.incomeValueList", [](GameData& d) { d.dataLists.incomeValueList.resize(9); },
         [&](const GameData& d) {
             return d.dataLists.incomeValueList == builtIn.dataLists.incomeValueList;
         }},
        {"dataLists.speedPriceList", [](GameData& d) { d.dataLists.speedPriceList.resize(8); },
         [&](const GameData& d) { return d.dataLists.speedPriceList.size() == 10; }},
        {"dataLists.incomePriceList", [](GameData& d) { d.dataLists.incomePriceList.clear(); },
         [&](const GameData& d) { return d.dataLists.incomePriceList.size() == 10; }},
        // Five areas per level need five area prices.
        {"dataLists.carAreaPriceList",
         [](GameData& d) {
             // Four prices cannot serve five areas. The built-in list has six entries, and the
             // check for size 6 shows that the whole list is replaced, not padded to five.
             d.dataLists.carAreaPriceList = {0, 0, 100, 200};
         },
         [&](const GameData& d) { return d.dataLists.carAreaPriceList.size() == 6; }},
        {"dataFloatAndInts.speedLevel", [](GameData& d) { d.dataFloatAndInts.speedLevel = 0; },
         [](const GameData& d) { return d.dataFloatAndInts.speedLevel == 1; }},
        {"dataFloatAndInts.incomeLevel", [](GameData& d) { d.dataFloatAndInts.incomeLevel = 11; },
         [](const GameData& d) { return d.dataFloatAndInts.incomeLevel == 1; }},
        {"dataFloatAndInts.stickmanCount",
         [](GameData& d) { d.dataFloatAndInts.stickmanCount = -4; },
         [](const GameData& d) { return d.dataFloatAndInts.stickmanCount == 1; }},
        // Values the game computes money from: each within its stated range.
        {"dataLists.incomeValueList", [](GameData& d) { d.dataLists.incomeValueList[2] = 1e37f; },
         [&](const GameData& d) {
             // 1e37 is still a finite float, so a test for infinity or NaN alone would let it
             // through; it takes an upper bound to catch it.
             return d.dataLists.incomeValueList == builtIn.dataLists.incomeValueList;
         }},
        {"dataLists.speedPriceList", [](GameData& d) { d.dataLists.speedPriceList[0] = -1; },
         [&](const GameData& d) {
             return d.dataLists.speedPriceList == builtIn.dataLists.speedPriceList;
         }},
        {"dataLists.carAreaPriceList", [](GameData& d) { d.dataLists.carAreaPriceList[3] = 2e9f; },
         [&](const GameData& d) {
             return d.dataLists.carAreaPriceList == builtIn.dataLists.carAreaPriceList;
         }},
        {"dataFloatAndInts.carAreaMoneyReward",
         [](GameData& d) { d.dataFloatAndInts.carAreaMoneyReward = 2000000000; },
         [](const GameData& d) { return d.dataFloatAndInts.carAreaMoneyReward == 50; }},
        {"levelData[0].nextLevelNeededMoney",
         [](GameData& d) { d.levelData[0].nextLevelNeededMoney = -100; },
         [](const GameData& d) { return d.levelData[0].nextLevelNeededMoney == 500; }},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.field);
        // The log is shared by all rows, so without this the counts below would include the
        // repairs of earlier rows.
        engine::Log::Clear();
        GameData d = LoadDamaged(c.damage);
        EXPECT_TRUE(c.repaired(d));
        // The first count ties the message to this field by its full path, and the second covers
        // any field. Both being 1 means that nothing else was repaired along the way.
        EXPECT_EQ(engine::Log::Count(std::string("save file: ") + c.field + " broke"), 1);
        EXPECT_EQ(engine::Log::Count("broke the bound"), 1) << "only the broken field";
        EXPECT_EQ(d.dataFloatAndInts.totalMoney, 321);
        EXPECT_EQ(d.fakeLevel, 8);
        EXPECT_EQ(d.CurrentLevel, 2);
        EXPECT_TRUE(d.isTutuorialDone);
        // This flag sits in levelData[0], the level whose nextLevelNeededMoney the last row
        // breaks. It must survive there too, so repairing one field of a level may not replace the
        // whole level.
        EXPECT_TRUE(d.levelData[0].carParkObjects[3]->isBought);
    }
}

// Money outside 0 to the most money (negative money blocks every purchase) and a level number
// below 1 come back from the built-in record.
TEST_F(RecordRepairTest, MoneyAndTheLevelNumberComeBackWithinTheirBounds) {
    // Each row puts one of the two values out of bounds and leaves the other at the progress
    // value, 321 or 8. That is how the expectations below tell which one must be restored.
    const struct {
        const char* field;
        float money;
        int32_t fakeLevel;
    } cases[] = {{"dataFloatAndInts.totalMoney", -40, 8},
                 {"dataFloatAndInts.totalMoney", 2e9f, 8},
                 {"fakeLevel", 321, 0},
                 {"fakeLevel", 321, std::numeric_limits<int32_t>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.money) + " " +
                     std::to_string(c.fakeLevel));
        engine::Log::Clear();
        GameData d = LoadDamaged([&](GameData& s) {
            s.dataFloatAndInts.totalMoney = c.money;
            s.fakeLevel = c.fakeLevel;
        });
        // An untouched 321 stays, while -40 and 2e9 both become the built-in 0. The bad value is
        // not clamped to the nearest bound, or 2e9 would end up at the maximum.
        EXPECT_EQ(d.dataFloatAndInts.totalMoney, c.money == 321 ? 321 : 0);
        // Likewise 8 stays, and both 0 and the lowest int32 become the built-in 1.
        EXPECT_EQ(d.fakeLevel, c.fakeLevel == 8 ? 8 : 1);
        EXPECT_EQ(engine::Log::Count(std::string("save file: ") + c.field + " broke"), 1);
        EXPECT_EQ(d.CurrentLevel, 2);
    }
}

TEST_F(RecordRepairTest, MissingLevelsAreAddedAndTheSavedOnesKeepTheirFlags) {
    // The save now holds the first level only, and the other two have to come from the built-in
    // record.
    GameData d = LoadDamaged([](GameData& s) { s.levelData.resize(1); });
    // Stops the test here if levels are missing, because levelData[2] is indexed below.
    ASSERT_EQ(d.levelData.size(), 3u);
    // Levels are added behind the saved one. Taking the whole table from the built-in record would
    // have lost this flag.
    EXPECT_TRUE(d.levelData[0].carParkObjects[3]->isBought);
    EXPECT_EQ(d.levelData[2].nextLevelNeededMoney, 1200);
    EXPECT_TRUE(engine::Log::Contains("save file: levelData broke the bound (at least 3"));
}

TEST_F(RecordRepairTest, TheBuildDecidesHowManyLevelsAreNeeded) {
    // Boot scene and four levels: one more than the saved table and the built-in record hold.
    testing_support::WorldHarness h;
    // Five scenes, the first of them the boot scene, make four levels. They have to be set before
    // the load, which takes the number of levels from them.
    h.SetScenes({[](engine::Scene&) {}, [](engine::Scene&) {}, [](engine::Scene&) {},
                 [](engine::Scene&) {}, [](engine::Scene&) {}});
    // The argument asks for one level only, yet the message below says 4, so the larger count from
    // the build is the one that applies.
    GameData d = LoadDamaged([](GameData&) {}, 1);
    // The built-in record has no fourth level to give, so the table stays at three and the log
    // says that both records break the bound.
    EXPECT_EQ(d.levelData.size(), 3u);
    EXPECT_TRUE(
        engine::Log::Contains("save file: levelData breaks the bound (at least 4 level records) "
                              "and so does the built-in"));
}

TEST_F(RecordRepairTest, RestoresTheAuthoredValuesNotTheOnesInMemory) {
    GameData d = MakeRecord();
    // Copied before the first load, so later changes to d cannot alter what is expected.
    const std::vector<float> authored = d.dataLists.stickmanPriceList;
    SaveManager::LoadData(d);  // first run: the authored record is remembered here
    // Seven nines now stand in memory. If a repair took its values from the record passed in, this
    // list would come back instead of the authored one.
    d.dataLists.stickmanPriceList.assign(7, 9);
    GameData broken = MakeRecord();
    // One price is too few, which forces the repair on the second load.
    broken.dataLists.stickmanPriceList = {1};
    WriteSave(engine::WriteRecordJson(broken));
    SaveManager::LoadData(d);
    EXPECT_EQ(d.dataLists.stickmanPriceList, authored);
}

TEST(RecordRepair, AValidRecordIsLeftAlone) {
    GameData d = MakeRecord();
    const std::string before = engine::WriteRecordJson(d);
    // The return value is 0 when no field had to be replaced.
    EXPECT_EQ(game::RecordRepair::Repair(d, MakeRecord(), 3), 0);
    // Comparing the whole JSON text covers every field that is saved, without listing them.
    EXPECT_EQ(engine::WriteRecordJson(d), before);
}
