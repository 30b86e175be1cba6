#pragma once
// A JSON picture of the live objects (the active scene, then the persistent one), for tests, the
// autoplay bot and `--dump`: each object's path, activity, tag, layer, world position and
// components with their fields. References print as object paths (template roots as {"template":
// path}).
#include <string>

#include "engine/data/Json.h"

namespace engine {

class World;

// {"scenes": [{"name": "Level1", "objects": [{"path": "GameManager", "activeSelf": true,
//   "activeInHierarchy": true, "tag": "Untagged", "layer": "Default", "position": [0.0, 0.0, 0.0],
//   "components": [{"type": "GameManager", "enabled": true, "fields": {...}}]}, ...]}, ...]}
Json DumpScenes(World& world);
// The same as text, indented by two spaces when `pretty`.
std::string DumpScenesText(World& world, bool pretty);

}  // namespace engine
