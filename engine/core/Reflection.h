#pragma once
// The registry of component types: each type by name, with its factory, field list and operations.
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Operation.h"

namespace engine {

class Component;
class GameObject;

// Pairs of template objects and their copies, for re-pointing references inside a copy.
class RefRemap {
public:
    void Add(const Object* from, Object* to) { map_[from->handle().Key()] = to; }
    // The copy of `o`, or o itself when it lies outside the copied tree.
    Object* Map(Object* o) const {
        if (!o)
            return nullptr;
        auto it = map_.find(o->handle().Key());
        return it == map_.end() ? o : it->second;
    }

private:
    std::unordered_map<uint64_t, Object*> map_;
};

struct ComponentType {
    std::string name;
    int executionOrder = 0;  // lower first when a scene wakes up
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*copyFields)(const Component& from, Component& to) = nullptr;
    void (*visitFields)(Component& c, FieldVisitor& v) = nullptr;
    std::vector<Operation> operations;
    bool autoNamed = false;  // registered on first use under its C++ name, awaiting its real name
    // Which classes this type is, by the number ComponentCast gives each class asked for (0 not
    // yet known, 1 is one, 2 is not); atomic, as worlds on several threads ask at once.
    static constexpr size_t CAST_TARGETS = 128;
    mutable std::array<std::atomic<uint8_t>, CAST_TARGETS> isA{};
    // Whether the type has an Update or LateUpdate of its own: the frame calls only those that do.
    bool hasUpdate = true;
    bool hasLateUpdate = true;

    const Operation* FindOperation(std::string_view op) const {
        for (const Operation& o : operations)
            if (o.name == op)
                return &o;
        return nullptr;
    }
};

// Which callbacks T overrides, read from the class that declares each one as seen from a class
// derived from T (where protected callbacks can be named). A final type is taken to have both.
template <class T>
struct CallbackProbe : T {
    static constexpr bool update =
        !std::is_same_v<decltype(&CallbackProbe::Update), void (Component::*)()>;
    static constexpr bool lateUpdate =
        !std::is_same_v<decltype(&CallbackProbe::LateUpdate), void (Component::*)()>;
};

template <class T>
RefKind& RefKindStorage() {
    static RefKind kind{typeid(T).name(), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
                        std::is_same_v<T, GameObject>};
    return kind;
}
template <class T>
const RefKind& RefKindOf() {
    return RefKindStorage<T>();
}

// Copies every listed field from one object to another of the same type.
class FieldCopier {
public:
    FieldCopier(const void* from, void* to)
        : from_(static_cast<const char*>(from)), to_(static_cast<char*>(to)) {}
    template <class X>
    void operator()(const char*, X& member) {
        const X& source =
            *reinterpret_cast<const X*>(from_ + (reinterpret_cast<char*>(&member) - to_));
        member = source;
    }

private:
    const char* from_;
    char* to_;
};

// Re-points references (and authored bindings) of a copied object into its copied tree.
void RemapFields(Component& c, const RefRemap& remap);

class TypeRegistry {
public:
    // Registers T under `name` once; the type must have a default constructor.
    template <class T>
    static ComponentType& Register(const char* name);
    // The type record of T, registering it under its C++ name if nobody did.
    template <class T>
    static const ComponentType& Of();
    static const ComponentType* Find(std::string_view name);
    // A number for a class that ComponentCast is asked for, drawn once per class.
    static size_t NewCastTarget();
    static const std::vector<const ComponentType*>& All();

private:
    static void Add(ComponentType* type);
    template <class T>
    static ComponentType*& Slot() {
        static ComponentType* type = nullptr;
        return type;
    }
};

template <class T>
ComponentType& TypeRegistry::Register(const char* name) {
    ComponentType*& slot = Slot<T>();
    if (slot)
        return *slot;
    slot = new ComponentType;  // lives for the whole run, like the type itself
    slot->name = name;
    if constexpr (requires { T::EXECUTION_ORDER; })
        slot->executionOrder = T::EXECUTION_ORDER;
    slot->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    if constexpr (!std::is_final_v<T>) {
        slot->hasUpdate = CallbackProbe<T>::update;
        slot->hasLateUpdate = CallbackProbe<T>::lateUpdate;
    }
    slot->copyFields = [](const Component& from, Component& to) {
        if constexpr (requires(T & t, FieldCopier & c) { t.Fields(c); }) {
            const T& f = static_cast<const T&>(from);
            T& t = static_cast<T&>(to);
            FieldCopier copier(&f, &t);
            t.Fields(copier);
        }
    };
    slot->visitFields = [](Component& c, FieldVisitor& v) {
        if constexpr (requires(T & t, FieldVisitor & fv) { t.Fields(fv); })
            static_cast<T&>(c).Fields(v);
    };
    if constexpr (requires(OperationCollector<T> & r) { T::Operations(r); }) {
        OperationCollector<T> collector(slot->operations);
        T::Operations(collector);
    }
    RefKindStorage<T>().typeName = slot->name.c_str();
    Add(slot);
    return *slot;
}

template <class T>
const ComponentType& TypeRegistry::Of() {
    ComponentType* slot = Slot<T>();
    if (slot)
        return *slot;
    ComponentType& type = Register<T>(typeid(T).name());
    type.autoNamed = true;
    return type;
}

}  // namespace engine
