/*
 * One list of bounds serves both repair and plain checking. CheckAll hands each field's test and
 * restore step to a Repairer, which either copies the field from the built-in record or only notes
 * the breach. The order of the list matters: the number of level records is settled before single
 * levels are checked, and their parking records before the area prices that must cover them.
 * BoundMoney and FitToScene stand apart and correct a value in place, without a built-in record.
 */
#include "game/state/RecordRepair.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

using Check = std::function<bool(const GameData&)>;
using Restore = std::function<void(GameData&, const GameData&)>;

// Works in one of two modes, told apart by `problems_`: null means repair, set means list only. It
// keeps references and pointers to its arguments, so they have to outlive it.
class Repairer {
public:
    // Repairs `record` from `builtIn`.
    Repairer(GameData& record, const GameData& builtIn)
        : record_(record), writable_(&record), builtIn_(builtIn) {}
    // Only lists the broken fields of `record` in `problems`.
    Repairer(const GameData& record, std::vector<std::string>& problems)
        : record_(record), builtIn_(record), problems_(&problems) {}

    // Restores the field `name` from the built-in record when `ok` fails for the loaded one.
    void Field(const std::string& name, const std::string& bound, const Check& ok,
               const Restore& restore) {
        if (ok(record_))
            return;
        // Listing has to return here: in this mode `writable_` is null and `builtIn_` is the
        // checked record itself, so there is nothing to restore from or into.
        if (problems_) {
            problems_->push_back(name + " breaks the bound (" + bound + ")");
            return;
        }
        // Passing the same check on the built-in record is also what lets the restore steps index
        // it freely. A level index past its end fails here, so `b.levelData[i]` is not reached.
        if (!ok(builtIn_)) {
            engine::Log::Error("save file: " + name + " breaks the bound (" + bound +
                               ") and so does the built-in record; left as it is");
            return;
        }
        restore(*writable_, builtIn_);
        // Counts fields, not values: a level list that gains three records adds one.
        ++repaired_;
        engine::Log::Warning("save file: " + name + " broke the bound (" + bound +
                             "); restored from the built-in record");
    }

    const GameData& record() const { return record_; }
    int repaired() const { return repaired_; }

private:
    const GameData& record_;
    // Null when only listing; the const record is then never written.
    GameData* writable_ = nullptr;
    const GameData& builtIn_;
    std::vector<std::string>* problems_ = nullptr;
    int repaired_ = 0;
};

// Ids are positions counted from 1. Ids 1, 2, 2 fail at index 2, where 3 is expected; an empty
// list or a null entry fails too.
bool IdsInOrder(const LevelData& level) {
    if (level.carParkObjects.empty())
        return false;
    for (size_t i = 0; i < level.carParkObjects.size(); ++i)
        if (!level.carParkObjects[i] || level.carParkObjects[i]->carParkID != int32_t(i + 1))
            return false;
    return true;
}

bool InRange(float v, float max) {
    return v >= 0 && v <= max;  // false for NaN too
}

// The cast drops the decimals that to_string would print for a float: 1e9 reads "0 to 1000000000".
std::string ZeroTo(float max) {
    return "0 to " + std::to_string(int64_t(max));
}

// The checks test `i` against the size although the caller stays within the loaded record, because
// Field runs them on the built-in record too, and that one may hold fewer levels.
void LevelFields(Repairer& r, size_t i) {
    const std::string name = "levelData[" + std::to_string(i) + "]";
    r.Field(
        name + ".carParkObjects", "ids 1 to n in order, at least one",
        [i](const GameData& d) { return i < d.levelData.size() && IdsInOrder(d.levelData[i]); },
        [i](GameData& d, const GameData& b) {
            // The list holds shared pointers. Copying it directly would leave both records
            // pointing at the same parking objects, so it is taken from a clone.
            d.levelData[i].carParkObjects = b.levelData[i].Clone().carParkObjects;
        });
    r.Field(
        name + ".startCarAreaCount", "at least 1",
        [i](const GameData& d) {
            return i < d.levelData.size() && d.levelData[i].startCarAreaCount >= 1;
        },
        [i](GameData& d, const GameData& b) {
            d.levelData[i].startCarAreaCount = b.levelData[i].startCarAreaCount;
        });
    r.Field(
        name + ".nextLevelNeededMoney", ZeroTo(RecordBounds::MAX_MONEY),
        [i](const GameData& d) {
            return i < d.levelData.size() &&
                   InRange(float(d.levelData[i].nextLevelNeededMoney), RecordBounds::MAX_MONEY);
        },
        [i](GameData& d, const GameData& b) {
            d.levelData[i].nextLevelNeededMoney = b.levelData[i].nextLevelNeededMoney;
        });
}

// The member pointer picks the list, so all lists share one rule. A list is replaced whole: one
// bad entry, or 8 entries where 9 are needed, brings back every built-in value.
void ListField(Repairer& r, const char* name, std::vector<float> DataLists::*list, size_t minSize,
               float max) {
    r.Field(
        std::string("dataLists.") + name,
        "at least " + std::to_string(minSize) + " entries, each " + ZeroTo(max),
        [list, minSize, max](const GameData& d) {
            const std::vector<float>& values = d.dataLists.*list;
            return values.size() >= minSize &&
                   std::all_of(values.begin(), values.end(),
                               [max](float v) { return InRange(v, max); });
        },
        [list](GameData& d, const GameData& b) { d.dataLists.*list = b.dataLists.*list; });
}

// Both ends are allowed: with 1 to 10, a 10 stays and 0 or 11 is restored.
void CounterField(Repairer& r, const char* name, int32_t DataFloatAndInts::*counter, int min,
                  int max) {
    r.Field(
        std::string("dataFloatAndInts.") + name, std::to_string(min) + " to " + std::to_string(max),
        [counter, min, max](const GameData& d) {
            int32_t v = d.dataFloatAndInts.*counter;
            return v >= min && v <= max;
        },
        [counter](GameData& d, const GameData& b) {
            d.dataFloatAndInts.*counter = b.dataFloatAndInts.*counter;
        });
}

void CheckAll(Repairer& r, int levelsNeeded) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const size_t needed = size_t(std::max(levelsNeeded, 0));

    r.Field(
        "levelData", "at least " + std::to_string(needed) + " level records",
        [needed](const GameData& d) { return d.levelData.size() >= needed; },
        [needed](GameData& d, const GameData& b) {
            // Only the missing levels come from the built-in record; the others keep their flags.
            for (size_t i = d.levelData.size(); i < needed; ++i)
                d.levelData.push_back(b.levelData[i].Clone());
        });
    // The size is read again because the list can still be short, when only listing or when the
    // built-in record is short as well. With 5 needed, 3 loaded and 4 built in, only indices 0 to
    // 2 are checked.
    for (size_t i = 0; i < std::min(needed, r.record().levelData.size()); ++i)
        LevelFields(r, i);

    // The area price list must reach the largest needed level: 6 areas ask for 6 prices, while 2
    // areas leave the minimum of 3.
    size_t areas = RecordBounds::MIN_AREA_PRICES;
    for (size_t i = 0; i < std::min(needed, r.record().levelData.size()); ++i)
        areas = std::max(areas, r.record().levelData[i].carParkObjects.size());
    using B = RecordBounds;
    ListField(r, "incomeValueList", &DataLists::incomeValueList, B::MIN_INCOME_VALUES,
              B::MAX_INCOME_VALUE);
    ListField(r, "carAreaPriceList", &DataLists::carAreaPriceList, areas, B::MAX_MONEY);
    ListField(r, "stickmanPriceList", &DataLists::stickmanPriceList, B::MIN_STICKMAN_PRICES,
              B::MAX_MONEY);
    ListField(r, "speedPriceList", &DataLists::speedPriceList, B::MIN_SPEED_PRICES, B::MAX_MONEY);
    ListField(r, "incomePriceList", &DataLists::incomePriceList, B::MIN_INCOME_PRICES,
              B::MAX_MONEY);

    // Money out of bounds is taken from the built-in record here, not clamped as in BoundMoney.
    r.Field(
        "dataFloatAndInts.totalMoney", ZeroTo(B::MAX_MONEY),
        [](const GameData& d) { return B::MoneyInBounds(d.dataFloatAndInts.totalMoney); },
        [](GameData& d, const GameData& b) {
            d.dataFloatAndInts.totalMoney = b.dataFloatAndInts.totalMoney;
        });
    CounterField(r, "speedLevel", &DataFloatAndInts::speedLevel, 1, B::MAX_SPEED_LEVEL);
    CounterField(r, "incomeLevel", &DataFloatAndInts::incomeLevel, 1, B::MAX_INCOME_LEVEL);
    CounterField(r, "stickmanCount", &DataFloatAndInts::stickmanCount, 1, B::MAX_STICKMAN_COUNT);
    CounterField(r, "carAreaMoneyReward", &DataFloatAndInts::carAreaMoneyReward, 0,
                 B::MAX_AREA_REWARD);
    r.Field(
        "fakeLevel", "at least 1", [](const GameData& d) { return d.fakeLevel >= 1; },
        [](GameData& d, const GameData& b) { d.fakeLevel = b.fakeLevel; });
}

}  // namespace

int RecordRepair::Repair(GameData& record, const GameData& builtIn, int levelsNeeded) {
    Repairer r(record, builtIn);
    CheckAll(r, levelsNeeded);
    return r.repaired();
}

// The lines come in CheckAll's order. Missing levels give one line for the whole list, since the
// per-level checks stop at the levels present.
std::vector<std::string> RecordRepair::Problems(const GameData& record, int levelsNeeded) {
    std::vector<std::string> problems;
    Repairer r(record, problems);
    CheckAll(r, levelsNeeded);
    return problems;
}

// Negative money becomes 0, 2e9 becomes 1e9 and NaN becomes 0. The log line comes first so that it
// shows the old value.
void RecordRepair::BoundMoney(GameData& record) {
    float& money = record.dataFloatAndInts.totalMoney;
    if (RecordBounds::MoneyInBounds(money))
        return;
    engine::Log::Error("game record: totalMoney " + std::to_string(money) + " is outside " +
                       ZeroTo(RecordBounds::MAX_MONEY) + "; clamped");
    money = RecordBounds::ClampMoney(money);
}

bool RecordRepair::FitToScene(LevelData& level, size_t areas, const std::string& name) {
    const size_t records = level.carParkObjects.size();
    if (areas == 0 || records == areas)
        return false;
    // This can only shorten the list; growing it is left to the loop, which makes real objects
    // instead of null entries.
    level.carParkObjects.resize(std::min(records, areas));
    // New ids go on from the position: 3 records for 5 areas gain ids 4 and 5. With 5 records for
    // 3 areas the loop starts at 6 and adds none.
    for (size_t id = records + 1; id <= areas; ++id)
        level.carParkObjects.push_back(
            std::make_shared<CarParkObjects>(CarParkObjects{int32_t(id), false}));
    engine::Log::Warning(
        name + ": " + std::to_string(records) + " parking records for " + std::to_string(areas) +
        " areas in the scene; " +
        (records > areas ? "dropped the ones past them" : "added the missing ones, not bought"));
    return true;
}

}  // namespace game
