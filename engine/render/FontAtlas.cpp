/*
 * Rasterises a fixed set of glyphs as distance fields into one single-channel texture, and answers
 * the lookups that text layout needs. Load reads a file and hands its bytes to Bake, which fills
 * the metrics, pixels, glyphs and kerning table. The order of glyphs_ ties these together: Find
 * computes an index from the code point, and Kerning gets its row and column from the glyphs'
 * addresses. LineWidth decodes, finds and sums. Another Bake invalidates pointers that Find
 * returned.
 */
#include "engine/render/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>

#include "engine/data/AssetRoot.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {
// These codes take indices 0 to 94 of glyphs_, so '?' (63) sits at 31.
constexpr uint32_t FIRST_ASCII = 32, LAST_ASCII = 126;
// Appended after the ASCII range and found by linear search. A font lacking one of them fails to
// bake.
constexpr uint32_t EXTRA_CODEPOINTS[] = {0x20AC};  // €
constexpr int ATLAS_WIDTH = 512;
constexpr int GAP = 1;  // texels between glyphs, so filtering never bleeds

// One glyph's distance field, allocated by stb_truetype and released with stbtt_FreeSDF. A glyph
// without an outline, such as the space, leaves data null and the sizes at their initial 0.
struct Bitmap {
    unsigned char* data = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
};
}  // namespace

bool FontAtlas::Load(const std::string& path, std::string& error) {
    if (const char* bad = AssetRoot::Check(path)) {
        error = "font path \"" + path + "\": " + bad;
        return false;
    }
    std::optional<std::string> bytes = FileSystem::ReadFile(AssetRoot::Path(path));
    if (!bytes) {
        error = "font \"" + path + "\" cannot be read";
        return false;
    }
    if (!Bake(*bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Clears the atlas first and fills glyphs_ only once every glyph is found, so after a failure
// baked() is false and Find returns null.
bool FontAtlas::Bake(std::string_view ttf, std::string& error) {
    *this = {};
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    // The directory takes 12 bytes plus 16 per table, with the count big-endian in bytes 4 and 5:
    // 10 tables need 172 bytes. A font collection is refused, as its first font does not start at
    // offset 0.
    stbtt_fontinfo info;
    // stb_truetype trusts the offsets in the file: check the table directory fits first.
    if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) != 0 ||
        ttf.size() < 12 + 16 * size_t((data[4] << 8) | data[5]) ||
        !stbtt_InitFont(&info, data, 0)) {
        error = "not a TrueType font";
        return false;
    }
    std::vector<uint32_t> codepoints;
    for (uint32_t c = FIRST_ASCII; c <= LAST_ASCII; ++c)
        codepoints.push_back(c);
    codepoints.insert(codepoints.end(), std::begin(EXTRA_CODEPOINTS), std::end(EXTRA_CODEPOINTS));

    float scale = stbtt_ScaleForPixelHeight(&info, BAKE_SIZE);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * scale;
    descent_ = float(descent) * scale;
    lineGap_ = float(gap) * scale;

    std::vector<Bitmap> bitmaps(codepoints.size());
    std::vector<int> indices(codepoints.size());
    for (size_t i = 0; i < codepoints.size(); ++i) {
        int index = stbtt_FindGlyphIndex(&info, int(codepoints[i]));
        // Index 0 is the font's own missing-glyph shape, which would otherwise be baked unnoticed.
        // Slots not reached yet hold null, which the free accepts.
        if (index == 0) {
            error = "the font has no glyph for U+" + std::to_string(codepoints[i]);
            for (Bitmap& b : bitmaps)
                stbtt_FreeSDF(b.data, nullptr);
            return false;
        }
        indices[i] = index;
        Bitmap& b = bitmaps[i];
        // The outline is 128 and each pixel of distance changes the value by 128 / 6, about 21.3:
        // 3 pixels outside reads 64, and 6 pixels outside reaches 0 at the edge of the padding.
        b.data = stbtt_GetGlyphSDF(&info, scale, index, SPREAD, 128, 128.0f / SPREAD, &b.w, &b.h,
                                   &b.xoff, &b.yoff);
    }

    // Shelves, tallest first, so rows waste little.
    std::vector<size_t> order(codepoints.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Only the indices are sorted; bitmaps and glyphs stay in code point order, which Find needs.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    std::vector<std::pair<int, int>> place(codepoints.size());
    int x = GAP, y = GAP, rowHeight = 0;
    for (size_t i : order) {
        const Bitmap& b = bitmaps[i];
        // At x = 480 a glyph 40 wide would end at 521 with its gap, past 512, so it opens a new
        // row below the tallest glyph of this one.
        if (x + b.w + GAP > ATLAS_WIDTH) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        place[i] = {x, y};
        x += b.w + GAP;
        rowHeight = std::max(rowHeight, b.h);
    }
    width_ = ATLAS_WIDTH;
    height_ = 64;
    // Doubling from 64 keeps the height a power of two: 300 used rows give 512.
    while (height_ < y + rowHeight + GAP)
        height_ *= 2;
    pixels_.assign(size_t(width_) * size_t(height_), 0);

    glyphs_.resize(codepoints.size());
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        auto [px, py] = place[i];
        // A glyph without an outline has h = 0, so its null data is never read.
        for (int row = 0; row < b.h; ++row)
            std::memcpy(&pixels_[size_t(py + row) * size_t(width_) + size_t(px)],
                        b.data + size_t(row) * size_t(b.w), size_t(b.w));
        stbtt_FreeSDF(b.data, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, indices[i], &advance, &bearing);
        Glyph& g = glyphs_[i];
        g.codepoint = codepoints[i];
        g.advance = float(advance) * scale;
        g.x0 = float(b.xoff);
        g.x1 = float(b.xoff + b.w);
        // yoff counts downwards from the baseline to the bitmap's top, hence the sign change: yoff
        // = -40 with h = 50 gives y1 = 40 and y0 = -10. The quad includes the SPREAD padding.
        g.y1 = float(-b.yoff);
        g.y0 = float(-b.yoff - b.h);
        g.u0 = float(px) / float(width_);
        g.u1 = float(px + b.w) / float(width_);
        g.v0 = float(py) / float(height_);
        g.v1 = float(py + b.h) / float(height_);
    }
    size_t n = glyphs_.size();
    // Row is the left glyph, column the right one: 96 glyphs make 9216 entries.
    kerning_.assign(n * n, 0);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            kerning_[a * n + b] =
                float(stbtt_GetGlyphKernAdvance(&info, indices[a], indices[b])) * scale;
    return true;
}

const Glyph* FontAtlas::Find(uint32_t c) const {
    if (glyphs_.empty())
        return nullptr;
    if (c >= FIRST_ASCII && c <= LAST_ASCII)
        return &glyphs_[c - FIRST_ASCII];
    for (size_t i = LAST_ASCII - FIRST_ASCII + 1; i < glyphs_.size(); ++i)
        if (glyphs_[i].codepoint == c)
            return &glyphs_[i];
    return &glyphs_['?' - FIRST_ASCII];
}

float FontAtlas::Kerning(const Glyph& a, const Glyph& b) const {
    size_t n = glyphs_.size();
    // Both arguments must be elements of this atlas's glyphs_, as Find returns them; a copy would
    // give a meaningless index.
    return kerning_[size_t(&a - glyphs_.data()) * n + size_t(&b - glyphs_.data())];
}

float FontAtlas::LineWidth(std::string_view line) const {
    float w = 0;
    const Glyph* previous = nullptr;
    for (size_t i = 0; i < line.size();) {
        // Null here means nothing is baked. A newline gets no special treatment and measures as
        // '?'.
        const Glyph* g = Find(NextCodepoint(line, i));
        if (!g)
            return 0;
        if (previous)
            w += Kerning(*previous, *g);
        w += g->advance;
        previous = g;
    }
    return w;
}

uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
    constexpr uint32_t BROKEN = 0xFFFD;
    auto byte = [&](size_t k) { return uint32_t(uint8_t(s[k])); };
    // The caller ensures i < s.size(). At least this byte is consumed, so a decoding loop always
    // advances.
    uint32_t lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return BROKEN;
    // The mask keeps the lead byte's payload. For E2 82 AC extra is 2: 0x02, then 0x82, then
    // 0x20AC.
    uint32_t c = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that broke the sequence, so the next call decodes it as a lead byte.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80)
            return BROKEN;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

}  // namespace engine
