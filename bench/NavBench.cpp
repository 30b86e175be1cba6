// Navigation costs: building and querying a walkable area with 50 obstacles, and stepping agents.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"

using namespace engine;

namespace {

constexpr float SIZE = 60;

// A 60 x 60 yard with 50 boxes of 1 to 3 units scattered over it (seeded, so every run is alike).
void FillYard(NavSurface& surface) {
    std::mt19937 rng(11);
    // Corners start between 3 and 54 and sides are at most 3, so no box reaches beyond 57. That
    // keeps the strips at 1 and 59 clear, where the trips and the walkers below begin and end.
    // Boxes may overlap each other.
    std::uniform_real_distribution<float> at(3, SIZE - 6), side(1, 3);
    surface.outlines = {{{{0, 0, 0}, {SIZE, 0, 0}, {SIZE, 0, SIZE}, {0, 0, SIZE}}}};
    surface.holes.clear();
    for (int i = 0; i < 50; ++i) {
        float x = at(rng), z = at(rng), w = side(rng), d = side(rng);
        surface.holes.push_back({{{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + d}, {x, 0, z + d}}});
    }
    surface.agentRadius = 0.3f;
    // Comes last because the outline, the holes and the radius must be in place before the area is
    // built from them.
    surface.Build();
}

// The shared set-up: a world whose one scene loads empty, plus a ground object with the yard
// already built. Each benchmark makes its own, outside the timed loop.
struct Yard {
    Yard() {
        Log::SetEcho(false);
        world.scenes().SetBuildList({{"Yard", [](Scene&) { return true; }}});
        world.scenes().LoadSceneNow(0);
        surface = world.CreateGameObject("Ground")->AddComponent<NavSurface>();
        FillYard(*surface);
    }
    World world;
    NavSurface* surface = nullptr;
};

// Rebuilds the same unchanged yard each time. The node and link counts are read once at the end,
// to show the size of the graph behind the timing.
void BM_NavBuild50Obstacles(benchmark::State& state) {
    Yard yard;
    for (auto _ : state)
        yard.surface->Build();
    state.counters["nodes"] = double(yard.surface->graph().nodeCount());
    state.counters["links"] = double(yard.surface->graph().linkCount());
}
BENCHMARK(BM_NavBuild50Obstacles)->Unit(benchmark::kMillisecond);

void BM_NavPathQuery50Obstacles(benchmark::State& state) {
    Yard yard;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> edge(1, SIZE - 1);
    std::vector<Vector3> corners;
    std::vector<std::pair<Vector3, Vector3>> trips;
    // Trips are drawn before timing, so random numbers cost nothing in the loop. Each runs from z
    // = 1 to z = 59, across the whole field of boxes, and the loop cycles through the 64 of them.
    for (int i = 0; i < 64; ++i)
        trips.push_back({{edge(rng), 0, 1}, {edge(rng), 0, SIZE - 1}});
    size_t i = 0, bends = 0;
    for (auto _ : state) {
        auto& [from, to] = trips[i++ % trips.size()];
        benchmark::DoNotOptimize(yard.surface->CalculatePath(from, to, corners));
        bends += corners.size();
    }
    // kAvgIterations divides the sum by the iterations, giving the mean number of corners per
    // query.
    state.counters["corners"] =
        benchmark::Counter(double(bends), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavPathQuery50Obstacles)->Unit(benchmark::kMicrosecond);

// Snapping points that lie off the area (outside the fence or inside boxes) onto it.
void BM_NavSnapOffArea50Obstacles(benchmark::State& state) {
    Yard yard;
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> anywhere(-5, SIZE + 5);
    std::vector<Vector3> points;
    Vector3 hit;
    // Draws until 64 points qualify. The range reaches 5 units past the fence on each side, so
    // both kinds of off-area point can turn up.
    while (points.size() < 64) {
        Vector3 p{anywhere(rng), 0, anywhere(rng)};
        // A point counts as off the area if snapping succeeds and moves it by more than 0.001
        // units, which squared is the 1e-6 compared here. Points that stay put or find no place
        // are drawn again.
        if (yard.surface->SamplePosition(p, hit) && (hit - p).SqrMagnitude() > 1e-6f)
            points.push_back(p);
    }
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(yard.surface->SamplePosition(points[i++ % points.size()], hit));
}
BENCHMARK(BM_NavSnapOffArea50Obstacles)->Unit(benchmark::kMicrosecond);

// One frame of N agents crossing the yard; each one that arrives is sent across again.
void BM_NavAgentsStep(benchmark::State& state) {
    Yard yard;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> edge(1, SIZE - 1);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = yard.world.CreateGameObject("Walker");
        go->transform().SetPosition({edge(rng), 0, 1});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    size_t replans = 0;
    for (auto _ : state) {
        // No walker has been given a destination before the loop, so the first frame is expected
        // to plan for all of them. Planning is timed along with the step.
        for (NavMeshAgent* a : agents)
            if (!a->hasPath()) {
                Vector3 at = a->transform().position();
                // The half of the yard a walker stands in picks the far side: from z = 1 it is
                // sent to 59, and from near 59 back to 1. The new x is random, so routes vary.
                a->SetDestination({edge(rng), 0, at.z < SIZE / 2 ? SIZE - 1 : 1});
                ++replans;
            }
        yard.world.Step(1.0 / 60);
    }
    // Mean number of new destinations per frame, which tells how much path planning is mixed into
    // the step time.
    state.counters["replans"] =
        benchmark::Counter(double(replans), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavAgentsStep)->Arg(8)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
