/*
 * Turns text into a Json value and reports failure as a message instead of an exception. ParseJson
 * scans the raw text for NUL bytes and for depth before the library's parser builds anything, and
 * assigns `out` only when parsing succeeds. The other functions put values into words for the
 * error messages of the readers.
 */
#include "engine/data/Json.h"

namespace engine {
namespace {

// The offset of the first bracket past `maxDepth` levels, outside strings; npos when none is.
size_t TooDeepAt(std::string_view text, int maxDepth) {
    // With maxDepth 2, "[[[" returns offset 2. Whether brackets pair up is left to the parser;
    // only the count matters here.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Brackets inside a string do not nest. A backslash skips the next character, so an
            // escaped quote does not end the string; an unterminated one simply runs to the end of
            // the text.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth)
                return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
    // The parser would stop at a NUL and take what came before as the whole text.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    if (size_t deep = TooDeepAt(text, maxDepth); deep != std::string_view::npos) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels at offset " +
                std::to_string(deep);
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the bracket.
        std::string_view what = e.what();
        // Cuts through the first "] ", and leaves the message whole if there is none.
        if (size_t close = what.find("] "); close != std::string_view::npos)
            what.remove_prefix(close + 2);
        error = what;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char* JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        // The parser stores whole numbers as signed or unsigned; messages make no difference
        // between them. A float such as 1.0 is "a number" instead.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unexpected value";
    }
}

}  // namespace engine
