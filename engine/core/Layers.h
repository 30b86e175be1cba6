#pragma once
// The 32 named layers of objects, and masks of them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // A mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
