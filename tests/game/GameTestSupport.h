#pragma once
// Shared by the game's tests: a temp data folder per test, a small valid game record, and level and
// boot scenes built by code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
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

// A fresh data folder per test, removed afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "carpark-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::DataFolder::SetOverride(root);
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::DataFolder::SetOverride("");
        std::filesystem::remove_all(root);
    }
    std::string In(const std::string& name) const { return root + "/" + name; }
    std::string SaveFile() const { return In(game::SaveManager::FILE_NAME); }
    std::string ReadSave() const { return engine::FileSystem::ReadFile(SaveFile()).value_or(""); }
    void WriteSave(const std::string& text) const {
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(SaveFile(), text));
    }

    std::string root;
};

// A level scene as GameManager needs it: the manager, and the next-level area with its button and
// price text as children.
inline std::function<void(engine::Scene&)> LevelScene(game::GameData* data,
                                                      int usingLevelData = 1) {
    return [data, usingLevelData](engine::Scene& s) {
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
        gm->gameData = data;
        gm->usingLevelData = usingLevelData;
    };
}

inline std::function<void(engine::Scene&)> BootScene(game::GameData* data) {
    return [data](engine::Scene& s) {
        engine::World::Current()
            .CreateGameObject("SceneLoader", s)
            ->AddComponent<game::SceneLoader>()
            ->gameData = data;
    };
}

}  // namespace game_testing
