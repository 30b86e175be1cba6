#pragma once
// What a damaged record file's bytes plainly hold, found without building a JSON document: UTF-16
// text decoded to UTF-8, the first complete object or array cut from bytes that trail it, and the
// number tokens a 32-bit float cannot hold (NaN, Infinity, 1e39) read as null, so that each is one
// bad field instead of a file that does not parse.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlainJsonText {
    std::string text;                // the JSON to parse
    std::vector<std::string> notes;  // how the bytes were read, when not as they stand
};

PlainJsonText ReadPlainJson(std::string_view bytes);

}  // namespace engine
