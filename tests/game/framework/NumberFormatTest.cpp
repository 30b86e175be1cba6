// Number formats of the signs and the HUD, and labels that are rewritten only when they change.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Text.h"
#include "game/framework/NumberFormat.h"

TEST(NumberFormatTest, WholeRoundsHalvesAwayFromZero) {
    // The halves 82.5 and -2.5 go away from zero, while -0.4 must give "0" without a sign. 1e10 is
    // beyond a 32-bit integer and must still be written in full.
    const std::pair<float, const char*> cases[] = {
        {0, "0"},
        {82.5f, "83"},
        {82.49f, "82"},
        {-2.5f, "-3"},
        {-0.4f, "0"},
        {1234567, "1234567"},
        {1e10f, "10000000000"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(std::string_view(game::FormatWhole(value)), text) << value;
}

TEST(NumberFormatTest, GeneralUsesTheFewestDigitsThatReadBack) {
    // The cases sit on both sides of each switch to exponent form: 1234567 is plain and 1e7 is
    // not, 0.0001 is plain and 0.00001 is not.
    const std::pair<float, const char*> cases[] = {
        {150, "150"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {0, "0"},
        {-7.25f, "-7.25"},
        {1234567, "1234567"},
        {1e7f, "1E+07"},
        {1.5e8f, "1.5E+08"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {3.3333333f, "3.3333333"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(std::string_view(game::FormatGeneral(value)), text) << value;
    EXPECT_EQ(std::string_view(game::FormatInteger(-42)), "-42");
}

TEST(NumberFormatTest, LabelsAreWrittenOnlyWhenTheyChange) {
    engine::Text label;
    game::SetLabel(label, "$", game::FormatGeneral(150));
    EXPECT_EQ(label.text, "$150");
    // The address of the characters is kept to show that "$150" becomes "$151" in place.
    const char* storage = label.text.data();
    game::SetLabel(label, "$", game::FormatGeneral(150));
    game::SetLabel(label, "$", game::FormatGeneral(151));
    EXPECT_EQ(label.text, "$151");
    EXPECT_EQ(label.text.data(), storage);  // same buffer: nothing allocated
    game::SetLabel(label, "Max Lvl.");
    EXPECT_EQ(label.text, "Max Lvl.");
}

TEST(NumberFormatTest, MemosAnswerAsTheFormatsDoOverAnySequence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Order matters here, as a memo may answer from the value before. Not-a-number never equals
    // itself, and 0 equals -0, so comparing values alone cannot be taken for granted.
    const float inf = std::numeric_limits<float>::infinity();
    // Repeats, values that round alike, signed zeros, not-a-number twice, the infinities.
    const float floats[] = {82.4f, 82.4f, 82.49f, 82.5f, 82.5f, -0.4f, 0,   -0.0f, 0,     nan, nan,
                            1,     inf,   -inf,   inf,   1e7f,  1e7f,  150, 0.1f,  -2.5f, -3};
    game::WholeMemo whole;
    game::GeneralMemo general;
    // Each answer is compared with a fresh format of the same value, so a stale text would show at
    // once.
    for (float v : floats) {
        EXPECT_EQ(whole(v), std::string_view(game::FormatWhole(v))) << v;
        EXPECT_EQ(general(v), std::string_view(game::FormatGeneral(v))) << v;
    }
    game::IntegerMemo integer;
    // The smallest 32-bit integer is included because its negation does not fit the type.
    for (int32_t v : {0, 0, 7, -7, 7, std::numeric_limits<int32_t>::min()})
        EXPECT_EQ(integer(v), std::string_view(game::FormatInteger(v))) << v;
}
