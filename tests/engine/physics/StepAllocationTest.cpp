// Bodies that come and go, as cars do, step without allocating once the world has seen one.
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/AllocationCount.h"

namespace {

using namespace physics_test;

class StepAllocation : public PhysicsScene {
protected:
    // A kinematic body, long enough to meet several still volumes at once.
    GameObject* Walker() {
        GameObject* go = w().CreateGameObject("walker");
        go->AddComponent<Rigidbody>()->isKinematic = true;
        Box(go, {12, 1, 1}, false);
        return go;
    }
    // Walks the body along the row of volumes; the allocations of those steps.
    long Walk(GameObject* go) {
        const long before = testing_support::AllocationCount();
        for (int x = 0; x < 40; ++x) {
            go->transform().SetPosition({float(x), 0, 0});
            h.Step();
        }
        return testing_support::AllocationCount() - before;
    }
};

TEST_F(StepAllocation, ABodyThatTakesThePlaceOfOneThatLeftFindsItsNeighboursWithoutAllocating) {
    for (int x = 0; x < 40; ++x) {
        GameObject* volume = w().CreateGameObject("volume");
        volume->transform().SetPosition({float(x), 0, 0});
        Box(volume, {0.5f, 0.5f, 0.5f}, true);
    }
    GameObject* first = Walker();
    h.Step();
    Walk(first);
    first->SetActive(false);
    GameObject* second = Walker();
    h.Step();
    EXPECT_EQ(Walk(second), 0);
    EXPECT_EQ(w().Service<PhysicsWorld>().contactCount(), 7u);  // the volumes at x = 33 to 39
}

}  // namespace
