// Reading a damaged record file for what it still holds: the plain reading of its bytes, the
// depth a record can hold, and field-by-field salvage from a fallback record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/PlainJsonText.h"
#include "engine/data/RecordJson.h"
#include "engine/data/RecordSalvage.h"

namespace {

struct Point {
    float x = 0;
    bool on = false;
    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("on", on);
    }
};

struct Sample {
    int32_t level = 0;
    std::vector<Point> points;
    engine::Vector3 where;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("points", points);
        v("where", where);
    }
};

}  // namespace

// Only bare tokens outside strings change, and only those a float cannot hold.
TEST(PlainJsonText, ReadsTokensOutsideStringsOnly) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {R"({"a":NaN,"b":[Infinity,-Infinity,1e39,-1e39,3.4028235e38,1e-50]})",
         R"({"a":null,"b":[null,null,null,null,3.4028235e38,1e-50]})"},
        {R"({"s":"NaN ]] \" }}","n":1} x)", R"({"s":"NaN ]] \" }}","n":1})"},
        {R"( {"a":1}  {"b":2})", R"({"a":1})"},
        {R"({"a":1}   )", R"({"a":1})"},
        {"nonsense", "nonsense"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(engine::ReadPlainJson(c.bytes).text, c.text);
    }
}

TEST(RecordSalvage, TheDepthIsTheRecordsShape) {
    Sample sample;
    engine::FieldsAccess<Sample> access(sample);
    EXPECT_EQ(engine::RecordDepth(access), 3);  // record, list, point
    EXPECT_TRUE(sample.points.empty());         // the element measured is gone again
}

TEST(RecordSalvage, ABadFieldTakesTheFallbacksValueAndTheRestIsRead) {
    Sample fallback;
    fallback.level = 4;
    fallback.points = {{1, true}, {2, true}};
    Sample target;
    engine::SalvageReport report;
    std::string error;
    ASSERT_TRUE(engine::SalvageRecordFromJson(
        target, fallback,
        R"({"level":"x","points":[{"x":5,"on":false},{"x":6,"on":3}],"where":[1,2,3]})", report,
        error))
        << error;
    EXPECT_EQ(target.level, 4);
    ASSERT_EQ(target.points.size(), 2u);
    EXPECT_EQ(target.points[0].x, 5);
    EXPECT_EQ(target.points[1].x, 6);
    EXPECT_TRUE(target.points[1].on);  // the fallback's second point
    EXPECT_EQ(target.where.z, 3);
    EXPECT_EQ(report.restored, (std::vector<std::string>{"level: expected an integer, not a string",
                                                         "points[1].on: expected true or false, "
                                                         "not an integer"}));
}
