/*
 * Changes scenes in two stages: LoadSceneAsync records an index, and FinishPendingLoad later
 * builds that scene and swaps it in. The new scene is built aside and not live, so a failed build
 * leaves the active one in place. Scenes hold raw pointers to their root objects, so the world is
 * told to destroy those objects before a Scene is dropped.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : world_(world),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)),
      templates_(std::make_unique<Scene>("Templates", -1, false)) {}

SceneManager::~SceneManager() = default;

const SceneSource* SceneManager::source(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size()))
        return nullptr;
    return &buildList_[size_t(buildIndex)];
}

void SceneManager::LoadSceneAsync(int buildIndex) {
    if (!source(buildIndex)) {
        Log::Error("no scene with build index " + std::to_string(buildIndex) +
                   " in the build list");
        return;
    }
    // The index has been checked above; a later request made before the change replaces this one.
    pending_ = buildIndex;
}

void SceneManager::FinishPendingLoad() {
    if (pending_ < 0)
        return;
    int index = pending_;
    // Cleared before loading, so that a request made while the new scene is built or activated is
    // kept for the next call.
    pending_ = -1;
    LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    const SceneSource* src = source(buildIndex);
    if (!src) {
        Log::Error("no scene with build index " + std::to_string(buildIndex) +
                   " in the build list");
        return false;
    }
    // Built aside first: a scene that fails to build leaves the current one running.
    auto next = std::make_unique<Scene>(src->name, buildIndex, false);
    if (!src->build(*next)) {
        Log::Error("scene \"" + src->name + "\" did not load; staying in the current scene");
        world_.DestroySceneObjects(*next);
        return false;
    }
    if (active_)
        world_.DestroySceneObjects(*active_);
    // Set before activation, so that look-ups through ForEachLiveScene already reach the new
    // scene.
    active_ = std::move(next);
    world_.ActivateScene(*active_);
    return true;
}

bool SceneManager::TryBuild(int buildIndex, const std::function<void(const Scene&)>& inspect) {
    const SceneSource* src = source(buildIndex);
    if (!src)
        return false;
    Scene aside(src->name, buildIndex, false);
    bool ok = src->build(aside);
    if (ok && inspect)
        inspect(aside);
    // Runs after a failed build too, which may have stopped with objects already made.
    world_.DestroySceneObjects(aside);
    return ok;
}

void SceneManager::UnloadAll() {
    pending_ = -1;
    if (active_)
        world_.DestroySceneObjects(*active_);
    world_.DestroySceneObjects(*persistent_);
}

}  // namespace engine
