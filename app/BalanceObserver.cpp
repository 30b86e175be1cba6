/*
 * Rebuilds a level's history by comparing snapshots of the game record. The first Observe stores a
 * baseline; each later call takes a new snapshot, books the differences from the previous one as
 * purchases or payouts, and then makes the new one the baseline. Prices come from the record's
 * lists, because the money counter shows just the net change between two calls. Once the next
 * level is bought the log is closed, and both Observe and Stop leave it unchanged.
 */
#include "app/BalanceObserver.h"

#include <utility>

#include "game/state/ListEntry.h"

namespace app {

// A level without a record leaves the list empty, and a null area counts as not bought, which
// keeps index i on area i + 1.
void LevelObserver::Look(const game::GameData& record, int level, Seen& seen) {
    seen.bought.clear();
    if (level >= 1 && size_t(level) <= record.levelData.size())
        for (const auto& area : record.levelData[size_t(level - 1)].carParkObjects)
            seen.bought.push_back(area && area->isBought);
    const game::DataFloatAndInts& counters = record.dataFloatAndInts;
    seen.guards = counters.stickmanCount;
    seen.speed = counters.speedLevel;
    seen.income = counters.incomeLevel;
    seen.fakeLevel = record.fakeLevel;
    seen.money = counters.totalMoney;
}

void LevelObserver::Observe(const game::GameData& record, double now) {
    if (log_.finished)
        return;
    Look(record, log_.level, seen_);
    const Seen& seen = seen_;
    if (!started_) {
        started_ = true;
        start_ = now;
        last_ = seen;
        log_.startMoney = seen.money;
        log_.samples.push_back({0, seen.money, 0});
        nextSample_ = SAMPLE_SECONDS;
        return;
    }
    const double time = now - start_;
    const game::DataLists& lists = record.dataLists;
    // Money only rises through payouts; every purchase lowers it by the listed price.
    float paid = 0;
    if (seen.fakeLevel > last_.fakeLevel) {
        // The next level was bought; the counters fell back to 1 with it, so they are not read.
        const float price =
            size_t(log_.level) <= record.levelData.size()
                ? float(record.levelData[size_t(log_.level - 1)].nextLevelNeededMoney)
                : 0;
        paid += price;
        Note(time, "next level", price, last_.money, seen.money);
        log_.finished = true;
        log_.endTime = time;
    } else {
        for (size_t i = 0; i < seen.bought.size() && i < last_.bought.size(); ++i)
            if (seen.bought[i] && !last_.bought[i]) {
                const float price = game::EntryAt(lists.carAreaPriceList, int(i) + 1).value_or(0);
                paid += price;
                Note(time, "area " + std::to_string(i + 1), price, last_.money, seen.money);
            }
        const struct {
            int before, after;
            const std::vector<float>& prices;
            const char* name;
        } counters[] = {{last_.guards, seen.guards, lists.stickmanPriceList, "guard "},
                        {last_.speed, seen.speed, lists.speedPriceList, "speed level "},
                        {last_.income, seen.income, lists.incomePriceList, "income level "}};
        // A counter may rise by several steps between two calls, and each step is noted on its
        // own: guards going from 1 to 3 give "guard 2" at entry 1 and "guard 3" at entry 2.
        for (const auto& c : counters)
            for (int level = c.before; level < c.after; ++level) {
                const float price = game::EntryAt(c.prices, level).value_or(0);
                paid += price;
                Note(time, c.name + std::to_string(level + 1), price, last_.money, seen.money);
            }
    }
    // Adding the prices back separates income from spending: 100 before, a purchase of 50 and 70
    // after give 70 + 50 - 100 = 20 paid out. The small threshold below keeps float rounding from
    // counting as a payout.
    const float rise = seen.money + paid - last_.money;
    if (rise > 0.001f) {
        log_.earned += rise;
        ++log_.payouts;
    }
    // Note took its samples before this frame's payout was added to the total, so a finished level
    // gets one more sample that includes it.
    if (time >= nextSample_ || log_.finished) {
        log_.samples.push_back({time, seen.money, log_.earned});
        nextSample_ = time + SAMPLE_SECONDS;
    }
    std::swap(last_, seen_);
}

void LevelObserver::Note(double time, std::string what, float price, float moneyBefore,
                         float moneyAfter) {
    // The step in the money line: the level just before, then just after.
    if (log_.samples.empty() || log_.samples.back().time < time)
        log_.samples.push_back({time, moneyBefore, log_.earned});
    log_.samples.push_back({time, moneyAfter, log_.earned});
    log_.purchases.push_back({time, std::move(what), price, moneyAfter});
}

// The closing sample carries the money line to the cut-off even when the last regular sample is
// older.
void LevelObserver::Stop(double now) {
    if (log_.finished)
        return;
    log_.endTime = started_ ? now - start_ : 0;
    if (started_ && (log_.samples.empty() || log_.samples.back().time < log_.endTime))
        log_.samples.push_back({log_.endTime, last_.money, log_.earned});
}

}  // namespace app
