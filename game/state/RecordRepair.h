#pragma once
// Brings a loaded game record back inside the bounds the game indexes its tables by. A field that
// breaks them is restored from the built-in record, with a log line naming it; every other field
// (the player's money and progress) stays as loaded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/GameData.h"

namespace game {

// The bounds, from the game's counters: guards are bought while 1 to 7 (8 at most), speed and
// income levels while 1 to 9 (10 at most); the tutorial waits for the third area's price. Money,
// prices and payouts stay far inside a float's range, so no sum of them becomes infinite.
struct RecordBounds {
    static constexpr float MAX_MONEY = 1e9f;  // money, and every price
    static constexpr float MAX_INCOME_VALUE = 1000;
    static constexpr int32_t MAX_AREA_REWARD = 1000000;
    static constexpr int MAX_STICKMAN_COUNT = 8;
    static constexpr int MAX_SPEED_LEVEL = 10;
    static constexpr int MAX_INCOME_LEVEL = 10;
    static constexpr size_t MIN_STICKMAN_PRICES = MAX_STICKMAN_COUNT - 1;
    static constexpr size_t MIN_SPEED_PRICES = MAX_SPEED_LEVEL - 1;
    static constexpr size_t MIN_INCOME_PRICES = MAX_INCOME_LEVEL - 1;
    static constexpr size_t MIN_INCOME_VALUES = MAX_INCOME_LEVEL;
    static constexpr size_t MIN_AREA_PRICES = 3;

    static bool MoneyInBounds(float money) { return money >= 0 && money <= MAX_MONEY; }
    // Money brought into 0 to MAX_MONEY; what is not a number at all becomes 0.
    static float ClampMoney(float money) {
        return std::isnan(money) ? 0 : std::fmin(std::fmax(money, 0.0f), MAX_MONEY);
    }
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
    // The last guard before a save: money outside its bounds (an error) is clamped into them, so
    // no save holds a number its loader refuses.
    static void BoundMoney(GameData& record);
    // Fits a level's parking records to the `areas` areas its scene holds: records past them are
    // dropped, missing ones are added as not bought, with a warning naming `name`. A scene without
    // areas leaves the records as they are. True when the records changed.
    static bool FitToScene(LevelData& level, size_t areas, const std::string& name);
};

}  // namespace game
