// The battle's own content formats read defensively: frame sets and material files that
// are damaged or half right load what they can and say what they skipped; the enemy
// scene's node types check their values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle_scene_types.h"
#include "game/services/creature_library.h"
#include "game/services/material_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Writes small content files into a temporary folder, loads them back through the game's own
// loaders, and checks both the result and the log lines. The fixture points one Content at that
// folder and shares it between the caches, the scene tree and the creature library, whose frame
// sets the tests use; materials go through load_material_file. Each test writes its files first,
// then opens a log capture, then loads. The last test needs no files: it hands scene text straight
// to a loader whose registry it fills itself.
class BattleContentFormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders come first because an ofstream does not create missing directories, and
        // write() would then leave no file behind.
        fs::create_directories(dir_.path() / "content/sets");
        fs::create_directories(dir_.path() / "content/resources");
        // The sheet's 64 by 32 size is what the frame rectangles in the tests are measured
        // against: it holds exactly two frames of 32 by 32.
        engine::Image sheet(64, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) sheet.set_color(x, y, engine::Color::white());
        ASSERT_TRUE(engine::save_png(sheet, dir_.path() / "content/sets/sheet.png"));
        // Declares the two parameters the good material sets, with defaults that differ from the
        // values in that file, so a value that was never applied shows up.
        write("content/resources/tint.glsl",
              "uniform vec4 palette_color = vec4(1.0, 1.0, 1.0, 1.0); // colour\nuniform float palette_strength = "
              "0.0;\nvoid main() { frag_color = texture(u_texture, v_uv); }\n");
        content_.set_roots(dir_.path() / "content", dir_.path() / "generated");
        tree_.set_context({.content = &content_, .textures = &textures_, .shaders = &shaders_});
        // The tree owns the library; library_ only borrows it and is valid as long as tree_ is.
        library_ = &tree_.root().add_child<game::CreatureLibrary>(content_, 1);
    }

    game::FrameSets& sets() { return library_->frame_sets(); }
    engine::MaterialPtr material(std::string_view path) { return game::load_material_file(content_, &shaders_, path); }

    void write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed by the end of the statement
        // and a load on the next line sees all of it. Binary mode keeps the bytes exactly as
        // given.
        std::ofstream(dir_.path() / rel, std::ios::binary) << text;
    }

    // Declaration order matters. Both caches are built from content_, so it must precede them, and
    // destruction runs backwards: the tree with its library goes first, then the caches, the
    // content and last the folder.
    test_support::TempDir dir_;
    engine::Content content_;
    engine::TextureCache textures_{content_};
    engine::ShaderCache shaders_{content_};
    engine::SceneTree tree_;
    game::CreatureLibrary* library_ = nullptr;
};

TEST_F(BattleContentFormatsTest, FrameSetsKeepTheGoodFramesAndTheirMark) {
    // Of the five entries the first fits. The second runs from x 32 to 80 on a sheet 64 wide, so
    // it is kept but cut to 32 by 32. The third starts beyond the picture, the fourth is not a
    // rectangle and the fifth has only two numbers: two frames remain and three are skipped.
    write("content/sets/good.json",
          R"({"version": 1, "mob_id": "ice_imp", "texture": "sets/sheet",
              "animations": {"walk": {"fps": 8, "loop": true,
                                      "frames": [[0, 0, 32, 32], [32, 0, 48, 32], [200, 0, 8, 8], "bad", [0, 0]]}}})");
    engine::log::Capture log;
    const auto frames = sets().load("sets/good");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->frame_count("walk"), 2) << "the frame sticking out is cut to the picture";
    EXPECT_EQ(frames->animation("walk")->frames[1].size(), (engine::Vec2{32.0, 32.0}));
    EXPECT_DOUBLE_EQ(frames->animation("walk")->fps, 8.0);
    EXPECT_EQ(log.count("FrameSets: sets/good animation \"walk\" skips"), 3u);
    EXPECT_EQ(sets().kind_of(frames), "ice_imp");
    EXPECT_EQ(sets().load("sets/good"), frames) << "shared while in use";
    EXPECT_EQ(sets().path_of(frames), "sets/good");
}

TEST_F(BattleContentFormatsTest, DamagedOrMissingFrameSetsLoadNothingAndSaySo) {
    write("content/sets/broken.json", "{\"texture\": ");
    write("content/sets/nopicture.json", R"({"texture": "sets/none", "animations": {}})");
    engine::log::Capture log;
    EXPECT_EQ(sets().load("sets/broken"), nullptr);
    EXPECT_TRUE(log.contains("FrameSets: sets/broken is not a frame set"));
    EXPECT_EQ(sets().load("sets/nopicture"), nullptr);
    EXPECT_EQ(sets().load("sets/absent"), nullptr);
    EXPECT_TRUE(log.contains("FrameSets: missing frame set sets/absent"));
    // The earlier loads have already logged, so the capture is emptied before counting; otherwise
    // the zero below could not hold.
    log.clear();
    EXPECT_EQ(sets().load("sets/absent", true), nullptr);
    EXPECT_EQ(log.warning_count(), 0u) << "an optional set is looked for quietly";
    EXPECT_EQ(sets().kind_of(nullptr), "");
}

TEST_F(BattleContentFormatsTest, MaterialFilesSetTheirParameters) {
    // Mixes good and bad values on purpose: a text that is not a colour and an array must each be
    // reported without costing the file its shader or its valid parameters.
    write("content/sets/look.json",
          R"({"version": 1, "shader": "resources/tint",
              "params": {"palette_color": "64834e", "palette_strength": 0.8, "glow": true,
                         "tint": "notacolour", "odd": [1, 2]}})");
    write("content/sets/broken.json", "[1, 2");
    engine::log::Capture log;
    const engine::MaterialPtr m = material("sets/look");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->shader(), nullptr);
    // std::get throws if the parameter was stored as another kind, so this also proves that the
    // hex text became a Color.
    EXPECT_EQ(std::get<engine::Color>(*m->get("palette_color")), engine::Color::hex(0x64834e));
    EXPECT_DOUBLE_EQ(m->get_float("palette_strength"), 0.8);
    EXPECT_TRUE(log.contains("MaterialFile: sets/look parameter \"tint\" is not a colour"));
    EXPECT_TRUE(log.contains("MaterialFile: sets/look parameter \"odd\" has a value of no known kind"));
    EXPECT_EQ(material("sets/broken"), nullptr);
    EXPECT_TRUE(log.contains("MaterialFile: sets/broken is not a material"));
    EXPECT_EQ(material("sets/absent"), nullptr);
    EXPECT_TRUE(log.contains("MaterialFile: missing material sets/absent"));
}

TEST_F(BattleContentFormatsTest, AHostileMaterialIsReadWithinLimitsAndWarnsInAFewLines) {
    std::string params;
    // Makes "p0": [1], "p1": [1] and so on. An array is no known kind of value, so all 5000 are
    // skipped.
    for (int i = 0; i < 5000; ++i) params += (i ? ", " : "") + std::string("\"p") + std::to_string(i) + "\": [1]";
    write("content/sets/many.json", R"({"version": 1, "shader": "resources/tint", "params": {)" + params + "}}");
    // The brackets are balanced and the JSON is otherwise well formed, so depth is the reason for
    // refusing it, not a syntax error.
    write("content/sets/deep.json", R"({"version": 1, "shader": "resources/tint", "params": {"p": )" +
                                        std::string(200000, '[') + std::string(200000, ']') + "}}");
    engine::log::Capture log;
    ASSERT_NE(material("sets/many"), nullptr);
    // Five parameters are named one by one and a single line sums up the rest: 5000 less 4995 is
    // 5, plus the summary makes 6.
    EXPECT_EQ(log.warning_count(), 6u);
    EXPECT_TRUE(log.contains("MaterialFile: sets/many: skipped 5000 parameters in all, 4995 more than shown above"));
    log.clear();
    EXPECT_EQ(material("sets/deep"), nullptr) << "nested past the document limit";
    EXPECT_TRUE(log.contains("MaterialFile: sets/deep is not a material"));
    // Frame sets, which a pack may replace too, keep the same limit.
    write("content/sets/deep_frames.json", R"({"texture": "sets/sheet", "animations": {"walk": )" +
                                               std::string(200000, '[') + std::string(200000, ']') + "}}");
    EXPECT_EQ(sets().load("sets/deep_frames"), nullptr);
    EXPECT_TRUE(log.contains("FrameSets: sets/deep_frames is not a frame set"));
}

TEST(BattleSceneTypesTest, EnemyValuesAreCheckedAndOtherTypesKept) {
    engine::SceneTypeRegistry types;
    bool kept = false;
    // Registered before the enemy types, so that register_enemy_types meets a name already taken.
    // The flag turns true only if this builder is the one that runs.
    types.register_type("AnimatedSprite2D", [&](const nlohmann::json&, engine::SceneLoadReport&, const std::string&) {
        kept = true;
        return std::make_unique<engine::AnimatedSprite>();
    });
    game::register_enemy_types(types, {});
    const engine::SceneLoader loader(types);
    engine::SceneLoadReport report;
    auto root = loader.load_text(R"({"version": 1, "root": {"name": "E", "type": "basic_enemy",
        "props": {"damage_resistance": 0.256, "appearance_variant": 9, "speed": -3, "mob_id": "wraith",
                  "reward_currency": 40},
        "children": [{"name": "S", "type": "AnimatedSprite2D"},
                     {"name": "Shape", "type": "CollisionShape2D", "props": {"radius": "big"}},
                     {"name": "Bar", "type": "FilledRect", "props": {"size": [40, 4], "color": "zz"}}]}})",
                                 "test", &report);
    auto* enemy = dynamic_cast<game::BasicEnemy*>(root.get());
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(kept) << "a type the loader knew stays its own";
    // A resistance is rounded to two decimals, 0.256 to 0.26, whereas a variant or speed out of
    // range falls back to a default: 9 becomes -1 and -3 becomes 100.
    EXPECT_DOUBLE_EQ(enemy->damage_resistance, 0.26);
    EXPECT_EQ(enemy->appearance_variant, -1);
    EXPECT_DOUBLE_EQ(enemy->speed, 100.0);
    EXPECT_EQ(enemy->mob_id, "wraith");
    EXPECT_EQ(enemy->reward_currency, 40);
    // The count matches the four unusable values: the variant, the speed, the radius "big" and the
    // colour "zz". The node still loads despite them.
    EXPECT_EQ(report.problems.size(), 4u);
}

}  // namespace
