// Pins the order of one frame.
#include <gtest/gtest.h>

#include "engine/core/Coroutine.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

// Shared by the frame systems and the Tracer, and not tied to any one world, so the test clears it
// before each stretch it compares.
std::vector<std::string> g_trace;

struct TraceSystem : FrameSystem {
    std::string name;
    explicit TraceSystem(std::string n) : name(std::move(n)) {}
    void Step() override { g_trace.push_back(name); }
};

struct Tracer : Component {
    void Awake() override { g_trace.push_back("Awake"); }
    void OnEnable() override { g_trace.push_back("OnEnable"); }
    void Start() override {
        g_trace.push_back("Start");
        StartCoroutine(Routine());
    }
    void Update() override {
        g_trace.push_back("Update");
        // Destroying the object in its second Update lets the same frame show that the routine,
        // LateUpdate and the end-of-frame wait still run before OnDisable and OnDestroy.
        if (++updates == 2)
            Destroy(&gameObject());
    }
    void LateUpdate() override { g_trace.push_back("LateUpdate"); }
    void OnDisable() override { g_trace.push_back("OnDisable"); }
    void OnDestroy() override { g_trace.push_back("OnDestroy"); }
    Coroutine Routine() {
        // Start begins the routine in the first frame, so this wait ends in the second, after
        // Update. The next wait then ends in that same frame, after render.
        co_await WaitForNextFrame{};
        g_trace.push_back("routine");
        co_await WaitForEndOfFrame{};
        g_trace.push_back("end of frame");
    }
    int updates = 0;
};

}  // namespace

TEST(FrameOrder, StepsRunInTheDocumentedOrder) {
    testing_support::WorldHarness h;
    TraceSystem physics("physics"), pointer("pointer"), tweens("tweens"), animation("animation"),
        render("render");
    // The systems are added in the reverse of their running order, so the expected trace can come
    // only from the phases and not from the order of registration.
    h.world().AddFrameSystem(FramePhase::Render, &render);
    h.world().AddFrameSystem(FramePhase::Animation, &animation);
    h.world().AddFrameSystem(FramePhase::Tweens, &tweens);
    h.world().AddFrameSystem(FramePhase::Pointer, &pointer);
    h.world().AddFrameSystem(FramePhase::Physics, &physics);
    h.SetScenes(
        {[](Scene&) {},
         [](Scene& s) { World::Current().CreateGameObject("t", s)->AddComponent<Tracer>(); }});
    h.world().scenes().LoadSceneNow(0);
    g_trace.clear();
    // The queued change is carried out at the start of the next step, which puts Awake, OnEnable
    // and Start ahead of physics.
    h.world().scenes().LoadSceneAsync(1);
    EXPECT_TRUE(g_trace.empty()) << "the change waits for the next frame";
    h.Step();
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "physics", "pointer",
                                        "Update", "tweens", "animation", "LateUpdate", "render"}));
    g_trace.clear();
    h.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"physics", "pointer", "Update", "routine",
                                                 "tweens", "animation", "LateUpdate", "render",
                                                 "end of frame", "OnDisable", "OnDestroy"}));
}
