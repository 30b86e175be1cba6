#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Calls `fn` on every live component of `go` that implements I.
template <class I, class Fn>
void Send(GameObject* go, Fn fn) {
    if (!go || !go->activeInHierarchy())
        return;
    const auto& components = go->components();
    for (size_t i = 0; i < components.size(); ++i) {  // a handler may add components
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled())
            continue;
        if (I* handler = dynamic_cast<I*>(c))
            fn(*handler);
    }
}

template <class I>
bool Handles(const GameObject& go) {
    for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            return true;
    return false;
}

// The first object at or above `go` with a live handler of I: events bubble up to it.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (Handles<I>(t->gameObject()))
            return &t->gameObject();
    return nullptr;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(),
                       [go](const Ref<GameObject>& r) { return r == go; });
}

struct Hit {
    Graphic* graphic = nullptr;
    bool overlay = false;
    int sortingOrder = 0;
    float distance = 0;
    // Whether this hit lies above `o` (ties go to this one, the later canvas).
    bool Above(const Hit& o) const {
        if (!o.graphic)
            return true;
        if (overlay != o.overlay)
            return overlay;
        if (sortingOrder != o.sortingOrder)
            return sortingOrder > o.sortingOrder;
        return overlay || distance <= o.distance;
    }
};

// Depth first in drawing order, so the last graphic hit is the topmost. Canvases below this one are
// visited on their own.
void RaycastTree(const Transform& t, const Canvas& canvas, Vector2 screen, const Camera* camera,
                 Hit& hit) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy())
        return;
    for (const auto& c : go.components()) {
        if (auto* other = dynamic_cast<Canvas*>(c.get()); other && other != &canvas) {
            if (other->isActiveAndEnabled())
                return;
            continue;
        }
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled())
            continue;
        Vector3 world;
        if (!g->Raycast(screen, camera, world))
            continue;
        // Panels seen from behind are not hit.
        if (camera && Vector3::Dot(camera->transform().forward(), g->transform().forward()) <= 0)
            continue;
        hit.graphic = g;
        hit.distance = camera ? Vector3::Distance(camera->transform().position(), world) : 0;
    }
    for (const Transform* child : t.children())
        RaycastTree(*child, canvas, screen, camera, hit);
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    world_.AddFrameSystem(FramePhase::Pointer, this);
}

EventSystem::~EventSystem() {
    world_.RemoveFrameSystem(FramePhase::Pointer, this);
}

bool EventSystem::IsPointerOverUI() {
    World* w = World::CurrentOrNull();
    return w && w->Service<EventSystem>().pointerTarget() != nullptr;
}

void EventSystem::AddCanvas(Canvas& canvas) {
    canvases_.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c == &canvas || !c; });
}

Graphic* EventSystem::Raycast(Vector2 screen) const {
    Hit best;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (!canvas || !canvas->isActiveAndEnabled())
            continue;
        const Camera* camera = canvas->eventCamera();
        bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        if (!overlay && !camera)
            continue;
        Hit hit{nullptr, overlay, canvas->sortingOrder, 0};
        RaycastTree(canvas->transform(), *canvas, screen, camera, hit);
        if (hit.graphic && hit.Above(best))
            best = hit;
    }
    return best.graphic;
}

void EventSystem::Step() {
    const InputState& in = world_.input();
    Vector2 position = in.pointerPosition();
    // Before the pointer has ever reported, its position means nothing.
    pointerSeen_ = pointerSeen_ || in.pointerDown() || in.pointerUp() || in.pointerHeld() ||
                   position != Vector2{};
    if (!pointerSeen_)
        return;
    data_.delta = position - data_.position;
    data_.position = position;
    Graphic* g = Raycast(position);
    Ref<GameObject> target = g ? &g->gameObject() : nullptr;
    data_.pointerEnter = target;
    UpdateHover(target.get());
    if (in.pointerDown())
        Press(target.get());
    if (in.pointerUp())
        Release(target.get());
}

void EventSystem::UpdateHover(GameObject* target) {
    nextHovered_.clear();
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        nextHovered_.push_back(&t->gameObject());
    for (const Ref<GameObject>& old : hovered_)
        if (GameObject* go = old.get(); go && !Contains(nextHovered_, go))
            Send<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    for (size_t i = nextHovered_.size(); i-- > 0;)  // outermost first
        if (GameObject* go = nextHovered_[i].get(); go && !Contains(hovered_, go))
            Send<IPointerEnterHandler>(go,
                                       [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    hovered_.swap(nextHovered_);
}

void EventSystem::Press(GameObject* target) {
    data_.pressPosition = data_.position;
    GameObject* down = FindHandler<IPointerDownHandler>(target);
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    GameObject* click = FindHandler<IPointerClickHandler>(target);
    clickTarget_ = click;
    data_.pointerPress = down ? down : click;
}

void EventSystem::Release(GameObject* target) {
    Send<IPointerUpHandler>(data_.pointerPress.get(),
                            [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* click = FindHandler<IPointerClickHandler>(target);
    if (click && clickTarget_ == click)
        Send<IPointerClickHandler>(click,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    clickTarget_ = nullptr;
    data_.pointerPress = nullptr;
}

}  // namespace engine
