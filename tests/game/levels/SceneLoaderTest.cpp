// The boot loader: waits for the kit, loads the record, opens the level the record names.
#include <gtest/gtest.h>

#include <optional>

#include "game/kit/PublisherKit.h"
#include "tests/game/GameTestSupport.h"

using game::GameData;
using game_testing::MakeRecord;

namespace {

class SceneLoaderTest : public game_testing::DataFolderTest {
protected:
    // Boot scene and three level scenes: four scenes.
    void Boot() {
        h.emplace();
        h->SetScenes({game_testing::BootScene, game_testing::LevelScene(1),
                      game_testing::LevelScene(2), game_testing::LevelScene(3)});
        h->world().scenes().LoadSceneNow(0);
    }
    int ActiveScene() { return h->world().scenes().activeScene()->buildIndex(); }

    std::optional<testing_support::WorldHarness> h;
};

}  // namespace

TEST_F(SceneLoaderTest, NoLevelOpensBeforeTheKitIsReady) {
    Boot();
    EXPECT_FALSE(game::PublisherKit::Current().ready());
    EXPECT_FALSE(engine::FileSystem::FileExists(SaveFile()));  // not loaded yet either
    h->Step();  // the kit turns ready and the loader asks for the level
    EXPECT_TRUE(game::PublisherKit::Current().ready());
    EXPECT_EQ(ActiveScene(), 0);
    // First run: the file is made from the built-in record, unchanged.
    GameData builtIn = MakeRecord();
    EXPECT_EQ(ReadSave(), engine::WriteRecordJson(builtIn));
    h->Step();
    EXPECT_EQ(ActiveScene(), 1);
}

TEST_F(SceneLoaderTest, OpensTheSavedLevelOrLevelOneWhenTheBuildHasNoSuchLevel) {
    const struct {
        int saved;
        int opens;
    } cases[] = {{2, 2}, {3, 3}, {5, 1}, {4, 1}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        GameData saved = MakeRecord();
        saved.CurrentLevel = c.saved;
        WriteSave(engine::WriteRecordJson(saved));
        h.reset();  // a fresh run of the application
        Boot();
        h->StepFrames(2);
        EXPECT_EQ(ActiveScene(), c.opens);
        // The level's own load keeps the corrected level, so its next level follows from it.
        EXPECT_EQ(Record().CurrentLevel, c.opens);
        game::GameManager::Instance()->NextLevel();
        h->Step();
        EXPECT_EQ(ActiveScene(), c.opens % 3 + 1);
    }
}

TEST_F(SceneLoaderTest, ALoaderWithoutARecordIsAnError) {
    h.emplace();
    h->SetScenes({[](engine::Scene& s) {
                      engine::World::Current()
                          .CreateGameObject("Boot", s)
                          ->AddComponent<game::SceneLoader>();
                  },
                  game_testing::LevelScene()});
    h->world().scenes().LoadSceneNow(0);
    h->StepFrames(3);
    EXPECT_EQ(ActiveScene(), 0);
    EXPECT_TRUE(engine::Log::Contains("SceneLoader on Boot: gameData is not set"));
}
