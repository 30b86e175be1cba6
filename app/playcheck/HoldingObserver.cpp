/*
 * Runs two checks on each observed frame: where guards stand when they hold an area, and where the
 * payout coin sets out. The coin check compares with what the last call left in holders_ and
 * lastCoinToIcon_, so Observe has to run every frame to catch a change when it happens. Areas that
 * lost their guard in this call are gathered first, and a coin that has just set out is then
 * matched against their boxes on the screen.
 */
#include "app/playcheck/HoldingObserver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "game/guards/StickmanBase.h"
#include "game/guards/StickmanController.h"
#include "game/hud/UIManager.h"
#include "game/parking/CarParkAreaController.h"

namespace app {
namespace {

// The screen box of the volume's eight corners.
struct ScreenBox {
    // The ends start inverted so that the first corner replaces both.
    engine::Vector2 min{1e9f, 1e9f};
    engine::Vector2 max{-1e9f, -1e9f};
};

ScreenBox ScreenBoxOf(const engine::BoxCollider& box, const engine::Camera& camera) {
    ScreenBox out;
    const engine::Vector3 half = box.size * 0.5f;
    // The three bits of the index choose the signs: corner 5, binary 101, takes +x, -y, +z. All
    // eight are needed because a turned box seen through the camera can have any of them
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local{box.center.x + (corner & 1 ? half.x : -half.x),
                                    box.center.y + (corner & 2 ? half.y : -half.y),
                                    box.center.z + (corner & 4 ? half.z : -half.z)};
        const engine::Vector3 s = camera.WorldToScreenPoint(box.transform().TransformPoint(local));
        out.min = {std::min(out.min.x, s.x), std::min(out.min.y, s.y)};
        out.max = {std::max(out.max.x, s.x), std::max(out.max.y, s.y)};
    }
    return out;
}

}  // namespace

void HoldingObserver::Observe(engine::World& world, const PlayScene& scene, double time,
                              PlayFindings& findings) {
    CheckHolding(scene, time, findings);
    CheckCoin(world, scene, time, findings);
}

void HoldingObserver::CheckHolding(const PlayScene& scene, double time, PlayFindings& findings) {
    for (const game::StickmanBase* guard : scene.guards()) {
        const game::CarParkAreaController* area = guard->protectingCarParkArea.get();
        // A guard still on its way to the area is not holding it yet.
        if (!area || !guard->isReachedThePark)
            continue;
        const engine::BoxCollider* volume = ParkingVolumeOf(*area);
        const auto* capsule = guard->GetComponentInChildren<engine::CapsuleCollider>();
        // A capsule of radius 0.3 allows 0.5 m; without a capsule only VOLUME_MARGIN remains.
        const float margin = (capsule ? capsule->radius : 0) + VOLUME_MARGIN;
        const engine::Vector2 at = Ground(guard->transform().position());
        // The -1 is a filler: without a volume the distance is neither compared nor printed.
        const float away = volume ? FootprintOf(*volume).DistanceTo(at) : -1;
        // The pair is inserted only once the rule is broken, so good frames leave no mark and each
        // guard and area pair is reported at most once.
        if ((volume && away <= margin) ||
            !reportedHolds_.insert({KeyOf(*guard), KeyOf(*area)}).second)
            continue;
        findings.Add(
            PlayRule::HoldingOutside, time,
            guard->gameObject().path() + " at " + area->gameObject().path(),
            volume ? Figure(away) + " m outside the parking volume (most " + Figure(margin) + " m)"
                   : "the area has no parking volume");
    }
}

void HoldingObserver::CheckCoin(engine::World& world, const PlayScene& scene, double time,
                                PlayFindings& findings) {
    // A guard leaving its area is a sale or a give-up; the coin tells which.
    sold_.clear();
    for (const game::CarParkAreaController* area : scene.areas()) {
        const game::StickmanController* holder = area->holdingStickman.get();
        // Zero stands for no guard, and a new entry in holders_ also starts at zero, so an area
        // seen for the first time does not count as left.
        const uint64_t now = holder ? KeyOf(*holder) : 0;
        uint64_t& before = holders_[KeyOf(*area)];
        // This also catches one guard replaced by another between two frames. It runs before the
        // early returns below, so holders_ stays current while no coin is shown.
        if (before && now != before)
            sold_.push_back(area);
        before = now;
    }
    // The search is repeated only while the reference is empty.
    if (!hud_)
        hud_ = world.FindObjectOfType<game::UIManager>();
    const game::UIManager* hud = hud_.get();
    const engine::GameObject* coin = hud ? hud->transforms.moneyParent.get() : nullptr;
    const engine::GameObject* icon = hud ? hud->transforms.moneyIconPos.get() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!coin || !icon || !camera || !coin->activeInHierarchy()) {
        // With -1 stored, the test below becomes toIcon > 0, so a coin that reappears anywhere but
        // on the icon counts as setting out.
        lastCoinToIcon_ = -1;
        return;
    }
    // The coin flies toward the icon; farther from it than a frame ago, it has just set out.
    const engine::Vector3 at = coin->transform().position();  // overlay: screen pixels
    const float toIcon = engine::Vector3::Distance(at, icon->transform().position());
    // The extra pixel absorbs jitter: from 120 to 300 is a new start, from 300 to 280 is flight.
    const bool setOut = toIcon > lastCoinToIcon_ + 1;
    lastCoinToIcon_ = toIcon;
    if (!setOut)
        return;
    // On a screen 1000 pixels wide the margin is 50 pixels.
    const float margin = COIN_MARGIN * float(world.screenWidth());
    std::string areas;
    for (const game::CarParkAreaController* area : sold_) {
        const engine::BoxCollider* volume = ParkingVolumeOf(*area);
        if (!volume)
            continue;
        const ScreenBox box = ScreenBoxOf(*volume, *camera);
        // One matching area is enough, since several may lose their guards in the same frame.
        if (at.x >= box.min.x - margin && at.x <= box.max.x + margin &&
            at.y >= box.min.y - margin && at.y <= box.max.y + margin)
            return;
        areas += (areas.empty() ? "" : ", ") + area->gameObject().path() + " spans x " +
                 Figure(box.min.x, 0) + ".." + Figure(box.max.x, 0) + ", y " +
                 Figure(box.min.y, 0) + ".." + Figure(box.max.y, 0);
    }
    findings.Add(PlayRule::CoinAway, time, coin->path(),
                 "starts at screen (" + Figure(at.x, 0) + ", " + Figure(at.y, 0) + "); " +
                     (areas.empty() ? "no area was paid this frame" : areas));
}

}  // namespace app
