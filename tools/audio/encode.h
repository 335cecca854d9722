// Writes the generated sound to disk: Ogg Vorbis for music, MP3 for cues and voices.
// Both are deterministic (fixed stream serial, no dates), so a build makes the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "synth.h"

namespace audio_gen {

bool write_ogg(const std::string& path, const Stereo& audio, float quality);
// Mono when both channels are the same.
bool write_mp3(const std::string& path, const Stereo& audio, int kbps);

// A 16-bit PCM WAV file (what sox writes), at its own rate.
struct WavData {
    Stereo audio;
    int rate = 0;
};
std::optional<WavData> read_wav(const std::string& path);

}  // namespace audio_gen
