#pragma once
// Who a listener is: its owner and the operation it calls. The owner is held by handle, so a
// listener whose owner is gone can be skipped instead of calling through a dangling pointer, and
// the owner can remove exactly what it added.
#include <array>
#include <cstring>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

struct ListenerId {
    Handle owner;  // none for a listener that no object owns
    std::array<unsigned char, 24> key{};

    // `owner` and one of its member operations.
    template <class P>
    requires std::is_member_function_pointer_v<P>
    static ListenerId Of(const Object* owner, P op) {
        static_assert(sizeof(P) <= sizeof(key) - 1);
        return Make(owner, 1, &op, sizeof op);
    }
    // `owner` and a number it gives a listener that is not a member operation.
    static ListenerId Of(const Object* owner, int tag) { return Make(owner, 2, &tag, sizeof tag); }

    bool operator==(const ListenerId&) const = default;
    // Whether the owner still exists; a listener with no owner always does.
    bool alive() const { return !owner || ObjectTable::Get(owner); }

private:
    static ListenerId Make(const Object* owner, unsigned char kind, const void* bytes,
                           size_t size) {
        ListenerId id;
        id.owner = owner ? owner->handle() : Handle{};
        id.key[0] = kind;
        std::memcpy(id.key.data() + 1, bytes, size);
        return id;
    }
};

}  // namespace engine
