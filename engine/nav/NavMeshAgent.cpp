/*
 * Moves an object along a planned list of corners, in the ground plane only. SetDestination gets
 * the corners from a surface and precomputes the path length left after each; Update then spends a
 * step per call on them, bounded by speed, acceleration and braking distance. A non-empty corners_
 * means a walk is under way, and next_ and after_ count only then.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavService.h"
#include "engine/nav/NavSurface.h"

namespace engine {

namespace {
float PlanarDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

void NavMeshAgent::Awake() {
    destination_ = transform().position();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    Vector3 at = transform().position();
    NavSurface* surface = World::Current().Service<NavService>().SurfaceAt(at);
    // Planned into plan_ because CalculatePath empties its output first; a failure thus leaves
    // corners_ and the walk in progress intact.
    if (!surface || !surface->CalculatePath(at, target, plan_))
        return false;
    corners_.swap(plan_);
    after_.resize(corners_.size());
    // A found path holds at least start and goal, so back() exists. Lengths are summed from the
    // end: legs of 3 and 4 give {7, 4, 0}.
    after_.back() = 0;
    for (size_t i = corners_.size() - 1; i > 0; --i)
        after_[i - 1] = after_[i] + PlanarDistance(corners_[i - 1], corners_[i]);
    next_ = 0;
    destination_ = corners_.back();
    return true;
}

float NavMeshAgent::RemainingFrom(Vector3 position) const {
    if (next_ >= corners_.size())
        return 0;
    return PlanarDistance(position, corners_[next_]) + after_[next_];
}

float NavMeshAgent::remainingDistance() const {
    return hasPath() ? RemainingFrom(transform().position()) : remaining_;
}

void NavMeshAgent::Halt() {
    velocity_ = {};
    currentSpeed_ = 0;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    remaining_ = 0;
    Halt();
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavSurface* surface = World::Current().Service<NavService>().SurfaceAt(position);
    Vector3 hit;
    if (!surface || !surface->SamplePosition(position, hit))
        return false;
    hit.y = position.y;
    transform().SetPosition(hit);
    destination_ = hit;
    ResetPath();
    return true;
}

void NavMeshAgent::OnDisable() {
    Halt();
}

void NavMeshAgent::Update() {
    float dt = Time::deltaTime();
    if (!hasPath()) {
        Halt();
        return;
    }
    if (dt <= 0)
        return;
    Vector3 start = transform().position();
    float toStop = RemainingFrom(start) - stoppingDistance;
    float accel = std::max(acceleration, 0.0f);
    // Never faster than lets it brake to rest at the stopping point, losing accel * dt a step: from
    // speed v that takes v * v / (2 * accel) + v * dt / 2.
    float half = accel * dt / 2;
    // With accel 8, dt 0.1 and 1 unit left, half is 0.4 and brake is sqrt(0.16 + 16) - 0.4, about
    // 3.62.
    float brake = std::sqrt(half * half + 2 * accel * std::max(toStop, 0.0f)) - half;
    if (isStopped)
        currentSpeed_ = std::max(0.0f, currentSpeed_ - accel * dt);
    else
        currentSpeed_ = std::min({currentSpeed_ + accel * dt, std::max(speed, 0.0f), brake});
    float step = std::min(currentSpeed_ * dt, std::max(toStop, 0.0f));
    // Also true when toStop is negative, that is, already inside stoppingDistance; while isStopped
    // is set the path is kept instead.
    bool arrives = !isStopped && step >= toStop;

    Vector3 p = start;
    for (float left = step; left > 0 && next_ < corners_.size();) {
        Vector3 corner{corners_[next_].x, p.y, corners_[next_].z};
        float d = PlanarDistance(p, corner);
        // A distance of 0 is handled here, so the division below only sees d > left > 0.
        if (d <= left) {
            p = corner;
            left -= d;
            ++next_;
        } else {
            p += (corner - p) * (left / d);
            left = 0;
        }
    }
    transform().SetPosition(p);
    if (arrives) {
        // Measured before the clear, since RemainingFrom returns 0 without corners.
        remaining_ = std::max(RemainingFrom(p), 0.0f);
        corners_.clear();
        Halt();
        return;
    }
    velocity_ = (p - start) / dt;
    TurnToward(velocity_, dt);
}

void NavMeshAgent::TurnToward(Vector3 direction, float dt) {
    direction.y = 0;
    if (direction.SqrMagnitude() < 1e-8f)
        return;
    Quaternion from = transform().rotation();
    Quaternion to = Quaternion::LookRotation(direction.Normalized());
    float angle = Quaternion::Angle(from, to);
    float turn = std::max(angularSpeed, 0.0f) * dt;
    // At 120 degrees per second and dt 0.1 a 90 degree turn goes 12 / 90 of the way; an angle of 0
    // takes the first branch and is never divided by.
    transform().SetRotation(angle <= turn ? to : Quaternion::Slerp(from, to, turn / angle));
}

}  // namespace engine
