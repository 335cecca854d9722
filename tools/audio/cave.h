// The opening intro's three cave sounds, written as 16-bit WAV files: the pickaxe picked up
// off stone, a blow on the crypt wall and the wall breaking through.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "synth.h"

namespace audio_gen {

// "pickup", "strike" or "breakthrough"; nullopt for any other name.
std::optional<Stereo> render_cave_sound(const std::string& name);
std::vector<std::string> cave_sound_names();
// 16-bit stereo PCM at RATE; false when the file could not be written.
bool write_wav(const std::string& path, const Stereo& audio);

}  // namespace audio_gen
