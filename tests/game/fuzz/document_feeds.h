// The fuzzer's feeds for the shared JSON readers and for the documents the updater reads:
// the update record a start mounts from, the update host's manifest, and the battle script.
#pragma once

#include "game/fuzz/fuzz_run.h"

namespace fuzz {

// The shared readers against the library's own parser: whatever one accepts inside the
// limits the other accepts as the same value, and a refusal names the limit it broke.
Feed json_readers_feed();
// "patches/current.json" at start: the pack is mounted or the folder emptied, nothing else.
Feed update_record_feed();
// The manifest served by a local update host: every check ends in a settled state.
Feed update_manifest_feed();
// A battle script named on the command line: read within its cap and parsed, or refused
// with a reason; what is accepted stays inside the script's own bounds.
Feed battle_script_feed();

}  // namespace fuzz
