/*
 * Reads the build list in two stages: Read checks the whole document and gathers it into a
 * BuildListData, and only then does LoadBuildList apply it, so a broken file leaves the layer
 * names, tags and outputs as they were. An error string carries the result between the stages,
 * empty meaning success. Scene files are checked for existence here but opened only when a
 * source's builder is called.
 */
#include "engine/data/BuildList.h"

#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/Json.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Tags.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

// "scenes/Boot.json" gives "Boot". Only the last extension goes, so "a.b.json" gives "a.b", and a
// name whose only dot comes first, such as ".json", is kept whole.
std::string Stem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The layer number a key of "layers" names, or -1.
int LayerKey(const std::string& key) {
    // Two characters at most keep n at 99 or below, so the sum cannot overflow. A leading zero
    // passes: "08" is layer 8.
    if (key.empty() || key.size() > 2)
        return -1;
    int n = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n < 32 ? n : -1;
}

// What the file asks for, held back until all of it has been checked.
struct BuildListData {
    std::vector<std::string> scenes;
    std::vector<std::pair<int, std::string>> layers;
    std::vector<std::string> tags;
    LayerCollisions collisions;
};

// The layer `name` stands for once the file's own names are set, or -1.
int LayerNamed(const std::vector<std::pair<int, std::string>>& named, const std::string& name) {
    // The file's own names are not in Layers yet, so they are searched first.
    for (const auto& [layer, n] : named)
        if (n == name)
            return layer;
    int layer = Layers::NameToLayer(name);
    // A name that Layers still knows is stale if the file renames its layer: when layer 8 is "Old"
    // now and the file calls it "Ground", "Old" must not match.
    for (const auto& [renamed, n] : named)
        if (renamed == layer)
            return -1;
    return layer;
}

// Empty when `doc` is a good build list, else what is wrong.
std::string Read(const Json& doc, BuildListData& data) {
    if (!doc.is_object())
        return "expected an object";
    // Most sections are optional, so a misspelt key would otherwise pass unnoticed as a missing
    // section.
    for (const auto& [key, value] : doc.items())
        if (key != "scenes" && key != "layers" && key != "tags" && key != "ignoreCollisions")
            return "unknown key \"" + key + "\"";
    auto scenes = doc.find("scenes");
    if (scenes == doc.end() || !scenes->is_array())
        return "expected \"scenes\": [paths]";
    for (const Json& s : *scenes) {
        if (!s.is_string())
            return "scenes: expected paths, not " + std::string(JsonKindName(s));
        // This comes before the existence test because Path gives "" for a path that Check
        // refuses, and the message would then blame a missing file.
        if (const char* bad = AssetRoot::Check(s.get_ref<const std::string&>()))
            return "scenes: \"" + s.get<std::string>() + "\": " + bad;
        // Said here, plainly, rather than as a level count that the game record does not meet.
        if (!FileSystem::FileExists(AssetRoot::Path(s.get<std::string>())))
            return "scenes: \"" + s.get<std::string>() + "\": no such scene file";
        data.scenes.push_back(s.get<std::string>());
    }
    if (auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_object())
            return "expected \"layers\": {\"number\": name}";
        for (const auto& [key, value] : layers->items()) {
            int layer = LayerKey(key);
            if (layer < 0)
                return "layers: \"" + key + "\" is not a layer number from 0 to 31";
            if (!value.is_string())
                return "layers." + key + ": expected a name";
            data.layers.emplace_back(layer, value.get<std::string>());
        }
    }
    if (auto tags = doc.find("tags"); tags != doc.end()) {
        if (!tags->is_array())
            return "expected \"tags\": [names]";
        for (const Json& t : *tags) {
            if (!t.is_string())
                return "tags: expected names, not " + std::string(JsonKindName(t));
            data.tags.push_back(t.get<std::string>());
        }
    }
    // Read after the layers, whatever their order in the file, since pairs may use names given
    // there.
    if (auto pairs = doc.find("ignoreCollisions"); pairs != doc.end()) {
        if (!pairs->is_array())
            return "expected \"ignoreCollisions\": [[layer, layer], ...]";
        for (size_t i = 0; i < pairs->size(); ++i) {
            const Json& pair = (*pairs)[i];
            const std::string at = "ignoreCollisions[" + std::to_string(i) + "]: ";
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string())
                return at + "expected [layer, layer], not " + DumpJson(pair);
            // Both ends may be the same layer: ["Car", "Car"] keeps cars from meeting each other.
            int ends[2];
            for (int k = 0; k < 2; ++k) {
                const std::string& name = pair[size_t(k)].get_ref<const std::string&>();
                ends[k] = LayerNamed(data.layers, name);
                if (ends[k] < 0)
                    return at + "unknown layer \"" + name + "\"";
            }
            data.collisions.Set(ends[0], ends[1], false);
        }
    }
    return {};
}

}  // namespace

bool LoadBuildList(const std::string& path, std::vector<SceneSource>& out,
                   LayerCollisions* collisions) {
    std::string error;
    BuildListData data;
    if (const char* bad = AssetRoot::Check(path)) {
        error = bad;
    } else if (std::optional<std::string> text = FileSystem::ReadFile(AssetRoot::Path(path))) {
        Json doc;
        if (ParseJson(*text, doc, error))
            error = Read(doc, data);
    } else {
        error = "cannot be read";
    }
    if (!error.empty()) {
        Log::Error(path + ": " + error);
        return false;
    }
    // Lasting changes start here, after the last point that can return false.
    for (auto& [layer, name] : data.layers)
        Layers::SetName(layer, std::move(name));
    Tags::SetKnown(std::move(data.tags));  // none listed: any tag goes
    // Without `collisions` the pairs are still checked, then dropped.
    if (collisions)
        *collisions = data.collisions;
    out.clear();
    // The lambda holds its own copy of the path, because `data` is gone by the time the scene is
    // built.
    for (const std::string& scene : data.scenes)
        out.push_back({Stem(scene), [scene](Scene& s) { return LoadSceneFile(scene, s); }});
    return true;
}

}  // namespace engine
