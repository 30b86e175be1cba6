/*
 * Chooses the folder for the game's files, creates it and builds paths inside it. Prepare settles
 * the choice once into g_path, and g_resolved keeps it until SetOverride clears the flag. Path
 * runs Prepare only while nothing is settled, and Join goes through Path after checking the name.
 * All of this state is per thread.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr std::string_view GAME_NAME = "carpark";

// Per thread, as each thread runs its own world on its own folder; set before the world is made.
thread_local std::string g_override;
thread_local std::string g_path;
thread_local bool g_resolved = false;

// XDG says relative values are to be ignored, as if unset.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::string DefaultPath() {
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME"))
        return std::string(xdg) + "/" + std::string(GAME_NAME);
    if (const char* home = AbsoluteEnv("HOME"))
        return std::string(home) + "/.local/share/" + std::string(GAME_NAME);
    Log::Warning("neither XDG_DATA_HOME nor HOME is set; keeping game data in ./carpark");
    return std::string(GAME_NAME);
}

std::string WithoutTrailingSlashes(std::string path) {
    // Stops at one character so that the root stays \"/\"; \"/data//\" becomes \"/data\".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
}  // namespace

void DataFolder::SetOverride(std::string_view path) {
    g_override = WithoutTrailingSlashes(std::string(path));
    g_resolved = false;
}

bool DataFolder::Prepare(std::string& error) {
    if (!g_resolved) {
        g_path = g_override.empty() ? DefaultPath() : g_override;
        g_resolved = true;
    }
    std::error_code code;
    // Runs on every Prepare, even with the path settled, so a folder deleted meanwhile is made
    // again; Path alone doesn't do that.
    std::filesystem::create_directories(g_path, code);
    if (!code && !std::filesystem::is_directory(g_path, code))
        code = std::make_error_code(std::errc::not_a_directory);
    if (code) {
        error = "cannot create data folder " + g_path + ": " + code.message();
        return false;
    }
    return true;
}

const std::string& DataFolder::Path() {
    if (g_resolved)
        return g_path;
    std::string error;
    // Prepare marks the path as settled even when the folder can't be made, so the error is logged
    // here once and later calls return the same path.
    if (!Prepare(error))
        Log::Error(error);
    return g_path;
}

bool DataFolder::IsPlainFileName(std::string_view fileName) {
    // The explicit length of 3 keeps the NUL in the set, where a plain literal would end before
    // it. \"save.json\" passes; \"a/b\" and \"..\" don't.
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> DataFolder::Join(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        Log::Error("refusing data file name \"" + std::string(fileName.substr(0, 200)) +
                   "\": not a plain file name");
        return std::nullopt;
    }
    return Path() + "/" + std::string(fileName);
}

}  // namespace engine
