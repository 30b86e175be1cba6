#pragma once
// Scenario tests on the test level file (tests/game/scenes/GameplayLevel.json: camera, roads,
// barrier, three areas with tap volumes and waypoints, guards, spawner, tap commands, the guide)
// with the
// test HUD: taps go in as pointer events at the screen points of the areas' tap volumes.
#include <filesystem>
#include <functional>

#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Camera.h"
#include "game/traffic/CarController.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/GameplayTestSupport.h"

namespace game_testing {

class LevelFileTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(assets + "/scenes");
        fs::create_directories(assets + "/templates");
        for (const char* name : {"Guard.json", "Car.json"})
            fs::copy_file(std::string("tests/game/scenes/") + name, assets + "/templates/" + name);
        fs::copy_file("tests/game/scenes/GameplayLevel.json", assets + "/scenes/Level.json");
        engine::Layers::SetName(8, "Ground");
        engine::Random::InitState(7);
    }

    // The level with `record` as the built-in record; `build` adds to the scene before it wakes
    // (a tutorial manager, for example).
    void OpenLevel(const game::GameData& record,
                   std::function<void(GameplayScene&)> build = nullptr) {
        SetBuiltIn(record);
        Open([build](GameplayScene& s) {
            ASSERT_TRUE(engine::LoadSceneFile("scenes/Level.json", s.scene));
            s.AddHud();
            if (build)
                build(s);
        });
    }
    // A record whose tutorial is done, with `guards` guards and the given money.
    static game::GameData PlayedRecord(int guards = 1, float money = 0) {
        game::GameData record = MakeRecord();
        record.isTutuorialDone = true;
        record.dataFloatAndInts.stickmanCount = guards;
        record.dataFloatAndInts.totalMoney = money;
        return record;
    }

    // The same with area 2 not bought: every car goes to area 1.
    static game::GameData AreaOneRecord(int guards = 1, float money = 0) {
        game::GameData record = PlayedRecord(guards, money);
        record.levelData[0].carParkObjects[1]->isBought = false;
        return record;
    }
    // The car of the first of areas 1 to 3 that has one.
    game::CarController* FirstCar() const {
        for (int id = 1; id <= 3; ++id)
            if (game::CarController* car = Area(id)->carController.get())
                return car;
        return nullptr;
    }

    // Keeps the spawner switched off until ReleaseCars (call from the build step).
    static void HoldCars(GameplayScene& s) { s.scene.Find("CarManager")->SetActive(false); }
    void ReleaseCars() {
        engine::GameObject* spawner = h.world().scenes().activeScene()->Find("CarManager");
        spawner->GetComponent<game::CarManager>()->itCanStart = true;
        spawner->SetActive(true);
        h.Step();  // its Start sends the first car
    }
    static game::CarManager* Spawner(GameplayScene& s) {
        return s.scene.Find("CarManager")->GetComponent<game::CarManager>();
    }
    static game::StickmanController* Guard(size_t i) {
        return game::UpgradeManager::Instance()->stickmanControllers[i].get();
    }
    // Taps area `id` and steps until the guard sent there stands in it.
    game::StickmanController* SendGuard(int id) {
        TapArea(id);
        game::StickmanController* guard = Area(id)->holdingStickman.get();
        EXPECT_TRUE(guard);
        if (guard) {
            EXPECT_GT(StepUntil([guard] { return guard->isReachedThePark; }), 0);
        }
        return guard;
    }
    static void ExpectNoErrors() {
        for (const engine::LogLine& line : engine::Log::Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }

    game::CarParkAreaController* Area(int id) const {
        return Find<game::CarParkAreaController>(("Areas/Area" + std::to_string(id)).c_str());
    }
    // A press and release at the screen point of area `id`'s tap volume, then one frame.
    void TapArea(int id) { Tap(Area(id)->transform().Find("Coll")->position()); }
    void Tap(engine::Vector3 world) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        h.world().input().Queue({engine::PointerAction::Press, {s.x, s.y}});
        h.world().input().Queue({engine::PointerAction::Release, {s.x, s.y}});
        h.Step();
    }
    // Steps frames until `done` holds or `seconds` pass; the game time it took, or -1.
    double StepUntil(const std::function<bool()>& done, double seconds = 30) {
        const double start = engine::Time::realtimeSinceStartup();
        while (engine::Time::realtimeSinceStartup() - start < seconds) {
            if (done())
                return engine::Time::realtimeSinceStartup() - start;
            h.Step();
        }
        return done() ? seconds : -1;
    }
};

}  // namespace game_testing
