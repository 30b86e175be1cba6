#pragma once
// The root of a set of interface objects: drawn straight over the screen, or placed in the world
// and seen through a camera. Its object carries the root RectTransform.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
inline constexpr const char* RENDER_MODE_NAMES[] = {"ScreenSpaceOverlay", "WorldSpace"};
template <>
struct EnumNames<RenderMode> {
    static constexpr std::span<const char* const> names{RENDER_MODE_NAMES};
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // world space: the camera it is drawn for and hit through
    int sortingOrder = 0;     // higher draws on top

    // Screen pixels per canvas unit: from a CanvasScaler on this object, else 1.
    float scaleFactor() const;
    // The camera that sees this canvas: none for an overlay; else worldCamera, or the main camera.
    Camera* eventCamera() const;
    // An overlay root covers the screen with its rectangle, so that a world position on it is a
    // screen position in pixels. Nothing to do in world space.
    void PlaceOnScreen();

    template <class V>
    void Fields(V& v) {
        v("renderMode", renderMode);
        v("worldCamera", worldCamera);
        v("sortingOrder", sortingOrder);
    }

    // Counts enablings across the world: between canvases alike in all else, the later one is on
    // top.
    int number() const { return number_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int number_ = 0;
};

// The enabled canvases of a world, in order of enabling: what the renderer draws.
class CanvasList : public WorldService {
public:
    explicit CanvasList(World&) {}
    std::vector<Ref<Canvas>> canvases;
};

}  // namespace engine
