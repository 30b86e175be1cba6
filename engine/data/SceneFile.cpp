/*
 * Turns scene text or a scene file into objects in a Scene by way of a SceneFileLoader.
 * LoadSceneFile checks the path, reads the text and hands it to LoadSceneText. Whichever of these
 * steps fails, its reason reaches the single log call at the end.
 */
#include "engine/data/SceneFile.h"

#include "engine/core/Log.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/SceneFileLoader.h"
#include "engine/platform/FileSystem.h"

namespace engine {

bool LoadSceneText(std::string_view text, const std::string& file, Scene& scene,
                   std::string& error) {
    try {
        Json doc;
        // The parser's message gets the file name added here, while the loader's error() already
        // starts with it.
        if (!ParseJson(text, doc, error)) {
            error = file + ": " + error;
            return false;
        }
        SceneFileLoader loader(file);
        if (loader.Build(doc, scene))
            return true;
        error = loader.error();
    } catch (const std::exception& e) {  // out of memory, in practice
        error = file + ": " + e.what();
    }
    return false;
}

bool LoadSceneFile(const std::string& path, Scene& scene) {
    std::string error;
    if (const char* bad = AssetRoot::Check(path)) {
        error = "scene path \"" + path + "\": " + bad;
    } else if (std::optional<std::string> text = FileSystem::ReadFile(AssetRoot::Path(path))) {
        if (LoadSceneText(*text, path, scene, error))
            return true;
    } else {
        error = path + ": cannot be read";
    }
    Log::Error(error);
    return false;
}

}  // namespace engine
