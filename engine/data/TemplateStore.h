#pragma once
// Template files, loaded into the World's template scene once per World and cached by path. A
// template file is a scene file with exactly one top-level object, its root.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class TemplateStore final : public WorldService {
public:
    // Templates may include templates; deeper chains than this are refused.
    static constexpr size_t MAX_NESTING = 16;

    explicit TemplateStore(World& world) : world_(world) {}

    // The root of the template at `path` (relative to the asset root), or null with `error` set.
    // A template that fails leaves nothing behind in the template scene after the frame ends.
    GameObject* Load(const std::string& path, std::string& error);
    // The file a template root came from, or null for any other object.
    const std::string* PathOf(const GameObject& root) const;

private:
    World& world_;
    std::unordered_map<std::string, Handle> loaded_;
    std::vector<std::string> loading_;  // the chain being loaded, to catch include cycles
};

}  // namespace engine
