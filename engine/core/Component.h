#pragma once
// The base of every component: its enable flag, its callbacks and the timers it owns.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Coroutine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    // Inline: curves and followers ask for it millions of times an hour.
    Transform& transform() const { return *transform_; }
    const ComponentType& type() const { return *type_; }
    // "<Type> on <path>: ", the start of a log line about this component.
    std::string LogPrefix() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled on an active object, with OnEnable run.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait; it stops when this object is deactivated or
    // destroyed.
    void StartCoroutine(Coroutine routine);
    // Calls of a listed operation by name, in game time.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    // Messages from engine modules. Triggers reach components of active objects.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // gameObject_'s, set with it
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroying_ = false;
    bool pendingStart_ = false;
    uint32_t updateSlot_ = 0;  // in the world's lists: all components, updaters, late updaters
    uint32_t updaterSlot_ = 0;
    uint32_t lateUpdaterSlot_ = 0;
    int timers_ = 0;  // coroutines and delayed calls held by the scheduler
};

// dynamic_cast<T*>(c) for a component class T, answered once per component type and then read
// from the type record (a component's dynamic type is the class its type record creates): look-ups
// by type over many components skip the hierarchy walk and name compares of a failing cast.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        static const size_t target = TypeRegistry::NewCastTarget();
        if (target >= ComponentType::CAST_TARGETS)
            return dynamic_cast<T*>(c);
        std::atomic<uint8_t>& known = c->type().isA[target];
        if (uint8_t is = known.load(std::memory_order_relaxed))
            return is == 1 ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        known.store(t ? 1 : 2, std::memory_order_relaxed);
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace engine
