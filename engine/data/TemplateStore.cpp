/*
 * Loads template files into the World's template scene and caches their roots by path. A template
 * may include or refer to others, so Load re-enters itself through SceneFileLoader, and loading_
 * holds the chain of files being built at that moment. A root enters the cache only after its
 * whole file has been built.
 */
#include "engine/data/TemplateStore.h"

#include <algorithm>

#include "engine/data/AssetRoot.h"
#include "engine/data/SceneFileLoader.h"
#include "engine/platform/FileSystem.h"

namespace engine {

GameObject* TemplateStore::Load(const std::string& path, std::string& error) {
    // The cache holds handles, not pointers. If one no longer leads to an object, the file is
    // loaded again and the entry replaced.
    if (auto it = loaded_.find(path); it != loaded_.end())
        if (auto* root = static_cast<GameObject*>(ObjectTable::Get(it->second)))
            return root;
    if (const char* bad = AssetRoot::Check(path)) {
        error = "template path \"" + path + "\": " + bad;
        return nullptr;
    }
    // If a includes b and b includes a, the message reads "a -> b -> a". Tested before the depth
    // limit, so a cycle is reported as one.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        error = "template include cycle:";
        for (const std::string& p : loading_)
            error += " " + p + " ->";
        error += " " + path;
        return nullptr;
    }
    if (loading_.size() >= MAX_NESTING) {
        error =
            "templates nested deeper than " + std::to_string(MAX_NESTING) + " at \"" + path + "\"";
        return nullptr;
    }
    std::optional<std::string> text = FileSystem::ReadFile(AssetRoot::Path(path));
    if (!text) {
        error = "template \"" + path + "\" cannot be read";
        return nullptr;
    }
    Json doc;
    if (!ParseJson(*text, doc, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    // Must be on the chain before Build, which may call Load for nested templates, and come off on
    // failure too, or the next Load of this path would look like a cycle.
    loading_.push_back(path);
    SceneFileLoader loader(path);
    Scene& scene = world_.scenes().templateScene();
    bool ok = loader.Build(doc, scene);
    if (!ok) {
        error = loader.error();
    } else if (loader.roots().size() != 1) {
        ok = false;
        error = path + ": a template file holds exactly one top-level object";
    }
    loading_.pop_back();
    if (!ok) {
        // Never live and never cached, so gone for good at the end of the frame.
        for (GameObject* root : loader.roots())
            world_.Destroy(root);
        return nullptr;
    }
    GameObject* root = loader.roots().front();
    loaded_[path] = root->handle();
    return root;
}

// A linear search by handle, so its cost grows with the number of cached templates.
const std::string* TemplateStore::PathOf(const GameObject& root) const {
    for (const auto& [path, handle] : loaded_)
        if (handle == root.handle())
            return &path;
    return nullptr;
}

}  // namespace engine
