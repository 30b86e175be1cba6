#pragma once
// Event numbers of the event bus. Only the sound events have posters and handlers in this game.

namespace game {

enum class GameEvent {
    OnStart = 0,
    OnFinish = 1,
    OnFail = 2,
    OnWin = 3,
    OnUpgradeEnter = 4,
    OnPumpUpgradeEnter = 5,
    OnUpgradeExit = 6,
    OnPumpUpgradeExit = 7,
    OnHoseUpgradeEnter = 8,
    OnHoseUpgradeExit = 9,
    OnBaseIn = 10,
    OnBaseOut = 11,
    OnTakeHose = 12,
    OnChestTrigger = 13,
    OnUpgradeWalkway = 14,
    OnLavaMeltingExit = 15,
    OnWaterTankFill = 16,
    OnGetActiveBlendObject = 17,
    OnLavaRotaterReset = 18,
    OnTimerFinished = 19,
    OnLevelFinished = 20,
    OnLevelDoorCutted = 21,
    OnHoseGoHome = 22,
    OnCountStart = 23,
    OnPlaySound = 24,
    OnPlaySoundVolume = 25,
    OnPlaySoundPitch = 26,
    OnStopSound = 27,
    OnStopBgSound = 28,
    OnPlaySoundBg = 29,
};

inline constexpr int GAME_EVENT_COUNT = 30;

}  // namespace game
