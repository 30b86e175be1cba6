#pragma once
// The save file: the whole game record as one line of JSON, "GameDatax1.txt" in the data folder.
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/RecordSalvage.h"
#include "game/state/GameData.h"

namespace game {

class SaveManager {
public:
    static constexpr const char* FILE_NAME = "GameDatax1.txt";
    // A save file that could not be read as it stands is kept here, beside it, replacing any older
    // copy; when nothing can be written under this name, under the same name with ".1" to ".9".
    static constexpr const char* DAMAGED_FILE_NAME = "GameDatax1.txt.damaged";
    static constexpr int DAMAGED_FILE_SPARES = 9;

    // Writes the record to the save file atomically (a reader sees the old file or the new one),
    // through engine::BackgroundWriter: off the main thread in the game. False (logged) when the
    // file could not be written at once, and while a save file that could not be kept aside is in
    // the way (each call tries again to keep it).
    static bool SaveData(GameData& gameData);
    // Overwrites the record from the save file, field by field, then repairs what breaks the
    // game's bounds from the built-in record. Without a save file it writes the record to a new
    // one and leaves it as it is. Saves still being written are finished first. A damaged file is
    // kept aside and logged once; what it still holds is read (the rest comes from the built-in
    // record) and saved at once. A file that cannot be kept aside is never written over.
    // `levelsNeeded` is the number of level records the caller reads (its level's position); the
    // build's level scenes are always needed.
    static void LoadData(GameData& gameData, int levelsNeeded = 0);

    // LoadData's work on the file's text: salvage, then repair. False, with `error` set and the
    // record unchanged, when the text holds no record at all; `report` says what was salvaged.
    static bool ApplySaveText(GameData& gameData, std::string_view text, int levelsNeeded,
                              engine::SalvageReport& report, std::string& error);

    // The save file's path, or nullopt (logged) when the data folder is unusable.
    static std::optional<std::string> Path();
};

}  // namespace game
