#pragma once
// Brings a loaded game record back inside the bounds the game indexes its tables by. A field that
// breaks them is restored from the built-in record, with a log line naming it; every other field
// (the player's money and progress) stays as loaded.
#include <cstddef>
#include <string>
#include <vector>

#include "game/state/GameData.h"

namespace game {

// The bounds, from the game's counters: guards are bought while 1 to 7 (8 at most), speed and
// income levels while 1 to 9 (10 at most); the tutorial waits for the third area's price.
struct RecordBounds {
    static constexpr int MAX_STICKMAN_COUNT = 8;
    static constexpr int MAX_SPEED_LEVEL = 10;
    static constexpr int MAX_INCOME_LEVEL = 10;
    static constexpr size_t MIN_STICKMAN_PRICES = MAX_STICKMAN_COUNT - 1;
    static constexpr size_t MIN_SPEED_PRICES = MAX_SPEED_LEVEL - 1;
    static constexpr size_t MIN_INCOME_PRICES = MAX_INCOME_LEVEL - 1;
    static constexpr size_t MIN_INCOME_VALUES = MAX_INCOME_LEVEL;
    static constexpr size_t MIN_AREA_PRICES = 3;
};

class RecordRepair {
public:
    // Checks the first `levelsNeeded` level records (adding missing ones), the price and income
    // lists and the counters. Returns how many fields were restored. A field that breaks the
    // bounds in the built-in record as well is left as it is, with an error.
    static int Repair(GameData& record, const GameData& builtIn, int levelsNeeded);
    // The same bounds, checked only: one line per broken field ("dataLists.speedPriceList breaks
    // the bound (at least 9 entries)"); empty when the record keeps them all.
    static std::vector<std::string> Problems(const GameData& record, int levelsNeeded);
};

}  // namespace game
