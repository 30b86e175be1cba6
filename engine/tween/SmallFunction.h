/*
 * Hides a callable's type behind two function pointers, one that calls it and one that moves or
 * destroys it. Emplace chooses the storage at compile time and sets the pointers; calls, moves and
 * Reset then work through them without knowing the type. A null invoke_ means empty, and a null
 * manage_ means there is nothing to destroy and the bytes can be copied. A move empties its
 * source, so a callable has one owner at a time.
 */
#pragma once
// A move-only callable that keeps small captures inline, so that a callback capturing a pointer or
// two (or a whole std::function) costs no allocation. Larger captures go to the heap.
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
public:
    static constexpr size_t CAPACITY = 32;

    SmallFunction() = default;
    // The first condition keeps a SmallFunction itself out of this template, which would otherwise
    // win over the deleted copy for a non-const lvalue. The second tests an lvalue because Call
    // invokes the stored object as one.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SmallFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) SmallFunction(F&& f) {
        Emplace(std::forward<F>(f));
    }
    SmallFunction(SmallFunction&& o) noexcept { TakeFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        // Without this test a self-move would destroy the callable before taking it.
        if (this != &o) {
            Reset();
            TakeFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    // Must not be called while empty, as invoke_ is not tested here.
    R operator()(Args... args) { return invoke_(buffer_, std::forward<Args>(args)...); }

    void Reset() {
        if (manage_)
            manage_(Op::Destroy, buffer_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    enum class Op { Move, Destroy };
    using Invoker = R (*)(void*, Args&&...);
    using Manager = void (*)(Op, void* self, void* from);

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    // A move that may throw rules out inline storage, because the moves of SmallFunction are
    // noexcept. On the heap only the pointer moves. A 40-byte capture goes there too.
    template <class F>
    static constexpr bool INLINE =
        sizeof(F) <= CAPACITY &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    // Drops the result of a callable that returns one where R is void.
    template <class D>
    static R Call(D& d, Args&&... a) {
        if constexpr (std::is_void_v<R>)
            std::invoke(d, std::forward<Args>(a)...);
        else
            return std::invoke(d, std::forward<Args>(a)...);
    }

    template <class F>
    void Emplace(F&& f) {
        using D = std::decay_t<F>;
        // A null pointer or empty std::function would otherwise count as set, and operator bool
        // would report something to call.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      IsStdFunction<D>::value) {
            if (!f)
                return;  // an empty callable stays empty
        }
        if constexpr (INLINE<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            invoke_ = [](void* b, Args&&... a) -> R {
                return Call(*static_cast<D*>(b), std::forward<Args>(a)...);
            };
            // Plain captures (pointers, numbers) move as bytes and need no manager.
            if constexpr (!std::is_trivially_copyable_v<D> ||
                          !std::is_trivially_destructible_v<D>) {
                manage_ = [](Op op, void* self, void* from) {
                    if (op == Op::Move) {
                        ::new (self) D(std::move(*static_cast<D*>(from)));
                        // Ending the source here lets TakeFrom merely clear its pointers.
                        static_cast<D*>(from)->~D();
                    } else {
                        static_cast<D*>(self)->~D();
                    }
                };
            }
        } else {
            D* heap = new D(std::forward<F>(f));
            // The buffer holds the pointer's bytes, hence the memcpy here and at each read.
            std::memcpy(buffer_, &heap, sizeof heap);
            invoke_ = [](void* b, Args&&... a) -> R {
                D* p;
                std::memcpy(&p, b, sizeof p);
                return Call(*p, std::forward<Args>(a)...);
            };
            manage_ = [](Op op, void* self, void* from) {
                if (op == Op::Move) {
                    std::memcpy(self, from, sizeof(D*));
                } else {
                    D* p;
                    std::memcpy(&p, self, sizeof p);
                    delete p;
                }
            };
        }
    }

    // Expects this object to hold nothing: it overwrites the pointers without destroying, so
    // assignment calls Reset first. The plain copy takes the whole buffer, as the real size is
    // unknown here.
    void TakeFrom(SmallFunction& o) {
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        if (manage_)
            manage_(Op::Move, buffer_, o.buffer_);
        else if (invoke_)
            std::memcpy(buffer_, o.buffer_, CAPACITY);
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[CAPACITY] = {};
    Invoker invoke_ = nullptr;
    Manager manage_ = nullptr;
};

}  // namespace engine
