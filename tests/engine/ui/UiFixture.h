/*
 * Gives UI tests a world with one canvas already made, helpers that build widgets and buttons on
 * it, and pointer calls that take screen points. Clicked buttons add their names to a shared list,
 * in click order. Pointer events wait in the input queue until a frame is stepped, so each gesture
 * helper queues first and steps after.
 */
#pragma once
// A world with a portrait screen, an overlay canvas and scripted pointer input.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/Support.h"

namespace ui_test {

using namespace engine;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        RegisterUiTypes();
        // The centre of this screen is (540, 960), which is where a widget at position (0, 0) on
        // the canvas is tapped.
        h.world().SetScreen(1080, 1920, 420);
        canvas = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const char* name, int sortingOrder) {
        GameObject* go = h.world().CreateGameObject(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<CanvasScaler>();
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A centred widget with an image, `size` canvas units wide and high, at `position` from the
    // centre of its parent.
    GameObject* MakeWidget(const char* name, Component& parent, Vector2 position, Vector2 size) {
        GameObject* go = h.world().CreateGameObject(name, &parent.transform());
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        rt->Refresh();
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const char* name, Component& parent, Vector2 position, Vector2 size) {
        Button* b = MakeWidget(name, parent, position, size)->AddComponent<Button>();
        // The lambda keeps the bare `name` pointer and reads it at click time, so the name must
        // outlive the button, as string literals do. Each listener gets its own tag.
        b->onClick.AddListener(nullptr, clicksTag++, [this, name] { clicks.push_back(name); });
        return b;
    }

    void Queue(PointerAction action, Vector2 at) { h.world().input().Queue({action, at}); }
    void MoveTo(Vector2 at) {
        Queue(PointerAction::Move, at);
        h.Step();
    }
    void Press(Vector2 at) {
        Queue(PointerAction::Press, at);
        h.Step();
    }
    void Release(Vector2 at) {
        Queue(PointerAction::Release, at);
        h.Step();
    }
    void Tap(Vector2 at) {
        // Both events are queued before the single step, so press and release fall in the same
        // frame.
        Queue(PointerAction::Press, at);
        Queue(PointerAction::Release, at);
        h.Step();
    }

    testing_support::WorldHarness h;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
    int clicksTag = 0;
};

}  // namespace ui_test
