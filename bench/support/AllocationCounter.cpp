/*
 * Replaces the global operator new and delete, so that each allocation made through them bumps one
 * shared counter and then takes its block from the C heap. The throwing forms pass the result
 * through a null check that raises bad_alloc, while the nothrow forms hand the null back. Releases
 * leave the counter alone, so it only grows, and a caller measures a stretch of code by
 * subtracting two reads of it.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so an operator new that runs during another file's static initialization
// already finds it at zero.
std::atomic<long long> gAllocations{0};

void* Allocate(std::size_t size) {
    // Counted before the attempt, so a failed allocation counts too. Relaxed order is enough
    // because the count guards no other data.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which OrThrow would take for exhausted memory, so a zero size
    // asks for one byte.
    return std::malloc(size ? size : 1);
}

// aligned_alloc wants a whole number of alignments, and at least one.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds up: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32, and size 0 becomes 16.
    return std::aligned_alloc(a, size ? (size + a - 1) / a * a : a);
}

void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

long long AllocationCounter::Count() { return gAllocations.load(std::memory_order_relaxed); }

// Every block comes from malloc or aligned_alloc, so free releases them all;
// GCC sees a new paired with free once these inline and would warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return OrThrow(AllocateAligned(size, align)); }
void* operator new[](std::size_t size, std::align_val_t align) { return OrThrow(AllocateAligned(size, align)); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
