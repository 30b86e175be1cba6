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

// Parses `text`; on failure `error` says what is wrong and where. Never throws.
bool ParseJson(std::string_view text, Json& out, std::string& error);
// Compact text without whitespace. Bytes that are not UTF-8 print as U+FFFD, so this never throws.
std::string DumpJson(const Json& value);
// "a number", "an object"... for error messages.
const char* JsonKindName(const Json& value);

}  // namespace engine
