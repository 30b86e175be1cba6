// The level manager: load before every reader, start-up, the next-level button, buying the next
// level, the periodic save and the saves on pause and quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "engine/core/Time.h"
#include "game/kit/PublisherKit.h"
#include "tests/game/GameTestSupport.h"

using game::GameData;
using game::GameManager;
using game_testing::MakeRecord;

namespace {

// Reads the record in its own Awake, as the other managers of a level do.
struct EarlyReader : engine::Component {
    float moneySeen = -1;
    void Awake() override {
        moneySeen = GameManager::Instance()->gameData->dataFloatAndInts.totalMoney;
    }
};

class GameManagerTest : public game_testing::DataFolderTest {
protected:
    // A build of the boot scene and `levels` level scenes; starts in level scene `open`.
    void Open(int levels = 3, int open = 1, int usingLevelData = 1) {
        std::vector<std::function<void(engine::Scene&)>> scenes{game_testing::BootScene};
        for (int i = 1; i <= levels; ++i)
            scenes.push_back(game_testing::LevelScene(i == open ? usingLevelData : i));
        h.SetScenes(scenes);
        h.world().scenes().LoadSceneNow(open);
        h.Step();  // Start
    }
    GameManager& gm() { return *GameManager::Instance(); }
    GameData& data() { return *gm().gameData; }
    GameData Saved() {
        GameData back = MakeRecord();
        std::string error;
        EXPECT_TRUE(engine::OverwriteRecordFromJson(back, ReadSave(), error)) << error;
        return back;
    }
    std::vector<std::string> KitEvents() {
        std::ifstream in(In(game::PublisherKit::EVENTS_FILE_NAME));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    testing_support::WorldHarness h;
};

}  // namespace

TEST_F(GameManagerTest, LoadsTheSaveBeforeAnyOtherComponentWakes) {
    GameData saved = MakeRecord();
    saved.dataFloatAndInts.totalMoney = 777;
    WriteSave(engine::WriteRecordJson(saved));
    h.SetScenes({[](engine::Scene& s) {
        // Made before the manager, so only the execution order puts the load first.
        engine::World::Current().CreateGameObject("Reader", s)->AddComponent<EarlyReader>();
        game_testing::LevelScene()(s);
    }});
    h.world().scenes().LoadSceneNow(0);
    EXPECT_EQ(h.world().FindObjectOfType<EarlyReader>()->moneySeen, 777);
}

TEST_F(GameManagerTest, StartUpReportsTheLevelShowsThePriceAndSetsTheFrameRate) {
    GameData saved = MakeRecord();
    saved.fakeLevel = 4;
    WriteSave(engine::WriteRecordJson(saved));
    Open();
    EXPECT_EQ(gm().nextLevelAreaText->text, "$500");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_FALSE(gm().nextLevelArea->activeSelf());  // areas 3 to 5 are not bought
    EXPECT_EQ(KitEvents(),
              (std::vector<std::string>{R"({"event":"LevelStarted","level":4,"customData":""})"}));
    EXPECT_TRUE(engine::Log::Contains("[PublisherKit] LevelStarted 4"));

    // The last area's purchase fires the hook; the manager listens only while enabled.
    gm().OnAllAreaUnlocked.Invoke();
    EXPECT_TRUE(gm().nextLevelArea->activeSelf());
    gm().nextLevelArea->SetActive(false);
    gm().SetEnabled(false);
    gm().OnAllAreaUnlocked.Invoke();
    EXPECT_FALSE(gm().nextLevelArea->activeSelf());
}

TEST_F(GameManagerTest, AllAreasBoughtKeepsTheAreaAsTheSceneSetIt) {
    GameData saved = MakeRecord();
    for (auto& a : saved.levelData[1].carParkObjects)
        a->isBought = true;
    WriteSave(engine::WriteRecordJson(saved));
    Open(3, 2, 2);
    EXPECT_TRUE(gm().nextLevelArea->activeSelf());
    EXPECT_EQ(gm().nextLevelAreaText->text, "$800");
}

TEST_F(GameManagerTest, TheButtonFollowsTheMoneyEveryFrame) {
    Open();
    const struct {
        float money;
        bool interactable;
    } cases[] = {{0, false}, {499.99f, false}, {500, true}, {500.01f, true}, {100000, true}};
    for (const auto& c : cases) {
        data().dataFloatAndInts.totalMoney = c.money;
        h.Step();
        EXPECT_EQ(gm().nextLevelAreaButton->interactable, c.interactable) << c.money;
    }
}

TEST_F(GameManagerTest, BuyingAtExactlyThePriceResetsSavesAndOpensTheNextLevel) {
    GameData saved = MakeRecord();
    saved.dataFloatAndInts = {500, 1, 4, 3, 5, 0, 50};
    saved.fakeLevel = 2;
    for (auto& a : saved.levelData[0].carParkObjects)
        a->isBought = true;
    WriteSave(engine::WriteRecordJson(saved));
    Open();
    h.Step();
    ASSERT_TRUE(gm().nextLevelAreaButton->interactable);
    gm().nextLevelAreaButton->Click();

    GameData file = Saved();
    EXPECT_EQ(file.dataFloatAndInts.totalMoney, 0);
    EXPECT_EQ(file.dataFloatAndInts.stickmanCount, 1);
    EXPECT_EQ(file.dataFloatAndInts.speedLevel, 1);
    EXPECT_EQ(file.dataFloatAndInts.incomeLevel, 1);
    EXPECT_EQ(file.CurrentLevel, 2);
    EXPECT_EQ(file.fakeLevel, 3);
    EXPECT_FALSE(file.levelData[0].carParkObjects[4]->isBought);
    EXPECT_EQ(KitEvents().back(), R"({"event":"LevelCompleted","level":2,"customData":""})");

    EXPECT_EQ(h.world().scenes().activeScene()->buildIndex(), 1);  // the change comes next frame
    h.Step();
    EXPECT_EQ(h.world().scenes().activeScene()->buildIndex(), 2);
    EXPECT_EQ(data().fakeLevel, 3);  // the new manager's load kept it
    EXPECT_EQ(KitEvents().back(), R"({"event":"LevelStarted","level":3,"customData":""})");
}

namespace {

// The save file after each write in the data folder, starting with the one before.
std::vector<std::string> g_writes;
std::string g_watched;
void NoteWrite(const char* /*path*/) {
    g_writes.push_back(engine::FileSystem::ReadFile(g_watched).value_or(""));
}

}  // namespace

// A crash at any moment of a level change leaves the level before it or the one after it: the
// change is one write, holding the reset and the raised level number together.
TEST_F(GameManagerTest, ALevelChangeIsOneSave) {
    GameData saved = MakeRecord();
    saved.dataFloatAndInts = {900, 1, 4, 3, 5, 0, 50};
    saved.fakeLevel = 11;
    WriteSave(engine::WriteRecordJson(saved));
    Open();
    g_writes = {ReadSave()};
    g_watched = SaveFile();
    engine::FileSystem::SetChangeListener(NoteWrite);
    gm().NextLevel();
    engine::FileSystem::SetChangeListener(nullptr);
    // The kit's event log is written here too; count the changes of the save file itself.
    int saves = 0;
    for (size_t i = 1; i < g_writes.size(); ++i)
        saves += g_writes[i] != g_writes[i - 1];
    EXPECT_EQ(saves, 1);
    GameData file = Saved();
    EXPECT_EQ(file.fakeLevel, 12);
    EXPECT_EQ(file.CurrentLevel, 2);
    EXPECT_EQ(file.dataFloatAndInts.stickmanCount, 1);
    EXPECT_EQ(file.dataFloatAndInts.totalMoney, 400);
}

// The level number stops at the largest int32 instead of wrapping to a negative one.
TEST_F(GameManagerTest, TheLevelNumberNeverWraps) {
    GameData saved = MakeRecord();
    saved.fakeLevel = std::numeric_limits<int32_t>::max();
    saved.dataFloatAndInts.totalMoney = 1000;
    WriteSave(engine::WriteRecordJson(saved));
    Open();
    gm().NextLevel();
    h.Step();
    EXPECT_EQ(data().fakeLevel, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Saved().fakeLevel, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(KitEvents().back(), R"({"event":"LevelStarted","level":2147483647,"customData":""})");
}

TEST_F(GameManagerTest, AfterTheLastLevelPlayWrapsToLevelOneAndTheRestCarries) {
    GameData saved = MakeRecord();
    saved.CurrentLevel = 3;
    saved.fakeLevel = 3;
    saved.dataFloatAndInts.totalMoney = 1500;
    WriteSave(engine::WriteRecordJson(saved));
    Open(3, 3, 3);  // boot and three levels: four scenes
    gm().NextLevel();
    h.Step();
    EXPECT_EQ(h.world().scenes().activeScene()->buildIndex(), 1);
    EXPECT_EQ(data().CurrentLevel, 1);
    EXPECT_EQ(data().fakeLevel, 4);
    EXPECT_EQ(data().dataFloatAndInts.totalMoney, 300);
}

TEST_F(GameManagerTest, SavesAtATenthOfASecondThenEverySecond) {
    Open();
    const double start = h.world().clock().timeAsDouble();  // the Start frame
    const double frame = 1.0 / 64;
    std::filesystem::remove(SaveFile());
    std::vector<double> saves;
    while (saves.size() < 10) {
        h.Step(frame);
        if (std::filesystem::exists(SaveFile())) {
            saves.push_back(h.world().clock().timeAsDouble() - start);
            std::filesystem::remove(SaveFile());
        }
    }
    for (size_t i = 0; i < saves.size(); ++i) {
        const double due = 0.1 + double(i);
        EXPECT_GE(saves[i], due - 1e-6) << i;  // the float delay of 0.1 s, in double
        EXPECT_LT(saves[i], due + frame) << i;
    }
}

TEST_F(GameManagerTest, SavesWhenPausedOrClosing) {
    Open();
    const struct {
        const char* what;
        std::function<void(engine::World&)> send;
        bool saves;
    } cases[] = {
        {"pause", [](engine::World& w) { w.SendApplicationPause(true); }, true},
        {"resume", [](engine::World& w) { w.SendApplicationPause(false); }, false},
        {"quit", [](engine::World& w) { w.SendApplicationQuit(); }, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SaveFile());
        data().dataFloatAndInts.totalMoney = 42;
        c.send(h.world());
        EXPECT_EQ(std::filesystem::exists(SaveFile()), c.saves) << c.what;
    }
    EXPECT_EQ(Saved().dataFloatAndInts.totalMoney, 42);
}

TEST_F(GameManagerTest, AMissingFieldIsAnErrorNotACrash) {
    h.SetScenes({[](engine::Scene& s) {
        game_testing::LevelScene()(s);
        s.roots().back()->GetComponent<GameManager>()->nextLevelAreaText = nullptr;
    }});
    GameData saved = MakeRecord();
    saved.dataFloatAndInts.totalMoney = 99;
    WriteSave(engine::WriteRecordJson(saved));
    h.world().scenes().LoadSceneNow(0);
    h.StepFrames(3);
    EXPECT_TRUE(engine::Log::Contains("GameManager on GameManager: nextLevelAreaText is not set"));
    EXPECT_FALSE(gm().enabled());
    EXPECT_EQ(data().dataFloatAndInts.totalMoney, 99);  // the others still read the saved record
}
