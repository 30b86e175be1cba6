#pragma once
// A fresh world with one live scene and one object to tween.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/support/Support.h"

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetScenes({[](engine::Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        box = h.world().CreateGameObject("box");
    }
    engine::Transform& T() { return box->transform(); }
    // Steps frames of `frame` seconds until `seconds` have passed.
    void Run(double seconds, double frame) { h.StepSeconds(seconds, frame); }

    testing_support::WorldHarness h;
    engine::GameObject* box = nullptr;
};

// Degrees between two rotations.
inline float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    return engine::Quaternion::Angle(a, b);
}
