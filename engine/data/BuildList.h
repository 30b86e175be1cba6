#pragma once
// The build list file: {"scenes": ["scenes/Boot.json", ...], "layers": {"8": "Ground"},
// "tags": ["CarParkAreaColl", ...]}. Layers and tags are optional.
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

// Reads the build list at `path` (relative to the asset root) into one source per scene file (named
// by the file's stem, building the scene from it) and sets the layer names and known tags. False,
// with the reason logged, when the file is broken; then nothing is changed.
bool LoadBuildList(const std::string& path, std::vector<SceneSource>& out);

}  // namespace engine
