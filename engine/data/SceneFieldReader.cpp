/*
 * Turns the JSON values of a component's fields into object references, event bindings and asset
 * references. Each reading method takes its value by name from the base reader, leaves the field
 * alone if it gets none, and reports a bad value through Fail. Object paths resolve through
 * file_.Find, so the loader must have made and indexed the file's objects first. Template paths go
 * to the TemplateStore of the current World, which may build another file on the spot.
 */
#include "engine/data/SceneFieldReader.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFileLoader.h"
#include "engine/data/TemplateStore.h"

namespace engine {
namespace {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "nothing";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "nothing";
}

// The cast drops the referenced type, so nothing here checks that `o` fits; callers test it
// against the RefKind first. Null clears the reference.
void Assign(RefBase& ref, Object* o) {
    static_cast<Ref<Object>&>(ref) = Ref<Object>(o);
}

// Null means either a missing key or a value that is not a string. The pointer leads into the JSON
// itself and lasts no longer than that document.
const std::string* StringAt(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

void SceneFieldReader::Reference(const char* name, RefBase& ref, const RefKind& kind) {
    const Json* j = Take(name);
    if (!j)
        return;
    // An explicit null clears the reference, whereas an absent field keeps its present value.
    if (j->is_null())
        return Assign(ref, nullptr);
    if (j->is_string()) {
        const std::string& path = j->get_ref<const std::string&>();
        GameObject* go = file_.Find(path);
        if (!go)
            return Fail(name, "no object \"" + path + "\" in this file");
        if (kind.isGameObject)
            return Assign(ref, go);
        // The first component that the kind accepts wins, so with several matches on one object
        // the order of components() decides.
        for (const auto& c : go->components())
            if (kind.accepts(c.get()))
                return Assign(ref, c.get());
        return Fail(name, "\"" + path + "\" has no " + kind.typeName);
    }
    const std::string* path = j->is_object() && j->size() == 1 ? StringAt(*j, "template") : nullptr;
    if (!path)
        return Fail(name, "expected an object path, {\"template\": path} or null");
    if (!kind.isGameObject)
        return Fail(name, std::string("a template is a GameObject, not a ") + kind.typeName);
    std::string error;
    // The reference points at the template's own root, not at a copy. A template that refers back
    // to one still being loaded is refused by Load as a cycle.
    GameObject* root = World::Current().Service<TemplateStore>().Load(*path, error);
    if (!root)
        return Fail(name, error);
    Assign(ref, root);
}

void SceneFieldReader::EventCalls(const char* name, std::vector<PersistentCall>& calls,
                                  ArgKind passes) {
    const Json* j = Take(name);
    if (!j)
        return;
    if (!j->is_array())
        return Fail(name, std::string("expected an array of bindings, not ") + JsonKindName(*j));
    if (j->size() > MAX_LIST_SIZE)
        return Fail(name, "too many bindings");
    // The list gets its full length first, then each binding fills its slot. If one fails, it and
    // those after it stay default-constructed.
    calls.assign(j->size(), PersistentCall{});
    for (size_t i = 0; i < j->size(); ++i)
        if (!Bind(name, (*j)[i], passes, calls[i]))
            return;
}

bool SceneFieldReader::Bind(const char* name, const Json& entry, ArgKind passes,
                            PersistentCall& call) {
    auto fail = [&](const std::string& what) {
        Fail(name, what);
        return false;
    };
    if (!entry.is_object())
        return fail("expected a binding {\"target\": path, \"method\": name}");
    for (const auto& [key, value] : entry.items())
        if (key != "target" && key != "component" && key != "method")
            return fail("binding: unknown key \"" + key + "\"");
    const std::string* target = StringAt(entry, "target");
    const std::string* method = StringAt(entry, "method");
    const std::string* component = StringAt(entry, "component");
    // A "component" of the wrong type has to fail here: StringAt gives null for it, and the code
    // below would take it for an absent key.
    if (!target || !method || (entry.contains("component") && !component))
        return fail(
            "a binding needs \"target\" and \"method\" as strings (\"component\" optional)");
    GameObject* go = file_.Find(*target);
    if (!go)
        return fail("no object \"" + *target + "\" in this file");
    Component* chosen = nullptr;
    const Operation* op = nullptr;
    if (component) {
        const ComponentType* type = TypeRegistry::Find(*component);
        if (!type)
            return fail("unknown component type \"" + *component + "\"");
        for (const auto& c : go->components())
            if (&c->type() == type) {
                chosen = c.get();
                break;
            }
        if (!chosen)
            return fail("\"" + *target + "\" has no " + *component);
        op = type->FindOperation(*method);
        if (!op)
            return fail(*component + " has no operation \"" + *method + "\"");
    } else {
        // Without a component name, the first component whose type has the operation is chosen.
        // `op` is overwritten on each turn, so it ends up null when none matched.
        for (const auto& c : go->components())
            if ((op = c->type().FindOperation(*method))) {
                chosen = c.get();
                break;
            }
        if (!op)
            return fail("no component of \"" + *target + "\" has an operation \"" + *method + "\"");
    }
    // An operation without an argument fits any event. Otherwise the kinds must be equal, with no
    // conversion: one that takes a float is refused by an event that passes an int.
    if (op->arg != ArgKind::None && op->arg != passes)
        return fail(chosen->type().name + "." + *method + " takes " + ArgKindName(op->arg) +
                    " but the event passes " + ArgKindName(passes));
    call.target = chosen;
    call.method = *method;
    call.op = op;
    return true;
}

void SceneFieldReader::Asset(const char* name, AssetRefBase& asset) {
    const Json* j = Take(name);
    if (!j)
        return;
    const std::string* path = j->is_object() && j->size() == 1 ? StringAt(*j, "asset") : nullptr;
    if (!path)
        return Fail(name, "expected {\"asset\": path}");
    if (asset.Bind(*path))
        return;
    const std::string& why = World::Current().Service<AssetStore>().lastError();
    Fail(name, why.empty() ? "asset \"" + *path + "\" did not load" : why);
}

}  // namespace engine
