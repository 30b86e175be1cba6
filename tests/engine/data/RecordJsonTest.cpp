// JSON of plain records: exact bytes, float round trips, the overwrite rules and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/data/JsonFieldWriter.h"
#include "engine/data/RecordJson.h"

using namespace engine;

namespace {

// The values run from 0 without gaps, because each one is also the index of its name in
// EnumNames<Kind>.
enum class Kind { Standart, Electrical, Bus };

struct Park {
    int32_t carParkID = 0;
    bool isBought = false;
    template <class V>
    void Fields(V& v) {
        v("carParkID", carParkID);
        v("isBought", isBought);
    }
};

struct Level {
    int32_t needed = 0;
    // Elements are held by shared pointer, so code outside the record can go on holding one after
    // a read has replaced the list.
    std::vector<std::shared_ptr<Park>> parks;
    template <class V>
    void Fields(V& v) {
        v("needed", needed);
        v("parks", parks);
    }
};

struct Prices {
    std::vector<float> income;
    std::vector<int32_t> counts;
    template <class V>
    void Fields(V& v) {
        v("income", income);
        v("counts", counts);
    }
};

struct Record {
    std::vector<Level> levels;
    Prices prices;
    float money = 0;
    double ratio = 0.5;
    std::string name = "car";
    bool done = false;
    Kind kind = Kind::Bus;
    Vector3 spot{1, 2, 3};
    Color tint{1, 0, 0, 1};
    std::vector<bool> flags;
    template <class V>
    void Fields(V& v) {
        // The order of these calls is the order of the keys in the written text, so moving one
        // changes the exact bytes the tests expect.
        v("levels", levels);
        v("prices", prices);
        v("money", money);
        v("ratio", ratio);
        v("name", name);
        v("done", done);
        v("kind", kind);
        v("spot", spot);
        v("tint", tint);
        v("flags", flags);
    }
};

// Fills the nested lists and records, and leaves ratio, name, kind, spot and tint at their
// defaults. The tests compare against these values, so a change here has to be followed in the
// expected text and the counts below.
Record Sample() {
    Record r;
    Level l;
    l.needed = 1000;
    l.parks = {std::make_shared<Park>(Park{1, true}), std::make_shared<Park>(Park{2, false})};
    r.levels.push_back(l);
    r.prices.income = {0.1f, 1e-7f, 3.4e38f, 150.0f};
    // The second number is the largest an int32_t can hold.
    r.prices.counts = {-3, 2147483647};
    r.money = 12.5f;
    r.flags = {true, false};
    return r;
}

}  // namespace

// An explicit specialization has to be declared before anything would instantiate the template for
// Kind, so it stands ahead of the first test.
template <>
struct engine::EnumNames<Kind> {
    // A name's position is its enum value: Kind::Bus is 2 and gives "Bus". Reordering one without
    // the other would write wrong names.
    static constexpr const char* const list[] = {"Standart", "Electrical", "Bus"};
    static constexpr std::span<const char* const> names{list};
};

TEST(RecordJson, WritesFieldsInOrderWithoutWhitespace) {
    Record r = Sample();
    // Floats appear in the short form that still identifies the 32-bit value, so 0.1f is 0.1 and
    // not the longer digits of its double. Whole numbers keep a fraction, as in 150.0, and enums
    // are written by name.
    EXPECT_EQ(WriteRecordJson(r),
              R"({"levels":[{"needed":1000,"parks":[{"carParkID":1,"isBought":true},)"
              R"({"carParkID":2,"isBought":false}]}],)"
              R"("prices":{"income":[0.1,1e-07,3.4e+38,150.0],"counts":[-3,2147483647]},)"
              R"("money":12.5,"ratio":0.5,"name":"car","done":false,"kind":"Bus",)"
              R"("spot":[1.0,2.0,3.0],"tint":[1.0,0.0,0.0,1.0],"flags":[true,false]})");
}

// The record text is written straight out; printing the field writer's tree must give the same
// bytes, down to odd floats, escapes, bad UTF-8, empty lists and unnamed enum values.
TEST(RecordJson, TextIsWhatTheJsonTreePrints) {
    std::vector<Record> cases(4);
    cases[0] = Sample();
    // Values with no JSON number of their own, a negative zero, sizes around a switch to
    // exponents, and a number below the normal float range.
    cases[1].prices.income = {NAN,        INFINITY,     -INFINITY, -0.0f, 1e7f,
                              1234567.0f, 9.999999e-5f, -1e-45f,   0.5f};
    cases[1].name = "a \"quoted\"\\ line\nand\ttab\x01\x1f \xc3\xa9 caf\xc3\xa9";
    cases[1].ratio = 1e300;
    cases[1].kind = Kind(7);
    // Byte 0xff never occurs in UTF-8, 0xc3 lacks its second byte here, and the text ends inside a
    // three-byte sequence.
    cases[2].name = "bad \xff\xc3 utf-8 \xe2\x82";
    cases[2].levels.resize(2);
    cases[2].spot = {-0.0f, 1e-10f, 3e38f};
    cases[3].kind = Kind(-1);
    cases[3].tint = {};
    for (Record& r : cases) {
        FieldsAccess<Record> access(r);
        JsonFieldWriter tree;
        // Two separate routes to the text: one writes it directly, the other builds a tree and
        // prints it. A change to the formatting of one has to be made in the other as well.
        EXPECT_EQ(WriteRecordJson(r), DumpJson(tree.Write(access)));
    }
}

TEST(RecordJson, RewritingWhatWasReadGivesTheSameBytes) {
    Record r = Sample();
    std::string first = WriteRecordJson(r);
    // Starts from the defaults, so whatever differs from them in the second text must have come
    // from reading the first.
    Record back;
    std::string error;
    ASSERT_TRUE(OverwriteRecordFromJson(back, first, error)) << error;
    EXPECT_EQ(WriteRecordJson(back), first);
    // Writing twice in a row must give the same text, so writing may not alter the record.
    EXPECT_EQ(WriteRecordJson(back), WriteRecordJson(back));
}

TEST(RecordJson, FloatsReadBackToTheSame32BitValue) {
    // Includes a value that goes wrong when read as a double and then rounded to float.
    const float cases[] = {0.1f,        1e-7f,           3.4e38f, 150.0f,
                           -0.0f,       1.17549435e-38f, 1e-45f,  3.40282347e38f,
                           16777217.0f, 7.038531e-26f,   0.3f,    -2.5e-12f};
    for (float f : cases) {
        Record r;
        r.prices.income = {f};
        Record back;
        std::string error;
        ASSERT_TRUE(OverwriteRecordFromJson(back, WriteRecordJson(r), error)) << error;
        ASSERT_EQ(back.prices.income.size(), 1u);
        // Compares the bits, because == would take 0.0 for -0.0 and so miss a lost sign.
        EXPECT_EQ(std::memcmp(&back.prices.income[0], &f, sizeof f), 0) << WriteRecordJson(r);
    }
}

TEST(RecordJson, OverwriteKeepsMissingKeysAndIgnoresUnknownOnes) {
    Record r = Sample();
    std::string error;
    ASSERT_TRUE(
        OverwriteRecordFromJson(r, R"({"money":3,"nobody":[1,2],"prices":{"counts":[7]}})", error))
        << error;
    EXPECT_EQ(r.money, 3.0f);                             // an integer reads into a float
    EXPECT_EQ(r.prices.counts, std::vector<int32_t>{7});  // the array replaced the list
    EXPECT_EQ(r.prices.income.size(), 4u);                // the nested record kept its other field
    EXPECT_EQ(r.levels.size(), 1u);
    EXPECT_EQ(r.name, "car");

    r.ratio = 0.1;  // not a float value: a missing key must not round it
    ASSERT_TRUE(OverwriteRecordFromJson(r, "{}", error));
    EXPECT_EQ(r.ratio, 0.1);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold. Read through a float it
    // would come out as 16777216.
    ASSERT_TRUE(OverwriteRecordFromJson(r, R"({"ratio":16777217})", error));
    EXPECT_EQ(r.ratio, 16777217.0);  // integers reach a double exactly
}

TEST(RecordJson, ArraysReplaceListsWithNewElements) {
    Record r = Sample();
    // Shares ownership, so the old record stays alive after the list is replaced. Its address then
    // cannot be reused for a new element, which keeps the comparison of pointers below meaningful.
    std::shared_ptr<Park> old = r.levels[0].parks[0];
    std::string error;
    ASSERT_TRUE(OverwriteRecordFromJson(
        r, R"({"levels":[{"parks":[{"isBought":true},{},{"carParkID":9}]},{}],"flags":[]})", error))
        << error;
    ASSERT_EQ(r.levels.size(), 2u);
    // Sample had 1000 here and the new text gives no value. Missing keys keep old values only in
    // records that stay in place; list elements begin from their defaults.
    EXPECT_EQ(r.levels[0].needed, 0);  // a new element, not the old one updated
    ASSERT_EQ(r.levels[0].parks.size(), 3u);
    EXPECT_NE(r.levels[0].parks[0], old);
    EXPECT_EQ(r.levels[0].parks[0]->carParkID, 0);
    EXPECT_TRUE(r.levels[0].parks[0]->isBought);
    // An empty object still makes a record with default values, not a null pointer.
    ASSERT_TRUE(r.levels[0].parks[1]);
    EXPECT_EQ(r.levels[0].parks[2]->carParkID, 9);
    EXPECT_TRUE(r.levels[1].parks.empty());
    EXPECT_TRUE(r.flags.empty());
    EXPECT_EQ(old->carParkID, 1);  // whoever still shares the old record keeps it intact
}

TEST(RecordJson, EnumsAndColoursReadInEitherForm) {
    Record r;
    std::string error;
    ASSERT_TRUE(OverwriteRecordFromJson(r, R"({"kind":"Electrical","tint":"#00FF0080"})", error));
    EXPECT_EQ(r.kind, Kind::Electrical);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, or about 0.502.
    EXPECT_NEAR(r.tint.a, 128 / 255.0f, 1e-6f);
    ASSERT_TRUE(OverwriteRecordFromJson(r, R"({"kind":0,"tint":[0,0,1]})", error));
    EXPECT_EQ(r.kind, Kind::Standart);
    // Three numbers are enough for a colour, and alpha is then 1.
    EXPECT_EQ(r.tint, Color(0, 0, 1, 1));
}

TEST(RecordJson, BadInputIsRefusedAndLeavesTheRecordUnchanged) {
    struct Case {
        // A std::string and not a plain pointer, so that one case can carry a NUL byte. Its text
        // {"money":3} takes up offsets 0 to 10, which puts the NUL at 11.
        std::string text;
        const char* error;
    };
    // Errors name the place by path, with an index for list elements, such as prices.income[2].
    // The integer cases sit just outside the int32_t range: 2147483647 is the largest that fits,
    // so 2147483648 is refused.
    const Case cases[] = {
        {"", "parse error"},
        {"{\"money\":1,", "parse error"},
        {"[1,2]", "expected a JSON object, not an array"},
        {"\"text\"", "expected a JSON object, not a string"},
        {R"({"money":"lots"})", "money: expected a number, not a string"},
        {R"({"money":null})", "money: expected a number, not null"},
        {R"({"money":1e39})", "number overflow"},
        {R"({"prices":{"income":[1,2,"x"]}})", "prices.income[2]: expected a number, not a string"},
        {R"({"prices":{"counts":{"a":1}}})", "prices.counts: expected an array, not an object"},
        {R"({"prices":{"counts":[1.5]}})", "prices.counts[0]: expected an integer, not 1.5"},
        {R"({"prices":{"counts":[2147483648]}})",
         "prices.counts[0]: integer 2147483648 out of range"},
        {R"({"prices":{"counts":[-2147483649]}})", "integer -2147483649 out of range"},
        {R"({"prices":[]})", "prices: expected an object, not an array"},
        {R"({"levels":[{"parks":[{"isBought":1}]}]})",
         "levels[0].parks[0].isBought: expected true or false, not an integer"},
        {R"({"levels":[5]})", "levels[0]: expected an object, not an integer"},
        {R"({"name":false})", "name: expected a string, not a boolean"},
        {R"({"kind":"Truck"})", "kind: unknown value \"Truck\" (expected one of: Standart,"},
        {R"({"kind":3})", "kind: no value numbered 3"},
        {R"({"spot":[1,2]})", "spot: expected an array of 3 numbers"},
        {R"({"tint":"red"})", "tint: expected a colour"},
        {R"({"flags":[true,0]})", "flags[1]: expected true or false"},
        {std::string("{\"money\":3}\0junk", 16), "a NUL byte at offset 11"},
        // The first fields apply cleanly before the error: still nothing may change.
        {R"({"money":99,"name":"x","levels":[],"done":7})", "done: expected true or false"},
    };
    for (const Case& c : cases) {
        Record r = Sample();
        // The written text stands in for the whole record: comparing it before and after covers
        // every listed field at once.
        std::string before = WriteRecordJson(r);
        std::string error;
        EXPECT_FALSE(OverwriteRecordFromJson(r, c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(WriteRecordJson(r), before) << c.text;
    }
}

TEST(RecordJson, AbsurdSizesAreRefusedWithoutHarm) {
    std::string error;
    Record r = Sample();
    std::string longList = R"({"prices":{"counts":[)";
    // Runs up to and including 100000, so the list has 100001 elements, one more than is accepted.
    for (int i = 0; i <= 100000; ++i)
        longList += i ? ",0" : "0";
    longList += "]}}";
    EXPECT_FALSE(OverwriteRecordFromJson(r, longList, error));
    EXPECT_NE(error.find("prices.counts: more than 100000 elements"), std::string::npos) << error;

    // Copying a document recurses as deep as it nests (an ordered object copies its members when
    // it grows, as at the key after the deep value), so such text is refused before it is parsed,
    // under a known key or not.
    const std::string deepArrays = std::string(200000, '[') + std::string(200000, ']');
    std::string deepObjects;
    for (int i = 0; i < 100000; ++i)
        deepObjects += R"({"x":)";
    deepObjects += "1" + std::string(100000, '}');
    // The nesting comes under a known key, under an unknown key that is followed by a known one,
    // and as objects inside objects. All are far beyond the limit of 512 levels.
    for (const std::string& text : {R"({"prices":{"counts":[)" + deepArrays + "]}}",
                                    R"({"x":)" + deepArrays + R"(,"prices":{"counts":[1]}})",
                                    R"({"x":)" + deepObjects + "}"}) {
        EXPECT_FALSE(OverwriteRecordFromJson(r, text, error));
        EXPECT_NE(error.find("nested deeper than 512 levels at offset"), std::string::npos)
            << error;
    }
    // The two counts from Sample are still there after four refusals, although the second deep
    // text also held a valid one-element list for them.
    EXPECT_EQ(r.prices.counts.size(), 2u);
}
