// The web build's entry: the saved progress is read from IndexedDB first, then the game starts in
// the browser's frame loop.
#include <emscripten.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/web/StateQuery.h"
#include "app/web/WebGame.h"
#include "app/web/WebPage.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"

namespace {

// Where --preload-file puts the assets, and where IndexedDB is mounted.
constexpr const char* ASSET_FOLDER = "/assets";
constexpr const char* SOUND_FOLDER = "/assets/sounds";
constexpr const char* DATA_FOLDER = "/carpark";

std::unique_ptr<app::WebGame> g_game;  // lives as long as the page

// Log lines reach the console at their own level (the numbering of carpark_web_log).
static_assert(int(engine::LogLevel::Debug) == 0 && int(engine::LogLevel::Error) == 3);
void LogToConsole(engine::LogLevel level, std::string_view text) {
    std::string line(text);
    carpark_web_log(int(level), line.c_str());
}

void OnStorageReady(int loaded) {
    if (!loaded)
        engine::Log::Warning("saved progress could not be read; playing without it");
    g_game = std::make_unique<app::WebGame>();
    g_game->Start();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* carpark_query(const char* what) {
    static std::string answer;
    answer = app::QueryState(g_game ? g_game->world() : nullptr, what ? what : "");
    return answer.c_str();
}

// What the last frame cost the renderer, as JSON text (for the browser test and benchmark).
extern "C" EMSCRIPTEN_KEEPALIVE const char* carpark_render_stats() {
    static std::string answer;
    engine::Json out = engine::Json::object();
    out["drawCalls"] = g_game ? g_game->drawCalls() : 0;
    out["samples"] = g_game ? g_game->samples() : 0;
    answer = out.dump();
    return answer.c_str();
}

int main() {
    engine::Log::SetSink(LogToConsole);
    engine::Log::SetVerbose(carpark_web_verbose() != 0);
    engine::AssetRoot::Set(ASSET_FOLDER);
    engine::AudioClips::SetFolder(SOUND_FOLDER);
    engine::DataFolder::SetOverride(DATA_FOLDER);
    engine::Random::InitState(
        uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::FileSystem::SetChangeListener(carpark_web_persist_storage);
    carpark_web_mount_storage(engine::DataFolder::Path().c_str(), OnStorageReady);
    return 0;
}
