/*
 * Builds a parsed scene or template document into GameObjects in two passes. The first walks the
 * "objects" tree depth first, making each object, its properties and its components, and queues
 * field values and template overrides. The second applies those queues once the top-level objects
 * are indexed by name, since SceneFieldReader calls back into Find to resolve paths. The queues
 * point into the JSON document, which must stay unchanged until Build returns. The first failure
 * stops the build and its message is kept in error_.
 */
#include "engine/data/SceneFileLoader.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/ComponentFields.h"
#include "engine/data/SceneFieldReader.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateStore.h"

namespace engine {
namespace {

// Needs exactly three numbers: [1, 2] and [1, "2", 3] are both refused, and `out` is then left as
// it was.
bool ReadVector3(const Json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
        return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Counts an object, its components and its whole subtree. A root with two components and one child
// with one component gives 3 + 2 = 5.
size_t CountTree(const GameObject& go) {
    size_t n = 1 + go.components().size();
    for (const Transform* child : go.transform().children())
        n += CountTree(child->gameObject());
    return n;
}

// Names an entry by its position, for errors raised before its name is known: "objects[2]" at the
// top, "Level/Door/children[0]" further down.
std::string Indexed(const std::string& where, const char* list, size_t i) {
    return (where.empty() ? std::string() : where + "/") + list + "[" + std::to_string(i) + "]";
}

}  // namespace

// Keeps the first message, so a caller that fails again on the way out can't hide the cause. The
// result is false in each case, which lets callers write `return Fail(...)`.
bool SceneFileLoader::Fail(const std::string& where, std::string_view what) {
    if (error_.empty())
        error_ = file_ + ": " + (where.empty() ? std::string() : where + ": ") + std::string(what);
    return false;
}

// The total runs over the whole build and includes the contents of template copies. Exactly
// MAX_ENTRIES still passes; one more fails.
bool SceneFileLoader::Count(size_t n, const std::string& where) {
    entries_ += n;
    return entries_ <= MAX_ENTRIES ||
           Fail(where, "more than " + std::to_string(MAX_ENTRIES) + " objects and components");
}

// Refusing unknown keys turns a misspelt one into an error instead of a setting that is silently
// ignored. It also proves that `entry` is an object before its members are looked up.
bool SceneFileLoader::CheckKeys(const Json& entry, std::initializer_list<std::string_view> allowed,
                                const std::string& where) {
    if (!entry.is_object())
        return Fail(where, std::string("expected an object, not ") + JsonKindName(entry));
    for (const auto& [key, value] : entry.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return Fail(where, "unknown key \"" + key + "\"");
    return true;
}

bool SceneFileLoader::Build(const Json& doc, Scene& scene) {
    if (!CheckKeys(doc, {"objects"}, ""))
        return false;
    const Json* objects = Member(doc, "objects");
    if (!objects || !objects->is_array())
        return Fail("", "expected \"objects\": [...] at the top");
    for (size_t i = 0; i < objects->size(); ++i)
        if (!BuildObject((*objects)[i], scene, nullptr, Indexed("", "objects", i), 0))
            return false;
    // Must come after the objects are made and before any field is applied: names are final by
    // now, including those given to template instances, and Find depends on this map.
    for (GameObject* root : roots_)
        rootsByName_[root->name()].push_back(root);
    for (const PendingFields& p : fields_)
        if (!ApplyFields(*p.component, *p.fields, p.where))
            return false;
    // Overrides run in the order they were queued, so a later one wins where two set the same
    // value. A parent queues its own before its children are built, so those of a nested instance
    // come after its parent's.
    for (const PendingOverride& o : overrides_)
        if (!ApplyOverride(o))
            return false;
    return true;
}

GameObject* SceneFileLoader::BuildObject(const Json& entry, Scene& scene, Transform* parent,
                                         const std::string& where, int depth) {
    // Top-level objects have depth 0, so depth 64 is still built and 65 is refused. This bounds
    // the recursion.
    if (depth > MAX_DEPTH) {
        Fail(where, "objects nested deeper than " + std::to_string(MAX_DEPTH));
        return nullptr;
    }
    // Name the object in errors as soon as its name is known.
    std::string label = where;
    if (const Json* name = entry.is_object() ? Member(entry, "name") : nullptr;
        name && name->is_string())
        label = parent ? parent->gameObject().path() + "/" + name->get<std::string>()
                       : name->get<std::string>();
    // An instance gets its components from the template, so "components" is an unknown key there
    // and "overrides" takes its place. A plain object is the other way round.
    bool instance = entry.is_object() && entry.contains("template");
    bool keysOk = instance ? CheckKeys(entry,
                                       {"template", "name", "tag", "layer", "active", "position",
                                        "rotation", "scale", "overrides", "children"},
                                       label)
                           : CheckKeys(entry,
                                       {"name", "tag", "layer", "active", "position", "rotation",
                                        "scale", "components", "children"},
                                       label);
    if (!keysOk)
        return nullptr;
    GameObject* go = MakeObject(entry, scene, parent, label);
    if (!go)
        return nullptr;
    // From here errors use the real path. An instance without a "name" has the name from its
    // template, which the label could not know.
    std::string path = go->path();
    if (!SetProperties(entry, *go, path))
        return nullptr;
    if (const Json* list = Member(entry, "components"); list && !AddComponents(*list, *go, path))
        return nullptr;
    // Only queued for now: the fields of an override may refer to objects further down the file,
    // and its path may lead to children that are added to this instance below.
    if (const Json* list = Member(entry, "overrides")) {
        if (!list->is_array()) {
            Fail(path, "\"overrides\" must be an array");
            return nullptr;
        }
        for (const Json& o : *list)
            overrides_.push_back({go, &o, path});
    }
    if (const Json* list = Member(entry, "children")) {
        if (!list->is_array()) {
            Fail(path, "\"children\" must be an array");
            return nullptr;
        }
        // A failed child ends the whole build, but the objects made so far stay attached under
        // their root for the caller to destroy.
        for (size_t i = 0; i < list->size(); ++i)
            if (!BuildObject((*list)[i], scene, &go->transform(), Indexed(path, "children", i),
                             depth + 1))
                return nullptr;
    }
    return go;
}

GameObject* SceneFileLoader::MakeObject(const Json& entry, Scene& scene, Transform* parent,
                                        const std::string& where) {
    if (!Count(1, where))
        return nullptr;
    const Json* name = Member(entry, "name");
    if (name && !name->is_string()) {
        Fail(where, "\"name\" must be a string");
        return nullptr;
    }
    World& world = World::Current();
    GameObject* go = nullptr;
    if (const Json* tmpl = Member(entry, "template")) {
        if (!tmpl->is_string()) {
            Fail(where, "\"template\" must be a path");
            return nullptr;
        }
        std::string error;
        // May build another file with a loader of its own, if the template is not cached yet. That
        // loader has its own counts and error, so its message is passed on here.
        GameObject* root =
            world.Service<TemplateStore>().Load(tmpl->get_ref<const std::string&>(), error);
        if (!root) {
            Fail(where, error);
            return nullptr;
        }
        // Copies count against the limit too: a short file must not make millions of objects.
        if (!Count(CountTree(*root), where))
            return nullptr;
        // The parent's scene is used for a child; `scene` matters only for top-level objects. A
        // "name" in the entry replaces the one copied from the template.
        go = parent ? world.Instantiate(*root, parent) : world.Instantiate(*root, scene);
        if (name)
            go->SetName(name->get<std::string>());
    } else {
        std::string n = name ? name->get<std::string>() : "GameObject";
        go = parent ? world.CreateGameObject(std::move(n), parent)
                    : world.CreateGameObject(std::move(n), scene);
    }
    // Recorded at once, before properties and children can fail, so that roots() also covers a
    // half-built object. Children are reached through their root.
    if (!parent)
        roots_.push_back(go);
    return go;
}

// A key that is absent leaves the value from creation or from the template copy. Values are set as
// they are read, so those before a bad one have already been applied.
bool SceneFileLoader::SetProperties(const Json& entry, GameObject& go, const std::string& where) {
    if (const Json* tag = Member(entry, "tag")) {
        if (!tag->is_string())
            return Fail(where, "\"tag\" must be a string");
        if (!Tags::IsKnown(tag->get_ref<const std::string&>()))
            return Fail(where, "unknown tag \"" + tag->get<std::string>() + "\"");
        go.SetTag(tag->get<std::string>());
    }
    if (const Json* layer = Member(entry, "layer")) {
        // Stays -1 for a value of the wrong kind, such as 2.5 or true, which then fails below like
        // an unknown name. The range is tested on 64 bits before narrowing, or 4294967297 could
        // turn into layer 1.
        int index = -1;
        if (layer->is_string())
            index = Layers::NameToLayer(layer->get_ref<const std::string&>());
        else if (layer->is_number_integer() && layer->get<int64_t>() >= 0 &&
                 layer->get<int64_t>() < 32)
            index = int(layer->get<int64_t>());
        if (index < 0)
            return Fail(where, "\"layer\" must be a layer name or a number from 0 to 31, not " +
                                   DumpJson(*layer));
        go.SetLayer(index);
    }
    if (const Json* active = Member(entry, "active")) {
        if (!active->is_boolean())
            return Fail(where, "\"active\" must be true or false");
        go.SetActive(active->get<bool>());
    }
    Vector3 v;
    struct Part {
        const char* key;
        void (Transform::*set)(Vector3);
    };
    // The three vectors differ only in key and setter, so a table of member pointers drives one
    // loop. The values are local, relative to the parent, and the rotation is in Euler angles.
    for (Part p : {Part{"position", &Transform::SetLocalPosition},
                   Part{"rotation", &Transform::SetLocalEulerAngles},
                   Part{"scale", &Transform::SetLocalScale}})
        if (const Json* j = Member(entry, p.key)) {
            if (!ReadVector3(*j, v))
                return Fail(where, std::string("\"") + p.key + "\" must be an array of 3 numbers");
            (go.transform().*p.set)(v);
        }
    return true;
}

bool SceneFileLoader::AddComponents(const Json& list, GameObject& go, const std::string& where) {
    if (!list.is_array())
        return Fail(where, "\"components\" must be an array");
    for (const Json& entry : list)
        if (!AddComponent(entry, go, where))
            return false;
    return true;
}

// The entry is checked in full before the component is made, so a malformed one adds nothing.
// Field values are the exception: they are queued and checked in the second pass.
bool SceneFileLoader::AddComponent(const Json& entry, GameObject& go, const std::string& where) {
    if (!Count(1, where))
        return false;
    if (!CheckKeys(entry, {"type", "enabled", "fields"}, where))
        return false;
    const Json* typeName = Member(entry, "type");
    if (!typeName || !typeName->is_string())
        return Fail(where, "a component needs \"type\": name");
    const ComponentType* type = TypeRegistry::Find(typeName->get_ref<const std::string&>());
    if (!type)
        return Fail(where, "unknown component type \"" + typeName->get<std::string>() + "\"");
    const Json* enabled = Member(entry, "enabled");
    if (enabled && !enabled->is_boolean())
        return Fail(where, type->name + ": \"enabled\" must be true or false");
    const Json* fields = Member(entry, "fields");
    if (fields && !fields->is_object())
        return Fail(where, type->name + ": \"fields\" must be an object");
    Component* c = go.AddComponent(*type);
    if (enabled)
        c->SetEnabled(enabled->get<bool>());
    // Applying these now would break references to objects that come later in the file.
    if (fields)
        fields_.push_back({c, fields, where});
    return true;
}

// The reader gets this loader so that it can look up paths with Find. Its error is prefixed with
// the component type, then the object's path and the file.
bool SceneFileLoader::ApplyFields(Component& c, const Json& fields, const std::string& where) {
    SceneFieldReader reader(*this);
    ComponentFields access(c);
    if (!reader.Apply(fields, access))
        return Fail(where, c.type().name + "." + reader.error());
    return true;
}

bool SceneFileLoader::ApplyOverride(const PendingOverride& o) {
    const Json& entry = *o.entry;
    if (!CheckKeys(entry, {"path", "active", "component", "enabled", "fields"}, o.where))
        return false;
    GameObject* target = o.instance;
    // The path is relative to the instance and leaves out its name; without one the override
    // applies to the instance's root. A path that is not a string fails like one that is not
    // found.
    if (const Json* path = Member(entry, "path")) {
        Transform* t = path->is_string()
                           ? o.instance->transform().Find(path->get_ref<const std::string&>())
                           : nullptr;
        if (!t)
            return Fail(o.where, "override: no object " + DumpJson(*path) + " in the instance");
        target = &t->gameObject();
    }
    std::string where = target->path();
    if (const Json* active = Member(entry, "active")) {
        if (!active->is_boolean())
            return Fail(where, "override: \"active\" must be true or false");
        target->SetActive(active->get<bool>());
    }
    const Json* typeName = Member(entry, "component");
    // An override without "component" can only switch the object on or off, so "enabled" or
    // "fields" would have nothing to act on.
    if (!typeName)
        return entry.contains("enabled") || entry.contains("fields")
                   ? Fail(where, "override: \"enabled\" and \"fields\" need \"component\"")
                   : true;
    const ComponentType* type = typeName->is_string()
                                    ? TypeRegistry::Find(typeName->get_ref<const std::string&>())
                                    : nullptr;
    if (!type)
        return Fail(where, "override: unknown component type " + DumpJson(*typeName));
    Component* c = nullptr;
    // Takes the first component of exactly this type. An override changes existing components and
    // does not add one.
    for (const auto& each : target->components())
        if (&each->type() == type) {
            c = each.get();
            break;
        }
    if (!c)
        return Fail(where, "override: no " + type->name + " on this object");
    if (const Json* enabled = Member(entry, "enabled")) {
        if (!enabled->is_boolean())
            return Fail(where, type->name + ": \"enabled\" must be true or false");
        c->SetEnabled(enabled->get<bool>());
    }
    const Json* fields = Member(entry, "fields");
    if (fields && !fields->is_object())
        return Fail(where, type->name + ": \"fields\" must be an object");
    return !fields || ApplyFields(*c, *fields, where);
}

// For "Level/Door/Handle" the first part "Level" picks the roots and "Door/Handle" is searched
// below each. Without a slash the whole path is the name and the first such root is returned.
GameObject* SceneFileLoader::Find(std::string_view path) const {
    size_t slash = path.find('/');
    auto named = rootsByName_.find(std::string(path.substr(0, slash)));
    if (named == rootsByName_.end())
        return nullptr;
    // Top-level names may repeat. The roots are tried in file order, so if just the second "Level"
    // has a "Door", "Level/Door" still finds it.
    for (GameObject* root : named->second) {
        if (slash == std::string_view::npos)
            return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1)))
            return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
