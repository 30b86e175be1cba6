#pragma once
// A handler of the event bus: one operation of one object. Two handlers are the same handler when
// they are bound to the same object and the same operation, so a component can remove exactly what
// it added.
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>

#include "game/framework/EventArg.h"

namespace game {

template <class... Args>
class BoundHandler {
public:
    template <class T>
    BoundHandler(T* object, void (T::*operation)(Args...))
        : object_(object),
          type_(&typeid(T)),
          call_([object, operation](Args... args) { (object->*operation)(args...); }) {
        static_assert(sizeof operation <= sizeof(OperationKey));
        std::memcpy(operation_.data(), &operation, sizeof operation);
    }

    void operator()(Args... args) const { call_(args...); }
    bool operator==(const BoundHandler& o) const {
        return object_ == o.object_ && *type_ == *o.type_ && operation_ == o.operation_;
    }

private:
    using OperationKey = std::array<unsigned char, 2 * sizeof(void*)>;
    const void* object_;
    const std::type_info* type_;
    OperationKey operation_{};
    std::function<void(Args...)> call_;
};

// The four kinds of handler, by the number of arguments they take.
using Callback = BoundHandler<>;
using Callback1 = BoundHandler<const EventArg&>;
using Callback2 = BoundHandler<const EventArg&, const EventArg&>;
using Callback3 = BoundHandler<const EventArg&, const EventArg&, const EventArg&>;

}  // namespace game
