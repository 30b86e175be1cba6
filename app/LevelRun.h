#pragma once
// What the balance report and the play check share: a throw-away folder for the save files, the
// built-in record and the records a run starts from, and one headless run of one level with the
// autoplay bot, watched frame by frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "game/state/GameData.h"

namespace app {

using WorldMaker = std::function<std::unique_ptr<engine::World>()>;

// A fresh folder under `parent`, removed with everything in it when this goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

// The built-in record; nothing (reported on stderr) when it cannot be read.
std::optional<game::GameData> ReadBuiltInRecord();
// The record a player has on reaching `level`, with the record's own money.
game::GameData LevelStartRecord(const game::GameData& builtIn, int level);
// Full play on `level`: every area bought, a full roster, some upgrades and some money.
game::GameData FullPlayRecord(const game::GameData& builtIn, int level);
// Writes `record` as the save file in `folder`; false (reported) when it cannot.
bool WriteSave(const std::string& folder, game::GameData record);
// Writes `text` to dir/name; false (reported) when it cannot.
bool WriteTextFile(const std::string& dir, const char* name, const std::string& text);

// Called before every frame while the level's scene is live, with game time since the level
// opened; false ends the run.
using LevelFrame =
    std::function<bool(engine::World& world, const game::GameData& record, double time)>;

struct LevelRunEnd {
    double time = 0;  // game seconds since the level opened
};

// Plays level `level` (its build index) headless with the bot, from the save in `folder` (none:
// a first game), seeded with `seed`, for at most `capSeconds` after the level opened. Nothing when
// the level never opened (reported).
std::optional<LevelRunEnd> PlayLevelHeadless(const WorldMaker& makeWorld, uint64_t seed, int level,
                                             const std::string& folder, double capSeconds,
                                             const LevelFrame& frame);

}  // namespace app
