/*
 * Runs one level: prepares its record, opens the way to the next level once the areas are bought,
 * takes payment for it and saves. Waking must load and fit the record before other code reads it.
 * From then on the record is shared, with usingLevelData choosing this scene's entry and
 * CurrentLevel choosing the scene to load next. Saves happen on a timer, on pause and on quit, and
 * through the reset when the level changes.
 */
#include "game/levels/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/kit/PublisherKit.h"
#include "game/parking/CarParkAreaController.h"
#include "game/state/RecordRepair.h"
#include "game/state/SaveManager.h"

namespace game {

// Levels count from 1 and the list from 0, so level 1 reads entry 0. The caller must make sure
// that gameData is set and the list is long enough.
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
    FitLevelToScene();
    const char* missing = !nextLevelArea         ? "nextLevelArea"
                          : !nextLevelAreaButton ? "nextLevelAreaButton"
                          : !nextLevelAreaText   ? "nextLevelAreaText"
                                                 : nullptr;
    if (missing) {
        engine::Log::Error(where + missing + " is not set; the level manager stays off");
        SetEnabled(false);
    }
}

void GameManager::FitLevelToScene() {
    // Guards the indexing in currentLevelData below.
    if (size_t(usingLevelData) > gameData->levelData.size())
        return;
    std::vector<CarParkAreaController*> areas;
    engine::World::Current().FindObjectsOfType(areas, true);
    size_t highestId = 0;
    // Counts only areas of this scene with a positive ID, so one from another loaded scene cannot
    // enlarge the record. IDs 1, 2 and 5 give 5, the highest and not the number of areas.
    for (const CarParkAreaController* area : areas)
        if (area->gameObject().scene() == gameObject().scene() && area->carParkObjects &&
            area->carParkObjects->carParkID > 0)
            highestId = std::max(highestId, size_t(area->carParkObjects->carParkID));
    GameData& data = *gameData;
    const std::string name = "save file: levelData[" + std::to_string(usingLevelData - 1) + "]";
    // A record the scene has no area for is never bought, and the next level would never open.
    if (RecordRepair::FitToScene(currentLevelData(), highestId, name) && data.builtIn)
        RecordRepair::Repair(data, *data.builtIn, usingLevelData);  // area prices for the new ones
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
    // A single unbought area is enough to hide the next-level area; OpenNextLevelArea shows it
    // again when OnAllAreaUnlocked is raised.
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
    // Checked every frame because payouts and purchases both move the total. This is the only test
    // of the price, as NextLevel subtracts without looking.
    nextLevelAreaButton->interactable =
        gameData->dataFloatAndInts.totalMoney >= float(currentLevelData().nextLevelNeededMoney);
}

void GameManager::NextLevel() {
    GameData& data = *gameData;
    // Reported before RaiseFakeLevel, so the event carries the number of the level just finished.
    PublisherKit::Current().LevelCompleted(data.fakeLevel, nullptr, "");
    engine::SceneManager& scenes = engine::World::Current().scenes();
    ++data.CurrentLevel;
    // Scene 0 is never picked as a level. With 5 scenes in the build, level 4 goes to 5, which is
    // past the last index, and wraps to 1.
    if (data.CurrentLevel > scenes.sceneCountInBuildSettings() - 1 || data.CurrentLevel < 1)
        data.CurrentLevel = 1;
    // Still the price of the level being left: currentLevelData follows usingLevelData, which the
    // raised CurrentLevel does not touch.
    data.dataFloatAndInts.totalMoney -= float(currentLevelData().nextLevelNeededMoney);
    // Raised before the reset's save, so that one write holds the whole level change: a crash
    // leaves the level before it or the level after it, never a level number told twice.
    data.RaiseFakeLevel();
    data.ResetLevelData();
    const int next = data.CurrentLevel;
    scenes.LoadSceneAsync(next);
}

void GameManager::OpenNextLevelArea() {
    nextLevelArea->SetActive(true);
}

void GameManager::SaveData() {
    SaveManager::SaveData(*gameData);
}

void GameManager::OnApplicationPause(bool paused) {
    // Saves on entering the pause only, since a mobile system may end a paused app without a quit
    // call.
    if (paused)
        SaveData();
}

void GameManager::OnApplicationQuit() {
    SaveData();
}

}  // namespace game
