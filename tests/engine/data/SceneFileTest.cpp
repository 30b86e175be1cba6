// Scene and template files: every field kind, references, bindings, assets, template instances.
#include "tests/engine/data/SceneTestSupport.h"

#include "engine/data/SceneDump.h"
#include "engine/data/TemplateStore.h"

using namespace scene_test;

namespace {

const char* HERO_SCENE = R"({"objects": [
  {"name": "Settings", "layer": 4, "components": [{"type": "Probe"}]},
  {"name": "Hero", "tag": "Player", "layer": "Water", "position": [1, 2, 3],
   "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [
     {"type": "Mover", "fields": {
        "on": true, "count": -7, "speed": 2.5, "ratio": 0.25, "label": "h\u00e9llo",
        "size": [3, 4], "offset": [1, 2, 3], "turn": [0, 0.5, 0, 0.5], "tint": "#FF000080", "mode": "Fly", "steps": [0.1, 2, 3.5],
        "stops": [{"wait": 1, "at": "Hero/Child"}, {"at": null}],
        "shared": {"lives": 5}, "target": "Later", "probe": "Settings",
        "others": ["Settings", "Hero/Child", null],
        "onToggle": [{"target": "Settings", "component": "Probe", "method": "SetFlag"},
                     {"target": "Settings", "method": "Ping"}],
        "onClick": [{"target": "Settings", "method": "Ping"}],
        "config": {"asset": "data/config.json"}}},
     {"type": "Mover", "enabled": false,
      "fields": {"mode": 1, "config": {"asset": "data/config.json"}}}],
   "children": [{"name": "Child", "active": false, "position": [0, 1, 0]}]},
  {"name": "Later"}
]})";

class SceneFile : public AssetFolder {
protected:
    // Written for every test, as the hero scene and the template tests all name this asset.
    void SetUp() override {
        AssetFolder::SetUp();
        Write("data/config.json", R"({"lives": 9, "prices": [1.5, 2]})");
    }
};

}  // namespace

TEST_F(SceneFile, ReadsEveryFieldKind) {
    Write("scenes/hero.json", HERO_SCENE);
    UseScenes({"scenes/hero.json"});
    // The log is read only if the load fails, so an empty log does no harm on success.
    ASSERT_TRUE(world().scenes().LoadSceneNow(1)) << Log::Lines().back().text;

    GameObject* hero = Find("Hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->tag(), "Player");
    // Hero gives its layer by name: "Water" is layer 4, the number that Settings uses directly.
    EXPECT_EQ(hero->layer(), 4);
    EXPECT_EQ(hero->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(hero->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(hero->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(Find("Hero/Child")->activeSelf());
    EXPECT_TRUE(hero->activeInHierarchy());  // the world woke the scene

    std::vector<Mover*> movers;
    hero->GetComponents(movers);
    // Components come back in file order, so movers[0] is the fully filled one and movers[1] the
    // disabled one.
    ASSERT_EQ(movers.size(), 2u);
    Mover& m = *movers[0];
    EXPECT_TRUE(m.on);
    EXPECT_EQ(m.count, -7);
    EXPECT_EQ(m.speed, 2.5f);
    EXPECT_EQ(m.ratio, 0.25);
    EXPECT_EQ(m.label, "h\xc3\xa9llo");
    EXPECT_EQ(m.size, Vector2(3, 4));
    EXPECT_EQ(m.offset, Vector3(1, 2, 3));
    // Length is about 0.707, not 1: the four numbers are stored as written, without normalizing.
    EXPECT_EQ(m.turn, Quaternion(0, 0.5f, 0, 0.5f));
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m.tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(m.mode, Mode::Fly);
    EXPECT_EQ(m.steps, (std::vector<float>{0.1f, 2, 3.5f}));
    ASSERT_EQ(m.stops.size(), 2u);
    EXPECT_EQ(m.stops[0].at.get(), Find("Hero/Child"));
    EXPECT_FALSE(m.stops[1].at);
    EXPECT_EQ(m.shared->lives, 5);
    EXPECT_EQ(m.target.get(), Find("Later"));  // named further down the file
    // The file names an object, but the field holds a Probe, so the reference resolves to that
    // component on it.
    EXPECT_EQ(m.probe.get(), Get<Probe>("Settings"));
    // A null entry keeps its place in the list, so the size is 3, not 2.
    ASSERT_EQ(m.others.size(), 3u);
    EXPECT_EQ(m.others[1].get(), Find("Hero/Child"));
    EXPECT_FALSE(m.others[2]);

    // Assets: one record per file, shared by every field naming it.
    ASSERT_TRUE(m.config);
    EXPECT_EQ(m.config->lives, 9);
    // Compares addresses, not contents: both Movers point at the same record.
    EXPECT_EQ(m.config.get(), movers[1]->config.get());
    EXPECT_EQ(m.config.path(), "data/config.json");
    EXPECT_FALSE(movers[1]->enabled());
    // Mode was given as 1, so an enum field takes a number as well as a name.
    EXPECT_EQ(movers[1]->mode, Mode::Drive);

    // Bindings: a bool event reaches an operation taking a bool and one taking nothing.
    Probe* probe = Get<Probe>("Settings");
    // Two bindings fire here. SetFlag receives the true, and Ping drops the argument, leaving
    // pings at 1; the onClick below makes it 2.
    m.onToggle.Invoke(true);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->pings, 1);
    m.onClick.Invoke();
    EXPECT_EQ(probe->pings, 2);
}

TEST_F(SceneFile, DumpedFieldsLoadBackToTheSameScene) {
    Write("scenes/hero.json", HERO_SCENE);
    // The second file does not exist yet. It is written further down from the first dump, before
    // scene 2 is loaded.
    UseScenes({"scenes/hero.json", "scenes/again.json"});
    ASSERT_TRUE(world().scenes().LoadSceneNow(1));
    Json first = DumpScenes(world());

    // The same scene with each component's fields as the dump wrote them.
    Json scene = Json::parse(HERO_SCENE);
    // The dump is a flat list keyed by path, while the scene file is a tree, so Hero is looked up
    // by path on one side and by index 1 on the other. Component indices agree on both sides.
    for (const Json& o : first["scenes"][0]["objects"]) {
        if (o["path"] != "Hero")
            continue;
        for (size_t i = 0; i < o["components"].size(); ++i)
            scene["objects"][1]["components"][i]["fields"] = o["components"][i]["fields"];
    }
    Write("scenes/again.json", DumpJson(scene));
    ASSERT_TRUE(world().scenes().LoadSceneNow(2)) << Log::Lines().back().text;
    Json second = DumpScenes(world());
    // The two scenes come from different files and so differ in name. Taking over the first name
    // leaves the contents as the only thing compared.
    second["scenes"][0]["name"] = first["scenes"][0]["name"];
    EXPECT_EQ(DumpJson(second), DumpJson(first));
}

TEST_F(SceneFile, TemplateInstancesAreCopiesWithOverrides) {
    // References in a template start at its own root, hence "Car/Wheel".
    Write("templates/car.json", R"({"objects": [{"name": "Car",
        "components": [{"type": "Mover", "fields": {"target": "Car/Wheel", "speed": 4,
            "onClick": [{"target": "Car/Wheel", "method": "Ping"}],
            "config": {"asset": "data/config.json"}}}],
        "children": [{"name": "Wheel",
            "components": [{"type": "Mover", "fields": {"speed": 1}}, {"type": "Probe"}]}]}]})");
    // An override's path starts below the instance, and without a path it applies to the
    // instance's root. Its field values, however, are looked up in the scene file, so "Car
    // 2/Wheel" can name a part of another instance further down.
    Write("scenes/level.json", R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Mover", "fields": {
            "target": {"template": "templates/car.json"}, "others": ["Car 1/Wheel", "Car 2"]}}]},
        {"template": "templates/car.json", "name": "Car 1", "position": [1, 0, 2],
         "overrides": [{"path": "Wheel", "component": "Mover",
                        "fields": {"speed": 3, "probe": "Car 2/Wheel"}},
                       {"component": "Mover", "enabled": false}]},
        {"template": "templates/car.json", "name": "Car 2", "children": [{"name": "Extra"}],
         "overrides": [{"path": "Wheel", "active": false}]}]})");
    // The same file is listed twice so that it can be loaded again as scene 2.
    UseScenes({"scenes/level.json", "scenes/level.json"});
    ASSERT_TRUE(world().scenes().LoadSceneNow(1)) << Log::Lines().back().text;

    Scene& templates = world().scenes().templateScene();
    // One reference and two instances use car.json, yet it is loaded a single time.
    ASSERT_EQ(templates.roots().size(), 1u);
    GameObject* carTemplate = templates.roots()[0];
    // A template named in a field refers to the template object itself; no copy is made for it.
    EXPECT_EQ(Get<Mover>("Spawner")->target.get(), carTemplate);
    EXPECT_FALSE(carTemplate->activeInHierarchy());

    Mover* car1 = Get<Mover>("Car 1");
    EXPECT_EQ(car1->target.get(), Find("Car 1/Wheel"));  // re-pointed into the copy
    // The root override only switches the Mover off, so the speed still comes from the template.
    EXPECT_EQ(car1->speed, 4);
    // Targets of bindings are re-pointed into the copy just like plain references.
    EXPECT_EQ(car1->onClick.persistentCalls[0].target.get(), Get<Probe>("Car 1/Wheel"));
    // Assets are the exception: the copy shares the template's record.
    EXPECT_EQ(car1->config.get(), carTemplate->GetComponent<Mover>()->config.get());
    EXPECT_EQ(car1->config->lives, 9);
    EXPECT_FALSE(car1->enabled());
    EXPECT_EQ(Find("Car 1")->transform().localPosition(), Vector3(1, 0, 2));
    Mover* wheel1 = Get<Mover>("Car 1/Wheel");
    EXPECT_EQ(wheel1->speed, 3);
    EXPECT_EQ(wheel1->probe.get(), Get<Probe>("Car 2/Wheel"));
    // Only Car 1 overrides this speed, so Car 2 keeps the template's 1.
    EXPECT_EQ(Get<Mover>("Car 2/Wheel")->speed, 1);
    EXPECT_FALSE(Find("Car 2/Wheel")->activeSelf());
    EXPECT_TRUE(Find("Car 2/Extra"));
    EXPECT_EQ(Get<Mover>("Spawner")->others[0].get(), Find("Car 1/Wheel"));
    // The template itself is untouched by the overrides.
    EXPECT_EQ(carTemplate->transform().Find("Wheel")->gameObject().GetComponent<Mover>()->speed, 1);

    // Loaded once per world: the next scene reuses it.
    ASSERT_TRUE(world().scenes().LoadSceneNow(2));
    // Still one root after the second load, and the new Spawner points at the same template object
    // as before.
    EXPECT_EQ(templates.roots().size(), 1u);
    EXPECT_EQ(Get<Mover>("Spawner")->target.get(), carTemplate);
}

TEST_F(SceneFile, TheDumpShowsLiveObjectsWithReferencesAsPaths) {
    Write("templates/car.json", R"({"objects": [{"name": "Car"}]})");
    Write("scenes/s.json", R"({"objects": [
        {"name": "A", "position": [1, 0, 0], "layer": "Water", "children": [
           {"name": "B", "position": [0, 2, 0], "active": false, "components": [
              {"type": "Mover", "fields": {"target": "A", "probe": "A",
                 "others": [{"template": "templates/car.json"}],
                 "onClick": [{"target": "A", "method": "Ping"}],
                 "config": {"asset": "data/config.json"}}}]}],
         "components": [{"type": "Probe"}]}]})");
    UseScenes({"scenes/s.json"});
    ASSERT_TRUE(world().scenes().LoadSceneNow(1)) << Log::Lines().back().text;
    // Gives the persistent scene an object, which should appear as the second scene in the dump.
    GameObject* kept = world().CreateGameObject("Kept", world().scenes().persistentScene());
    (void)kept;

    Json dump = DumpScenes(world());
    // The loaded scene and the persistent one. The template scene is left out, although car.json
    // has been loaded into it.
    ASSERT_EQ(dump["scenes"].size(), 2u);
    const Json& objects = dump["scenes"][0]["objects"];
    // Children are listed flat after their parent: A, then A/B.
    ASSERT_EQ(objects.size(), 2u);
    const Json& b = objects[1];
    EXPECT_EQ(b["path"], "A/B");
    EXPECT_EQ(b["activeSelf"], false);
    // B sets no layer and does not take "Water" from its parent.
    EXPECT_EQ(b["layer"], "Default");
    EXPECT_EQ(objects[0]["layer"], "Water");
    // A at [1, 0, 0] plus B's local [0, 2, 0].
    EXPECT_EQ(DumpJson(b["position"]), "[1.0,2.0,0.0]");  // world position
    const Json& fields = b["components"][0]["fields"];
    EXPECT_EQ(b["components"][0]["type"], "Mover");
    // A reference to an object and one to a component are both written as the object's path; the
    // field's type tells them apart on loading.
    EXPECT_EQ(fields["target"], "A");
    EXPECT_EQ(fields["probe"], "A");
    EXPECT_TRUE(fields["stops"].is_array());
    EXPECT_EQ(DumpJson(fields["others"]), R"([{"template":"templates/car.json"}])");
    // The file named no component for this binding; the dump writes the one that was found.
    EXPECT_EQ(DumpJson(fields["onClick"]),
              R"([{"target":"A","component":"Probe","method":"Ping"}])");
    EXPECT_EQ(DumpJson(fields["config"]), R"({"asset":"data/config.json"})");
    // The scene sets no mode, so this is the default, and it is written by name.
    EXPECT_EQ(fields["mode"], "Walk");
    EXPECT_EQ(dump["scenes"][1]["objects"][0]["path"], "Kept");
    EXPECT_EQ(DumpScenesText(world(), false), DumpJson(dump));
}
