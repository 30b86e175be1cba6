#pragma once
// Implemented by a component of a pooled copy that wants to know when the pool hands it out and
// takes it back. The pool looks for it on the copy's own object only.

namespace game {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // The copy was handed out by identifier.
    virtual void Initilize() = 0;
    // The copy was taken back.
    virtual void Dispose() = 0;
};

}  // namespace game
