/*
 * Holds the one process-wide folder that asset paths hang from and turns a relative path into a
 * full one. Path runs Check first and joins only what passes, so a caller that wants the reason
 * for a refusal calls Check itself. Check looks at the text alone and never touches the disk.
 */
#include "engine/data/AssetRoot.h"

#ifndef CARPARK_ASSET_DIR
#define CARPARK_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

constexpr size_t MAX_PATH_LENGTH = 1024;

std::string& RootDir() {
    static std::string dir = CARPARK_ASSET_DIR;
    return dir;
}

}  // namespace

void AssetRoot::Set(std::string dir) {
    if (dir.empty())
        dir.push_back('.');  // never "" + "/" + path, which would be absolute
    // Path adds its own slash, so "assets//" is stored as "assets"; a lone "/" stays, because the
    // loop stops at one character.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    RootDir() = std::move(dir);
}

const std::string& AssetRoot::Dir() {
    return RootDir();
}

const char* AssetRoot::Check(std::string_view relative) {
    if (relative.empty())
        return "empty path";
    if (relative.size() > MAX_PATH_LENGTH)
        return "path too long";
    if (relative[0] == '/')
        return "absolute path";
    for (char c : relative) {
        if (c == '\\')
            return "backslash in path";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "control character in path";
    }
    size_t start = 0;
    // With `<=`, a trailing slash is seen too: for "a/" the second round starts at 2, the size,
    // and finds an empty segment.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        std::string_view segment = relative.substr(start, end - start);
        if (segment.empty())
            return "empty path segment";
        if (segment == "." || segment == "..")
            return "\".\" or \"..\" in path";
        start = end + 1;
    }
    return nullptr;
}

std::string AssetRoot::Path(std::string_view relative) {
    if (Check(relative))
        return {};
    return RootDir() + "/" + std::string(relative);
}

}  // namespace engine
