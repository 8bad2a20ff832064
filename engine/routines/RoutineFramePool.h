#pragma once
// Where routine frames live: size classes of whole cache lines carved from
// slabs, reused through free lists. Frames started together sit together,
// so a scheduler pass walks memory in order, and a started routine costs no
// heap allocation once the pool has grown to the game's needs. Game-thread
// only, like every routine. Builds with AddressSanitizer bypass the pool so
// a freed frame is still caught when touched.

#include <cstddef>

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
};
