#pragma once
// Whether a parked car may leave now. Its way out is foreseen step by step: a pause in its spot,
// its first exit leg backwards, a pause, then its second leg until it has joined the road. Every
// other car on the move is foreseen along its path at its speed (a turned-away one past its
// waypoints), a little early or late, and near its bay as maybe stopping there; a car that has
// set off and not yet joined the road keeps its whole way. The way is clear when no foreseen place
// of the car meets one of another's at a time the other may be there.
//
// Parked cars do not count (their bays lie beside every way out), nor do cars waiting to leave:
// a car waits only for cars that drive on, so no two cars ever wait for each other.
namespace game {

class CarController;

bool WayOutIsClear(CarController& car);

}  // namespace game
