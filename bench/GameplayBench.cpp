// A level's frame with the gameplay components: eight guards walking between their home slots and
// the areas, five areas refreshing their signs, the roster; the periodic save left out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/guards/SelectableUnit.h"
#include "game/guards/StickmanAnimationController.h"
#include "game/guards/StickmanController.h"
#include "game/guards/UnitSelections.h"
#include "game/guards/UpgradeManager.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarManager.h"

namespace {

using engine::GameObject;
using engine::World;

// Builds the guard in the template scene instead of the level, as the prefab that Level hands to
// the UpgradeManager. The select box and the animated body are children, while the agent and the
// guard scripts sit together on the root object.
GameObject* GuardTemplate(World& w) {
    GameObject* guard = w.CreateGameObject("Guard", w.scenes().templateScene());
    GameObject* box = w.CreateGameObject("SelectBox", &guard->transform());
    auto controller = std::make_shared<engine::AnimatorController>();
    // The controller is built in code with one float parameter and one state that is given nothing
    // but a name, so no animation asset has to be loaded.
    controller->parameters = {{"Walk", engine::AnimatorParameterType::Float}};
    controller->states.emplace_back().name = "Idle";
    w.CreateGameObject("Body", &guard->transform())->AddComponent<engine::Animator>()->controller =
        controller;
    guard->AddComponent<engine::NavMeshAgent>();
    guard->AddComponent<game::StickmanController>();
    guard->AddComponent<game::SelectableUnit>()->selectBox = box;
    guard->AddComponent<game::StickmanAnimationController>();
    return guard;
}

// Acts as the scene's loader and sets in code the references between objects. What another
// component points at, such as the spawn point or an area's children, is created before the field
// that takes it is filled.
void Level(engine::Scene& s) {
    World& w = World::Current();
    GameObject* next = w.CreateGameObject("NextLevelArea", s);
    auto* gm = w.CreateGameObject("GameManager", s)->AddComponent<game::GameManager>();
    gm->nextLevelArea = next;
    gm->nextLevelAreaButton =
        w.CreateGameObject("Button", &next->transform())->AddComponent<engine::Button>();
    gm->nextLevelAreaText =
        w.CreateGameObject("Price", &next->transform())->AddComponent<engine::Text>();
    gm->gameData.Bind("data/GameData.json");
    auto* ground = w.CreateGameObject("Ground", s)->AddComponent<engine::NavSurface>();
    // A square of 40 by 40 units centred on the origin, so the areas at z = 8 and the grid
    // position at z = -10 both lie on walkable ground.
    ground->outlines = {{{{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}}};
    ground->agentRadius = 0.25f;
    w.CreateGameObject("UnitSelections", s)->AddComponent<game::UnitSelections>();
    GameObject* spawn = w.CreateGameObject("Spawn", s);
    spawn->transform().SetPosition({5, 0, -5});
    auto* upgrades = w.CreateGameObject("Upgrades", s)->AddComponent<game::UpgradeManager>();
    upgrades->stickmanPrefab = GuardTemplate(w);
    // Two by four makes eight slots, matching the eight guards the benchmark insists on.
    upgrades->gridSize = {2, 4};
    upgrades->gridPos = {-2, 0, -10};
    upgrades->stickmanSpawnPoints = {spawn};
    auto* cars = w.CreateGameObject("CarManager", s)->AddComponent<game::CarManager>();
    for (int id = 1; id <= 5; ++id) {
        GameObject* go = w.CreateGameObject("Area " + std::to_string(id), s);
        // Ids 1 to 5 give x = -8, -4, 0, 4 and 8. BM_LevelFrame repeats these points as walking
        // targets, so the two formulas must change together.
        go->transform().SetPosition({4.0f * float(id) - 12, 0, 8});
        go->AddComponent<engine::MeshRenderer>();
        GameObject* buy = w.CreateGameObject("BuyArea", &go->transform());
        // The call to gameObject() goes from the new Button back to its owner, so the Text lands
        // on the same object and not on a child.
        w.CreateGameObject("Button", &buy->transform())
            ->AddComponent<engine::Button>()
            ->gameObject()
            .AddComponent<engine::Text>();
        GameObject* reserved = w.CreateGameObject("Reserved", &go->transform());
        auto* area = go->AddComponent<game::CarParkAreaController>();
        area->carParkObjects = std::make_shared<game::CarParkObjects>(game::CarParkObjects{id});
        area->buyArea = buy;
        area->reservedArea = reserved;
        area->reservedAreaMoneyText =
            w.CreateGameObject("Money", &reserved->transform())->AddComponent<engine::Text>();
        cars->carParkAreas.push_back(area);
    }
}

// Registers the types, redirects the data folder and fills the roster before timing starts. The
// timed loop holds both the world step and the orders to the guards, so the cost of sending them
// off is averaged over the frames between two orders.
void BM_LevelFrame(benchmark::State& state) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Log::SetEcho(false);
    std::string dir = (std::filesystem::temp_directory_path() / "carpark-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on dir holds the real folder name
    // that the override and the final removal use.
    if (!::mkdtemp(dir.data()))
        std::abort();
    engine::DataFolder::SetOverride(dir);
    {
        // The inner scope destroys the world before the override is lifted and the folder removed,
        // so its teardown still runs against the temporary folder.
        World world;
        world.scenes().SetBuildList({{"Level", [](engine::Scene& s) {
                                          Level(s);
                                          return true;
                                      }}});
        world.scenes().LoadSceneNow(0);
        world.Step(1.0 / 60);
        game::GameManager::Instance()->CancelInvoke("SaveData");
        game::UpgradeManager* upgrades = game::UpgradeManager::Instance();
        game::GameManager::Instance()->gameData->dataFloatAndInts.totalMoney = 1e6f;
        // Counting from 1 makes MAX_STICKMAN_COUNT - 1 purchases. The check below then aborts
        // unless there are exactly eight guards, as another number would measure a different load.
        for (int bought = 1; bought < game::UpgradeManager::MAX_STICKMAN_COUNT; ++bought)
            upgrades->BuyStickman();
        if (upgrades->stickmanControllers.size() != 8)
            std::abort();
        long frame = 0;
        for (auto _ : state) {
            // Every two seconds the guards set off again, alternately to the areas and home.
            if (frame++ % 120 == 0)
                for (size_t i = 0; i < upgrades->stickmanControllers.size(); ++i) {
                    game::StickmanController& g = *upgrades->stickmanControllers[i];
                    // frame has already been incremented here. On the first pass it is 1, and 1 /
                    // 120 = 0 is even, so the guards go out; at 121 the quotient is 1 and they go
                    // home; at 241 they go out again.
                    const bool out = (frame / 120) % 2 == 0;
                    // With eight guards and five areas, i % 5 wraps: guards 5, 6 and 7 get the
                    // same targets as guards 0, 1 and 2, at x = -8, -4 and 0.
                    g.MoveToTarget(out ? engine::Vector3{4.0f * float(i % 5) - 8, 0, 8}
                                       : g.startPos);
                }
            world.Step(1.0 / 60);
        }
    }
    engine::DataFolder::SetOverride("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
