/*
 * Compares the ground footprints of the cars on the screen with each other and with the guards'
 * capsules, and adds a finding when a pair first overlaps. Each Observe first brings the per-guard
 * area history up to date, because Serves reads it later in the same call to excuse a guard at
 * work on a car. Then it fills two parallel lists, cars and their boxes, which both comparisons
 * index together. The set of reported pairs outlasts the frame, so a lasting overlap gives one
 * finding and not one per frame.
 */
#include "app/playcheck/OverlapObserver.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/guards/StickmanBase.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"

namespace app {
namespace {

std::string Place(engine::Vector3 p) {
    return "(" + Figure(p.x) + ", " + Figure(p.z) + ")";
}

}  // namespace

bool OverlapObserver::Serves(const game::StickmanBase& guard, const game::CarController& car,
                             double time) const {
    const game::CarParkAreaController* area = car.selectedPark.get();
    if (!area)
        return false;
    // The guard's present area counts first; the history matters only once the guard has moved on.
    // A car without a selected area is served by nobody.
    if (guard.protectingCarParkArea.get() == area)
        return true;
    auto found = served_.find(KeyOf(guard));
    return found != served_.end() && found->second.left == KeyOf(*area) &&
           time <= found->second.until;
}

void OverlapObserver::Observe(engine::World& world, const PlayScene& scene, double time,
                              PlayFindings& findings) {
    // A guard sent on from one area straight to another still serves the first one's car.
    for (const game::StickmanBase* guard : scene.guards()) {
        const game::CarParkAreaController* area = guard->protectingCarParkArea.get();
        const uint64_t now = area ? KeyOf(*area) : 0;
        Served& served = served_[KeyOf(*guard)];
        // Written only on a change. A guard that leaves area A at 10 s and is sent to B at 11 s
        // still has A as `left` until 12 s, since the step from no area to B does not touch it.
        if (served.current != now) {
            if (served.current != 0) {
                served.left = served.current;
                served.until = time + SERVING_GRACE_SECONDS;
            }
            served.current = now;
        }
    }

    // Only what the player sees: cars waiting out of sight at the end of their road may bunch.
    cars_.clear();
    bodies_.clear();
    for (game::CarController* car : scene.cars())
        if (IsOnScreen(world, car->transform().position())) {
            const engine::BoxCollider* body = CarBodyOf(*car);
            cars_.push_back(car);
            // A car without a body gets a placeholder, so bodies_[i] stays the box of cars_[i].
            bodies_.push_back(body ? FootprintOf(*body) : GroundBox{});
        }
    const std::vector<game::CarController*>& cars = cars_;
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = i + 1; j < cars.size(); ++j)
            if (bodies_[i].Overlaps(bodies_[j], TOUCH_SLACK) &&
                reported_.insert({KeyOf(*cars[i]), KeyOf(*cars[j])}).second)
                findings.Add(
                    PlayRule::CarsOverlap, time,
                    cars[i]->gameObject().path() + " and " + cars[j]->gameObject().path(),
                    "centres " +
                        Figure(engine::Vector3::Distance(cars[i]->transform().position(),
                                                         cars[j]->transform().position())) +
                        " m apart, at " + Place(cars[i]->transform().position()) + " and " +
                        Place(cars[j]->transform().position()));
    for (const game::StickmanBase* guard : scene.guards()) {
        const auto* capsule = guard->GetComponentInChildren<engine::CapsuleCollider>();
        const float radius = capsule ? capsule->radius : 0;
        const engine::Vector2 at = Ground(guard->transform().position());
        for (size_t i = 0; i < cars.size(); ++i) {
            // How deep the car reaches into the guard's circle: radius 0.3 and a distance of 0.1
            // give 0.2, which is over the slack. A guard without a capsule has radius 0, so this
            // is never positive and it is not reported.
            const float inside = radius - bodies_[i].DistanceTo(at);
            // Serves is asked before the insert, so an excused pair is not marked as reported and
            // can still be found once the grace has run out.
            if (inside > TOUCH_SLACK && !Serves(*guard, *cars[i], time) &&
                reported_.insert({KeyOf(*cars[i]), KeyOf(*guard)}).second)
                findings.Add(PlayRule::CarOverGuard, time,
                             cars[i]->gameObject().path() + " over " + guard->gameObject().path(),
                             Figure(inside) + " m into the guard, at " +
                                 Place(guard->transform().position()));
        }
    }
}

}  // namespace app
