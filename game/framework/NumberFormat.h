#pragma once
// Numbers as the signs and the HUD print them, and labels that are rewritten every frame without
// allocating once their text is steady.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

// A formatted number, held by value so that formatting allocates nothing.
struct NumberText {
    char chars[64];
    size_t size = 0;
    operator std::string_view() const { return {chars, size}; }
};

// Format "0": the nearest whole number, halves away from zero, no separators (82.5 reads 83).
NumberText FormatWhole(float value);
// General format: the fewest digits that read back as the same float, so whole values print
// without decimals (150, 2.5, 0.1); below 0.0001 and from 1e7 on in the form 1E+07.
NumberText FormatGeneral(float value);
NumberText FormatInteger(int32_t value);

// Sets the label to `prefix` followed by `body`, writing only when the text differs.
void SetLabel(engine::Text& label, std::string_view prefix, std::string_view body = {});

}  // namespace game
