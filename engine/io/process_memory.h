// Giving memory the game no longer uses back to the system. A battle or the camp map frees
// hundreds of megabytes when it ends (decoded pictures, the GL driver's copies of them,
// sound buffers), most of it from the allocator's main heap, and glibc gives back only the
// heap's top: the holes left below live allocations stayed resident, so the process grew by
// about 100 MB a battle over the first stages while what it used stayed flat.
#pragma once

#include <functional>

namespace engine {

class SceneTree;

// Returns the free pages of the allocator's heaps to the system; a few milliseconds, meant
// for moments such as a change of screen. False where the allocator cannot (not glibc's).
bool give_back_free_memory();

// Calls give_back once, after_frames frames after each change of the tree's scene (a change
// within the wait starts it again). The wait lets the GL driver, which frees its copies of the
// old screen's pictures only once the frames drawing them are done, and on its own thread,
// finish first.
void give_back_memory_after_scene_changes(
    SceneTree& tree, int after_frames = 60, std::function<void()> give_back = [] { give_back_free_memory(); });

}  // namespace engine
