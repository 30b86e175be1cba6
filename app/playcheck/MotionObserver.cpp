/*
 * Follows cars and guards from frame to frame and reports jumps, leaving the ground and leaving
 * the level. Begin has to run before Observe, because it gathers the level's bounds and ground
 * height from the paths and walking surfaces. Observe then passes each object with its allowed
 * speed to Watch, which keeps one track per object.
 */
#include "app/playcheck/MotionObserver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/path/SplineComputer.h"
#include "game/guards/StickmanBase.h"
#include "game/traffic/CarController.h"

namespace app {
namespace {

constexpr int PATH_SAMPLES = 32;

}  // namespace

void MotionObserver::Begin(engine::World& world) {
    std::vector<engine::SplineComputer*> paths;
    world.FindObjectsOfType(paths);
    // Both ends are included, so each path adds 33 points. A curve may bulge a little between
    // samples.
    for (const engine::SplineComputer* path : paths)
        for (int i = 0; i <= PATH_SAMPLES; ++i)
            bounds_.Add(Ground(path->EvaluatePosition(double(i) / PATH_SAMPLES)));
    std::vector<engine::NavSurface*> surfaces;
    world.FindObjectsOfType(surfaces);
    for (const engine::NavSurface* surface : surfaces) {
        groundY_ = surface->height();
        for (const engine::NavPolygon& outline : surface->outlines)
            for (engine::Vector3 p : outline.points)
                bounds_.Add(Ground(surface->transform().TransformPoint(p)));
    }
    // The margin is added once, after the last point, so it widens the finished bounds on each
    // side.
    bounds_.Grow(BOUNDS_MARGIN);
}

void MotionObserver::Observe(const PlayScene& scene, double time, PlayFindings& findings) {
    // The limit never falls below REJECTED_SPEED, so a car moving at that pace is not taken for a
    // jump when its own speed is set lower.
    for (const game::CarController* car : scene.cars())
        Watch(*car, car->gameObject().path(), car->transform().position(),
              std::max(car->speed, game::CarController::REJECTED_SPEED), time, findings);
    for (game::StickmanBase* guard : scene.guards()) {
        const engine::NavMeshAgent* agent = guard->Agent();
        // The agent's current speed is preferred; agentSpeed serves when the guard has no agent.
        Watch(*guard, guard->gameObject().path(), guard->transform().position(),
              agent ? agent->speed : guard->agentSpeed, time, findings);
    }
}

void MotionObserver::Watch(const engine::Object& who, const std::string& path, engine::Vector3 at,
                           float speed, double time, PlayFindings& findings) {
    const uint64_t key = KeyOf(who);
    auto found = tracks_.find(key);
    // The first sighting only stores a position, as there is no earlier one to measure from.
    if (found == tracks_.end()) {
        // A new object counts from the first frame it stands in the level (a new car waits
        // far away until its road takes it).
        if (bounds_.Contains(Ground(at)))
            tracks_.emplace(key, Track{at, time});
        return;
    }
    Track& track = found->second;
    const float step = engine::Vector3::Distance(at, track.last);
    // The limit follows the time passed: 5 m/s over 0.02 s is 0.1 m, before the slack factor and
    // the fixed allowance. With no time passed the allowance alone remains.
    const float most = speed * float(time - track.lastTime) * STEP_SLACK + STEP_ALLOWANCE;
    if (step > most)
        findings.Add(PlayRule::Jump, time, path,
                     Figure(step) + " m in one frame (most " + Figure(most) + " m at " +
                         Figure(speed, 1) + " m/s), from (" + Figure(track.last.x) + ", " +
                         Figure(track.last.z) + ") to (" + Figure(at.x) + ", " + Figure(at.z) +
                         ")");
    // One flag serves both this check and the bounds check below, so an object gets one such
    // finding, whichever comes first. Jumps do not use it and are reported each time.
    if (!track.reportedAway && std::abs(at.y - groundY_) > GROUND_TOLERANCE) {
        track.reportedAway = true;
        findings.Add(PlayRule::LeftGround, time, path,
                     "height " + Figure(at.y) + " m, the ground is at " + Figure(groundY_) + " m");
    }
    if (!track.reportedAway && !bounds_.Contains(Ground(at))) {
        track.reportedAway = true;
        findings.Add(PlayRule::LeftBounds, time, path,
                     "at (" + Figure(at.x) + ", " + Figure(at.z) + "), the level spans x " +
                         Figure(bounds_.min.x, 1) + ".." + Figure(bounds_.max.x, 1) + ", z " +
                         Figure(bounds_.min.y, 1) + ".." + Figure(bounds_.max.y, 1));
    }
    // Stored even after a finding, so a single jump is measured once and the next frame starts
    // from the new place.
    track.last = at;
    track.lastTime = time;
}

}  // namespace app
