#pragma once
// A scene: a named tree of objects. Live scenes run; the template store holds copies' sources.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, bool live)
        : name_(std::move(name)), buildIndex_(buildIndex), live_(live) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Objects of a live scene get callbacks and are found by look-ups.
    bool live() const { return live_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // A root by name, or a path of names from a root joined by '/'.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class World;
    std::string name_;
    int buildIndex_;
    bool live_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
