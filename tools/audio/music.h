// The game's music, composed in code: a style per track (tempo, mode, chords, instruments,
// drum patterns) and a small sequencer that writes the melody, bass, chords and drums.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "synth.h"

namespace audio_gen {

struct RenderedTrack {
    Stereo audio;
    bool loops = true;  // the end runs straight into the start
};

// The names of every track this program can make.
std::vector<std::string> track_names();
// nullopt for an unknown name.
std::optional<RenderedTrack> render_track(const std::string& name);

}  // namespace audio_gen
