#pragma once
// The balance report's two files, made from the level logs: a Markdown table and a money plot.
#include <cstdint>
#include <string>
#include <vector>

#include "app/BalanceObserver.h"

namespace app {

struct BalanceRunInfo {
    uint64_t seed = 0;
    double levelCapSeconds = 0;
    std::string assets;
};

// Game time as m:ss.
std::string ClockTime(double seconds);
// Money paid out per minute over the `seconds` before (negative) or after (positive) `time`;
// negative when the window is too short to tell.
double IncomeRate(const LevelLog& log, double time, double seconds);

std::string BalanceMarkdown(const std::vector<LevelLog>& levels, const BalanceRunInfo& info);
std::string MoneySvg(const std::vector<LevelLog>& levels);

}  // namespace app
