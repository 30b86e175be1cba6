#pragma once
// The tags that scene files may use, from the build list. With no list set every tag is allowed.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Tags {
public:
    static void SetKnown(std::vector<std::string> tags);
    // "Untagged" is always known.
    static bool IsKnown(std::string_view tag);
};

}  // namespace engine
