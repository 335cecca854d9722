// Sounds made by the tests themselves: sines as PCM, and the same encoded as WAV,
// Ogg Vorbis (libvorbisenc) and MP3 (LAME) bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/bus_layout.h"

namespace test_support {

// "Master"; "Music" -> "MusicDuck" -> "Master"; "SFX" -> "Master": the tree the mixer tests
// play through (a music bus behind a ducking bus, and an effects bus).
engine::BusLayout music_and_effects_layout();

// Interleaved stereo sine, the same on both sides.
std::vector<float> sine_stereo(double freq_hz, double amplitude, int rate, int frames);
// Peak of absolute values of a channel (0 left, 1 right) of interleaved stereo, from frame `from`.
float channel_peak(std::span<const float> stereo, int channel, std::size_t from = 0);

std::vector<std::uint8_t> encode_wav_16(double freq_hz, int rate, int channels, int frames);
std::vector<std::uint8_t> encode_ogg(double freq_hz, int rate, int channels, int frames);
std::vector<std::uint8_t> encode_mp3(double freq_hz, int rate, int channels, int frames);

}  // namespace test_support
