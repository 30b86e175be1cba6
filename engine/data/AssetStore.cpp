/*
 * Loads a record once per path and hands the same shared pointer to later callers. A request goes
 * from the cache through the path check and the file read to `make`, and a failure at any step
 * sets lastError_ and returns null.
 */
#include "engine/data/AssetStore.h"

#include "engine/data/AssetRoot.h"
#include "engine/platform/FileSystem.h"

namespace engine {

std::shared_ptr<void> AssetStore::LoadAs(const std::string& path, const std::type_info& type,
                                         Maker make) {
    lastError_.clear();
    if (auto it = loaded_.find(path); it != loaded_.end()) {
        // Load casts the void pointer without a check of its own, so a mismatch must stop here.
        if (*it->second.type == type)
            return it->second.asset;
        lastError_ = "asset \"" + path + "\" is already loaded as another type";
        return nullptr;
    }
    if (const char* bad = AssetRoot::Check(path)) {
        lastError_ = "asset path \"" + path + "\": " + bad;
        return nullptr;
    }
    std::optional<std::string> text = FileSystem::ReadFile(AssetRoot::Path(path));
    if (!text) {
        lastError_ = "asset \"" + path + "\" cannot be read";
        return nullptr;
    }
    std::string error;
    std::shared_ptr<void> asset = make(*text, error);
    if (!asset) {
        lastError_ = path + ": " + error;
        return nullptr;
    }
    // Only successes are kept, so a path that failed is tried again on the next request.
    loaded_.emplace(path, Entry{asset, &type});
    return asset;
}

}  // namespace engine
