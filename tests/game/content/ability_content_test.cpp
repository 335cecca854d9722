// The content the abilities, the supplies and the Nuclear Bomb name: every path resolves,
// the pictures load at their sizes, the blast's shader takes its age, the finale lasts
// about eight seconds, and the generator redraws the same bytes as the build.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_stream.h"
#include "engine/io/content.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "game/battle_ui/demonic_barrage_fx.h"
#include "game/battle_ui/last_stand_fx.h"
#include "game/battle_ui/nuclear_blast.h"
#include "game/battle_ui/vine_patches.h"
#include "game/support/run_tool.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Content is reached through the same path constants the game classes expose, so a renamed asset
// or a changed constant fails here. Pictures, shaders and sounds are loaded through the engine's
// own content, caches and stream reader. The last test runs the art generator into a temporary
// folder and compares its output with the build's files byte for byte.
TEST(AbilityContent, PicturesResolveAndLoad) {
    engine::Content content;
    engine::TextureCache textures{content};
    struct Case {
        const char* path;
        double width, height;
    };
    for (const Case& c : {Case{game::demonic_barrage_fx::PICTURE, 256, 256}, Case{game::LastStandFx::PICTURE, 520, 520},
                          Case{game::VinePatches::PICTURE, 640, 320}}) {
        // Checked apart from the load, so a path that does not resolve is told from a picture that
        // fails to load.
        ASSERT_TRUE(textures.exists(c.path)) << c.path;
        const engine::TexturePtr t = textures.load(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_EQ(t->size(), engine::Vec2(c.width, c.height)) << c.path;
    }
}

TEST(AbilityContent, ShadersLoadAndTheBlastTakesItsAge) {
    engine::Content content;
    engine::ShaderCache shaders{content};
    const engine::ShaderPtr vines = shaders.load(game::VinePatches::SHADER);
    ASSERT_NE(vines, nullptr);
    EXPECT_TRUE(vines->uniforms().empty()) << "the cut-out takes no parameters";
    const engine::ShaderPtr blast = shaders.load(game::battle_ui::NuclearBlast::SHADER);
    ASSERT_NE(blast, nullptr);
    // The lookup gives null for a name the shader does not declare, so renaming the uniform fails
    // here.
    EXPECT_NE(blast->uniform("age"), nullptr);
}

TEST(AbilityContent, SoundsResolveAndTheFinaleLastsAboutEightSeconds) {
    engine::Content content;
    const auto finale = engine::AudioStream::from_content(content, game::battle_ui::NuclearBlast::SOUND);
    // Must stop the test when empty, since the length is read through the optional next.
    ASSERT_TRUE(finale.has_value());
    // Passes from 7.75 to 8.25 s.
    EXPECT_NEAR(finale->length_sec(), 8.0, 0.25);
    EXPECT_TRUE(engine::AudioStream::from_content(content, game::battle_ui::NuclearBlast::VOICE).has_value());
}

TEST(AbilityContent, TheGeneratorRedrawsTheBuildsBytes) {
    const fs::path tool = fs::path(GLOAMRIDE_TEST_BINARY_DIR) / "tools/ability_art/gloamride_ability_art";
    ASSERT_TRUE(fs::exists(tool));
    // The tool writes here, so the built files it is compared with stay untouched.
    test_support::TempDir out;
    ASSERT_EQ(test_support::run_tool(tool, {"pictures", out.path().string()}), 0);
    // This mode takes the path of the file to write, while the pictures mode takes a folder.
    ASSERT_EQ(test_support::run_tool(tool, {"finale", (out.path() / "finale.wav").string()}), 0);
    const fs::path built = fs::path(GLOAMRIDE_GENERATED_DIR);
    // The same relative path is used under both roots, so the tool has to lay out its folders as
    // the build does. Whole files are compared, so even a difference in encoding with equal pixels
    // fails.
    for (const char* rel : {"assets/abilities/demonic-banana.png", "assets/effects/last-stand-shield.png",
                            "assets/effects/vine_snare_ground.png"})
        EXPECT_EQ(test_support::read_file_bytes(out.path() / rel), test_support::read_file_bytes(built / rel)) << rel;
    EXPECT_EQ(test_support::read_file_bytes(out.path() / "finale.wav"),
              test_support::read_file_bytes(built / "assets/audio/nuclear_finale.wav"));
    // An unknown picture name must end in a non-zero exit code, so that a caller checking the code
    // notices.
    EXPECT_NE(test_support::run_tool(tool, {"svg", "nothing", (out.path() / "x.svg").string()}), 0);
}

}  // namespace
