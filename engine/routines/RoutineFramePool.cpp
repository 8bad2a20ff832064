/*
 * Rounds each size up to whole 64-byte lines and uses the line count to pick a free list; when
 * that list is empty, a cursor is bumped through the current slab. Free works out the list from
 * the size again, so it must be given the size Allocate got.
 */
#include "engine/routines/RoutineFramePool.h"

#include <new>
#include <vector>

namespace {
constexpr std::size_t kLine = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB; larger ones go to the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// The link overwrites the first bytes of the freed frame itself, so the lists need no memory of
// their own.
struct FreeFrame {
    FreeFrame* next;
};

struct Pool {
    FreeFrame* free[kClasses] = {};
    char* cursor = nullptr;
    char* end = nullptr;
    std::vector<void*> slabs;  // kept: the memory is reused, never returned
};

// Never destroyed: frames may still be freed while statics are torn down.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// 1 to 64 bytes give 1, 65 gives 2 and 1024 gives 16; 0 gives 0, which both callers send to the
// heap.
std::size_t ClassOf(std::size_t size) { return (size + kLine - 1) / kLine; }  // 1-based
}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooled || c == 0 || c > kClasses) return ::operator new(size);
    Pool& pool = ThePool();
    if (FreeFrame* f = pool.free[c - 1]) {
        pool.free[c - 1] = f->next;
        return f;
    }
    const std::size_t bytes = c * kLine;
    // Also true on first use, when both pointers are null. Any tail of the old slab too short for
    // this frame is given up.
    if (static_cast<std::size_t>(pool.end - pool.cursor) < bytes) {
        pool.cursor = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t(kLine)));
        pool.end = pool.cursor + kSlabBytes;
        pool.slabs.push_back(pool.cursor);
    }
    void* frame = pool.cursor;
    pool.cursor += bytes;
    return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (!kPooled || c == 0 || c > kClasses) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThePool();
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool.free[c - 1];
    pool.free[c - 1] = f;
}
