/*
 * Finds the screen point at which a player could press an object or a button, or else the reason
 * why there is none. Objects are projected through the main camera, while buttons are placed
 * through their canvas and must also be the top element at their centre. ResolveScriptTarget finds
 * an object by path in the active scene, applies the matching check and words a failure as a
 * sentence.
 */
#include "tools/autoplay/ScreenPoints.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace autoplay {
namespace {

Reach Unreachable(const char* why) {
    return {std::nullopt, why};
}

// The edges count as inside, so on a screen 1080 wide both x = 0 and x = 1080 pass.
bool OnScreen(engine::Vector2 point) {
    const engine::World& world = engine::World::Current();
    return point.x >= 0 && point.y >= 0 && point.x <= float(world.screenWidth()) &&
           point.y <= float(world.screenHeight());
}

// Climbs the parents from the object itself, so an object counts as being under itself.
bool AtOrUnder(const engine::GameObject& object, const engine::GameObject& top) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &top)
            return true;
    return false;
}

}  // namespace

Reach ReachObject(const engine::GameObject& object) {
    if (!object.activeInHierarchy())
        return Unreachable("is inactive");
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return Unreachable("is seen by no main camera");
    const engine::Vector3 s = camera->WorldToScreenPoint(object.transform().position());
    // A point behind the camera can still project to x and y within the screen, so depth is tested
    // first.
    if (s.z <= 0)
        return Unreachable("is behind the camera");
    if (!OnScreen({s.x, s.y}))
        return Unreachable("is off the screen");
    // Aims at the object's own position and, unlike ReachButton, does not test whether something
    // covers it.
    return {engine::Vector2{s.x, s.y}};
}

Reach ReachButton(const engine::Button& button) {
    if (!button.isActiveAndEnabled())
        return Unreachable("is inactive");
    if (!button.interactable)
        return Unreachable("is not interactable");
    // Without a target graphic, the one on the button's own object decides whether the button can
    // be seen.
    const engine::Graphic* graphic = button.targetGraphic.get();
    if (!graphic)
        graphic = button.GetComponent<engine::Graphic>();
    // Full transparency counts as not drawn, even when the graphic is enabled.
    if (!graphic || !graphic->isActiveAndEnabled() || graphic->drawColor().a <= 0)
        return Unreachable("is not drawn");
    auto* rect = button.GetComponent<engine::RectTransform>();
    auto* canvas = button.GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas)
        return Unreachable("has no rectangle on a canvas");
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal, so their mean is the centre: (0, 0) and (200, 100) give (100,
    // 50).
    const engine::Vector2 centre = engine::RectTransformUtility::WorldToScreenPoint(
        canvas->eventCamera(), (corners[0] + corners[2]) * 0.5f);
    if (!OnScreen(centre))
        return Unreachable("is off the screen");
    const engine::Graphic* top =
        engine::World::Current().Service<engine::EventSystem>().Raycast(centre);
    // The topmost hit may be a child of the button, such as its label, so anything below the
    // button in the hierarchy is accepted.
    if (!top || !AtOrUnder(top->gameObject(), button.gameObject()))
        return Unreachable("is covered by another element");
    return {centre};
}

std::optional<engine::Vector2> ResolveScriptTarget(engine::ScriptTarget kind, std::string_view path,
                                                   std::string& why) {
    engine::Scene* scene = engine::World::Current().scenes().activeScene();
    engine::GameObject* object = scene ? scene->Find(path) : nullptr;
    if (!object) {
        why = "there is no such object";
        return std::nullopt;
    }
    Reach reach;
    if (kind == engine::ScriptTarget::Object) {
        reach = ReachObject(*object);
    } else if (const auto* button = object->GetComponent<engine::Button>()) {
        reach = ReachButton(*button);
    } else {
        reach = Unreachable("is no button");
    }
    // The reasons are written to follow "it", as in "it is off the screen". On success why is left
    // as the caller passed it.
    if (!reach.point)
        why = std::string("it ") + reach.why;
    return reach.point;
}

}  // namespace autoplay
