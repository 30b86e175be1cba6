#pragma once
// Whether a car should stop to let something in front of it pass, looking a short distance ahead
// of its nose in the direction it is moving:
// - a guard on the move. Only walking guards count, so a guard standing still never holds a car
//   up; the car's own guard (sent to its area, or the one that held it when the car got there)
//   walks past it by design and does not count;
// - with `carsToo`: any car out of its bay (it keeps its distance behind it). Cars on their way
//   in take it, and a turned-away car while it backs up along the road. Cars on their way in all
//   come along one road, so the one in front never waits for the one behind; a turned-away car
//   backs up for a moment only, then drives off by itself whatever is behind it; leaving cars
//   wait for guards only (a leaving car set off only once its way was clear). So no two cars
//   wait for each other for long.
#include "engine/core/Math.h"

namespace game {

class CarController;
class StickmanBase;

bool WayAheadIsBlocked(const CarController& car, engine::Vector3 heading,
                       const StickmanBase* ownGuard, bool carsToo);

}  // namespace game
