// Stepping and churning tweens, and the same float work done with tweeny side by side.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

namespace {

constexpr int LIVE = 10000;
constexpr int CHURN = 1000;
constexpr double FRAME = 1.0 / 60.0;

benchmark::Counter PerTween(double tweensPerIteration) {
    return benchmark::Counter(tweensPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// 10,000 endless float tweens writing through a setter; the world steps them once a frame.
void BM_Step10kFloatTweens(benchmark::State& state) {
    World world;
    std::vector<float> values(LIVE);
    for (float& v : values)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 2).SetLoops(-1, LoopType::Yoyo);
    world.Step(FRAME);
    for (auto _ : state) {
        world.Step(FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["per_tween"] = PerTween(LIVE);
}
BENCHMARK(BM_Step10kFloatTweens);

// 10,000 objects each moving back and forth.
void BM_Step10kMoveTweens(benchmark::State& state) {
    World world;
    for (int i = 0; i < LIVE; ++i) {
        GameObject* go = world.CreateGameObject("box");
        Tweens::LocalMove(go->transform(), {float(i), 1, 0}, 2).SetLoops(-1, LoopType::Yoyo);
    }
    world.Step(FRAME);
    for (auto _ : state)
        world.Step(FRAME);
    state.counters["per_tween"] = PerTween(LIVE);
}
BENCHMARK(BM_Step10kMoveTweens);

// Runs `frame` until the pool is warm, then measures it, counting its allocations.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame& frame) {
    for (int i = 0; i < 30; ++i)
        frame();
    long before = testing_support::AllocationCount();
    for (auto _ : state)
        frame();
    state.counters["allocs_per_frame"] =
        double(testing_support::AllocationCount() - before) / double(state.iterations());
}

// 1,000 look-at turns started every frame (the steering of many cars), each living 0.1 s; the time
// is per frame, with about 6,000 turns live.
void BM_Churn1000LookAtsPerFrame(benchmark::State& state) {
    World world;
    std::vector<Transform*> wheels;
    for (int i = 0; i < CHURN; ++i)
        wheels.push_back(&world.CreateGameObject("wheel")->transform());
    float steer = 0;
    auto frame = [&] {
        for (Transform* w : wheels)
            Tweens::LookAt(*w, {1, 0, 5}, 0.1f).OnUpdate([w, &steer] { steer += w->forward().x; });
        world.Step(FRAME);
    };
    MeasureFrames(state, frame);
    state.counters["live"] = double(world.Service<TweenSystem>().activeCount());
}
BENCHMARK(BM_Churn1000LookAtsPerFrame);

// The same 1,000 wheels each re-aimed every frame, as a car steers: the kill and the new turn
// against starting the live turn over (range 0 and 1); one turn per wheel is live.
void BM_ReaimLookAtsEveryFrame(benchmark::State& state) {
    const bool restart = state.range(0) != 0;
    World world;
    std::vector<Transform*> wheels;
    std::vector<Tween> turns(CHURN);
    for (int i = 0; i < CHURN; ++i)
        wheels.push_back(&world.CreateGameObject("wheel")->transform());
    float steer = 0;
    auto frame = [&] {
        for (size_t i = 0; i < wheels.size(); ++i) {
            Transform* w = wheels[i];
            const Vector3 point{1, 0, 5};
            if (restart && Tweens::RestartLookAt(turns[i], point))
                continue;
            turns[i].Kill();
            turns[i] =
                Tweens::LookAt(*w, point, 0.5f).OnUpdate([w, &steer] { steer += w->forward().x; });
        }
        world.Step(FRAME);
    };
    MeasureFrames(state, frame);
    state.counters["live"] = double(world.Service<TweenSystem>().activeCount());
}
BENCHMARK(BM_ReaimLookAtsEveryFrame)->Arg(0)->Arg(1);

// The same churn of float tweens with tweeny, for its allocation count.
void BM_Churn1000TweenyPerFrame(benchmark::State& state) {
    std::vector<tweeny::tween<float>> pool(CHURN * 7, tweeny::from(0.0f).to(1.0f).during(100));
    std::vector<float> values(CHURN);
    size_t next = 0;
    auto frame = [&] {
        for (int i = 0; i < CHURN; ++i) {
            float* v = &values[size_t(i)];
            pool[next] = tweeny::from(0.0f).to(1.0f).during(100).via(tweeny::easing::quadraticOut);
            pool[next].onStep([v](float x) {
                *v = x;
                return false;
            });
            next = (next + 1) % pool.size();
        }
        for (auto& t : pool)
            t.step(16);
    };
    MeasureFrames(state, frame);
}
BENCHMARK(BM_Churn1000TweenyPerFrame);

// 10,000 OutQuad float tweens writing into an array: ours through the world, tweeny stepped by
// hand. The reported time is ours; `tweeny_over_ours` above 1 means ours is faster.
void BM_Float10kOursAgainstTweeny(benchmark::State& state) {
    World world;
    std::vector<float> ours(LIVE), theirs(LIVE);
    for (float& v : ours)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1e6f).SetEase(Ease::OutQuad);
    std::vector<tweeny::tween<float>> tweeny(LIVE);
    for (int i = 0; i < LIVE; ++i) {
        float* v = &theirs[size_t(i)];
        tweeny[size_t(i)] =
            tweeny::from(0.0f).to(1.0f).during(1000000000).via(tweeny::easing::quadraticOut);
        tweeny[size_t(i)].onStep([v](float x) {
            *v = x;
            return false;
        });
    }
    world.Step(FRAME);
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0, theirsTotal = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        world.Step(FRAME);
        auto b = Clock::now();
        for (auto& t : tweeny)
            t.step(16);
        auto c = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data());
        double o = std::chrono::duration<double>(b - a).count();
        oursTotal += o;
        theirsTotal += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(o);
    }
    state.counters["per_tween"] = PerTween(LIVE);
    state.counters["tweeny_ns_per_tween"] = theirsTotal / double(state.iterations()) / LIVE * 1e9;
    state.counters["tweeny_over_ours"] = theirsTotal / oursTotal;
}
BENCHMARK(BM_Float10kOursAgainstTweeny)->UseManualTime();

}  // namespace
