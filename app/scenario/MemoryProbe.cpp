#include "app/scenario/MemoryProbe.h"

#include <fstream>
#include <string>

// Under AddressSanitizer malloc is the sanitizer's, and glibc's mallinfo2
// sees none of it: the runtime's own count is read instead. GCC says so with
// __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PROPWASH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROPWASH_UNDER_ASAN 1
#endif
#endif

#if defined(PROPWASH_UNDER_ASAN)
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
#if defined(PROPWASH_UNDER_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks in use, and the ones mapped alone
#endif
}

std::optional<long> MemoryProbe::ResidentKiB() { return StatusKiB("VmRSS"); }

std::optional<long> MemoryProbe::PeakResidentKiB() { return StatusKiB("VmHWM"); }
