#pragma once
// The build list file: {"scenes": ["scenes/Boot.json", ...], "layers": {"8": "Ground"},
// "tags": ["CarParkAreaColl", ...], "ignoreCollisions": [["Car", "Car"], ...]}. Layers, tags and
// the layer pairs the physics leaves out are optional.
#include <string>
#include <vector>

#include "engine/core/LayerCollisions.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Reads the build list at `path` (relative to the asset root) into one source per scene file (named
// by the file's stem, building the scene from it) and sets the layer names and known tags. False,
// with the reason logged, when the file is broken; then nothing is changed. `collisions`, when
// given, gets the layer pairs that meet (for the world's physics).
bool LoadBuildList(const std::string& path, std::vector<SceneSource>& out,
                   LayerCollisions* collisions = nullptr);

}  // namespace engine
