// The materials file: read whole and checked, or not at all.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"

using namespace engine;

namespace {

// The library is shared by the whole process. Clearing it before a test removes what others left,
// and clearing it after keeps these materials out of later tests.
class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override { MaterialLibrary::Clear(); }
    void TearDown() override { MaterialLibrary::Clear(); }
};

TEST_F(MaterialFileTest, ReadsEveryMaterialByName) {
    std::string error;
    // A colour may be written in two ways: as hexadecimal pairs, where 3C is 60 and becomes 60 /
    // 255, about 0.235, or as a list of numbers from 0 to 1 with alpha last.
    ASSERT_TRUE(LoadMaterialsFromJson(
        R"({"Asphalt": {"color": "#3C4456", "castShadows": false},
            "Flash": {"color": [1, 0, 0, 0.5], "shading": "Unlit", "tintMode": "Blend"}})",
        "m.json", error))
        << error;
    const Material& a = MaterialLibrary::Get("Asphalt");
    EXPECT_NEAR(a.color.r, 0x3C / 255.0f, 1e-6f);
    EXPECT_NEAR(a.color.b, 0x56 / 255.0f, 1e-6f);
    EXPECT_FALSE(a.castShadows);
    EXPECT_EQ(a.shading, Shading::Lit);  // left out: the default
    const Material& f = MaterialLibrary::Get("Flash");
    EXPECT_EQ(f.shading, Shading::Unlit);
    EXPECT_EQ(f.tintMode, TintMode::Blend);
    EXPECT_FLOAT_EQ(f.color.a, 0.5f);
}

TEST_F(MaterialFileTest, ABadEntryChangesNothingAndSaysWhere) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In the first row A is valid and stands before the bad B, yet it must not reach the library,
    // so entries may be stored only once the whole text has passed. An unknown field is an error,
    // which catches a misspelt name such as colour, and the number 1 is not taken for true.
    const Case CASES[] = {
        {R"({"A": {"color": "#FFFFFF"}, "B": {"shading": "Glossy"}})", "m.json: B.shading"},
        {R"({"A": {"colour": "#FFFFFF"}})", "m.json: A.colour: not a material field"},
        {R"({"A": {"castShadows": 1}})", "m.json: A.castShadows"},
        {R"({"A": "#FFFFFF"})", "m.json: A: expected an object"},
        {R"(["A"])", "m.json: expected an object of materials"},
        {R"({"A": {)", "m.json: "},
    };
    for (const Case& c : CASES) {
        std::string error;
        EXPECT_FALSE(LoadMaterialsFromJson(c.text, "m.json", error)) << c.text;
        // The message gives the file, then the material and the field, so the faulty entry can be
        // found from the log alone.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_FALSE(MaterialLibrary::Has("A")) << c.text;
    }
}

TEST_F(MaterialFileTest, TheGamesMaterialsLoad) {
    std::string error;
    // This reads the game's real file, so renaming or removing one of the materials listed below
    // fails here.
    ASSERT_TRUE(LoadMaterials("materials.json", error)) << error;
    for (const char* name :
         {"Asphalt", "BayLine", "Grass", "BayStandard", "BayElectric", "BayBus", "Money", "Panel",
          "Text", "ButtonEnabled", "ButtonDisabled", "GuardVest", "CarRed"})
        EXPECT_TRUE(MaterialLibrary::Has(name)) << name;
    // One value is pinned as well, to show that contents arrive and not just names: C6 is 198, and
    // 198 / 255 is about 0.776. Changing that colour in the file means changing it here.
    EXPECT_NEAR(MaterialLibrary::Get("Grass").color.g, 0xC6 / 255.0f, 1e-6f);
}

TEST_F(MaterialFileTest, AMissingOrUnsafePathIsAnError) {
    std::string error;
    EXPECT_FALSE(LoadMaterials("no-such-file.json", error));
    EXPECT_NE(error.find("no-such-file.json"), std::string::npos);
    // A path that climbs out with two dots is refused as well, and both messages repeat the path
    // that was asked for.
    EXPECT_FALSE(LoadMaterials("../materials.json", error));
    EXPECT_NE(error.find("../materials.json"), std::string::npos);
}

}  // namespace
