#pragma once
// Builds the objects of one scene or template file. All objects are made first, then the fields are
// applied, so a reference may name an object further down the file.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

class SceneFileLoader {
public:
    // Guards against absurd files: nesting of children, and objects and components per file.
    static constexpr int MAX_DEPTH = 64;
    static constexpr size_t MAX_ENTRIES = 100000;

    // `file` names the file in errors.
    explicit SceneFileLoader(std::string file) : file_(std::move(file)) {}

    // Builds the file's top-level objects as roots of `scene` (not live). False on the first
    // error; the objects made so far are in roots() for the caller to destroy.
    bool Build(const Json& doc, Scene& scene);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // "file: object/path: Component.field: what is wrong".
    const std::string& error() const { return error_; }

    // An object of this file by path: a top-level name, then child names, joined by '/'. Valid once
    // all objects are made (while fields are applied).
    GameObject* Find(std::string_view path) const;

private:
    struct PendingFields {
        Component* component;
        const Json* fields;
        std::string where;
    };
    struct PendingOverride {
        GameObject* instance;
        const Json* entry;
        std::string where;
    };

    GameObject* BuildObject(const Json& entry, Scene& scene, Transform* parent,
                            const std::string& where, int depth);
    GameObject* MakeObject(const Json& entry, Scene& scene, Transform* parent,
                           const std::string& where);
    bool SetProperties(const Json& entry, GameObject& go, const std::string& where);
    bool AddComponents(const Json& list, GameObject& go, const std::string& where);
    bool AddComponent(const Json& entry, GameObject& go, const std::string& where);
    bool ApplyOverride(const PendingOverride& o);
    bool ApplyFields(Component& c, const Json& fields, const std::string& where);
    // Checks that `entry` is an object whose keys are all in `allowed`.
    bool CheckKeys(const Json& entry, std::initializer_list<std::string_view> allowed,
                   const std::string& where);
    // Counts `n` more objects and components against MAX_ENTRIES.
    bool Count(size_t n, const std::string& where);
    bool Fail(const std::string& where, std::string_view what);

    std::string file_;
    std::string error_;
    std::vector<GameObject*> roots_;
    // Top-level objects by name, in file order, once all are made.
    std::unordered_map<std::string, std::vector<GameObject*>> rootsByName_;
    std::vector<PendingFields> fields_;
    std::vector<PendingOverride> overrides_;
    size_t entries_ = 0;
};

}  // namespace engine
