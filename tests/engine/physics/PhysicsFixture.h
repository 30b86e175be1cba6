#pragma once
// A live scene to put colliders and bodies in, and a component that records trigger messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Support.h"

namespace physics_test {

using namespace engine;

// Appends "enter other" / "exit other" to a shared log, prefixed by the receiving object.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void Note(const char* what, Collider& other) {
        if (log)
            log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
    }
    World& w() { return h.world(); }

    GameObject* Make(const char* name, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = w().CreateGameObject(name, parent);
        go->transform().SetPosition(position);
        go->AddComponent<Recorder>()->log = &log;
        return go;
    }
    BoxCollider* Box(GameObject* go, Vector3 size, bool trigger) {
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // A trigger box standing still.
    GameObject* Volume(const char* name, Vector3 position, Vector3 size = {2, 2, 2}) {
        GameObject* go = Make(name, position);
        Box(go, size, true);
        return go;
    }
    // A kinematic body with a solid ball on its own object.
    GameObject* Body(const char* name, Vector3 position, float radius = 0.5f) {
        GameObject* go = Make(name, position);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<SphereCollider>()->radius = radius;
        return go;
    }
    // The log since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    testing_support::WorldHarness h;
    std::vector<std::string> log;
};

}  // namespace physics_test
