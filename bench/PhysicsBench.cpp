// The physics step with many moving bodies among trigger volumes, and ray casts among colliders.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float FIELD = 200;  // the side of the square everything lies in

struct BenchWorld {
    World world;
    std::mt19937 rng{7};
    BenchWorld() {
        Log::SetEcho(false);
        world.scenes().SetBuildList({{"Bench", [](Scene&) { return true; }}});
        world.scenes().LoadSceneNow(0);
    }
    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vector3 Anywhere() { return {U(0, FIELD), 0, U(0, FIELD)}; }
    GameObject* Place(const char* name) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(Anywhere());
        return go;
    }
};

// Still trigger volumes the size of parking bays, and bodies driving about at car speeds.
void BM_PhysicsStep(benchmark::State& state) {
    const int bodies = int(state.range(0)), volumes = int(state.range(1));
    BenchWorld b;
    for (int i = 0; i < volumes; ++i) {
        auto* box = b.Place("volume")->AddComponent<BoxCollider>();
        box->size = {3, 2, 5};
        box->isTrigger = true;
    }
    std::vector<Rigidbody*> moving;
    for (int i = 0; i < bodies; ++i) {
        GameObject* car = b.Place("car");
        auto* rb = car->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->velocity = Vector3{b.U(-1, 1), 0, b.U(-1, 1)}.Normalized() * b.U(4, 10);
        GameObject* body = b.world.CreateGameObject("body", &car->transform());
        body->transform().SetLocalPosition({0, 0, 0});
        body->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4};
        moving.push_back(rb);
    }
    b.world.Step(1.0 / 60);  // sets the frame time the steps below use
    PhysicsWorld& physics = b.world.Service<PhysicsWorld>();
    int frame = 0;
    for (auto _ : state) {
        physics.Step();
        // Turn everyone around now and then, so the field stays as full as it started.
        if (++frame % 240 == 0)
            for (Rigidbody* rb : moving)
                rb->velocity = -rb->velocity;
    }
    state.counters["contacts"] = double(physics.contactCount());
    state.counters["per_body_ns"] =
        benchmark::Counter(double(bodies), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep)
    ->Args({1000, 200})
    ->Args({10000, 200})
    ->Args({1000, 2000})
    ->Unit(benchmark::kMicrosecond);

// One tap's ray from a tilted camera down onto a field of mixed colliders.
void BM_Raycast(benchmark::State& state) {
    const int colliders = int(state.range(0));
    BenchWorld b;
    for (int i = 0; i < colliders; ++i) {
        GameObject* go = b.Place("thing");
        go->transform().SetEulerAngles({0, b.U(0, 360), 0});
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->size = {3, 0.2f, 5};
                break;
            case 1:
                go->AddComponent<SphereCollider>()->radius = 0.8f;
                break;
            default:
                go->AddComponent<CapsuleCollider>()->radius = 0.3f;
                break;
        }
    }
    Physics::SyncTransforms();
    std::vector<Ray> rays;
    for (int i = 0; i < 256; ++i) {
        Vector3 eye{FIELD / 2, 60, -40};
        rays.emplace_back(eye, b.Anywhere() - eye);
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(rays[i++ % rays.size()], hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
