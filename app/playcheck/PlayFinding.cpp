/*
 * Gives each rule its printed name and gathers one run's findings, keeping the details of the
 * first few per rule while counting them all.
 */
#include "app/playcheck/PlayFinding.h"

#include <cstdio>

namespace app {

// The switch has no default, so a compiler can warn when a new rule is left out; "?" is for a
// value outside the enum.
const char* RuleName(PlayRule rule) {
    switch (rule) {
        case PlayRule::Jump:
            return "jump";
        case PlayRule::LeftGround:
            return "left-ground";
        case PlayRule::LeftBounds:
            return "left-bounds";
        case PlayRule::CarsOverlap:
            return "cars-overlap";
        case PlayRule::CarOverGuard:
            return "car-over-guard";
        case PlayRule::HoldingOutside:
            return "holding-outside-volume";
        case PlayRule::CoinAway:
            return "coin-away-from-area";
        case PlayRule::StarvedArea:
            return "starved-area";
        case PlayRule::CarTooOld:
            return "car-too-old";
        case PlayRule::ObjectsGrowing:
            return "objects-growing";
        case PlayRule::HudOffScreen:
            return "hud-off-screen";
        case PlayRule::HudOffSafeArea:
            return "hud-off-safe-area";
        case PlayRule::HudOverlap:
            return "hud-overlap";
        case PlayRule::HudSmallTarget:
            return "hud-small-target";
        case PlayRule::HudSmallText:
            return "hud-small-text";
        case PlayRule::LogProblem:
            return "log-problem";
        case PlayRule::DebugLogLine:
            return "debug-log-line";
    }
    return "?";
}

void PlayFindings::Add(PlayRule rule, double time, std::string object, std::string figure) {
    // The count rises even when the finding is not kept. With a limit of 5, counts 0 to 4 are kept
    // and the sixth finding only raises the count.
    if (counts_[size_t(rule)]++ < MOST_KEPT_PER_RULE)
        kept_.push_back({rule, time, std::move(object), std::move(figure)});
}

void PlayFindings::AddOnce(PlayRule rule, double time, std::string object, std::string figure) {
    // The insert copies `object`, which is moved from only afterwards. Repeats are not counted
    // either, and the first figure stands.
    if (once_.insert({rule, object}).second)
        Add(rule, time, std::move(object), std::move(figure));
}

std::string Figure(double value, int digits) {
    char text[64];
    // The precision comes from `digits`: 12.345 with 1 gives "12.3". Text longer than the buffer
    // is cut, not overrun.
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace app
