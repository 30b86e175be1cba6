/*
 * Gives an Object a slot in the current world's table when it is constructed and frees the slot
 * when it is destroyed. A freed slot is reused under a higher generation, which is what makes old
 * handles read as none.
 */
#include "engine/core/Object.h"

namespace engine {

ObjectTable ObjectTable::none_;
constinit thread_local ObjectTable* ObjectTable::current_ = &ObjectTable::none_;

Object::Object() : handle_(ObjectTable::Current().Add(this)) {}
Object::~Object() {
    ObjectTable::Current().Remove(handle_);
}
void Object::ReleaseHandle() {
    ObjectTable::Current().Remove(handle_);
}

Handle ObjectTable::Add(Object* object) {
    if (world_ == 0)
        return {};  // made outside any world: nothing can find it
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
        slotCount_ = uint32_t(slots_.size());
    }
    slots_[index].object = object;
    return {index, slots_[index].generation, world_};
}

void ObjectTable::Remove(Handle h) {
    // A second call for the same handle stops here, so the destructor can follow ReleaseHandle.
    if (!Find(h))
        return;
    Slot& s = slots_[h.index];
    s.object = nullptr;
    ++s.generation;
    free_.push_back(h.index);
}

}  // namespace engine
