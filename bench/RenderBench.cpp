// The desktop renderer in a hidden window (run under xvfb-run; Mesa's software GL there):
// time from nothing to the first frame on screen, and the frame of a busy car park (40 cars,
// 8 guards, 12 areas with their signs, the HUD), with its draw calls.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LookAtConstraint.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

namespace {

// Cars pick from this by c % 6, so the modulus in BuildCarPark must follow the length of this
// list; cars 0 and 6 are both red.
constexpr const char* CAR_PAINTS[] = {"CarRed",   "CarBlue",   "CarYellow",
                                      "CarWhite", "CarPurple", "CarOrange"};

// The material name also names the object. The callers pass radius 0 for planes and boxes, and an
// empty size for the sphere, which is given by its radius alone.
void Shape(World& w, Transform* parent, MeshShape shape, Vector3 size, float radius,
           const char* material, Vector3 at) {
    GameObject* go = w.CreateGameObject(material, parent);
    go->transform().SetLocalPosition(at);
    MeshFilter* f = go->AddComponent<MeshFilter>();
    f->shape = shape;
    f->size = size;
    f->radius = radius;
    go->AddComponent<MeshRenderer>()->material = material;
}

// One point serves as both anchors and as the pivot, so the element hangs from that point of its
// parent: {0.5, 1} with an offset of {0, -48} sits 48 units below the top centre.
GameObject* Rect(World& w, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size) {
    GameObject* go = w.CreateGameObject("rect", parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return go;
}

// Rect makes a centred element of zero size; spreading its anchors to the parent's corners then
// makes that zero size mean "as large as the parent", so the text fills its panel or button.
void Label(World& w, Transform* parent, const char* text, int size, Color color) {
    GameObject* go = Rect(w, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
}

Image* Panel(GameObject* go, Color color, float radius) {
    Image* i = go->AddComponent<Image>();
    i->color = color;
    i->cornerRadius = radius;
    return i;
}

// The HUD, ground, camera and sun are built either way; busy adds the areas, cars and guards. A
// busy park has 2 ground shapes, 12 areas, 40 cars of 6 shapes and 8 guards of 3, which makes 278
// mesh renderers.
void BuildCarPark(World& w, bool busy) {
    GameObject* cam = w.CreateGameObject("camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPositionAndRotation({0, 26, -16}, Quaternion::Euler(52, 0, 0));
    cam->AddComponent<Camera>()->fieldOfView = 45;
    GameObject* sun = w.CreateGameObject("sun");
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>();
    sun->AddComponent<RenderSettings>();
    Shape(w, nullptr, MeshShape::Plane, {80, 1, 80}, 0, "Grass", {});
    // Lifted by half its thickness, which keeps its top out of the plane of the grass.
    Shape(w, nullptr, MeshShape::Box, {60, 0.02f, 5}, 0, "Asphalt", {0, 0.01f, 0});
    if (busy) {
        for (int a = 0; a < 12; ++a) {
            // Two rows of six, 3.2 apart: area 7 is column 1 of the second row, at x = 3.2 - 8 =
            // -4.8 and z = -6.
            float x = float(a % 6) * 3.2f - 8, z = a < 6 ? 6.0f : -6.0f;
            Shape(w, nullptr, MeshShape::Box, {2.8f, 0.02f, 4.6f}, 0,
                  a % 4 == 3 ? "BayElectric" : "BayStandard", {x, 0.02f, z});
            GameObject* sign = Rect(w, nullptr, {0.5f, 0.5f}, {}, {300, 120});
            sign->transform().SetPosition({x, 3, z});
            // Brings the 300 by 120 canvas units down to 3 by 1.2 world units, about the width of
            // an area.
            sign->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
            sign->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
            // The sign's only source is the camera object, so the camera has to be made before the
            // signs.
            sign->AddComponent<LookAtConstraint>()->AddSource({cam, 1});
            Panel(sign, Color::white(), 40);
            Label(w, &sign->transform(), "$250", 70, Color{0.12f, 0.15f, 0.2f, 1});
        }
        for (int c = 0; c < 40; ++c) {
            GameObject* car = w.CreateGameObject("car");
            // Ten cars to a row. The division c / 10 is on integers and gives the row: car 27 is
            // column 7 of row 2, at x = 18.2 - 12 = 6.2 and z = 10 - 8 = 2.
            car->transform().SetPosition({float(c % 10) * 2.6f - 12, 0, float(c / 10) * 5 - 8});
            const char* paint = CAR_PAINTS[c % 6];
            Shape(w, &car->transform(), MeshShape::RoundedBox, {1.7f, 0.6f, 3.4f}, 0.25f, paint,
                  {0, 0.45f, 0});
            Shape(w, &car->transform(), MeshShape::RoundedBox, {1.4f, 0.5f, 1.8f}, 0.2f, "CarGlass",
                  {0, 0.95f, -0.2f});
            // The low bit of k picks the side and the high bit the end: k = 0 is at (-0.8, -1.1)
            // and k = 3 at (0.8, 1.1) in x and z.
            for (int k = 0; k < 4; ++k)
                Shape(w, &car->transform(), MeshShape::Cylinder, {0.3f, 0.3f, 0.3f}, 0.3f, "Tyre",
                      {k % 2 ? 0.8f : -0.8f, 0.3f, k / 2 ? 1.1f : -1.1f});
        }
        for (int g = 0; g < 8; ++g) {
            GameObject* guard = w.CreateGameObject("guard");
            // A line from x = -6 to 4.5, between the camera at z = -16 and the nearest row of cars
            // at z = -8.
            guard->transform().SetPosition({float(g) * 1.5f - 6, 0, -11});
            Shape(w, &guard->transform(), MeshShape::Capsule, {0.4f, 0.9f, 0.4f}, 0.16f,
                  "GuardTrousers", {0, 0.45f, 0});
            Shape(w, &guard->transform(), MeshShape::RoundedBox, {0.55f, 0.6f, 0.36f}, 0.12f,
                  "GuardVest", {0, 1.15f, 0});
            Shape(w, &guard->transform(), MeshShape::Sphere, {}, 0.22f, "GuardSkin", {0, 1.65f, 0});
        }
    }
    GameObject* hud = w.CreateGameObject("hud");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<CanvasScaler>();
    hud->AddComponent<Canvas>();
    GameObject* money = Rect(w, &hud->transform(), {0.5f, 1}, {0, -48}, {420, 120});
    Panel(money, Color::white(), 60);
    Label(w, &money->transform(), "$1,250", 64, Color{0.12f, 0.15f, 0.2f, 1});
    GameObject* panel = Rect(w, &hud->transform(), {0.5f, 0}, {0, 40}, {1000, 460});
    Panel(panel, Color::white(), 56);
    for (int b = 0; b < 3; ++b) {
        // The offsets are -315, 0 and 315; with a width of 290 that leaves gaps of 25, and the
        // outer edges at 460 stay inside the panel's half width of 500.
        GameObject* button =
            Rect(w, &panel->transform(), {0.5f, 0.5f}, {float(b - 1) * 315, -40}, {290, 280});
        Panel(button, Color{0.24f, 0.86f, 0.52f, 1}, 36);
        Label(w, &button->transform(), "Guard\n$120", 52, Color::white());
    }
}

// A hidden window, the renderer and the font: what the game makes before its first frame.
struct Desktop {
    // Members are destroyed in reverse order, so the render system goes before the font, the
    // renderer and the window with its GL context. Keep the window first.
    GlfwWindow window;
    GlRenderer renderer;
    FontAtlas font;
    std::unique_ptr<RenderSystem> render;

    // The chain stops at the first failure, so the renderer starts only once the window has
    // opened, and render stays null unless all three steps succeed.
    bool Open(World& world) {
        WindowOptions options;
        options.visible = false;
        std::string error;
        if (!window.Open(options, world.input()) || !renderer.Init() ||
            !font.Load("fonts/Quicksand-Bold.ttf", error))
            return false;
        render = std::make_unique<RenderSystem>(world, renderer);
        world.SetScreen(window.framebufferWidth(), window.framebufferHeight(), 96);
        return render->Init(font);
    }
};

// On false the state is already marked as skipped, and the caller must return without entering its
// loop. The material and font paths are relative, so the benchmark depends on its working
// directory.
bool Setup(benchmark::State& state) {
    RegisterEngineTypes();
    std::string error;
    if (!LoadMaterials("materials.json", error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_TimeToFirstFrame(benchmark::State& state) {
    if (!Setup(state))
        return;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        Desktop desktop;
        if (!desktop.Open(*world)) {
            state.SkipWithError("no window with GL ES 3 here (run under xvfb-run)");
            return;
        }
        BuildCarPark(*world, false);
        world->Step(1.0 / 60);
        // Waits for the GL work to complete; otherwise the clock could stop with drawing commands
        // still queued.
        glFinish();
        desktop.window.SwapBuffers();
        // The render system was built on the world and the renderer, so it goes first. The world
        // follows while the window is still open, and the rest of desktop goes at the end of the
        // pass, so the next one starts from nothing.
        desktop.render.reset();
        world.reset();
    }
}
// Wall-clock time is used because CPU time would miss waiting, such as in glFinish.
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BusyFrame(benchmark::State& state) {
    if (!Setup(state))
        return;
    // Declared before desktop so that it is destroyed after the render system that refers to it.
    World world;
    Desktop desktop;
    if (!desktop.Open(world)) {
        state.SkipWithError("no window with GL ES 3 here (run under xvfb-run)");
        return;
    }
    BuildCarPark(world, true);
    // Warm up: buffers reach their size, and Mesa compiles its shader variants (with LLVM, whose
    // allocations would count here).
    for (int i = 0; i < 10; ++i)
        world.Step(1.0 / 60);
    // Read after the warm-up, so the difference covers only the measured frames.
    long before = testing_support::AllocationCount();
    for (auto _ : state) {
        world.Step(1.0 / 60);
        glFinish();
    }
    // Ours only: the C++ allocations of a frame (the driver allocates with malloc).
    state.counters["allocationsPerFrame"] =
        double(testing_support::AllocationCount() - before) / double(state.iterations());
    // Unlike the allocations, these are not divided by the iterations: they are the figures
    // standing after the last frame.
    state.counters["drawCalls"] = desktop.render->drawCalls();
    state.counters["objects"] = desktop.renderer.stats().instances;
    state.counters["triangles"] = desktop.renderer.stats().triangles;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
