/*
 * Converts an IntMap to JSON text and back. Format appends straight to one string and quotes keys
 * through AppendQuoted. Parse makes a Parser for a single pass, in which Run and its readers share
 * the cursor pos and move it forward only. A reader that fails stores its reason in error and
 * returns false; Run then gives up the pairs read so far and returns the reason with the cursor's
 * byte offset.
 */
#include "engine/platform/FlatIntJson.h"

#include <charconv>
#include <cstdint>

namespace engine {
namespace {

// Bytes from 0x80 up pass through unescaped, so UTF-8 keys stay readable in the output.
void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xc3 would be
                // negative there and be taken for a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += HEX_DIGITS[(c >> 4) & 0xf];
                    out += HEX_DIGITS[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Expects a code point up to 0x10ffff that is no surrogate; ReadEscape sees to both. The lead byte
// carries the top bits and each following byte six more: 0xe9 gives c3 a9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}

// Holds only a view, so the text must outlive the parser. One object serves one Run, since nothing
// sets pos back to 0.
class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    FlatIntJsonResult Run() {
        IntMap values;
        SkipSpace();
        if (!Take('{'))
            return Fail("expected '{'");
        SkipSpace();
        // The empty object is settled here, so inside the loop a key is required after every comma
        // and {"a":1,} fails.
        if (!Take('}')) {
            for (;;) {
                SkipSpace();
                std::string key;
                if (!ReadString(key))
                    return Fail(error);
                SkipSpace();
                if (!Take(':'))
                    return Fail("expected ':'");
                SkipSpace();
                int value = 0;
                if (!ReadInt(value))
                    return Fail(error);
                values[std::move(key)] = value;
                SkipSpace();
                if (Take('}'))
                    break;
                if (!Take(','))
                    return Fail("expected ',' or '}'");
            }
        }
        SkipSpace();
        if (pos != text.size())
            return Fail("unexpected text after the object");
        return {std::move(values), {}};
    }

private:
    std::string_view text;
    size_t pos = 0;
    std::string error;

    // The offset is where the cursor stopped, which can be just past the offending byte: an
    // unknown escape is reported after its letter has been consumed.
    FlatIntJsonResult Fail(std::string what) const {
        return {std::nullopt, what + " at byte " + std::to_string(pos)};
    }
    bool SetError(const char* what) {
        error = what;
        return false;
    }
    // Moves the cursor only on a match, so a caller can try one character and then another.
    bool Take(char c) {
        if (pos >= text.size() || text[pos] != c)
            return false;
        ++pos;
        return true;
    }
    void SkipSpace() {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
    }

    bool ReadHex4(uint32_t& code) {
        // The subtraction cannot wrap, because pos never goes beyond text.size().
        if (text.size() - pos < 4)
            return SetError("short \\u escape");
        code = 0;
        auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + 4, code, 16);
        // from_chars stops quietly at the first character that is no hex digit, so "00g1" would
        // pass as 0 without the check on end.
        if (ec != std::errc() || end != text.data() + pos + 4)
            return SetError("bad \\u escape");
        pos += 4;
        return true;
    }

    // Entered with the cursor just after the backslash.
    bool ReadEscape(std::string& out) {
        if (pos >= text.size())
            return SetError("unterminated string");
        char c = text[pos++];
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return SetError("unknown escape");
        }
        uint32_t code = 0;
        if (!ReadHex4(code))
            return false;
        if (code >= 0xdc00 && code < 0xe000)
            return SetError("lone low surrogate");
        if (code >= 0xd800 && code < 0xdc00) {
            uint32_t low = 0;
            // The tests run in order and stop at the first failure, so low is compared only once
            // it has been read. This message replaces the one ReadHex4 may have set.
            if (!Take('\\') || !Take('u') || !ReadHex4(low) || low < 0xdc00 || low >= 0xe000)
                return SetError("high surrogate without its low half");
            // Each half carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        AppendUtf8(out, code);
        return true;
    }

    bool ReadString(std::string& out) {
        if (!Take('"'))
            return SetError("expected a string key");
        for (;;) {
            if (pos >= text.size())
                return SetError("unterminated string");
            char c = text[pos++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return SetError("control character in string");
            if (c != '\\')
                out += c;
            else if (!ReadEscape(out))
                return false;
        }
    }

    // JSON's integer grammar: no '+', no leading zeros, no fraction or exponent.
    bool ReadInt(int& value) {
        size_t start = pos;
        Take('-');
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
            return SetError("expected an integer");
        // A leading 0 must stand alone, so 007 stops after its first digit and the check below
        // rejects it.
        if (!Take('0'))
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
                ++pos;
        if (pos < text.size() && (text[pos] == '.' || text[pos] == 'e' || text[pos] == 'E'))
            return SetError("not a whole number");
        if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            return SetError("leading zero");
        // The digits are already checked, so what can still fail is the range: with a 32-bit int,
        // 2147483648 is refused and -2147483648 fits.
        auto [end, ec] = std::from_chars(text.data() + start, text.data() + pos, value);
        if (ec != std::errc() || end != text.data() + pos)
            return SetError("integer out of range");
        return true;
    }
};

}  // namespace

std::string FlatIntJson::Format(const IntMap& values) {
    if (values.empty())
        return "{}\n";
    std::string out = "{\n";
    // The comma goes before every pair but the first, as JSON allows none after the last.
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first)
            out += ",\n";
        first = false;
        out += "  ";
        AppendQuoted(out, key);
        out += ": ";
        out += std::to_string(value);
    }
    out += "\n}\n";
    return out;
}

FlatIntJsonResult FlatIntJson::Parse(std::string_view text) {
    return Parser(text).Run();
}

}  // namespace engine
