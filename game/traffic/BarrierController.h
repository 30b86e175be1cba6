#pragma once
// The gate barrier: a car reaching it for the first time stops while the barrier swings open, then
// drives on; the barrier swings back 1 s after it has opened. Every car stopped meanwhile drives
// on when it is open, also when a later car restarted the opening.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CarController;

class BarrierController : public engine::Component {
public:
    static constexpr float OPEN_SECONDS = 0.5f;
    static constexpr float CLOSE_DELAY = 1;
    static constexpr float CLOSE_SECONDS = 0.8f;

    template <class V>
    void Fields(V& v) {
        v("targetRot", targetRot);
    }

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Opened();

    engine::Vector3 targetRot;                        // local Euler angles when open
    engine::Vector3 startRot;                         // when closed: as placed
    std::vector<engine::Ref<CarController>> waiting;  // stopped until the barrier is open
};

}  // namespace game
