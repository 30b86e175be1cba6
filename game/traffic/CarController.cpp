/*
 * Takes one car along the road to its chosen area, through a timed stay, and out over two exit
 * splines. Spline followers move it, while trigger entries, its progress along the spline and
 * delayed calls move it from one step to the next. A turned-away car leaves that path:
 * `isRejected` blocks the parking steps, and after a short reverse its Rigidbody drives it past
 * the reject points until it is removed. WaitForWayAhead can pause the followers on top of this
 * and restarts only those it paused itself.
 */
#include "game/traffic/CarController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LookAtConstraint.h"
#include "game/framework/EventManager.h"
#include "game/guards/StickmanController.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarEmojiManager.h"
#include "game/traffic/CarManager.h"
#include "game/traffic/WayAhead.h"
#include "game/traffic/WayOut.h"

namespace game {

namespace {

constexpr engine::Vector3 BACKWARD_OFFSET{0, 180, 0};
constexpr float FREE_DRIVE_DELAY = 1;  // from the turn-away to the free drive
// Compared with a squared distance, so points within about 0.00001 units count as the same place.
constexpr float SAME_POINT = 9.9999994e-11f;

// False without a manager or a game record, and then ArriveAt turns no car away.
bool TutorialDone() {
    GameManager* manager = GameManager::Instance();
    return manager && manager->gameData && manager->gameData->isTutuorialDone;
}

// Matches by position, so the volume need not be the same object as the listed point.
bool SamePlace(const engine::GameObject& volume, const engine::Ref<engine::GameObject>& point) {
    return point && (volume.transform().position() - point->transform().position()).SqrMagnitude() <
                        SAME_POINT;
}

}  // namespace

void CarController::Report(const char* field, const char* what) const {
    engine::Log::Error(LogPrefix() + field + ": " + what);
}

// Only reports. The component and image references are tested again where they are used, so a car
// with gaps still runs with what it has.
void CarController::Awake() {
    if (!SplineFollow())
        Report("splineFollow", "no SplineFollower on the car; it cannot drive");
    if (!Rb())
        Report("rb", "no Rigidbody on the car; it feels no trigger volumes");
    if (!childSpline || childSpline->transform().childCount() == 0)
        Report("childSpline", "no steering follower with a target child; the wheels do not steer");
    if (!leftWheel)
        Report("leftWheel", "not set; the wheels do not steer");
    if (!fillImage || !fillImageOutline)
        Report("fillImage", "a timer image is not set; the timer shows nothing");
    if (minMaxDuration.x > minMaxDuration.y)
        Report("minMaxDuration", "the minimum is above the maximum");
}

engine::SplineFollower* CarController::FindSplineFollow() {
    splineFollow = GetComponent<engine::SplineFollower>();
    return splineFollow.get();
}

// Looked up on first use and kept; as long as none is found, each call searches again and returns
// null.
engine::Rigidbody* CarController::Rb() {
    if (!rb)
        rb = GetComponent<engine::Rigidbody>();
    return rb.get();
}

const engine::BoxCollider* CarController::Body() const {
    if (!bodyBox)
        bodyBox = GetComponentInChildren<engine::BoxCollider>();
    return bodyBox.get();
}

// Runs the action on the car's own follower, then on the steering one, skipping a missing one. The
// second argument is true for the steering follower, for callers that treat it differently.
void CarController::ForFollowers(auto&& action) {
    if (engine::SplineFollower* own = SplineFollow())
        action(*own, false);
    if (childSpline)
        action(*childSpline, true);
}

void CarController::OnEnable() {
    carManager = engine::FindObjectOfType<CarManager>();
    // Keeps the car far away until its follower puts it on the road. WaitForWayAhead ignores that
    // jump when it works out the heading.
    transform().SetPosition({999, 999, 999});
    carParkDuration = engine::Random::Range(minMaxDuration.x, minMaxDuration.y);
    carState = CarState::Going;
    engine::Camera* camera = engine::Camera::main();
    // Only the two steps that need a camera are skipped; state and parking time are already set.
    if (!camera)
        return;
    if (auto* constraint = GetComponentInChildren<engine::LookAtConstraint>()) {
        engine::ConstraintSource source{&camera->gameObject(), 1};
        // Source 0 is reused when there is one, so enabling the car again does not pile up
        // sources.
        if (constraint->sourceCount() == 0)
            constraint->AddSource(source);
        else
            constraint->SetSource(0, source);
    }
    std::vector<engine::Canvas*> canvases;
    gameObject().GetComponentsInChildren(canvases);
    for (engine::Canvas* canvas : canvases)
        if (canvas->renderMode == engine::RenderMode::WorldSpace) {
            canvas->worldCamera = camera;
            break;
        }
}

// `mainSpline` is also what Update compares with to tell that the car is still on the way in.
void CarController::Initialize(engine::SplineComputer* spline) {
    ForFollowers([spline](engine::SplineFollower& f, bool) { f.SetSpline(spline); });
    mainSpline = spline;
}

void CarController::Start() {
    ForFollowers([this](engine::SplineFollower& f, bool) { f.followSpeed = speed; });
    if (fillImageOutline)
        fillImageOutline->gameObject().SetActive(false);
}

void CarController::Update() {
    // Each reference is a table look-up: read once a frame.
    engine::GameObject* left = leftWheel.get();
    if (engine::SplineFollower* steer = childSpline.get()) {
        const engine::Transform& steerPlace = steer->transform();
        if (left && steerPlace.childCount() > 0)
            ControlFrontWheel(*steer, left->transform(), *steerPlace.GetChild(0));
    }
    // Runs before the branches below because both kinds of car wait for the way ahead, and because
    // it must see each frame's position to keep the heading current.
    const bool waiting = WaitForWayAhead();
    if (isRejected) {
        // Until BeginFreeDrive the body is kinematic and this does nothing. Afterwards the
        // velocity is set anew each frame along the car's nose, so the LookAt turns steer it and a
        // wait stops it.
        if (engine::Rigidbody* body = Rb(); body && !body->isKinematic)
            body->velocity = waiting ? engine::Vector3{} : transform().forward() * REJECTED_SPEED;
        if (passedLastWaypoint && IsOutOfSight())
            RemoveRejected();
        return;
    }
    if (waitingForWayOut && WayOutIsClear(*this)) {
        waitingForWayOut = false;
        Leave();
    }
    engine::SplineFollower* own = SplineFollow();
    if (!own)
        return;
    // The exit leg is driven backward, so the percent falls and a value below EXIT_FRACTION means
    // the car is nearly through. This stays true for several frames; ChangeSplineToExit2 acts on
    // the first.
    if (engine::SplineComputer* exitLeg = exitSpline.get();
        exitLeg && own->spline() == exitLeg && own->GetPercent() < EXIT_FRACTION)
        ChangeSplineToExit2();
    // `isTimeStarted` lets the stay begin once, though the car remains past PARK_FRACTION on this
    // spline.
    if (engine::SplineComputer* road = mainSpline.get();
        road && own->spline() == road && own->GetPercent() >= PARK_FRACTION && !isTimeStarted) {
        ChangeSplineToExit();
        isTimeStarted = true;
    }
}

bool CarController::WaitForWayAhead() {
    // A step longer than any car drives in a frame is its placing on the road, not a move.
    constexpr float LONGEST_STEP = 2;
    const engine::Vector3 place = transform().position();
    const engine::Vector3 step = place - lastPlace;
    lastPlace = place;
    // Steps between 0.0001 and 2 units count as driving. A standing car therefore keeps its last
    // heading instead of a zero one.
    if (step.SqrMagnitude() > 1e-8f && step.SqrMagnitude() < LONGEST_STEP * LONGEST_STEP)
        heading = step;
    const StickmanBase* ownGuard = carState == CarState::Going ? metGuard.get() : nullptr;
    const engine::Rigidbody* body = Rb();
    const bool backingAway = isRejected && (!body || body->isKinematic);
    // Other cars count on the way in and while a rejected car still backs off. They do not count
    // for a parked or leaving car, nor in the free drive, which a body that is no longer kinematic
    // gives away.
    const bool carsToo = (carState == CarState::Going && !isRejected) || backingAway;
    if (!WayAheadIsBlocked(*this, heading, ownGuard, carsToo)) {
        // The waiting time is cleared only once the way is clear. A car that has used up its wait
        // therefore keeps driving past the obstacle instead of stopping again the next frame.
        waitedAhead = 0;
        ResumeFollowers();
        return false;
    }
    if (waitedAhead >= WAIT_AHEAD_SECONDS) {
        ResumeFollowers();  // never held up for good: it drives on until its way is clear again
        return false;
    }
    waitedAhead += engine::Time::deltaTime();
    ForFollowers([this](engine::SplineFollower& f, bool steering) {
        // Only a running follower is paused and marked. One stopped for another reason, such as
        // the barrier, gets no mark, so ResumeFollowers does not set it off early.
        if (!f.follow)
            return;
        f.follow = false;
        (steering ? pausedSteering : pausedOwnFollower) = true;
    });
    return true;
}

void CarController::ResumeFollowers() {
    ForFollowers([this](engine::SplineFollower& f, bool steering) {
        bool& paused = steering ? pausedSteering : pausedOwnFollower;
        if (paused)
            f.follow = true;
        paused = false;
    });
}

void CarController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& volume = other.gameObject();
    if (volume.CompareTag("CarParkAreaColl")) {
        // The car may cross the volumes of other areas on its way; only its selected one counts,
        // and none once it is finished.
        auto* area = volume.GetComponentInParent<CarParkAreaController>();
        if (area && area == selectedPark.get() && !isFinished)
            ArriveAt(*area);
    } else if (volume.CompareTag("RejectPoint") && isRejected) {
        PassWaypoint(volume);
    }
}

// Decides what happens at the area. Without a guard the car parks at once. With a guard still on
// the way it stops and calls that guard off. With a guard in place a draw picks between TurnAway
// and Admit.
void CarController::ArriveAt(CarParkAreaController& area) {
    StickmanController* guard = area.holdingStickman.get();
    if (!guard) {
        area.carController = this;
        area.isEmpty = false;
        TakeExits(area);
        CompleteParking();
        return;
    }
    // Arrival is settled once: a second trigger entry must not draw again.
    if (isCompletedParking)
        return;
    metGuard = guard;
    const int n = engine::Random::Range(0, 100);
    if (!guard->isReachedThePark) {
        TakeExits(area);
        isCompletedParking = true;
        // The car stands from here; CompleteParking is the step that sets both followers going
        // again.
        StopFollowers();
        area.carController = this;
        area.isEmpty = false;
        guard->CancelGoTheProtecting();
        PlayEmoji(true);
        return;
    }
    // Without a spawner nothing says how many to turn away: none are.
    const float rate = carManager ? carManager->rejectionRate : 0;
    // With a rate of 20, draws 0 to 19 turn the car away and 20 or more admit it. A rate of 0
    // turns none away.
    if (float(n) < rate && TutorialDone())
        TurnAway(area);
    else
        Admit(area);
}

// Kept on the car so that both exit legs can be driven without asking the area again. Either may
// be empty, which BackOut and ChangeSplineToExit2 handle.
void CarController::TakeExits(const CarParkAreaController& area) {
    exitSpline = area.exitSpline1;
    exitSpline2 = area.exitSpline2;
}

void CarController::StopFollowers() {
    ForFollowers([](engine::SplineFollower& f, bool) { f.follow = false; });
}

void CarController::Admit(CarParkAreaController& area) {
    TakeExits(area);
    isCompletedParking = true;
    StopFollowers();
    area.carController = this;
    area.isEmpty = false;
    // Only the car's own follower rolls on, at a third of the speed; the steering one waits for
    // CompleteParking. At speed 6 the car creeps at 2, parks at 3 and leaves at 6.
    if (engine::SplineFollower* own = SplineFollow()) {
        own->follow = true;
        own->followSpeed = speed / 3;
    }
    PlayEmoji(true);
    engine::Tweens::DelayedCall(
        STEP_DELAY,
        [this] {
            // The guard may have been pulled away meanwhile: then the car parks unpaid.
            CarParkAreaController* park = selectedPark.get();
            if (park && park->holdingStickman)
                park->holdingStickman->SellParkQueue();
            else
                CompleteParking();
        },
        true)
        .SetTarget(*this);
    // Half of the cars honk, with an even choice between the two sounds, so each is heard from
    // about a quarter of them.
    if (engine::Random::value() < 0.5f)
        PlaySound(engine::Random::value() < 0.5f ? "Car Horn Short" : "Car_Horn02");
}

// Starts the turn-away in three steps: stop now, back off along the road after STEP_DELAY, and
// switch to the free drive after FREE_DRIVE_DELAY. Both delays count from this call, not from each
// other.
void CarController::TurnAway(CarParkAreaController& area) {
    isCompletedParking = true;
    rejectPoints = area.rejectPoints;
    StopFollowers();
    area.carController = {};
    area.isEmpty = false;
    isRejected = true;
    if (engine::SplineFollower* own = SplineFollow()) {
        own->followSpeed = speed * 0.5f;
        own->rotationOffset = BACKWARD_OFFSET;
        own->direction = engine::SplineDirection::Backward;
    }
    if (engine::Random::value() < 0.5f)
        PlaySound("Car Horn Long");
    // The points stay switched off while the car reverses. `isRejected` is already set, so
    // touching one now would count as passing it; BeginFreeDrive switches them on.
    SetRejectPointColliders(false);
    PlayEmoji(false);
    engine::Tweens::DelayedCall(
        STEP_DELAY,
        [this] {
            if (engine::SplineFollower* own = SplineFollow())
                own->follow = true;
        },
        true)
        .SetTarget(*this);
    engine::Tweens::DelayedCall(
        FREE_DRIVE_DELAY, [this] { BeginFreeDrive(); }, true)
        .SetTarget(*this);
}

void CarController::BeginFreeDrive() {
    // Clears the pause marks before the follower is switched off below. A mark left standing would
    // let a later ResumeFollowers turn it on again.
    ResumeFollowers();
    // The pivot leaves its parent first: if it sits under the car, hanging the car under it
    // directly would make each the other's ancestor. Both moves keep the world position.
    if (carPivotPoint) {
        carPivotPoint->transform().SetParent(nullptr, true);
        transform().SetParent(&carPivotPoint->transform(), true);
    }
    if (engine::SplineFollower* own = SplineFollow()) {
        own->follow = false;
        own->SetEnabled(false);
    }
    if (engine::Rigidbody* body = Rb()) {
        // From here physics moves the car, and Update and WaitForWayAhead read the free drive from
        // this flag. With rotation frozen, bumps do not turn it and the LookAt tweens alone steer.
        body->isKinematic = false;
        body->velocity = transform().forward() * REJECTED_SPEED;
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        body->useGravity = false;
    }
    SetRejectPointColliders(true);
    if (!rejectPoints.empty() && rejectPoints[0])
        engine::Tweens::LookAt(transform(), rejectPoints[0]->transform().position(), 0.8f);
    else
        passedLastWaypoint = true;  // nothing to pass: leave once out of sight
    // An upper limit on the free drive, for a car that misses its last point or stays in view.
    engine::Tweens::DelayedCall(REJECTED_LIFETIME, [this] { RemoveRejected(); }).SetTarget(*this);
}

// Each point passed aims the car at the next. With three points, the first turns it to the second,
// the second to the third, and the third marks the way as done. A single point is first and last
// at once, so it only sets the mark.
void CarController::PassWaypoint(const engine::GameObject& volume) {
    const size_t count = rejectPoints.size();
    if (count > 1 && SamePlace(volume, rejectPoints[0]) && rejectPoints[1])
        engine::Tweens::LookAt(transform(), rejectPoints[1]->transform().position(), 1);
    if (count > 2 && SamePlace(volume, rejectPoints[1]) && rejectPoints[2])
        engine::Tweens::LookAt(transform(), rejectPoints[2]->transform().position(), 1);
    if (count > 0 && SamePlace(volume, rejectPoints[count - 1]))
        passedLastWaypoint = true;
    // Moves forward only: touching an earlier point again leaves the index alone, and touching a
    // later one skips those between.
    for (size_t k = nextWaypoint; k < count; ++k)
        if (SamePlace(volume, rejectPoints[k]))
            nextWaypoint = k + 1;
}

bool CarController::IsOutOfSight() const {
    const engine::Camera* camera = engine::Camera::main();
    // With no camera nobody can see the car, so it may go.
    if (!camera)
        return true;
    const engine::Vector3 s = camera->WorldToScreenPoint(transform().position());
    const engine::World& world = engine::World::Current();
    const float w = float(world.screenWidth()), h = float(world.screenHeight());
    // Scaled by the longer side: on a 1080 by 1920 screen the margin is 1920 times
    // OUT_OF_SIGHT_MARGIN on every edge. A depth of 0 or less lies behind the camera and counts as
    // out of sight wherever x and y fall.
    const float margin = OUT_OF_SIGHT_MARGIN * std::max(w, h);
    return s.z <= 0 || s.x < -margin || s.x > w + margin || s.y < -margin || s.y > h + margin;
}

void CarController::RemoveRejected() {
    // Both Update and the lifetime call can end up here; only the first destroys.
    if (removing)
        return;
    removing = true;
    // The free drive hung the car under its pivot: the pivot goes with it.
    engine::GameObject* root = &gameObject();
    // The parent is checked because the pivot is the root only after BeginFreeDrive has hung the
    // car under it.
    if (carPivotPoint && transform().parent() == &carPivotPoint->transform())
        root = carPivotPoint.get();
    engine::World::Current().Destroy(root);
}

void CarController::SetRejectPointColliders(bool on) const {
    for (const engine::Ref<engine::GameObject>& point : rejectPoints)
        if (point)
            if (auto* box = point->GetComponent<engine::BoxCollider>())
                box->SetEnabled(on);
}

// Starts both followers at half speed for the last stretch and claims the area again. A rejected
// car is left out, as it would otherwise be driven back in.
void CarController::CompleteParking() {
    if (isRejected)
        return;
    ForFollowers([this](engine::SplineFollower& f, bool) {
        f.follow = true;
        f.followSpeed = speed * 0.5f;
    });
    if (CarParkAreaController* park = selectedPark.get()) {
        park->carController = this;
        park->isEmpty = false;
    }
}

// Begins the stay; the spline changes later, in BackOut. The fill tween is also the clock: it runs
// for `carParkDuration` and its completion calls FinishParking. The time passes without an image
// too, as the getter then gives 0 and the setter does nothing. Linear easing makes the fill show
// the time gone: from empty, a stay of 8 s is half filled at 4 s.
void CarController::ChangeSplineToExit() {
    if (isRejected)
        return;
    carState = CarState::InPark;
    if (fillImageOutline)
        fillImageOutline->gameObject().SetActive(true);
    PlaySound("Car-Door");
    engine::Tweens::To([this] { return fillImage ? fillImage->fillAmount() : 0.0f; },
                       [this](float v) {
                           if (fillImage)
                               fillImage->SetFillAmount(v);
                       },
                       1, carParkDuration)
        .SetEase(engine::Ease::Linear)
        .SetTarget(*this)
        .OnComplete([this] { FinishParking(); });
}

void CarController::FinishParking() {
    if (fillImage)
        fillImage->gameObject().SetActive(false);
    // A car that backed out now would meet one on the road: it stays, and keeps its area from
    // the next car, until its way is clear.
    if (WayOutIsClear(*this))
        Leave();
    else
        waitingForWayOut = true;
}

// Reached from FinishParking when the way is clear, or later from Update, which tests it again
// each frame while `waitingForWayOut` is set.
void CarController::Leave() {
    leaving = true;
    // The area is freed only if it names this car or none, so a claim by another car survives. It
    // is free from now on, before the car has moved.
    if (CarParkAreaController* park = selectedPark.get();
        park && (!park->carController || park->carController.get() == this)) {
        park->carController = {};
        park->isEmpty = true;
    }
    engine::Tweens::DelayedCall(
        STEP_DELAY, [this] { BackOut(); }, true)
        .SetTarget(*this);
}

void CarController::BackOut() {
    if (!exitSpline) {
        // No way out was authored (reported at load): leave from the spot.
        isFinished = true;
        engine::World::Current().Destroy(&gameObject(), REMOVE_SECONDS);
        return;
    }
    carState = CarState::Leaving;
    // Both followers change to the exit spline together, at full speed and in reverse, with the
    // same half turn as in TurnAway. The steering follower gets its own start at 0.1.
    ForFollowers([this](engine::SplineFollower& f, bool steering) {
        f.SetSpline(exitSpline.get());
        if (steering)
            f.SetStartPosition(0.1);
        f.followSpeed = speed;
        f.direction = engine::SplineDirection::Backward;
        f.rotationOffset = BACKWARD_OFFSET;
        f.Rebuild();
    });
    engine::Tweens::DelayedCall(
        STEP_DELAY,
        [this] {
            if (fillImage)
                fillImage->SetFillAmount(0);
            // From now on OnTriggerEnter ignores the area's volume.
            isFinished = true;
        },
        true)
        .SetTarget(*this);
}

// Switches from reversing to driving off forward. Update calls this each frame near the end of the
// exit leg, so `exitScheduled` keeps it to one delayed switch and one removal.
void CarController::ChangeSplineToExit2() {
    if (isRejected || exitScheduled)
        return;
    exitScheduled = true;
    engine::Tweens::DelayedCall(
        STEP_DELAY,
        [this] {
            isFinished = true;
            if (!exitSpline2)
                return;  // reported at load; the car stays put until it is removed
            ForFollowers([this](engine::SplineFollower& f, bool steering) {
                f.SetSpline(exitSpline2.get());
                f.direction = engine::SplineDirection::Forward;
                if (steering)
                    f.SetStartPosition(0.1);
                f.followSpeed = speed;
                f.rotationOffset = {};
                f.Rebuild();
            });
        },
        true)
        .SetTarget(*this);
    // The time counts from this call, not from the switch, so STEP_DELAY is part of it. The car is
    // removed even without a second exit spline.
    engine::World::Current().Destroy(&gameObject(), REMOVE_SECONDS);
}

// Up to PARK_FRACTION the left wheel turns toward the steering target; past it the wheel swings
// back to straight after a delay. The right wheel copies the left in both cases, through
// ClampWheel in the first and directly in the second.
void CarController::ControlFrontWheel(const engine::SplineFollower& steer, engine::Transform& wheel,
                                      const engine::Transform& target) {
    // Each frame's new turn is the one whose value shows (tweens step in creation order), so the
    // last frame's turn is started over toward the new point rather than left to run: the same
    // steering for a thirtieth of the work.
    if (steer.GetPercent() <= PARK_FRACTION) {
        // A straightening turn left from before would pull against the steering, so it is ended
        // first.
        if (straightenTween.serial() != 0) {
            straightenTween.Kill();
            straightenTween = {};  // gone now: no handle call in the frames that follow
        }
        const engine::Vector3 point = target.position();
        // A new tween is made only when the last one can no longer be restarted; the clamp is
        // attached at that point and stays with it.
        if (!engine::Tweens::RestartLookAt(steerTween, point))
            steerTween =
                engine::Tweens::LookAt(wheel, point, 0.5f).OnUpdate([this] { ClampWheel(); });
        return;
    }
    // The first of the delayed straightening tweens is the one that shows; later ones would
    // only repeat it.
    if (!straightenTween.IsActive())
        straightenTween =
            engine::Tweens::LocalRotate(wheel, engine::Quaternion::identity(), 0.5f).SetDelay(1.5f);
    if (engine::GameObject* right = rightWheel.get())
        right->transform().SetLocalRotation(wheel.localRotation());
}

void CarController::ClampWheel() {
    engine::GameObject* left = leftWheel.get();
    if (!left)
        return;
    // Only y, the steering angle, is limited; x and z pass through. This runs after each tween
    // step because LookAt itself knows no limit.
    const engine::Vector3 e = left->transform().localEulerAngles();
    left->transform().SetLocalEulerAngles({e.x, ClampAngle(e.y, -WHEEL_ARC, WHEEL_ARC), e.z});
    if (rightWheel)
        rightWheel->transform().SetLocalEulerAngles(left->transform().localEulerAngles());
}

// Limits an angle to the arc from `min` to `max`, across the 0/360 seam. For -30 to 30, `half` is
// 30 and `middle` 0. An angle of 340 lies 20 from the middle and stays; 50 lies 20 too far and
// becomes 30; 320 lies 10 too far on the other side and becomes 330, which is -30.
float CarController::ClampAngle(float current, float min, float max) {
    const float half = std::fabs(std::fmod((min - max) + 180.0f, 360.0f) - 180.0f) * 0.5f;
    const float middle = min + half;
    const float t = middle - current;
    float r = t - std::floor(t / 360.0f) * 360.0f;
    r = std::clamp(r, 0.0f, 360.0f);
    // Brings the distance to the middle into -180 to 180, so the shorter way round decides which
    // end is nearer.
    const float d = r > 180 ? r - 360 : r;
    const float over = std::fabs(d) - half;
    // Written this way round so that NaN also returns unchanged.
    if (!(over > 0))
        return current;
    return d >= 0 ? current + over : current - over;
}

void CarController::PlayEmoji(bool happy) const {
    if (auto* emoji = GetComponentInChildren<CarEmojiManager>())
        happy ? emoji->PlayHappyParticle() : emoji->PlaySadParticle();
}

void CarController::PlaySound(const char* name) {
    EventManager::Broadcast(GameEvent::OnPlaySound, EventArg(name));
}

}  // namespace game
