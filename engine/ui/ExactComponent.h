#pragma once
// A component of exactly type T, matched by its registered type instead of dynamic_cast: the
// pointer step looks up rectangles and canvases on many objects every frame.
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* GetExactComponent(const GameObject& go) {
    const ComponentType* type = &TypeRegistry::Of<T>();
    for (const auto& c : go.components())
        if (&c->type() == type)
            return static_cast<T*>(c.get());
    return nullptr;
}

// The nearest T at or above `go`.
template <class T>
T* GetExactComponentInParent(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (T* found = GetExactComponent<T>(t->gameObject()))
            return found;
    return nullptr;
}

}  // namespace engine
