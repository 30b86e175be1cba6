/*
 * Reads a JSON object of materials by name into the MaterialLibrary. LoadMaterials checks the path
 * and reads the file, then LoadMaterialsFromJson parses, validates and stores. The first problem
 * ends the load with a message that starts with the origin in the JSON stage.
 */
#include "engine/render/MaterialFile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/data/AssetRoot.h"
#include "engine/data/Json.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Material.h"

namespace engine {
namespace {
// The field names a record lists, so that a misspelt key is an error, not a silent default.
struct FieldNames {
    std::vector<std::string> names;
    // Takes a field of whatever type and ignores its value; only the name matters.
    template <class X>
    void operator()(const char* name, X&) {
        names.emplace_back(name);
    }
};

const char* UnknownKey(const Json& entry) {
    // Built once, on the first call, from Material::Fields itself, so a field added there is
    // accepted here without a second list.
    static const std::vector<std::string> known = [] {
        FieldNames v;
        Material m;
        m.Fields(v);
        return v.names;
    }();
    // The result points into the entry's own key, so it is usable only while the entry lives.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            return it.key().c_str();
    return nullptr;
}
}  // namespace

bool LoadMaterials(const std::string& path, std::string& error) {
    if (const char* bad = AssetRoot::Check(path)) {
        error = "materials path \"" + path + "\": " + bad;
        return false;
    }
    std::optional<std::string> text = FileSystem::ReadFile(AssetRoot::Path(path));
    if (!text) {
        error = "materials \"" + path + "\" cannot be read";
        return false;
    }
    return LoadMaterialsFromJson(*text, path, error);
}

bool LoadMaterialsFromJson(std::string_view text, const std::string& origin, std::string& error) {
    Json root;
    std::string why;
    if (!ParseJson(text, root, why)) {
        error = origin + ": " + why;
        return false;
    }
    if (!root.is_object()) {
        error = origin + ": expected an object of materials by name";
        return false;
    }
    // Collected first and stored at the end: if the third of three materials is bad, the first two
    // do not reach the library either.
    std::vector<std::pair<std::string, Material>> read;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key().empty()) {
            error = origin + ": a material needs a name";
            return false;
        }
        if (!it.value().is_object()) {
            error = origin + ": " + it.key() + ": expected an object";
            return false;
        }
        if (const char* key = UnknownKey(it.value())) {
            error = origin + ": " + it.key() + "." + key + ": not a material field";
            return false;
        }
        // A fresh default for each entry, so fields left out do not carry over from the previous
        // material.
        Material m;
        if (!OverwriteRecordFromJson(m, it.value().dump(), why)) {
            error = origin + ": " + it.key() + "." + why;
            return false;
        }
        read.emplace_back(it.key(), m);
    }
    // Materials already in the library but absent from this file stay, as nothing is cleared.
    for (auto& [name, m] : read)
        MaterialLibrary::Set(std::move(name), m);
    return true;
}

}  // namespace engine
