#pragma once
// The data layer's JSON value: numbers are 32-bit floats, printed in shortest round-trip form, and
// objects keep their keys in the order written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// Deeper than any file of ours nests. The parser keeps its own stack, but copying a document
// recurses (an ordered object copies its members when it grows), so deeper text is refused before
// anything is built from it.
inline constexpr int MAX_JSON_DEPTH = 512;

// Parses `text`; on failure `error` says what is wrong and where. Objects and arrays nested more
// than `maxDepth` levels are an error. Never throws.
bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth = MAX_JSON_DEPTH);
// Compact text without whitespace. Bytes that are not UTF-8 print as U+FFFD, so this never throws.
std::string DumpJson(const Json& value);
// "a number", "an object"... for error messages.
const char* JsonKindName(const Json& value);

}  // namespace engine
