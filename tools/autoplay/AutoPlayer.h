#pragma once
// The autoplay bot: it plays a level through the same input a player gives, deciding from what a
// player sees (free areas, guards at home, areas the guide keeps locked, buttons that can be
// pressed): it keeps every open area guarded (so it first taps area 1, where the guide's hand
// points), buys areas (area 3 is where the hand points next), one upgrade per area bought (opening
// the upgrade panel when it is closed), and the next level.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace game {
class CarParkAreaController;
}

namespace autoplay {

struct AutoPlayStats {
    int taps = 0;    // on areas
    int clicks = 0;  // on buttons
};

class AutoPlayer {
public:
    // Decisions every this many frames (a quarter of a second at 60 frames per second).
    static constexpr int DECISION_FRAMES = 15;
    static constexpr int REFRESH_DECISIONS = 16;  // areas are looked up every 4 s

    explicit AutoPlayer(engine::World& world) : world_(world) {}
    // For HeadlessRunner::SetBeforeFrame: queues at most one tap; always goes on.
    bool BeforeFrame();
    const AutoPlayStats& stats() const { return stats_; }

private:
    bool Decide();
    bool BuySomething();
    bool GuardAnArea();
    bool Click(const engine::Button* button);
    void TapAt(engine::Vector2 point);

    engine::World& world_;
    AutoPlayStats stats_;
    int wait_ = 0;
    int upgradesThisLevel_ = 0;
    int areasThisLevel_ = 0;
    int sceneSeen_ = -1;
    int decisions_ = 0;
    std::vector<engine::Ref<game::CarParkAreaController>> areas_;
    // Every area of the world, active or not, as of a hierarchy version: the set changes only
    // with the world's components, so a look-up reads only which of them are active.
    std::vector<engine::Ref<game::CarParkAreaController>> allAreas_;
    uint64_t allAreasAt_ = 0;
    std::vector<game::CarParkAreaController*> found_;  // reused by each look-up
};

}  // namespace autoplay
