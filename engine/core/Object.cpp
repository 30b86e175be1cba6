#include "engine/core/Object.h"

namespace engine {

std::vector<ObjectTable::Slot> ObjectTable::slots_(1);
std::vector<uint32_t> ObjectTable::free_;

Object::Object() : handle_(ObjectTable::Add(this)) {}
Object::~Object() {
    ObjectTable::Remove(handle_);
}
void Object::ReleaseHandle() {
    ObjectTable::Remove(handle_);
}

Handle ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectTable::Remove(Handle h) {
    if (h.index == 0 || h.index >= slots_.size() || slots_[h.index].generation != h.generation)
        return;
    Slot& s = slots_[h.index];
    s.object = nullptr;
    ++s.generation;
    free_.push_back(h.index);
}

size_t ObjectTable::LiveCount() {
    return slots_.size() - 1 - free_.size();
}

}  // namespace engine
