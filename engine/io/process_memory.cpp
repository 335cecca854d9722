/*
 * Returns allocator memory to the system through glibc's own calls, and times that work by the
 * scene tree's signals. The two handlers connected at the end share one state object: a scene
 * change resets its frame count, and each processed frame advances it through the sorted list of
 * due frames.
 */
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
    // The result is dropped, so true means only that the allocator has this call, not that any
    // page was released.
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

void give_back_memory_after_scene_changes(SceneTree& tree, std::vector<int> after_frames,
                                          std::function<void()> give_back) {
    std::sort(after_frames.begin(), after_frames.end());
    after_frames.erase(std::unique(after_frames.begin(), after_frames.end()), after_frames.end());
    // Frames since the last change, and the next of after_frames to come; none before a change.
    struct Wait {
        int frames = 0;
        std::size_t next = 0;
        std::vector<int> at;
        std::function<void()> give_back;
        void run_due() {
            for (; next < at.size() && at[next] <= frames; ++next) give_back();
        }
    };
    auto wait = std::make_shared<Wait>();
    wait->at = std::move(after_frames);
    // Starting past the last entry keeps the frame handler idle until a first scene change sets
    // next to 0.
    wait->next = wait->at.size();
    wait->give_back = std::move(give_back);
    tree.scene_changed.connect([wait](Node&) {
        wait->frames = 0;
        wait->next = 0;
        wait->run_due();
    });
    tree.process_frame.connect([wait](double) {
        if (wait->next >= wait->at.size()) return;
        ++wait->frames;
        wait->run_due();
    });
}

}  // namespace engine
