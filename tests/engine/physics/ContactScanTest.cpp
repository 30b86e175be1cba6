// The contacts found through the trees against every pair checked one by one, in a busy field.
#include <gtest/gtest.h>

#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;

namespace {

// Compares the physics step's contact count with a brute-force count over a random field of still
// and moving colliders. The test fills the field, then in every frame moves the bodies, runs one
// step and sets contactCount() against Scan(), which reads the transforms as that step left them.
// All randomness comes from the one member rng, so adding, dropping or reordering a draw changes
// everything drawn after it.
class ContactScan : public PhysicsScene {
protected:
    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Collider* AddShape(GameObject& go) {
        switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
            case 0: {
                auto* b = go.AddComponent<BoxCollider>();
                b->size = {U(0.5f, 4), U(0.5f, 2), U(0.5f, 4)};
                return b;
            }
            case 1: {
                auto* s = go.AddComponent<SphereCollider>();
                s->radius = U(0.3f, 1.5f);
                return s;
            }
            default: {
                auto* c = go.AddComponent<CapsuleCollider>();
                c->radius = U(0.2f, 0.8f);
                c->height = U(1, 4);
                c->direction = CapsuleAxis(std::uniform_int_distribution<int>(0, 2)(rng));
                return c;
            }
        }
    }
    Vector3 Somewhere() { return {U(0, 30), U(-1, 1), U(0, 30)}; }
    Vector3 AnyTurn() { return {U(0, 360), U(0, 360), U(0, 360)}; }

    // Every pair the rules allow, tested directly.
    size_t Scan() {
        std::vector<Collider*> all;
        w().FindObjectsOfType<Collider>(all);
        size_t n = 0;
        // Starting j past i visits an unordered pair once. With 80 still shapes and 100 carried
        // ones that is 180 * 179 / 2 = 16110 pairs a frame.
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider *a = all[i], *b = all[j];
                Rigidbody *ra = a->attachedRigidbody(), *rb = b->attachedRigidbody();
                // A pair needs a trigger on one side at least and a body on one side at least. The
                // last test drops two shapes carried by the same body.
                if (!(a->isTrigger || b->isTrigger) || !(ra || rb) || ra == rb)
                    continue;
                // Both shapes are placed afresh from the current fields and transforms, so a stale
                // placement kept inside the world shows up as a different count.
                n += Overlap(WorldShape::Place(a->Params(), a->transform()),
                             WorldShape::Place(b->Params(), b->transform()));
            }
        return n;
    }

    std::mt19937 rng{99};
};

TEST_F(ContactScan, TheTreesFindEveryTouchingPairAndNoOther) {
    for (int i = 0; i < 80; ++i) {
        GameObject* still = Make("still", Somewhere());
        still->transform().SetEulerAngles(AnyTurn());
        AddShape(*still)->isTrigger = U(0, 1) < 0.7f;
    }
    std::vector<GameObject*> movers;
    for (int i = 0; i < 80; ++i) {
        GameObject* root = Make("body", Somewhere());
        root->AddComponent<Rigidbody>()->isKinematic = true;
        // Half carry their shape on a child, some carry two.
        int parts = i % 4 == 0 ? 2 : 1;
        for (int k = 0; k < parts; ++k) {
            GameObject* holder = root;
            // Two-shape bodies have i divisible by 4, so both their shapes sit on the root itself;
            // an odd i hangs its single shape on a child.
            if (i % 2) {
                holder = Make("part", {}, &root->transform());
                holder->transform().SetLocalPosition({U(-1, 1), 0, U(-1, 1)});
            }
            AddShape(*holder)->isTrigger = U(0, 1) < 0.3f;
        }
        movers.push_back(root);
    }
    for (int frame = 0; frame < 30; ++frame) {
        for (GameObject* m : movers) {
            Transform& t = m->transform();
            // Mostly creeping, now and then a jump across the field or a turn.
            float roll = U(0, 1);
            if (roll < 0.1f)
                t.SetPosition(Somewhere());
            else
                t.SetPosition(t.position() + Vector3{U(-0.4f, 0.4f), 0, U(-0.4f, 0.4f)});
            if (roll > 0.9f)
                t.SetEulerAngles(AnyTurn());
        }
        h.Step();
        ASSERT_EQ(w().Service<PhysicsWorld>().contactCount(), Scan()) << "frame " << frame;
    }
}

}  // namespace
