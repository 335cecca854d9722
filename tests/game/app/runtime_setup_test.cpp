/*
 * Pins down what the game hands the engine at start: the audio bus tree, the shader globals and
 * the names used for the user folder.
 */
#include "game/app/runtime_setup.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/render/material.h"

namespace {

TEST(RuntimeSetupTest, TheMixerGetsTheGamesBusTree) {
    const engine::AudioServer mixer(game::bus_layout());
    EXPECT_EQ(mixer.bus_names(), (std::vector<std::string>{"Master", "Music", "MusicDuck", "SFX"}));
    // Music passes through MusicDuck on its way to Master while SFX goes straight there, so
    // lowering the duck bus leaves the effects alone.
    EXPECT_EQ(mixer.bus_send("Music"), "MusicDuck") << "the voice duck sits behind the music volume";
    EXPECT_EQ(mixer.bus_send("MusicDuck"), "Master");
    EXPECT_EQ(mixer.bus_send("SFX"), "Master");
}

TEST(RuntimeSetupTest, ShadersReadTheValuesTheSettingsDrive) {
    engine::ShaderGlobals globals;
    // The capture has to exist before the declarations run, or their warnings would not be
    // counted.
    engine::log::Capture capture;
    game::declare_shader_globals(globals);
    EXPECT_EQ(capture.warning_count(), 0u);
    // std::get throws if the stored type differs, so these lines check each global's type as well
    // as its starting value.
    EXPECT_EQ(std::get<double>(*globals.get("motion_time")), 0.0);
    EXPECT_TRUE(std::get<bool>(*globals.get("motion_effects_enabled")));
    EXPECT_TRUE(std::get<bool>(*globals.get("glow_enabled")));
    const std::string prelude = engine::shader_prelude(globals);
    for (const char* line :
         {"uniform float motion_time;\n", "uniform bool motion_effects_enabled;\n", "uniform bool glow_enabled;\n"})
        EXPECT_NE(prelude.find(line), std::string::npos) << line;
}

// Players' saves live in this folder: another name would lose them all.
TEST(RuntimeSetupTest, TheUserFolderKeepsItsNameSoSavesAreFoundAgain) {
    const engine::UserDirPlace place = game::user_dir_place();
    EXPECT_EQ(place.override_env, "GLOAMRIDE_USER_DIR");
    EXPECT_EQ(place.folder_name, "gloamride");
}

}  // namespace
