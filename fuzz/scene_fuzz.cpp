// Loads the input as a scene file into a fresh World, wakes it and runs a frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRef.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/SceneFile.h"

namespace {
enum class Shade { Red, Green, Blue };
}  // namespace

// A specialization cannot sit inside the unnamed namespace, so that namespace is closed before
// this and opened again after it.
template <>
struct engine::EnumNames<Shade> {
    static constexpr const char* const list[] = {"Red", "Green", "Blue"};
    static constexpr std::span<const char* const> names{list};
};

namespace {

using namespace engine;

// Used both as a list element and as the record behind an AssetRef.
struct Tally {
    int32_t count = 0;
    std::vector<float> values;
    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("values", values);
    }
};

// Its operations take a bool, a float and nothing, so bindings of each shape have something to
// call.
struct Lamp : Component {
    bool on = false;
    float level = 0;
    void Switch(bool b) { on = b; }
    void Dim(float f) { level = f; }
    void Reset() { on = false; }
    static void Operations(auto& r) {
        r("Switch", &Lamp::Switch);
        r("Dim", &Lamp::Dim);
        r("Reset", &Lamp::Reset);
    }
    template <class V>
    void Fields(V& v) {
        v("on", on);
        v("level", level);
    }
};

// Mixes plain values, an enum, references, nested lists, an event and an asset reference, so that
// one component takes the loader through many kinds of field.
struct Gadget : Component {
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    Shade shade = Shade::Red;
    Ref<GameObject> target;
    Ref<Lamp> lamp;
    std::vector<int32_t> numbers;
    std::vector<Ref<GameObject>> others;
    std::vector<Tally> tallies;
    Event<bool> onToggle;
    AssetRef<Tally> record;
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("shade", shade);
        v("target", target);
        v("lamp", lamp);
        v("numbers", numbers);
        v("others", others);
        v("tallies", tallies);
        v("onToggle", onToggle);
        v("record", record);
    }
    // Exercise what was loaded once the scene is live.
    void Start() override {
        // Runs whatever bindings the input gave the event, with the opposite of the loaded flag.
        onToggle.Invoke(!flag);
        // The input may leave the target empty, or point it at this very object.
        if (GameObject* t = target.get())
            t->SetActive(!t->activeSelf());
    }
};

// Returns a value only so that it can initialise a static. The types must be registered before the
// first scene is loaded.
bool Setup() {
    Log::SetEcho(false);
    TypeRegistry::Register<Lamp>("Lamp");
    TypeRegistry::Register<Gadget>("Gadget");
    AssetRoot::Set(CARPARK_FUZZ_ASSETS);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process; later inputs reuse the registered types and the asset root.
    static bool ready = Setup();
    (void)ready;
    // Declared outside the block below because the scene's loader captures it by reference, so it
    // has to outlive the World.
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        // The block destroys the World before the log is cleared, so messages from its teardown go
        // too.
        World world;
        world.scenes().SetBuildList({{"Fuzz", [&text](Scene& scene) {
                                          // The message is dropped: a refused scene is an ordinary
                                          // result for random input.
                                          std::string error;
                                          return LoadSceneText(text, "fuzz.json", scene, error);
                                      }}});
        world.scenes().LoadSceneNow(0);
        world.Step(1.0 / 60.0);
        // The second step runs on whatever state the first one left, including objects switched on
        // or off by Start.
        world.Step(1.0 / 60.0);
    }
    Log::Clear();
    return 0;
}
