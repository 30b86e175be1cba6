#pragma once
// Event hooks. A listener is identified by its owner and its operation, so the owner can remove
// exactly what it added. Authored bindings (persistent calls) come from scene files.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ListenerId.h"
#include "engine/core/Object.h"
#include "engine/core/Operation.h"

namespace engine {

class Component;

// An authored binding: call `method` of the component `target`.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    const Operation* op = nullptr;  // resolved when loaded
};

// Calls authored bindings with the event's argument, when the operation takes one.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const OpArg& arg);

// What an event hands its authored bindings: its one argument when that is a bool, int, float or
// string, else nothing.
template <class... Args>
struct EventArg {
    static constexpr ArgKind KIND = ArgKind::None;
};
template <class A>
struct EventArg<A> {
    using D = std::decay_t<A>;
    static constexpr ArgKind KIND = std::is_same_v<D, bool> || std::is_same_v<D, int> ||
                                            std::is_same_v<D, float> ||
                                            std::is_same_v<D, std::string>
                                        ? ArgKindOf<D>()
                                        : ArgKind::None;
};

template <class... Args>
class Event {
public:
    static constexpr ArgKind ARG_KIND = EventArg<Args...>::KIND;

    Event() = default;
    Event(const Event& o) : persistentCalls(o.persistentCalls) {}  // code listeners are not copied
    Event& operator=(const Event& o) {
        persistentCalls = o.persistentCalls;
        return *this;
    }

    template <class T>
    void AddListener(T* owner, void (T::*op)(Args...)) {
        Add(ListenerId::Of(owner, op), [owner, op](Args... a) { (owner->*op)(a...); });
    }
    template <class T>
    void RemoveListener(T* owner, void (T::*op)(Args...)) {
        Remove(ListenerId::Of(owner, op));
    }
    // A listener that is not a member operation: `tag` names it for its owner.
    void AddListener(Object* owner, int tag, std::function<void(Args...)> fn) {
        Add(ListenerId::Of(owner, tag), std::move(fn));
    }
    void RemoveListener(Object* owner, int tag) { Remove(ListenerId::Of(owner, tag)); }
    int listenerCount() const {
        int n = 0;
        for (const Listener& l : listeners_)
            n += l.dead ? 0 : 1;
        for (const Listener& l : added_)
            n += l.dead ? 0 : 1;
        return n;
    }

    // Calls the listeners present when the call starts; ones added meanwhile wait for the next
    // call.
    void Invoke(Args... args) {
        size_t count = listeners_.size();
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].dead || !listeners_[i].id.alive())
                continue;
            listeners_[i].fn(args...);
        }
        --depth_;
        Compact();
        if (!persistentCalls.empty())
            InvokePersistentCalls(persistentCalls, ArgOf(args...));
    }

    std::vector<PersistentCall> persistentCalls;

private:
    struct Listener {
        ListenerId id;
        std::function<void(Args...)> fn;
        bool dead = false;
    };
    static OpArg ArgOf() { return {}; }
    template <class A>
    static OpArg ArgOf(const A& a) {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> ||
                      std::is_same_v<D, float> || std::is_same_v<D, std::string>)
            return a;
        else
            return {};
    }
    template <class A, class B, class... R>
    static OpArg ArgOf(const A&, const B&, const R&...) {
        return {};
    }
    void Add(const ListenerId& id, std::function<void(Args...)> fn) {
        // While a call runs, the list it walks must not move.
        (depth_ > 0 ? added_ : listeners_).push_back({id, std::move(fn)});
    }
    void Remove(const ListenerId& id) {
        for (size_t i = added_.size(); i-- > 0;) {
            if (!added_[i].dead && added_[i].id == id) {
                added_[i].dead = true;
                return;
            }
        }
        for (size_t i = listeners_.size(); i-- > 0;) {
            Listener& l = listeners_[i];
            if (!l.dead && l.id == id) {
                l.dead = true;
                break;
            }
        }
        Compact();
    }
    void Compact() {
        if (depth_ > 0)
            return;
        for (Listener& l : added_)
            listeners_.push_back(std::move(l));
        added_.clear();
        std::erase_if(listeners_, [](const Listener& l) { return l.dead; });
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    int depth_ = 0;
};

}  // namespace engine
