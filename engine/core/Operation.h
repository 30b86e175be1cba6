/*
 * Wraps member functions of a component class as named Operation records, to be run later on a
 * Component with a variant argument. OperationCollector appends one record per call to the
 * caller's vector. The stored lambda holds just the member pointer, so the collector need not
 * outlive the registration.
 */
#pragma once
// Operations of a component type that can be called by name: delayed calls and authored event
// bindings.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Component;

enum class ArgKind { None, Bool, Int, Float, String };
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> invoke;
};

// Decay strips const and reference, so const std::string& counts as String, as does whatever is
// not bool, int or float.
template <class X>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<X>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else
        return ArgKind::String;
}

// Collects a type's operations: r("SaveData", &GameManager::SaveData).
template <class T>
class OperationCollector {
public:
    explicit OperationCollector(std::vector<Operation>& out) : out_(out) {}
    // The cast is unchecked: c must really be a T.
    void operator()(const char* name, void (T::*op)()) {
        out_.push_back({name, ArgKind::None,
                        [op](Component& c, const OpArg&) { (static_cast<T&>(c).*op)(); }});
    }
    template <class A>
    void operator()(const char* name, void (T::*op)(A)) {
        using D = std::decay_t<A>;
        // The argument must hold exactly D, without conversion: an operation taking float is
        // silently not called when given int 3.
        out_.push_back({name, ArgKindOf<A>(), [op](Component& c, const OpArg& arg) {
                            if (const D* v = std::get_if<D>(&arg))
                                (static_cast<T&>(c).*op)(*v);
                        }});
    }

private:
    std::vector<Operation>& out_;
};

}  // namespace engine
