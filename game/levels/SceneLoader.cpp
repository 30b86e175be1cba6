#include "game/levels/SceneLoader.h"

#include "engine/core/World.h"
#include "game/kit/PublisherKit.h"
#include "game/state/SaveManager.h"

namespace game {

void SceneLoader::Awake() {
    PublisherKit& kit = PublisherKit::Current();
    // The listener goes first, so a kit that turns ready at once is not missed.
    kit.OnReady.AddListener(this, &SceneLoader::OnMorvaneReady);
    kit.Initialize();
}

void SceneLoader::OnMorvaneReady() {
    SaveManager::LoadData(*gameData);
    engine::SceneManager& scenes = engine::World::Current().scenes();
    // Corrected in memory only; the level scene's next save writes it.
    if (gameData->CurrentLevel > scenes.sceneCountInBuildSettings() - 1 ||
        gameData->CurrentLevel < 1)
        gameData->CurrentLevel = 1;
    scenes.LoadSceneAsync(gameData->CurrentLevel);
}

}  // namespace game
