// Damaged save files: what each kind of damage keeps, the copy kept beside it, a file that can
// neither be read nor kept, and a damaged file met by the boot scene and then by the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "game/state/RecordRepair.h"
#include "tests/game/GameTestSupport.h"

using game::GameData;
using game::SaveManager;
using game_testing::MakeRecord;

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file()
                                           ? engine::FileSystem::ReadFile(entry.path()).value_or("")
                                           : std::string("(folder)");
    return files;
}

// The data folder is one folder inside the test's own, so that anything written beside it shows.
class DamagedSaveTest : public game_testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        data = In("data");
        fs::create_directories(data);
        engine::DataFolder::SetOverride(data);
    }
    std::string Data(const std::string& name) const { return data + "/" + name; }
    std::string DataSave() const { return Data(SaveManager::FILE_NAME); }
    std::string DataDamaged() const { return Data(SaveManager::DAMAGED_FILE_NAME); }
    void Save(const std::string& bytes) const {
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(DataSave(), bytes));
    }

    // A player well into the game: level 2, the tutorial done, money, three areas of level 1.
    static GameData Progress() {
        GameData d = MakeRecord();
        d.dataFloatAndInts.totalMoney = 1234.5f;
        d.dataFloatAndInts.speedLevel = 3;
        d.CurrentLevel = 2;
        d.fakeLevel = 9;
        d.isTutuorialDone = true;
        d.levelData[0].carParkObjects[2]->isBought = true;
        return d;
    }

    std::string data;
};

std::string Text(GameData d) {
    return engine::WriteRecordJson(d);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Utf16(const std::string& ascii, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : ascii)
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

std::string LongList(size_t n) {
    std::string list = "[";
    for (size_t i = 0; i < n; ++i)
        list += i ? ",1" : "1";
    return list + "]";
}

}  // namespace

// Each kind of damage: what is kept, that the file is kept aside as it was, that a good save
// replaces it at once, and that nothing outside the data folder is touched.
TEST_F(DamagedSaveTest, EachKindKeepsWhatItCanAndACopy) {
    const std::string good = Text(Progress());
    const std::string money = R"("totalMoney":1234.5)";
    using Check = std::function<void(const GameData&)>;
    const Check progressKept = [](const GameData& d) {
        EXPECT_EQ(d.CurrentLevel, 2);
        EXPECT_EQ(d.fakeLevel, 9);
        EXPECT_TRUE(d.isTutuorialDone);
        EXPECT_EQ(d.dataFloatAndInts.speedLevel, 3);
        EXPECT_TRUE(d.levelData[0].carParkObjects[2]->isBought);
    };
    const Check moneyFromBuiltIn = [&](const GameData& d) {
        progressKept(d);
        EXPECT_EQ(d.dataFloatAndInts.totalMoney, 0);
    };
    const Check allKept = [&](const GameData& d) {
        progressKept(d);
        EXPECT_EQ(d.dataFloatAndInts.totalMoney, 1234.5f);
    };
    const Check builtInKept = [](const GameData& d) {
        EXPECT_EQ(Text(d.Clone()), Text(MakeRecord()));
    };
    const struct Case {
        const char* kind;
        std::string bytes;
        Check kept;
        const char* logged;  // names the field or what is wrong
    } cases[] = {
        {"money as text", Replace(good, money, R"("totalMoney":"2530")"), moneyFromBuiltIn,
         "dataFloatAndInts.totalMoney: expected a number, not a string"},
        {"money null", Replace(good, money, R"("totalMoney":null)"), moneyFromBuiltIn,
         "dataFloatAndInts.totalMoney: expected a number, not null"},
        {"money NaN", Replace(good, money, R"("totalMoney":NaN)"), moneyFromBuiltIn,
         "dataFloatAndInts.totalMoney"},
        {"money Infinity", Replace(good, money, R"("totalMoney":-Infinity)"), moneyFromBuiltIn,
         "dataFloatAndInts.totalMoney"},
        {"money beyond a float", Replace(good, money, R"("totalMoney":1e39)"), moneyFromBuiltIn,
         "dataFloatAndInts.totalMoney"},
        {"money negative", Replace(good, money, R"("totalMoney":-40)"), moneyFromBuiltIn,
         "dataFloatAndInts.totalMoney broke the bound"},
        {"level beyond int32", Replace(good, R"("CurrentLevel":2)", R"("CurrentLevel":2147483648)"),
         [&](const GameData& d) {
             EXPECT_EQ(d.CurrentLevel, 1);
             EXPECT_EQ(d.fakeLevel, 9);
             EXPECT_EQ(d.dataFloatAndInts.totalMoney, 1234.5f);
         },
         "CurrentLevel: integer 2147483648 out of range"},
        {"a list too long",
         Replace(good, R"("speedPriceList":[)",
                 R"("speedPriceList":)" + LongList(100001) + ",\"x\":["),
         [&](const GameData& d) {
             allKept(d);
             EXPECT_EQ(d.dataLists.speedPriceList, MakeRecord().dataLists.speedPriceList);
         },
         "dataLists.speedPriceList: more than 100000 elements"},
        {"income beyond the bounds",
         Replace(good, R"("incomeValueList":[1.0,)", R"("incomeValueList":[1e37,)"),
         [&](const GameData& d) {
             allKept(d);
             EXPECT_EQ(d.dataLists.incomeValueList, MakeRecord().dataLists.incomeValueList);
         },
         "dataLists.incomeValueList broke the bound"},
        {"one bought flag",
         Replace(good, R"({"carParkID":2,"isBought":true})", R"({"carParkID":2,"isBought":"yes"})"),
         [&](const GameData& d) {
             allKept(d);
             EXPECT_TRUE(d.levelData[0].carParkObjects[1]->isBought);  // the built-in's
         },
         "levelData[0].carParkObjects[1].isBought"},
        {"a wrapping array", "[" + good + "]", allKept, "out of the array around it"},
        {"bytes after the record", good + "\n{\"fakeLevel\":1}\x01\x02", allKept,
         "bytes after the record"},
        {"UTF-16 with a mark", Utf16(good, false, true), allKept, "UTF-16 (little-endian)"},
        {"UTF-16 big-endian", Utf16(good, true, false), allKept, "UTF-16 (big-endian)"},
        {"empty", "", builtInKept, "is damaged"},
        {"cut short", good.substr(0, good.size() / 2), builtInKept, "is damaged"},
        {"not JSON", "not json at all", builtInKept, "is damaged"},
        {"an array of numbers", "[1,2,3]", builtInKept, "expected a JSON object, not an array"},
        {"nested too deep",
         R"({"x":)" + std::string(200000, '[') + std::string(200000, ']') + R"(,"fakeLevel":5})",
         builtInKept, "nested deeper than 6 levels"},
    };
    const auto assetsBefore = Snapshot(assets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove_all(data);
        fs::create_directories(data);
        engine::Log::Clear();
        Save(c.bytes);
        GameData d = MakeRecord();
        SaveManager::LoadData(d);
        c.kept(d);
        EXPECT_TRUE(engine::Log::Contains(c.logged));
        EXPECT_EQ(engine::FileSystem::ReadFile(DataDamaged()), c.bytes);
        // A good save replaced the damaged file: the next start reads it as it stands.
        GameData next = MakeRecord();
        engine::Log::Clear();
        SaveManager::LoadData(next);
        EXPECT_EQ(engine::WriteRecordJson(next), engine::WriteRecordJson(d));
        EXPECT_EQ(engine::Log::Lines().size(), 0u) << engine::Log::Lines()[0].text;
        // Only the save and its copy, in the data folder; nothing beside it.
        EXPECT_EQ(Snapshot(root).size(), 3u);
        EXPECT_EQ(Snapshot(assets), assetsBefore);
    }
}

// A save that cannot be read cannot be kept aside either: it is never written over, the game goes
// on with the record in memory, says so once, and keeps it as soon as it can be read.
TEST_F(DamagedSaveTest, AnUnreadableSaveIsNeverWrittenOver) {
    // Reading /proc/self/mem from its start fails (nothing is mapped there): a read error that
    // holds for root too.
    fs::create_symlink("/proc/self/mem", DataSave());
    GameData d = MakeRecord();
    SaveManager::LoadData(d);
    EXPECT_EQ(engine::WriteRecordJson(d), Text(MakeRecord()));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(SaveManager::SaveData(d));
    SaveManager::LoadData(d);  // the level scene's load
    EXPECT_TRUE(fs::is_symlink(DataSave()));
    EXPECT_EQ(fs::read_symlink(DataSave()), "/proc/self/mem");
    EXPECT_EQ(engine::Log::Count("cannot be read"), 1);

    // Readable again (here: the player's file is back): it goes aside first, then saving resumes.
    fs::remove(DataSave());
    Save("{\"fakeLevel\":12}");
    EXPECT_TRUE(SaveManager::SaveData(d));
    EXPECT_EQ(engine::FileSystem::ReadFile(DataDamaged()), "{\"fakeLevel\":12}");
    EXPECT_EQ(engine::FileSystem::ReadFile(DataSave()), engine::WriteRecordJson(d));
}

// The usual name for the copy taken by a folder: the copy goes under the next name. With no name
// left the damaged file stays, unwritten, until one is free.
TEST_F(DamagedSaveTest, ACopyThatCannotGoUnderItsNameGoesUnderTheNext) {
    fs::create_directories(DataDamaged());
    Save("{\"fakeLevel\":");
    GameData d = MakeRecord();
    SaveManager::LoadData(d);
    EXPECT_EQ(engine::FileSystem::ReadFile(DataDamaged() + ".1"), "{\"fakeLevel\":");
    EXPECT_EQ(engine::FileSystem::ReadFile(DataSave()), engine::WriteRecordJson(d));

    // Every spare name taken by a folder too (the copy in .1 goes first).
    for (int spare = 1; spare <= SaveManager::DAMAGED_FILE_SPARES; ++spare) {
        const std::string name = DataDamaged() + "." + std::to_string(spare);
        fs::remove_all(name);
        fs::create_directories(name);
    }
    Save("{\"fakeLevel\":");
    engine::Log::Clear();
    SaveManager::LoadData(d);
    EXPECT_FALSE(SaveManager::SaveData(d));
    EXPECT_EQ(engine::FileSystem::ReadFile(DataSave()), "{\"fakeLevel\":");
    EXPECT_EQ(engine::Log::Count("no copy of it could be kept"), 1);
    fs::remove_all(DataDamaged() + ".4");
    EXPECT_TRUE(SaveManager::SaveData(d));
    EXPECT_EQ(engine::FileSystem::ReadFile(DataDamaged() + ".4"), "{\"fakeLevel\":");
}

// The boot scene meets the damaged file first; the level scene then reads the good file saved in
// its place, so the copy is taken and logged once per start.
TEST_F(DamagedSaveTest, AStartTakesTheCopyOnce) {
    GameData saved = Progress();
    Save(Replace(engine::WriteRecordJson(saved), R"("fakeLevel":9)", R"("fakeLevel":"9")"));
    testing_support::WorldHarness h;
    h.SetScenes({game_testing::BootScene, game_testing::LevelScene(1), game_testing::LevelScene(2),
                 game_testing::LevelScene(3)});
    h.world().scenes().LoadSceneNow(0);
    h.StepFrames(3);
    ASSERT_EQ(h.world().scenes().activeScene()->buildIndex(), 2);
    EXPECT_EQ(engine::Log::Count("partly damaged"), 1);
    EXPECT_EQ(engine::Log::Count("fakeLevel: expected an integer"), 1);
    EXPECT_EQ(Record().fakeLevel, 1);
    EXPECT_EQ(Record().dataFloatAndInts.totalMoney, 1234.5f);
}
