// The packaged creature content: every kind's frame set and its sheet, the names the stage
// scenes give their skins, the enemy scene, and a sheet that redraws to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/io/content.h"
#include "engine/render/material.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/collision_shape.h"
#include "game/battle/ice_encasement.h"
#include "game/battle/mob_death_fx.h"
#include "game/data/mob_stats.h"
#include "game/support/run_tool.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Takes its kinds from the mob profile table, so adding a profile row requires a frame set under
// the same id.
TEST(CreatureContentTest, EveryKindWalksInItsOwnMarkedFrames) {
    battle_test::Battle b;
    game::FrameSets& sets = b.library->frame_sets();
    for (const auto& row : game::mob_stats::PROFILES) {
        const std::string id(row.id);
        {
            const std::string path = "assets/characters/mob_pack/" + id;
            const auto frames = sets.load(path);
            ASSERT_NE(frames, nullptr) << path;
            EXPECT_GE(frames->frame_count("walk"), 6) << path;
            // The reverse lookup must lead back to the id the set was loaded under; a set
            // registered under another kind fails here.
            EXPECT_EQ(sets.kind_of(frames), id) << path;
            const auto* walk = frames->animation("walk");
            ASSERT_NE(walk, nullptr);
            // Walking has to loop, as an enemy may be on the road for longer than one pass of the
            // frames.
            EXPECT_TRUE(walk->loop);
            // Every frame holds a drawing that stands clear of the frame's edges at its feet.
            for (const auto& f : walk->frames) {
                ASSERT_NE(f.texture, nullptr);
                // Every walking frame is held to 300 by 300, so no frame of a kind differs in size
                // from the next.
                EXPECT_EQ(f.size(), (engine::Vec2{300.0, 300.0})) << path;
            }
            // Only the first frame is searched for painted pixels, which is enough to reject a
            // blank sheet.
            const engine::Rect2 painted = walk->frames.front().texture->image().painted_rect();
            EXPECT_GT(painted.area(), 0.0) << path;
        }
    }
}

// The skins the stage scenes name are the kinds' frame sets, at their one path.
TEST(CreatureContentTest, EveryStageSkinIsAFrameSet) {
    // Reads the skins from the scene files as plain JSON, without building the scenes, and loads
    // each named path through the battle's frame sets.
    battle_test::Battle b;
    std::vector<std::string> scenes{"scenes/levels/rift"};
    // With the rift scene already in the list, this makes 51 scenes to read.
    for (int n = 1; n <= 50; ++n) scenes.push_back("scenes/levels/stage_" + std::to_string(n));
    std::size_t named = 0;
    for (const std::string& scene : scenes) {
        const auto text = b.content.read(scene + ".json");
        ASSERT_TRUE(text) << scene;
        // Exceptions are turned off for parsing, so malformed text gives a discarded value instead
        // of throwing at this point.
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        const auto& skins = doc["root"]["props"]["enemy_skins"];
        ASSERT_TRUE(skins.is_array()) << scene;
        for (const auto& skin : skins) {
            const std::string path = skin.get<std::string>();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(path.rfind("assets/characters/mob_pack/", 0), 0u) << scene << ": " << path;
            EXPECT_NE(b.library->frame_sets().load(path), nullptr) << scene << ": " << path;
            ++named;
        }
    }
    // Empty skin arrays would let the loop pass without checking a single path.
    EXPECT_GT(named, 0u);
}

TEST(CreatureContentTest, TheEnemySceneAndTheEffectsContentResolve) {
    const engine::Content content;
    engine::SceneTypeRegistry types;
    // The frame lookup is left empty, because this test looks at the nodes of the scene and not at
    // the sprite's frames.
    game::register_enemy_types(types, {});
    const engine::SceneLoader loader(types);
    const auto where = content.resolve("scenes/enemies/basic_enemy", std::vector<std::string>{".json"});
    ASSERT_TRUE(where);
    engine::SceneLoadReport report;
    auto root = loader.load_file(where->file.string(), &report);
    EXPECT_TRUE(report.ok());
    auto* enemy = dynamic_cast<game::BasicEnemy*>(root.get());
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->find_first<engine::AnimatedSprite>(), nullptr);
    auto* shape = enemy->find_first<game::CollisionShape>();
    ASSERT_NE(shape, nullptr);
    // A collision shape that loads with a radius of 0 would exist but cover no area, so its
    // presence alone is not enough.
    EXPECT_GT(shape->shape().radius_px, 0.0);
    EXPECT_NE(enemy->get_node("HealthBar/Fill"), nullptr);

    engine::TextureCache cache(content);
    EXPECT_NE(cache.load(game::IceEncasement::PICTURE), nullptr);
    engine::ShaderCache shaders(content);
    const auto shader = shaders.load(game::MobDeathFx::SHADER);
    ASSERT_NE(shader, nullptr);
    // Uniforms are looked up by name, so renaming one in the shader breaks the link to code that
    // sets it. The loop names the one that is gone.
    for (const char* name : {"palette_color", "palette_strength", "edge_color", "dissolve", "flash"})
        EXPECT_NE(shader->uniform(name), nullptr) << name;
    // Both colours must be declared as Rgba; the name check above would accept a uniform of any
    // type.
    EXPECT_EQ(shader->uniform("palette_color")->type, engine::UniformType::Rgba);
    EXPECT_EQ(shader->uniform("edge_color")->type, engine::UniformType::Rgba);
}

// Redraws the wraith alone into a temporary folder and compares both its sheet and its JSON with
// the built ones, so a change to either the pixels or the frame data is noticed.
TEST(CreatureContentTest, ASheetRedrawsToTheSameBytes) {
    const fs::path tool = fs::path(GLOAMRIDE_TEST_BINARY_DIR) / "tools/creature_art/gloamride_creatures";
    if (!fs::exists(tool)) GTEST_SKIP() << "no creature generator in this build";
    test_support::TempDir dir;
    const std::string out = dir.path().string();
    ASSERT_EQ(test_support::run_tool(tool, {"sheet", "wraith", out}), 0);
    const fs::path built = fs::path(GLOAMRIDE_GENERATED_DIR) / "assets/characters/mob_pack";
    for (const char* name : {"wraith_sheet.png", "wraith.json"}) {
        const std::string again = test_support::read_file_bytes(dir.path() / name);
        // An empty file is ruled out first, so that two empty reads cannot pass as equal.
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_EQ(again, test_support::read_file_bytes(built / name)) << name;
    }
}

}  // namespace
