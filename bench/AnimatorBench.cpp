// The animation step over many animated figures: each a walk cycle on four limbs, fading to idle
// and back now and then (second argument 1), or all of them standing idle (0), which should write
// nothing.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::shared_ptr<AnimatorController> WalkController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({"Walk", AnimatorParameterType::Float, 0, 0, false});
    AnimatorState idle, walk;
    idle.name = "Idle";
    walk.name = "Walk";
    walk.clip.loop = true;
    for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) {
        AnimationCurve swing{{{0, -30, KeyTangent::Smooth},
                              {0.4f, 30, KeyTangent::Smooth},
                              {0.8f, -30, KeyTangent::Smooth}}};
        walk.clip.curves.push_back({limb, "localEulerAngles.x", swing});
    }
    AnimatorTransition toWalk, toIdle;
    toWalk.destination = "Walk";
    toWalk.conditions = {{ConditionMode::Greater, "Walk", 0.5f}};
    toWalk.duration = 0.2f;
    toIdle.destination = "Idle";
    toIdle.conditions = {{ConditionMode::Less, "Walk", 0.5f}};
    toIdle.duration = 0.2f;
    idle.transitions = {toWalk};
    walk.transitions = {toIdle};
    c->states = {idle, walk};
    return c;
}

void AnimationStep(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    world.scenes().SetBuildList({{"Bench", [](Scene&) { return true; }}});
    world.scenes().LoadSceneNow(0);
    auto controller = WalkController();
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* guard = world.CreateGameObject("Guard");
        for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"})
            world.CreateGameObject(limb, &guard->transform());
        auto* a = guard->AddComponent<Animator>();
        a->controller = controller;
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every second a tenth of the figures stop or start walking.
        if (++frame % 60 == 0 && state.range(1))
            for (size_t i = size_t(frame / 60) % 10; i < animators.size(); i += 10)
                animators[i]->SetFloat("Walk", animators[i]->GetFloat("Walk") > 0.5f ? 0 : 1);
        world.Step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimationStep)->ArgsProduct({{8, 64, 512}, {1, 0}});

}  // namespace
