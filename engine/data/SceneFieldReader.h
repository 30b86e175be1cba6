#pragma once
// Reads component fields from a scene file: strict about keys, and able to set references (object
// paths within the file, or {"template": path}), event bindings and assets.
#include "engine/data/JsonFieldReader.h"

namespace engine {

class SceneFileLoader;

class SceneFieldReader final : public JsonFieldReader {
public:
    explicit SceneFieldReader(const SceneFileLoader& file) : JsonFieldReader(true), file_(file) {}

    void Reference(const char* name, RefBase& ref, const RefKind& kind) override;
    void Calls(const char* name, std::vector<PersistentCall>& calls) override {
        EventCalls(name, calls, ArgKind::None);
    }
    void EventCalls(const char* name, std::vector<PersistentCall>& calls, ArgKind passes) override;
    void Asset(const char* name, AssetRefBase& asset) override;

private:
    bool Bind(const char* name, const Json& entry, ArgKind passes, PersistentCall& call);

    const SceneFileLoader& file_;
};

}  // namespace engine
