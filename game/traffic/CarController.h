#pragma once
// A car: it drives along its area's road, meets the area's guard (parks, calls the guard back,
// pays through the guard, or is turned away), runs its parking timer, backs out, drives off and
// removes itself. A turned-away car leaves the road as a free body past its area's three
// waypoints and is removed once it has passed them and is out of sight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/path/SplineComputer.h"
#include "engine/path/SplineFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/parking/CarType.h"
#include "game/traffic/CarState.h"

namespace game {

class CarManager;
class CarParkAreaController;
class StickmanBase;

class CarController : public engine::Component {
public:
    static constexpr float REJECTED_SPEED = 8;     // the free drive, units per second
    static constexpr float WHEEL_ARC = 25;         // front wheels steer within +-25 degrees
    static constexpr float PARK_FRACTION = 0.99f;  // the spot is reached here on the road in
    static constexpr float EXIT_FRACTION = 0.01f;  // the first exit leg ends here, backing out
    static constexpr float REMOVE_SECONDS = 12;    // after the switch to the second leg
    static constexpr float STEP_DELAY = 0.2f;      // between the steps of parking and leaving
    // A car waits at most this long in a row for what is in its way ahead, then drives on.
    static constexpr float WAIT_AHEAD_SECONDS = 3;
    // A turned-away car past its last waypoint is removed this far (screen share) outside the view.
    static constexpr float OUT_OF_SIGHT_MARGIN = 0.25f;
    // ...or this long after its free drive began, whatever its waypoints did.
    static constexpr float REJECTED_LIFETIME = 30;

    float speed = 10;
    std::vector<engine::Ref<engine::GameObject>> rejectPoints;
    engine::Ref<engine::SplineComputer> exitSpline;
    engine::Ref<engine::SplineComputer> exitSpline2;
    engine::Ref<engine::SplineFollower> childSpline;  // the steering follower
    engine::Ref<CarParkAreaController> selectedPark;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> fillImageOutline;
    engine::Vector2 minMaxDuration{1, 1};
    bool isFinished = false;
    CarType carType = CarType::Standart;
    bool isPassedTheBarrier = false;
    CarState carState = CarState::Going;

    // Read every frame: the kept follower inline, the search only when it is gone.
    engine::SplineFollower* SplineFollow() {
        engine::SplineFollower* own = splineFollow.get();
        return own ? own : FindSplineFollow();
    }
    engine::Rigidbody* Rb();
    // From the end of its parking time, once its way out was clear.
    bool IsLeaving() const { return leaving; }
    bool IsRejected() const { return isRejected; }
    // Of a turned-away car: the waypoint it heads for (the count once it has passed them all).
    size_t NextWaypoint() const { return nextWaypoint; }
    // The way it last moved.
    engine::Vector3 Heading() const { return heading; }
    // Parked out its time, waiting for a clear way out.
    bool IsWaitingForWayOut() const { return waitingForWayOut; }
    // Stopped for what is in its way ahead.
    bool IsWaitingAhead() const { return waitedAhead > 0 && waitedAhead < WAIT_AHEAD_SECONDS; }
    // The box of its body, the first box collider on the car or beneath it.
    const engine::BoxCollider* Body() const;
    void Initialize(engine::SplineComputer* spline);
    void CompleteParking();
    void ChangeSplineToExit();
    static float ClampAngle(float current, float min, float max);

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("rightWheel", rightWheel);
        v("leftWheel", leftWheel);
        v("carPivotPoint", carPivotPoint);
        v("childSpline", childSpline);
        v("fillImage", fillImage);
        v("fillImageOutline", fillImageOutline);
        v("minMaxDuration", minMaxDuration);
        v("carType", carType);
    }
    static void Operations(auto& r) {
        r("CompleteParking", &CarController::CompleteParking);
        r("ChangeSplineToExit", &CarController::ChangeSplineToExit);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::SplineFollower* FindSplineFollow();
    void ArriveAt(CarParkAreaController& area);
    void Admit(CarParkAreaController& area);
    void TurnAway(CarParkAreaController& area);
    void BeginFreeDrive();
    void PassWaypoint(const engine::GameObject& volume);
    void FinishParking();
    void Leave();
    void BackOut();
    void ChangeSplineToExit2();
    void ControlFrontWheel(const engine::SplineFollower& steer, engine::Transform& wheel,
                           const engine::Transform& target);
    void ClampWheel();
    void SetRejectPointColliders(bool on) const;
    void TakeExits(const CarParkAreaController& area);
    void StopFollowers();
    // Stops while something is in its way ahead (see WayAhead), and drives on once it is clear.
    // True while it waits.
    bool WaitForWayAhead();
    void ResumeFollowers();
    // Both followers, when present.
    void ForFollowers(auto&& action);
    bool IsOutOfSight() const;
    void RemoveRejected();
    void PlayEmoji(bool happy) const;
    static void PlaySound(const char* name);
    void Report(const char* field, const char* what) const;

    engine::Ref<engine::SplineFollower> splineFollow;
    engine::Ref<engine::Rigidbody> rb;
    mutable engine::Ref<engine::BoxCollider> bodyBox;
    engine::Ref<CarManager> carManager;
    engine::Ref<engine::GameObject> rightWheel;
    engine::Ref<engine::GameObject> leftWheel;
    engine::Ref<engine::SplineComputer> mainSpline;
    engine::Ref<engine::GameObject> carPivotPoint;
    bool isCompletedParking = false;
    float carParkDuration = 0;
    bool isTimeStarted = false;
    bool isRejected = false;
    bool exitScheduled = false;  // the second leg and the removal are scheduled once
    bool passedLastWaypoint = false;
    size_t nextWaypoint = 0;
    bool removing = false;
    bool waitingForWayOut = false;  // parked out its time, waiting for a clear way out
    bool leaving = false;
    engine::Ref<StickmanBase> metGuard;  // the guard that held its area when it got there
    engine::Vector3 lastPlace{};
    engine::Vector3 heading{};       // the way it last moved
    float waitedAhead = 0;           // seconds in a row it has waited for its way ahead
    bool pausedOwnFollower = false;  // the followers it stopped for that
    bool pausedSteering = false;
    engine::Tween steerTween;       // the front wheel's latest turn toward the steering target
    engine::Tween straightenTween;  // its return to straight once the car is in its spot
};

}  // namespace game
