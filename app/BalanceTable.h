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
    double effectSeconds = 0;
    std::string assets;
};

// A fixed roster and upgrade levels, played with every area of a level open.
struct UpgradeSetup {
    const char* name;
    int guards;
    int speed;
    int income;
};

inline constexpr UpgradeSetup UPGRADE_SETUPS[] = {
    {"1 guard", 1, 1, 1},
    {"2 guards", 2, 1, 1},
    {"3 guards", 3, 1, 1},
    {"5 guards", 5, 1, 1},
    {"2 guards, speed 5", 2, 5, 1},
    {"2 guards, speed 10", 2, 10, 1},
    {"2 guards, income 5", 2, 1, 5},
    {"2 guards, income 10", 2, 1, 10},
};

struct UpgradeEffect {
    int level = 0;
    std::vector<double> incomePerMinute;  // by set-up, in UPGRADE_SETUPS order
};

// Game time as m:ss.
std::string ClockTime(double seconds);

// `effects` may be empty: the upgrade section is then left out.
std::string BalanceMarkdown(const std::vector<LevelLog>& levels,
                            const std::vector<UpgradeEffect>& effects, const BalanceRunInfo& info);
std::string MoneySvg(const std::vector<LevelLog>& levels);

}  // namespace app
