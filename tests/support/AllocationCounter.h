#pragma once
// Counts every allocation of the program that includes this header, for checking that a
// steady frame allocates nothing (tests) and for showing how many a frame makes (benchmarks).
// It replaces the global operator new and delete, so exactly one source file of a program
// includes it.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {
inline std::atomic<uint64_t> g_allocations{0};
/// Allocations made so far by the program.
inline uint64_t Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
} // namespace testsupport

// None inlined: seen together at a call site, malloc() and free() look mismatched to the
// compiler.
[[gnu::noinline]] void* operator new(std::size_t n) {
    testsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
