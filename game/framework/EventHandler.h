#pragma once
// A handler of the event bus: one operation of one component. Two handlers are the same handler
// when they are bound to the same component and the same operation, so a component can remove
// exactly what it added. A handler whose component is gone is not called.
#include <functional>

#include "engine/core/ListenerId.h"
#include "game/framework/EventArg.h"

namespace game {

template <class... Args>
class BoundHandler {
public:
    template <class T>
    BoundHandler(T* object, void (T::*operation)(Args...))
        : id_(engine::ListenerId::Of(object, operation)),
          call_([object, operation](Args... args) { (object->*operation)(args...); }) {}

    void operator()(Args... args) const {
        if (id_.alive())
            call_(args...);
    }
    bool operator==(const BoundHandler& o) const { return id_ == o.id_; }

private:
    engine::ListenerId id_;
    std::function<void(Args...)> call_;
};

// The four kinds of handler, by the number of arguments they take.
using Callback = BoundHandler<>;
using Callback1 = BoundHandler<const EventArg&>;
using Callback2 = BoundHandler<const EventArg&, const EventArg&>;
using Callback3 = BoundHandler<const EventArg&, const EventArg&, const EventArg&>;

}  // namespace game
