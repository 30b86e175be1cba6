// The font baked at start-up: every glyph the game writes, and text measures.
#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"

using namespace engine;

namespace {

// The font is loaded and baked on the first call and then shared, as const, by the tests that ask
// for it. A failed load is reported in whichever test calls first.
const FontAtlas& GameFont() {
    static FontAtlas font = [] {
        FontAtlas f;
        std::string error;
        EXPECT_TRUE(f.Load("fonts/Quicksand-Bold.ttf", error)) << error;
        return f;
    }();
    return font;
}

TEST(FontAtlasTest, BakesPrintableAsciiAndTheEuroSign) {
    const FontAtlas& f = GameFont();
    ASSERT_TRUE(f.baked());
    for (uint32_t c : {uint32_t('$'), uint32_t('0'), uint32_t('9'), uint32_t('A'), uint32_t('~'),
                       uint32_t(0x20AC)}) {
        const Glyph* g = f.Find(c);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->codepoint, c);
        EXPECT_GT(g->advance, 0);
        EXPECT_GT(g->x1, g->x0) << c;
        EXPECT_GT(g->u1, g->u0);
        EXPECT_GE(g->u0, 0);
        EXPECT_LE(g->v1, 1);
    }
    // Not baked: shown as '?'.
    EXPECT_EQ(f.Find(0x4E2D)->codepoint, uint32_t('?'));
    EXPECT_GT(f.ascent(), 0);
    EXPECT_LT(f.descent(), 0);
    // Both are measured from the baseline, upwards positive, so the full height is ascent minus
    // descent.
    EXPECT_NEAR(f.ascent() - f.descent(), FontAtlas::BAKE_SIZE, 0.5f);
}

TEST(FontAtlasTest, GlyphsLieApartInTheAtlas) {
    const FontAtlas& f = GameFont();
    // Codes 33 to 126 are the printable ASCII characters without the space, which has no ink to
    // overlap.
    std::vector<const Glyph*> inked;
    for (uint32_t c = 33; c < 127; ++c)
        inked.push_back(f.Find(c));
    for (size_t i = 0; i < inked.size(); ++i)
        for (size_t j = i + 1; j < inked.size(); ++j) {
            const Glyph& a = *inked[i];
            const Glyph& b = *inked[j];
            // Two rectangles are apart when one ends before the other begins on either axis. Equal
            // edges count as apart, so neighbours may touch.
            bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
            EXPECT_TRUE(apart) << char(a.codepoint) << " overlaps " << char(b.codepoint);
        }
    // The distance field: the inside of a bar glyph is above the outline value.
    const Glyph* bar = f.Find('|');
    // The middle of the glyph's texture rectangle, turned from the 0 to 1 range into a pixel. The
    // atlas holds one byte per pixel, row after row, so the index below is y * width + x.
    int x = int((bar->u0 + bar->u1) * 0.5f * float(f.width()));
    int y = int((bar->v0 + bar->v1) * 0.5f * float(f.height()));
    EXPECT_GT(f.pixels()[size_t(y) * size_t(f.width()) + size_t(x)], 128);
}

TEST(FontAtlasTest, LinesMeasureTheSumOfTheirAdvances) {
    const FontAtlas& f = GameFont();
    EXPECT_FLOAT_EQ(f.LineWidth(""), 0);
    float one = f.LineWidth("8");
    EXPECT_FLOAT_EQ(one, f.Find('8')->advance);
    EXPECT_NEAR(f.LineWidth("888"), 3 * one, 1.0f);  // digits are tabular, near enough
    EXPECT_GT(f.LineWidth("$1,250"), f.LineWidth("$125"));
    // The three bytes of the euro sign must be measured as one character, not as three.
    EXPECT_FLOAT_EQ(f.LineWidth("\xE2\x82\xAC"), f.Find(0x20AC)->advance);
}

TEST(FontAtlasTest, Utf8DecodesAndSurvivesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // A broken sequence becomes U+FFFD, and the byte that broke it is kept: after the lone lead
    // byte, the bracket is still read as itself. Two bytes of a sequence cut short give one
    // replacement, not two.
    const Case CASES[] = {
        {"A\xE2\x82\xAC", {'A', 0x20AC}}, {"\xC3\xA9", {0xE9}},
        {"\xF0\x9F\x9A\x97", {0x1F697}},  {"\xE2\x82", {0xFFFD}},  // cut short
        {"\x80z", {0xFFFD, 'z'}},                                  // a stray continuation byte
        {"\xE2(z", {0xFFFD, '(', 'z'}},  // a lead byte without its continuation
    };
    for (const Case& c : CASES) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: NextCodepoint moves i past what it read. It must
        // advance on broken input too, or this would not end.
        for (size_t i = 0; i < c.text.size();)
            got.push_back(FontAtlas::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints);
    }
}

TEST(FontAtlasTest, NotAFontIsAnError) {
    FontAtlas f;
    std::string error;
    // Bake takes the font's bytes, while Load further down takes a path.
    EXPECT_FALSE(f.Bake("definitely not a font", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(f.baked());
    // Without a baked font there is no '?' to fall back on either, so Find answers null and a
    // caller has to be ready for it.
    EXPECT_EQ(f.Find('A'), nullptr);
    EXPECT_FALSE(f.Load("fonts/none.ttf", error));
    EXPECT_NE(error.find("fonts/none.ttf"), std::string::npos);
}

}  // namespace
