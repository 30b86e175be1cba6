/*
 * Plays the levels in parallel without a window and condenses their logs into the two report
 * files. RunBalanceReport checks the output folder and the game data, then fills one list of
 * plays: first one per level, then a block of upgrade set-ups per level. PlayAll shares that list
 * out among worker threads, each play writing just its own entry. The results are afterwards found
 * by their position in the list, so the order in which plays are added must match the order in
 * which they are read.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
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

// The game's warnings and errors on this thread since the last call (the log's echo is off while
// the bot plays), as lines to show.
std::string LoggedProblems(const std::string& during) {
    // Lines below Warning do not use up the limit, because the count goes up just after the level
    // test has passed. The log is cleared at the end so that the next play on the same thread
    // starts with an empty one.
    std::string shown;
    size_t count = 0;
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.level >= engine::LogLevel::Warning && count++ < MOST_LOG_LINES_SHOWN)
            shown += "carpark: " + during + ": " + line.text + "\n";
    engine::Log::Clear();
    return shown;
}

// Every area of the level open, the next level out of reach, the roster and upgrades fixed.
game::GameData EffectRecord(const game::GameData& builtIn, int level, const UpgradeSetup& setup) {
    // `level` must have a record, as it is used as an index here without a check.
    game::GameData record = LevelStartRecord(builtIn, level);
    game::LevelData& levelRecord = record.levelData[size_t(level - 1)];
    for (auto& area : levelRecord.carParkObjects)
        if (area)
            area->isBought = true;
    // The largest 32-bit price keeps the next level from being bought, which would end the
    // measurement early and reset the counters.
    levelRecord.nextLevelNeededMoney = std::numeric_limits<int32_t>::max();
    game::DataFloatAndInts& counters = record.dataFloatAndInts;
    counters.totalMoney = 0;
    counters.stickmanCount = setup.guards;
    counters.speedLevel = setup.speed;
    counters.incomeLevel = setup.income;
    return record;
}

// One play of a level from a data folder of its own, on a thread of its own.
struct Play {
    int level;
    std::string folder;
    double capSeconds;
    std::optional<LevelLog> log;  // none when the level never opened
    std::string problems;         // what the game logged, to show
};

// The callback returns false once the observer has seen the next level bought, which ends the run
// before its time cap.
void PlayLevel(const BalanceSettings& settings, Play& play) {
    LevelObserver observer(play.level);
    std::optional<LevelRunEnd> end = PlayLevelHeadless(
        settings.makeWorld, settings.seed, play.level, play.folder, play.capSeconds,
        [&](engine::World& world, const game::GameData& record, double) {
            observer.Observe(record, world.clock().timeAsDouble());
            return !observer.finished();
        });
    // Collected before the early return, so a level that did not open still tells why.
    play.problems = LoggedProblems("level " + std::to_string(play.level));
    if (!end)
        return;
    // Stop subtracts the start time again, so the log of a level that was cut off ends at
    // end->time. For a finished level the call changes nothing.
    observer.Stop(observer.startTime() + end->time);
    play.log = observer.log();
}

// Every play at once, a world on each thread; their problems shown in the order of the plays.
bool PlayAll(const BalanceSettings& settings, std::vector<Play>& plays) {
    // hardware_concurrency may return 0, which the clamp raises to 1. The upper bound must be at
    // least 1 too, so `plays` must not be empty; the caller sees to that by requiring at least one
    // level.
    unsigned threads = settings.threads ? settings.threads : std::thread::hardware_concurrency();
    threads = std::clamp(threads, 1u, unsigned(plays.size()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic counter gives each index to one thread only, so the entries need no lock.
            // The list must not grow or shrink while the workers run.
            for (size_t i = next++; i < plays.size(); i = next++)
                PlayLevel(settings, plays[i]);
        });
    // The logs and problems may be read only after the join, when no worker writes to them any
    // more.
    for (std::thread& worker : workers)
        worker.join();
    bool allOpened = true;
    for (const Play& play : plays) {
        std::fputs(play.problems.c_str(), stderr);
        allOpened = allOpened && play.log;
    }
    return allOpened;
}

}  // namespace

int RunBalanceReport(const BalanceSettings& settings) {
    std::error_code error;
    // A folder that already exists is no error here. The second test catches a path that exists
    // but is something else.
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
    // Both are tried before either is tested, so the problems of both are shown in one go.
    std::optional<game::GameData> builtIn = ReadBuiltInRecord();
    std::unique_ptr<engine::World> probe = settings.makeWorld ? settings.makeWorld() : nullptr;
    std::fputs(LoggedProblems("setting up").c_str(), stderr);
    if (!builtIn || !probe)
        return 1;
    // Build index 0 is not a level: a build list of 11 scenes has 10 levels, at indices 1 to 10.
    const int levels = probe->scenes().sceneCountInBuildSettings() - 1;
    probe.reset();
    if (levels < 1 || builtIn->levelData.size() < size_t(levels)) {
        std::fprintf(stderr, "carpark: %s has %zu level records for %d level scenes\n", GAME_RECORD,
                     builtIn->levelData.size(), std::max(levels, 0));
        return 1;
    }

    // The plays of whole levels, then per level those of the upgrade set-ups.
    std::vector<Play> plays;
    // Level 1 gets no save file and so starts from the built-in record as it is. The play of level
    // n lands at index n - 1.
    for (int level = 1; level <= levels; ++level) {
        const std::string folder = temp.path() + "/level" + std::to_string(level);
        fs::create_directory(folder, error);
        if (level > 1 && !WriteSave(folder, LevelStartRecord(*builtIn, level)))
            return 1;
        plays.push_back({level, folder, settings.levelCapSeconds, std::nullopt, {}});
    }
    // The set-ups follow in blocks: with 10 levels and 8 set-ups, those of level 2 are at 18 to
    // 25. At 0 effect seconds no such play is added, and the report has no upgrade section.
    for (int level = 1; settings.effectSeconds > 0 && level <= levels; ++level)
        for (size_t i = 0; i < std::size(UPGRADE_SETUPS); ++i) {
            const std::string folder =
                temp.path() + "/effect" + std::to_string(level) + "-" + std::to_string(i);
            fs::create_directory(folder, error);
            if (!WriteSave(folder, EffectRecord(*builtIn, level, UPGRADE_SETUPS[i])))
                return 1;
            plays.push_back({level, folder, settings.effectSeconds, std::nullopt, {}});
        }
    // Past this point every play has a log, which the dereferences below rely on.
    if (!PlayAll(settings, plays))
        return 1;

    std::vector<LevelLog> logs;
    for (int level = 1; level <= levels; ++level) {
        LevelLog& log = *plays[size_t(level - 1)].log;
        std::printf("level %d: %s at %s of game time\n", level,
                    log.finished ? "next level bought" : "cut off", ClockTime(log.endTime).c_str());
        logs.push_back(std::move(log));
    }
    std::vector<UpgradeEffect> effects;
    // Starts behind the whole-level plays and steps one block of set-ups at a time.
    for (size_t p = size_t(levels); p < plays.size(); p += std::size(UPGRADE_SETUPS)) {
        UpgradeEffect effect{plays[p].level, {}};
        for (size_t i = 0; i < std::size(UPGRADE_SETUPS); ++i) {
            const LevelLog& log = *plays[p + i].log;
            // Money per second times 60: 450 earned in 300 seconds is 90 per minute. A log of no
            // length gives 0 instead of a division by zero.
            effect.incomePerMinute.push_back(log.endTime > 0 ? log.earned / log.endTime * 60 : 0);
        }
        std::printf("level %d: upgrade set-ups played\n", effect.level);
        effects.push_back(std::move(effect));
    }
    const BalanceRunInfo info{settings.seed, settings.levelCapSeconds, settings.effectSeconds,
                              settings.assetsName};
    // The plot is written only if the table was.
    if (!WriteTextFile(settings.outDir, BALANCE_TABLE_FILE, BalanceMarkdown(logs, effects, info)) ||
        !WriteTextFile(settings.outDir, BALANCE_PLOT_FILE, MoneySvg(logs)))
        return 1;
    std::printf("balance report: %s/%s and %s/%s\n", settings.outDir.c_str(), BALANCE_TABLE_FILE,
                settings.outDir.c_str(), BALANCE_PLOT_FILE);
    return 0;
}

}  // namespace app
