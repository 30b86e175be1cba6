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
    uint32_t world = 0;  // the number of the world that made it; 0 is none
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
    // Index and generation as one number, ordered by index: a key among one world's handles.
    uint64_t Key() const { return (uint64_t(index) << 32) | generation; }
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

// One world's slot table behind its handles: a handle reads as no object once its object is gone,
// and in any world but its own. The table of the thread's current world is the one read.
class ObjectTable {
public:
    explicit ObjectTable(uint32_t world) : world_(world), slotCount_(1), slots_(1) {}
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    Handle Add(Object* object);
    void Remove(Handle h);
    Object* Find(Handle h) const {
        // Slot 0 holds no object, and the table of no world has no slots.
        if ((h.world != world_) | (h.index >= slotCount_))
            return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }

    // The current world's table; with no world current, an empty one in which nothing is found.
    static ObjectTable& Current() { return *current_; }
    static Object* Get(Handle h) { return current_->Find(h); }

    // A counter that moves whenever a parent changes or a component is added or removed in this
    // world: what is found up or along the hierarchy can be kept until then.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

private:
    friend class World;  // makes its table current on its thread
    ObjectTable() = default;  // the table of no world: nothing in it, nothing added

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    uint32_t world_ = 0;
    uint32_t slotCount_ = 0;  // slots_.size(), kept beside the world for the one read above
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint64_t hierarchyVersion_ = 1;

    static ObjectTable none_;
    static constinit thread_local ObjectTable* current_;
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
