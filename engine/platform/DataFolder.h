#pragma once
// Where the game keeps files across runs: a flag's override, else the XDG data folder.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // An empty path drops the override and goes back to the default location.
    static void SetOverride(std::string_view path);
    // The folder, created (with its parents) the first time it is asked for.
    static const std::string& Path();
    // Resolves and creates the folder now; false, with `error` set, when it is not a folder that
    // can be made (a file, a path under a file, a place where folders cannot be made).
    static bool Prepare(std::string& error);
    // Folder + '/' + fileName; nullopt (and a logged error) unless fileName is a plain name.
    static std::optional<std::string> Join(std::string_view fileName);
    static bool IsPlainFileName(std::string_view fileName);
};

}  // namespace engine
