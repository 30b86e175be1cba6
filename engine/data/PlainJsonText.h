#pragma once
// What a damaged record file's bytes plainly hold, found without building a JSON document: UTF-16
// text decoded to UTF-8, the first complete object or array cut from bytes that trail it, and the
// number tokens a 32-bit float cannot hold (NaN, Infinity, 1e39) read as null, so that each is one
// bad field instead of a file that does not parse. Nesting is measured on the way, so text nested
// too deep for the reader is refused before anything is built from it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlainJsonText {
    std::string text;                // the JSON to parse
    bool tooDeep = false;            // nested deeper than asked for; `text` is then incomplete
    std::vector<std::string> notes;  // how the bytes were read, when not as they stand
};

PlainJsonText ReadPlainJson(std::string_view bytes, int maxDepth);

}  // namespace engine
