// The build list file: scene sources, layer names and known tags.
#include "tests/engine/data/SceneTestSupport.h"

#include "engine/core/Layers.h"
#include "engine/data/BuildList.h"
#include "engine/data/Tags.h"

using namespace scene_test;

namespace {

// Loading a list with tags sets the known tags for the whole process, so they are cleared after
// each test. Otherwise a later test that uses other tags would be refused.
class BuildList : public AssetFolder {
protected:
    void TearDown() override {
        Tags::SetKnown({});
        AssetFolder::TearDown();
    }
};

}  // namespace

TEST_F(BuildList, ListsScenesAndNamesLayersAndTags) {
    Write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Level1.json"],
        "layers": {"9": "Road"}, "tags": ["CarParkAreaColl"]})");
    Write("scenes/Boot.json", R"({"objects": [{"name": "Boot", "layer": "Road"}]})");
    // "Untagged" is not in the file's tag list, and the scene must load all the same.
    Write("scenes/Level1.json", R"({"objects": [{"name": "Area", "tag": "CarParkAreaColl"},
        {"name": "Other", "tag": "Untagged"}]})");
    std::vector<SceneSource> list;
    ASSERT_TRUE(LoadBuildList("build.json", list));
    ASSERT_EQ(list.size(), 2u);
    // The scene's name is its file name without folder or extension, so "scenes/Boot.json" becomes
    // "Boot".
    EXPECT_EQ(list[0].name, "Boot");
    EXPECT_EQ(list[1].name, "Level1");
    EXPECT_EQ(Layers::NameToLayer("Road"), 9);

    // Hands the list over, so the checks on its entries have to come before this.
    world().scenes().SetBuildList(std::move(list));
    ASSERT_TRUE(world().scenes().LoadSceneNow(0));
    EXPECT_EQ(Find("Boot")->layer(), 9);
    ASSERT_TRUE(world().scenes().LoadSceneNow(1));
    EXPECT_TRUE(Find("Area")->CompareTag("CarParkAreaColl"));

    // Once tags are listed, a tag outside the list is a typo.
    Write("scenes/Level1.json", R"({"objects": [{"name": "Area", "tag": "CarParkArea"}]})");
    // The build list is not loaded again, so this also shows that a source reads its scene file at
    // each load and does not keep the earlier text. The tag must match in full; the start of a
    // known one is not enough.
    EXPECT_FALSE(world().scenes().LoadSceneNow(1));
    EXPECT_TRUE(Log::Contains("scenes/Level1.json: Area: unknown tag \"CarParkArea\""));
}

TEST_F(BuildList, SwitchesOffTheLayerPairsItNamesAndNoOthers) {
    // One pair joins a layer with itself. The other uses Water and Default, which the file does
    // not define, so they have to be known beforehand.
    Write("build.json", R"({"scenes": [], "layers": {"9": "Car"},
        "ignoreCollisions": [["Car", "Car"], ["Water", "Default"]]})");
    std::vector<SceneSource> list;
    LayerCollisions collisions;
    ASSERT_TRUE(LoadBuildList("build.json", list, &collisions));
    EXPECT_FALSE(collisions.Collide(9, 9));
    // A pair holds in both directions, whichever way round the file names it.
    EXPECT_FALSE(collisions.Collide(0, 4));
    EXPECT_FALSE(collisions.Collide(4, 0));
    EXPECT_TRUE(collisions.Collide(9, 0));
    EXPECT_TRUE(collisions.Collide(0, 0));
    EXPECT_TRUE(collisions.Collide(8, 9));

    // Without the key every pair meets.
    Write("build.json", R"({"scenes": []})");
    // Passes the same collisions object that still has pairs switched off, so they must be reset
    // and not merely added to.
    ASSERT_TRUE(LoadBuildList("build.json", list, &collisions));
    EXPECT_EQ(collisions, LayerCollisions());
}

TEST_F(BuildList, BrokenListsAreRefusedAndChangeNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is looked for as part of a log line, so some entries give only the telling piece.
    // Several cases name a layer validly and then fail on a later key, to show that what was read
    // before the error is not applied.
    const Case cases[] = {
        {"{", "build.json: parse error"},
        {"[]", "build.json: expected an object"},
        {R"({"levels": []})", "build.json: unknown key \"levels\""},
        {R"({"layers": {}})", "build.json: expected \"scenes\": [paths]"},
        {R"({"scenes": [1]})", "build.json: scenes: expected paths, not an integer"},
        {R"({"scenes": ["../x.json"]})", "build.json: scenes: \"../x.json\": \".\" or \"..\""},
        {R"({"scenes": ["scenes/Level9.json"]})",
         "build.json: scenes: \"scenes/Level9.json\": no such scene file"},
        {R"({"scenes": [], "layers": {"32": "Sky"}})", "layers: \"32\" is not a layer number"},
        {R"({"scenes": [], "layers": {"x": "Sky"}})", "layers: \"x\" is not a layer number"},
        {R"({"scenes": [], "layers": {"10": 3}})", "build.json: layers.10: expected a name"},
        {R"({"scenes": [], "layers": {"10": "Sky"}, "tags": "Player"})", "expected \"tags\""},
        {R"({"scenes": [], "ignoreCollisions": ["Default"]})",
         "build.json: ignoreCollisions[0]: expected [layer, layer], not \"Default\""},
        {R"({"scenes": [], "ignoreCollisions": {"Default": "Default"}})",
         "build.json: expected \"ignoreCollisions\": [[layer, layer], ...]"},
        {R"({"scenes": [], "ignoreCollisions": [["Default", "Water", "UI"]]})",
         "ignoreCollisions[0]: expected [layer, layer]"},
        {R"({"scenes": [], "layers": {"10": "Sky"}, "ignoreCollisions": [["Sky", "Cars"]]})",
         "build.json: ignoreCollisions[0]: unknown layer \"Cars\""},
        // A name the file gives away is gone.
        {R"({"scenes": [], "layers": {"4": "Sky"}, "ignoreCollisions": [["Water", "Sky"]]})",
         "build.json: ignoreCollisions[0]: unknown layer \"Water\""},
    };
    for (const Case& c : cases) {
        Write("build.json", c.text);
        // An entry to compare against: a refused file must neither empty the caller's list nor add
        // to it.
        std::vector<SceneSource> list{{"Kept", nullptr}};
        // Without this an error logged by an earlier case could satisfy the check for this one.
        Log::Clear();
        EXPECT_FALSE(LoadBuildList("build.json", list)) << c.text;
        EXPECT_TRUE(Log::Contains(c.error)) << c.text;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, "Kept");
    }
    // "Sky" was given to layer 10 or 4 in several of the refused files, yet none of them may have
    // registered it. A name without a layer gives -1.
    EXPECT_EQ(Layers::NameToLayer("Sky"), -1);
    std::vector<SceneSource> none;
    EXPECT_FALSE(LoadBuildList("missing.json", none));
    EXPECT_TRUE(Log::Contains("missing.json: cannot be read"));
}
