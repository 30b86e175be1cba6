#pragma once
// Shared by the game's tests: a temp data folder per test, a small valid game record, and level and
// boot scenes built by code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/AssetStore.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/levels/GameManager.h"
#include "game/levels/SceneLoader.h"
#include "game/state/GameData.h"
#include "game/state/SaveManager.h"
#include "tests/support/Support.h"

namespace game_testing {

// Three levels of five areas (two bought at start), prices 500, 800 and 1200, and price lists one
// entry longer than the game needs.
inline game::GameData MakeRecord(int levels = 3) {
    game::GameData d;
    for (int l = 0; l < levels; ++l) {
        game::LevelData level;
        level.nextLevelNeededMoney = l == 0 ? 500 : l == 1 ? 800 : 1200;
        level.startCarAreaCount = 2;
        for (int i = 1; i <= 5; ++i)
            level.carParkObjects.push_back(
                std::make_shared<game::CarParkObjects>(game::CarParkObjects{i, i <= 2}));
        d.levelData.push_back(level);
    }
    d.dataLists.incomeValueList = {1, 1.2f, 1.4f, 1.6f, 1.8f, 2, 2.3f, 2.6f, 3, 3.5f, 4};
    d.dataLists.carAreaPriceList = {0, 0, 100, 200, 350, 500};
    d.dataLists.stickmanPriceList = {50, 100, 175, 250, 350, 500, 700, 900};
    d.dataLists.speedPriceList = {40, 80, 120, 180, 250, 330, 420, 520, 650, 800};
    d.dataLists.incomePriceList = {60, 110, 170, 240, 320, 420, 540, 680, 850, 1000};
    d.dataFloatAndInts = {0, 1, 1, 1, 1, 0, 50};
    d.dataBools.isFirstPlay = true;
    return d;
}

inline constexpr const char* RECORD_ASSET = "data/GameData.json";

// A fresh data folder per test (the temp folder itself), and an asset folder beside it that holds
// the built-in record; both removed afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "carpark-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        assets = root + "-assets";
        std::filesystem::create_directories(assets + "/data");
        previousAssets = engine::AssetRoot::Dir();
        engine::AssetRoot::Set(assets);
        SetBuiltIn(MakeRecord());
        engine::DataFolder::SetOverride(root);
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::DataFolder::SetOverride("");
        engine::AssetRoot::Set(previousAssets);
        std::filesystem::remove_all(root);
        std::filesystem::remove_all(assets);
    }
    // The authored record that scenes of this test bind to.
    void SetBuiltIn(game::GameData record) {
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(assets + "/" + RECORD_ASSET,
                                                        engine::WriteRecordJson(record)));
    }
    // The current world's shared record, as the scenes see it.
    static game::GameData& Record() {
        return *engine::World::Current().Service<engine::AssetStore>().Load<game::GameData>(
            RECORD_ASSET);
    }
    std::string In(const std::string& name) const { return root + "/" + name; }
    std::string SaveFile() const { return In(game::SaveManager::FILE_NAME); }
    std::string ReadSave() const { return engine::FileSystem::ReadFile(SaveFile()).value_or(""); }
    void WriteSave(const std::string& text) const {
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(SaveFile(), text));
    }

    std::string root;
    std::string assets;
    std::string previousAssets;
};

// A level scene as GameManager needs it: the manager, and the next-level area with its button and
// price text as children.
inline std::function<void(engine::Scene&)> LevelScene(int usingLevelData = 1) {
    return [usingLevelData](engine::Scene& s) {
        engine::World& w = engine::World::Current();
        engine::GameObject* area = w.CreateGameObject("NextLevelArea", s);
        auto* button =
            w.CreateGameObject("Button", &area->transform())->AddComponent<engine::Button>();
        button->interactable = false;
        auto* text = w.CreateGameObject("Price", &area->transform())->AddComponent<engine::Text>();
        auto* gm = w.CreateGameObject("GameManager", s)->AddComponent<game::GameManager>();
        gm->nextLevelArea = area;
        gm->nextLevelAreaButton = button;
        gm->nextLevelAreaText = text;
        gm->gameData.Bind(RECORD_ASSET);
        gm->usingLevelData = usingLevelData;
    };
}

inline void BootScene(engine::Scene& s) {
    engine::World::Current()
        .CreateGameObject("SceneLoader", s)
        ->AddComponent<game::SceneLoader>()
        ->gameData.Bind(RECORD_ASSET);
}

}  // namespace game_testing
