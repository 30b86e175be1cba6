#pragma once
// The engine instance: objects, scenes, the clock, input and the frame loop.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

// Steps of the frame that engine modules fill in, in frame order.
enum class FramePhase { Physics, Pointer, Tweens, Animation, Render, Count };

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step() = 0;
};

// Pixels at each edge of the screen that a notch, rounded corners or the system's bars may cover;
// interface that must be seen and touched stays inside them.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// A facility of the world created on first use and destroyed after the scenes.
class WorldService {
public:
    virtual ~WorldService() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread: one at a time on each thread, each with its own objects.
    static World& Current();
    static World* CurrentOrNull();

    // Unique in the process, so that a handle of another world never reads here.
    uint32_t number() const { return number_; }

    // One frame of `realSeconds` (see docs/architecture.md for the order of its steps).
    void Step(double realSeconds);

    FrameClock& clock() { return clock_; }
    InputState& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    RandomStream& random() { return random_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float screenDpi() const { return screenDpi_; }
    void SetScreen(int width, int height, float dpi);
    const ScreenInsets& safeAreaInsets() const { return safeAreaInsets_; }
    void SetSafeAreaInsets(ScreenInsets insets) { safeAreaInsets_ = insets; }

    // A new object in the active scene, or under `parent`.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateGameObject(std::string name, Scene& scene);
    // A deep copy of `original` with references inside it re-pointed into the copy; Awake and
    // OnEnable run at once when the copy is active.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // A copy as a root of `scene` (a scene being built, for one).
    GameObject* Instantiate(const GameObject& original, Scene& scene);
    // Takes effect at the end of the frame in which `delay` seconds of game time have passed.
    void Destroy(Object* object, float delay = 0);
    void DontDestroyOnLoad(GameObject& object);

    // Components of active objects in the live scenes, in creation order; with
    // `includeInactive`, every one in the world, templates and inactive objects included.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (c && c->gameObject().activeInHierarchy())
                if (T* t = ComponentCast<T>(c))
                    return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && (includeInactive || c->gameObject().activeInHierarchy()))
                if (T* t = ComponentCast<T>(c))
                    out.push_back(t);
    }
    size_t objectCount() const { return objects_.size(); }
    // Every object of every scene, templates included, in storage order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    void AddFrameSystem(FramePhase phase, FrameSystem* system);
    void RemoveFrameSystem(FramePhase phase, FrameSystem* system);
    // Found by a number per service type, not by a search: some are asked for thousands of times
    // a frame. The number belongs to the type, drawn once in the process like its type record;
    // the services themselves are the world's.
    template <class S>
    S& Service() {
        static const size_t slot = NewServiceSlot();
        if (slot < serviceSlots_.size() && serviceSlots_[slot])
            return static_cast<S&>(*serviceSlots_[slot]);
        return static_cast<S&>(AddService(slot, std::make_unique<S>(*this)));
    }

    // The application was paused or resumed (sent to the background and back), or is closing.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    static size_t NewServiceSlot();
    WorldService& AddService(size_t slot, std::unique_ptr<WorldService> service);
    GameObject* NewObject(std::string name);
    void AddRoot(GameObject* go, Scene& scene);
    void RemoveRoot(GameObject* go);
    void SetSceneRecursive(GameObject* go, Scene* scene);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> c);
    void RunAwakeAndEnable(Component& c);
    void RunDisable(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ForgetComponent(Component& c);
    void CloseUpComponentLists();
    void FreeObject(GameObject* go);
    void ActivateScene(Scene& scene);
    void DestroySceneObjects(Scene& scene);
    void RunSystems(FramePhase phase);
    GameObject* CopyTree(const GameObject& original, RefRemap& remap,
                         std::vector<std::pair<const Component*, Component*>>& pairs);
    // The copy with its fields copied and references re-pointed, not yet placed in a scene.
    GameObject* MakeCopy(const GameObject& original);

    // First, so that the objects of every other member find their table until the last.
    uint32_t number_;
    ObjectTable objectTable_;
    RandomStream random_;
    FrameClock clock_;
    InputState input_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // The components whose type has an Update, and those with a LateUpdate, likewise.
    std::vector<Component*> updaters_, lateUpdaters_;
    size_t deadComponents_ = 0;
    std::vector<Handle> pendingStart_;
    struct PendingDestroy {
        Handle object;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<FrameSystem*> systems_[size_t(FramePhase::Count)];
    std::vector<std::unique_ptr<WorldService>> services_;  // in order of creation
    std::vector<WorldService*> serviceSlots_;              // by their type's slot
    SceneManager scenes_;
    int screenWidth_ = 1080, screenHeight_ = 1920;
    float screenDpi_ = 420;
    ScreenInsets safeAreaInsets_;
};

// Game-facing shorthands for the current world.
template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}
template <class T>
void FindObjectsOfType(std::vector<T*>& out) {
    World::Current().FindObjectsOfType<T>(out);
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(Object* object, float delay = 0) {
    World::Current().Destroy(object, delay);
}
inline void DontDestroyOnLoad(GameObject& object) {
    World::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
