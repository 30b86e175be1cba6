#pragma once
// The level manager, one per level scene: loads the game record before anything reads it, reports
// the level start, keeps the next-level button enabled while the player can pay, saves every second
// and sells the next level. Every other component reaches the record through its gameData.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Singleton.h"
#include "game/state/GameData.h"

namespace game {

class GameManager : public Singleton<GameManager> {
public:
    // Wakes before every other component of its scene, which may read the record in Awake.
    static constexpr int EXECUTION_ORDER = -1000;
    static constexpr float FIRST_SAVE_DELAY = 0.1f;
    static constexpr float SAVE_INTERVAL = 1.0f;
    static constexpr int TARGET_FRAME_RATE = 60;

    // Hooks for code only; not authored.
    engine::Event<> OnGameStarted;
    engine::Event<> OnGameFinished;
    engine::Event<> OnGameWin;
    engine::Event<> OnGameLose;
    engine::Event<> OnAllAreaUnlocked;  // fired by the area whose purchase completes the level

    engine::Ref<engine::GameObject> nextLevelArea;
    engine::Ref<engine::Button> nextLevelAreaButton;
    engine::Ref<engine::Text> nextLevelAreaText;
    engine::AssetRef<GameData> gameData;  // the one record, shared by every scene
    int32_t usingLevelData = 1;           // 1-based position of this scene's record in levelData

    template <class V>
    void Fields(V& v) {
        v("nextLevelArea", nextLevelArea);
        v("nextLevelAreaButton", nextLevelAreaButton);
        v("nextLevelAreaText", nextLevelAreaText);
        v("gameData", gameData);
        v("usingLevelData", usingLevelData);
    }
    static void Operations(auto& r) {
        r("SaveData", &GameManager::SaveData);
        r("NextLevel", &GameManager::NextLevel);
        r("OpenNextLevelArea", &GameManager::OpenNextLevelArea);
    }

    // The button is interactable exactly while the money reaches the next level's price.
    void CheckBuy();
    // Buys the next level (the button's click): reports it, moves CurrentLevel on (back to 1 after
    // the last level scene), pays, resets the level state, saves and loads that scene.
    void NextLevel();
    void OpenNextLevelArea();
    void SaveData();

    // This scene's level record.
    LevelData& currentLevelData() const;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    // Loads the record; a scene that left a needed field unset gets an error and a disabled
    // manager.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Fits this level's parking records to the areas of this scene.
    void FitLevelToScene();
};

}  // namespace game
