/*
 * Prepares the files a bot run starts from and then plays one level in a simulated world. The
 * record helpers chain: the built-in record is read from JSON, cloned into a level start, and
 * optionally raised to full play before being written as a save. The level run points the
 * process-wide data folder at that save, boots scene 0 and lets a per-frame callback decide when
 * to stop. Because the folder override and the random state are global, runs must follow one
 * another, not overlap.
 */
#include "app/LevelRun.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/AssetPaths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "game/levels/GameManager.h"
#include "game/state/SaveManager.h"
#include "tools/autoplay/AutoPlayer.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The boot scene opens the level within a few frames; this is only a guard against a broken build.
constexpr double BOOT_LIMIT_SECONDS = 60;

// Full play as tools/dev/make_save.py writes it for the screenshots: guards, speed and income
// well into their lists, money for a few more buys.
constexpr int FULL_GUARDS = 8;
constexpr int FULL_SPEED_LEVEL = 4;
constexpr int FULL_INCOME_LEVEL = 3;
constexpr float FULL_MONEY = 640;

}  // namespace

// mkdtemp replaces the six X characters in place, so it needs a writable buffer. On failure path_
// stays empty and error_ holds the system's text, which is how a caller tells the two apart.
TempFolder::TempFolder(const std::string& parent) {
    std::string pattern = parent + "/.carpark-run-XXXXXX";
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    else
        error_ = std::strerror(errno);
}

TempFolder::~TempFolder() {
    if (!path_.empty()) {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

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

game::GameData LevelStartRecord(const game::GameData& builtIn, int level) {
    // FullPlayRecord writes through the area pointers of this result, so it must not share them
    // with builtIn.
    game::GameData record = builtIn.Clone();
    record.isTutuorialDone = true;
    record.CurrentLevel = level;
    record.fakeLevel = level;
    return record;
}

// Levels count from 1 and the index is not checked: level 3 edits levelData[2], so level must lie
// between 1 and levelData.size().
game::GameData FullPlayRecord(const game::GameData& builtIn, int level) {
    game::GameData record = LevelStartRecord(builtIn, level);
    record.dataBools.isFirstPlay = false;
    for (auto& area : record.levelData[size_t(level - 1)].carParkObjects)
        if (area)
            area->isBought = true;
    game::DataFloatAndInts& counters = record.dataFloatAndInts;
    counters.stickmanCount = FULL_GUARDS;
    counters.speedLevel = FULL_SPEED_LEVEL;
    counters.incomeLevel = FULL_INCOME_LEVEL;
    counters.totalMoney = FULL_MONEY;
    return record;
}

bool WriteTextFile(const std::string& dir, const char* name, const std::string& text) {
    const std::string path = dir + "/" + name;
    if (engine::FileSystem::WriteFileAtomic(path, text))
        return true;
    std::fprintf(stderr, "carpark: cannot write %s\n", path.c_str());
    return false;
}

bool WriteSave(const std::string& folder, game::GameData record) {
    return WriteTextFile(folder, game::SaveManager::FILE_NAME, engine::WriteRecordJson(record));
}

std::optional<LevelRunEnd> PlayLevelHeadless(const WorldMaker& makeWorld, uint64_t seed, int level,
                                             const std::string& folder, double capSeconds,
                                             const LevelFrame& frame) {
    // The folder and the seed are set before the world is made, so that anything it reads or draws
    // while being built already uses them.
    engine::DataFolder::SetOverride(folder);
    engine::Random::InitState(seed);
    std::unique_ptr<engine::World> world = makeWorld ? makeWorld() : nullptr;
    if (!world || !world->scenes().LoadSceneNow(0)) {
        engine::DataFolder::SetOverride("");
        return std::nullopt;
    }
    autoplay::AutoPlayer bot(*world);
    engine::HeadlessRunner runner(*world);
    bool opened = false;
    double start = 0;
    double end = 0;
    runner.SetBeforeFrame([&] {
        const double now = world->clock().timeAsDouble();
        const engine::Scene* scene = world->scenes().activeScene();
        game::GameManager* manager = game::GameManager::Instance();
        const bool live = scene && scene->buildIndex() == level && manager && manager->gameData;
        // Latches the first live frame, so start is fixed once: a level opened at 2.5 s gives end
        // = 10 at clock time 12.5.
        if (live && !opened) {
            opened = true;
            start = now;
        }
        if (opened) {
            end = now - start;
            // Testing live first keeps the dereference of manager->gameData valid. The opening
            // frame reaches the callback with time 0.
            if (!live || end >= capSeconds || !frame(*world, *manager->gameData, end))
                return false;
        } else if (now >= BOOT_LIMIT_SECONDS) {
            return false;
        }
        return bot.BeforeFrame();
    });
    runner.Run({});
    // The bot and the runner still refer to the world, so neither may be used after this. The
    // folder override stays until the flush is done.
    world.reset();  // its last save goes to the folder too
    engine::BackgroundWriter::Flush();  // on disk before the folder goes
    engine::DataFolder::SetOverride("");
    if (!opened) {
        std::fprintf(stderr, "carpark: level %d did not open\n", level);
        return std::nullopt;
    }
    return LevelRunEnd{end};
}

}  // namespace app
