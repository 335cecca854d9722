// What the game tells the runtime at start-up: its program, folder and log names, the
// mixer's bus tree and the values every shader program can read.
#pragma once

#include <string_view>

#include "engine/audio/bus_layout.h"
#include "engine/io/user_dir.h"

namespace engine {
class ShaderGlobals;
}

namespace game {

// The program's name: the restarted program's first argument and the logger's name.
inline constexpr std::string_view PROGRAM_NAME = "gloamride";

// $GLOAMRIDE_USER_DIR, else "gloamride" under the user's data folder.
engine::UserDirPlace user_dir_place();

// "Master"; "Music" -> "MusicDuck" -> "Master"; "SFX" -> "Master". The music manager ducks
// "MusicDuck" under a voice, so the player's music volume on "Music" is never touched.
engine::BusLayout bus_layout();

// Declares motion_time (float, 0), motion_effects_enabled (bool, on) and glow_enabled
// (bool, on), which the device settings drive.
void declare_shader_globals(engine::ShaderGlobals& globals);

}  // namespace game
