// A scene file built from text. (The game's own record, written and read, is measured in
// FoundationBench.)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneFile.h"

namespace {

using namespace engine;

struct Spinner : Component {
    float speed = 1;
    Vector3 axis;
    Ref<GameObject> target;
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("axis", axis);
        v("target", target);
    }
};

// A scene of `state.range(0)` objects, each with a child and a component naming the previous one.
void BM_LoadSceneText(benchmark::State& state) {
    Log::SetEcho(false);
    TypeRegistry::Register<Spinner>("Spinner");
    std::string text = R"({"objects": [)";
    for (int64_t i = 0; i < state.range(0); ++i) {
        text += i ? R"(,{"name": "o)" : R"({"name": "o)";
        text += std::to_string(i);
        text += R"(", "position": [1, 2, 3], "children": [{"name": "c"}], "components": [)";
        text += R"({"type": "Spinner", "fields": {"speed": 2.5, "axis": [0, 1, 0], "target": "o)";
        text += std::to_string(i ? i - 1 : 0);
        text += R"(/c"}}]})";
    }
    text += "]}";
    World world;
    std::string error;
    for (auto _ : state) {
        Scene scene("Bench", 0, false);
        if (!LoadSceneText(text, "bench.json", scene, error))
            state.SkipWithError(error.c_str());
        state.PauseTiming();
        for (GameObject* root : std::vector<GameObject*>(scene.roots()))
            world.Destroy(root);
        world.Step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneText)->Arg(100)->Arg(1000);

}  // namespace
