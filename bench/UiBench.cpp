// The pointer step over a HUD of buttons with labels, the pointer moving every frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacements, kept out of line so that the compiler does not pair malloc and free across
// them.
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// `count` buttons in rows of five, each with a label, on a portrait overlay canvas.
std::unique_ptr<World> MakeHud(int count) {
    Log::SetEcho(false);
    auto world = std::make_unique<World>();
    world->SetScreen(1080, 1920, 420);
    GameObject* root = world->CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    for (int i = 0; i < count; ++i) {
        GameObject* go = world->CreateGameObject("button", &root->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {200, 40};
        rt->anchoredPosition = {float(i % 5) * 216, -float(i / 5) * 48};
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        GameObject* label = world->CreateGameObject("label", &go->transform());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->anchorMin = {0, 0};
        lrt->anchorMax = {1, 1};
        lrt->sizeDelta = {0, 0};
        label->AddComponent<Text>()->text = "Lvl.1";
    }
    return world;
}

// A pointer path that sweeps over the HUD, crossing widgets.
Vector2 PointerAt(long frame) {
    return {float((frame * 37) % 1080), float(1920 - (frame * 53) % 1920)};
}

void PointerStep(benchmark::State& state) {
    auto world = MakeHud(int(state.range(0)));
    EventSystem& events = world->Service<EventSystem>();
    long frame = 0;
    for (int i = 0; i < 64; ++i)
        world->Step(1.0 / 60);  // warm up the lists
    long before = g_allocations.load();
    for (auto _ : state) {
        world->input().Queue({PointerAction::Move, PointerAt(frame++)});
        world->input().BeginFrame();
        events.Step();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(PointerStep)->Arg(50)->Arg(200)->Arg(800);

void FrameWithHud(benchmark::State& state) {
    auto world = MakeHud(int(state.range(0)));
    long frame = 0;
    for (int i = 0; i < 64; ++i)
        world->Step(1.0 / 60);
    for (auto _ : state) {
        world->input().Queue({PointerAction::Move, PointerAt(frame++)});
        world->Step(1.0 / 60);
    }
}
BENCHMARK(FrameWithHud)->Arg(200);

}  // namespace
