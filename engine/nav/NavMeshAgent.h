#pragma once
// Walks its object over the scene's walkable area along shortest paths, with acceleration,
// braking to a stop at the destination and turning toward its motion.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // top speed, units per second
    float angularSpeed = 120;    // turning toward the motion, degrees per second
    float acceleration = 8;      // speeding up and braking, units per second squared
    float stoppingDistance = 0;  // the agent stops this far (along the path) before the destination
    // Brakes to a halt on the spot while set; the path is kept.
    bool isStopped = false;

    // Plans a path at once from the agent to the walkable point nearest `target`. False, with the
    // current path kept, when there is no surface or the point cannot be reached.
    bool SetDestination(Vector3 target);
    // The last destination reached by SetDestination (snapped onto the area), or where the agent
    // was placed.
    Vector3 destination() const { return destination_; }
    // Length of the path left; after arrival what is left to the destination (at most
    // stoppingDistance); 0 after ResetPath or before any destination.
    float remainingDistance() const;
    // Paths are planned within SetDestination, so none is ever pending.
    bool pathPending() const { return false; }
    // True from a successful SetDestination until arrival or ResetPath.
    bool hasPath() const { return !corners_.empty(); }
    Vector3 velocity() const { return velocity_; }
    // The path's corners: where it starts on the area, each bend, the destination.
    const std::vector<Vector3>& corners() const { return corners_; }

    // Drops the path and stops at once.
    void ResetPath();
    // Moves the agent to the walkable point nearest `position` (keeping that height), without a
    // path. False, without moving, when there is no surface.
    bool Warp(Vector3 position);

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("acceleration", acceleration);
        v("stoppingDistance", stoppingDistance);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // Distance along the path from `position` to the destination.
    float RemainingFrom(Vector3 position) const;
    void Halt();
    void TurnToward(Vector3 direction, float dt);

    std::vector<Vector3> corners_;
    std::vector<float> after_;  // path length from corner i to the destination
    std::vector<Vector3> plan_;
    size_t next_ = 0;  // the corner walked toward
    Vector3 destination_{};
    Vector3 velocity_{};
    float currentSpeed_ = 0;
    float remaining_ = 0;
};

}  // namespace engine
