// The bot on the game's own level 2, reached with the tutorial done: the level starts with the
// upgrade panel closed and its buttons off the screen, so the bot must open it to upgrade.
#include <gtest/gtest.h>

#include "app/AssetPaths.h"
#include "app/Game.h"
#include "engine/data/AssetStore.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "game/hud/UIManager.h"
#include "game/levels/GameManager.h"
#include "game/state/SaveManager.h"
#include "tests/engine/platform/TempDataFolder.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

class BotLaterLevelTest : public engine::TempDataFolder {};

TEST_F(BotLaterLevelTest, TheBotOpensTheClosedUpgradePanelToUpgrade) {
    std::unique_ptr<engine::World> world = app::MakeGameWorld();
    ASSERT_TRUE(world);
    auto builtIn = world->Service<engine::AssetStore>().Load<game::GameData>(app::GAME_RECORD);
    ASSERT_TRUE(builtIn);
    game::GameData record = builtIn->Clone();
    record.isTutuorialDone = true;
    record.CurrentLevel = record.fakeLevel = 2;
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(In(game::SaveManager::FILE_NAME),
                                                    engine::WriteRecordJson(record)));
    ASSERT_TRUE(world->scenes().LoadSceneNow(0));
    autoplay::AutoPlayer bot(*world);
    engine::HeadlessRunner runner(*world);
    runner.SetBeforeFrame([&bot] { return bot.BeforeFrame(); });
    runner.Run({90, -1});

    game::GameManager* level = game::GameManager::Instance();
    ASSERT_TRUE(level && level->gameData);
    EXPECT_EQ(level->usingLevelData, 2);
    const game::DataFloatAndInts& counters = level->gameData->dataFloatAndInts;
    EXPECT_GT(counters.stickmanCount + counters.speedLevel + counters.incomeLevel, 3);
    ASSERT_TRUE(game::UIManager::Instance());
    EXPECT_TRUE(game::UIManager::Instance()->upgradePanelOpen());
}

}  // namespace
