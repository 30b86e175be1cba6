#pragma once
// One thing a player would see go wrong, found while the bot plays a level: which rule, when,
// on which object, and the figure that broke it.
#include <array>
#include <set>
#include <string>
#include <vector>

namespace app {

enum class PlayRule {
    Jump,            // moved farther in one frame than its speed allows
    LeftGround,      // a car or guard above or below the ground
    LeftBounds,      // a car or guard outside the level
    CarsOverlap,     // two cars' bodies overlap
    CarOverGuard,    // a car overlaps a guard that is not serving it
    HoldingOutside,  // a guard holds its area from outside the area's parking volume
    CoinAway,        // a payout's coin starts away from the paid area
    StarvedArea,     // a bought area gets far fewer cars than the others
    CarTooOld,       // a car outlives the longest honest life of a car
    ObjectsGrowing,  // the live objects keep growing in steady play
    HudOffScreen,    // a HUD element crosses the screen's edge
    HudOffSafeArea,  // a HUD element reaches under a notch or a rounded corner
    HudOverlap,      // two HUD elements overlap
    HudSmallTarget,  // a button or a switch too small for a finger
    HudSmallText,    // a label too small to read
    LogProblem,      // a warning or an error in the log
    DebugLogLine,    // a debug line in the player's log
};
constexpr int PLAY_RULE_COUNT = int(PlayRule::DebugLogLine) + 1;

const char* RuleName(PlayRule rule);

struct PlayFinding {
    PlayRule rule;
    double time = 0;     // game seconds since the level opened
    std::string object;  // the object's path, or what the rule looked at
    std::string figure;  // what was measured, against what it may be
};

// The findings of one run: the first few of each rule, and how many there were in all.
class PlayFindings {
public:
    static constexpr int MOST_KEPT_PER_RULE = 5;

    void Add(PlayRule rule, double time, std::string object, std::string figure);
    // The same, unless this rule already found this object.
    void AddOnce(PlayRule rule, double time, std::string object, std::string figure);
    const std::vector<PlayFinding>& kept() const { return kept_; }
    int count(PlayRule rule) const { return counts_[size_t(rule)]; }
    bool empty() const { return kept_.empty(); }

private:
    std::vector<PlayFinding> kept_;
    std::array<int, PLAY_RULE_COUNT> counts_{};
    std::set<std::pair<PlayRule, std::string>> once_;
};

// "1.23" with `digits` decimals, for the figures.
std::string Figure(double value, int digits = 2);

}  // namespace app
