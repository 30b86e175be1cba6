#pragma once
// The root of a set of interface objects: drawn straight over the screen, or placed in the world
// and seen through a camera. Its object carries the root RectTransform.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class CanvasScaler;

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
    // An overlay root covers the screen's safe area with its rectangle, so that a world position
    // on it is a screen position in pixels and edge-anchored pieces keep clear of notches and
    // rounded corners. Nothing to do in world space.
    void PlaceOnScreen();
    // Not inside another canvas: nested canvases are laid out and drawn as part of their root.
    bool isRoot() const;
    // The part of the screen inside the world's safe-area insets, in pixels.
    static Rect SafeArea();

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
    // Finds the scaler and the rectangle on this object again when the hierarchy changed since
    // they were found: every pointer step places an overlay root.
    void Find() const;

    int number_ = 0;
    mutable Ref<CanvasScaler> scaler_;
    mutable Ref<RectTransform> rect_;
    mutable uint64_t foundAt_ = 0;  // the hierarchy version they were found at
};

// The enabled canvases of a world, in order of enabling: what the renderer draws.
class CanvasList : public WorldService {
public:
    explicit CanvasList(World&) {}
    std::vector<Ref<Canvas>> canvases;
};

}  // namespace engine
