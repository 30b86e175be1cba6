#pragma once
// Numbers as the signs and the HUD print them, and labels that are rewritten every frame without
// allocating once their text is steady.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The text of the last number formatted, made again only when the number's key changes: a label
// fed the same value every frame formats it once. Two numbers with the same key format alike.
template <class T, NumberText (*FORMAT)(T), auto KEY>
class NumberMemo {
public:
    std::string_view operator()(T value) {
        const auto key = KEY(value);
        if (!made_ || !(key == key_)) {
            key_ = key;
            text_ = FORMAT(value);
            made_ = true;
        }
        return text_;
    }

private:
    decltype(KEY(T{})) key_{};
    NumberText text_;
    bool made_ = false;
};

// FormatWhole reads only the whole number a value rounds to; not-a-number never equals its key.
inline double WholeKey(float value) {
    return std::round(double(value));
}
// FormatGeneral may tell any two floats apart.
inline uint32_t FloatBits(float value) {
    uint32_t bits;  // memcpy, as the web build's library has no std::bit_cast
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline int32_t IntegerKey(int32_t value) {
    return value;
}
using WholeMemo = NumberMemo<float, FormatWhole, WholeKey>;
using GeneralMemo = NumberMemo<float, FormatGeneral, FloatBits>;
using IntegerMemo = NumberMemo<int32_t, FormatInteger, IntegerKey>;

// Sets the label to `prefix` followed by `body`, writing only when the text differs.
void SetLabel(engine::Text& label, std::string_view prefix, std::string_view body = {});

}  // namespace game
