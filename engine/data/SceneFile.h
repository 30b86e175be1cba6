#pragma once
// Scene files: JSON object trees with components, their fields and template instances (see
// docs/modules/data.md for the format).
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Builds the scene file at `path` (relative to the asset root) into `scene`, which is not live yet:
// the World wakes it afterwards. False, with the reason logged, when anything in the file is wrong;
// the objects made so far stay in `scene` for its owner to destroy (the SceneManager does).
bool LoadSceneFile(const std::string& path, Scene& scene);
// The same from text; `file` names it in errors. Does not log.
bool LoadSceneText(std::string_view text, const std::string& file, Scene& scene,
                   std::string& error);

}  // namespace engine
