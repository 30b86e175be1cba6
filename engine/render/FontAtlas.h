#pragma once
// A font baked into a signed-distance atlas at start-up (stb_truetype): crisp at every size, on
// the desktop and the web alike. Metrics are in pixels at BAKE_SIZE; scale them by size /
// BAKE_SIZE.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Glyph {
    uint32_t codepoint = 0;
    // The quad around the pen position, y up; and its place in the atlas (v down).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class FontAtlas {
public:
    // The pixel height (ascent to descent) the atlas is baked at, and the distance range around
    // the outlines it keeps.
    static constexpr float BAKE_SIZE = 48;
    static constexpr int SPREAD = 6;

    // Bakes printable ASCII and "€" from TrueType bytes; false and `error` when the font cannot
    // be read or lacks a glyph of that set.
    bool Bake(std::string_view ttf, std::string& error);
    // The same for a font file relative to the asset root.
    bool Load(const std::string& path, std::string& error);

    // The glyph of a code point; the one of '?' for code points not baked. Null before baking.
    const Glyph* Find(uint32_t codepoint) const;
    // Extra advance between two glyphs (kerning), at BAKE_SIZE.
    float Kerning(const Glyph& a, const Glyph& b) const;
    // Width of one line of UTF-8 text at BAKE_SIZE.
    float LineWidth(std::string_view line) const;

    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline: negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // One byte per texel, top row first: 128 on the outline, more inside.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool baked() const { return !glyphs_.empty(); }

    // Decodes the UTF-8 code point at `i` and moves past it; a broken sequence reads as U+FFFD.
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    std::vector<Glyph> glyphs_;   // printable ASCII first, in order, then the rest
    std::vector<float> kerning_;  // glyphs_.size() squared
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
