// The fuzzer's feeds for the stores of the user folder: each writes the input as the store's
// file, starts the store on it, saves and starts it again, and checks what a player would
// notice: a refused file is kept aside byte for byte, warnings stay few, and what the store
// writes it reads back unchanged.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/io/user_dir.h"
#include "game/fuzz/fuzz_run.h"

namespace fuzz {

// A user folder reused by every input of a run, emptied before each: in memory when the
// system has a memory file system, since every store syncs what it writes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empties the folder and hands out a user folder on it.
    engine::UserDir fresh();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// At most this many warnings may come of loading one file: a loader that refuses many items
// sums them up in a line.
inline constexpr std::size_t MAX_LOAD_WARNINGS = 12;

Feed settings_feed();
Feed profiles_feed();
Feed progress_feed();
Feed achievements_feed();
Feed talents_feed();
Feed tutorial_feed();
Feed shop_feed();
Feed leaderboard_feed();

}  // namespace fuzz
