#pragma once
// An untyped argument of the event bus. Texts are always held as std::string, so a receiver reads
// one type whether the poster wrote a literal or a string.
#include <any>
#include <string>
#include <type_traits>
#include <utility>

namespace game {

class EventArg {
public:
    EventArg() = default;
    EventArg(const char* text) : value_(std::string(text)) {}
    template <class X>
    requires(!std::is_same_v<std::decay_t<X>, EventArg> && !std::is_convertible_v<X, const char*>)
        EventArg(X&& x)
        : value_(std::forward<X>(x)) {}

    // The value when it holds an X, else null.
    template <class X>
    const X* As() const {
        return std::any_cast<X>(&value_);
    }
    bool HasValue() const { return value_.has_value(); }

private:
    std::any value_;
};

}  // namespace game
