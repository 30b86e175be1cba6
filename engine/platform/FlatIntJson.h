#pragma once
// A JSON object of string keys to integers, and nothing more: the preference file's format.
// Small enough to hand-roll, so the platform layer needs no JSON library.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using IntMap = std::map<std::string, int, std::less<>>;

struct FlatIntJsonResult {
    std::optional<IntMap> values;
    std::string error;  // what is wrong and at which byte, when values is empty
};

class FlatIntJson {
public:
    // One key a line, sorted, so the same map always gives the same bytes.
    static std::string Format(const IntMap& values);
    // Strict: anything but an object of integers fitting an int is an error. A repeated key
    // keeps its last value.
    static FlatIntJsonResult Parse(std::string_view text);
};

}  // namespace engine
