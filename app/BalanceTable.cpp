/*
 * Formats level logs as a Markdown report and as the input of a money plot. BalanceMarkdown joins
 * an introduction, a summary row per level, a table of purchases per level and, if there are any
 * effects, the upgrade table. The income around a purchase is not stored in the log: IncomeRate
 * works it out from the running total in the samples, so it is as fine as their spacing. A
 * negative rate means that there was too little time to tell, and Rate turns it into a dash.
 */
#include "app/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/SvgPlot.h"

namespace app {
namespace {

constexpr double RATE_WINDOW = 60;      // seconds either side of a purchase
constexpr double SHORTEST_WINDOW = 15;  // shorter windows tell nothing

// Rounds to whole money. A small negative such as -0.3 would print as "-0", hence the replacement.
std::string Money(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return std::string(text) == "-0" ? "0" : text;
}

std::string Rate(double rate) {
    return rate < 0 ? "-" : Money(rate);
}

// Paid out by `time`, read from the samples (the last one at or before it).
double EarnedBy(const LevelLog& log, double time) {
    // Needs the samples in time order, since the loop stops at the first later one. With samples
    // at 10 and 11 seconds, asking for 10.5 gives the total at 10. Before the first sample the
    // answer is 0.
    double earned = 0;
    for (const MoneySample& s : log.samples) {
        if (s.time > time)
            break;
        earned = s.earned;
    }
    return earned;
}

// Money paid out per minute over the `seconds` before (negative) or after (positive) `time`;
// negative when the window is too short to tell.
double IncomeRate(const LevelLog& log, double time, double seconds) {
    // The window is cut to the level's own time. A purchase at 40 seconds looking back 60 gets 0
    // to 40, and the rate is divided by those 40 seconds, not by 60: 60 money earned in them is 90
    // per minute.
    const double from = std::max(0.0, std::min(time, time + seconds));
    const double to = std::min(log.endTime, std::max(time, time + seconds));
    // This also covers the time after "next level": that purchase is at the end of the log, so its
    // window has no length and the table shows a dash.
    if (to - from < SHORTEST_WINDOW)
        return -1;
    return (EarnedBy(log, to) - EarnedBy(log, from)) / (to - from) * 60;
}

// `cap` shows only for a level that was cut off. The first purchase is simply the front of the
// list, which is in time order.
std::string Summary(const LevelLog& log, double cap) {
    const std::string first = log.purchases.empty() ? "none" : ClockTime(log.purchases[0].time);
    const std::string next = log.finished ? ClockTime(log.endTime) : "not within " + ClockTime(cap);
    const double minutes = log.endTime / 60;
    return "| " + std::to_string(log.level) + " | " + first + " | " + next + " | " +
           Money(log.startMoney) + " | " + Money(log.earned) + " | " + std::to_string(log.payouts) +
           " | " + (minutes > 0 ? Money(log.earned / minutes) : "-") + " |\n";
}

// The column heads come from UPGRADE_SETUPS and the cells from incomePerMinute, so each effect
// must hold one rate per set-up, in the same order, or the numbers end up under the wrong heads.
std::string UpgradeEffects(const std::vector<UpgradeEffect>& effects, double seconds) {
    std::string out = "\n## What the upgrades earn\n\n";
    out += "Income per minute over " + ClockTime(seconds) +
           " of play with every area of the level open from the start, the next level out of "
           "reach and the roster and upgrade levels fixed (the bot only sends guards).\n\n";
    std::string rule = "|---:|";
    out += "| level |";
    for (const UpgradeSetup& setup : UPGRADE_SETUPS) {
        out += std::string(" ") + setup.name + " |";
        rule += "---:|";
    }
    out += "\n" + rule + "\n";
    for (const UpgradeEffect& effect : effects) {
        out += "| " + std::to_string(effect.level) + " |";
        for (double rate : effect.incomePerMinute)
            out += " " + Money(rate) + " |";
        out += "\n";
    }
    return out;
}

}  // namespace

// Rounds to whole seconds before splitting, so 59.6 becomes 1:00 and not 0:60. Minutes run on past
// the hour, as in 75:00, and a negative time shows as 0:00.
std::string ClockTime(double seconds) {
    const long long whole = std::llround(std::max(seconds, 0.0));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string BalanceMarkdown(const std::vector<LevelLog>& levels,
                            const std::vector<UpgradeEffect>& effects, const BalanceRunInfo& info) {
    std::string out = "# Balance report\n\n";
    out += "The autoplay bot played each level headless from a fresh data folder (assets `" +
           info.assets + "`, seed " + std::to_string(info.seed) + ", at most " +
           ClockTime(info.levelCapSeconds) +
           " of game time per level). Level 1 starts from the built-in record, tutorial "
           "included; each later level from the built-in record set to that level (tutorial "
           "done, the record's starting money). Times are game time since the level's scene "
           "opened (m:ss). Purchases are read from the game record each frame. Income per "
           "minute is the money paid out in the minute before and after a purchase.\n\n";
    out += "## Summary\n\n";
    out +=
        "| level | first purchase | next level | money at start | money earned | cars served | "
        "income per minute |\n";
    out += "|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelLog& log : levels)
        out += Summary(log, info.levelCapSeconds);
    for (const LevelLog& log : levels) {
        out += "\n## Level " + std::to_string(log.level) + "\n\n";
        out += "| time | bought | price | money after | income per minute before | after |\n";
        out += "|---:|---|---:|---:|---:|---:|\n";
        // The same function looks back with a negative window and ahead with a positive one.
        for (const BalancePurchase& p : log.purchases)
            out += "| " + ClockTime(p.time) + " | " + p.what + " | " + Money(p.price) + " | " +
                   Money(p.moneyAfter) + " | " + Rate(IncomeRate(log, p.time, -RATE_WINDOW)) +
                   " | " + Rate(IncomeRate(log, p.time, RATE_WINDOW)) + " |\n";
        // The money left is read from the last sample, which for a cut-off level is the one at its
        // end.
        if (!log.finished)
            out += "\nThe next level was not bought within " + ClockTime(info.levelCapSeconds) +
                   "; the level was cut off there with " +
                   Money(log.samples.empty() ? 0 : log.samples.back().money) + " money.\n";
    }
    if (!effects.empty())
        out += UpgradeEffects(effects, info.effectSeconds);
    return out;
}

// Each level becomes one line, with seconds turned into minutes for the axis: a sample at 90
// seconds is drawn at 1.5.
std::string MoneySvg(const std::vector<LevelLog>& levels) {
    std::vector<PlotSeries> series;
    for (const LevelLog& log : levels) {
        PlotSeries line{"Level " + std::to_string(log.level), {}};
        for (const MoneySample& s : log.samples)
            line.points.push_back({s.time / 60, s.money});
        series.push_back(std::move(line));
    }
    return SvgPlot({"Money over game time, per level", "game time since the level began (min)",
                    "money"},
                   std::move(series))
        .Write();
}

}  // namespace app
