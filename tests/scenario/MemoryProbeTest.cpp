// The heap the probe reports follows what the program holds, in the normal
// build and under AddressSanitizer alike: the soak's growth test reads it.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "app/scenario/MemoryProbe.h"

TEST(MemoryProbe, TheHeapInUseFollowsABlockHeldAndFreed) {
    constexpr std::size_t kBlock = 8 * 1024 * 1024;
    const std::size_t before = MemoryProbe::HeapInUse();
    auto block = std::make_unique<char[]>(kBlock);
    block[kBlock - 1] = 1;  // touched, so no allocator may leave it out
    const std::size_t held = MemoryProbe::HeapInUse();
    EXPECT_GE(held, before + kBlock);
    block.reset();
    EXPECT_LT(MemoryProbe::HeapInUse(), held - kBlock / 2);
    ASSERT_TRUE(MemoryProbe::ResidentKiB().has_value());
    EXPECT_GT(*MemoryProbe::ResidentKiB(), 0);
}
