// The foundation's hot paths: the manager accessor once stored, one save (serialize and atomic
// write, or serialize and hand to the background writer as the game does), one load (read,
// overwrite, repair) of the authored game record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "game/levels/InputManager.h"
#include "game/state/SaveManager.h"

namespace {

game::GameData AuthoredRecord() {
    game::GameData d;
    std::string error;
    std::optional<std::string> text =
        engine::FileSystem::ReadFile(engine::AssetRoot::Path("data/GameData.json"));
    if (!text || !engine::OverwriteRecordFromJson(d, *text, error))
        std::abort();
    return d;
}

// A data folder of its own, in the folder named by CARPARK_BENCH_DIR or the temp folder.
class TempData {
public:
    TempData() {
        const char* base = std::getenv("CARPARK_BENCH_DIR");
        std::string pattern =
            (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
            "carpark-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        engine::DataFolder::SetOverride(dir_);
        engine::Log::SetEcho(false);
    }
    ~TempData() {
        engine::DataFolder::SetOverride("");
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
};

void BM_SingletonInstance(benchmark::State& state) {
    engine::World world;
    world.scenes().SetBuildList({{"Level", [](engine::Scene& s) {
                                      engine::World::Current()
                                          .CreateGameObject("GameManager", s)
                                          ->AddComponent<game::InputManager>();
                                      return true;
                                  }}});
    world.scenes().LoadSceneNow(0);
    if (!game::InputManager::Instance())
        std::abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(game::InputManager::Instance());
}
BENCHMARK(BM_SingletonInstance);

void BM_SaveData(benchmark::State& state) {
    TempData folder;
    game::GameData record = AuthoredRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(game::SaveManager::SaveData(record));
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

// The main thread's cost of a save in the game, where the writer thread does the disk's work.
// The argument is the pause between saves in ms: 0 keeps the writer busy (a newer save replaces
// the pending one), 5 lets it finish each write first, as the game's save a second does.
void BM_SaveDataInBackground(benchmark::State& state) {
    TempData folder;
    game::GameData record = AuthoredRecord();
    engine::BackgroundWriter::SetEnabled(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SaveManager::SaveData(record));
        if (state.range(0) > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
            state.ResumeTiming();
        }
    }
    if (!engine::BackgroundWriter::Flush())
        std::abort();
    engine::BackgroundWriter::SetEnabled(false);
}
BENCHMARK(BM_SaveDataInBackground)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDataInBackground)->Arg(5)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_SerializeRecord(benchmark::State& state) {
    game::GameData record = AuthoredRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::WriteRecordJson(record));
}
BENCHMARK(BM_SerializeRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
    TempData folder;
    game::GameData record = AuthoredRecord();
    game::SaveManager::SaveData(record);
    for (auto _ : state)
        game::SaveManager::LoadData(record, 3);
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

}  // namespace
