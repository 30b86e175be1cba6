#include "engine/render/Material.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, Material, std::less<>>& Library() {
    static std::map<std::string, Material, std::less<>> library;
    return library;
}
unsigned g_version = 0;
}  // namespace

// Every world loads the same materials, some on other threads: an unchanged one is left alone, so
// the library is only read once the first world has loaded it.
void MaterialLibrary::Set(std::string name, const Material& m) {
    auto it = Library().find(name);
    if (it != Library().end() && it->second == m)
        return;
    Library()[std::move(name)] = m;
    ++g_version;
}

const Material& MaterialLibrary::Get(std::string_view name) {
    static const Material plain;
    auto it = Library().find(name);
    return it == Library().end() ? plain : it->second;
}

bool MaterialLibrary::Has(std::string_view name) {
    return Library().find(name) != Library().end();
}
void MaterialLibrary::Clear() {
    Library().clear();
    ++g_version;
}
unsigned MaterialLibrary::version() {
    return g_version;
}

void MaterialPropertyBlock::SetColor(std::string_view property, Color c) {
    colors_[std::string(property)] = c;
}

Color MaterialPropertyBlock::GetColor(std::string_view property) const {
    auto it = colors_.find(std::string(property));
    return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

bool MaterialPropertyBlock::HasColor(std::string_view property) const {
    return colors_.find(std::string(property)) != colors_.end();
}

}  // namespace engine
