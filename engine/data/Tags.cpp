#include "engine/data/Tags.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Known() {
    static std::vector<std::string> known;
    return known;
}
}  // namespace

void Tags::SetKnown(std::vector<std::string> tags) {
    Known() = std::move(tags);
}

bool Tags::IsKnown(std::string_view tag) {
    const auto& known = Known();
    return known.empty() || tag == "Untagged" ||
           std::find(known.begin(), known.end(), tag) != known.end();
}

}  // namespace engine
