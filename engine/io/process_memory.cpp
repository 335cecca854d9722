#include "engine/io/process_memory.h"

#include <cstdlib>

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

}  // namespace engine
