#include "engine/io/process_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ProcessMemoryTest, TheUsersOwnAllocatorTuningIsLeftAlone) {
    // The resident-memory effect is measured by the campaign soak in a release build; here
    // only that a threshold the user chose is never overridden.
    ASSERT_EQ(std::getenv("MALLOC_MMAP_THRESHOLD_"), nullptr);
    setenv("MALLOC_MMAP_THRESHOLD_", "4194304", 1);
    EXPECT_FALSE(engine::keep_large_blocks_apart());
    unsetenv("MALLOC_MMAP_THRESHOLD_");
    EXPECT_GE(engine::LARGE_BLOCK_BYTES, std::size_t{256} << 10) << "smaller blocks stay on the heap";
}

}  // namespace
