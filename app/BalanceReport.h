#pragma once
// carpark --balance-report DIR: the autoplay bot plays every level headless, each from a fresh
// data folder of its own, while an observer notes the purchases from the game record; then, per
// level, short runs with every area open and fixed upgrades measure what each upgrade earns. The
// report goes to DIR as balance.md (tables) and money.svg (money over game time).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace app {

struct BalanceSettings {
    static constexpr uint64_t DEFAULT_SEED = 1;
    static constexpr double DEFAULT_LEVEL_CAP_SECONDS = 60 * 60;
    static constexpr double DEFAULT_EFFECT_SECONDS = 5 * 60;

    std::string outDir;
    uint64_t seed = DEFAULT_SEED;
    double levelCapSeconds = DEFAULT_LEVEL_CAP_SECONDS;  // a level not finished by then is cut off
    // Each upgrade set-up of UPGRADE_SETUPS is played this long per level; 0 leaves them out.
    double effectSeconds = DEFAULT_EFFECT_SECONDS;
    std::string assetsName;  // shown in the report
    // The plays run at once, a world on each thread: this many threads, or one per core when 0.
    unsigned threads = 0;
    // A fresh world with the build list, for each level's run; called on the plays' threads.
    std::function<std::unique_ptr<engine::World>()> makeWorld;
};

constexpr const char* BALANCE_TABLE_FILE = "balance.md";
constexpr const char* BALANCE_PLOT_FILE = "money.svg";

// Exit status: 0 the report is written (also when a level was cut off), 1 the folder cannot be
// written or the game cannot be played. Every problem is one line on stderr.
int RunBalanceReport(const BalanceSettings& settings);

}  // namespace app
