// The object pool against making and destroying objects: one hand-out and take-back of a copy
// (the free copy last of `range` copies, so the walk is the longest), and one Instantiate and
// Destroy of the same template, the destruction done by a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/PoolingSystem.h"
#include "tests/support/AllocationCount.h"

namespace {

struct Fixture {
    Fixture() {
        engine::Log::SetEcho(false);
        world.scenes().SetBuildList({{"Empty", [](engine::Scene&) { return true; }}});
        world.scenes().LoadSceneNow(0);
        prefab = world.CreateGameObject("Box", world.scenes().templateScene());
        world.CreateGameObject("Child", &prefab->transform());
        pool = world.CreateGameObject("Pool")->AddComponent<game::PoolingSystem>();
    }
    engine::World world;
    engine::GameObject* prefab = nullptr;
    game::PoolingSystem* pool = nullptr;
};

void BM_PoolHandOutAndTakeBack(benchmark::State& state) {
    Fixture f;
    game::SourceObjects entry;
    entry.ID = "Box";
    entry.SourcePrefab = f.prefab;
    entry.MinNumberOfObject = int(state.range(0));
    entry.AllowGrow = false;
    f.pool->SourceObjects.push_back(entry);
    f.world.Step(1.0 / 60);  // builds the pools
    const std::string id = "Box";
    for (int64_t i = 0; i + 1 < state.range(0); ++i)
        f.pool->InstantiateAPS(id);
    const long before = testing_support::AllocationCount();
    for (auto _ : state) {
        engine::GameObject* copy = f.pool->InstantiateAPS(id);
        f.pool->DestroyAPS(copy);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["allocs"] =
        double(testing_support::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_PoolHandOutAndTakeBack)->Arg(10)->Arg(100);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Fixture f;
    f.world.Step(1.0 / 60);
    const long before = testing_support::AllocationCount();
    for (auto _ : state) {
        engine::GameObject* copy = f.world.Instantiate(*f.prefab, &f.pool->transform());
        f.world.Destroy(copy);
        f.world.Step(1.0 / 60);
    }
    state.counters["allocs"] =
        double(testing_support::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
