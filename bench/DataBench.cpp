// The save-file record written and read (once a second in play), and a scene file built.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/RecordJson.h"
#include "engine/data/SceneFile.h"

namespace {

using namespace engine;

struct Park {
    int32_t carParkID = 0;
    bool isBought = false;
    template <class V>
    void Fields(V& v) {
        v("carParkID", carParkID);
        v("isBought", isBought);
    }
};

struct Level {
    int32_t nextLevelNeededMoney = 1000;
    int32_t startCarAreaCount = 2;
    std::vector<std::shared_ptr<Park>> carParkObjects;
    template <class V>
    void Fields(V& v) {
        v("nextLevelNeededMoney", nextLevelNeededMoney);
        v("startCarAreaCount", startCarAreaCount);
        v("carParkObjects", carParkObjects);
    }
};

// About the size of the game's record: a level table and five price lists.
struct Record {
    std::vector<Level> levelData;
    std::vector<float> lists[5];
    float totalMoney = 1234.5f;
    int32_t counts[6] = {1, 2, 3, 4, 5, 6};
    bool isTutuorialDone = true;
    template <class V>
    void Fields(V& v) {
        v("levelData", levelData);
        for (auto& l : lists)
            v("list", l);
        v("totalMoney", totalMoney);
        for (auto& c : counts)
            v("count", c);
        v("isTutuorialDone", isTutuorialDone);
    }
};

Record MakeRecord() {
    Record r;
    for (int l = 0; l < 3; ++l) {
        Level level;
        for (int p = 1; p <= 10; ++p)
            level.carParkObjects.push_back(std::make_shared<Park>(Park{p, p < 3}));
        r.levelData.push_back(level);
    }
    for (auto& list : r.lists)
        for (int i = 0; i < 10; ++i)
            list.push_back(100.0f * float(i) + 0.25f);
    return r;
}

void BM_WriteRecordJson(benchmark::State& state) {
    Record r = MakeRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRecordJson(r));
}
BENCHMARK(BM_WriteRecordJson);

void BM_OverwriteRecordFromJson(benchmark::State& state) {
    Record r = MakeRecord();
    std::string text = WriteRecordJson(r);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(OverwriteRecordFromJson(r, text, error));
}
BENCHMARK(BM_OverwriteRecordFromJson);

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
