/*
 * Turns the frame's pointer state into events on interface objects. Step casts a ray through the
 * enabled graphics, keeps the topmost hit, then updates hover, press and release in that order,
 * with data_ carrying position and targets between them and on to the handlers. Graphics join and
 * leave the list through AddGraphic and RemoveGraphic, and either call makes the next Raycast
 * rebuild its filtered copy. Down and click bubble to the nearest ancestor with a live handler,
 * while enter and exit go to the whole chain of ancestors.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Calls `fn` on every live component of `go` that implements I.
template <class I, class Fn>
void Send(GameObject* go, Fn fn) {
    // Callers may pass the result of a failed lookup: null is ignored. Each component's state is
    // checked just before its call, so one disabled by an earlier handler is skipped.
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

// A disabled handler does not count, so the search in FindHandler passes over it to the parents.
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

int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent())
        ++d;
    return d;
}

int ComponentIndex(const Component& c) {
    const auto& list = c.gameObject().components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c)
            return int(i);
    return -1;
}

// Whether `a` is drawn after `b` in a depth-first walk of their hierarchy: children after their
// parents, later siblings after earlier ones.
bool DrawsAfter(const Graphic& a, const Graphic& b) {
    const Transform* ta = &a.transform();
    const Transform* tb = &b.transform();
    // Two graphics on one object: the later component is drawn over the earlier one.
    if (ta == tb)
        return ComponentIndex(a) > ComponentIndex(b);
    // Bring both to the same depth first. With a at depth 3 and b at depth 1, a climbs two levels;
    // if that lands on b, a is its descendant and is drawn over it.
    int da = Depth(ta), db = Depth(tb);
    for (; da > db; --da)
        ta = ta->parent();
    if (ta == tb)
        return true;  // a lies below b
    for (; db > da; --db)
        tb = tb->parent();
    if (ta == tb)
        return false;  // b lies below a
    // Now at equal depth on different branches, both climb together until they are siblings, whose
    // order decides. For separate roots the loop ends with both parents null.
    while (ta->parent() != tb->parent()) {
        ta = ta->parent();
        tb = tb->parent();
    }
    return ta->GetSiblingIndex() > tb->GetSiblingIndex();
}

struct Hit {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    float distance = 0;  // from the camera, world space only

    // The tests run from strongest to weakest, and a later one counts only when those before it
    // tie. An empty `o` loses to any hit, which lets Raycast start from a default Hit.
    bool Above(const Hit& o) const {
        if (!o.graphic)
            return true;
        if (canvas == o.canvas)
            return DrawsAfter(*graphic, *o.graphic);
        bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        if (overlay != (o.canvas->renderMode == RenderMode::ScreenSpaceOverlay))
            return overlay;
        if (canvas->sortingOrder != o.canvas->sortingOrder)
            return canvas->sortingOrder > o.canvas->sortingOrder;
        if (!overlay && distance != o.distance)
            return distance < o.distance;
        return canvas->number() > o.canvas->number();
    }
};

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

void EventSystem::AddGraphic(Graphic& graphic) {
    graphics_.push_back(&graphic);
    placedAt_ = 0;
}

void EventSystem::RemoveGraphic(Graphic& graphic) {
    // References whose graphic has died are dropped in the same sweep.
    std::erase_if(graphics_, [&](const Ref<Graphic>& g) { return g == &graphic || !g; });
    placedAt_ = 0;
}

unsigned EventSystem::NextRefreshPass() {
    if (++pass_ == 0)
        ++pass_;  // 0 would mean "every time"
    return pass_;
}

Graphic* EventSystem::Raycast(Vector2 screen) {
    NextRefreshPass();
    Hit best;
    const Canvas* canvas = nullptr;  // of the graphic before, whose ray is at hand
    bool usable = false;
    Ray ray;
    // Walking the hierarchy or filtering the list again is needed only after a change.
    // raycastTarget is left out of this filter and read in the loop below, so flipping it works
    // without a rebuild.
    if (placedAt_ != Transform::hierarchyVersion()) {
        placedAt_ = Transform::hierarchyVersion();
        placed_.clear();
        for (const Ref<Graphic>& g : graphics_)
            if (g && g->rectTransform())
                placed_.push_back(g);
    }
    for (size_t i = 0; i < placed_.size(); ++i) {
        Graphic* g = placed_[i].get();
        if (!g || !g->raycastTarget)
            continue;
        RectTransform* rt = g->rectTransform();
        const Canvas* c = rt ? g->canvas() : nullptr;
        if (!c)
            continue;
        // Neighbours in the list often share a canvas, so the ray and the usable flag are worked
        // out again only when the canvas changes.
        if (c != canvas) {
            canvas = c;
            const Camera* camera = c->eventCamera();
            usable = c->isActiveAndEnabled() &&
                     (camera || c->renderMode == RenderMode::ScreenSpaceOverlay);
            if (usable)
                ray = RectTransformUtility::ScreenPointToRay(camera, screen);
        }
        if (!usable)
            continue;
        // Must come before RaycastPlaced, which tests the rectangle as last placed. The pass
        // number keeps a rectangle from being placed twice in this sweep.
        rt->RefreshOnce(pass_);
        Vector3 world;
        if (!g->RaycastPlaced(ray, world))
            continue;
        Hit hit{g, c, Vector3::Distance(ray.origin, world)};
        if (hit.Above(best))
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
    // The delta needs the old position, so it is taken before the overwrite.
    data_.delta = position - data_.position;
    data_.position = position;
    Graphic* g = Raycast(position);
    // Kept as a Ref and read again for each call below, since the handlers run by one step may
    // destroy the object before the next.
    Ref<GameObject> target = g ? &g->gameObject() : nullptr;
    data_.pointerEnter = target;
    UpdateHover(target.get());
    // Down goes before up, so a tap that starts and ends within one frame still clicks: Press
    // records the click target that Release compares.
    if (in.pointerDown())
        Press(target.get());
    if (in.pointerUp())
        Release(target.get());
}

// Only the difference between the old and new chains is sent. Moving from button A to button B in
// the same panel exits A and enters B; the panel is in both chains and hears nothing. A null
// target gives an empty chain, so everything hovered exits.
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
    // hovered_ must stay the old chain until both loops are done. Swapping rather than copying
    // lets the two vectors reuse their storage.
    hovered_.swap(nextHovered_);
}

void EventSystem::Press(GameObject* target) {
    data_.pressPosition = data_.position;
    GameObject* down = FindHandler<IPointerDownHandler>(target);
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // The click handler is looked up apart from the down handler, as they may sit on different
    // ancestors. pointerPress prefers the down handler, and it is the object that gets the up
    // event.
    GameObject* click = FindHandler<IPointerClickHandler>(target);
    clickTarget_ = click;
    data_.pointerPress = down ? down : click;
}

void EventSystem::Release(GameObject* target) {
    // Up goes to the pressed object even if the pointer has since left it.
    Send<IPointerUpHandler>(data_.pointerPress.get(),
                            [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* click = FindHandler<IPointerClickHandler>(target);
    // A click needs press and release to bubble to the same handler. Pressing a button's label and
    // releasing over its icon counts; sliding off to another button does not.
    if (click && clickTarget_ == click)
        Send<IPointerClickHandler>(click,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    clickTarget_ = nullptr;
    data_.pointerPress = nullptr;
}

}  // namespace engine
