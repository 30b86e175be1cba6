#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
template <class T>
T* Resolve(Handle h) {
    return static_cast<T*>(ObjectTable::Get(h));
}
}  // namespace

void TriggerContacts::Add(const Collider& a, const Rigidbody* bodyA, const Collider& b,
                          const Rigidbody* bodyB) {
    Side sa{a.handle(), bodyA ? bodyA->handle() : Handle{}};
    Side sb{b.handle(), bodyB ? bodyB->handle() : Handle{}};
    uint64_t ka = sa.collider.Key(), kb = sb.collider.Key();
    if (ka < kb)
        added_.push_back({{ka, kb}, {sa, sb}});
    else
        added_.push_back({{kb, ka}, {sb, sa}});
}

void TriggerContacts::Report() {
    // A kept pair goes on; a dropped one found again goes on too. Sorted, so the messages go out
    // in the order of the colliders' handles.
    std::sort(dropped_.begin(), dropped_.end());
    std::sort(added_.begin(), added_.end());
    exits_.clear();
    enters_.clear();
    size_t i = 0, j = 0;
    while (i < dropped_.size() || j < added_.size()) {
        if (j == added_.size() || (i < dropped_.size() && dropped_[i] < added_[j])) {
            exits_.push_back(dropped_[i++]);
        } else if (i == dropped_.size() || added_[j] < dropped_[i]) {
            enters_.push_back(added_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    previous_.swap(kept_);
    previous_.insert(previous_.end(), added_.begin(), added_.end());
    // Messages go out only now: a handler may enable, disable or create colliders freely.
    for (const Contact& c : exits_)
        Deliver(c, false);
    for (const Contact& c : enters_)
        Deliver(c, true);
}

void TriggerContacts::Deliver(const Contact& c, bool enter) {
    for (int s = 0; s < 2; ++s) {
        const Side& self = c.side[s];
        Handle other = c.side[1 - s].collider;
        auto* collider = Resolve<Collider>(self.collider);
        if (!collider || !Resolve<Collider>(other))
            continue;
        Handle object = collider->gameObject().handle();
        SendTo(object, other, enter);
        // A body hears about the colliders of its children too.
        if (auto* body = Resolve<Rigidbody>(self.body))
            if (body->gameObject().handle() != object)
                SendTo(body->gameObject().handle(), other, enter);
    }
}

void TriggerContacts::SendTo(Handle object, Handle other, bool enter) {
    // Everything is looked up again after each call, as a handler may change the world.
    for (size_t i = 0;; ++i) {
        auto* go = Resolve<GameObject>(object);
        auto* o = Resolve<Collider>(other);
        if (!go || !o || !go->activeInHierarchy() || i >= go->components().size())
            return;
        Component& c = *go->components()[i];
        if (enter)
            c.OnTriggerEnter(*o);
        else
            c.OnTriggerExit(*o);
    }
}

}  // namespace engine
