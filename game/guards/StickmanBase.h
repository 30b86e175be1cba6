#pragma once
// A guard: it walks the walkable area at its upgraded speed to wherever it is sent, and its walk
// animation follows whether it is still under way. Its home is the grid slot it was given.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class CarParkAreaController;
class StickmanAnimationController;

class StickmanBase : public engine::Component {
public:
    static constexpr float DEFAULT_AGENT_SPEED = 3.5f;
    static constexpr float SPEED_PER_LEVEL = 0.2f;
    // Arrived within this much beyond the agent's stopping distance.
    static constexpr float ARRIVAL_SLACK = 0.3f;

    engine::Ref<engine::Rigidbody> rb;                         // cached by Rb()
    engine::Ref<engine::NavMeshAgent> agent;                   // cached by Agent()
    engine::Ref<StickmanAnimationController> animator;         // set by Initialize
    float agentSpeed = DEFAULT_AGENT_SPEED;                    // before the speed upgrades
    engine::Vector3 targetPos{};                               // the last destination given
    engine::Ref<CarParkAreaController> protectingCarParkArea;  // the area it is sent to, if any
    engine::Vector3 startPos{};                                // home: its grid slot
    bool isReachedThePark = false;                             // standing in its area

    engine::Rigidbody* Rb();
    engine::NavMeshAgent* Agent();
    // Makes `initPos` home and walks there.
    void Initialize(engine::Vector3 initPos);
    // Walking speed: agentSpeed plus SPEED_PER_LEVEL for each speed level.
    void SetSpeed();
    virtual void MoveToTarget(engine::Vector3 target);
    // The sale to an admitted car: the area's car parks, the area's reward is paid out where the
    // guard stands, and the guard walks home.
    virtual void SellParkQueue();
    // A car reached the area before the guard: it parks unpaid and the guard walks home.
    virtual void CancelGoTheProtecting();

    template <class V>
    void Fields(V& v) {
        v("agentSpeed", agentSpeed);
        v("targetPos", targetPos);
    }
    static void Operations(auto& r) {
        r("SetSpeed", &StickmanBase::SetSpeed);
        r("SellParkQueue", &StickmanBase::SellParkQueue);
        r("CancelGoTheProtecting", &StickmanBase::CancelGoTheProtecting);
    }

protected:
    void Awake() override;
    // The arrival test, which settles the walk parameter.
    void Update() override;
    // Entering its area's parking volume (the child tagged as the tap volume) is arriving there.
    void OnTriggerEnter(engine::Collider& other) override;
    // Leaving a volume on the area's own object releases the area where the guard stands.
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Back from the sent list to the end of the free list (once, however often it is asked).
    void ReturnToFreeList();
    // The area's registered car drives into its spot; an area without one only logs it.
    static void CompleteAreaParking(CarParkAreaController& area);
    static void HideReservedArea(CarParkAreaController& area);
    void ForgetArea(CarParkAreaController& area);
};

}  // namespace game
