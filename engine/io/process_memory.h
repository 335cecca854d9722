// Giving memory the game no longer uses back to the system. A battle or the camp map frees
// hundreds of megabytes when it ends (decoded pictures, the GL driver's copies of them,
// sound buffers), most of it from the allocator's main heap, and glibc gives back only the
// heap's top: the holes left below live allocations stayed resident, so the process grew by
// about 100 MB a battle over the first stages while what it used stayed flat.
//
// Blocks of a megabyte and more are also mapped on their own (keep_large_blocks_apart): left to
// itself, glibc raises its threshold for that each time such a block is freed, until 8 MB blocks
// come from the heaps, and when a screen opens before the old one's blocks are trimmed the new
// screen's come on top (the camp map's visits peaked about 100 MB above the map itself).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

class SceneTree;

// Blocks this large or larger are mapped on their own and returned to the system when freed.
inline constexpr std::size_t LARGE_BLOCK_BYTES = std::size_t{1} << 20;

// Fixes the allocator's threshold for mapping a block on its own at LARGE_BLOCK_BYTES, unless
// the user set MALLOC_MMAP_THRESHOLD_ themselves. Call once at start-up, before the first
// picture loads. False where the allocator takes no such setting (not glibc's, or a
// sanitiser's own).
bool keep_large_blocks_apart();

// Returns the free pages of the allocator's heaps to the system; a few milliseconds, meant
// for moments such as a change of screen. False where the allocator cannot (not glibc's).
bool give_back_free_memory();

// Calls give_back at each of after_frames frames after each change of the tree's scene, 0 being
// the change itself (a change within the wait starts it again). At the change it gives back what
// the old screen freed before the new one draws; in the next two frames, what the new screen's
// first draw freed (its pictures' decoded pixels, let go once uploaded, and the driver's own
// passing blocks: without these the frame after a change stood 10-20 MB above the screen's own
// level); and about a second on, the GL driver's copies of the old screen's pictures, which it
// frees only once the frames drawing them are done, and on its own thread.
void give_back_memory_after_scene_changes(
    SceneTree& tree, std::vector<int> after_frames = {0, 1, 2, 60},
    std::function<void()> give_back = [] { give_back_free_memory(); });

}  // namespace engine
