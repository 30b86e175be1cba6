#pragma once
// Watches one level being played through the game record, as the player sees it (areas bought,
// guards, upgrade levels, the level number, the money), and notes each purchase with its price,
// each payout and the money over time.
#include <string>
#include <vector>

#include "game/state/GameData.h"

namespace app {

struct BalancePurchase {
    double time = 0;  // game seconds since the level began
    std::string what;
    float price = 0;
    float moneyAfter = 0;
};

struct MoneySample {
    double time = 0;
    float money = 0;
    double earned = 0;  // paid out since the level began
};

struct LevelLog {
    int level = 0;
    float startMoney = 0;
    std::vector<BalancePurchase> purchases;  // in time order; the last is "next level" if bought
    std::vector<MoneySample> samples;        // once a second, and on both sides of each purchase
    bool finished = false;                   // the next level was bought
    double endTime = 0;                      // when it was bought, or when the level was cut off
    double earned = 0;
    int payouts = 0;  // money rises; each is one served car (two in one frame count once)
};

class LevelObserver {
public:
    static constexpr double SAMPLE_SECONDS = 1;

    // `level`: the 1-based position of the level's record in levelData.
    explicit LevelObserver(int level) { log_.level = level; }

    // Once before every frame while the level's scene is live; `now` is game time.
    void Observe(const game::GameData& record, double now);
    // The level was cut off at `now` without being finished.
    void Stop(double now);

    bool started() const { return started_; }
    double startTime() const { return start_; }
    bool finished() const { return log_.finished; }
    const LevelLog& log() const { return log_; }

private:
    struct Seen {
        std::vector<bool> bought;
        int guards = 0;
        int speed = 0;
        int income = 0;
        int fakeLevel = 0;
        float money = 0;
    };
    // Fills `seen` in place: its list keeps its room, so a frame allocates nothing.
    static void Look(const game::GameData& record, int level, Seen& seen);
    void Note(double time, std::string what, float price, float moneyBefore, float moneyAfter);

    LevelLog log_;
    Seen last_;
    Seen seen_;
    bool started_ = false;
    double start_ = 0;
    double nextSample_ = 0;
};

}  // namespace app
