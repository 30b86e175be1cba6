/*
 * Dumps every live scene as JSON for inspection. DumpScenes walks each scene's roots, and DumpTree
 * adds one entry per object to a flat list, parents before their children, so the hierarchy shows
 * only in the paths. A single DumpWriter serves all components, since Write leaves its stack empty
 * again.
 */
#include "engine/data/SceneDump.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/ComponentFields.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/TemplateStore.h"

namespace engine {
namespace {

// The plain writer, plus references, bindings and assets.
class DumpWriter final : public JsonFieldWriter {
public:
    explicit DumpWriter(TemplateStore& templates) : templates_(templates) {}

    // A reference is written as where its object lives, not as the object's content, so references
    // that form a cycle cannot make the dump endless.
    void Reference(const char* name, RefBase& ref, const RefKind&) override {
        Put(name, PathOf(ref.object()));
    }
    void Calls(const char* name, std::vector<PersistentCall>& calls) override {
        Json list = Json::array();
        for (const PersistentCall& call : calls) {
            Json binding = Json::object();
            binding["target"] = PathOf(call.target.get());
            // A binding without a target keeps its entry, with a null target and no component key.
            if (Component* c = call.target.get())
                binding["component"] = c->type().name;
            binding["method"] = call.method;
            list.push_back(std::move(binding));
        }
        Put(name, std::move(list));
    }
    void Asset(const char* name, AssetRefBase& asset) override {
        // An asset with no path becomes null, and the others an object with an "asset" key, which
        // tells them apart from the plain path string of a scene object.
        Put(name, asset.path().empty() ? Json() : Json{{"asset", asset.path()}});
    }

private:
    Json PathOf(Object* o) {
        GameObject* go = dynamic_cast<GameObject*>(o);
        // A component is reported by the path of its game object. A null pointer passes both casts
        // as null and ends as JSON null.
        if (auto* c = dynamic_cast<Component*>(o))
            go = &c->gameObject();
        if (!go)
            return nullptr;
        // Templates are looked up first, so that an object of the store is marked as a template
        // instead of passing for one in a scene.
        if (const std::string* path = templates_.PathOf(*go))
            return Json{{"template", *path}};
        return go->path();
    }

    TemplateStore& templates_;
};

void DumpTree(GameObject& go, DumpWriter& writer, Json& out) {
    Json o = Json::object();
    o["path"] = go.path();
    o["activeSelf"] = go.activeSelf();
    o["activeInHierarchy"] = go.activeInHierarchy();
    o["tag"] = go.tag();
    const std::string& layer = Layers::LayerToName(go.layer());
    // A layer without a name is written as its number.
    o["layer"] = layer.empty() ? Json(go.layer()) : Json(layer);
    Vector3 p = go.transform().position();
    o["position"] = Json::array({p.x, p.y, p.z});
    Json components = Json::array();
    for (const auto& c : go.components()) {
        ComponentFields fields(*c);
        components.push_back({{"type", c->type().name},
                              {"enabled", c->enabled()},
                              {"fields", writer.Write(fields)}});
    }
    o["components"] = std::move(components);
    out.push_back(std::move(o));
    for (Transform* child : go.transform().children())
        DumpTree(child->gameObject(), writer, out);
}

}  // namespace

Json DumpScenes(World& world) {
    DumpWriter writer(world.Service<TemplateStore>());
    Json scenes = Json::array();
    world.scenes().ForEachLiveScene([&](Scene& scene) {
        Json objects = Json::array();
        for (GameObject* root : scene.roots())
            DumpTree(*root, writer, objects);
        scenes.push_back({{"name", scene.name()}, {"objects", std::move(objects)}});
    });
    return Json{{"scenes", std::move(scenes)}};
}

std::string DumpScenesText(World& world, bool pretty) {
    // An indent of -1 prints everything on one line. The replace handler puts U+FFFD in place of
    // invalid UTF-8, where the default one would throw and lose the whole dump.
    return DumpScenes(world).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
