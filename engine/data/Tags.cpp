#include "engine/data/Tags.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Known() {
    static std::vector<std::string> known;
    return known;
}
}  // namespace

// Unchanged tags are left alone, as worlds on other threads may be reading them.
void Tags::SetKnown(std::vector<std::string> tags) {
    if (Known() != tags)
        Known() = std::move(tags);
}

bool Tags::IsKnown(std::string_view tag) {
    const auto& known = Known();
    return known.empty() || tag == "Untagged" ||
           std::find(known.begin(), known.end(), tag) != known.end();
}

}  // namespace engine
