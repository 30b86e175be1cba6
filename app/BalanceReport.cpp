#include "app/BalanceReport.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "app/AssetPaths.h"
#include "app/BalanceObserver.h"
#include "app/BalanceTable.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "game/levels/GameManager.h"
#include "game/state/GameData.h"
#include "game/state/SaveManager.h"
#include "tools/autoplay/AutoPlayer.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The boot scene opens the level within a few frames; this is only a guard against a broken build.
constexpr double BOOT_LIMIT_SECONDS = 60;
constexpr size_t MOST_LOG_LINES_SHOWN = 20;

// The temporary folder under the report folder, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& parent) {
        std::string pattern = parent + "/.carpark-balance-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            error_ = std::strerror(errno);
    }
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

std::optional<game::GameData> ReadBuiltInRecord() {
    std::optional<std::string> text =
        engine::FileSystem::ReadFile(engine::AssetRoot::Path(GAME_RECORD));
    if (!text) {
        std::fprintf(stderr, "carpark: cannot read the built-in record %s\n", GAME_RECORD);
        return std::nullopt;
    }
    game::GameData record;
    std::string error;
    if (!engine::OverwriteRecordFromJson(record, *text, error)) {
        std::fprintf(stderr, "carpark: %s: %s\n", GAME_RECORD, error.c_str());
        return std::nullopt;
    }
    return record;
}

// The game's warnings and errors on this thread since the last call (the log's echo is off while
// the bot plays), as lines to show.
std::string LoggedProblems(const std::string& during) {
    std::string shown;
    size_t count = 0;
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.level != engine::LogLevel::Info && count++ < MOST_LOG_LINES_SHOWN)
            shown += "carpark: " + during + ": " + line.text + "\n";
    engine::Log::Clear();
    return shown;
}

// The record a player has on reaching `level`, with the record's own money.
game::GameData LevelStartRecord(const game::GameData& builtIn, int level) {
    game::GameData record = builtIn.Clone();
    record.isTutuorialDone = true;
    record.CurrentLevel = level;
    record.fakeLevel = level;
    return record;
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

// One play of a level from a data folder of its own, on a thread of its own.
struct Play {
    int level;
    std::string folder;
    double capSeconds;
    std::optional<LevelLog> log;  // none when the level never opened
    std::string problems;         // what the game logged, to show
};

// Plays `play.level` from `play.folder` for at most `play.capSeconds`.
void PlayLevel(const BalanceSettings& settings, Play& play) {
    const int level = play.level;
    const double capSeconds = play.capSeconds;
    engine::DataFolder::SetOverride(play.folder);  // this thread's folder
    std::unique_ptr<engine::World> world = settings.makeWorld();
    if (!world || !world->scenes().LoadSceneNow(0)) {
        world.reset();
        play.problems = LoggedProblems("level " + std::to_string(level));
        return;
    }
    world->random().Seed(settings.seed);
    LevelObserver observer(level);
    autoplay::AutoPlayer bot(*world);
    engine::HeadlessRunner runner(*world);
    runner.SetBeforeFrame([&] {
        const double now = world->clock().timeAsDouble();
        const engine::Scene* scene = world->scenes().activeScene();
        game::GameManager* manager = game::GameManager::Instance();
        if (scene && scene->buildIndex() == level && manager && manager->gameData)
            observer.Observe(*manager->gameData, now);
        if (observer.finished())
            return false;
        if (observer.started() && now - observer.startTime() >= capSeconds) {
            observer.Stop(now);
            return false;
        }
        return (observer.started() || now < BOOT_LIMIT_SECONDS) && bot.BeforeFrame();
    });
    runner.Run({});
    world.reset();  // its last save goes to the temporary folder too
    play.problems = LoggedProblems("level " + std::to_string(level));
    if (!observer.started())
        play.problems += "carpark: level " + std::to_string(level) + " did not open\n";
    else
        play.log = observer.log();
}

// Every play at once, a world on each thread; their problems shown in the order of the plays.
bool PlayAll(const BalanceSettings& settings, std::vector<Play>& plays) {
    unsigned threads = settings.threads ? settings.threads : std::thread::hardware_concurrency();
    threads = std::clamp(threads, 1u, unsigned(plays.size()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t i = next++; i < plays.size(); i = next++)
                PlayLevel(settings, plays[i]);
        });
    for (std::thread& worker : workers)
        worker.join();
    bool allOpened = true;
    for (const Play& play : plays) {
        std::fputs(play.problems.c_str(), stderr);
        allOpened = allOpened && play.log;
    }
    return allOpened;
}

bool Write(const std::string& dir, const char* name, const std::string& text) {
    const std::string path = dir + "/" + name;
    if (engine::FileSystem::WriteFileAtomic(path, text))
        return true;
    std::fprintf(stderr, "carpark: cannot write %s\n", path.c_str());
    return false;
}

// The save file the level's run starts from.
bool WriteSave(const std::string& folder, game::GameData record) {
    return Write(folder, game::SaveManager::FILE_NAME, engine::WriteRecordJson(record));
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
    std::fputs(LoggedProblems("setting up").c_str(), stderr);
    if (!builtIn || !probe)
        return 1;
    const int levels = probe->scenes().sceneCountInBuildSettings() - 1;
    probe.reset();
    if (levels < 1 || builtIn->levelData.size() < size_t(levels)) {
        std::fprintf(stderr, "carpark: %s has %zu level records for %d level scenes\n", GAME_RECORD,
                     builtIn->levelData.size(), std::max(levels, 0));
        return 1;
    }

    // The plays of whole levels, then per level those of the upgrade set-ups.
    std::vector<Play> plays;
    for (int level = 1; level <= levels; ++level) {
        const std::string folder = temp.path() + "/level" + std::to_string(level);
        fs::create_directory(folder, error);
        if (level > 1 && !WriteSave(folder, LevelStartRecord(*builtIn, level)))
            return 1;
        plays.push_back({level, folder, settings.levelCapSeconds, std::nullopt, {}});
    }
    for (int level = 1; settings.effectSeconds > 0 && level <= levels; ++level)
        for (size_t i = 0; i < std::size(UPGRADE_SETUPS); ++i) {
            const std::string folder =
                temp.path() + "/effect" + std::to_string(level) + "-" + std::to_string(i);
            fs::create_directory(folder, error);
            if (!WriteSave(folder, EffectRecord(*builtIn, level, UPGRADE_SETUPS[i])))
                return 1;
            plays.push_back({level, folder, settings.effectSeconds, std::nullopt, {}});
        }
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
    for (size_t p = size_t(levels); p < plays.size(); p += std::size(UPGRADE_SETUPS)) {
        UpgradeEffect effect{plays[p].level, {}};
        for (size_t i = 0; i < std::size(UPGRADE_SETUPS); ++i) {
            const LevelLog& log = *plays[p + i].log;
            effect.incomePerMinute.push_back(log.endTime > 0 ? log.earned / log.endTime * 60 : 0);
        }
        std::printf("level %d: upgrade set-ups played\n", effect.level);
        effects.push_back(std::move(effect));
    }
    const BalanceRunInfo info{settings.seed, settings.levelCapSeconds, settings.effectSeconds,
                              settings.assetsName};
    if (!Write(settings.outDir, BALANCE_TABLE_FILE, BalanceMarkdown(logs, effects, info)) ||
        !Write(settings.outDir, BALANCE_PLOT_FILE, MoneySvg(logs)))
        return 1;
    std::printf("balance report: %s/%s and %s/%s\n", settings.outDir.c_str(), BALANCE_TABLE_FILE,
                settings.outDir.c_str(), BALANCE_PLOT_FILE);
    return 0;
}

}  // namespace app
