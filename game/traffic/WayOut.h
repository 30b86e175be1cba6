#pragma once
// Whether a parked car may leave: the way it leaves by (its first exit leg backwards, then the
// start of the second, where it joins the road) must be clear of every other car on the move, now
// and for as long as the car needs to drive it. Each moving car is taken to keep its path (or, on
// a free drive, its velocity) and its speed. Parked cars do not count: a car thus waits only for
// cars that drive on, never for one that waits itself, and no two cars can wait for each other.
namespace game {

class CarController;

bool WayOutIsClear(CarController& car);

}  // namespace game
