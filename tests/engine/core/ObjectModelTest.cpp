// Objects, components, activation, handles and copies.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/support/Support.h"

using namespace engine;

namespace {

// Tallies each callback separately, so a test can tell a callback that came twice from one that
// came once, or not at all.
struct Counter : Component {
    int awake = 0, enable = 0, disable = 0, start = 0, destroy = 0, update = 0;
    void Awake() override { ++awake; }
    void OnEnable() override { ++enable; }
    void OnDisable() override { ++disable; }
    void Start() override { ++start; }
    void Update() override { ++update; }
    void OnDestroy() override { ++destroy; }
};

// Holds one reference of each kind that a copy has to deal with: to an object, to a component, to
// something outside the copied tree, and a list that mixes them. Fields names what gets copied;
// notAField is left out of it on purpose, so that a test can see it stay at its default.
struct Linked : Component {
    Ref<GameObject> child;
    Ref<Counter> counter;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    float speed = 1;
    int notAField = 0;
    template <class V>
    void Fields(V& v) {
        v("child", child);
        v("counter", counter);
        v("outside", outside);
        v("list", list);
        v("speed", speed);
    }
};

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override {
        // Two empty scenes: the first is loaded for every test, the second is there as the target
        // of a scene change.
        h.SetScenes({[](Scene&) {}, [](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
    }
    World& w() { return h.world(); }
    testing_support::WorldHarness h;
};

}  // namespace

TEST_F(ObjectModel, InactiveObjectsGetNoCallbacksUntilActivated) {
    GameObject* parent = w().CreateGameObject("parent");
    // The parent is switched off before the child exists, so the component is added under an
    // inactive hierarchy although the child itself was never deactivated.
    parent->SetActive(false);
    GameObject* child = w().CreateGameObject("child", &parent->transform());
    auto* c = child->AddComponent<Counter>();
    EXPECT_EQ(c->awake, 0);
    EXPECT_FALSE(child->activeInHierarchy());
    h.Step();
    EXPECT_EQ(c->update, 0);
    parent->SetActive(true);
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->enable, 1);
    // Two frames tell Start from Update: the first must come once in all, the second once a frame.
    h.Step();
    h.Step();
    EXPECT_EQ(c->start, 1);
    EXPECT_EQ(c->update, 2);
    parent->SetActive(false);
    EXPECT_EQ(c->disable, 1);
    parent->SetActive(true);
    EXPECT_EQ(c->awake, 1) << "Awake runs once";
    EXPECT_EQ(c->enable, 2);
}

TEST_F(ObjectModel, DisabledComponentStillWakesButDoesNotEnable) {
    GameObject* go = w().CreateGameObject("go");
    go->SetActive(false);
    auto* c = go->AddComponent<Counter>();
    // Done while the object is inactive, so that activation finds the component already disabled.
    // Awake follows the object's state, while OnEnable and Start also need the component enabled,
    // and Start comes only in the frame after SetEnabled(true).
    c->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->enable, 0);
    h.Step();
    EXPECT_EQ(c->start, 0);
    c->SetEnabled(true);
    h.Step();
    EXPECT_EQ(c->start, 1);
}

TEST_F(ObjectModel, RefsReadAsNoneOnceDestroyedAtEndOfFrame) {
    GameObject* go = w().CreateGameObject("go");
    auto* c = go->AddComponent<Counter>();
    Ref<GameObject> ref(go);
    Ref<Counter> cref(c);
    // The delay is half a second: after 0.4 s the object is still there, and after 0.6 s in all it
    // is gone, together with its component.
    w().Destroy(go, 0.5f);
    h.StepSeconds(0.4);
    EXPECT_TRUE(ref);
    h.StepSeconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    // A new object may take the freed slot; the old handle must not see it.
    GameObject* other = w().CreateGameObject("other");
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.get(), other);
}

TEST_F(ObjectModel, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = w().CreateGameObject("parent");
    GameObject* child = w().CreateGameObject("child", &parent->transform());
    auto* c = child->AddComponent<Counter>();
    Ref<GameObject> childRef(child);
    Ref<Counter> cref(c);
    // Only the parent is named here. The child and its component go with it at the end of the
    // frame, and the object count of zero shows that nothing else is left behind.
    w().Destroy(parent);
    EXPECT_TRUE(childRef) << "not before the end of the frame";
    h.Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(cref);
    EXPECT_EQ(w().objectCount(), 0u);
}

TEST_F(ObjectModel, InstantiateCopiesFieldsAndRepointsInternalReferences) {
    GameObject* outside = w().CreateGameObject("outside");
    GameObject* templ = w().CreateGameObject("car", w().scenes().templateScene());
    GameObject* wheel = w().CreateGameObject("wheel", &templ->transform());
    wheel->transform().SetLocalPosition({1, 2, 3});
    auto* counter = wheel->AddComponent<Counter>();
    auto* linked = templ->AddComponent<Linked>();
    linked->child = wheel;
    linked->counter = counter;
    linked->outside = outside;
    // One entry inside the tree and one outside it, so the list must be repointed entry by entry
    // and not as a whole.
    linked->list = {wheel, outside};
    linked->speed = 7;
    linked->notAField = 5;
    EXPECT_EQ(counter->awake, 0) << "templates never wake";

    GameObject* copy = w().Instantiate(*templ);
    auto* cl = copy->GetComponent<Linked>();
    ASSERT_NE(cl, nullptr);
    GameObject* copiedWheel = &copy->transform().GetChild(0)->gameObject();
    // References to anything under the template must lead to its counterpart in the copy, while
    // those to outside stay as they were. If they were copied unchanged, the copy would act on the
    // template's wheel.
    EXPECT_EQ(cl->child.get(), copiedWheel);
    EXPECT_EQ(cl->counter.get(), copiedWheel->GetComponent<Counter>());
    EXPECT_EQ(cl->outside.get(), outside);
    EXPECT_EQ(cl->list[0].get(), copiedWheel);
    EXPECT_EQ(cl->list[1].get(), outside);
    EXPECT_EQ(cl->speed, 7);
    // Linked sets notAField to 0 when it is made, and Fields does not visit it, so the template's
    // 5 never reaches the copy.
    EXPECT_EQ(cl->notAField, 0) << "only listed fields are copied";
    EXPECT_EQ(copiedWheel->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copiedWheel->GetComponent<Counter>()->awake, 1) << "Awake runs at once";
    EXPECT_EQ(copiedWheel->GetComponent<Counter>()->enable, 1);
}

TEST_F(ObjectModel, FindObjectOfTypeSeesOnlyActiveObjectsOfLiveScenes) {
    GameObject* templ = w().CreateGameObject("t", w().scenes().templateScene());
    templ->AddComponent<Counter>();
    // The template's Counter exists at this point, yet the search passes over it because the
    // template scene is not a live one.
    EXPECT_EQ(w().FindObjectOfType<Counter>(), nullptr);
    GameObject* go = w().CreateGameObject("go");
    auto* c = go->AddComponent<Counter>();
    EXPECT_EQ(w().FindObjectOfType<Counter>(), c);
    go->SetActive(false);
    EXPECT_EQ(w().FindObjectOfType<Counter>(), nullptr);
    std::vector<Counter*> all;
    // With the second argument true the search also returns the inactive object and the one in the
    // template scene. The comparison fixes the order too: the template's component, made first,
    // comes first.
    w().FindObjectsOfType(all, true);
    EXPECT_EQ(all, (std::vector<Counter*>{templ->GetComponent<Counter>(), c}));
}

TEST_F(ObjectModel, SceneChangeDestroysTheOldSceneButNotPersistentObjects) {
    GameObject* keep = w().CreateGameObject("keep");
    auto* kc = keep->AddComponent<Counter>();
    // Moves the object out of reach of the scene change. Its component must come through without a
    // single OnDisable, so it may not be switched off and on again on the way.
    w().DontDestroyOnLoad(*keep);
    Ref<GameObject> gone(w().CreateGameObject("gone"));
    w().scenes().LoadSceneAsync(1);
    EXPECT_TRUE(gone);
    h.Step();
    EXPECT_FALSE(gone);
    EXPECT_EQ(w().scenes().activeScene()->buildIndex(), 1);
    EXPECT_EQ(kc->disable, 0);
    EXPECT_EQ(w().FindObjectOfType<Counter>(), kc);
}

TEST_F(ObjectModel, AFailingSceneLeavesTheCurrentOneRunning) {
    // The second source fails halfway: it has already created an object with a component when it
    // returns false. That object must be thrown away and the running scene left as it was.
    std::vector<SceneSource> list{
        {"ok", [](Scene&) { return true; }},
        {"broken", [](Scene& s) {
             World::Current().CreateGameObject("half", s)->AddComponent<Counter>();
             return false;
         }}};
    w().scenes().SetBuildList(list);
    w().scenes().LoadSceneNow(0);
    GameObject* stay = w().CreateGameObject("stay");
    Ref<GameObject> ref(stay);
    w().scenes().LoadSceneAsync(1);
    h.Step();
    EXPECT_TRUE(ref);
    EXPECT_EQ(w().scenes().activeScene()->name(), "ok");
    // The only Counter was on the half-made object, so finding none shows that the failed scene's
    // contents are gone.
    EXPECT_EQ(w().FindObjectOfType<Counter>(), nullptr);
}

TEST_F(ObjectModel, TransformParentingKeepsWorldPlacement) {
    GameObject* a = w().CreateGameObject("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});
    GameObject* b = w().CreateGameObject("b");
    // The offset from a is 5 along world +Z. With a turned by 90 about Y, its own +X points to
    // world -Z, so the same offset is -5 along x in a's space, the value checked below.
    b->transform().SetPosition({10, 0, 5});
    b->transform().SetParent(&a->transform());
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    Vector3 lp = b->transform().localPosition();
    EXPECT_NEAR(lp.x, -5, 1e-4) << "+90 about Y turns +Z toward +X";
    // The path shows that the hierarchy changed as well: b is now found beneath a.
    EXPECT_EQ(&w().scenes().activeScene()->Find("a/b")->transform(), &b->transform());
}

namespace {
// Has LateUpdate of its own but takes Update from Counter, the case in which a type must still be
// listed for a callback it does not declare itself.
struct LateCounter : Counter {
    int late = 0;
    void LateUpdate() override { ++late; }
};
struct Quiet : Component {};
}  // namespace

// The frame calls only the callbacks a type has, but an inherited Update is the type's own.
TEST_F(ObjectModel, UpdatesReachTypesThatHaveThemIncludingInheritedOnes) {
    // These flags belong to the type and not to an object, so they can be checked before any
    // component of the type exists.
    EXPECT_FALSE(TypeRegistry::Of<Quiet>().hasUpdate);
    EXPECT_FALSE(TypeRegistry::Of<Quiet>().hasLateUpdate);
    EXPECT_TRUE(TypeRegistry::Of<Counter>().hasUpdate);
    EXPECT_FALSE(TypeRegistry::Of<Counter>().hasLateUpdate);
    GameObject* go = w().CreateGameObject("go");
    auto* first = go->AddComponent<LateCounter>();
    go->AddComponent<Quiet>();
    auto* second = go->AddComponent<Counter>();
    h.StepFrames(3);
    EXPECT_EQ(first->update, 3);
    EXPECT_EQ(first->late, 3);
    EXPECT_EQ(second->update, 3);
    // Many destroyed components close up the lists; the survivors still update, once a frame.
    for (int i = 0; i < 200; ++i)
        w().CreateGameObject("gone")->AddComponent<LateCounter>();
    // Lets the 200 new components take part in a frame before they are destroyed. It also counts
    // for the survivors: 3 frames before, this one and 2 after make the 6 expected at the end.
    h.Step();
    // Destroy leaves the objects in place until the frame ends, so it can be called while walking
    // the world's own list.
    for (const auto& o : w().objects())
        if (o->name() == "gone")
            w().Destroy(o.get());
    h.StepFrames(2);
    EXPECT_EQ(first->update, 6);
    EXPECT_EQ(first->late, 6);
    EXPECT_EQ(second->update, 6);
}

// Placements set several times between reads, through a parent and its child, read back as set;
// the inverse matrix follows every change.
TEST_F(ObjectModel, CachedMatricesFollowEveryChangeBetweenReads) {
    GameObject* a = w().CreateGameObject("a");
    GameObject* b = w().CreateGameObject("b", &a->transform());
    b->transform().SetLocalPosition({0, 0, 1});
    // Taken before anything moves. The changes below are made to the parent only, so a different
    // number afterwards shows that they reach the child as well.
    const unsigned before = b->transform().version();
    EXPECT_NEAR(b->transform().position().z, 1, 1e-5);
    a->transform().SetPosition({5, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});
    // The second position replaces the first with no read in between. The child sits 1 along a's
    // +Z, which the 90 degree turn points to world +X, so it ends up at x = 7 + 1 = 8.
    a->transform().SetPosition({7, 0, 0});
    EXPECT_NE(b->transform().version(), before);
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 8, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Takes the child's world position back into a's space, where it must give the local z of 1
    // that was set at the start.
    Vector3 back = a->transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.z, 1, 1e-4);
    const unsigned read = b->transform().version();
    // The child's position has been read since the last change, so this covers a move that arrives
    // when the kept values are up to date.
    a->transform().SetPosition({9, 0, 0});
    EXPECT_NE(b->transform().version(), read) << "a change after a read moves the version on";
    EXPECT_NEAR(a->transform().InverseTransformPoint({9, 0, 0}).x, 0, 1e-5);
    // Sets world values on a child whose parent stands at (9, 0, 0) with a yaw of 90. The local
    // values follow from that: y is 1 - 0 = 1 and the local yaw is 180 - 90 = 90.
    b->transform().SetPositionAndRotation({9, 1, 0}, Quaternion::Euler(0, 180, 0));
    EXPECT_NEAR(b->transform().localPosition().y, 1, 1e-5);
    EXPECT_NEAR(b->transform().eulerAngles().y, 180, 1e-3);
    EXPECT_NEAR(b->transform().localEulerAngles().y, 90, 1e-3);
}

// The world rotation and the inverse are kept apart from the matrix. Whatever was read between
// changes (the rotation alone, the matrix alone, the inverse alone, a parent's only, nothing), a
// chain read that way answers as a twin chain read in full after every change.
TEST_F(ObjectModel, KeptRotationAndInverseFollowEveryChangeWhateverWasRead) {
    // Three transforms in a line, the root at index 0 and the end of the chain at index 2.
    struct Chain {
        Transform* t[3];
    };
    // Parents each transform to the one before and puts it 1 along z, so that turning one of them
    // also moves those below it.
    auto make = [&](const char* name) {
        Chain c{};
        for (int i = 0; i < 3; ++i) {
            c.t[i] = &w().CreateGameObject(name, i ? c.t[i - 1] : nullptr)->transform();
            c.t[i]->SetLocalPosition({0, 0, 1});
        }
        return c;
    };
    using Change = void (*)(Transform* const*);
    // Changes at all three levels through local and world setters. Their order matters for the
    // reads: those at even positions all change the root, and those at odd positions change the
    // middle or the end.
    const Change CHANGES[] = {
        [](Transform* const* t) {
            t[0]->SetLocalEulerAngles({0, 30, 0});
        },
        [](Transform* const* t) {
            t[1]->SetLocalEulerAngles({10, 0, 0});
        },
        [](Transform* const* t) {
            t[0]->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 75, 5));
        },
        [](Transform* const* t) { t[2]->SetRotation(Quaternion::Euler(0, 0, 40)); },
        [](Transform* const* t) {
            t[0]->SetLocalEulerAngles({0, -20, 0});
        },
        [](Transform* const* t) {
            t[1]->SetLocalPosition({2, 0, 0});
        },
        [](Transform* const* t) {
            t[0]->SetLocalEulerAngles({15, 0, 0});
        },
    };
    // What is read after each change: 'r' rotation, 'p' position, 'i' a point through the inverse,
    // of the chain's end, or in capitals of its middle.
    const char* const READS[] = {"r", "p", "i", "rp", "pr", "pi", "",
                                 "R", "P", "I", "Pr", "Rp", "Ir"};
    const Vector3 point{1, 2, 3};
    // Tries each pair of the 13 entries, 169 in all, because a stale value can depend on what was
    // read after the previous change as well as after this one.
    for (const char* first : READS)
        for (const char* then : READS) {
            SCOPED_TRACE(std::string(first) + " then " + then);
            // New chains for each pair, so that nothing kept from an earlier pair can hide or
            // cause a difference.
            Chain probe = make("probe"), twin = make("twin");
            for (size_t i = 0; i < std::size(CHANGES); ++i) {
                CHANGES[i](probe.t);
                CHANGES[i](twin.t);
                // Reading everything at all three levels leaves the twin with nothing pending from
                // one change to the next, which makes it the reference for the probe.
                for (Transform* t : twin.t)
                    t->rotation(), t->position(), t->InverseTransformPoint(point);
                // Changes 0, 2, 4 and 6 are followed by the first pattern, the others by the
                // second. An empty pattern reads nothing, so the next change lands on top of one
                // that was never looked at.
                for (const char* r = i % 2 ? then : first; *r; ++r) {
                    // The case of the letter picks the level: 'r' reads the chain's end at index
                    // 2, 'R' its middle at index 1.
                    const Transform& a = *probe.t[std::islower(*r) ? 2 : 1];
                    const Transform& b = *twin.t[std::islower(*r) ? 2 : 1];
                    switch (std::tolower(*r)) {
                        case 'r':
                            EXPECT_EQ(a.rotation(), b.rotation()) << "change " << i;
                            break;
                        case 'p':
                            EXPECT_EQ(a.position(), b.position()) << "change " << i;
                            break;
                        default:
                            EXPECT_EQ(a.InverseTransformPoint(point),
                                      b.InverseTransformPoint(point))
                                << "change " << i;
                    }
                }
            }
            // A last comparison at each level. It is the only check for a pair of empty patterns,
            // and the only one that looks at the root, which no pattern reads.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(probe.t[i]->rotation(), twin.t[i]->rotation());
                EXPECT_EQ(probe.t[i]->position(), twin.t[i]->position());
                EXPECT_EQ(probe.t[i]->InverseTransformPoint(point),
                          twin.t[i]->InverseTransformPoint(point));
            }
        }
}

// Look-ups by type answer as dynamic_cast does, for the exact class, a base and an unrelated one,
// the first time and from the type record after.
TEST_F(ObjectModel, LookUpsByTypeFindDerivedComponentsAndNothingElse) {
    GameObject* go = w().CreateGameObject("go");
    go->AddComponent<Quiet>();
    auto* derived = go->AddComponent<LateCounter>();
    for (int pass = 0; pass < 2; ++pass) {
        // Quiet was added first, so the search has to pass over an unrelated component to reach
        // the derived one.
        EXPECT_EQ(go->GetComponent<Counter>(), derived);
        EXPECT_EQ(go->GetComponent<LateCounter>(), derived);
        EXPECT_EQ(go->GetComponent<Linked>(), nullptr);
        EXPECT_EQ(w().FindObjectOfType<Counter>(), derived);
        std::vector<Component*> all;
        go->GetComponents(all);
        // Asking for the base class gives the two components added above and nothing more, so the
        // object's transform is not among them.
        EXPECT_EQ(all.size(), 2u);
    }
}
