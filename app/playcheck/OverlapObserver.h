#pragma once
// Watches the cars' bodies on the ground: no two cars overlap, and no car runs over a guard that
// is not serving it.
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include "app/playcheck/PlayFinding.h"
#include "app/playcheck/PlayScene.h"

namespace app {

class OverlapObserver {
public:
    // Bodies may touch by this much (metres) before they count as overlapping.
    static constexpr float TOUCH_SLACK = 0.05f;
    // A guard that just gave up or sold its area still serves that area's car this long.
    static constexpr double SERVING_GRACE_SECONDS = 2;

    void Observe(const PlayScene& scene, double time, PlayFindings& findings);

private:
    struct Served {
        uint64_t area = 0;
        double until = 0;
    };
    bool Serves(const game::StickmanBase& guard, const game::CarController& car, double time) const;

    std::vector<GroundBox> bodies_;  // per car of the scene, reused each frame
    std::set<std::pair<uint64_t, uint64_t>> reported_;
    std::unordered_map<uint64_t, Served> served_;  // by guard: the area it last served
};

}  // namespace app
