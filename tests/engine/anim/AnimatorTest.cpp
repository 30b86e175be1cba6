// The animator's state machine: parameters, transitions, crossfades and the pose it writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

// Runs an Animator on a two-object hierarchy, Panel with its child Body, and checks the state it
// reaches and the values it writes to the transforms. Small builders make the clips, transitions,
// parameters and states; a test puts them into the fixture's controller, sets parameters and calls
// Step, which plays whole frames of this length. Frame counts therefore stand for times: 10 frames
// are 0.5 s. The default state has already played one frame's time after the first Step, while a
// state entered by a transition starts at time 0, which explains the odd extra frame in many
// counts.
constexpr float DT = 0.05f;

// A clip that holds `value` on the property for `length` seconds.
AnimationClip Hold(const std::string& path, const std::string& property, float value,
                   float length = 1, bool loop = true) {
    AnimationClip clip;
    clip.loop = loop;
    // Equal values at both ends make the pose constant, while the second key still gives the clip
    // its length. An empty path means the animator's own object.
    clip.curves.push_back({path, property, AnimationCurve{{{0, value}, {length, value}}}});
    return clip;
}

// A duration of 0 switches within one frame; a longer one crossfades for that many seconds. With
// no conditions the transition is held back only by an exit time, if one is set.
AnimatorTransition To(std::string destination, std::vector<AnimatorCondition> conditions,
                      float duration = 0) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

// The default values stay as the type sets them; a test that needs others changes them before
// handing the parameter to the controller.
AnimatorParameter Param(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}

// Order matters to the callers: a controller that names no default state starts in the first state
// of its list.
AnimatorState State(std::string name, AnimationClip clip,
                    std::vector<AnimatorTransition> out = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.transitions = std::move(out);
    return s;
}

using PT = AnimatorParameterType;
using CM = ConditionMode;

}  // namespace

// Holds the world, the animated pair of objects and an empty controller for one test. The world
// owns the objects, so the raw pointers here are only handles to them.
class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is empty, so the objects made below are the only ones a test has to reckon
        // with.
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        root = h.world().CreateGameObject("Panel");
        // Curve paths start at the animator's object: "" reaches the panel and "Body" this child.
        body = h.world().CreateGameObject("Body", &root->transform());
        animator = root->AddComponent<Animator>();
        animator->controller = std::make_shared<AnimatorController>();
    }
    // Goes through the animator's current controller, so it must not be called after a test has
    // set that to null.
    AnimatorController& controller() { return *animator->controller; }
    void Step(int frames = 1) { h.StepFrames(frames, DT); }
    float BodyX() const { return body->transform().localPosition().x; }

    testing_support::WorldHarness h;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST(AnimatorHash, NamesHashToFixedFnv1aValues) {
    // Checked while compiling, which also proves that the hash can be used in constant
    // expressions.
    static_assert(Animator::StringToHash("Walk") == 583849776);
    EXPECT_EQ(Animator::StringToHash("Idle"), 1168775091);
    // The result is a signed 32-bit number, so a hash with its top bit set comes out negative.
    EXPECT_EQ(Animator::StringToHash("Upgrade_UI_Open"), -1505282621);
    EXPECT_NE(Animator::StringToHash("Upgrade_UI_Open"),
              Animator::StringToHash("Upgrade_UI_Close"));
}

TEST_F(AnimatorFixture, ParametersStartAtTheirDefaultsAndKeepExactValues) {
    AnimatorParameter speed = Param("Speed", PT::Float), count = Param("Count", PT::Int),
                      on = Param("On", PT::Bool);
    speed.defaultFloat = 0.25f;
    count.defaultInt = 7;
    on.defaultBool = true;
    controller().parameters = {speed, count, on, Param("Go", PT::Trigger)};
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
    EXPECT_EQ(animator->GetInteger("Count"), 7);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("On")));
    // 16777217 is 2^24 + 1, which a float would round to 16777216. The exact value coming back
    // shows that integers are not kept as floats.
    animator->SetInteger("Count", 16777217);  // not a float
    EXPECT_EQ(animator->GetInteger("Count"), 16777217);
    animator->SetTrigger("Go");
    animator->Rebind();
    EXPECT_EQ(animator->GetInteger("Count"), 7) << "a rebind restores the defaults";
    // The lookups above went both by name and by hash, and a failed one would have left a message.
    EXPECT_FALSE(Log::Contains("parameter")) << "no parameter was missing";
}

TEST_F(AnimatorFixture, TriggerFiresOneTransitionAndIsConsumed) {
    // Both transitions test the same trigger: an unconsumed trigger would bounce straight back.
    auto c = [] { return AnimatorCondition{ConditionMode::If, "Toggle", 0}; };
    controller().parameters = {Param("Toggle", AnimatorParameterType::Trigger)};
    controller().states = {State("A", Hold("Body", "localPosition.x", 1), {To("B", {c()})}),
                           State("B", Hold("Body", "localPosition.x", 2), {To("A", {c()})})};
    // No trigger is set yet, so the first frame only enters A.
    Step();
    EXPECT_EQ(animator->currentStateName(), "A");
    animator->SetTrigger("Toggle");
    // The duration is 0, so one frame both changes the state and writes B's pose.
    Step();
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_FLOAT_EQ(BodyX(), 2);
    Step(3);
    EXPECT_EQ(animator->currentStateName(), "B");
    animator->SetTrigger("Toggle");
    // Set and reset before a frame runs, the trigger is gone by the time transitions are tested.
    animator->ResetTrigger("Toggle");
    Step();
    EXPECT_EQ(animator->currentStateName(), "B") << "a reset trigger fires nothing";
}

TEST_F(AnimatorFixture, TriggerSetDuringACrossfadeWaitsForItsEnd) {
    controller().parameters = {Param("Open", AnimatorParameterType::Trigger),
                               Param("Close", AnimatorParameterType::Trigger)};
    // Each fade lasts 0.5 s, or 10 frames, long enough to set the second trigger in the middle of
    // the first fade.
    controller().states = {State("Closed", Hold("Body", "localPosition.x", 0),
                                 {To("Open", {{ConditionMode::If, "Open", 0}}, 0.5f)}),
                           State("Open", Hold("Body", "localPosition.x", 10),
                                 {To("Closed", {{ConditionMode::If, "Close", 0}}, 0.5f)})};
    animator->SetTrigger("Open");
    Step();
    animator->SetTrigger("Close");
    // The fade began on the first frame, so these five bring it to 0.25 s of 0.5 s. Close belongs
    // to Open's own transition, which is not tested while Closed is still the current state.
    Step(5);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->nextStateName(), "Open");
    Step(5);  // the fade into Open ends, and the waiting trigger starts the fade back
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_EQ(animator->nextStateName(), "Closed");
}

// One row of the table below. The threshold has no bearing on If and IfNot, whose rows leave it at
// 0.
struct ConditionCase {
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    float value;  // written with the setter of the parameter's type
    bool fires;
};

class AnimatorConditions : public AnimatorFixture,
                           public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, TransitionFiresExactlyWhenItsConditionHolds) {
    const ConditionCase& k = GetParam();
    controller().parameters = {Param("p", k.type)};
    controller().states = {State("A", Hold("", "localScale.x", 1)),
                           State("B", Hold("", "localScale.x", 2))};
    // B has no transition out, so once the condition has fired the machine stays there and the
    // name tells the result.
    controller().states[0].transitions = {To("B", {{k.mode, "p", k.threshold}})};
    if (k.type == AnimatorParameterType::Float)
        animator->SetFloat("p", k.value);
    // One float column serves the three setters: integers are cast from it, and for a bool
    // anything but 0 is true.
    if (k.type == AnimatorParameterType::Int)
        animator->SetInteger("p", int32_t(k.value));
    if (k.type == AnimatorParameterType::Bool)
        animator->SetBool("p", k.value != 0);
    Step();
    EXPECT_EQ(animator->currentStateName(), k.fires ? "B" : "A")
        << EnumNames<ConditionMode>::names[size_t(k.mode)] << " " << k.threshold << " with "
        << k.value;
}

// The rows where value and threshold are equal pin the comparisons as strict: 0.5 is neither
// greater nor less than 0.5.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorConditions,
                         ::testing::Values(ConditionCase{PT::Float, CM::Greater, 0.5f, 0.6f, true},
                                           ConditionCase{PT::Float, CM::Greater, 0.5f, 0.5f, false},
                                           ConditionCase{PT::Float, CM::Less, 0.5f, 0.4f, true},
                                           ConditionCase{PT::Float, CM::Less, 0.5f, 0.5f, false},
                                           ConditionCase{PT::Int, CM::Equals, 3, 3, true},
                                           ConditionCase{PT::Int, CM::Equals, 3, 2, false},
                                           ConditionCase{PT::Int, CM::NotEqual, 3, 2, true},
                                           ConditionCase{PT::Int, CM::NotEqual, 3, 3, false},
                                           ConditionCase{PT::Int, CM::Greater, 1, 2, true},
                                           ConditionCase{PT::Bool, CM::If, 0, 1, true},
                                           ConditionCase{PT::Bool, CM::If, 0, 0, false},
                                           ConditionCase{PT::Bool, CM::IfNot, 0, 0, true},
                                           ConditionCase{PT::Bool, CM::IfNot, 0, 1, false}));

TEST_F(AnimatorFixture, CrossfadeBlendsOverItsDurationThenSettles) {
    controller().parameters = {Param("Walk", PT::Float)};
    controller().states = {State("Idle", Hold("Body", "localPosition.x", 0),
                                 {To("Walk", {{CM::Greater, "Walk", 0.5f}}, 0.5f)}),
                           State("Walk", Hold("Body", "localPosition.x", 10))};
    animator->SetFloat("Walk", 1);
    Step();  // the fade starts at weight 0
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(BodyX(), 0, 1e-4);
    Step(5);
    // Five frames after the start the weight is 0.25 / 0.5, so x is half way from 0 to 10. The
    // state being left stays the current one until the fade ends.
    EXPECT_NEAR(BodyX(), 5, 1e-3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    Step(5);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(BodyX(), 10);
}

TEST_F(AnimatorFixture, RewritingTheSameFloatNeverRestartsTheState) {
    controller().parameters = {Param("Walk", PT::Float)};
    controller().states = {State("Idle", Hold("Body", "localPosition.x", 0),
                                 {To("Walk", {{CM::Greater, "Walk", 0.5f}})}),
                           State("Walk", Hold("Body", "localPosition.x", 1),
                                 {To("Idle", {{CM::Less, "Walk", 0.5f}})})};
    // Also reachable from any state, which must not restart it while it plays.
    controller().anyStateTransitions = {To("Walk", {{CM::Greater, "Walk", 0.5f}})};
    animator->SetFloat("Walk", 1);
    Step();
    ASSERT_EQ(animator->currentStateName(), "Walk");
    // Taken after the switch to Walk, so the difference below measures this one stay in the state.
    float before = animator->currentStateTime();
    for (int i = 0; i < 10; ++i) {
        animator->SetFloat("Walk", 1);
        Step();
    }
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // Ten frames must add up to 0.5 s. A restart on any of them would throw the state's time back
    // and leave the difference too small.
    EXPECT_NEAR(animator->currentStateTime() - before, 10 * DT, 1e-4);
    animator->SetFloat("Walk", 0);
    Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, ClipsDriveChildPropertiesLoopingOrHeld) {
    AnimationClip spin;
    spin.loop = true;
    spin.curves.push_back({"Body", "localEulerAngles.y", AnimationCurve{{{0, 0}, {1, 80}}}});
    // The active flag is stepped, not blended: at 0.25 s a straight line would give 0.5, but the
    // key's 1 holds until 0.5 s.
    spin.curves.push_back({"Body", "active", AnimationCurve{{{0, 1}, {0.5f, 0}, {1, 0}}}});
    AnimationClip grow;
    grow.curves.push_back({"Body", "localScale.z", AnimationCurve{{{0, 1}, {1, 3}}}});
    controller().parameters = {Param("Grow", PT::Trigger)};
    controller().states = {State("Spin", spin, {To("Grow", {{CM::If, "Grow", 0}})}),
                           State("Grow", grow)};
    // A quarter of the one-second clip turns the body 80 * 0.25 = 20 degrees.
    Step(5);  // 0.25 s
    EXPECT_NEAR(body->transform().localEulerAngles().y, 20, 1e-3);
    EXPECT_TRUE(body->activeSelf());
    Step(6);  // 0.55 s: the step key switched the child off
    EXPECT_FALSE(body->activeSelf());
    Step(14);  // 1.25 s wraps to 0.25 s
    EXPECT_NEAR(body->transform().localEulerAngles().y, 20, 1e-3);
    EXPECT_TRUE(body->activeSelf());
    animator->SetTrigger("Grow");
    // 30 frames are 1.5 s, past the one-second end of this clip.
    Step(30);
    EXPECT_FLOAT_EQ(body->transform().localScale().z, 3)
        << "a clip that does not loop holds its end";
    // The state without curves for the spin writes the values the child had when bound.
    EXPECT_NEAR(body->transform().localEulerAngles().y, 0, 1e-3);
    EXPECT_TRUE(body->activeSelf());
}

TEST_F(AnimatorFixture, ExitTimeWaitsForThePlayedFraction) {
    controller().states = {State("Intro", Hold("", "localScale.x", 1, 1, false)),
                           State("Loop", Hold("", "localScale.x", 2))};
    AnimatorTransition t = To("Loop", {});
    // The exit time is a fraction of the clip's length, so 0.5 of this one-second clip is 0.5 s.
    // The transition has no conditions and waits for that alone.
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    controller().states[0].transitions = {t};
    // Nine frames reach 0.45 s and the two after them 0.55 s. The frame that lands on 0.5 s itself
    // is not checked, so rounding cannot decide the test.
    Step(9);
    EXPECT_EQ(animator->currentStateName(), "Intro");
    Step(2);
    EXPECT_EQ(animator->currentStateName(), "Loop");
}

TEST_F(AnimatorFixture, EvaluatesAfterUpdateAndBeforeLateUpdate) {
    // Sets the trigger in Update and notes the state in LateUpdate of the same frame. An animator
    // that ran before Update or after LateUpdate would still show A there.
    struct Driver : Component {
        Animator* animator = nullptr;
        std::string seenInLate;
        void Update() override { animator->SetTrigger("Go"); }
        void LateUpdate() override { seenInLate = animator->currentStateName(); }
    };
    controller().parameters = {Param("Go", PT::Trigger)};
    controller().states = {State("A", Hold("", "localScale.x", 1), {To("B", {{CM::If, "Go", 0}})}),
                           State("B", Hold("", "localScale.x", 2))};
    auto* driver = h.world().CreateGameObject("Driver")->AddComponent<Driver>();
    driver->animator = animator;
    Step();  // Start runs; Update comes on the next frame
    Step();
    EXPECT_EQ(driver->seenInLate, "B");
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 2);
}

TEST_F(AnimatorFixture, DisabledAnimatorStandsStill) {
    controller().states = {State("A", Hold("", "localScale.x", 1))};
    Step(2);
    float t = animator->currentStateTime();
    animator->SetEnabled(false);
    Step(4);
    // Four frames passed while disabled, and the state's time neither moved nor started over.
    EXPECT_FLOAT_EQ(animator->currentStateTime(), t);
    animator->SetEnabled(true);
    Step();
    EXPECT_NEAR(animator->currentStateTime(), t + DT, 1e-5);
    // Switching off and on again must leave the animator registered once; a second entry would
    // advance it twice a frame.
    EXPECT_EQ(h.world().Service<AnimatorSystem>().count(), 1u);
}

TEST_F(AnimatorFixture, CopiesShareTheControllerAndPlayApart) {
    controller().parameters = {Param("Walk", PT::Float)};
    controller().states = {State("Idle", Hold("Body", "localPosition.x", 0),
                                 {To("Walk", {{CM::Greater, "Walk", 0.5f}})}),
                           State("Walk", Hold("Body", "localPosition.x", 4))};
    // Copies the panel with its child, so the copy's animator has a Body of its own to drive.
    GameObject* copy = h.world().Instantiate(*root);
    auto* copied = copy->GetComponent<Animator>();
    // The same controller object serves both animators, while parameter values and the playing
    // state belong to each one: only the copy gets Walk set and leaves Idle.
    EXPECT_EQ(copied->controller, animator->controller);
    copied->SetFloat("Walk", 1);
    Step();
    EXPECT_EQ(copied->currentStateName(), "Walk");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The path "Body" is resolved below the copy, so the original's child stays at 0.
    EXPECT_FLOAT_EQ(copy->transform().Find("Body")->localPosition().x, 4);
    EXPECT_FLOAT_EQ(BodyX(), 0);
}

TEST_F(AnimatorFixture, MissingParametersAndBadAuthoringAreReportedNotFatal) {
    controller().parameters = {Param("Walk", PT::Float)};
    // One transition names a state that does not exist and has no conditions, the other tests a
    // parameter that was not declared. Neither may fire, so A keeps playing.
    controller().states = {State("A", Hold("Body", "localPosition.x", 3),
                                 {To("Nowhere", {}), To("B", {{CM::If, "Ghost", 0}})}),
                           State("B", Hold("NoSuchChild", "localPosition.x", 1))};
    controller().states[0].clip.curves.push_back({"Body", "colour.r", {}});
    // The keys run backwards in time. The curve is left out and the scale keeps its 1, while the
    // position curve of the same clip still plays.
    controller().states[0].clip.curves.push_back(
        {"Body", "localScale.y", AnimationCurve{{{1, 5}, {0, 2}}}});
    // An unknown default state falls back to the first in the list.
    controller().defaultState = "Missing";
    Step(3);
    EXPECT_EQ(animator->currentStateName(), "A");
    EXPECT_FLOAT_EQ(BodyX(), 3) << "the usable curves still play";
    EXPECT_FLOAT_EQ(body->transform().localScale().y, 1);
    EXPECT_TRUE(Log::Contains("out of time order"));
    for (const char* what : {"'Nowhere'", "'Ghost'", "'NoSuchChild'", "'colour.r'", "'Missing'"})
        EXPECT_TRUE(Log::Contains(what)) << what;
    // Two writes to the same missing parameter leave one message, so a script that writes every
    // frame does not flood the log.
    animator->SetFloat("Run", 1);
    animator->SetFloat("Run", 2);
    animator->SetBool("Walk", true);  // wrong type
    EXPECT_EQ(Log::Count("no Float parameter"), 1);
    EXPECT_EQ(Log::Count("no Bool parameter"), 1);
    // The write with the wrong type changed nothing.
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 0);
}

TEST_F(AnimatorFixture, RegisteredPropertiesAreDrivenLikeBuiltIns) {
    // A component the engine does not know, so its width can be animated only through the
    // registration below.
    struct Gauge : Component {
        float width = 100;
    };
    // Gives the name used in curves, how to find the component on the object a path leads to, how
    // to read and write the value, and how to blend it.
    AnimatedProperties::Register(
        {"Gauge.width", [](GameObject& go) -> Object* { return go.GetComponent<Gauge>(); },
         [](Object& o) { return static_cast<Gauge&>(o).width; },
         [](Object& o, float v) { static_cast<Gauge&>(o).width = v; }, PropertyBlend::Linear});
    auto* gauge = body->AddComponent<Gauge>();
    controller().states = {State(
        "Fill", AnimationClip{"fill", false, {{"Body", "Gauge.width", {{{0, 0}, {1, 50}}}}}})};
    // Ten frames are 0.5 s, half way from 0 to 50. The component's own 100 is replaced, not added
    // to.
    Step(10);
    EXPECT_NEAR(gauge->width, 25, 1e-3);
}

TEST_F(AnimatorFixture, ReplacingTheControllerRebinds) {
    controller().states = {State("A", Hold("Body", "localPosition.x", 3))};
    Step();
    auto other = std::make_shared<AnimatorController>();
    other->states = {State("Z", Hold("Body", "localPosition.x", 7))};
    // Assigning the field is enough: the animator notices the new controller on its next frame and
    // starts in that one's first state.
    animator->controller = other;
    Step();
    EXPECT_EQ(animator->currentStateName(), "Z");
    EXPECT_FLOAT_EQ(BodyX(), 7);
    // Without a controller a frame still runs, and the state's name is empty.
    animator->controller = nullptr;
    Step();
    EXPECT_EQ(animator->currentStateName(), "");
}

TEST_F(AnimatorFixture, AnglesCrossfadeTheShortWayRound) {
    body->transform().SetLocalEulerAngles({-20, 0, 0});  // reads back as 340
    controller().parameters = {Param("Raise", PT::Trigger)};
    // Rest has no curve for the angle, so its side of the fade is the angle the body had when
    // bound.
    controller().states = {State("Rest", Hold("Body", "localPosition.y", 0),
                                 {To("Raised", {{CM::If, "Raise", 0}}, 0.5f)}),
                           State("Raised", Hold("Body", "localEulerAngles.x", -30))};
    animator->SetTrigger("Raise");
    // The first frame starts the fade at weight 0, and five more bring it to 0.25 / 0.5. Blending
    // 340 and -30 as plain numbers would pass through 155 instead of -25.
    Step(6);  // half way
    // The angle reads back as 335, so the check takes the difference round the circle.
    EXPECT_NEAR(Mathf::DeltaAngle(body->transform().localEulerAngles().x, -25), 0, 1e-2);
    Step(5);
    EXPECT_NEAR(Mathf::DeltaAngle(body->transform().localEulerAngles().x, -30), 0, 1e-2);
}

// A guard's rig: the four limbs swing on x while walking and stand at rest while idle.
class AnimatorRigFixture : public AnimatorFixture {
protected:
    static constexpr const char* LIMBS[] = {"LegLeft", "LegRight", "ArmLeft", "ArmRight"};

    void SetUp() override {
        // Must come first: it creates the body the limbs hang from and the controller filled
        // below.
        AnimatorFixture::SetUp();
        AnimationClip walk;
        walk.loop = true;
        // The sign flips from limb to limb, so the left leg starts at 30, the right leg at -30,
        // the left arm at 30 and the right arm at -30.
        float sign = 1;
        for (const char* limb : LIMBS) {
            limbs.push_back(h.world().CreateGameObject(limb, &body->transform()));
            // The first and last keys are equal, so the swing closes on itself when the clip loops
            // every 0.6 s.
            walk.curves.push_back({std::string("Body/") + limb, "localEulerAngles.x",
                                   AnimationCurve{{{0, 30 * sign, KeyTangent::Smooth},
                                                   {0.3f, -30 * sign, KeyTangent::Smooth},
                                                   {0.6f, 30 * sign, KeyTangent::Smooth}}}});
            sign = -sign;
        }
        controller().parameters = {Param("Walk", PT::Float)};
        // Idle's clip is empty, so in this state the limbs go back to the values they had when
        // bound. The 0.1 s fades take two frames.
        controller().states = {State("Idle", {}, {To("Walk", {{CM::Greater, "Walk", 0.5f}}, 0.1f)}),
                               State("Walk", walk, {To("Idle", {{CM::Less, "Walk", 0.5f}}, 0.1f)})};
    }

    std::vector<GameObject*> limbs;
};

TEST_F(AnimatorRigFixture, IdleGuardWritesNothing) {
    animator->SetFloat("Walk", 1);
    // One second of walking, so that the limbs have really been moved before they come to rest.
    Step(20);
    animator->SetFloat("Walk", 0);
    Step(5);  // the fade back to rest is over
    ASSERT_EQ(animator->currentStateName(), "Idle");
    ASSERT_FALSE(animator->IsInTransition());
    std::vector<unsigned> versions;
    for (GameObject* limb : limbs) {
        limb->transform().localToWorldMatrix();  // a clean matrix: any write moves the version
        versions.push_back(limb->transform().version());
        // Compared exactly, not within a tolerance: the rest pose is put back, not merely
        // approached.
        EXPECT_EQ(limb->transform().localRotation(), Quaternion{}) << "back at rest";
    }
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        for (size_t i = 0; i < limbs.size(); ++i) {
            // Reading the matrix makes it clean again, so that a write in the next frame would
            // move the version too.
            limbs[i]->transform().localToWorldMatrix();
            EXPECT_EQ(limbs[i]->transform().version(), versions[i]) << LIMBS[i] << " was written";
        }
    }
}

namespace {
// The rotation the animator wrote is Euler of the curves' values, as when each axis was written
// on its own through the Euler angles read back from the rotation.
void ExpectRotation(const Transform& t, Vector3 euler, const std::string& when) {
    // The four parts are compared one by one, so a quaternion of the opposite sign, though it is
    // the same rotation, would not pass.
    Quaternion want = Quaternion::Euler(euler), got = t.localRotation();
    EXPECT_NEAR(got.x, want.x, 1e-6f) << when;
    EXPECT_NEAR(got.y, want.y, 1e-6f) << when;
    EXPECT_NEAR(got.z, want.z, 1e-6f) << when;
    EXPECT_NEAR(got.w, want.w, 1e-6f) << when;
}
}  // namespace

TEST_F(AnimatorRigFixture, PoseIsTheCurvesRotationWhileWalkingAndFading) {
    // State 1 is Walk and its first curve belongs to the left leg, the limb checked below.
    const AnimationCurve& legLeft = controller().states[1].clip.curves[0].curve;
    animator->SetFloat("Walk", 1);
    for (int frame = 0; frame < 32; ++frame) {
        if (frame == 25)
            animator->SetFloat("Walk", 0);
        // Walk is entered on frame 0 at time 0, so frame n shows the curve at n * 0.05 s, wrapped
        // at 0.6 s: frame 14 is 0.7 s and samples 0.1 s.
        Step();
        // Each fade takes two frames: weights 0 and 0.5, then the new state alone.
        float walk = legLeft.Evaluate(Mathf::Repeat(float(frame) * DT, 0.6f));
        float weight = frame < 2    ? float(frame) / 2
                       : frame < 25 ? 1
                       : frame < 27 ? 1 - float(frame - 25) / 2
                                    : 0;
        // The leg's rest angle is 0, so blending with it comes down to the walk's angle times the
        // weight.
        ExpectRotation(limbs[0]->transform(), {walk * weight, 0, 0},
                       "frame " + std::to_string(frame));
    }
}

TEST_F(AnimatorFixture, TransformPartsWriteEveryDrivenAxisAndKeepOutsideWrites) {
    AnimationClip turn;
    turn.loop = true;
    // Only x and z of the angles and y of the position have curves. The values set below on the
    // other axes show whether the animator leaves those alone.
    turn.curves.push_back({"Body", "localEulerAngles.x", AnimationCurve{{{0, 0}, {1, 40}}}});
    turn.curves.push_back({"Body", "localEulerAngles.z", AnimationCurve{{{0, 10}, {1, -50}}}});
    turn.curves.push_back({"Body", "localPosition.y", AnimationCurve{{{0, 1}, {1, 3}}}});
    body->transform().SetLocalEulerAngles({0, 25, 0});
    body->transform().SetLocalPosition({4, 0, 6});
    controller().states = {State("Turn", turn)};
    Step(5);  // 0.25 s: each driven axis a quarter of the way, the others as they were
    // x is 40 * 0.25 = 10 and z is 10 - 60 * 0.25 = -5. The position's y is 1 + 2 * 0.25 = 1.5.
    ExpectRotation(body->transform(), {10, 25, -5}, "as bound");
    EXPECT_EQ(body->transform().localPosition(), (Vector3{4, 1.5f, 6}));
    // Someone else turns the body: the animator keeps their y and goes on with its own x and z.
    body->transform().SetLocalEulerAngles({70, 60, 0});
    Step(5);
    // At 0.5 s x is 20 and z is 10 - 30 = -20, replacing the 70 and 0 written from outside.
    ExpectRotation(body->transform(), {20, 60, -20}, "after the outside write");
}

TEST_F(AnimatorFixture, SettledPoseIsWrittenOnceAndAgainWhenItMoves) {
    // A clip with a single key and no loop has nothing left to play, so its pose is settled from
    // the start.
    auto pose = [](float x) {
        AnimationClip clip;
        clip.curves.push_back({"Body", "localPosition.x", AnimationCurve{{{0, x}}}});
        return clip;
    };
    controller().parameters = {Param("Go", PT::Trigger)};
    controller().states = {State("A", pose(1), {To("B", {{CM::If, "Go", 0}})}),
                           State("B", pose(2))};
    Step();
    EXPECT_FLOAT_EQ(BodyX(), 1);
    // A write from outside, which stays as long as the animator has no new pose to write.
    body->transform().SetLocalPosition({5, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(BodyX(), 5) << "a settled pose is not written again";
    // A frame passes while disabled, so the animator has really been off before it comes back.
    animator->SetEnabled(false);
    Step();
    animator->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(BodyX(), 1) << "enabled again, the animator writes its pose";
    animator->SetTrigger("Go");
    // The trigger switches without a fade, and the new state's value is written although its pose
    // is settled too.
    Step();
    EXPECT_FLOAT_EQ(BodyX(), 2) << "a switch at once to another settled state";
}
