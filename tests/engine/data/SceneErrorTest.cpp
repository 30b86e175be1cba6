// Broken scene and template files: a clear error naming file, object and field, and nothing left
// half-loaded.
#include "tests/engine/data/SceneTestSupport.h"

#include "engine/data/TemplateStore.h"

using namespace scene_test;

namespace {

// A scene of "A" (a Probe) and "B" (a Mover with `fields`).
std::string WithMover(const std::string& fields) {
    // The argument is spliced in as raw JSON, so it must be a complete value such as {"speed": 1}.
    // A comes first and B second, which lets the fields of B refer to a Probe on "A".
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Mover", "fields": )" +
           fields + "}]}]}";
}
// Takes the second object whole, again as raw JSON. With A at objects[0], an object that has no
// usable name is reported as objects[1].
std::string WithObject(const std::string& object) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, )" + object + "]}";
}

// The scene text is built at run time, so the row owns it. The error is a literal that only has to
// occur in the log, so a row may give just the telling part, such as "absolute path".
struct Broken {
    std::string scene;
    const char* error;
};

// Counts the object itself plus its whole subtree by recursion: a Car with one Wheel gives 2.
int CountTree(const GameObject& go) {
    int n = 1;
    for (Transform* c : go.transform().children())
        n += CountTree(c->gameObject());
    return n;
}

// Puts a fixed set of good and faulty files in place before each test, then loads one broken scene
// at a time through ExpectFailure, which checks both the message and that the object count is back
// where it was.
class SceneErrors : public AssetFolder {
protected:
    void SetUp() override {
        AssetFolder::SetUp();
        // The one valid template here. Broken.json nests it, so a good template also gets loaded
        // in the middle of a load that fails.
        Write("templates/car.json", R"({"objects": [{"name": "Car", "children": [
            {"name": "Wheel", "components": [{"type": "Mover"}]}]}]})");
        // Two top-level objects, where a template must have exactly one.
        Write("templates/two.json", R"({"objects": [{"name": "X"}, {"name": "Y"}]})");
        // The nested car.json comes before the faulty Wheel, so it has already loaded when the
        // string given for speed makes the outer template fail.
        Write("templates/broken.json", R"({"objects": [{"name": "Car", "children": [
            {"template": "templates/car.json", "name": "Inner"},
            {"name": "Wheel", "components": [{"type": "Mover", "fields": {"speed": "x"}}]}]}]})");
        // a.json and b.json include each other as children, so loading either one leads back to
        // itself.
        Write("templates/a.json", R"({"objects": [{"name": "A", "children": [
            {"template": "templates/b.json"}]}]})");
        Write("templates/b.json", R"({"objects": [{"name": "B", "children": [
            {"template": "templates/a.json"}]}]})");
        // This cycle runs through a reference in a field instead of through the children, so it is
        // found and worded differently from the one between a.json and b.json.
        Write("templates/self.json", R"({"objects": [{"name": "S", "components": [
            {"type": "Mover", "fields": {"target": {"template": "templates/self.json"}}}]}]})");
        // Well-formed JSON with a value of the wrong type: the failure has to come from reading
        // the record, not from parsing.
        Write("data/bad.json", R"({"lives": "many"})");
    }

    // Objects in the template scene, each tree complete and cached.
    size_t TemplateObjects() {
        // Besides counting, every call checks that each root in the template scene has a path in
        // the store. A root without one is the remains of a template that failed to load.
        size_t n = 0;
        auto& store = world().Service<TemplateStore>();
        for (GameObject* root : world().scenes().templateScene().roots()) {
            EXPECT_TRUE(store.PathOf(*root)) << root->name() << " is left over";
            n += size_t(CountTree(*root));
        }
        return n;
    }

    // Loads `text` as scenes/bad.json over an empty scene and checks that it fails cleanly.
    void ExpectFailure(const std::string& text, const char* error) {
        // Each call overwrites the same file, so the rows of a table can run one after another in
        // one fixture.
        Write("scenes/bad.json", text);
        UseScenes({"scenes/bad.json"});
        // Templates that load well stay cached even when the scene fails, so the plain object
        // count may rightly grow. With broken.json, Car and Wheel from car.json remain: the total
        // and the template count both rise by 2, and the difference stays the same.
        size_t before = world().objectCount() - TemplateObjects();
        // Cleared right before the load, so that a message from an earlier row cannot satisfy the
        // check below.
        Log::Clear();
        // Index 1 is the first path handed to UseScenes.
        EXPECT_FALSE(world().scenes().LoadSceneNow(1)) << text;
        // The log may be empty if nothing was reported, so the failure text tests for that before
        // taking the first line.
        EXPECT_TRUE(Log::Contains(error))
            << "expected: " << error
            << "\ngot: " << (Log::Lines().empty() ? "" : Log::Lines()[0].text);
        // A failed load must leave the scene that was active before it in place.
        EXPECT_EQ(world().scenes().activeScene()->name(), "Empty");
        h.Step();  // failed templates go at the end of the frame
        // Counted only after the step, because until then the roots of a failed template may still
        // be in the template scene without a path.
        EXPECT_EQ(world().objectCount() - TemplateObjects(), before) << text;
    }
};

}  // namespace

TEST_F(SceneErrors, EachFaultNamesFileObjectAndField) {
    // A message names the file, then the object by its path from the root (B/C), then the
    // component and field down to the list index (Mover.stops[1].at). Faults inside a template are
    // reported under the template's own file, while a bad override is reported under the scene
    // file with the path through the instance, such as C/Wheel.
    const Broken cases[] = {
        // Structure.
        {"{", "scenes/bad.json: parse error"},
        {"[]", "scenes/bad.json: expected an object, not an array"},
        {"{}", "scenes/bad.json: expected \"objects\": [...] at the top"},
        {R"({"objects": [], "extra": 1})", "scenes/bad.json: unknown key \"extra\""},
        {R"({"objects": [3]})", "scenes/bad.json: objects[0]: expected an object, not an integer"},
        {WithObject(R"({"name": "B", "positon": [0, 0, 0]})"),
         "scenes/bad.json: B: unknown key \"positon\""},
        {WithObject(R"({"name": "B", "position": [0, 0]})"),
         "scenes/bad.json: B: \"position\" must be an array of 3 numbers"},
        {WithObject(R"({"name": "B", "layer": "Nope"})"),
         "B: \"layer\" must be a layer name or a number from 0 to 31, not \"Nope\""},
        {WithObject(R"({"name": "B", "layer": 32})"), "from 0 to 31, not 32"},
        {WithObject(R"({"name": "B", "active": 1})"), "B: \"active\" must be true or false"},
        {WithObject(R"({"name": 5})"), "objects[1]: \"name\" must be a string"},
        {WithObject(
             R"({"name": "B", "children": [{"name": "C", "components": [{"type": "Nope"}]}]})"),
         "scenes/bad.json: B/C: unknown component type \"Nope\""},
        {WithObject(R"({"name": "B", "components": [{"type": "Mover", "feilds": {}}]})"),
         "scenes/bad.json: B: unknown key \"feilds\""},
        {WithObject(R"({"name": "B", "components": [{"type": "Mover", "enabled": "no"}]})"),
         "B: Mover: \"enabled\" must be true or false"},
        // Fields.
        {WithMover(R"({"speeed": 1})"), "scenes/bad.json: B: Mover.speeed: no such field"},
        {WithMover(R"({"speed": "fast"})"),
         "scenes/bad.json: B: Mover.speed: expected a number, not a string"},
        {WithMover(R"({"count": 1.5})"), "B: Mover.count: expected an integer, not 1.5"},
        {WithMover(R"({"mode": "Swim"})"), "B: Mover.mode: unknown value \"Swim\""},
        {WithMover(R"({"steps": {}})"), "B: Mover.steps: expected an array, not an object"},
        {WithMover(R"({"shared": {"lives": true}})"),
         "B: Mover.shared.lives: expected an integer, not a boolean"},
        {WithMover(R"({"stops": [{"wait": 1}, {"at": 5}]})"),
         "B: Mover.stops[1].at: expected an object path, {\"template\": path} or null"},
        {WithMover(R"({"stops": [{"wiat": 1}]})"), "B: Mover.stops[0].wiat: no such field"},
        // References.
        {WithMover(R"({"target": "Nobody"})"),
         "scenes/bad.json: B: Mover.target: no object \"Nobody\" in this file"},
        {WithMover(R"({"target": "A/Missing"})"), "no object \"A/Missing\" in this file"},
        {WithMover(R"({"others": ["A", 3]})"), "B: Mover.others[1]: expected an object path"},
        {WithMover(R"({"probe": "B"})"), "scenes/bad.json: B: Mover.probe: \"B\" has no Probe"},
        {WithMover(R"({"probe": {"template": "templates/car.json"}})"),
         "B: Mover.probe: a template is a GameObject, not a Probe"},
        // Bindings.
        {WithMover(R"({"onClick": [{"target": "A", "method": "Nope"}]})"),
         "B: Mover.onClick: no component of \"A\" has an operation \"Nope\""},
        {WithMover(R"({"onClick": [{"target": "A", "method": "SetFlag"}]})"),
         "B: Mover.onClick: Probe.SetFlag takes a bool but the event passes nothing"},
        {WithMover(R"({"onToggle": [{"target": "A", "method": "SetSpeed"}]})"),
         "B: Mover.onToggle: Probe.SetSpeed takes a float but the event passes a bool"},
        {WithMover(R"({"onClick": [{"target": "Z", "method": "Ping"}]})"),
         "B: Mover.onClick: no object \"Z\" in this file"},
        {WithMover(R"({"onClick": [{"target": "B", "component": "Probe", "method": "Ping"}]})"),
         "B: Mover.onClick: \"B\" has no Probe"},
        {WithMover(R"({"onClick": [{"target": "A", "component": "Probe", "method": "Nope"}]})"),
         "Probe has no operation \"Nope\""},
        {WithMover(R"({"onClick": [{"target": "A", "method": "Ping", "arg": 1}]})"),
         "B: Mover.onClick: binding: unknown key \"arg\""},
        {WithMover(R"({"onClick": {"target": "A"}})"), "expected an array of bindings"},
        // Assets.
        {WithMover(R"({"config": {"asset": "data/none.json"}})"),
         "B: Mover.config: asset \"data/none.json\" cannot be read"},
        {WithMover(R"({"config": {"asset": "data/bad.json"}})"),
         "B: Mover.config: data/bad.json: lives: expected an integer, not a string"},
        {WithMover(R"({"config": {"asset": "../data/config.json"}})"),
         "asset path \"../data/config.json\": \".\" or \"..\" in path"},
        {WithMover(R"({"config": "data/config.json"})"),
         "B: Mover.config: expected {\"asset\": path}"},
        // Templates.
        {WithObject(R"({"template": "templates/none.json"})"),
         "scenes/bad.json: objects[1]: template \"templates/none.json\" cannot be read"},
        {WithObject(R"({"template": "../templates/car.json", "name": "C"})"),
         "scenes/bad.json: C: template path \"../templates/car.json\": \".\" or \"..\" in path"},
        {WithObject(R"({"template": "/etc/passwd", "name": "C"})"), "absolute path"},
        {WithObject(R"({"template": "templates\\car.json", "name": "C"})"), "backslash in path"},
        {WithObject(R"({"template": "templates/two.json"})"),
         "templates/two.json: a template file holds exactly one top-level object"},
        {WithObject(R"({"template": "templates/broken.json"})"),
         "templates/broken.json: Car/Wheel: Mover.speed: expected a number, not a string"},
        {WithObject(R"({"template": "templates/a.json"})"),
         "template include cycle: templates/a.json -> templates/b.json -> templates/a.json"},
        {WithObject(R"({"template": "templates/self.json"})"),
         "templates/self.json: S: Mover.target: template include cycle"},
        {WithObject(R"({"template": "templates/car.json", "components": []})"),
         "objects[1]: unknown key \"components\""},
        {WithObject(R"({"template": "templates/car.json", "name": "C",
                        "overrides": [{"path": "Nope", "component": "Mover"}]})"),
         "scenes/bad.json: C: override: no object \"Nope\" in the instance"},
        {WithObject(R"({"template": "templates/car.json", "name": "C",
                        "overrides": [{"path": "Wheel", "component": "Probe"}]})"),
         "scenes/bad.json: C/Wheel: override: no Probe on this object"},
        {WithObject(R"({"template": "templates/car.json", "name": "C",
                        "overrides": [{"path": "Wheel", "component": "Mover",
                                       "fields": {"speed": []}}]})"),
         "scenes/bad.json: C/Wheel: Mover.speed: expected a number, not an array"},
        {WithObject(R"({"template": "templates/car.json", "name": "C",
                        "overrides": [{"fields": {"speed": 1}}]})"),
         "C: override: \"enabled\" and \"fields\" need \"component\""},
    };
    // All rows run even when one fails, since ExpectFailure uses EXPECT checks, and each failure
    // prints the scene text or the expected message that identifies its row.
    for (const Broken& c : cases)
        ExpectFailure(c.scene, c.error);
}

TEST_F(SceneErrors, DeepNestingIsRefused) {
    // Builds 100 objects, each the only child of the one before, with the brackets balanced. The
    // text therefore parses, and the depth limit of 64 is what stops the load.
    std::string open, close;
    for (int i = 0; i < 100; ++i) {
        open += R"({"name": "n", "children": [)";
        close += "]}";
    }
    ExpectFailure(R"({"objects": [)" + open + close + "]}", "objects nested deeper than 64");
}

// Big with its 1000 children makes 1001 objects per copy. 99 copies give 99099, still within the
// limit; the copy at objects[99] would bring 100100, so that is the one the message names. The
// template's own 1001 objects are not in this sum, or the limit would be hit one instance earlier.
TEST_F(SceneErrors, TemplateCopiesCountAgainstTheObjectLimit) {
    std::string children, instances;
    // The comma goes before every entry but the first, as JSON allows none at the end.
    for (int i = 0; i < 1000; ++i)
        children += std::string(i ? "," : "") + R"({"name": "c"})";
    Write("templates/big.json",
          R"({"objects": [{"name": "Big", "children": [)" + children + "]}]}");
    // Indices run from 0 to 100, so one instance follows the one that goes over. The error must
    // name the entry that crossed the limit, not the last in the file.
    for (int i = 0; i < 101; ++i)
        instances += std::string(i ? "," : "") + R"({"template": "templates/big.json"})";
    ExpectFailure(R"({"objects": [)" + instances + "]}",
                  "scenes/bad.json: objects[99]: more than 100000 objects and components");
}

TEST_F(SceneErrors, AFailedTemplateIsRetriedNextTimeAndAGoodOneIsKept) {
    ExpectFailure(WithObject(R"({"template": "templates/broken.json"})"), "templates/broken.json");
    // templates/car.json loaded fine inside the broken one and stays cached.
    ASSERT_EQ(world().scenes().templateScene().roots().size(), 1u);
    // The path stays the same and only the content changes, so the load below can succeed only if
    // the earlier failure was not remembered.
    Write("templates/broken.json", R"({"objects": [{"name": "Fixed"}]})");
    Write("scenes/good.json", WithObject(R"({"template": "templates/broken.json"})"));
    UseScenes({"scenes/good.json"});
    ASSERT_TRUE(world().scenes().LoadSceneNow(1));
    // The instance gives no name of its own and takes the one in the template file.
    EXPECT_TRUE(Find("Fixed"));
}

// Check returns null for an accepted path and a reason otherwise. "..a/b.." is accepted because
// dots are refused only when "." or ".." is a whole segment.
TEST(AssetPaths, OnlyPlainRelativePathsInsideTheFolder) {
    for (std::string_view good : {"a.json", "scenes/Level1.json", "a/b/c.d.json", "..a/b.."})
        EXPECT_EQ(AssetRoot::Check(good), nullptr) << good;
    // Kept in a named string declared before the list, because the list holds views and does not
    // own the characters.
    const std::string longPath(2000, 'a');
    // The entry with a NUL inside needs its length of 3 spelled out; built from the literal alone,
    // the view would end after "a".
    const std::string_view bad[] = {"",
                                    "/etc/passwd",
                                    "../x.json",
                                    "a/../../x",
                                    "a/..",
                                    "./a",
                                    "a//b",
                                    "a/",
                                    "a\\b",
                                    "a\nb",
                                    std::string_view("a\0b", 3),
                                    longPath};
    for (std::string_view p : bad) {
        EXPECT_NE(AssetRoot::Check(p), nullptr) << p;
        // Path applies the same rules and gives an empty string for a path that Check refuses.
        EXPECT_EQ(AssetRoot::Path(p), "") << p;
    }
    EXPECT_EQ(AssetRoot::Path("a/b.json"), AssetRoot::Dir() + "/a/b.json");
}

TEST_F(SceneErrors, AnUnsafeScenePathIsRefused) {
    // The path of a scene goes through the same check as template and asset paths. No such file is
    // written here, yet the error is about the path, not about a file that cannot be read.
    UseScenes({"../outside.json"});
    EXPECT_FALSE(world().scenes().LoadSceneNow(1));
    EXPECT_TRUE(Log::Contains("scene path \"../outside.json\": \".\" or \"..\" in path"));
}
