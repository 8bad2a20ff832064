#include "app/scenario/MemoryProbe.h"

#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {
// A "Name:   123 kB" line of /proc/self/status.
std::optional<long> StatusKiB(const std::string& name) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        try {
            return std::stol(line.substr(name.size() + 1));
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}
}  // namespace

std::size_t MemoryProbe::HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks in use, and the ones mapped alone
#endif
}

std::optional<long> MemoryProbe::ResidentKiB() { return StatusKiB("VmRSS"); }

std::optional<long> MemoryProbe::PeakResidentKiB() { return StatusKiB("VmHWM"); }
