// Arbitrary bytes as a save file's text, on the authored game record: the load either refuses the
// text and leaves the record as it was, or salvages and repairs it so that the game's bounds hold,
// and what it then saves loads back, as it stands, to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/FileSystem.h"
#include "game/state/RecordRepair.h"
#include "game/state/SaveManager.h"

namespace {

constexpr int LEVELS_NEEDED = 3;

// The authored record, read once; each run starts from a copy of its own.
game::GameData BuiltIn() {
    static const game::GameData authored = [] {
        engine::Log::SetEcho(false);
        std::optional<std::string> text =
            engine::FileSystem::ReadFile(engine::AssetRoot::Path("data/GameData.json"));
        game::GameData d;
        std::string error;
        if (!text || !engine::OverwriteRecordFromJson(d, *text, error))
            std::abort();
        return d;
    }();
    return authored.Clone();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::GameData record = BuiltIn();
    const std::string before = engine::WriteRecordJson(record);
    std::string error;
    engine::SalvageReport report;
    if (!game::SaveManager::ApplySaveText(record, text, LEVELS_NEEDED, report, error)) {
        if (engine::WriteRecordJson(record) != before || error.empty())
            std::abort();
        engine::Log::Clear();
        return 0;
    }
    // Repaired once means nothing is left to repair.
    if (game::RecordRepair::Repair(record, *record.builtIn, LEVELS_NEEDED) != 0)
        std::abort();
    const std::string saved = engine::WriteRecordJson(record);
    game::GameData again = BuiltIn();
    engine::SalvageReport clean;
    if (!game::SaveManager::ApplySaveText(again, saved, LEVELS_NEEDED, clean, error) ||
        !clean.clean() || engine::WriteRecordJson(again) != saved)
        std::abort();
    engine::Log::Clear();
    return 0;
}
