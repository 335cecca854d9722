#include "engine/io/process_memory.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/scene_tree.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool keep_large_blocks_apart() {
#if defined(__GLIBC__)
    // The user's own tuning wins; glibc has read it already.
    if (std::getenv("MALLOC_MMAP_THRESHOLD_")) return false;
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(LARGE_BLOCK_BYTES)) == 1;
#else
    return false;
#endif
}

bool give_back_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

void give_back_memory_after_scene_changes(SceneTree& tree, int after_frames, std::function<void()> give_back) {
    auto wait = std::make_shared<int>(-1);
    tree.scene_changed.connect([wait, after_frames](Node&) { *wait = std::max(1, after_frames); });
    tree.process_frame.connect([wait, give_back = std::move(give_back)](double) {
        if (*wait > 0 && --*wait == 0) give_back();
    });
}

}  // namespace engine
