/*
 * Holds an object's state and components and answers typed lookups over the object tree. The
 * object owns its components through unique_ptr, so the pointers handed out by AddComponent and
 * the lookups are borrowed. Searches go through components_ in order and follow the transform's
 * children or parents, while activity changes run from SetActive into the private refresh methods.
 * Component's lookup templates are defined at the end because they need the complete GameObject.
 */
#pragma once
// A scene object: name, tag, layer, activity, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // The object's own switch; activeInHierarchy also depends on its ancestors and scene, so this
    // can be true while that is false.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Path of names from the scene root, joined by '/'.
    std::string path() const;

    template <class T>
    T* AddComponent() {
        // The unchecked cast relies on the registry's entry for T creating a T.
        return static_cast<T*>(AddComponent(TypeRegistry::Of<T>()));
    }
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = ComponentCast<T>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        // Appends without clearing, so matches already in `out` stay.
        for (const auto& c : components_)
            if (T* t = ComponentCast<T>(c.get()))
                out.push_back(t);
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, as its descendants cannot be
        // active either.
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        // The recursion shares one list, so an object's matches come before those of its children.
        GetComponents(out);
        for (Transform* c : transform_.children())
            c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        // Activity is not checked here: inactive ancestors are searched too.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>())
                return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Called by Transform after a change of parent.
    void OnParentChanged();
    int sceneRootIndex() const;

private:
    friend class World;
    friend class Scene;

    bool ParentActive() const;
    void RefreshActive();
    void Activate();
    void Deactivate();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of RefreshActive; it starts false because a new object has no scene yet.
    bool activeInHierarchy_ = false;
    // Once set, RefreshActive works out inactive whatever activeSelf_ says.
    bool destroying_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;
    // Declared after transform_ and so destroyed before it: the transform still exists while
    // component destructors run.
    std::vector<std::unique_ptr<Component>> components_;
    size_t storageIndex_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    // gameObject_ is followed without a check, so the component must already belong to an object.
    // The same holds for the two lookups below.
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
