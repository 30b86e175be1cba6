#pragma once
// Engine objects (scene objects and components) and the weak, checked handles that refer to them.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct Handle {
    uint32_t index = 0;  // 0 is no object
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // Makes every handle to this object read as none, ahead of its deletion.
    void ReleaseHandle();

private:
    Handle handle_;
};

// Slot table behind every handle: a handle reads as no object once its object is gone.
class ObjectTable {
public:
    static Handle Add(Object* object);
    static void Remove(Handle h);
    static Object* Get(Handle h) {
        if (h.index == 0 || h.index >= slots_.size())
            return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot> slots_;
    static std::vector<uint32_t> free_;
};

// Untyped part of a reference, so that loaders and copiers can work on any Ref<T>.
class RefBase {
public:
    Handle handle() const { return handle_; }
    Object* object() const { return ObjectTable::Get(handle_); }
    explicit operator bool() const { return object() != nullptr; }

protected:
    Handle handle_;
};

template <class T>
class Ref : public RefBase {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* t) { handle_ = t ? static_cast<const Object*>(t)->handle() : Handle{}; }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(ObjectTable::Get(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return handle_ == o.handle_ || (!get() && !o.get()); }
    bool operator==(const T* t) const { return get() == t; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Accepts an object of a dynamic type only when it is a T.
    bool Assign(Object* o) {
        T* t = dynamic_cast<T*>(o);
        if (o && !t)
            return false;
        *this = Ref(t);
        return true;
    }
};

}  // namespace engine
