#pragma once
// A field naming an authored record by file: {"asset": "data/GameData.json"} in a scene file. Every
// field naming the same file shares one record, loaded once per World.
#include <memory>
#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/data/AssetStore.h"

namespace engine {

template <class T>
class AssetRef final : public AssetRefBase {
public:
    const char* typeName() const override { return typeid(T).name(); }
    bool Bind(const std::string& path) override {
        World* world = World::CurrentOrNull();
        std::shared_ptr<T> asset = world ? world->Service<AssetStore>().Load<T>(path) : nullptr;
        if (!asset)
            return false;
        asset_ = std::move(asset);
        path_ = path;
        return true;
    }

    T* get() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }

private:
    std::shared_ptr<T> asset_;
};

}  // namespace engine
