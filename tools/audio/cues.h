// The interface and battle cues: short sounds made to match their names (paper, stone,
// wood, crystal, coins, hits, falls, fanfares). Takes of one cue differ a little.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "synth.h"

namespace audio_gen {

std::vector<std::string> cue_names();
// Take n (from 1) of a cue; nullopt for an unknown name.
std::optional<Stereo> render_cue(const std::string& name, int take);

}  // namespace audio_gen
