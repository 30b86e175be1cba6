#pragma once
// Small level scenes for the gameplay tests, built by code (the HUD from a scene file's text): the
// level manager, a walkable yard, the guard registry and roster with a guard template, the spawner,
// parking areas and the HUD.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/guards/SelectableUnit.h"
#include "game/guards/StickmanAnimationController.h"
#include "game/guards/StickmanController.h"
#include "game/guards/UnitSelections.h"
#include "game/guards/UpgradeManager.h"
#include "game/hud/UIManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarManager.h"
#include "tests/game/GameTestSupport.h"

namespace game_testing {

inline constexpr const char* AREA_MATERIAL = "AreaTest";

// A controller with the guard's walk parameter and the panel's two triggers, each trigger leading
// to a state of its name.
inline std::shared_ptr<engine::AnimatorController> TestController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters = {{"Walk", engine::AnimatorParameterType::Float},
                     {"Upgrade_UI_Open", engine::AnimatorParameterType::Trigger},
                     {"Upgrade_UI_Close", engine::AnimatorParameterType::Trigger}};
    engine::AnimatorState closed, open;
    closed.name = "Closed";
    open.name = "Open";
    closed.transitions = {{"Open", {{engine::ConditionMode::If, "Upgrade_UI_Open"}}}};
    open.transitions = {{"Closed", {{engine::ConditionMode::If, "Upgrade_UI_Close"}}}};
    c->states = {closed, open};
    return c;
}

// The pieces of a level scene; each Add* puts one into the scene being built.
class GameplayScene {
public:
    explicit GameplayScene(engine::Scene& s) : scene(s), world(engine::World::Current()) {}

    // The level manager (with its next-level area) and a 40 x 40 yard around the origin.
    void AddLevel(int usingLevelData = 1) {
        LevelScene(usingLevelData)(scene);
        auto* ground = world.CreateGameObject("Ground", scene)->AddComponent<engine::NavSurface>();
        ground->outlines = {{{{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}}};
        ground->agentRadius = 0.25f;
    }

    engine::GameObject* GuardTemplate() {
        engine::GameObject* guard = world.CreateGameObject("Guard", world.scenes().templateScene());
        engine::GameObject* box = world.CreateGameObject("SelectBox", &guard->transform());
        box->SetActive(false);
        world.CreateGameObject("Body", &guard->transform())
            ->AddComponent<engine::Animator>()
            ->controller = TestController();
        guard->AddComponent<engine::NavMeshAgent>();
        guard->AddComponent<engine::Rigidbody>()->isKinematic = true;
        guard->AddComponent<game::StickmanController>();
        guard->AddComponent<game::SelectableUnit>()->selectBox = box;
        guard->AddComponent<game::StickmanAnimationController>();
        return guard;
    }

    game::UnitSelections* AddRegistry() {
        return world.CreateGameObject("UnitSelections", scene)
            ->AddComponent<game::UnitSelections>();
    }

    // The roster with the grid of the worked example (8 slots at x 0..3, z 0..1) and one spawn
    // point at (5, 0, 5).
    game::UpgradeManager* AddUpgrades() {
        engine::GameObject* spawn = world.CreateGameObject("Spawn", scene);
        spawn->transform().SetPosition({5, 0, 5});
        engine::GameObject* go = world.CreateGameObject("UpgradeManager", scene);
        auto* m = go->AddComponent<game::UpgradeManager>();
        m->stickmanPrefab = GuardTemplate();
        m->gridPos = {0, 0, 0};
        m->gridSize = {2, 4};
        m->gridSpace = 1;
        m->stickmanSpawnPoints = {spawn};
        return m;
    }

    game::CarManager* AddCars() {
        cars = world.CreateGameObject("CarManager", scene)->AddComponent<game::CarManager>();
        return cars;
    }

    // Area `id` at x = 4 id: a mesh, the for-sale sign with its button and price label, and the
    // held sign with its reward label. Listed with the spawner when there is one.
    game::CarParkAreaController* AddArea(int id, game::CarType type = game::CarType::Standart) {
        engine::GameObject* go = world.CreateGameObject("Area " + std::to_string(id), scene);
        go->transform().SetPosition({4.0f * float(id), 0, 10});
        go->AddComponent<engine::MeshRenderer>()->material = AREA_MATERIAL;
        engine::GameObject* buy = world.CreateGameObject("BuyArea", &go->transform());
        engine::GameObject* button = world.CreateGameObject("Button", &buy->transform());
        button->AddComponent<engine::Button>();
        world.CreateGameObject("Price", &button->transform())->AddComponent<engine::Text>();
        engine::GameObject* reserved = world.CreateGameObject("Reserved", &go->transform());
        reserved->SetActive(false);
        auto* money =
            world.CreateGameObject("Money", &reserved->transform())->AddComponent<engine::Text>();
        auto* area = go->AddComponent<game::CarParkAreaController>();
        area->isEmpty = true;
        area->carType = type;
        area->carParkObjects =
            std::make_shared<game::CarParkObjects>(game::CarParkObjects{id, false});
        area->buyArea = buy;
        area->reservedArea = reserved;
        area->reservedAreaMoneyText = money;
        if (cars)
            cars->carParkAreas.push_back(area);
        return area;
    }

    // The HUD, from a scene file's text: the money label, the panel with its animator, the panel
    // button and the three upgrade buttons with their level and price labels.
    game::UIManager* AddHud() {
        std::string error;
        EXPECT_TRUE(engine::LoadSceneText(HUD_SCENE, "hud.json", scene, error)) << error;
        return scene.Find("HUD")->GetComponent<game::UIManager>();
    }

    // An overlay canvas: the panel button at the top, the three upgrade buttons along the bottom
    // (screen centres (190, 260), (540, 260), (890, 260)), labels in the middle, the money icon
    // near the top and the money object that flies to it.
    static constexpr const char* HUD_SCENE = R"({"objects": [{"name": "HUD",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"},
          {"type": "UICollectMoneyEffect"},
          {"type": "UIManager", "fields": {
            "transforms": {"moneyIconPos": "HUD/MoneyIcon", "moneyParent": "HUD/MoneyFly"},
            "gameobjects": {"UpgradePanel": "HUD/UpgradePanel"},
            "texts": {"moneyText": "HUD/Money"},
            "openUpgradePanelButton": "HUD/OpenPanel",
            "addButton": "HUD/Add", "speedButton": "HUD/Speed", "incomeButton": "HUD/Income",
            "addButtonLevelText": "HUD/AddLevel", "speedButtonLevelText": "HUD/SpeedLevel",
            "incomeButtonLevelText": "HUD/IncomeLevel", "addButtonPriceText": "HUD/AddPrice",
            "speedButtonPriceText": "HUD/SpeedPrice", "incomeButtonPriceText": "HUD/IncomePrice"}}],
        "children": [
            {"name": "UpgradePanel", "components": [{"type": "Animator", "fields": {"controller": {
                "parameters": [{"name": "Upgrade_UI_Open", "type": "Trigger"},
                               {"name": "Upgrade_UI_Close", "type": "Trigger"}],
                "states": [
                    {"name": "Closed", "transitions": [{"destination": "Open",
                        "conditions": [{"mode": "If", "parameter": "Upgrade_UI_Open"}]}]},
                    {"name": "Open", "transitions": [{"destination": "Closed",
                        "conditions": [{"mode": "If", "parameter": "Upgrade_UI_Close"}]}]}]}}}]},
            {"name": "Money", "components": [{"type": "Text"}]},
            {"name": "MoneyIcon", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [-100, 850]}}]},
            {"name": "MoneyFly", "active": false, "components": [{"type": "RectTransform"}]},
            {"name": "OpenPanel", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, 700],
                                                     "sizeDelta": [200, 200]}},
                {"type": "Image"}, {"type": "Button"}]},
            {"name": "Add", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [-350, -700],
                                                     "sizeDelta": [300, 200]}},
                {"type": "Image"}, {"type": "Button"}]},
            {"name": "Speed", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, -700],
                                                     "sizeDelta": [300, 200]}},
                {"type": "Image"}, {"type": "Button"}]},
            {"name": "Income", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [350, -700],
                                                     "sizeDelta": [300, 200]}},
                {"type": "Image"}, {"type": "Button"}]},
            {"name": "AddLevel", "components": [{"type": "Text"}]},
            {"name": "SpeedLevel", "components": [{"type": "Text"}]},
            {"name": "IncomeLevel", "components": [{"type": "Text"}]},
            {"name": "AddPrice", "components": [{"type": "Text"}]},
            {"name": "SpeedPrice", "components": [{"type": "Text"}]},
            {"name": "IncomePrice", "components": [{"type": "Text"}]}]}]})";

    engine::Scene& scene;
    engine::World& world;
    game::CarManager* cars = nullptr;
};

// A fresh data folder and world per test; Open builds the level scene and runs its first frame.
class GameplayTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::MaterialLibrary::Set(AREA_MATERIAL, {});
    }
    void Open(std::function<void(GameplayScene&)> build) {
        h.SetScenes({[build](engine::Scene& s) {
            GameplayScene level(s);
            build(level);
        }});
        ASSERT_TRUE(h.world().scenes().LoadSceneNow(0));
        h.Step();
    }
    static game::GameData& Data() { return *game::GameManager::Instance()->gameData; }
    static game::DataFloatAndInts& Counters() { return Data().dataFloatAndInts; }
    template <class T>
    T* Find(const char* path) const {
        engine::GameObject* go = h.world().scenes().activeScene()->Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    mutable testing_support::WorldHarness h;
};

}  // namespace game_testing
