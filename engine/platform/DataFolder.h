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
    // Folder + '/' + fileName; nullopt (and a logged error) unless fileName is a plain name.
    static std::optional<std::string> Join(std::string_view fileName);
    static bool IsPlainFileName(std::string_view fileName);
};

}  // namespace engine
