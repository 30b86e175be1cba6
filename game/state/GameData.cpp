/*
 * Puts progress back to its starting values, for the whole game or for a level change, and copies
 * the record. Both resets clear the bought flags of every level, not just the current one.
 */
#include "game/state/GameData.h"

#include <limits>

#include "game/levels/GameManager.h"
#include "game/state/SaveManager.h"

namespace game {

void GameData::ResetData() {
    dataFloatAndInts.totalMoney = 0;
    dataFloatAndInts.levelCount = 1;
    dataFloatAndInts.speedLevel = 1;
    dataFloatAndInts.incomeLevel = 1;
    dataFloatAndInts.stickmanCount = 1;
    dataFloatAndInts.carAreaMoneyReward = 50;
    dataBools.isFirstPlay = false;
    CurrentLevel = 1;
    fakeLevel = 1;
    isTutuorialDone = false;
    ResetBoughtFlags();
}

// totalMoney, CurrentLevel and fakeLevel are left alone, so a caller's changes to them survive.
void GameData::ResetLevelData() {
    ResetBoughtFlags();
    dataFloatAndInts.levelCount = 1;
    dataFloatAndInts.speedLevel = 1;
    dataFloatAndInts.incomeLevel = 1;
    dataFloatAndInts.stickmanCount = 1;
    // The level manager's record is this one in the game; without a manager (tools, tests) the
    // record saves itself.
    GameManager* manager = GameManager::Instance();
    GameData* record = manager && manager->gameData ? &*manager->gameData : this;
    SaveManager::SaveData(*record);
}

void GameData::RaiseFakeLevel() {
    if (fakeLevel < std::numeric_limits<int32_t>::max())
        ++fakeLevel;
}

void GameData::ResetBoughtFlags() {
    for (LevelData& level : levelData)
        level.ResetBoughtFlags();
}

GameData GameData::Clone() const {
    // The member copy still points at the same parking records; the loop gives each level new
    // ones. builtIn stays shared.
    GameData copy = *this;
    for (LevelData& level : copy.levelData)
        level = level.Clone();
    return copy;
}

}  // namespace game
