#pragma once
// Field lists. A type lists its fields once: template <class V> void Fields(V& v) { v("speed",
// speed); } The same list serves scene loading, template copying and the JSON dump. FieldVisitor is
// the runtime face of that list, so loaders need not know every type.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

// Names of an enum's values, in value order: specialise for enums that scene files name in text.
template <class E>
struct EnumNames {
    static constexpr std::span<const char* const> names{};
};

// What a reference field accepts.
struct RefKind {
    const char* typeName;        // "GameObject" or a component type's name
    bool (*accepts)(Object* o);  // the object is of the field's type
    bool isGameObject;
};

template <class T>
const RefKind& RefKindOf();

class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual void VisitElement(size_t i, class FieldVisitor& v) = 0;
};

class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void VisitFields(class FieldVisitor& v) = 0;
};

// An authored asset shared by every field that names the same file (the game record, for one).
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    const std::string& path() const { return path_; }
    virtual const char* typeName() const = 0;
    // Binds the field to the asset at `path`, loading it on first use; false when that fails.
    virtual bool Bind(const std::string& path) = 0;

protected:
    std::string path_;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // List elements are visited with a null name.
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int32_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    virtual void Value(const char* name, Quaternion& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Enum(const char* name, int& v, std::span<const char* const> names) = 0;
    virtual void Reference(const char* name, RefBase& ref, const RefKind& kind) = 0;
    virtual void Calls(const char* name, std::vector<PersistentCall>& calls) = 0;
    // Calls, told what the event hands its bindings, so that loaders can check the operations.
    virtual void EventCalls(const char* name, std::vector<PersistentCall>& calls, ArgKind) {
        Calls(name, calls);
    }
    virtual void Asset(const char* name, AssetRefBase& asset) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Struct(const char* name, StructAccess& s) = 0;

    // Fields lists call v("name", member).
    template <class X>
    void operator()(const char* name, X& x) {
        VisitField(*this, name, x);
    }
};

void VisitField(FieldVisitor& v, const char* name, auto& x);

template <class X>
concept HasFields = requires(X& x, FieldVisitor& v) {
    x.Fields(v);
};

template <class X>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class X>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

template <class X>
struct IsShared : std::false_type {};
template <class X>
struct IsShared<std::shared_ptr<X>> : std::true_type {};

template <class X>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};

template <class X>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<X>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    void resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& v) override {
        if constexpr (std::is_same_v<X, bool>) {
            bool b = v_[i];  // vector<bool> hands out proxies
            VisitField(v, nullptr, b);
            v_[i] = b;
        } else {
            VisitField(v, nullptr, v_[i]);
        }
    }

private:
    std::vector<X>& v_;
};

template <class X>
class FieldsAccess final : public StructAccess {
public:
    explicit FieldsAccess(X& x) : x_(x) {}
    void VisitFields(FieldVisitor& v) override { x_.Fields(v); }

private:
    X& x_;
};

// Routes one member to the visitor by its C++ type.
void VisitField(FieldVisitor& v, const char* name, auto& x) {
    using X = std::remove_cvref_t<decltype(x)>;
    if constexpr (std::is_same_v<X, bool> || std::is_same_v<X, int32_t> ||
                  std::is_same_v<X, float> || std::is_same_v<X, double> ||
                  std::is_same_v<X, std::string> || std::is_same_v<X, Vector2> ||
                  std::is_same_v<X, Vector3> || std::is_same_v<X, Quaternion> ||
                  std::is_same_v<X, Color>) {
        v.Value(name, x);
    } else if constexpr (std::is_enum_v<X>) {
        int i = int(x);
        v.Enum(name, i, EnumNames<X>::names);
        x = X(i);
    } else if constexpr (IsRef<X>::value) {
        v.Reference(name, x, RefKindOf<typename X::element_type>());
    } else if constexpr (IsEvent<X>::value) {
        v.EventCalls(name, x.persistentCalls, X::ARG_KIND);
    } else if constexpr (std::is_base_of_v<AssetRefBase, X>) {
        v.Asset(name, x);
    } else if constexpr (IsVector<X>::value) {
        VectorAccess<typename X::value_type> list(x);
        v.List(name, list);
    } else if constexpr (HasFields<X>) {
        FieldsAccess<X> s(x);
        v.Struct(name, s);
    } else if constexpr (IsShared<X>::value) {
        // A record shared by reference: made on first visit, then visited in place.
        if (!x)
            x = std::make_shared<typename X::element_type>();
        FieldsAccess<typename X::element_type> s(*x);
        v.Struct(name, s);
    } else {
        static_assert(sizeof(X) == 0, "this member type cannot be a field");
    }
}

}  // namespace engine
