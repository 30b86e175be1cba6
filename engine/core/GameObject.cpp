/*
 * Keeps each object's cached activity in step with its own flag, its parent and its scene, and the
 * scene's root list in step with parenting. SetActive and OnParentChanged both end in
 * RefreshActive, which compares the wanted state with activeInHierarchy_; on a change it runs
 * component callbacks through the World and then refreshes the children. Scene lookup by path is
 * defined here too.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}
GameObject::~GameObject() = default;

// Reads the parent's cached flag rather than walking up the tree, so a parent must be updated
// before its children. A root follows its scene, and without a scene it is inactive.
bool GameObject::ParentActive() const {
    if (const Transform* p = transform_.parent())
        return p->gameObject().activeInHierarchy_;
    return scene_ && scene_->live();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Under an inactive parent only this flag changes: RefreshActive finds the combined state
    // still false and runs no callbacks.
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    bool now = activeSelf_ && !destroying_ && ParentActive();
    if (now == activeInHierarchy_)
        return;
    if (now)
        Activate();
    else
        Deactivate();
}

void GameObject::Activate() {
    activeInHierarchy_ = true;
    World& world = World::Current();
    // Both the size and the flag are read again each turn, since a callback may add components or
    // deactivate this object.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
        world.RunAwakeAndEnable(*components_[i]);
    if (!activeInHierarchy_)
        return;
    // By index: a callback may change the children, and refreshing one twice does no harm.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().RefreshActive();
}

void GameObject::Deactivate() {
    // Cleared before the children are refreshed, as they read it through ParentActive.
    activeInHierarchy_ = false;
    World& world = World::Current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        world.RunDisable(c);
        world.scheduler().StopRoutines(c);
    }
    // By index: a callback may change the children, and refreshing one twice does no harm.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().RefreshActive();
}

void GameObject::OnParentChanged() {
    World& world = World::Current();
    if (Transform* p = transform_.parent()) {
        world.RemoveRoot(this);
        world.SetSceneRecursive(this, p->gameObject().scene_);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        if (std::find(roots.begin(), roots.end(), this) == roots.end())
            roots.push_back(this);
    }
    RefreshActive();
}

int GameObject::sceneRootIndex() const {
    if (!scene_)
        return 0;
    const auto& roots = scene_->roots();
    // An object missing from the list yields the number of roots.
    return int(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name_ + "/" + p;
    return p;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> c = type.create();
    c->type_ = &type;
    // Taken before the move below empties c.
    Component* raw = c.get();
    World& world = World::Current();
    world.AttachComponent(*this, std::move(c));
    if (activeInHierarchy_)
        world.RunAwakeAndEnable(*raw);
    return raw;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_)
        if (r->name() == first) {
            // For "a/b", a root named "a" is searched for "b"; if that fails, the loop goes on to
            // other roots of the same name.
            if (slash == std::string_view::npos)
                return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1)))
                return &t->gameObject();
        }
    return nullptr;
}

}  // namespace engine
