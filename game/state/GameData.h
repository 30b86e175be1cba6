#pragma once
// The one persistent game record: the level table, the income and price tables, money, counters,
// the level numbers and the tutorial flag. The field lists give the save file's key order.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/state/LevelData.h"

namespace game {

struct DataLists {
    std::vector<float> incomeValueList;    // by incomeLevel - 1
    std::vector<float> carAreaPriceList;   // by carParkID - 1
    std::vector<float> stickmanPriceList;  // by stickmanCount - 1
    std::vector<float> speedPriceList;     // by speedLevel - 1
    std::vector<float> incomePriceList;    // by incomeLevel - 1

    template <class V>
    void Fields(V& v) {
        v("incomeValueList", incomeValueList);
        v("carAreaPriceList", carAreaPriceList);
        v("stickmanPriceList", stickmanPriceList);
        v("speedPriceList", speedPriceList);
        v("incomePriceList", incomePriceList);
    }
};

struct DataFloatAndInts {
    float totalMoney = 0;
    int32_t levelCount = 0;
    int32_t speedLevel = 0;
    int32_t incomeLevel = 0;
    int32_t stickmanCount = 0;
    int32_t carAreaCount = 0;  // kept in the file only
    int32_t carAreaMoneyReward = 0;

    template <class V>
    void Fields(V& v) {
        v("totalMoney", totalMoney);
        v("levelCount", levelCount);
        v("speedLevel", speedLevel);
        v("incomeLevel", incomeLevel);
        v("stickmanCount", stickmanCount);
        v("carAreaCount", carAreaCount);
        v("carAreaMoneyReward", carAreaMoneyReward);
    }
};

struct DataBools {
    bool isFirstPlay = false;

    template <class V>
    void Fields(V& v) {
        v("isFirstPlay", isFirstPlay);
    }
};

class GameData {
public:
    std::vector<LevelData> levelData;
    DataLists dataLists;
    DataFloatAndInts dataFloatAndInts;
    DataBools dataBools;
    int32_t CurrentLevel = 1;  // build index of the level scene to play
    int32_t fakeLevel = 1;     // level number for the publisher's kit; never wraps
    bool isTutuorialDone = false;

    template <class V>
    void Fields(V& v) {
        v("levelData", levelData);
        v("dataLists", dataLists);
        v("dataFloatAndInts", dataFloatAndInts);
        v("dataBools", dataBools);
        v("CurrentLevel", CurrentLevel);
        v("fakeLevel", fakeLevel);
        v("isTutuorialDone", isTutuorialDone);
    }

    int callbackOrder() const { return 0; }

    // Full reset of progress; does not save.
    void ResetData();
    // Reset at a level change: bought flags and upgrade counters back to their start, then a save.
    // The level change makes its other changes first, so this one save holds them all.
    void ResetLevelData();
    // The next level number for the publisher's kit; it stops at the largest int32, never wraps.
    void RaiseFakeLevel();
    void SkipTutorial() { isTutuorialDone = true; }

    // A copy whose parking records are its own, not shared with this record.
    GameData Clone() const;

    // The record as authored, before any save file overwrote it: what repairs restore from. Taken
    // by the first load; not a field, so never saved.
    std::shared_ptr<const GameData> builtIn;
    // Set while the save file on disk could neither be read as it stands nor kept aside: no save
    // may replace it then. Not a field.
    bool saveFileHeld = false;

private:
    void ResetBoughtFlags();
};

}  // namespace game
