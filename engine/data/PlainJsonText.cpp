/*
 * Turns raw file bytes into text for the JSON parser in a single pass, without checking the
 * grammar. ReadPlainJson first settles the encoding, then copies strings untouched, replaces
 * number tokens that have no float form by null, and counts brackets to find where the top-level
 * value ends. Text that is cut short or malformed is still copied, and it is left to the parser to
 * refuse it. Changes such as a decoding, a cut tail or nulled numbers add a note to the result.
 */
#include "engine/data/PlainJsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

// Encodes one code point in one to four bytes, the lead byte carrying the top bits and each later
// byte six more: 0x20AC becomes E2 82 AC. Surrogates are not checked here; DecodeUtf16 rejects or
// combines them before the call.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-16 with a byte-order mark, or without one when the first character is plain ASCII (a '{'
// then a NUL, or the other way round). False when the bytes are not well-formed UTF-16.
bool DecodeUtf16(std::string_view bytes, std::string& out, bool& bigEndian) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    const auto b0 = uint8_t(bytes[0]), b1 = uint8_t(bytes[1]);
    size_t start = 0;
    if (b0 == 0xFF && b1 == 0xFE) {
        bigEndian = false;
        start = 2;
    } else if (b0 == 0xFE && b1 == 0xFF) {
        bigEndian = true;
        start = 2;
    } else if (b0 != 0 && b0 < 0x80 && b1 == 0) {
        bigEndian = false;
    } else if (b0 == 0 && b1 != 0 && b1 < 0x80) {
        bigEndian = true;
    } else {
        return false;
    }
    auto unit = [&](size_t i) {
        const auto hi = uint8_t(bytes[i + (bigEndian ? 0 : 1)]);
        const auto lo = uint8_t(bytes[i + (bigEndian ? 1 : 0)]);
        return uint32_t(hi << 8 | lo);
    };
    out.clear();
    for (size_t i = start; i < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        // A low surrogate is valid only as the second half of a pair, and the code below consumes
        // those, so one met here stands alone.
        if (c >= 0xDC00 && c <= 0xDFFF)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 >= bytes.size())
                return false;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, c);
    }
    return true;
}

bool IsTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '+' || c == '.';
}

// A bare token that JSON has no float for: JavaScript's names, or a number beyond the float range.
bool HasNoFloatForm(const std::string& token) {
    if (token == "NaN" || token == "Infinity" || token == "-Infinity")
        return true;
    // strtof also accepts words such as "inf" and "nan", so a token must start with a digit, after
    // an optional minus, to count as a number.
    const char first = token[0] == '-' && token.size() > 1 ? token[1] : token[0];
    if (first < '0' || first > '9')
        return false;
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    // The whole token has to be a number: 1e39 overflows to infinity and counts, while 1e39x stays
    // as it is for the parser. A number too small for a float comes back finite and is kept.
    return end == token.c_str() + token.size() && !std::isfinite(value);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

PlainJsonText ReadPlainJson(std::string_view bytes) {
    PlainJsonText result;
    std::string decoded;
    bool bigEndian = false;
    // JSON text in UTF-8 holds no raw NUL, while its ASCII punctuation in UTF-16 always brings
    // one, so only such bytes are tried. If decoding fails, the bytes are read as they stand.
    if (bytes.find('\0') != std::string_view::npos && DecodeUtf16(bytes, decoded, bigEndian)) {
        result.notes.push_back(bigEndian ? "read as UTF-16 (big-endian) text"
                                         : "read as UTF-16 (little-endian) text");
        // From here on the view points into decoded, which therefore has to live until the
        // function ends.
        bytes = decoded;
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);

    std::string& out = result.text;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size() && IsSpace(bytes[i]))
        ++i;
    // Only an object or array has a plain end; any other top level is left to the parser.
    const bool opened = i < bytes.size() && (bytes[i] == '{' || bytes[i] == '[');
    int depth = 0;
    int nulls = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '"') {
            const size_t start = i++;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. That step can pass the end of the bytes, hence the clamp below. Copying
            // strings whole also keeps brackets and words like NaN inside them from being counted
            // or replaced.
            while (i < bytes.size() && bytes[i] != '"')
                i += bytes[i] == '\\' ? 2 : 1;
            i = std::min(i + 1, bytes.size());
            out.append(bytes.substr(start, i - start));
            continue;
        }
        if (IsTokenChar(c)) {
            const size_t start = i;
            while (i < bytes.size() && IsTokenChar(bytes[i]))
                ++i;
            std::string token(bytes.substr(start, i - start));
            if (HasNoFloatForm(token)) {
                out += "null";
                ++nulls;
            } else {
                out += token;
            }
            continue;
        }
        out += c;
        ++i;
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // Depth returns to zero at the bracket that closes the top-level value: {"a":{}}xyz
            // stops after the second closing brace and notes 3 ignored bytes. Trailing whitespace
            // alone gives no note.
            if (--depth == 0 && opened) {
                size_t rest = i;
                while (rest < bytes.size() && IsSpace(bytes[rest]))
                    ++rest;
                if (rest < bytes.size())
                    result.notes.push_back("ignored " + std::to_string(bytes.size() - rest) +
                                           " bytes after the record");
                break;
            }
        }
    }
    if (nulls > 0)
        result.notes.push_back(std::to_string(nulls) +
                               " numbers that no 32-bit float holds read as null");
    return result;
}

}  // namespace engine
