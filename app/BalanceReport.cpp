#include "app/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "app/AssetPaths.h"
#include "app/BalanceObserver.h"
#include "app/BalanceTable.h"
#include "app/LevelRun.h"
#include "engine/core/Log.h"
#include "game/state/GameData.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr size_t MOST_LOG_LINES_SHOWN = 20;

// The game's warnings and errors since the last call (the log's echo is off while the bot plays).
void ShowLoggedProblems(const std::string& during) {
    size_t shown = 0;
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.level >= engine::LogLevel::Warning && shown++ < MOST_LOG_LINES_SHOWN)
            std::fprintf(stderr, "carpark: %s: %s\n", during.c_str(), line.text.c_str());
    engine::Log::Clear();
}

// Every area of the level open, the next level out of reach, the roster and upgrades fixed.
game::GameData EffectRecord(const game::GameData& builtIn, int level, const UpgradeSetup& setup) {
    game::GameData record = LevelStartRecord(builtIn, level);
    game::LevelData& levelRecord = record.levelData[size_t(level - 1)];
    for (auto& area : levelRecord.carParkObjects)
        if (area)
            area->isBought = true;
    levelRecord.nextLevelNeededMoney = std::numeric_limits<int32_t>::max();
    game::DataFloatAndInts& counters = record.dataFloatAndInts;
    counters.totalMoney = 0;
    counters.stickmanCount = setup.guards;
    counters.speedLevel = setup.speed;
    counters.incomeLevel = setup.income;
    return record;
}

// Plays level `level` from the data folder `folder` for at most `capSeconds`; nullopt when the
// level never opened.
std::optional<LevelLog> PlayLevel(const BalanceSettings& settings, int level,
                                  const std::string& folder, double capSeconds) {
    LevelObserver observer(level);
    std::optional<LevelRunEnd> end =
        PlayLevelHeadless(settings.makeWorld, settings.seed, level, folder, capSeconds,
                          [&](engine::World& world, const game::GameData& record, double) {
                              observer.Observe(record, world.clock().timeAsDouble());
                              return !observer.finished();
                          });
    ShowLoggedProblems("level " + std::to_string(level));
    if (!end)
        return std::nullopt;
    observer.Stop(observer.startTime() + end->time);
    return observer.log();
}

}  // namespace

int RunBalanceReport(const BalanceSettings& settings) {
    std::error_code error;
    fs::create_directories(settings.outDir, error);
    if (error || !fs::is_directory(settings.outDir, error)) {
        std::fprintf(stderr, "carpark: cannot make the report folder %s: %s\n",
                     settings.outDir.c_str(),
                     error ? error.message().c_str() : "it is not a folder");
        return 1;
    }
    TempFolder temp(settings.outDir);
    if (temp.path().empty()) {
        std::fprintf(stderr, "carpark: cannot write into the report folder %s: %s\n",
                     settings.outDir.c_str(), temp.error().c_str());
        return 1;
    }
    std::optional<game::GameData> builtIn = ReadBuiltInRecord();
    std::unique_ptr<engine::World> probe = settings.makeWorld ? settings.makeWorld() : nullptr;
    ShowLoggedProblems("setting up");
    if (!builtIn || !probe)
        return 1;
    const int levels = probe->scenes().sceneCountInBuildSettings() - 1;
    probe.reset();
    if (levels < 1 || builtIn->levelData.size() < size_t(levels)) {
        std::fprintf(stderr, "carpark: %s has %zu level records for %d level scenes\n", GAME_RECORD,
                     builtIn->levelData.size(), std::max(levels, 0));
        return 1;
    }

    std::vector<LevelLog> logs;
    for (int level = 1; level <= levels; ++level) {
        const std::string folder = temp.path() + "/level" + std::to_string(level);
        fs::create_directory(folder, error);
        if (level > 1 && !WriteSave(folder, LevelStartRecord(*builtIn, level)))
            return 1;
        std::optional<LevelLog> log = PlayLevel(settings, level, folder, settings.levelCapSeconds);
        if (!log)
            return 1;
        std::printf("level %d: %s at %s of game time\n", level,
                    log->finished ? "next level bought" : "cut off",
                    ClockTime(log->endTime).c_str());
        logs.push_back(std::move(*log));
    }
    std::vector<UpgradeEffect> effects;
    for (int level = 1; settings.effectSeconds > 0 && level <= levels; ++level) {
        UpgradeEffect effect{level, {}};
        for (size_t i = 0; i < std::size(UPGRADE_SETUPS); ++i) {
            const UpgradeSetup& setup = UPGRADE_SETUPS[i];
            const std::string folder =
                temp.path() + "/effect" + std::to_string(level) + "-" + std::to_string(i);
            fs::create_directory(folder, error);
            if (!WriteSave(folder, EffectRecord(*builtIn, level, setup)))
                return 1;
            std::optional<LevelLog> log =
                PlayLevel(settings, level, folder, settings.effectSeconds);
            if (!log)
                return 1;
            effect.incomePerMinute.push_back(log->endTime > 0 ? log->earned / log->endTime * 60
                                                              : 0);
        }
        std::printf("level %d: upgrade set-ups played\n", level);
        effects.push_back(std::move(effect));
    }
    const BalanceRunInfo info{settings.seed, settings.levelCapSeconds, settings.effectSeconds,
                              settings.assetsName};
    if (!WriteTextFile(settings.outDir, BALANCE_TABLE_FILE, BalanceMarkdown(logs, effects, info)) ||
        !WriteTextFile(settings.outDir, BALANCE_PLOT_FILE, MoneySvg(logs)))
        return 1;
    std::printf("balance report: %s/%s and %s/%s\n", settings.outDir.c_str(), BALANCE_TABLE_FILE,
                settings.outDir.c_str(), BALANCE_PLOT_FILE);
    return 0;
}

}  // namespace app
