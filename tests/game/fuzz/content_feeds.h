// The fuzzer's feeds for what packs and content hand the game: scene files, the ZIP packs
// themselves, rich-text mark-up, and the sounds and pictures decoded from their bytes.
#pragma once

#include "game/fuzz/fuzz_run.h"

namespace fuzz {

// A scene text through the loader with the game's types: a tree within the loader's caps,
// or nothing, and a few warnings however much it refused.
Feed scene_feed();
// A pack's bytes: opened, every entry read through the archive and through a mount,
// each within its kind's cap or refused.
Feed zip_feed();
// Mark-up of any kind parses into runs, no more of them than the text has characters.
Feed rich_text_feed();
// WAV, Ogg or MP3 bytes: refused, or a sound whose frames can all be read.
Feed audio_feed();
// PNG bytes: refused, or a picture within the size cap whose pixels fill it.
Feed png_feed();
// SVG text: refused, or a picture within the size cap, at its own size and at a given one.
Feed svg_feed();
// A material file of the content (a patch pack may replace one): a material or nothing, and a
// few warnings however many parameters it skipped.
Feed material_feed();

}  // namespace fuzz
