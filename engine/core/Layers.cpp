/*
 * Translates between layer numbers and names through one table shared by all threads.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast",
                                             "",        "Water",         "UI"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Table entries without a name are empty strings, so an empty search would otherwise match one
    // of them.
    if (name.empty())
        return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[size_t(i)] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static, so that the reference returned for a number out of range stays valid.
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[size_t(layer)] : none;
}

// Unchanged names are left alone, as worlds on other threads may be reading them.
void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32 && Names()[size_t(layer)] != name)
        Names()[size_t(layer)] = std::move(name);
}

}  // namespace engine
