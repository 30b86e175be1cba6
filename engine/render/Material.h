#pragma once
// Materials by name. A material's colour property "_Color" can be overridden per renderer.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class Shading { Lit, Unlit };
// How a renderer's "_Color" override meets the material colour: it replaces it, or it is laid over
// it by its alpha (so an override of (0, 0, 0, 0) shows the material unchanged).
enum class TintMode { Replace, Blend };

template <>
struct EnumNames<Shading> {
    static constexpr const char* const list[] = {"Lit", "Unlit"};
    static constexpr std::span<const char* const> names{list};
};
template <>
struct EnumNames<TintMode> {
    static constexpr const char* const list[] = {"Replace", "Blend"};
    static constexpr std::span<const char* const> names{list};
};

struct Material {
    Color color = Color::white();
    Shading shading = Shading::Lit;
    TintMode tintMode = TintMode::Replace;
    bool castShadows = true;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("shading", shading);
        v("tintMode", tintMode);
        v("castShadows", castShadows);
    }
    bool operator==(const Material&) const = default;
};

// The materials of the game by name; renderers share them, and draws batch by them.
class MaterialLibrary {
public:
    static void Set(std::string name, const Material& m);
    // The named material, or a plain white one.
    static const Material& Get(std::string_view name);
    static bool Has(std::string_view name);
    static void Clear();
    // Changes whenever the library does, so holders of a looked-up material know to look again.
    static unsigned version();
};

// Colour properties set per renderer; an unset colour reads (0, 0, 0, 0).
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    void Clear() { colors_.clear(); }
    bool empty() const { return colors_.empty(); }

private:
    std::unordered_map<std::string, Color> colors_;
};

}  // namespace engine
