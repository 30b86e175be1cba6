// Path queries and followers stepped in a headless world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/path/Node.h"
#include "engine/path/SplineComputer.h"
#include "engine/path/SplineFollower.h"

using namespace engine;

namespace {

// A winding road: `points` control points about 5 units apart.
std::vector<SplinePoint> Road(int points) {
    std::vector<SplinePoint> out;
    for (int i = 0; i < points; ++i)
        out.push_back({{float(std::sin(i * 0.7) * 4), 0, float(i * 5)}, Vector3::up()});
    return out;
}

struct Scene1 {
    Scene1() {
        Log::SetEcho(false);
        world = std::make_unique<World>();
        world->scenes().SetBuildList({{"bench", [](Scene&) { return true; }}});
        world->scenes().LoadSceneNow(0);
    }
    std::unique_ptr<World> world;
};

void BM_EvaluateAtFraction(benchmark::State& state) {
    Spline s;
    auto pts = Road(int(state.range(0)));
    s.Build(pts, false, false);
    double p = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.Evaluate(p));
        p += 0.001234;
        if (p > 1)
            p -= 1;
    }
}
BENCHMARK(BM_EvaluateAtFraction)->Arg(8)->Arg(64)->Arg(512);

void BM_Travel(benchmark::State& state) {
    Spline s;
    auto pts = Road(64);
    s.Build(pts, false, false);
    double p = 0;
    for (auto _ : state) {
        p = s.Travel(p, 0.3, SplineDirection::Forward);
        if (p >= 1)
            p = 0;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Travel);

void BM_BuildTable(benchmark::State& state) {
    auto pts = Road(int(state.range(0)));
    Spline s;
    for (auto _ : state) {
        s.Build(pts, false, false);
        benchmark::DoNotOptimize(s.length());
    }
}
BENCHMARK(BM_BuildTable)->Arg(8)->Arg(64);

// Followers on one smooth 64-point road with four junctions; one frame of 1/60 s per iteration.
// Either all of them drive (back and forth forever, so that every frame moves every follower) or
// all stand at the end of the road, as parked cars do.
void BM_StepFollowers(benchmark::State& state) {
    Scene1 scene;
    World& w = *scene.world;
    auto* road = w.CreateGameObject("road")->AddComponent<SplineComputer>();
    road->SetPoints(Road(64));
    for (int i = 1; i < 5; ++i)
        w.CreateGameObject("node")->AddComponent<Node>()->AddConnection(road, i * 12);
    const int count = int(state.range(0));
    const bool parked = state.range(1) != 0;
    for (int i = 0; i < count; ++i) {
        auto* f = w.CreateGameObject("car")->AddComponent<SplineFollower>();
        f->SetSpline(road);
        f->followSpeed = 8;
        f->SetStartPosition(parked ? 1.0 : double(i) / count);
        if (parked)
            continue;
        f->onEndReached.AddListener(nullptr, 1,
                                    [f](double) { f->direction = SplineDirection::Backward; });
        f->onBeginningReached.AddListener(nullptr, 1,
                                          [f](double) { f->direction = SplineDirection::Forward; });
    }
    w.Step(1.0 / 60);
    for (auto _ : state)
        w.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepFollowers)
    ->ArgNames({"followers", "parked"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

// The same frame with no followers: what the world costs by itself.
void BM_StepEmptyWorld(benchmark::State& state) {
    Scene1 scene;
    for (auto _ : state)
        scene.world->Step(1.0 / 60);
}
BENCHMARK(BM_StepEmptyWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
