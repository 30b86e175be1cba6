// Whole-game figures on the end-to-end test game (tests/e2e/game): one frame of its largest
// level in steady play (all six areas bought, eight guards, cars flowing, the bot keeping the
// areas guarded, the periodic save included), and an hour of game time played by the bot.
// The data folder goes to $CARPARK_BENCH_DIR, else /dev/shm, else the temp folder: on a disk the
// save's two syncs a second would be most of what is measured.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/levels/GameManager.h"
#include "game/state/SaveManager.h"
#include "game/traffic/CarController.h"
#include "tests/support/AllocationCount.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;

constexpr double FRAME = 1.0 / 60;

// A folder of its own per game, so two bench runs at once never share a save.
fs::path FreshDataFolder() {
    const char* env = std::getenv("CARPARK_BENCH_DIR");
    fs::path root = env                      ? fs::path(env)
                    : fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                             : fs::temp_directory_path();
    std::string pattern = (root / "carpark-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("carpark bench: data folder");
        std::exit(1);
    }
    return pattern;
}

struct Game {
    Game() : dataFolder(FreshDataFolder()) {
        engine::Log::SetEcho(false);
        engine::DataFolder::SetOverride(dataFolder.string());
        engine::AssetRoot::Set(CARPARK_SOURCE_DIR "/tests/e2e/game");
        engine::Random::InitState(5);
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        world = std::make_unique<engine::World>();
        std::vector<engine::SceneSource> scenes;
        engine::LoadBuildList("build.json", scenes);
        world->scenes().SetBuildList(std::move(scenes));
        world->scenes().LoadSceneNow(0);
        bot = std::make_unique<autoplay::AutoPlayer>(*world);
    }
    void Run(double seconds) {
        engine::HeadlessRunner runner(*world);
        runner.SetBeforeFrame([this] { return bot->BeforeFrame(); });
        runner.Run({world->clock().timeAsDouble() + seconds, -1});
    }
    int Scene() const { return world->scenes().activeScene()->buildIndex(); }

    ~Game() {
        bot.reset();
        world.reset();
        std::error_code ignored;
        fs::remove_all(dataFolder, ignored);
    }

    fs::path dataFolder;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<autoplay::AutoPlayer> bot;
};

void BM_SteadyLargestLevelFrame(benchmark::State& state) {
    Game g;
    while (!game::GameManager::Instance())
        g.world->Step(FRAME);
    // The record of a player deep into the game: level 2 with every area and all eight guards.
    game::GameData& data = *game::GameManager::Instance()->gameData;
    data.isTutuorialDone = true;
    data.CurrentLevel = 2;
    data.dataFloatAndInts.stickmanCount = 8;
    for (auto& area : data.levelData[1].carParkObjects)
        area->isBought = true;
    game::SaveManager::SaveData(data);
    g.world->scenes().LoadSceneAsync(2);
    while (g.Scene() != 2)
        g.world->Step(FRAME);
    g.Run(120);  // cars flowing, guards sent
    std::vector<game::CarController*> cars;
    engine::FindObjectsOfType(cars);
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        g.bot->BeforeFrame();
        const long before = testing_support::AllocationCount();
        g.world->Step(FRAME);
        const long made = testing_support::AllocationCount() - before;
        allocations += made;
        allocatingFrames += made > 0;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
    // The periodic save (once a second) and each new car allocate; other frames should not.
    state.counters["allocating frames"] =
        benchmark::Counter(double(allocatingFrames) / double(state.iterations()));
    state.counters["cars"] = double(cars.size());
}
BENCHMARK(BM_SteadyLargestLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_HourOfBotPlay(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        g.Run(3600);
        state.counters["taps"] = g.bot->stats().taps;
        state.counters["clicks"] = g.bot->stats().clicks;
    }
}
BENCHMARK(BM_HourOfBotPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
