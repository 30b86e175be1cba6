/*
 * Wraps a coroutine whose promise records what it is waiting for. Each co_await of a wait struct
 * stores a kind and a number of seconds, then suspends, leaving the holder of the handle to read
 * them and resume. A Coroutine owns its frame, can only be moved, and destroys the frame unless
 * Release hands it over.
 */
#pragma once
// Routines on C++20 coroutines: co_await a wait, and the frame loop resumes them.
#include <exception>
#include <utility>

#include "engine/core/Compat.h"

namespace engine {

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame };

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForNextFrame {};

class Coroutine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::NextFrame;
        double seconds = 0;

        Coroutine get_return_object() {
            return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body does not start until the first resume.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // Stays suspended at the end, so the handle can still be asked whether it is done; the
        // frame must then be destroyed by its owner.
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // With await_transform defined, a routine can co_await only the wait types overloaded
        // here.
        coro::suspend_always await_transform(WaitForSeconds w) {
            return Wait(WaitKind::GameSeconds, w.seconds);
        }
        coro::suspend_always await_transform(WaitForSecondsRealtime w) {
            return Wait(WaitKind::RealSeconds, w.seconds);
        }
        coro::suspend_always await_transform(WaitForEndOfFrame) {
            return Wait(WaitKind::EndOfFrame, 0);
        }
        coro::suspend_always await_transform(WaitForNextFrame) {
            return Wait(WaitKind::NextFrame, 0);
        }

    private:
        coro::suspend_always Wait(WaitKind k, double s) {
            kind = k;
            seconds = s;
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (h_)
            h_.destroy();
    }
    // Leaves this object empty; the caller must destroy the frame.
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Coroutine(Handle h) : h_(h) {}
    Handle h_;
};

}  // namespace engine
