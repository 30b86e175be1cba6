/*
 * Formats floats and integers into fixed buffers and writes them into labels only when the text
 * changes. FormatWhole rounds and prints directly, while FormatGeneral searches for the shortest
 * digits that read back as the same float and then lays them out itself. The small print and read
 * helpers hide the difference between the web build and the others, so both formatters share one
 * path. SetLabel is independent of them and takes any text.
 */
#include "game/framework/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/ui/Text.h"

namespace game {
namespace {

NumberText Copy(std::string_view s) {
    NumberText out;
    // Text beyond the buffer is cut off, here and in Append.
    out.size = std::min(s.size(), sizeof out.chars);
    std::memcpy(out.chars, s.data(), out.size);
    return out;
}

// Not-a-number and the infinities print as the game's runtime prints them.
bool NonFinite(float value, NumberText& out) {
    if (std::isnan(value))
        out = Copy("NaN");
    else if (std::isinf(value))
        out = Copy(value < 0 ? "-Infinity" : "Infinity");
    else
        return false;
    return true;
}

// printf's exactly rounded "%.*f" and "%.*e" into [first, last), and the float a text reads as.
// Debian's emscripten libc++ has no floating-point to_chars or from_chars: the web build prints.
char* PrintFixed(char* first, char* last, double v, int precision) {
#if defined(__EMSCRIPTEN__)
    int n = std::snprintf(first, size_t(last - first), "%.*f", precision, v);
    // snprintf returns the length it wanted, not what it wrote, so the end is held before the
    // terminator.
    return n > 0 ? first + std::min(long(n), long(last - first) - 1) : first;
#else
    auto [end, ec] = std::to_chars(first, last - 1, v, std::chars_format::fixed, precision);
    // On failure the end equals the start, which callers read as an empty text.
    return ec == std::errc() ? end : first;
#endif
}

void PrintScientific(char (&out)[32], double v, int precision) {
#if defined(__EMSCRIPTEN__)
    std::snprintf(out, sizeof out, "%.*e", precision, v);
#else
    *std::to_chars(out, out + sizeof out - 1, v, std::chars_format::scientific, precision).ptr =
        '\0';
#endif
}

float ReadFloat(const char* text) {
#if !defined(__EMSCRIPTEN__)
    float v = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), v);
    if (ec == std::errc())
        return v;
#endif
    return std::strtof(text, nullptr);  // and what from_chars leaves: out of range, subnormal
}

void Append(NumberText& out, std::string_view s) {
    // Relies on size never exceeding the buffer; otherwise the unsigned subtraction would wrap.
    size_t n = std::min(s.size(), sizeof out.chars - out.size);
    std::memcpy(out.chars + out.size, s.data(), n);
    out.size += n;
}

// Labels are a few characters: a plain loop is cheaper than two calls to memcmp.
bool SameChars(const char* a, std::string_view b) {
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

NumberText FormatWhole(float value) {
    NumberText out;
    if (NonFinite(value, out))
        return out;
    // A float of up to 39 digits plus a sign fits the 64 characters.
    double whole = std::round(double(value));  // halves away from zero
    // -0.4 rounds to negative zero, which compares equal to 0 and is replaced by the positive one.
    if (whole == 0)
        whole = 0;  // no "-0"
    out.size = size_t(PrintFixed(out.chars, out.chars + sizeof out.chars, whole, 0) - out.chars);
    return out;
}

NumberText FormatGeneral(float value) {
    NumberText out;
    if (NonFinite(value, out))
        return out;
    if (value == 0)
        return Copy("0");
    // The shortest scientific form that reads back as the same float: d.ddde±x.
    char sci[32];
    // Precision 8 means nine significant digits, enough to tell any two floats apart, so the last
    // try always matches. For 82.5 the tries give 8e+01, 8.2e+01 and then 8.25e+01, which reads
    // back.
    for (int precision = 0; precision < 9; ++precision) {
        PrintScientific(sci, double(value), precision);
        if (ReadFloat(sci) == value)
            break;
    }
    const char* p = sci;
    if (*p == '-') {
        Append(out, "-");
        ++p;
    }
    char digits[16];
    size_t count = 0;
    // Collects the digits without the point and stops at the e, so that p + 1 is the signed
    // exponent.
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    const int exponent = std::atoi(p + 1);
    const std::string_view d(digits, count);
    if (exponent < -4 || exponent >= 7) {
        Append(out, d.substr(0, 1));
        if (count > 1) {
            Append(out, ".");
            Append(out, d.substr(1));
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        Append(out, e);
    } else if (exponent < 0) {
        // 0.05 has digit 5 and exponent -2: one zero is added after the point.
        Append(out, "0.");
        for (int i = -1; i > exponent; --i)
            Append(out, "0");
        Append(out, d);
    } else {
        // The count of digits before the point. 82.5 has digits 825 and exponent 1, so two go
        // before it; 150 has digits 15 and exponent 2, so one zero is padded.
        const size_t whole = size_t(exponent) + 1;
        Append(out, d.substr(0, std::min(whole, count)));
        for (size_t i = count; i < whole; ++i)
            Append(out, "0");
        if (count > whole) {
            Append(out, ".");
            Append(out, d.substr(whole));
        }
    }
    return out;
}

NumberText FormatInteger(int32_t value) {
    NumberText out;
    out.size =
        size_t(std::to_chars(out.chars, out.chars + sizeof out.chars, value).ptr - out.chars);
    return out;
}

void SetLabel(engine::Text& label, std::string_view prefix, std::string_view body) {
    std::string& text = label.text;
    // The sizes are compared first, so SameChars cannot read past the end of the label's text.
    if (text.size() == prefix.size() + body.size() && SameChars(text.data(), prefix) &&
        SameChars(text.data() + prefix.size(), body))
        return;
    text.assign(prefix);
    text.append(body);
}

}  // namespace game
