#pragma once
// Counts every allocation of the program that includes this header. It replaces the global
// operator new, so include it in exactly one source file of a test or benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace testing_support {
inline std::atomic<long> allocationCount{0};
// Allocations made so far by this program.
inline long AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}
}  // namespace testing_support

void* operator new(std::size_t n) {
    testing_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// The non-throwing form too (temporary buffers of std::stable_sort use it), so that every block
// this program frees came from the same malloc.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    testing_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
// g++ takes the free of what this operator new got from malloc for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
