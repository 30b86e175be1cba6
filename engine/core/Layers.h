#pragma once
// The 32 named layers of objects.
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
};

}  // namespace engine
