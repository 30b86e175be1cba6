#include "game/traffic/WayOut.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Shape.h"
#include "game/traffic/CarController.h"

namespace game {

namespace {

constexpr float SAMPLE_STEP = 0.5f;  // metres between the places the way is checked at
constexpr float JOIN_LENGTH = 5;     // of the second leg: by then the car has joined the road
constexpr float TIME_STEP = 0.1f;    // seconds between the foreseen places of the others
constexpr float SLACK = 0.3f;        // seconds more than the way takes
constexpr float ROOM = 0.25f;        // kept free on every side of a car's body
constexpr float OFF_ROAD_ROOM = 0.75f;  // more around a turned-away car, which steers by itself

struct Body {
    engine::Vector3 lift;  // from the car's place on its path to the middle of its body
    engine::Vector3 half;
};

bool BodyOf(const CarController& car, Body& body) {
    const engine::BoxCollider* box = car.Body();
    if (!box)
        return false;
    const engine::WorldShape placed = engine::WorldShape::Place(box->Params(), box->transform());
    body.lift = {0, placed.center.y - car.transform().position().y, 0};
    body.half = placed.halfExtents + engine::Vector3{ROOM, 0, ROOM};
    return true;
}

engine::WorldShape BoxAt(const Body& body, engine::Vector3 place, engine::Vector3 facing) {
    facing.y = 0;
    facing = facing.SqrMagnitude() > 1e-8f ? facing.Normalized() : engine::Vector3{0, 0, 1};
    engine::WorldShape s;
    s.kind = engine::ShapeKind::Box;
    s.center = place + body.lift;
    s.axes[1] = {0, 1, 0};
    s.axes[2] = facing;
    s.axes[0] = engine::Vector3::Cross(s.axes[1], facing);
    s.halfExtents = body.half;
    return s;
}

// Boxes along `path` from fraction `from`, `length` metres in `direction`.
void AddBoxes(std::vector<engine::WorldShape>& out, const Body& body,
              const engine::SplineComputer& path, double from, double length,
              engine::SplineDirection direction) {
    for (double gone = 0;; gone += SAMPLE_STEP) {
        const engine::SplineSample at = path.Evaluate(path.Travel(from, gone, direction));
        out.push_back(BoxAt(body, at.position, at.forward));
        if (gone >= length)
            return;
    }
}

// Where a turned-away car will be `seconds` from now: it heads for its waypoints in turn. It turns
// toward each over a second, so its body is taken wider.
engine::WorldShape ForeseenOffRoad(const CarController& other, Body body, float seconds) {
    body.half = body.half + engine::Vector3{OFF_ROAD_ROOM, 0, OFF_ROAD_ROOM};
    engine::Vector3 from = other.transform().position();
    float left = seconds * CarController::REJECTED_SPEED;
    for (const engine::Ref<engine::GameObject>& point : other.rejectPoints) {
        if (!point)
            continue;
        engine::Vector3 to = point->transform().position();
        to.y = from.y;
        const engine::Vector3 leg = to - from;
        const float length = leg.Magnitude();
        if (length >= left && length > 1e-4f)
            return BoxAt(body, from + leg * (left / length), leg);
        left -= length;
        from = to;
    }
    return BoxAt(body, from, other.transform().forward());
}

// Where `other` will be `seconds` from now, keeping its path or its velocity.
engine::WorldShape Foreseen(CarController& other, const Body& body, float seconds) {
    if (other.IsRejected())
        return ForeseenOffRoad(other, body, seconds);
    engine::SplineFollower* follower = other.SplineFollow();
    if (follower && follower->enabled() && follower->spline()) {
        const engine::SplineComputer& path = *follower->spline();
        const double gone = std::abs(follower->followSpeed) * seconds;
        const engine::SplineSample at =
            path.Evaluate(path.Travel(follower->result().percent, gone, follower->direction));
        return BoxAt(body, at.position, at.forward);
    }
    const engine::Transform& place = other.transform();
    const engine::Rigidbody* free = other.Rb();
    const engine::Vector3 velocity = free ? free->velocity : engine::Vector3{};
    return BoxAt(body, place.position() + velocity * seconds, place.forward());
}


// The places `car` takes on its way out, and the way's length.
double AddWay(std::vector<engine::WorldShape>& out, const CarController& car, const Body& body) {
    const engine::SplineComputer* back = car.exitSpline.get();
    const double backLength = back->CalculateLength();
    AddBoxes(out, body, *back, 1, backLength, engine::SplineDirection::Backward);
    if (const engine::SplineComputer* off = car.exitSpline2.get()) {
        AddBoxes(out, body, *off, 0, JOIN_LENGTH, engine::SplineDirection::Forward);
        return backLength + JOIN_LENGTH;
    }
    return backLength;
}

// A car that has set off and not yet joined the road keeps its whole way: where on it the car
// will be when cannot be foreseen from its follower, which waits between the legs.
bool HoldsItsWay(CarController& car) {
    if (!car.IsLeaving() || !car.exitSpline)
        return false;
    const engine::SplineFollower* follower = car.SplineFollow();
    const engine::SplineComputer* off = car.exitSpline2.get();
    return !(follower && off && follower->spline() == off &&
             follower->result().percent * off->CalculateLength() >= JOIN_LENGTH);
}

bool Overlaps(const std::vector<engine::WorldShape>& a, const engine::WorldShape& b) {
    for (const engine::WorldShape& place : a)
        if (engine::Overlap(place, b))
            return true;
    return false;
}

}  // namespace

bool WayOutIsClear(CarController& car) {
    Body own;
    if (!car.exitSpline || !BodyOf(car, own))
        return true;
    // Main thread only: the lists are kept between calls so that waiting allocates nothing.
    static std::vector<engine::WorldShape> way, theirs;
    static std::vector<CarController*> cars;
    way.clear();
    const double wayLength = AddWay(way, car, own);
    const float horizon = 2 * CarController::STEP_DELAY + float(wayLength) / car.speed + SLACK;

    cars.clear();
    engine::FindObjectsOfType(cars);
    for (CarController* other : cars) {
        Body body;
        if (other == &car || !BodyOf(*other, body))
            continue;
        if (HoldsItsWay(*other)) {
            theirs.clear();
            AddWay(theirs, *other, body);
            for (const engine::WorldShape& place : theirs)
                if (Overlaps(way, place))
                    return false;
        } else if (other->carState != CarState::InPark) {
            for (float t = 0; t <= horizon; t += TIME_STEP)
                if (Overlaps(way, Foreseen(*other, body, t)))
                    return false;
        }
    }
    return true;
}

}  // namespace game
