#pragma once
// The trigger pairs that touch in this physics step, compared with those of the last one to send
// enter and exit messages. Pairs hold handles, so a side that is gone by the time of a message is
// skipped, never touched.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;

class TriggerContacts {
public:
    // Starts collecting this step's pairs.
    void Begin() {
        kept_.clear();
        dropped_.clear();
        added_.clear();
    }
    void Add(const Collider& a, const Rigidbody* bodyA, const Collider& b, const Rigidbody* bodyB);
    // Keeps the last step's pairs for which keep(colliderA, colliderB) holds (handles); the
    // others are found again by Add or have ended. A kept pair must not be added as well.
    template <class F>
    void CarryOver(F&& keep) {
        for (const Contact& c : previous_)
            (keep(c.side[0].collider, c.side[1].collider) ? kept_ : dropped_).push_back(c);
    }
    // Sends OnTriggerExit for pairs that ended, then OnTriggerEnter for pairs that began.
    void Report();
    size_t count() const { return previous_.size(); }

private:
    struct Side {
        Handle collider;
        Handle body;  // none when the collider has no body
    };
    struct Contact {
        uint64_t key[2];  // the colliders' handles, lower first
        Side side[2];
        bool operator<(const Contact& o) const {
            return key[0] != o.key[0] ? key[0] < o.key[0] : key[1] < o.key[1];
        }
    };
    static void Deliver(const Contact& c, bool enter);
    static void SendTo(Handle object, Handle other, bool enter);

    // The pairs of the last step, in no order; of those this step kept and dropped; and the pairs
    // found this step. Only the dropped and found ones, a few, are sorted to tell exits from
    // enters.
    std::vector<Contact> previous_, kept_, dropped_, added_;
    std::vector<Contact> exits_, enters_;
};

}  // namespace engine
