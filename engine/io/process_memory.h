// How the process's allocator treats the large blocks a game makes and drops again:
// decoded pictures (a stage's painted field or a camp panel is 8 MB), the GL driver's
// copies of them, sound buffers. Left to itself, glibc's allocator raises its threshold for
// mapping a block on its own each time such a block is freed, until 8 MB blocks come from
// the main heap; the holes they leave between live allocations are never given back, so
// resident memory climbed by about 100 MB a battle for the first stages.
#pragma once

#include <cstddef>

namespace engine {

// Blocks this large or larger are mapped on their own and returned to the system when freed.
inline constexpr std::size_t LARGE_BLOCK_BYTES = std::size_t{1} << 20;

// Fixes the threshold at LARGE_BLOCK_BYTES, unless the user set MALLOC_MMAP_THRESHOLD_
// themselves. Call once at start-up, before the first picture loads. False where the
// allocator takes no such setting (not glibc's, or a sanitiser's own).
bool keep_large_blocks_apart();

}  // namespace engine
