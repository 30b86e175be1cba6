#include "tools/autoplay/ScreenPoints.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace autoplay {

std::optional<engine::Vector2> ObjectScreenPoint(const engine::GameObject& object) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return std::nullopt;
    const engine::Vector3 s = camera->WorldToScreenPoint(object.transform().position());
    if (s.z <= 0)
        return std::nullopt;
    return engine::Vector2{s.x, s.y};
}

std::optional<engine::Vector2> ButtonScreenPoint(const engine::Button& button) {
    auto* rect = button.GetComponent<engine::RectTransform>();
    auto* canvas = button.GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas)
        return std::nullopt;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), centre);
}

std::optional<engine::Vector2> ResolveScriptTarget(engine::ScriptTarget kind,
                                                   std::string_view path) {
    engine::Scene* scene = engine::World::Current().scenes().activeScene();
    engine::GameObject* object = scene ? scene->Find(path) : nullptr;
    if (!object || !object->activeInHierarchy())
        return std::nullopt;
    if (kind == engine::ScriptTarget::Object)
        return ObjectScreenPoint(*object);
    const auto* button = object->GetComponent<engine::Button>();
    return button ? ButtonScreenPoint(*button) : std::nullopt;
}

}  // namespace autoplay
