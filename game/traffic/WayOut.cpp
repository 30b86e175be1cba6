#include "game/traffic/WayOut.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Shape.h"
#include "game/traffic/CarController.h"

namespace game {

namespace {

constexpr float JOIN_LENGTH = 6;        // of the second leg: past the next bay's turn
constexpr float SAMPLE_STEP = 0.5f;     // metres between the places a held way is checked at
constexpr float TIME_STEP = 0.1f;       // seconds between the foreseen places
constexpr float ROOM = 0.25f;           // kept free on every side of a car's body
constexpr float OFF_ROAD_ROOM = 0.75f;  // more around a turned-away car, which steers by itself
constexpr size_t EARLY_STEPS = 2;       // a car may be this much ahead of where it is foreseen
constexpr size_t LATE_STEPS = 7;        // or this much behind (the gate holds it 0.5 s)
// Of the road in, the part where a car slows into its bay or, turned away, backs up: its front
// meets the bay's volume some 3.6 m before the end, and it backs up 3.2 m.
constexpr double STOPPING_REACH = 7.5;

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

engine::WorldShape BoxOnPath(const Body& body, const engine::SplineComputer& path, double from,
                             double distance, engine::SplineDirection direction) {
    const engine::SplineSample at = path.Evaluate(path.Travel(from, distance, direction));
    return BoxAt(body, at.position, at.forward);
}

// The way out as the car will drive it, one place per time step: a pause in the spot, the first
// leg backwards, a pause at its start, then the second leg up to where it has joined the road.
void PlanWayOut(std::vector<engine::WorldShape>& out, const CarController& car, const Body& body) {
    const engine::SplineComputer& back = *car.exitSpline;
    const engine::SplineComputer* off = car.exitSpline2.get();
    const float pause = CarController::STEP_DELAY;
    const float backTime = float(back.CalculateLength()) / car.speed;
    const float offTime = off ? JOIN_LENGTH / car.speed : 0;
    for (float t = 0;; t += TIME_STEP) {
        const float backing = std::min(std::max(t - pause, 0.0f), backTime);
        const float driving = t - 2 * pause - backTime;
        if (driving <= 0 || !off)
            out.push_back(
                BoxOnPath(body, back, 1, backing * car.speed, engine::SplineDirection::Backward));
        else
            out.push_back(
                BoxOnPath(body, *off, 0, driving * car.speed, engine::SplineDirection::Forward));
        if (driving >= offTime)
            return;
    }
}

// Every place on the way out of a car that has set off, whenever it will be there.
void HeldWay(std::vector<engine::WorldShape>& out, const CarController& car, const Body& body) {
    const engine::SplineComputer& back = *car.exitSpline;
    const double backLength = back.CalculateLength();
    for (double gone = 0; gone < backLength + SAMPLE_STEP; gone += SAMPLE_STEP)
        out.push_back(BoxOnPath(body, back, 1, gone, engine::SplineDirection::Backward));
    if (const engine::SplineComputer* off = car.exitSpline2.get())
        for (double gone = 0; gone < JOIN_LENGTH + SAMPLE_STEP; gone += SAMPLE_STEP)
            out.push_back(BoxOnPath(body, *off, 0, gone, engine::SplineDirection::Forward));
}

// A car that has set off and not yet joined the road holds its whole way: where on it the car
// will be when is not to be read from its follower, which waits between the legs.
bool HoldsItsWay(CarController& car) {
    if (!car.IsLeaving() || !car.exitSpline)
        return false;
    const engine::SplineFollower* follower = car.SplineFollow();
    const engine::SplineComputer* off = car.exitSpline2.get();
    return !(follower && off && follower->spline() == off &&
             follower->result().percent * off->CalculateLength() >= JOIN_LENGTH);
}

// Where a turned-away car will be `seconds` from now: it heads for its waypoints in turn. It turns
// toward each over a second, so its body is taken wider.
engine::WorldShape ForeseenOffRoad(const CarController& other, Body body, float seconds) {
    body.half = body.half + engine::Vector3{OFF_ROAD_ROOM, 0, OFF_ROAD_ROOM};
    engine::Vector3 from = other.transform().position();
    float left = seconds * CarController::REJECTED_SPEED;
    const std::vector<engine::Ref<engine::GameObject>>& points = other.rejectPoints;
    for (size_t k = other.NextWaypoint(); k < points.size(); ++k) {
        const engine::GameObject* point = points[k].get();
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
    // Past its last waypoint it drives straight on.
    const engine::Vector3 ahead = other.transform().forward();
    return BoxAt(body, from + ahead * left, ahead);
}

struct Foresight {
    size_t first, last;  // the time steps from now at which the other may be there
    engine::WorldShape box;
};

// Where `other` may be `step` time steps from now: on its path at its speed, or off the road on
// its way past its waypoints; a turned-away car still backing up may be either. It may be a
// little early or late (it waits at the gate and between its exit legs); near the end of its road
// in it may stop (it slows into its bay, or stops and backs up when turned away) and stay.
void AddForeseen(std::vector<Foresight>& out, CarController& other, const Body& body, size_t step) {
    const float seconds = float(step) * TIME_STEP;
    const size_t first = step > EARLY_STEPS ? step - EARLY_STEPS : 0;
    const size_t last = step + LATE_STEPS;
    engine::SplineFollower* follower = other.SplineFollow();
    const bool onPath = follower && follower->enabled() && follower->spline();
    if (onPath) {
        const engine::SplineComputer& path = *follower->spline();
        const double at =
            path.Travel(follower->result().percent, std::abs(follower->followSpeed) * seconds,
                        follower->direction);
        const bool forward = follower->direction == engine::SplineDirection::Forward;
        const double toEnd = (forward ? 1 - at : at) * path.CalculateLength();
        const bool mayStop = other.carState == CarState::Going && toEnd <= STOPPING_REACH;
        const engine::SplineSample place = path.Evaluate(at);
        out.push_back(
            {first, mayStop ? SIZE_MAX : last, BoxAt(body, place.position, place.forward)});
    }
    if (other.IsRejected())
        out.push_back({first, last, ForeseenOffRoad(other, body, seconds)});
    else if (!onPath)
        out.push_back({first, SIZE_MAX,
                       BoxAt(body, other.transform().position(), other.transform().forward())});
}

// A car at the end of its way out waits off screen to be removed.
bool HasDriven(CarController& car) {
    const engine::SplineFollower* follower = car.SplineFollow();
    return car.IsLeaving() && follower && car.exitSpline2 &&
           follower->spline() == car.exitSpline2.get() &&
           follower->result().percent >= CarController::PARK_FRACTION;
}

bool AnyOverlaps(const std::vector<engine::WorldShape>& a,
                 const std::vector<engine::WorldShape>& b) {
    for (const engine::WorldShape& p : a)
        for (const engine::WorldShape& q : b)
            if (engine::Overlap(p, q))
                return true;
    return false;
}

}  // namespace

bool WayOutIsClear(CarController& car) {
    Body own;
    if (!car.exitSpline || !BodyOf(car, own))
        return true;
    // Kept between calls so that waiting allocates nothing; one set per thread, as each thread
    // runs a world of its own.
    thread_local std::vector<engine::WorldShape> plan, theirs;
    thread_local std::vector<Foresight> foreseen;
    thread_local std::vector<CarController*> cars;
    plan.clear();
    PlanWayOut(plan, car, own);

    cars.clear();
    engine::FindObjectsOfType(cars);
    for (CarController* other : cars) {
        Body body;
        if (other == &car || !BodyOf(*other, body))
            continue;
        theirs.clear();
        foreseen.clear();
        if (HoldsItsWay(*other)) {
            HeldWay(theirs, *other, body);
            if (AnyOverlaps(plan, theirs))
                return false;
            continue;
        }
        if (other->carState == CarState::InPark || HasDriven(*other))
            continue;  // parked beside the way, waiting itself, or gone
        for (size_t k = 0; k < plan.size(); ++k)
            AddForeseen(foreseen, *other, body, k);
        for (const Foresight& f : foreseen)
            for (size_t k = f.first; k < plan.size() && k <= f.last; ++k)
                if (engine::Overlap(plan[k], f.box))
                    return false;
    }
    return true;
}

}  // namespace game
