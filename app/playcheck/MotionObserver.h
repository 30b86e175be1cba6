#pragma once
// Watches every car and guard move: no step longer than its speed allows in one frame (a jump),
// and none of them off the ground or out of the level.
#include <cstdint>
#include <unordered_map>

#include "app/playcheck/PlayFinding.h"
#include "app/playcheck/PlayScene.h"

namespace engine {
class World;
}

namespace app {

class MotionObserver {
public:
    // A step may be this much longer than speed x frame time (speeds change within a frame)...
    static constexpr float STEP_SLACK = 1.5f;
    // ...plus this much in metres (turning on the spot, the agent's corrections).
    static constexpr float STEP_ALLOWANCE = 0.05f;
    // Cars and guards stay this close to the walkable ground's height.
    static constexpr float GROUND_TOLERANCE = 0.5f;
    // The level: its roads and walkable ground, grown by this much (cars drive off screen first).
    static constexpr float BOUNDS_MARGIN = 12;

    // Reads the level's ground height and bounds.
    void Begin(engine::World& world);
    void Observe(const PlayScene& scene, double time, PlayFindings& findings);

private:
    struct Track {
        engine::Vector3 last;
        double lastTime = 0;
        bool reportedAway = false;
    };
    void Watch(const engine::Object& who, const std::string& path, engine::Vector3 at, float speed,
               double time, PlayFindings& findings);

    GroundBounds bounds_;
    float groundY_ = 0;
    std::unordered_map<uint64_t, Track> tracks_;
};

}  // namespace app
