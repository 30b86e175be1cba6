// The authored build list boots through the kit into the first level with its manager wired.
#include <gtest/gtest.h>

#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Boots the authored build list instead of scenes made in code. Scene 0 is loaded directly, a few
// frames let it move on to scene 1, and the manager found there is checked for its data, price
// label and save file.
class AuthoredScenesTest : public game_testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::AssetRoot::Set(previousAssets);  // the source tree's assets
    }
};

}  // namespace

TEST_F(AuthoredScenesTest, BootOpensTheSavedLevelWithItsManager) {
    testing_support::WorldHarness h;
    std::vector<engine::SceneSource> scenes;
    ASSERT_TRUE(engine::LoadBuildList("build.json", scenes));
    // The boot scene and at least one level are needed, as index 1 is expected below.
    ASSERT_GE(scenes.size(), 2u);
    h.world().scenes().SetBuildList(std::move(scenes));
    ASSERT_TRUE(h.world().scenes().LoadSceneNow(0));
    h.StepFrames(3);
    ASSERT_EQ(h.world().scenes().activeScene()->buildIndex(), 1);
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->gameData);
    EXPECT_EQ(gm->nextLevelAreaText->text,
              "$" + std::to_string(gm->currentLevelData().nextLevelNeededMoney));
    EXPECT_TRUE(engine::FileSystem::FileExists(SaveFile()));
    // A badly wired scene may still run, so any error logged on the way fails the test.
    for (const engine::LogLine& line : engine::Log::Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}
