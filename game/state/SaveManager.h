#pragma once
// The save file: the whole game record as one line of JSON, "GameDatax1.txt" in the data folder.
#include <optional>
#include <string>
#include <string_view>

#include "game/state/GameData.h"

namespace game {

class SaveManager {
public:
    static constexpr const char* FILE_NAME = "GameDatax1.txt";
    // A save file that could not be read or parsed is kept here, beside it, replacing any older
    // one.
    static constexpr const char* DAMAGED_FILE_NAME = "GameDatax1.txt.damaged";

    // Writes the record to the save file atomically: a reader sees the old file or the new one.
    // False (logged) when the file could not be written.
    static bool SaveData(GameData& gameData);
    // Overwrites the record from the save file, then repairs what breaks the game's bounds from the
    // built-in record. Without a save file it writes the record to a new one and leaves it as it
    // is. A damaged file is kept aside, logged and otherwise ignored: the record in memory goes on
    // and the next save writes a good file. `levelsNeeded` is the number of level records the
    // caller reads (its level's position); the build's level scenes are always needed.
    static void LoadData(GameData& gameData, int levelsNeeded = 0);

    // LoadData's work on the file's text: overwrite, then repair. False, with `error` set and the
    // record unchanged, when the text is damaged.
    static bool ApplySaveText(GameData& gameData, std::string_view text, int levelsNeeded,
                              std::string& error);

    // The save file's path, or nullopt (logged) when the data folder is unusable.
    static std::optional<std::string> Path();
};

}  // namespace game
