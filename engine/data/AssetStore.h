#pragma once
// Authored records shared by every field that names the same file: each is read once per World,
// with the overwrite rules, into a default record.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/data/RecordJson.h"

namespace engine {

class AssetStore final : public WorldService {
public:
    explicit AssetStore(World&) {}

    // The record at `path` (relative to the asset root), or null when it cannot be read; then
    // lastError() says why.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAs(path, typeid(T), &Make<T>));
    }
    const std::string& lastError() const { return lastError_; }

private:
    using Maker = std::shared_ptr<void> (*)(std::string_view text, std::string& error);
    template <class T>
    static std::shared_ptr<void> Make(std::string_view text, std::string& error) {
        auto record = std::make_shared<T>();
        if (!OverwriteRecordFromJson(*record, text, error))
            return nullptr;
        return record;
    }
    std::shared_ptr<void> LoadAs(const std::string& path, const std::type_info& type, Maker make);

    struct Entry {
        std::shared_ptr<void> asset;
        const std::type_info* type;
    };
    std::unordered_map<std::string, Entry> loaded_;
    std::string lastError_;
};

}  // namespace engine
