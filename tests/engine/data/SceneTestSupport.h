/*
 * Supplies scene tests with small component types whose fields and operations are exposed by name,
 * and with a gtest fixture that gives each test its own asset folder. A visitor handed to Fields
 * receives every listed member by reference together with its name. The fixture registers the
 * types, then points the shared asset root at a new temporary folder, and puts the old root back
 * at the end. A test writes its files first, lists them as scenes, loads one, and then looks up
 * objects by path in the active scene.
 */
#pragma once
// Test-only component types and a fresh asset folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/AssetRef.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/SceneFile.h"
#include "tests/support/Support.h"

namespace scene_test {

using namespace engine;

enum class Mode { Walk, Drive, Fly };

}  // namespace scene_test

template <>
struct engine::EnumNames<scene_test::Mode> {
    // The strings stand in the order of the enumerators, so each string's index equals its
    // enumerator's value: 0 Walk, 1 Drive, 2 Fly. A new mode needs its name at the same position.
    static constexpr const char* const list[] = {"Walk", "Drive", "Fly"};
    static constexpr std::span<const char* const> names{list};
};

namespace scene_test {

using namespace engine;

struct Config {
    int32_t lives = 3;
    std::vector<float> prices;
    template <class V>
    void Fields(V& v) {
        v("lives", lives);
        v("prices", prices);
    }
};

struct Probe : Component {
    int pings = 0;
    bool flag = false;
    float speed = 0;
    void Ping() { ++pings; }
    void SetFlag(bool b) { flag = b; }
    void SetSpeed(float s) { speed = s; }
    // Hands out member function pointers by name. The three signatures differ on purpose: no
    // argument, a bool and a float.
    static void Operations(auto& r) {
        r("Ping", &Probe::Ping);
        r("SetFlag", &Probe::SetFlag);
        r("SetSpeed", &Probe::SetSpeed);
    }
};

struct Stop {
    float wait = 0;
    Ref<GameObject> at;
    template <class V>
    void Fields(V& v) {
        v("wait", wait);
        v("at", at);
    }
};

struct Mover : Component {
    bool on = false;
    int32_t count = 0;
    float speed = 1;
    double ratio = 0;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Mode mode = Mode::Walk;
    std::vector<float> steps;
    std::vector<Stop> stops;
    std::shared_ptr<Config> shared;
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<GameObject>> others;
    Event<bool> onToggle;
    Event<> onClick;
    AssetRef<Config> config;
    template <class V>
    void Fields(V& v) {
        v("on", on);
        v("count", count);
        v("speed", speed);
        v("ratio", ratio);
        v("label", label);
        v("size", size);
        v("offset", offset);
        v("turn", turn);
        v("tint", tint);
        v("mode", mode);
        v("steps", steps);
        v("stops", stops);
        v("shared", shared);
        v("target", target);
        v("probe", probe);
        v("others", others);
        v("onToggle", onToggle);
        v("onClick", onClick);
        v("config", config);
    }
};

inline void RegisterTestTypes() {
    TypeRegistry::Register<Probe>("Probe");
    TypeRegistry::Register<Mover>("Mover");
}

// A world and an empty asset folder of its own.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string, and afterwards it holds the real folder name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "carpark-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Read before the next line replaces it, since TearDown needs the earlier root to restore.
        defaultRoot = AssetRoot::Dir();
        AssetRoot::Set(root);
        Log::Clear();
    }
    void TearDown() override {
        AssetRoot::Set(defaultRoot);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path full = std::filesystem::path(root) / path;
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be loaded as soon as Write returns.
        std::ofstream(full) << text;
    }
    // Makes the files the build list: scene 0 is empty, then one scene per path.
    void UseScenes(std::vector<std::string> paths) {
        // The empty scene takes index 0, so the first path given is scene 1. Each loader captures
        // its path by value because it runs after this loop has ended.
        std::vector<SceneSource> list{{"Empty", [](Scene&) { return true; }}};
        for (const std::string& p : paths)
            list.push_back({p, [p](Scene& s) { return LoadSceneFile(p, s); }});
        world().scenes().SetBuildList(std::move(list));
        ASSERT_TRUE(world().scenes().LoadSceneNow(0));
    }
    World& world() { return h.world(); }
    GameObject* Find(std::string_view path) { return world().scenes().activeScene()->Find(path); }
    template <class T>
    T* Get(std::string_view path) {
        // A path that finds no object gives null instead of a dereference, so tests should assert
        // on the result before using it.
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    std::string root, defaultRoot;
    testing_support::WorldHarness h;
};

}  // namespace scene_test
