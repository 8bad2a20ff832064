#pragma once
// The process's memory as a long run sees it: the heap in use (bytes the
// program holds, not what the allocator keeps cached), and the resident and
// peak resident memory of the process, read from /proc.

#include <cstddef>
#include <optional>

class MemoryProbe {
public:
    // Bytes allocated and not yet freed; under AddressSanitizer its own count,
    // which leaves out freed blocks held in quarantine.
    static std::size_t HeapInUse();
    // KiB; none where /proc cannot be read.
    static std::optional<long> ResidentKiB();
    static std::optional<long> PeakResidentKiB();
};
