#pragma once
// Watches the guards at their areas and the payouts: a guard holds its area only from inside the
// area's parking volume, and each payout's coin starts on the screen where the paid area is.
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/playcheck/PlayFinding.h"
#include "app/playcheck/PlayScene.h"
#include "engine/core/Object.h"

namespace engine {
class World;
}

namespace game {
class UIManager;
}

namespace app {

class HoldingObserver {
public:
    // A guard's trigger touches the volume before its centre is in: its radius plus this much.
    static constexpr float VOLUME_MARGIN = 0.2f;
    // The coin may start this far (a share of the screen's width) outside the area on screen.
    static constexpr float COIN_MARGIN = 0.05f;

    void Observe(engine::World& world, const PlayScene& scene, double time, PlayFindings& findings);

private:
    void CheckHolding(const PlayScene& scene, double time, PlayFindings& findings);
    void CheckCoin(engine::World& world, const PlayScene& scene, double time,
                   PlayFindings& findings);

    std::set<std::pair<uint64_t, uint64_t>> reportedHolds_;  // guard, area
    std::unordered_map<uint64_t, uint64_t> holders_;         // area -> its guard last frame
    std::vector<const game::CarParkAreaController*> sold_;   // areas whose guard left this frame
    engine::Ref<game::UIManager> hud_;                       // the layer the coin flies on
    float lastCoinToIcon_ = -1;
};

}  // namespace app
