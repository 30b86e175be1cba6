#include "game/state/SaveManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/RecordJson.h"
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

void KeepDamaged(const std::string& path, const std::string& why) {
    std::optional<std::string> aside = engine::DataFolder::Join(SaveManager::DAMAGED_FILE_NAME);
    bool kept = aside && engine::FileSystem::CopyFile(path, *aside);
    engine::Log::Error("save file " + path + " is damaged (" + why + "); " +
                       (kept ? "kept a copy as " + *aside : std::string("could not keep a copy")) +
                       "; going on with the game record in memory");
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
    return path && engine::FileSystem::WriteFileAtomic(*path, engine::WriteRecordJson(gameData));
}

void SaveManager::LoadData(GameData& gameData, int levelsNeeded) {
    RememberBuiltIn(gameData);
    std::optional<std::string> path = Path();
    if (!path)
        return;
    if (!engine::FileSystem::FileExists(*path)) {
        SaveData(gameData);
        return;
    }
    std::optional<std::string> text = engine::FileSystem::ReadFile(*path);
    if (!text)
        return KeepDamaged(*path, "it cannot be read");
    std::string error;
    if (!ApplySaveText(gameData, *text, levelsNeeded, error))
        KeepDamaged(*path, error);
}

bool SaveManager::ApplySaveText(GameData& gameData, std::string_view text, int levelsNeeded,
                                std::string& error) {
    RememberBuiltIn(gameData);
    if (!engine::OverwriteRecordFromJson(gameData, text, error))
        return false;
    RecordRepair::Repair(gameData, *gameData.builtIn, std::max(levelsNeeded, LevelScenesInBuild()));
    return true;
}

}  // namespace game
