#pragma once
// Watches the cars' bodies on the ground as the player sees them (cars on the screen): no two
// cars overlap, and no car runs over a guard that is not serving it.
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include "app/playcheck/PlayFinding.h"
#include "app/playcheck/PlayScene.h"

namespace engine {
class World;
}

namespace app {

class OverlapObserver {
public:
    // Bodies may touch by this much (metres) before they count as overlapping.
    static constexpr float TOUCH_SLACK = 0.05f;
    // A guard that just gave up or sold its area still serves that area's car this long.
    static constexpr double SERVING_GRACE_SECONDS = 2;

    void Observe(engine::World& world, const PlayScene& scene, double time, PlayFindings& findings);

private:
    struct Served {
        uint64_t current = 0;  // the area it is sent to now, if any
        uint64_t left = 0;     // the area it last left, served until `until`
        double until = 0;
    };
    bool Serves(const game::StickmanBase& guard, const game::CarController& car, double time) const;

    std::vector<game::CarController*> cars_;  // the cars on the screen, reused each frame
    std::vector<GroundBox> bodies_;           // theirs
    std::set<std::pair<uint64_t, uint64_t>> reported_;
    std::unordered_map<uint64_t, Served> served_;  // by guard
};

}  // namespace app
