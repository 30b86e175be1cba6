#pragma once
// The game's materials, authored by name in one JSON file:
// {"Asphalt": {"color": "#3C4456", "shading": "Lit", "tintMode": "Replace", "castShadows": true}}.
#include <string>

namespace engine {

// Reads the file (relative to the asset root) into the MaterialLibrary. Every entry is checked
// first; on any error nothing is changed and `error` names the file, the material and the field.
bool LoadMaterials(const std::string& path, std::string& error);
// The same from text; `origin` names it in errors.
bool LoadMaterialsFromJson(std::string_view text, const std::string& origin, std::string& error);

}  // namespace engine
