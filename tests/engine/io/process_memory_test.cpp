#include "engine/io/process_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace {

// At the change itself (what the old screen freed, before the new one draws), a couple of frames
// on (the new pictures' decoded pixels, let go once uploaded), and later (the GL driver's copies).
TEST(ProcessMemoryTest, MemoryIsGivenBackAtAndSomeFramesAfterEachChangeOfScreen) {
    engine::SceneTree tree;
    std::vector<std::uint64_t> given;  // the frames it was given back in
    engine::give_back_memory_after_scene_changes(tree, {5, 0, 2, 2}, [&] { given.push_back(tree.frame_count()); });
    tree.step(0.016);
    EXPECT_TRUE(given.empty()) << "nothing before the first change";
    tree.change_scene([] { return std::make_unique<engine::Node>("Map"); });
    tree.step(0.016);  // frame 2 changes the scene at its end
    for (int i = 0; i < 10; ++i) tree.step(0.016);
    EXPECT_EQ(given, (std::vector<std::uint64_t>{2, 4, 7})) << "each frame once, in order; once a change";
    // A change within the wait starts it again: the rest of the first one's are not given.
    given.clear();
    tree.set_current_scene(std::make_unique<engine::Node>("Battle"));  // between frames 12 and 13
    for (int i = 0; i < 4; ++i) tree.step(0.016);
    tree.set_current_scene(std::make_unique<engine::Node>("Map"));  // after frame 16
    for (int i = 0; i < 10; ++i) tree.step(0.016);
    EXPECT_EQ(given, (std::vector<std::uint64_t>{12, 14, 16, 18, 21}));
}

TEST(ProcessMemoryTest, GivingBackFreeMemoryKeepsWhatIsInUse) {
    // The resident-memory effect is measured by the campaign soak in a release build (the
    // sanitisers bring their own allocator); here only that live blocks come through whole.
    std::vector<std::unique_ptr<std::vector<int>>> blocks;
    for (int i = 0; i < 64; ++i) blocks.push_back(std::make_unique<std::vector<int>>(4096 * (i + 1), i));
    for (int i = 0; i < 64; i += 2) blocks[static_cast<std::size_t>(i)].reset();
    engine::give_back_free_memory();
    for (int i = 1; i < 64; i += 2) {
        const auto& b = *blocks[static_cast<std::size_t>(i)];
        ASSERT_EQ(b.size(), 4096u * static_cast<unsigned>(i + 1));
        EXPECT_EQ(b.front(), i);
        EXPECT_EQ(b.back(), i);
    }
}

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
