#include "game/levels/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/kit/PublisherKit.h"
#include "game/state/SaveManager.h"

namespace game {

void SceneLoader::Awake() {
    if (!gameData) {
        engine::Log::Error(LogPrefix() + "gameData is not set; no level can open");
        return;
    }
    PublisherKit& kit = PublisherKit::Current();
    // The listener goes first, so a kit that turns ready at once is not missed.
    kit.OnReady.AddListener(this, &SceneLoader::OnMorvaneReady);
    kit.Initialize();
}

void SceneLoader::OnMorvaneReady() {
    SaveManager::LoadData(*gameData);
    engine::SceneManager& scenes = engine::World::Current().scenes();
    // A level the build does not have opens level 1; saved, so the level scene's own load keeps
    // it and its next level follows from 1.
    const int last = scenes.sceneCountInBuildSettings() - 1;
    if (gameData->CurrentLevel > last || gameData->CurrentLevel < 1) {
        gameData->CurrentLevel = 1;
        SaveManager::SaveData(*gameData);
    }
    scenes.LoadSceneAsync(gameData->CurrentLevel);
}

}  // namespace game
