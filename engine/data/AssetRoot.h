#pragma once
// The folder that asset paths (scenes, templates, records) are relative to. Paths come from data
// files, so only plain relative paths inside the folder are allowed: no absolute paths, no "." or
// ".." segments, no backslashes or control characters.
#include <string>
#include <string_view>

namespace engine {

class AssetRoot {
public:
    // Defaults to the source tree's assets folder; the command line may point elsewhere.
    static void Set(std::string dir);
    static const std::string& Dir();
    // The full path of `relative`, or "" when it is not a safe relative path.
    static std::string Path(std::string_view relative);
    // Null for a safe relative path, else what is wrong with it.
    static const char* Check(std::string_view relative);
};

}  // namespace engine
