#include "app/Game.h"

#include <filesystem>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/AssetPaths.h"
#include "app/BalanceReport.h"
#include "app/ContentCheck.h"
#include "app/RunSummary.h"
#include "app/playcheck/PlayCheck.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/AssetStore.h"
#include "engine/data/BuildList.h"
#include "engine/data/Json.h"
#include "engine/data/RecordJson.h"
#include "engine/data/SceneDump.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/QuitSignal.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFile.h"
#include "game/GameTypes.h"
#include "game/state/GameData.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ScreenPoints.h"

#ifdef CARPARK_WINDOW
#include "app/WindowedRun.h"
#endif

namespace app {
namespace {

constexpr double DEFAULT_HEADLESS_SECONDS = 60;

// Every mesh file in the mesh folder reads; false for the first that does not.
int CheckMeshes() {
    int broken = 0;
    std::error_code ec;
    std::filesystem::path folder = engine::AssetRoot::Path(MESH_FOLDER);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::string error;
        if (!engine::LoadMeshFile(std::string(MESH_FOLDER) + "/" + entry.path().filename().string(),
                                  error)) {
            engine::Log::Error(error);
            ++broken;
        }
    }
    return broken;
}

// What a check covers: everything (--check-assets), or what a run reads, before it starts. The
// run leaves out the font (baking it costs 85 ms, and a window reads it before anything else
// anyway) and, in a build without level scenes (a test scene), the game record they need.
enum class AssetScope { Everything, ForARun };

// Every scene of the build list loads (and with it every template they use), and so do the
// built-in record, the meshes and the font; the record and the level scenes agree. Returns the
// number of problems, each logged with its file, object and field.
int CountAssetProblems(engine::World& world, AssetScope scope) {
    int broken = CheckMeshes();
    if (scope == AssetScope::Everything) {
        engine::FontAtlas font;
        std::string error;
        if (!font.Load(FONT, error)) {
            engine::Log::Error(error);
            ++broken;
        }
    }
    engine::SceneManager& scenes = world.scenes();
    const int count = scenes.sceneCountInBuildSettings();
    if (count > 0 && !scenes.TryBuild(0))
        ++broken;
    if (scope == AssetScope::ForARun && count <= 1)
        return broken;
    if (auto record = world.Service<engine::AssetStore>().Load<game::GameData>(GAME_RECORD)) {
        broken += CheckContent(world, *record);  // builds the level scenes
    } else {
        engine::Log::Error(world.Service<engine::AssetStore>().lastError());
        ++broken;
        for (int i = 1; i < count; ++i)
            if (!scenes.TryBuild(i))
                ++broken;
    }
    return broken;
}

bool AssetsAreSound(engine::World& world, AssetScope scope) {
    const int broken = CountAssetProblems(world, scope);
    if (broken)
        std::fprintf(stderr, "carpark: %d asset problem(s)\n", broken);
    return broken == 0;
}

int CheckAssets(engine::World& world) {
    if (!AssetsAreSound(world, AssetScope::Everything))
        return 1;
    std::printf("assets: %d scenes, the game record, the meshes and the font load\n",
                world.scenes().sceneCountInBuildSettings());
    return 0;
}

bool WriteDump(engine::World& world, const std::string& file) {
    engine::Json dump = engine::Json::object();
    engine::Scene* scene = world.scenes().activeScene();
    dump["scene"] = {{"buildIndex", scene ? scene->buildIndex() : -1},
                     {"name", scene ? scene->name() : ""}};
    dump["time"] = world.clock().time();
    dump["frames"] = world.clock().frameCount();
    if (auto record = world.Service<engine::AssetStore>().Load<game::GameData>(GAME_RECORD))
        dump["record"] = engine::Json::parse(engine::WriteRecordJson(*record));
    dump["objects"] = engine::DumpScenes(world);
    return engine::FileSystem::WriteFileAtomic(file, dump.dump(2) + "\n");
}

}  // namespace

std::unique_ptr<engine::World> MakeGameWorld() {
    static bool registered = false;
    if (!registered) {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        registered = true;
    }
    std::string materialError;
    if (!engine::LoadMaterials(MATERIALS, materialError)) {
        std::fprintf(stderr, "carpark: %s\n", materialError.c_str());
        return nullptr;
    }
    auto world = std::make_unique<engine::World>();
    std::vector<engine::SceneSource> scenes;
    engine::LayerCollisions collisions;
    if (!engine::LoadBuildList(BUILD_LIST, scenes, &collisions))
        return nullptr;
    world->scenes().SetBuildList(std::move(scenes));
    world->Service<engine::PhysicsWorld>().SetLayerCollisions(collisions);
    return world;
}

int Run(const Options& options) {
    if (!options.dataDir.empty())
        engine::DataFolder::SetOverride(options.dataDir);
    if (!options.assetsDir.empty())
        engine::AssetRoot::Set(options.assetsDir);
    engine::Log::SetVerbose(options.verbose);
    engine::Random::InitState(
        options.seed ? *options.seed
                     : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::ScriptedInput script;
    if (!options.scriptFile.empty()) {
        std::optional<std::string> text = engine::FileSystem::ReadFile(options.scriptFile);
        if (!text) {
            std::fprintf(stderr, "carpark: cannot read the script %s\n",
                         options.scriptFile.c_str());
            return 2;
        }
        std::string error;
        std::optional<engine::ScriptedInput> parsed =
            engine::ScriptedInput::Parse(*text, options.scriptFile, error);
        if (!parsed) {
            std::fprintf(stderr, "carpark: %s\n", error.c_str());
            return 2;
        }
        script = *parsed;
    }

    if (!options.balanceReportDir.empty()) {
        engine::Log::SetEcho(false);  // the report shows the game's warnings itself
        BalanceSettings settings;
        settings.outDir = options.balanceReportDir;
        settings.seed = options.seed.value_or(BalanceSettings::DEFAULT_SEED);
        settings.assetsName = engine::AssetRoot::Dir();
        settings.makeWorld = MakeGameWorld;
        return RunBalanceReport(settings);
    }
    if (options.playCheck) {
        engine::Log::SetEcho(false);  // the check reports the game's log lines itself
        std::vector<uint64_t> seeds;
        if (options.seed)
            seeds.push_back(*options.seed);
        return RunPlayCheck(MakeGameWorld, seeds,
                            options.seconds >= 0 ? options.seconds : PLAY_CHECK_SECONDS);
    }
    engine::DataFolderLock lock;  // outlives the world, whose end may still write
    std::unique_ptr<engine::World> world = MakeGameWorld();
    if (!world)
        return 1;
    if (options.checkAssets)
        return CheckAssets(*world);
    // A broken level must stop the game before it writes anything, not when the player gets there.
    if (!AssetsAreSound(*world, AssetScope::ForARun))
        return 1;
    std::string lockError;
    if (lock.Take(lockError) != engine::DataFolderLock::Outcome::Held) {
        std::fprintf(stderr, "carpark: %s\n", lockError.c_str());
        return 2;
    }
    engine::QuitSignal::Install();

    // The script and the bot feed either runner the same way.
    autoplay::AutoPlayer bot(*world);
    RunSummary summary;
    auto feed = [&](engine::FrameFeed& runner) {
        runner.SetScript(script);
        runner.SetTargetResolver(autoplay::ResolveScriptTarget);
        runner.SetBeforeFrame([&] {
            if (options.summary)
                summary.Observe(*world);
            return !options.autoplay || bot.BeforeFrame();
        });
    };
    auto finish = [&](int status) {
        if (status == 0 && !options.dumpFile.empty() && !WriteDump(*world, options.dumpFile))
            status = 1;
        if (options.summary)
            std::fputs(summary.Text(*world).c_str(), stdout);
        return status;
    };
#ifdef CARPARK_WINDOW
    if (!options.headless) {
        const int status = RunInWindow(*world, options, feed);
        if (status != NO_WINDOW)
            return finish(status);
        engine::Log::Warning("no window could be opened; running headless");
    }
#endif
    if (!world->scenes().LoadSceneNow(0))
        return 1;
    engine::HeadlessRunner runner(*world);
    feed(runner);
    engine::RunLimits limits{options.seconds, options.frames};
    if (limits.seconds < 0 && limits.frames < 0)
        limits.seconds = DEFAULT_HEADLESS_SECONDS;
    runner.Run(limits);
    return finish(0);
}

}  // namespace app
