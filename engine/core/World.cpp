/*
 * Owns the game objects, scenes and services of one world and drives them through each frame. Step
 * fixes the order: clock, starts, systems, updates, routines, rendering, and last the destroys
 * queued during the frame. Creation and copying build and place an object before its components
 * wake. Callbacks may add or destroy objects at nearly any point, so loops go by index or by
 * handle, and destroyed components leave null slots in the update lists until these are closed up.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Each thread has its own current world. The constant initializer means a read needs no first-use
// setup.
constinit thread_local World* t_current = nullptr;

// Atomic because worlds may be made on several threads at once. The first number is 1.
uint32_t NewWorldNumber() {
    static std::atomic<uint32_t> last{0};
    return ++last;
}
}  // namespace

World::World()
    : number_(NewWorldNumber()),
      objectTable_(number_),
      random_(Random::StartOfNewWorld()),
      scheduler_(clock_),
      scenes_(*this) {
    // The members above are built before this is set, so their constructors cannot reach this
    // world through Current().
    assert(!t_current && "one world at a time on a thread");
    t_current = this;
    ObjectTable::current_ = &objectTable_;
}

World::~World() {
    scenes_.UnloadAll();
    // Whatever is left (templates, the persistent scene) goes without callbacks of its own kind.
    while (!objects_.empty()) {
        // The last object stored may be a child, so climb to its root and destroy the whole tree.
        // FreeObject shrinks objects_, which ends the loop.
        GameObject* go = objects_.back().get();
        while (go->transform().parent())
            go = &go->transform().parent()->gameObject();
        DestroyObjectNow(go);
    }
    // Services go after the objects, so OnDestroy callbacks can still use them.
    services_.clear();
    serviceSlots_.clear();
    // Kept until now because destroying objects looks up handles and counts hierarchy changes
    // through the current table.
    t_current = nullptr;
    ObjectTable::current_ = &ObjectTable::none_;
}

// Slot numbers are shared by the whole process: a slot is the same index into serviceSlots_ in
// every world.
size_t World::NewServiceSlot() {
    static std::atomic<size_t> slots{0};
    return slots++;
}

WorldService& World::AddService(size_t slot, std::unique_ptr<WorldService> service) {
    // Slots may be filled in any order: adding slot 5 to a table of 2 makes it 6 long, with 2 to 4
    // null.
    if (serviceSlots_.size() <= slot)
        serviceSlots_.resize(slot + 1);
    serviceSlots_[slot] = service.get();
    services_.push_back(std::move(service));
    return *services_.back();
}

// Needs a world on this thread. CurrentOrNull is for callers that may have none.
World& World::Current() {
    assert(t_current && "no world");
    return *t_current;
}
World* World::CurrentOrNull() {
    return t_current;
}

void World::SetScreen(int width, int height, float dpi) {
    screenWidth_ = width;
    screenHeight_ = height;
    screenDpi_ = dpi;
}

// ---- the frame -------------------------------------------------------------------------------

void World::Step(double realSeconds) {
    // First, so that everything in the frame reads the same time.
    clock_.Advance(realSeconds);  // 1
    input_.BeginFrame();
    scenes_.FinishPendingLoad();      // 2
    RunStarts();                      // 3
    RunSystems(FramePhase::Physics);  // 4
    RunSystems(FramePhase::Pointer);  // 5
    RunUpdates();                     // 6
    scheduler_.RunDue();
    RunSystems(FramePhase::Tweens);  // 7
    RunSystems(FramePhase::Animation);
    RunLateUpdates();
    RunSystems(FramePhase::Render);  // 8
    scheduler_.RunEndOfFrame();      // 9
    // Last, so an object destroyed without delay during the frame stays usable until the frame's
    // other steps are done.
    ProcessDestroys();
}

void World::RunSystems(FramePhase phase) {
    auto& list = systems_[size_t(phase)];
    // The size is read again each turn, so a system added by another in this phase still steps in
    // this pass.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Step();
}

void World::AddFrameSystem(FramePhase phase, FrameSystem* system) {
    // The pointer is not owned: the system must be removed before it is freed.
    systems_[size_t(phase)].push_back(system);
}

void World::RemoveFrameSystem(FramePhase phase, FrameSystem* system) {
    auto& list = systems_[size_t(phase)];
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

void World::QueueStart(Component& c) {
    // pendingStart_ keeps a component that is disabled and enabled again from being queued twice.
    if (c.started_ || c.pendingStart_)
        return;
    c.pendingStart_ = true;
    pendingStart_.push_back(c.handle());
}

void World::RunStarts() {
    // Components that go live during these Starts wait for the next frame.
    std::vector<Handle> batch;
    batch.swap(pendingStart_);
    for (Handle h : batch) {
        auto* c = static_cast<Component*>(ObjectTable::Get(h));
        if (!c)
            continue;
        // Cleared before the live_ check, so a component that is disabled now can be queued again
        // when enabled.
        c->pendingStart_ = false;
        if (c->started_)
            continue;
        if (!c->live_)
            continue;  // starts when it is next enabled
        // Set before the call, so that disabling and enabling inside Start does not queue a second
        // one.
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates() {
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        // Slots of destroyed components are null. Components attached during this walk are reached
        // too, but are passed over until RunStarts has started them.
        if (c && c->live_ && c->started_)
            c->Update();
    }
}

void World::RunLateUpdates() {
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->live_ && c->started_)
            c->LateUpdate();
    }
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::NewObject(std::string name) {
    auto go = std::make_unique<GameObject>(std::move(name));
    // Its own position in objects_, which lets FreeObject remove it without a search.
    go->storageIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    return objects_.back().get();
}

// Wakes nothing: callers that want activation call RefreshActive afterwards.
void World::AddRoot(GameObject* go, Scene& scene) {
    scene.roots_.push_back(go);
    SetSceneRecursive(go, &scene);
}

void World::RemoveRoot(GameObject* go) {
    // A copy not yet placed has no scene and is in no root list.
    if (!go->scene_)
        return;
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
}

void World::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (Transform* c : go->transform().children())
        SetSceneRecursive(&c->gameObject(), scene);
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    if (!parent && !scenes_.activeScene())
        return CreateGameObject(std::move(name), scenes_.persistentScene());
    GameObject* go = NewObject(std::move(name));
    if (parent) {
        // Set before SetParent, which ends by calling OnParentChanged on the object.
        go->scene_ = parent->gameObject().scene_;
        go->transform().SetParent(parent, false);
    } else {
        AddRoot(go, *scenes_.activeScene());
        go->RefreshActive();
    }
    return go;
}

GameObject* World::CreateGameObject(std::string name, Scene& scene) {
    GameObject* go = NewObject(std::move(name));
    AddRoot(go, scene);
    go->RefreshActive();
    return go;
}

// The game object owns the component, while the world's lists hold plain pointers and the
// component remembers its slot in each. type_ must be set beforehand, as it decides which lists it
// joins.
void World::AttachComponent(GameObject& go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = &go;
    raw->transform_ = &go.transform();
    raw->updateSlot_ = uint32_t(components_.size());
    components_.push_back(raw);
    if (raw->type_->hasUpdate) {
        raw->updaterSlot_ = uint32_t(updaters_.size());
        updaters_.push_back(raw);
    }
    if (raw->type_->hasLateUpdate) {
        raw->lateUpdaterSlot_ = uint32_t(lateUpdaters_.size());
        lateUpdaters_.push_back(raw);
    }
    go.components_.push_back(std::move(c));
    Transform::HierarchyChanged();
}

void World::RunAwakeAndEnable(Component& c) {
    if (c.destroying_ || !c.gameObject_->activeInHierarchy_)
        return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or deactivated its object.
        if (c.destroying_ || !c.gameObject_->activeInHierarchy_)
            return;
    }
    if (c.enabled_ && !c.live_) {
        // Set before OnEnable, so that a disable from inside it goes through RunDisable and gets
        // its OnDisable.
        c.live_ = true;
        c.OnEnable();
        if (c.live_)
            QueueStart(c);
    }
}

void World::RunDisable(Component& c) {
    if (!c.live_)
        return;
    // Cleared first, so a nested disable returns at once and each OnEnable is paired with one
    // OnDisable.
    c.live_ = false;
    c.OnDisable();
}

// Copies the tree's structure, settings and component types, without field values. Each original
// and its copy go into remap, and component pairs into pairs, for MakeCopy to finish the work.
GameObject* World::CopyTree(const GameObject& original, RefRemap& remap,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* copy = NewObject(original.name_);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    const Transform& ot = original.transform();
    copy->transform().SetLocalPosition(ot.localPosition());
    copy->transform().SetLocalRotation(ot.localRotation());
    copy->transform().SetLocalScale(ot.localScale());
    remap.Add(&original, copy);
    for (const auto& oc : original.components_) {
        std::unique_ptr<Component> cc = oc->type_->create();
        // AttachComponent reads the type, so it is set first.
        cc->type_ = oc->type_;
        cc->enabled_ = oc->enabled_;
        Component* raw = cc.get();
        AttachComponent(*copy, std::move(cc));
        remap.Add(oc.get(), raw);
        pairs.emplace_back(oc.get(), raw);
    }
    for (Transform* child : ot.children()) {
        GameObject* cc = CopyTree(child->gameObject(), remap, pairs);
        // Attach without callbacks: the whole copy wakes up once it is placed.
        cc->transform().SetParent(&copy->transform(), false);
    }
    return copy;
}

GameObject* World::MakeCopy(const GameObject& original) {
    RefRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = CopyTree(original, remap, pairs);
    for (auto& [from, to] : pairs)
        from->type_->copyFields(*from, *to);
    // References can be redirected only now that remap covers the whole tree: a root component's
    // field that points at a child of the original then points at the copied child.
    for (auto& [from, to] : pairs)
        RemapFields(*to, remap);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = MakeCopy(original);
    if (parent) {
        SetSceneRecursive(copy, parent->gameObject().scene_);
        copy->transform().SetParent(parent, false);
    } else {
        Scene* scene = scenes_.activeScene() ? scenes_.activeScene() : &scenes_.persistentScene();
        AddRoot(copy, *scene);
        copy->RefreshActive();
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Scene& scene) {
    GameObject* copy = MakeCopy(original);
    AddRoot(copy, scene);
    copy->RefreshActive();
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    GameObject* copy = MakeCopy(original);
    Scene* scene =
        parent ? parent->gameObject().scene_
               : (scenes_.activeScene() ? scenes_.activeScene() : &scenes_.persistentScene());
    // Placed before it wakes, as Awake may read its place.
    bool wasActive = copy->activeSelf_;
    // Holds activation back through SetParent, which calls OnParentChanged, until the placement is
    // set.
    copy->activeSelf_ = false;
    if (parent) {
        SetSceneRecursive(copy, scene);
        copy->transform().SetParent(parent, false);
    } else {
        AddRoot(copy, *scene);
    }
    // The values are in world space, so this comes after parenting: under an unrotated, unscaled
    // parent at x 10, a position of x 12 is stored as local x 2.
    copy->transform().SetPositionAndRotation(position, rotation);
    copy->activeSelf_ = wasActive;
    copy->RefreshActive();
    return copy;
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root()->gameObject();
    if (root->scene_ == &scenes_.persistentScene())
        return;
    // Must come before AddRoot, which overwrites the scene_ that tells RemoveRoot which list to
    // edit.
    RemoveRoot(root);
    AddRoot(root, scenes_.persistentScene());
}

void World::Destroy(Object* object, float delay) {
    if (!object)
        return;
    // The delay runs in game time, so a time scale of 0 holds it up. A handle is stored because
    // the object may be gone by then.
    pendingDestroy_.push_back({object->handle(), clock_.timeAsDouble() + std::max(0.0f, delay)});
}

void World::ProcessDestroys() {
    // Destroy callbacks may destroy more; those due now go in this pass too.
    for (size_t i = 0; i < pendingDestroy_.size();) {
        if (pendingDestroy_[i].at > clock_.timeAsDouble()) {
            ++i;
            continue;
        }
        Handle h = pendingDestroy_[i].object;
        // Removed before destroying, as callbacks may queue more and move the storage. The next
        // entry slides into place i, so i stays.
        pendingDestroy_.erase(pendingDestroy_.begin() + long(i));
        Object* o = ObjectTable::Get(h);
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyObjectNow(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(c);
    }
    // Closing up waits until over 64 slots are dead and they make up more than half: 65 dead of
    // 129 closes up, 65 of 130 does not.
    if (deadComponents_ > 64 && deadComponents_ * 2 > components_.size())
        CloseUpComponentLists();
}

namespace {
// Packs the list in place and keeps its order: A, null, B becomes A, B, and B's slot changes from
// 2 to 1.
void CloseUp(std::vector<Component*>& list, uint32_t Component::*slot) {
    size_t n = 0;
    for (Component* c : list)
        if (c) {
            c->*slot = uint32_t(n);
            list[n++] = c;
        }
    list.resize(n);
}
}  // namespace

void World::CloseUpComponentLists() {
    CloseUp(components_, &Component::updateSlot_);
    CloseUp(updaters_, &Component::updaterSlot_);
    CloseUp(lateUpdaters_, &Component::lateUpdaterSlot_);
    deadComponents_ = 0;
}

void World::ForgetComponent(Component& c) {
    Transform::HierarchyChanged();
    // Nulled, not erased, so that other components' slots and any walk in progress stay right.
    components_[c.updateSlot_] = nullptr;
    if (c.type_->hasUpdate)
        updaters_[c.updaterSlot_] = nullptr;
    if (c.type_->hasLateUpdate)
        lateUpdaters_[c.lateUpdaterSlot_] = nullptr;
    ++deadComponents_;
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_)
        return;
    // Set before the callbacks, so destroying the component again from one of them returns at
    // once.
    c->destroying_ = true;
    RunDisable(*c);
    // A component that never had its Awake gets no OnDestroy.
    if (c->awoken_)
        c->OnDestroy();
    // After the callbacks, so that timers started in them are stopped too.
    scheduler_.StopAll(*c);
    ForgetComponent(*c);
    c->ReleaseHandle();
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // Frees the component, so c must not be used after this.
    if (it != list.end())
        list.erase(it);
}

namespace {
// Only gathers the tree, each parent ahead of its children. It sets no flag itself.
void MarkDestroying(GameObject* go, std::vector<GameObject*>& order) {
    order.push_back(go);
    for (Transform* c : go->transform().children())
        MarkDestroying(&c->gameObject(), order);
}
}  // namespace

void World::DestroyObjectNow(GameObject* go) {
    if (go->destroying_)
        return;
    std::vector<GameObject*> subtree;
    MarkDestroying(go, subtree);
    // The whole tree is marked before any callback runs, so a callback that destroys part of it
    // returns at once.
    for (GameObject* o : subtree)
        o->destroying_ = true;
    // Parent first, as activation runs.
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // Fetched by index with the size read again each turn, as a callback may add
            // components and move the storage.
            Component* c = o->components_[i].get();
            if (c->destroying_)
                continue;
            c->destroying_ = true;
            RunDisable(*c);
        }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_) {
                // Cleared first, so that OnDestroy is not run twice for the component.
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    for (GameObject* o : subtree) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            // Handles are released only after every OnDestroy in the tree has run, so those
            // callbacks can still look up one another's objects.
            scheduler_.StopAll(*c);
            ForgetComponent(*c);
            c->ReleaseHandle();
        }
        o->ReleaseHandle();
    }
    if (go->transform().parent()) {
        Transform* p = go->transform().parent();
        // Edits the parent's list directly. SetParent would also recompute the placement and call
        // OnParentChanged on an object about to be freed.
        auto& ch = const_cast<std::vector<Transform*>&>(p->children());
        ch.erase(std::remove(ch.begin(), ch.end(), &go->transform()), ch.end());
    } else {
        RemoveRoot(go);
    }
    // Children before parents, so no transform points at a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        FreeObject(*it);
}

void World::FreeObject(GameObject* go) {
    size_t i = go->storageIndex_;
    // Fills the gap with the last object: freeing index 1 of 5 moves the one at index 4 to 1. The
    // order of objects_ therefore means nothing.
    if (i != objects_.size() - 1) {
        std::swap(objects_[i], objects_.back());
        objects_[i]->storageIndex_ = i;
    }
    objects_.pop_back();
}

// ---- scenes ----------------------------------------------------------------------------------

void World::ActivateScene(Scene& scene) {
    scene.live_ = true;
    // Wake the scene in execution order, then creation order.
    std::vector<GameObject*> all;
    for (GameObject* root : scene.roots_)
        MarkDestroying(root, all);  // collects the tree, parent first
    // Every flag is set before the first Awake, so callbacks see the whole scene's active state.
    // Parents come first, as a child's flag depends on its parent's.
    for (GameObject* o : all)
        o->activeInHierarchy_ = o->activeSelf_ && o->ParentActive();
    std::vector<Component*> order;
    for (GameObject* o : all)
        for (auto& c : o->components_)
            order.push_back(c.get());
    // The stable sort keeps components of equal order as gathered: orders 10, 0, 0 run second,
    // third, first.
    std::stable_sort(order.begin(), order.end(), [](const Component* a, const Component* b) {
        return a->type_->executionOrder < b->type_->executionOrder;
    });
    // Held as handles because one component's Awake may destroy others in the list.
    std::vector<Handle> handles;
    handles.reserve(order.size());
    for (Component* c : order)
        handles.push_back(c->handle());
    for (Handle h : handles)
        if (auto* c = static_cast<Component*>(ObjectTable::Get(h)))
            RunAwakeAndEnable(*c);
}

void World::DestroySceneObjects(Scene& scene) {
    // Copied first, since destroying a root removes it from scene.roots_.
    std::vector<Handle> roots;
    for (GameObject* r : scene.roots_)
        roots.push_back(r->handle());
    for (Handle h : roots)
        if (auto* go = static_cast<GameObject*>(ObjectTable::Get(h)))
            DestroyObjectNow(go);
    scene.live_ = false;
}

void World::SendApplicationPause(bool paused) {
    // By index, as a handler may attach components and move the list, or destroy some and leave
    // null slots.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->live_)
            c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->live_)
            c->OnApplicationQuit();
}

}  // namespace engine
