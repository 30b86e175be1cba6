#pragma once
// The physics of one world: registered colliders and bodies, the broad phase, the physics step of
// the frame (move bodies, place colliders, find and report trigger contacts) and ray casts.
#include <cstdint>
#include <vector>

#include "engine/core/LayerCollisions.h"
#include "engine/core/World.h"
#include "engine/physics/AabbTree.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shape.h"
#include "engine/physics/TriggerContacts.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld final : public WorldService, public FrameSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vector3 gravity{0, -9.81f, 0};

    void Step() override;
    // Which layer pairs meet: every pair unless switched off. A change is seen by the next step,
    // which ends the contacts of pairs switched off.
    void SetLayerCollisions(const LayerCollisions& collisions);
    const LayerCollisions& layerCollisions() const { return collisions_; }
    void SyncTransforms();
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggers triggers);

    // Called by colliders and bodies as they go live and stop being live.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);

    size_t colliderCount() const { return proxies_.size(); }
    size_t contactCount() const { return contacts_.count(); }

private:
    struct Proxy {
        Collider* collider = nullptr;          // registered only while live, so never dangling
        const Transform* transform = nullptr;  // the collider's, for life
        int leaf = AabbTree::NONE;
        bool moving = false;  // has a body; decides the tree it lives in
        bool trigger = false;
        int layer = 0;
        unsigned version = 0;  // of the transform when last placed
        unsigned changed = 0;  // the last search to see its shape, trigger flag or body change
        ShapeParams params;
        WorldShape shape;
        Aabb bounds;
        Rigidbody* body = nullptr;  // re-found whenever bodies or the transform change
        // A moving collider's still candidates: the still leaves whose fat boxes meet its own fat
        // box, a superset of those its tight box can meet. Kept while both stay as they were.
        std::vector<int> candidates;
        uint64_t candidatesOf = 0;  // the still tree's version they were found in
        bool candidatesValid = false;
    };
    AabbTree& TreeOf(const Proxy& p) { return p.moving ? moving_ : still_; }
    // Finds the body again when `refind` and, when `moved`, places the collider anew.
    void Sync(size_t i, const ShapeParams& params, bool moved, bool refind);
    void FindContacts();

    World& world_;
    std::vector<Proxy> proxies_;
    // The candidate lists of removed colliders, kept with their room for the next ones: cars come
    // and go, and a new car then fills the list of one that left instead of growing its own.
    std::vector<std::vector<int>> spareLists_;
    std::vector<Rigidbody*> bodies_;
    // Colliders without a body and colliders with one, apart: a solid body then looks only among
    // the still colliders, and the cost follows the bodies, not bodies times bodies.
    AabbTree still_, moving_;
    TriggerContacts contacts_;
    LayerCollisions collisions_;
    bool collisionsChanged_ = false;
    // The layers of the colliders with a body, at the last sync: a collider whose layer meets
    // none of them does not search the moving tree (cars, whose pairs with cars are off).
    uint32_t movingLayers_ = 0;
    unsigned bodyEpoch_ = 0, syncedEpoch_ = 0;
    uint64_t syncedHierarchy_ = 0;
    // The contact search to come (or under way): changes stamped with it, also between steps
    // (Physics::SyncTransforms), are seen by that search.
    unsigned step_ = 0;
};

}  // namespace engine
