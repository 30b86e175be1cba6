/*
 * Checks the JSON form of a flat map from string keys to ints, in both directions. Format writes
 * sorted, escaped text; Parse returns either the values or an error that names a byte position.
 * The tests cover exact output, a round trip of awkward keys, valid text that Format would not
 * write, and text that must be refused.
 */
#include "engine/platform/FlatIntJson.h"

#include <gtest/gtest.h>

#include <climits>

namespace engine {
namespace {

// Keys sort by byte value, so the capital S (0x53) comes before a (0x61).
TEST(FlatIntJsonTest, FormatIsSortedAndStable) {
    const IntMap values = {{"b", -2}, {"a", 1}, {"SoundToggle", 0}};
    EXPECT_EQ(FlatIntJson::Format(values),
              "{\n  \"SoundToggle\": 0,\n  \"a\": 1,\n  \"b\": -2\n}\n");
    EXPECT_EQ(FlatIntJson::Format({}), "{}\n");
}

TEST(FlatIntJsonTest, AnyKeyRoundTrips) {
    const IntMap values = {
        {"", 1},
        {"quote\"", 2},
        {"back\\slash", 3},
        {"line\nbreak\r\t", 4},
        {"\b\f", 5},
        {std::string("nul\0x", 5), 6},
        {"\x01\x1f\x7f", 7},
        {"caf\xc3\xa9 \xf0\x9f\x9a\x97", 8},
        {"/slash", 9},
        {"\\u0041", 10},
        {"}{,:", INT_MIN},
        {"max", INT_MAX},
    };
    const std::string text = FlatIntJson::Format(values);
    // Line breaks between entries are the one control character allowed raw; those inside keys
    // must be escaped. The cast matters where char is signed, as UTF-8 bytes would be negative and
    // pass for control characters.
    for (char c : text)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n');
    FlatIntJsonResult parsed = FlatIntJson::Parse(text);
    ASSERT_TRUE(parsed.values) << parsed.error;
    EXPECT_EQ(*parsed.values, values);
}

TEST(FlatIntJsonTest, ReadsWhatOtherWritersProduce) {
    const std::pair<std::string_view, IntMap> cases[] = {
        {"{}", {}},
        {" \t\r\n{ } \n", {}},
        {R"({"a":1,"b":-0})", {{"a", 1}, {"b", 0}}},
        {R"({"a": 1, "a": 2})", {{"a", 2}}},  // last one wins, as in most readers
        {R"({"\u0041\u00e9\/": 3})", {{"A\xc3\xa9/", 3}}},
        {R"({"\ud83d\ude97": 4})", {{"\xf0\x9f\x9a\x97", 4}}},
        {R"({"x": -2147483648, "y": 2147483647})", {{"x", INT_MIN}, {"y", INT_MAX}}},
    };
    for (const auto& [text, expected] : cases) {
        FlatIntJsonResult parsed = FlatIntJson::Parse(text);
        ASSERT_TRUE(parsed.values) << text << ": " << parsed.error;
        EXPECT_EQ(*parsed.values, expected) << text;
    }
}

TEST(FlatIntJsonTest, RejectsEverythingElseWithAPosition) {
    // The numbers just outside the int range fail rather than wrap or clamp. The last case has
    // length 9 to take in a NUL after the 8 bytes of a valid object, which counts as trailing
    // text.
    const std::string_view cases[] = {
        "",
        "null",
        "[1]",
        "{",
        R"({"a": 1)",
        R"({"a": 1,})",
        R"({"a" 1})",
        R"({a: 1})",
        R"({"a": "1"})",
        R"({"a": 1.5})",
        R"({"a": 1e3})",
        R"({"a": 01})",
        R"({"a": +1})",
        R"({"a": -})",
        R"({"a": 2147483648})",
        R"({"a": -2147483649})",
        R"({"a": 99999999999999999999999})",
        R"({"a": 1} x)",
        R"({"a": 1}{})",
        R"({"a\q": 1})",
        R"({"a\u12": 1})",
        R"({"a\u12g4": 1})",
        R"({"\ud83d": 1})",
        R"({"\ude97": 1})",
        R"({"\ud83d\u0041": 1})",
        "{\"a\nb\": 1}",
        R"({"unterminated)",
        {"{\"a\": 1}\0", 9},
    };
    for (std::string_view text : cases) {
        FlatIntJsonResult parsed = FlatIntJson::Parse(text);
        EXPECT_FALSE(parsed.values) << text;
        EXPECT_NE(parsed.error.find("at byte"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace engine
