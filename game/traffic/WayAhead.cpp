#include "game/traffic/WayAhead.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Shape.h"
#include "game/guards/StickmanBase.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"

namespace game {

namespace {

constexpr float REACH = 1.5f;      // how far ahead of its nose a car looks for guards
constexpr float CAR_GAP = 0.6f;    // kept free behind the car in front
constexpr float SIDE_ROOM = 0.3f;  // kept free beside its body

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

// Half the extent of the box's ground footprint along `axis` (a unit vector on the ground).
float HalfExtentAlong(const engine::WorldShape& box, engine::Vector3 axis) {
    return std::abs(engine::Vector3::Dot(box.axes[0], axis)) * box.halfExtents.x +
           std::abs(engine::Vector3::Dot(box.axes[2], axis)) * box.halfExtents.z;
}

bool IsWalking(StickmanBase& guard) {
    const engine::NavMeshAgent* agent = guard.Agent();
    return agent && agent->hasPath() && Flat(agent->velocity()).SqrMagnitude() > 0;
}

// The guards and cars of this frame, looked up once a frame for all the cars. Held by handle, so
// one removed since reads as gone. One set per thread, as each world plays on its own: kept
// between frames so that looking allocates nothing.
struct Movers {
    const engine::World* world = nullptr;
    long long frame = -1;
    std::vector<engine::Ref<StickmanBase>> guards;
    std::vector<engine::Ref<CarController>> cars;
};

const Movers& OnTheMove() {
    thread_local Movers movers;
    thread_local std::vector<StickmanBase*> guards;
    thread_local std::vector<CarController*> cars;
    const engine::World* world = &engine::World::Current();
    const long long frame = engine::Time::frameCount();
    if (movers.world != world || movers.frame != frame) {
        movers.world = world;
        movers.frame = frame;
        guards.clear();
        cars.clear();
        engine::FindObjectsOfType(guards);
        engine::FindObjectsOfType(cars);
        movers.guards.assign(guards.begin(), guards.end());
        movers.cars.assign(cars.begin(), cars.end());
    }
    return movers;
}

// The ground footprint of a car's body, seen along `heading`.
struct Footprint {
    engine::Vector3 center;
    float halfLength = 0;
    float halfWidth = 0;
};

bool FootprintOf(const CarController& car, engine::Vector3 heading, engine::Vector3 across,
                 Footprint& out) {
    const engine::BoxCollider* body = car.Body();
    if (!body)
        return false;
    const engine::WorldShape box = engine::WorldShape::Place(body->Params(), body->transform());
    out = {Flat(box.center), HalfExtentAlong(box, heading), HalfExtentAlong(box, across)};
    return true;
}

bool GuardAhead(const CarController& car, const Footprint& own, engine::Vector3 heading,
                engine::Vector3 across, const StickmanBase* ownGuard) {
    const CarParkAreaController* area = car.selectedPark.get();
    for (const engine::Ref<StickmanBase>& held : OnTheMove().guards) {
        StickmanBase* guard = held.get();
        if (!guard || guard == ownGuard || (area && guard->protectingCarParkArea.get() == area) ||
            !IsWalking(*guard))
            continue;
        const auto* capsule = guard->GetComponentInChildren<engine::CapsuleCollider>();
        const float radius = capsule ? capsule->radius : 0;
        const engine::Vector3 to = Flat(guard->transform().position()) - own.center;
        const float ahead = engine::Vector3::Dot(to, heading);
        if (ahead >= 0 && ahead <= own.halfLength + REACH + radius &&
            std::abs(engine::Vector3::Dot(to, across)) <= own.halfWidth + radius + SIDE_ROOM)
            return true;
    }
    return false;
}

bool CarAhead(const CarController& car, const Footprint& own, engine::Vector3 heading,
              engine::Vector3 across) {
    for (const engine::Ref<CarController>& held : OnTheMove().cars) {
        const CarController* other = held.get();
        if (!other || other == &car)
            continue;
        if (other->carState == CarState::InPark)
            continue;  // in its bay, beside the way
        Footprint body;
        if (!FootprintOf(*other, heading, across, body))
            continue;
        const engine::Vector3 to = body.center - own.center;
        const float ahead = engine::Vector3::Dot(to, heading);
        if (ahead > 0 && ahead <= own.halfLength + body.halfLength + CAR_GAP &&
            std::abs(engine::Vector3::Dot(to, across)) <= own.halfWidth + body.halfWidth)
            return true;
    }
    return false;
}

}  // namespace

bool WayAheadIsBlocked(const CarController& car, engine::Vector3 heading,
                       const StickmanBase* ownGuard, bool carsToo) {
    heading = Flat(heading);
    if (heading.SqrMagnitude() < 1e-8f)
        return false;
    heading = heading.Normalized();
    const engine::Vector3 across = engine::Vector3::Cross({0, 1, 0}, heading);
    Footprint own;
    if (!FootprintOf(car, heading, across, own))
        return false;
    return GuardAhead(car, own, heading, across, ownGuard) ||
           (carsToo && CarAhead(car, own, heading, across));
}

}  // namespace game
