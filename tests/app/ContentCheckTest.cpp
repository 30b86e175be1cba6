// The content check: a level scene and the record that agree pass; each kind of disagreement is
// told, named by object and field (an area numbered wrong also leaves a gap and a wrong spawner
// entry, told as well).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Material.h"
#include "tests/game/GameTestSupport.h"

namespace {

using engine::Json;

// A level scene for the test record's level 1: five areas (each with its bay's renderer), the last
// two of kinds other than standard, a spawner listing them in order, a guard roster and a HUD.
Json LevelScene() {
    Json objects = Json::array();
    // Level 1 here has to agree with the level record MakeRecord(1) builds; the case that changes
    // it to 2 is told that no level record exists for the scene.
    objects.push_back(
        {{"name", "GameManager"},
         {"components", {{{"type", "GameManager"}, {"fields", {{"usingLevelData", 1}}}}}}});
    // Two lists grow side by side: `areas` holds the objects themselves, `list` their paths for
    // the spawner. Filling both in one loop keeps entry i of the spawner's list on area number i +
    // 1, which the check demands.
    Json areas = Json::array();
    Json list = Json::array();
    const char* kinds[] = {"Standart", "Standart", "Standart", "Electrical", "Bus"};
    // Numbers start at 1 while `kinds` is indexed from 0, so Area4 gets "Electrical" and Area5
    // gets "Bus".
    for (int i = 1; i <= 5; ++i) {
        std::string name = "Area" + std::to_string(i);
        // The order of the three components matters: AreaFields takes index 1 for the controller,
        // and the clear-colour case takes index 2 for the renderer. The `spline` field points back
        // at the area's own path, because the SplineComputer sits on the same object.
        areas.push_back({{"name", name},
                         {"components",
                          {{{"type", "SplineComputer"}},
                           {{"type", "CarParkAreaController"},
                            {"fields",
                             {{"carType", kinds[i - 1]},
                              {"meshMaterial", "BayTest"},
                              {"spline", "Areas/" + name},
                              {"carParkObjects", {{"carParkID", i}}}}}},
                           {{"type", "MeshRenderer"}, {"fields", {{"material", "BayTest"}}}}}}});
        list.push_back("Areas/" + name);
    }
    objects.push_back({{"name", "Areas"}, {"children", areas}});
    // One bare object serves as every car template, as the guard prefab and as the spawn point;
    // the passing test shows that the check asks no more of them.
    Json car = {{"name", "Car"}};
    objects.push_back(car);
    // Each of the three kinds of bay needs a template list that isn't empty: Area5 is the only bus
    // bay, and it alone makes an empty carBusPrefabs a problem. The pause range goes from low to
    // high.
    objects.push_back({{"name", "CarManager"},
                       {"components",
                        {{{"type", "CarManager"},
                          {"fields",
                           {{"carStandartPrefabs", {"Car"}},
                            {"carElectricalPrefabs", {"Car"}},
                            {"carBusPrefabs", {"Car"}},
                            {"carParkAreas", list},
                            {"carSpawnInterval", {1, 2}}}}}}}});
    // A grid of 2 by 4 gives 8 home slots, exactly enough for the 8 guards, so taking away one
    // column is already too few.
    objects.push_back({{"name", "UpgradeManager"},
                       {"components",
                        {{{"type", "UpgradeManager"},
                          {"fields",
                           {{"stickmanPrefab", "Car"},
                            {"gridSize", {2, 4}},
                            {"stickmanSpawnPoints", {"Car"}}}}}}}});
    objects.push_back({{"name", "HUD"}, {"components", {{{"type", "UIManager"}}}}});
    return {{"objects", objects}};
}

// Returns a reference into `scene`, so assigning to the result edits the scene in place. The
// managers carry a single component, hence the default index 0. A name that isn't found yields the
// first object's fields, so pass only names that LevelScene makes.
Json& Fields(Json& scene, const std::string& object, int component = 0) {
    for (Json& o : scene["objects"])
        if (o["name"] == object)
            return o["components"][size_t(component)]["fields"];
    return scene["objects"][0]["components"][0]["fields"];
}
// `number` counts from 1 like carParkID, but it picks the area by its place among the children. It
// therefore still finds the same area after a case has changed that area's carParkID.
Json& AreaFields(Json& scene, int number) {
    for (Json& o : scene["objects"])
        if (o["name"] == "Areas")
            return o["children"][size_t(number - 1)]["components"][1]["fields"];
    return scene;
}

class ContentCheckTest : public game_testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Material bay;
        // A bay's renderer material must tint by Blend to pass the check, so the material shared
        // by all five bays is set up that way.
        bay.tintMode = engine::TintMode::Blend;
        engine::MaterialLibrary::Set("BayTest", bay);
        // "Flat" is in the library but keeps the default tint mode, so the case using it fails on
        // the tint and not on an unknown name.
        engine::MaterialLibrary::Set("Flat", {});
    }
    void TearDown() override {
        // The library is shared by the whole process, so its materials would otherwise still be
        // there for the next test.
        engine::MaterialLibrary::Clear();
        DataFolderTest::TearDown();
    }
    // Problems found in `scene` against `record`, and the log's error lines.
    int Check(const Json& scene, const game::GameData& record) {
        // The loader lambda below copies this text, so it stays valid whenever the scene list gets
        // round to loading the level.
        std::string text = scene.dump();
        harness.world().scenes().SetBuildList(
            {{"Boot", [](engine::Scene&) { return true; }}, {"Level1", [text](engine::Scene& s) {
                                                                 std::string error;
                                                                 bool ok = engine::LoadSceneText(
                                                                     text, "Level1.json", s, error);
                                                                 // Expecting success inside the loader makes a
                                                                 // malformed scene show its own parse message,
                                                                 // instead of turning up only as a puzzling problem
                                                                 // count.
                                                                 EXPECT_TRUE(ok) << error;
                                                                 return ok;
                                                             }}});
        // The log outlives a single check, and the table below runs many in one test; without
        // clearing, a message from an earlier case could satisfy a later one.
        engine::Log::Clear();
        return app::CheckContent(harness.world(), record);
    }
    testing_support::WorldHarness harness;
};

// The baseline for the table below: as the untouched pair has no problems, each count there comes
// from the one change its case makes.
TEST_F(ContentCheckTest, AgreeingSceneAndRecordPass) {
    EXPECT_EQ(Check(LevelScene(), game_testing::MakeRecord(1)), 0);
}

TEST_F(ContentCheckTest, EachDisagreementNamesItsObjectAndField) {
    struct Case {
        const char* what;
        std::function<void(Json&, game::GameData&)> breakIt;
        const char* expected;
        // One change usually gives one problem. Swapping two spawner entries gives 2, since both
        // positions then hold the wrong area.
        int problems = 1;
    };
    const Case cases[] = {
        {"short guard prices",
         [](Json&, game::GameData& r) { r.dataLists.stickmanPriceList.resize(6); },
         "data/GameData.json: dataLists.stickmanPriceList breaks the bound (at least 7 entries,"},
        {"no level record for the scene",
         [](Json& s, game::GameData&) { Fields(s, "GameManager")["usingLevelData"] = 2; },
         "GameManager: GameManager.usingLevelData: 2 has no level record"},
        {"an area number twice",
         [](Json& s, game::GameData&) { AreaFields(s, 4)["carParkObjects"]["carParkID"] = 5; },
         "Areas/Area5: CarParkAreaController.carParkObjects.carParkID: 5 is also the number of "
         "Areas/Area4",
         3},
        {"an area beyond the level record",
         [](Json& s, game::GameData&) { AreaFields(s, 5)["carParkObjects"]["carParkID"] = 6; },
         "Areas/Area5: CarParkAreaController.carParkObjects.carParkID: 6 is outside 1 to 5", 2},
        {"an area without its road",
         [](Json& s, game::GameData&) { AreaFields(s, 2)["spline"] = nullptr; },
         "Areas/Area2: CarParkAreaController.spline: not set"},
        {"spawner pause range upside down",
         [](Json& s, game::GameData&) {
             Fields(s, "CarManager")["carSpawnInterval"] = {3, 2};
         },
         "CarManager: CarManager.carSpawnInterval"},
        {"spawner areas out of order",
         [](Json& s, game::GameData&) {
             // Entry 0 now names Areas/Area2 and entry 1 names Areas/Area1; the expected text
             // covers just the first of the two.
             std::swap(Fields(s, "CarManager")["carParkAreas"][0],
                       Fields(s, "CarManager")["carParkAreas"][1]);
         },
         "CarManager: CarManager.carParkAreas[0]: is not area number 1", 2},
        {"no bus templates for a bus bay",
         [](Json& s, game::GameData&) { Fields(s, "CarManager")["carBusPrefabs"] = Json::array(); },
         "CarManager: CarManager.carBusPrefabs: empty"},
        {"a material the materials file lacks",
         [](Json& s, game::GameData&) { AreaFields(s, 3)["meshMaterial"] = "Nope"; },
         "Areas/Area3: CarParkAreaController.meshMaterial: \"Nope\" is not in materials.json"},
        {"a bay whose flash would end in a clear colour",
         [](Json& s, game::GameData&) {
             // AreaFields reaches only the controller, so this walks to the renderer by hand:
             // child 2 is Area3 and component 2 its MeshRenderer.
             for (Json& o : s["objects"])
                 if (o["name"] == "Areas")
                     o["children"][2]["components"][2]["fields"]["material"] = "Flat";
         },
         "Areas/Area3: MeshRenderer.material: \"Flat\" must tint by Blend"},
        {"home grid too small",
         [](Json& s, game::GameData&) {
             // 2 by 3 makes 6 slots, two short of the 8 guards.
             Fields(s, "UpgradeManager")["gridSize"] = {2, 3};
         },
         "UpgradeManager: UpgradeManager.gridSize: fewer home slots than the 8 guards"},
    };
    for (const Case& c : cases) {
        // Scene and record are built afresh for each case, so that one case's damage can't add to
        // the next one's count.
        Json scene = LevelScene();
        game::GameData record = game_testing::MakeRecord(1);
        c.breakIt(scene, record);
        // The count catches extra or missing reports, the text a report about the wrong thing;
        // neither would do alone.
        EXPECT_EQ(Check(scene, record), c.problems) << c.what;
        EXPECT_TRUE(engine::Log::Contains(c.expected)) << c.what;
    }
}

}  // namespace
