#include "game/state/SaveManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "game/state/RecordRepair.h"

namespace game {
namespace {

// Level scenes are build indices 1 and up; each needs its level record.
int LevelScenesInBuild() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? std::max(world->scenes().sceneCountInBuildSettings() - 1, 0) : 0;
}

// Writes the damaged file's text beside it, under the first name where a file can go.
std::optional<std::string> KeepAside(const std::string& text) {
    for (int spare = 0; spare <= SaveManager::DAMAGED_FILE_SPARES; ++spare) {
        std::string name = SaveManager::DAMAGED_FILE_NAME;
        if (spare > 0)
            name += "." + std::to_string(spare);
        std::optional<std::string> aside = engine::DataFolder::Join(name);
        if (!aside)
            return std::nullopt;
        // A folder or the like under that name cannot be replaced by a file.
        if (engine::FileSystem::PathExists(*aside) && !engine::FileSystem::FileExists(*aside))
            continue;
        if (engine::FileSystem::WriteFileAtomic(*aside, text))
            return aside;
    }
    return std::nullopt;
}

// The file cannot be kept aside: nothing may write over it until it can. Said once.
void Hold(GameData& gameData, const std::string& path, const std::string& why) {
    if (!gameData.saveFileHeld)
        engine::Log::Error("save file " + path + " " + why +
                           " and no copy of it could be kept; it is left as it is, and the game "
                           "goes on with the record in memory without saving until it can be kept");
    gameData.saveFileHeld = true;
}

// Tried before each save while the file is held; true once it is kept aside.
bool Release(GameData& gameData, const std::string& path) {
    std::string readError;
    std::optional<std::string> text = engine::FileSystem::ReadFile(path, readError);
    std::optional<std::string> aside = text ? KeepAside(*text) : std::nullopt;
    if (!aside)
        return false;
    engine::Log::Warning("save file " + path + " is kept as " + *aside + " at last; saving again");
    gameData.saveFileHeld = false;
    return true;
}

// The first load sees the record as authored; later repairs restore from that copy.
void RememberBuiltIn(GameData& gameData) {
    if (!gameData.builtIn)
        gameData.builtIn = std::make_shared<const GameData>(gameData.Clone());
}

}  // namespace

std::optional<std::string> SaveManager::Path() {
    return engine::DataFolder::Join(FILE_NAME);
}

bool SaveManager::SaveData(GameData& gameData) {
    std::optional<std::string> path = Path();
    if (!path || (gameData.saveFileHeld && !Release(gameData, *path)))
        return false;
    RecordRepair::BoundMoney(gameData);
    return engine::BackgroundWriter::Write(*path, engine::WriteRecordJson(gameData));
}

void SaveManager::LoadData(GameData& gameData, int levelsNeeded) {
    RememberBuiltIn(gameData);
    std::optional<std::string> path = Path();
    if (!path)
        return;
    engine::BackgroundWriter::Flush();  // the last save (the boot scene's) is what is read
    if (!engine::FileSystem::PathExists(*path)) {
        SaveData(gameData);
        return;
    }
    std::string readError;
    std::optional<std::string> text = engine::FileSystem::ReadFile(*path, readError);
    if (!text)
        return Hold(gameData, *path, "cannot be read (" + readError + ")");
    engine::SalvageReport report;
    std::string error;
    const bool applied = ApplySaveText(gameData, *text, levelsNeeded, report, error);
    if (applied && report.clean()) {
        gameData.saveFileHeld = false;
        return;
    }
    const std::string what = applied ? "partly damaged" : "damaged (" + error + ")";
    std::optional<std::string> aside = KeepAside(*text);
    if (!aside)
        return Hold(gameData, *path, "is " + what);
    gameData.saveFileHeld = false;
    for (const std::string& note : report.notes)
        engine::Log::Warning("save file " + *path + ": " + note);
    for (const std::string& field : report.restored)
        engine::Log::Warning("save file: " + field + "; restored from the built-in record");
    engine::Log::Error(
        "save file " + *path + " is " + what + "; kept a copy as " + *aside + "; " +
        (applied ? "going on with what it holds" : "going on with the game record in memory"));
    // The copy is safe: a good file replaces the damaged one now, so the next load reads it as it
    // stands instead of taking the copy again.
    SaveData(gameData);
}

bool SaveManager::ApplySaveText(GameData& gameData, std::string_view text, int levelsNeeded,
                                engine::SalvageReport& report, std::string& error) {
    RememberBuiltIn(gameData);
    if (!engine::SalvageRecordFromJson(gameData, *gameData.builtIn, text, report, error))
        return false;
    const int repaired = RecordRepair::Repair(gameData, *gameData.builtIn,
                                              std::max(levelsNeeded, LevelScenesInBuild()));
    if (repaired > 0)
        report.notes.push_back(std::to_string(repaired) +
                               " fields broke the game's bounds and were restored");
    return true;
}

}  // namespace game
