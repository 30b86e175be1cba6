#pragma once
// The base of managers that exist once per scene, reached through Instance(). The accessor finds
// the manager in the live scenes, remembers it and finds the new one after a scene change destroyed
// the old. It never creates a manager and never keeps one alive.
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

inline constexpr const char* SINGLETON_DUPLICATE_ERROR =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the Init scene and destroying all instances";

template <class T>
class Singleton : public engine::Component {
public:
    // The T of the live scenes, or null. With duplicates, the first call after a search logs the
    // error and yields null; later calls yield the one that search stored.
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> hold(_lock);
        // A weak handle: it reads as null once the manager's object is destroyed.
        if (T* live = _instance.get())
            return live;
        engine::World* world = engine::World::CurrentOrNull();
        if (!world)
            return nullptr;
        _instance = world->FindObjectOfType<T>();
        if (_instance.get() && CountLive(*world) > 1) {
            engine::Log::Error(SINGLETON_DUPLICATE_ERROR);
            return nullptr;
        }
        return _instance.get();
    }

private:
    static size_t CountLive(engine::World& world) {
        std::vector<T*> found;
        world.FindObjectsOfType<T>(found);
        return found.size();
    }

    // Re-entrant: a manager's lookup may itself reach another manager through its accessor.
    // Per thread, as each thread runs its own world.
    static inline thread_local std::recursive_mutex _lock;
    static inline thread_local engine::Ref<T> _instance;
};

}  // namespace game
