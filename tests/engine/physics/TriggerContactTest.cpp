// Trigger contacts: who hears of them, when, and what happens when a side goes away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Puts trigger volumes and bodies in a live scene, changes something, runs steps and compares the
// messages logged since the last Take(). Messages go out during a step, to a collider's own object
// and also to the object of the body carrying it when that is another one. The contacts live on in
// the physics world from step to step, so a test must step after a change before looking, and must
// empty the log of expected messages before checking the next ones. Lists are compared unordered
// where both sides hear, because the order of delivery is not fixed here.
class TriggerContacts : public PhysicsScene {
protected:
    // Pairs held as touching since the last step. It also sees contacts that send no message,
    // which the log cannot show.
    size_t Contacts() { return w().Service<PhysicsWorld>().contactCount(); }
};

TEST_F(TriggerContacts, EnterAndExitAreReportedOncePerPair) {
    Volume("zone", {0, 0, 0});
    GameObject* body = Body("body", {5, 0, 0});
    h.StepFrames(2);
    EXPECT_THAT(Take(), IsEmpty());

    body->transform().SetPosition({0.5f, 0, 0});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));
    body->transform().SetPosition({0.6f, 0, 0});
    // A move that stays inside the zone sends nothing: there are messages for the start and the
    // end of a contact, none for its duration.
    h.StepFrames(3);
    EXPECT_THAT(Take(), IsEmpty());

    body->transform().SetPosition({5, 0, 0});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body exit zone", "zone exit body"));
    h.StepFrames(2);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Contacts(), 0u);
}

TEST_F(TriggerContacts, ChildCollidersReportToTheirBodysObjectOncePerCollider) {
    Volume("zone", {0, 0, 0});
    GameObject* car = Make("car", {10, 0, 0});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    for (const char* name : {"front", "back"}) {
        GameObject* part = Make(name, {10, 0, 0}, &car->transform());
        Box(part, {1, 1, 1}, false);
    }
    // Messages reach switched-off components too, so a handler can switch itself on.
    car->GetComponent<Recorder>()->SetEnabled(false);
    // The parts sit on the car and come along, so both enter the zone in the same step.
    car->transform().SetPosition({0, 0, 0});
    h.Step();
    // Two contacts give six messages. The zone is told the part's name, not the car's; each part
    // hears its own contact; the car hears both, once per collider.
    EXPECT_THAT(Take(),
                UnorderedElementsAre("front enter zone", "back enter zone", "car enter zone",
                                     "car enter zone", "zone enter front", "zone enter back"));
}

struct PairCase {
    const char* name;
    // A body goes on the named side's own object. With sameBody the second box is a child of the
    // first and is carried by its body.
    bool firstTrigger, firstBody, secondTrigger, secondBody, sameBody;
    bool touches;
};

class TriggerPairs : public TriggerContacts, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, ReportOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    GameObject* a = Make("a", {0, 0, 0});
    if (c.firstBody)
        a->AddComponent<Rigidbody>()->isKinematic = true;
    Box(a, {1, 1, 1}, c.firstTrigger);
    // Either way the unit boxes overlap, at the same spot or 0.3 apart, so a missing contact can
    // only come from the pairing rules.
    GameObject* b = c.sameBody ? Make("b", {0, 0, 0}, &a->transform()) : Make("b", {0.3f, 0, 0});
    if (c.secondBody)
        b->AddComponent<Rigidbody>()->isKinematic = true;
    Box(b, {1, 1, 1}, c.secondTrigger);
    h.Step();
    EXPECT_EQ(Contacts(), c.touches ? 1u : 0u);
    // Both objects record messages, so the log must be empty exactly when no contact is expected.
    EXPECT_EQ(Take().empty(), !c.touches);
}

// The last two flags of a row are sameBody and touches. The final row has a trigger and a body and
// still gives nothing, because one body carries both colliders.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPairs,
    ::testing::Values(PairCase{"TwoStillTriggers", true, false, true, false, false, false},
                      PairCase{"StillTriggerAndStillSolid", true, false, false, false, false,
                               false},
                      PairCase{"TwoSolidsWithBodies", false, true, false, true, false, false},
                      PairCase{"SolidBodyInStillTrigger", false, true, true, false, false, true},
                      PairCase{"TriggerBodyOverStillSolid", true, true, false, false, false, true},
                      PairCase{"TriggerBodyInStillTrigger", true, true, true, false, false, true},
                      PairCase{"TriggerBodyAndSolidBody", true, true, false, true, false, true},
                      PairCase{"TwoTriggerBodies", true, true, true, true, false, true},
                      PairCase{"TwoCollidersOfOneBody", true, true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerContacts, SwitchingAColliderOffEndsItsContactsAndOnStartsThemAgain) {
    GameObject* zone = Volume("zone", {0, 0, 0});
    Body("body", {0, 0, 0});
    h.Step();
    // Throws away the enter messages so that the next check sees just what the switch causes.
    Take();

    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    h.Step();
    // The zone's object is still active, so it hears the exit too, unlike an object that is
    // switched off as a whole.
    EXPECT_THAT(Take(), UnorderedElementsAre("body exit zone", "zone exit body"));
    h.Step();
    EXPECT_THAT(Take(), IsEmpty());

    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));
}

TEST_F(TriggerContacts, ADeactivatedObjectLeavesSilentlyButItsPartnerHearsTheExit) {
    Volume("zone", {0, 0, 0});
    GameObject* body = Body("body", {0, 0, 0});
    h.Step();
    Take();
    body->SetActive(false);
    h.Step();
    // The inactive object gets no message itself, but it still exists and can be named to its
    // partner.
    EXPECT_THAT(Take(), ElementsAre("zone exit body"));
    body->SetActive(true);
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));
}

TEST_F(TriggerContacts, DestroyingEitherSideInsideATriggerReportsNothingAndTouchesNothing) {
    GameObject* zone = Volume("zone", {0, 0, 0});
    GameObject* body = Body("body", {0, 0, 0});
    // Keeps a second contact with the zone alive, so the test can tell dropping one pair from
    // dropping them all. Body and other, both solid, make no pair between themselves.
    GameObject* other = Body("other", {0.2f, 0, 0});
    h.Step();
    Take();
    Destroy(body);
    h.Step();  // destroyed at the end of this frame
    // The object lives through the step above, so this is the first step that runs without it.
    h.Step();
    EXPECT_THAT(Take(), IsEmpty());
    // Only the pair of zone and other is left. Unlike switching off, destroying sends no exit to
    // the partner.
    EXPECT_EQ(Contacts(), 1u);

    Destroy(zone);
    h.StepFrames(2);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Contacts(), 0u);
    // Moving the survivor has its pairs looked at again; nothing may come back from the zone that
    // is gone.
    other->transform().SetPosition({9, 0, 0});
    h.Step();
    EXPECT_THAT(Take(), IsEmpty());
}

// Changes the world from inside a trigger message.
struct Meddler : Component {
    enum class Act { DisableOther, DestroyOther, AddVolume, ReloadScene } act = Act::DisableOther;
    // Counts the enter messages received, to show that none was lost or sent twice while the world
    // changed.
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        // Counted before acting, because the act may take this component's own scene away; nothing
        // of the component is used after the switch.
        ++calls;
        switch (act) {
            case Act::DisableOther:
                other.gameObject().SetActive(false);
                break;
            case Act::DestroyOther:
                Destroy(&other.gameObject());
                break;
            case Act::AddVolume: {
                // Appears at the origin among the bodies while messages are still going out. It
                // has no body, so it makes no pair with the zone and leaves the zone's count
                // alone.
                GameObject* v = World::Current().CreateGameObject("added");
                v->AddComponent<BoxCollider>()->isTrigger = true;
                break;
            }
            case Act::ReloadScene:
                World::Current().scenes().LoadSceneNow(0);
                break;
        }
    }
};

class TriggerHandlers : public TriggerContacts,
                        public ::testing::WithParamInterface<Meddler::Act> {};

TEST_P(TriggerHandlers, AHandlerMayChangeTheWorldWhileMessagesAreGoingOut) {
    GameObject* zone = Volume("zone", {0, 0, 0});
    zone->AddComponent<Meddler>()->act = GetParam();
    for (const char* name : {"a", "b", "c"})
        Body(name, {0, 0, 0});
    // Three bodies enter in the first step, so its remaining messages go out after the first
    // handler call has already changed the world.
    h.StepFrames(3);
    for (const char* name : {"d", "e"})
        Body(name, {0, 0, 0});
    h.StepFrames(3);
    // Every body that was still there got its message; the ASan build checks nothing dangled.
    if (GetParam() != Meddler::Act::ReloadScene) {
        // Three bodies in the first round and two in the second make 5. After a reload the pointer
        // to the zone may no longer be used, so that case is left out.
        EXPECT_EQ(zone->GetComponent<Meddler>()->calls, 5);
    }
}

// With no name function given, gtest numbers these cases from 0 in the order listed.
INSTANTIATE_TEST_SUITE_P(Acts, TriggerHandlers,
                         ::testing::Values(Meddler::Act::DisableOther, Meddler::Act::DestroyOther,
                                           Meddler::Act::AddVolume, Meddler::Act::ReloadScene));

// Moves its object in Update, as path followers and tweens do.
struct Mover : Component {
    Vector3 to;
    // Writes the same position every frame, so after the first Update the object stands still.
    void Update() override { transform().SetPosition(to); }
};

TEST_F(TriggerContacts, MovesMadeDuringUpdateAreSeenByTheNextPhysicsStep) {
    Volume("zone", {0, 0, 0});
    GameObject* body = Body("body", {5, 0, 0});
    body->AddComponent<Mover>()->to = {0, 0, 0};
    h.Step();
    // Within a frame physics runs before Update. This step still tested the body at x = 5, and the
    // move to the zone came after it.
    EXPECT_THAT(Take(), IsEmpty());
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));
}

TEST_F(TriggerContacts, AStillVolumeThatMovesOrShrinksIsPlacedAgain) {
    GameObject* zone = Volume("zone", {0, 0, 8});
    Body("body", {0, 0, 0});
    h.Step();
    zone->transform().SetPosition({0, 0, 0});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));
    // A collider field changed by hand, with no transform change.
    zone->GetComponent<BoxCollider>()->center = {0, 0, 5};
    // The box now spans z from 4 to 6 while the ball ends at 0.5. The step has to compare the
    // collider's fields as well as its transform to notice.
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body exit zone", "zone exit body"));
}

TEST_F(TriggerContacts, TheBodyCarryingAColliderFollowsTheHierarchy) {
    Volume("zone", {0, 0, 0});
    GameObject* part = Make("part", {0, 0, 0});
    Box(part, {1, 1, 1}, false);
    h.Step();
    // They overlap from the start, but neither has a body, so there is no pair yet.
    EXPECT_THAT(Take(), IsEmpty());

    // A body above it, added later, takes it along.
    GameObject* car = Make("car", {0, 0, 0});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    // The part does not move in the world. What changes is who carries it, and that alone starts
    // the contact.
    part->transform().SetParent(&car->transform());
    h.Step();
    EXPECT_THAT(Take(),
                UnorderedElementsAre("part enter zone", "car enter zone", "zone enter part"));

    // Without a live body it is a still collider again, which triggers ignore; the exit goes to
    // everyone who heard the enter.
    car->GetComponent<Rigidbody>()->SetEnabled(false);
    h.Step();
    // The car is told although its body no longer carries the part, so the contact has to remember
    // who heard the enter.
    EXPECT_THAT(Take(), UnorderedElementsAre("part exit zone", "car exit zone", "zone exit part"));
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    car->GetComponent<Rigidbody>()->SetEnabled(true);
    // Asked right after the switch with no step between: the answer follows the body's enabled
    // state at once.
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(),
              car->GetComponent<Rigidbody>());
}

// The bodies stay as they are; only the collider's parent changes, which alone decides who carries
// it.
TEST_F(TriggerContacts, AColliderTakenUnderAStandingBodyAndBackOutFollowsItsParent) {
    Volume("zone", {0, 0, 0});
    // Has no collider of its own and stands away from the zone, so whatever it hears comes through
    // the part.
    GameObject* car = Make("car", {5, 0, 0});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* part = Make("part", {0, 0, 0});
    Box(part, {1, 1, 1}, false);
    h.Step();
    EXPECT_THAT(Take(), IsEmpty());

    // The part keeps its world position under the new parent and still overlaps the zone, so only
    // its carrier differs.
    part->transform().SetParent(&car->transform());
    h.Step();
    EXPECT_THAT(Take(),
                UnorderedElementsAre("part enter zone", "car enter zone", "zone enter part"));
    // Leaves the part where it is but without a body, which ends the pair; the former carrier
    // still hears the exit.
    part->transform().SetParent(nullptr);
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("part exit zone", "car exit zone", "zone exit part"));
}

// Pairs whose sides stand still are not tested again but keep touching; any change on either side
// (a move, a trigger flag, a collider switched off and on) has them tested afresh.
TEST_F(TriggerContacts, PairsAtRestKeepTouchingUntilEitherSideChanges) {
    GameObject* zone = Volume("zone", {0, 0, 0});
    GameObject* body = Body("body", {0, 0, 0});
    GameObject* far = Volume("far", {0, 0, 30});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));
    h.StepFrames(3);
    EXPECT_THAT(Take(), IsEmpty());
    // The count shows that a resting pair is carried over; silence alone could also mean that it
    // was forgotten.
    EXPECT_EQ(Contacts(), 1u);
    zone->GetComponent<BoxCollider>()->isTrigger = false;  // ball and solid box: no trigger
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body exit zone", "zone exit body"));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    h.Step();
    EXPECT_THAT(Take(), IsEmpty()) << "switched off and on between steps: still touching";
    // The volume leaves z = 30 just as the body arrives there. Both must be placed anew before
    // pairs are looked for, or the body would meet the volume at its old place.
    far->transform().SetPosition({0, 0, 0.5f});
    body->transform().SetPosition({0, 0, 30});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body exit zone", "zone exit body"));
    // The two volumes now overlap, but neither has a body, so they do not count as a contact.
    EXPECT_EQ(Contacts(), 0u);
}

// Moves by a hair each frame: its collider changes every step but keeps its fat box, so the still
// volumes it may meet are kept from step to step.
struct Stirrer : Component {
    bool out = false;
    void Update() override {
        out = !out;
        // Alternates between x = 0.01 and 0, so no two steps in a row see the same position.
        transform().SetPosition({out ? 0.01f : 0.0f, 0, 0});
    }
};

TEST_F(TriggerContacts, AStirringBodySeesStillVolumesArriveMoveAndChangePlaces) {
    GameObject* body = Body("body", {0, 0, 0});
    body->AddComponent<Stirrer>();
    GameObject* other = Body("other", {50, 0, 0});
    // Gives the stirring body time to settle with no volume near, so the zone that comes next is
    // news to what it has kept.
    h.StepFrames(2);
    GameObject* zone = Volume("zone", {0, 0, 0});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter zone", "zone enter body"));

    // A moving collider leaves and the volume, last in the list, takes its place; a newcomer then
    // takes the volume's old place.
    other->GetComponent<SphereCollider>()->SetEnabled(false);
    Body("late", {-50, 0, 0});
    h.StepFrames(2);
    // Contacts have to follow the colliders and not their places in the list; otherwise this
    // reshuffle would send a false exit or enter.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Contacts(), 1u);

    zone->transform().SetPosition({0, 0, 20});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body exit zone", "zone exit body"));
    GameObject* far = Volume("far", {0, 0, -20});
    // The new volume is first placed out of reach, so its arrival in the next step is a move of a
    // known volume and not the appearance of a new one.
    h.Step();
    far->transform().SetPosition({0, 0, 0});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("body enter far", "far enter body"));
}

}  // namespace

namespace {

// The layer the tests put cars on; any other layer keeps its pairs, as the guard on layer 0 shows.
constexpr int CAR = 9;

// Pairs of layers switched off: a car's volume among cars.
class LayerPairs : public TriggerContacts {
protected:
    // A kinematic body with a trigger box, like a car.
    GameObject* Car(const char* name, Vector3 position, int layer) {
        GameObject* go = Make(name, position);
        // Set before the collider exists, so the box is on this layer from the start.
        go->SetLayer(layer);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        Box(go, {1, 1, 1}, true);
        return go;
    }
    void CarsIgnoreCars() {
        // A fresh table has all pairs on, which is also why passing {} later switches everything
        // on again.
        LayerCollisions off;
        off.Set(CAR, CAR, false);
        w().Service<PhysicsWorld>().SetLayerCollisions(off);
    }
};

TEST_F(LayerPairs, APairSwitchedOffMeetsNothingAndTheOtherPairsStay) {
    CarsIgnoreCars();
    Car("car1", {0, 0, 0}, CAR);
    Car("car2", {0.3f, 0, 0}, CAR);
    Car("guard", {0.6f, 0, 0}, 0);
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("car1 enter guard", "guard enter car1",
                                             "car2 enter guard", "guard enter car2"));
    // All three boxes overlap, which would make three pairs; the one between the two cars is the
    // one left out.
    EXPECT_EQ(Contacts(), 2u);
    // Still volumes too.
    Volume("bay", {0, 0, 0})->SetLayer(CAR);
    h.Step();
    // The bay overlaps the cars as well, but it is on their layer, so the guard is the only one it
    // meets.
    EXPECT_THAT(Take(), UnorderedElementsAre("bay enter guard", "guard enter bay"));
}

TEST_F(LayerPairs, SwitchingAPairOffEndsItsContactsAndOnAgainFindsThem) {
    GameObject* car1 = Car("car1", {0, 0, 0}, CAR);
    Car("car2", {0.3f, 0, 0}, CAR);
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("car1 enter car2", "car2 enter car1"));
    // Standing still, the pair would be carried over untested.
    CarsIgnoreCars();
    // Nothing has moved, so the new table itself has to make the step look at the standing pair
    // again.
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("car1 exit car2", "car2 exit car1"));
    w().Service<PhysicsWorld>().SetLayerCollisions({});
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("car1 enter car2", "car2 enter car1"));
    // A collider that changes layer is sorted anew, standing still or not.
    CarsIgnoreCars();
    h.Step();
    // Drops the exits caused by switching the pair off again, leaving the log empty for the change
    // of layer.
    Take();
    // The pair is now layer 0 with CAR, which the table still allows, so it touches though neither
    // car moved.
    car1->SetLayer(0);
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("car1 enter car2", "car2 enter car1"));
    // Back on the cars' layer the pair is switched off again, and this time the change of layer
    // alone must end the contact.
    car1->SetLayer(CAR);
    h.Step();
    EXPECT_THAT(Take(), UnorderedElementsAre("car1 exit car2", "car2 exit car1"));
}

}  // namespace
