#pragma once
// The build list and scene changes. A requested scene replaces the current one at the start of a
// later frame; the current scene keeps running until then.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class World;

// How to build one scene of the build list; `build` fills the (not yet live) scene and returns
// false, having logged why, when it cannot.
struct SceneSource {
    std::string name;
    std::function<bool(Scene&)> build;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void SetBuildList(std::vector<SceneSource> list) { buildList_ = std::move(list); }
    int sceneCountInBuildSettings() const { return int(buildList_.size()); }
    const SceneSource* source(int buildIndex) const;

    // Asynchronous: the change happens in step 2 of the next frame.
    void LoadSceneAsync(int buildIndex);
    bool loading() const { return pending_ >= 0; }
    // Frame step 2.
    void FinishPendingLoad();

    Scene* activeScene() const { return active_.get(); }
    // Objects that survive scene changes.
    Scene& persistentScene() { return *persistent_; }
    // Sources of copies: never live, never found by look-ups.
    Scene& templateScene() { return *templates_; }
    // The live scenes, for look-ups.
    template <class F>
    void ForEachLiveScene(F&& f) const {
        if (active_)
            f(*active_);
        f(*persistent_);
    }
    // Replaces the active scene with one built now (tests, boot).
    bool LoadSceneNow(int buildIndex);
    // Builds a scene of the build list aside and throws it away: false when it does not load.
    // `inspect`, when given, sees the built scene before it goes (nothing in it has woken).
    bool TryBuild(int buildIndex, const std::function<void(const Scene&)>& inspect = {});
    void UnloadAll();

private:
    World& world_;
    std::vector<SceneSource> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    int pending_ = -1;
};

}  // namespace engine
