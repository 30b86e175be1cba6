/*
 * Each frame turns speed and elapsed time into a distance, travels it along the curve and hands
 * the resulting whole-path fraction to MoveTo, which calls back into OnEnds if the fraction
 * changed.
 */
#include "engine/path/SplineFollower.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/path/SplineComputer.h"

namespace engine {

void SplineFollower::SetStartPosition(double percent) {
    startPosition_ = ClampPercent(percent);
    SetPercent(startPosition_);
}

void SplineFollower::Update() {
    SplineComputer* s = spline();
    if (!follow || !s)
        return;
    double lo, hi;
    ClipBounds(lo, hi);
    double distance = double(followSpeed) * double(Time::deltaTime());
    const Spline& curve = s->curve();
    // With a clip range of 0.2 to 0.8, a step from 0.79 to 0.84 lands on 0.8 itself, which OnEnds
    // counts as arrival.
    double to = std::clamp(curve.Travel(result().percent, distance, direction), lo, hi);
    MoveTo(*s, curve, to, true, true, true);
}

void SplineFollower::OnEnds(double from, double to) {
    double lo, hi;
    ClipBounds(lo, hi);
    if (to >= hi && from < hi)
        onEndReached.Invoke(GetPercent());
    else if (to <= lo && from > lo)
        onBeginningReached.Invoke(GetPercent());
}

}  // namespace engine
