/*
 * Follows traffic over a whole run: how long each car lives, how many cars each area draws and how
 * many objects the world holds. Observe gathers this frame by frame and reports an overlong life
 * as soon as it sees one. Finish is for the end of the run, since area shares and object growth
 * can be judged only from the gathered totals. Times passed in must not run backwards, as ages and
 * waits are differences between them.
 */
#include "app/playcheck/TrafficObserver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/path/SplineComputer.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"

namespace app {
namespace {

// The waits along an honest life: the barrier lifting, and the delayed calls around the spot.
constexpr double BARRIER_SECONDS = 1;
constexpr double SPOT_DELAYS_SECONDS = 1;
// A parked car drives the end of its road in at a third of its speed at the slowest.
constexpr double SLOWEST_SHARE = 1.0 / 3;

double PathLength(const engine::SplineComputer* path) {
    return path ? path->CalculateLength() : 0;
}

}  // namespace

double TrafficObserver::LongestLife(const game::CarController& car) {
    const game::CarParkAreaController* area = car.selectedPark.get();
    // The floor of 1 keeps the divisions below finite for a car with no speed.
    const double speed = std::max(1.0f, car.speed);
    const double in = area ? PathLength(area->spline.get()) : 0;
    const double out = area ? PathLength(area->exitSpline1.get()) : 0;
    // For a 30 m road in, 20 m out, speed 10 and a longest stay of 20 s this is 9 + 1 + 20 + 1 + 2
    // = 33 s, plus REMOVE_SECONDS. The whole way in is taken at the slowest speed, so the limit
    // errs on the long side.
    const double parked = in / (speed * SLOWEST_SHARE) + BARRIER_SECONDS + car.minMaxDuration.y +
                          SPOT_DELAYS_SECONDS + out / speed + game::CarController::REMOVE_SECONDS;
    const double turnedAway =
        in / speed + BARRIER_SECONDS + SPOT_DELAYS_SECONDS + game::CarController::REJECTED_LIFETIME;
    return std::max(parked, turnedAway) * LIFE_SLACK + LIFE_ALLOWANCE_SECONDS;
}

void TrafficObserver::Observe(engine::World& world, const PlayScene& scene, double time,
                              PlayFindings& findings) {
    for (const game::CarParkAreaController* area : scene.areas()) {
        // Keyed by area number; areas without a record share entry 0. The path is stored here
        // because Finish is given no scene to look it up in.
        Area& seen = areas_[AreaNumberOf(*area)];
        if (seen.path.empty())
            seen.path = area->gameObject().path();
        // A negative time means not seen bought yet, so only the first sight of the purchase is
        // noted.
        if (seen.boughtAt < 0 && area->carParkObjects && area->carParkObjects->isBought)
            seen.boughtAt = time;
    }
    for (const game::CarController* car : scene.cars()) {
        auto [entry, isNew] = cars_.try_emplace(KeyOf(*car));
        Car& seen = entry->second;
        // The limit and the area's count are settled at first sight. A car is therefore counted
        // once, for the area it had then, and a later change of area alters neither.
        if (isNew) {
            seen.born = time;
            seen.longestLife = LongestLife(*car);
            if (const game::CarParkAreaController* area = car->selectedPark.get())
                ++areas_[AreaNumberOf(*area)].cars;
        } else if (car->IsWaitingForWayOut() || car->IsWaitingAhead()) {
            // Adds the time since this car was last observed, so seen.seen may be updated only
            // after this.
            seen.waited += time - seen.seen;
        }
        seen.seen = time;
        const double age = time - seen.born;
        // Waiting is forgiven up to MOST_WAIT_SECONDS. With a limit of 50 s, a car aged 70 s that
        // waited 25 s counts as 45 s and passes, provided 25 is within that cap.
        if (!seen.reported && age - std::min(seen.waited, MOST_WAIT_SECONDS) > seen.longestLife) {
            seen.reported = true;
            findings.Add(PlayRule::CarTooOld, time, car->gameObject().path(),
                         "alive " + Figure(age, 1) + " s, " + Figure(seen.waited, 1) +
                             " s of it waiting for its way (counted up to " +
                             Figure(MOST_WAIT_SECONDS, 0) + " s), the longest honest life " +
                             Figure(seen.longestLife, 1) + " s");
        }
    }
    if (time >= nextSample_) {
        size_t live = 0;
        // Empty slots in the world's list are not counted as live objects.
        for (const auto& object : world.objects())
            live += object != nullptr;
        objectCounts_.push_back({time, live});
        nextSample_ = time + OBJECT_SAMPLE_SECONDS;
    }
}

void TrafficObserver::Finish(double time, PlayFindings& findings) const {
    int judged = 0;
    double perSecond = 0;
    // Areas bought too recently are left out, as a few cars more or less would sway their rate.
    for (const auto& [number, area] : areas_)
        if (area.boughtAt >= 0 && time - area.boughtAt >= SHARE_SECONDS) {
            ++judged;
            perSecond += area.cars / (time - area.boughtAt);
        }
    // A single area is its own mean, so there is nothing to compare it with.
    if (judged >= 2) {
        const double mean = perSecond / judged;
        for (const auto& [number, area] : areas_) {
            if (area.boughtAt < 0 || time - area.boughtAt < SHARE_SECONDS)
                continue;
            // Rates of 0.1, 0.1 and 0.01 cars per second have a mean of 0.07, so the last area's
            // share is about 0.14. Using rates keeps an area bought late comparable with one
            // bought early.
            const double share = area.cars / (time - area.boughtAt) / mean;
            if (share < LEAST_SHARE)
                findings.Add(PlayRule::StarvedArea, time, area.path,
                             std::to_string(area.cars) + " cars in " +
                                 Figure(time - area.boughtAt, 0) + " s, " + Figure(share * 100, 0) +
                                 " % of the mean per bought area (least " +
                                 Figure(LEAST_SHARE * 100, 0) + " %)");
        }
    }
    if (!steady_ || objectCounts_.size() < 4)
        return;
    // With an odd number of samples the second half gets the extra one: 5 split into 2 and 3.
    const size_t half = objectCounts_.size() / 2;
    size_t firstMost = 0;
    size_t secondMost = 0;
    double secondAt = 0;
    for (size_t i = 0; i < objectCounts_.size(); ++i) {
        const auto [at, count] = objectCounts_[i];
        if (i < half) {
            firstMost = std::max(firstMost, count);
        } else if (count > secondMost) {
            secondMost = count;
            secondAt = at;
        }
    }
    // Peaks are compared, not single samples, so the normal rise and fall of traffic does not pass
    // for growth. The finding carries the time at which the second half's peak was first reached.
    if (double(secondMost) > double(firstMost) * (1 + GROWTH_SHARE))
        findings.Add(PlayRule::ObjectsGrowing, secondAt, "the world's objects",
                     std::to_string(secondMost) + " in the second half of the run against " +
                         std::to_string(firstMost) + " at most in the first");
}

}  // namespace app
