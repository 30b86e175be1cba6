// A steady frame on the real largest level (assets/, level 3: every area bought, eight guards,
// cars flowing, the bot keeping the areas guarded) against the same level with ten times the areas
// and cars, written at build time by tools/content/make_content.py --scale 10. The cost should
// follow the level's size: at most eight times the real frame.
// Instructions of the measured frames alone (the set-up runs uninstrumented):
//   valgrind --tool=callgrind --instr-atstart=no --toggle-collect='*MeasuredFrame*'
//       bench/bench_LevelScaleBench
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/levels/GameManager.h"
#include "game/state/SaveManager.h"
#include "game/traffic/CarController.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;

constexpr double FRAME = 1.0 / 60;
constexpr int LARGEST_LEVEL = 3;

// In memory where there is a /dev/shm: the once-a-second save's syncs are not what is measured.
fs::path FreshDataFolder() {
    fs::path root = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (root / "carpark-scale-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("carpark bench: data folder");
        std::exit(1);
    }
    return pattern;
}

// The shipped game from `assets`, set up as the app sets it up, in steady play on its largest
// level after two minutes.
struct LargestLevel {
    explicit LargestLevel(const char* assets) : dataFolder(FreshDataFolder()) {
        engine::Log::SetEcho(false);
        engine::DataFolder::SetOverride(dataFolder.string());
        engine::AssetRoot::Set(assets);
        engine::Random::InitState(5);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        world = std::make_unique<engine::World>();
        std::vector<engine::SceneSource> scenes;
        engine::LayerCollisions collisions;
        if (!engine::LoadBuildList("build.json", scenes, &collisions))
            std::exit(1);
        world->scenes().SetBuildList(std::move(scenes));
        world->Service<engine::PhysicsWorld>().SetLayerCollisions(collisions);
        world->scenes().LoadSceneNow(0);
        bot = std::make_unique<autoplay::AutoPlayer>(*world);
        while (!game::GameManager::Instance())
            world->Step(FRAME);
        game::GameData& data = *game::GameManager::Instance()->gameData;
        data.isTutuorialDone = true;
        data.CurrentLevel = LARGEST_LEVEL;
        data.dataFloatAndInts.stickmanCount = 8;
        for (auto& area : data.levelData[LARGEST_LEVEL - 1].carParkObjects)
            area->isBought = true;
        game::SaveManager::SaveData(data);
        world->scenes().LoadSceneAsync(LARGEST_LEVEL);
        while (world->scenes().activeScene()->buildIndex() != LARGEST_LEVEL)
            world->Step(FRAME);
        engine::HeadlessRunner runner(*world);
        runner.SetBeforeFrame([this] { return bot->BeforeFrame(); });
        runner.Run({world->clock().timeAsDouble() + 120, -1});  // cars flowing, guards sent
    }
    ~LargestLevel() {
        bot.reset();
        world.reset();
        engine::AssetRoot::Set(CARPARK_SOURCE_DIR "/assets");
        std::error_code ignored;
        fs::remove_all(dataFolder, ignored);
    }

    fs::path dataFolder;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<autoplay::AutoPlayer> bot;
};

// Out of line, so a profiler can count its instructions alone.
[[gnu::noinline]] void MeasuredFrame(LargestLevel& level) {
    level.bot->BeforeFrame();
    level.world->Step(FRAME);
}

// The same ten seconds of play on every run, so runs with other settings compare frame for frame.
constexpr int FRAMES = 600;

// $variable names another asset folder, to compare settings (a build list without its layer
// table, say) without touching the real one.
void SteadyFrame(benchmark::State& state, const char* variable, const char* assets) {
    const char* other = std::getenv(variable);
    LargestLevel level(other ? other : assets);
    std::vector<game::CarController*> cars;
    engine::FindObjectsOfType(cars);
    const engine::PhysicsWorld& physics = level.world->Service<engine::PhysicsWorld>();
    size_t contacts = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        MeasuredFrame(level);
        contacts += physics.contactCount();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const double frames = double(state.iterations());
    state.counters["cars"] = double(cars.size());
    state.counters["contacts"] = double(contacts) / frames;
}
BENCHMARK_CAPTURE(SteadyFrame, real, "CARPARK_BENCH_ASSETS", CARPARK_SOURCE_DIR "/assets")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(FRAMES);
BENCHMARK_CAPTURE(SteadyFrame, x10, "CARPARK_BENCH_X10_ASSETS", CARPARK_X10_ASSETS)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(FRAMES);

}  // namespace
