/*
 * Supplies the runtime's fixed start-up values; the functions share no state, so they may be
 * called in any order.
 */
#include "game/app/runtime_setup.h"

#include "engine/render/material.h"

namespace game {

engine::UserDirPlace user_dir_place() { return {"GLOAMRIDE_USER_DIR", std::string(PROGRAM_NAME)}; }

engine::BusLayout bus_layout() {
    engine::BusLayout layout;
    // The last field names the bus fed; Music names MusicDuck before its entry appears, so links
    // go by name, not list order.
    layout.buses = {{"Master", 0.0, false, ""},
                    {"Music", 0.0, false, "MusicDuck"},
                    {"MusicDuck", 0.0, false, "Master"},
                    {"SFX", 0.0, false, "Master"}};
    return layout;
}

void declare_shader_globals(engine::ShaderGlobals& globals) {
    globals.declare({"motion_time", engine::UniformType::Float, 0.0});
    globals.declare({"motion_effects_enabled", engine::UniformType::Bool, true});
    globals.declare({"glow_enabled", engine::UniformType::Bool, true});
}

}  // namespace game
