/*
 * Trigger entries collect stopped cars in `waiting` and restart the opening turn; its completion
 * releases the whole list and starts the delayed closing turn.
 */
#include "game/traffic/BarrierController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/traffic/CarController.h"

namespace game {

void BarrierController::Start() {
    startRot = transform().localEulerAngles();
}

void BarrierController::OnTriggerEnter(engine::Collider& other) {
    engine::Transform* parent = other.transform().parent();
    auto* car = parent ? parent->gameObject().GetComponent<CarController>() : nullptr;
    // The flag sits on the car, so entering again does not stop it twice.
    if (!car || car->isPassedTheBarrier)
        return;
    car->isPassedTheBarrier = true;
    if (engine::SplineFollower* follower = car->SplineFollow())
        follower->follow = false;
    waiting.push_back(car);
    // Ends a pending close or half-done opening, so two turns do not compete.
    engine::Tweens::Kill(transform());
    engine::Tweens::LocalRotate(transform(), targetRot, OPEN_SECONDS).OnComplete([this] {
        Opened();
    });
}

void BarrierController::Opened() {
    // A car may have been destroyed while waiting.
    for (const engine::Ref<CarController>& car : waiting)
        if (car)
            if (engine::SplineFollower* follower = car->SplineFollow())
                follower->follow = true;
    waiting.clear();
    engine::Tweens::LocalRotate(transform(), startRot, CLOSE_SECONDS).SetDelay(CLOSE_DELAY);
}

}  // namespace game
