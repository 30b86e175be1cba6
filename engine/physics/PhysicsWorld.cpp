#include "engine/physics/PhysicsWorld.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    world_.AddFrameSystem(FramePhase::Physics, this);
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveFrameSystem(FramePhase::Physics, this);
}

void PhysicsWorld::Step() {
    float dt = world_.clock().deltaTime();
    for (Rigidbody* b : bodies_)
        b->Integrate(dt, gravity);
    SyncTransforms();
    FindContacts();
    contacts_.Report();
    ++step_;
}

void PhysicsWorld::SetLayerCollisions(const LayerCollisions& collisions) {
    if (collisions == collisions_)
        return;
    collisions_ = collisions;
    collisionsChanged_ = true;
}

// Most colliders are as they were: that check stays in the loop, the rest is out of it.
void PhysicsWorld::SyncTransforms() {
    bool bodiesChanged = syncedEpoch_ != bodyEpoch_;
    syncedEpoch_ = bodyEpoch_;
    // The body carrying a collider changes only with the live bodies or with the hierarchy.
    bool refind = bodiesChanged || syncedHierarchy_ != Transform::hierarchyVersion();
    syncedHierarchy_ = Transform::hierarchyVersion();
    // Pairs carried over were found under the old table: every collider searches again.
    const bool allChanged = collisionsChanged_;
    collisionsChanged_ = false;
    movingLayers_ = 0;
    for (size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        const Collider& c = *p.collider;
        const int layer = c.gameObject().layer();
        if (p.trigger != c.isTrigger || p.layer != layer || allChanged) {
            p.changed = step_;
            p.trigger = c.isTrigger;
            p.layer = layer;
        }
        ShapeParams params = c.Params();
        bool moved = p.transform->version() != p.version || params != p.params;
        if (moved || bodiesChanged)
            Sync(i, params, moved, refind);
        if (p.moving)
            movingLayers_ |= 1u << unsigned(p.layer & 31);
    }
}

void PhysicsWorld::Sync(size_t i, const ShapeParams& params, bool moved, bool refind) {
    Proxy& p = proxies_[i];
    const Transform& t = *p.transform;
    // A new parent or a body added above can change which body carries the collider.
    if (refind) {
        Rigidbody* body = Rigidbody::FindAttached(t);
        if (body != p.body)
            p.changed = step_;
        p.body = body;
    }
    if (moved) {
        p.changed = step_;
        Vector3 was = (p.bounds.min + p.bounds.max) * 0.5f;
        p.version = t.version();
        p.params = params;
        p.shape = WorldShape::Place(params, t);
        p.bounds = p.shape.Bounds();
        if (p.moving == (p.body != nullptr) &&
            TreeOf(p).Move(p.leaf, p.bounds, (p.bounds.min + p.bounds.max) * 0.5f - was))
            p.candidatesValid = false;
    }
    if (p.moving != (p.body != nullptr)) {
        TreeOf(p).Remove(p.leaf);
        p.candidatesValid = false;
        p.moving = p.body != nullptr;
        p.leaf = TreeOf(p).Insert(p.bounds, int(i));
    }
}

// Two colliders that are as they were in the last step touch now exactly when they touched then
// (a car standing in its bay), so those pairs are carried over and only changed colliders search.
// A changed moving collider looks among the still ones and among the moving ones (a pair needs a
// trigger); a changed still collider looks among the moving ones that did not change.
void PhysicsWorld::FindContacts() {
    contacts_.Begin();
    auto unchanged = [&](Handle h) {
        auto* c = static_cast<const Collider*>(ObjectTable::Get(h));
        return c && c->proxy_ >= 0 && proxies_[size_t(c->proxy_)].changed != step_;
    };
    contacts_.CarryOver([&](Handle a, Handle b) { return unchanged(a) && unchanged(b); });
    auto test = [&](const Proxy& p, const Proxy& q) {
        if (collisions_.Collide(p.layer, q.layer) && p.bounds.Overlaps(q.bounds) &&
            Overlap(p.shape, q.shape))
            contacts_.Add(*p.collider, p.body, *q.collider, q.body);
    };
    for (size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        if (p.changed != step_)
            continue;
        const bool meetsMoving = (collisions_.Mask(p.layer) & movingLayers_) != 0;
        if (!p.moving) {
            if (!meetsMoving)
                continue;
            moving_.Query(p.bounds, [&](int j) {
                const Proxy& q = proxies_[size_t(j)];
                if (q.changed != step_ && (p.trigger || q.trigger))
                    test(p, q);
            });
            continue;
        }
        if (!p.candidatesValid || p.candidatesOf != still_.version()) {
            p.candidates.clear();
            still_.Query(moving_.FatBox(p.leaf), [&](int j) { p.candidates.push_back(j); });
            p.candidatesOf = still_.version();
            p.candidatesValid = true;
        }
        for (int j : p.candidates) {
            const Proxy& q = proxies_[size_t(j)];
            if (p.trigger || q.trigger)
                test(p, q);
        }
        if (!meetsMoving)
            continue;
        moving_.Query(p.bounds, [&](int j) {
            const Proxy& q = proxies_[size_t(j)];
            if (q.body == p.body || !(p.trigger || q.trigger))
                return;
            // Two changed colliders would find each other: the pair is taken from the trigger,
            // or from the lower index when both are triggers.
            if (q.changed == step_ && (!p.trigger || (q.trigger && size_t(j) < i)))
                return;
            test(p, q);
        });
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
    if (ray.direction == Vector3::zero() || !(maxDistance > 0))
        return false;
    bool found = false;
    auto clip = [&](int i, float best) {
        const Proxy& p = proxies_[size_t(i)];
        unsigned layer = unsigned(p.layer);
        if (layer >= 32 || !(unsigned(layerMask) & (1u << layer)))
            return best;
        if (triggers == QueryTriggers::Ignore && p.trigger)
            return best;
        ShapeHit s;
        if (!RayCast(p.shape, ray.origin, ray.direction, best, s))
            return best;
        found = true;
        hit.point = ray.GetPoint(s.distance);
        hit.normal = s.normal;
        hit.distance = s.distance;
        hit.collider = p.collider;
        return s.distance;
    };
    still_.RayCast(ray.origin, ray.direction, maxDistance, clip);
    moving_.RayCast(ray.origin, ray.direction, found ? hit.distance : maxDistance, clip);
    return found;
}

void PhysicsWorld::AddCollider(Collider& c) {
    Proxy p;
    p.collider = &c;
    const Transform& t = c.transform();
    p.transform = &t;
    p.version = t.version();
    p.params = c.Params();
    p.trigger = c.isTrigger;
    p.layer = c.gameObject().layer();
    p.shape = WorldShape::Place(p.params, t);
    p.bounds = p.shape.Bounds();
    p.body = Rigidbody::FindAttached(t);
    p.moving = p.body != nullptr;
    p.changed = step_;  // new to the next search
    if (!spareLists_.empty()) {
        p.candidates = std::move(spareLists_.back());
        spareLists_.pop_back();
    }
    c.proxy_ = int(proxies_.size());
    p.leaf = TreeOf(p).Insert(p.bounds, c.proxy_);
    proxies_.push_back(std::move(p));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.proxy_ < 0)
        return;
    size_t i = size_t(c.proxy_);
    TreeOf(proxies_[i]).Remove(proxies_[i].leaf);
    if (proxies_[i].candidates.capacity() > 0) {
        proxies_[i].candidates.clear();
        spareLists_.push_back(std::move(proxies_[i].candidates));
    }
    if (i + 1 != proxies_.size()) {
        proxies_[i] = std::move(proxies_.back());
        proxies_[i].collider->proxy_ = int(i);
        TreeOf(proxies_[i]).SetUserData(proxies_[i].leaf, int(i));
    }
    proxies_.pop_back();
    c.proxy_ = -1;
    // Its pairs end at the next step, which reports the exits.
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    b.slot_ = int(bodies_.size());
    bodies_.push_back(&b);
    ++bodyEpoch_;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b.slot_ < 0)
        return;
    size_t i = size_t(b.slot_);
    bodies_[i] = bodies_.back();
    bodies_[i]->slot_ = int(i);
    bodies_.pop_back();
    b.slot_ = -1;
    ++bodyEpoch_;
}

}  // namespace engine
