#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_OWN_ALLOCATOR 1
#endif

// Under AddressSanitizer the blocks come from the sanitizer's own allocator,
// which the C library's settings do not reach.
#if defined(__GLIBC__) && !defined(VELMORA_OWN_ALLOCATOR)
#include <malloc.h>

namespace {
void* volatile keep;  // so that the compiler keeps the blocks
}

TEST(Memory, LargeBlocksStayInTheProcessOnceTuned)
{
    // The allocator refuses settings beyond its limits silently; a block of a
    // large page's size must come from the heap and stay there when freed.
    TuneAllocator();
    const size_t size = 8 * 1024 * 1024;
    const size_t mappedBefore = mallinfo2().hblks;
    keep = std::malloc(size);
    ASSERT_NE(keep, nullptr);
    std::memset(keep, 1, size);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
    std::free(keep);
    EXPECT_GE(mallinfo2().fordblks, size);
}
#endif
