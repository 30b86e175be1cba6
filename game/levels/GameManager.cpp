#include "game/levels/GameManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/kit/PublisherKit.h"
#include "game/state/SaveManager.h"

namespace game {

LevelData& GameManager::currentLevelData() const {
    return gameData->levelData[size_t(usingLevelData - 1)];
}

void GameManager::Awake() {
    const std::string where = LogPrefix();
    if (!gameData) {
        engine::Log::Error(where + "gameData is not set; the level manager stays off");
        SetEnabled(false);
        return;
    }
    if (usingLevelData < 1) {
        engine::Log::Error(where + "usingLevelData " + std::to_string(usingLevelData) +
                           " is below 1; using level record 1");
        usingLevelData = 1;
    }
    // Makes sure the record has this scene's level (and the build's) before anyone reads it.
    SaveManager::LoadData(*gameData, usingLevelData);
    const char* missing = !nextLevelArea         ? "nextLevelArea"
                          : !nextLevelAreaButton ? "nextLevelAreaButton"
                          : !nextLevelAreaText   ? "nextLevelAreaText"
                                                 : nullptr;
    if (missing) {
        engine::Log::Error(where + missing + " is not set; the level manager stays off");
        SetEnabled(false);
    }
}

void GameManager::OnEnable() {
    OnAllAreaUnlocked.AddListener(this, &GameManager::OpenNextLevelArea);
    if (nextLevelAreaButton)
        nextLevelAreaButton->onClick.AddListener(this, &GameManager::NextLevel);
}

void GameManager::OnDisable() {
    OnAllAreaUnlocked.RemoveListener(this, &GameManager::OpenNextLevelArea);
    if (nextLevelAreaButton)
        nextLevelAreaButton->onClick.RemoveListener(this, &GameManager::NextLevel);
}

void GameManager::Start() {
    PublisherKit::Current().LevelStarted(gameData->fakeLevel, nullptr, "");
    for (const auto& area : currentLevelData().carParkObjects)
        if (!area->isBought)
            nextLevelArea->SetActive(false);
    nextLevelAreaText->text = "$" + std::to_string(currentLevelData().nextLevelNeededMoney);
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    InvokeRepeating("SaveData", FIRST_SAVE_DELAY, SAVE_INTERVAL);
}

void GameManager::Update() {
    CheckBuy();
}

void GameManager::CheckBuy() {
    nextLevelAreaButton->interactable =
        gameData->dataFloatAndInts.totalMoney >= float(currentLevelData().nextLevelNeededMoney);
}

void GameManager::NextLevel() {
    GameData& data = *gameData;
    PublisherKit::Current().LevelCompleted(data.fakeLevel, nullptr, "");
    engine::SceneManager& scenes = engine::World::Current().scenes();
    ++data.CurrentLevel;
    if (data.CurrentLevel > scenes.sceneCountInBuildSettings() - 1 || data.CurrentLevel < 1)
        data.CurrentLevel = 1;
    data.dataFloatAndInts.totalMoney -= float(currentLevelData().nextLevelNeededMoney);
    data.ResetLevelData();
    const int next = data.CurrentLevel;
    ++data.fakeLevel;
    // The next scene's manager reloads the record from the file, so the raised number must be in
    // it.
    SaveData();
    scenes.LoadSceneAsync(next);
}

void GameManager::OpenNextLevelArea() {
    nextLevelArea->SetActive(true);
}

void GameManager::SaveData() {
    SaveManager::SaveData(*gameData);
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        SaveData();
}

void GameManager::OnApplicationQuit() {
    SaveData();
}

}  // namespace game
