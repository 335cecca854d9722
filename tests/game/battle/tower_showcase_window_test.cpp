// The four tower kinds at ranks 1, 3 and 5, the cannon turned to all eight facings, a
// rank-5 Basic Tower with its third archer up close, a selected tower's range ring and
// badge, and a skirmish with shots in flight and damage numbers, drawn through the window
// backend at battle scale. Set GLOAMRIDE_TOWERS_SCREENSHOT_OUT to keep the picture
// (docs/towers.png is made this way).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "engine/io/content.h"
#include "engine/render/font.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_cache.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/cannon_aim.h"
#include "game/battle/damage_number.h"
#include "game/battle/projectile.h"
#include "game/battle/tower_plot.h"
#include "game/battle/tower_scene_types.h"
#include "game/data/run_modifiers.h"
#include "game/services/creature_library.h"
#include "game/services/frame_sets.h"
#include "game/support/showcase_caption.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using engine::Color;
using engine::Vec2;
using game::BasicTower;

namespace {

// The scene's root and backdrop. It paints the full 1920 by 1080 area, and the towers, enemies and
// captions are added as its children.
class Ground : public engine::Node2D {
public:
    void draw(engine::Canvas& canvas) override {
        canvas.draw_rect({0, 0, 1920, 1080}, Color::hex(0x3c4a2c));
        canvas.draw_rect({0, 360, 1920, 4}, Color::hex(0x2c3822));
        canvas.draw_rect({0, 700, 1920, 4}, Color::hex(0x2c3822));
        // The road runs from y 780 to 844, with a 4 px edge along each side. The skirmish's
        // enemies are placed at y 812, its middle line, so moving the band means moving them too.
        canvas.draw_rect({760, 780, 1160, 64}, Color::hex(0x8c7f62));
        canvas.draw_rect({760, 780, 1160, 4}, Color::hex(0x6f6348));
        canvas.draw_rect({760, 840, 1160, 4}, Color::hex(0x6f6348));
    }
};

using test_support::Caption;

class TowerShowcaseWindowTest : public test_support::WindowFixture {};

// Builds one large scene by hand, steps it until the skirmish is in full swing, then renders a
// single frame and samples its pixels. The layout numbers are shared between the placing code and
// the ink check at the end.
TEST_F(TowerShowcaseWindowTest, KindsRanksFacingsAndASkirmish) {
    // The tree's context keeps pointers to content, textures and shaders, so they are declared
    // before the tree and destroyed after it.
    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
    auto& library = tree.root().add_child<game::CreatureLibrary>(content, 3);
    auto root = std::make_unique<Ground>();
    // The reference is taken before ownership of the root moves into the tree; afterwards the
    // unique_ptr is empty, and field is the way to reach the node.
    Ground& field = *root;
    field.set_meta("level_number", 36);
    tree.set_current_scene(std::move(root));
    field.add_child<engine::OverlapWorld>();
    auto& mods = field.add_child<game::RunModifiers>();
    engine::SceneTypeRegistry types;
    // The callback captures library by reference, and the tree owns that node. The registry and
    // loader are declared after the tree, so they are gone before it is.
    game::register_tower_types(
        types,
        {.frame_sets = [&](std::string_view path) { return library.frame_sets().load(path); }, .content = &content});
    const engine::SceneLoader loader(types);
    const auto small = engine::Font::default_font(14);
    const auto heading = engine::Font::from_content(content, "assets/fonts/heading", 28);

    // Resolves a scene path given without its extension and loads it. The check is an EXPECT
    // because gtest's ASSERT macros return without a value, which a lambda returning a node cannot
    // do.
    auto load = [&](const std::string& path) {
        const auto where = content.resolve(path, std::vector<std::string>{".json"});
        EXPECT_TRUE(where) << path;
        return where ? loader.load_file(where->file.string()) : nullptr;
    };
    // Loads a tower, gives it its modifiers and place, and only then moves it into the field. The
    // raw pointer stays valid after the move because the field now owns the same object. A tower
    // starts at rank 1, so rank 5 takes four apply_upgrade calls, made once it is in the scene.
    auto build = [&](const std::string& kind, int rank, Vec2 at, double scale = 1.0) -> BasicTower& {
        auto node = load("scenes/towers/" + kind);
        auto* tower = dynamic_cast<BasicTower*>(node.get());
        EXPECT_NE(tower, nullptr);
        tower->run_mods = &mods;
        tower->set_position(at);
        tower->set_scale({scale, scale});
        field.add_child_node(std::move(node));
        for (int r = 1; r < rank; ++r) tower->apply_upgrade();
        return *tower;
    };
    auto plot = [&](Vec2 at) {
        auto node = load("scenes/towers/tower_plot");
        static_cast<engine::Node2D*>(node.get())->set_position(at);
        field.add_child_node(std::move(node));
    };

    // Row 1: each kind at ranks 1, 3 and 5.
    field.add_child<Caption>(heading, "Basic, Frost, Cannon and Sniper towers at ranks 1, 3 and 5")
        .set_position({960, 18});
    const char* kinds[] = {"basic_tower", "frost_tower", "cannon_tower", "sniper_tower"};
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 3; ++r) {
            // Kinds stand 470 px apart and ranks 150 px apart: the cannon at rank 5 (k = 2, r = 2)
            // is at 90 + 940 + 300 = 1330. The ink check repeats this formula, so change both
            // together.
            const double x = 90 + k * 470.0 + r * 150.0;
            plot({x, 300});
            build(kinds[k], 1 + 2 * r, {x, 300}).show_stat_badge = false;
            field.add_child<Caption>(small, "rank " + std::to_string(1 + 2 * r)).set_position({x, 318});
        }

    // Row 2: the cannon in its eight facings, and a rank-5 archer tower up close.
    field.add_child<Caption>(heading, "The cannon's eight facings").set_position({560, 378});
    for (int i = 0; i < 8; ++i) {
        const double x = 90 + i * 135.0;
        plot({x, 640});
        // The rank cycles with the facing, 1 to 5 and then 1 to 3, so the row also shows the
        // turned cannon at different ranks.
        BasicTower& c = build("cannon_tower", 1 + i % 5, {x, 640});
        game::CannonAim* aim = c.cannon_aim();
        ASSERT_NE(aim, nullptr);
        c.show_stat_badge = false;
        // The target lies 300 px from the mount in the aim's own space, at steps of 45 degrees,
        // and is turned into a global point for aim_at. For i = 2 the angle is 90 degrees,
        // straight along +y, and the facing must come out as 2.
        aim->aim_at(aim->to_global(game::CannonAim::MOUNT + Vec2::from_angle(i * std::numbers::pi / 4.0) * 300.0));
        EXPECT_EQ(aim->facing_index, i);
        field.add_child<Caption>(small, "facing " + std::to_string(i)).set_position({x, 658});
    }
    field.add_child<Caption>(heading, "Rank 5: the third archer").set_position({1500, 378});
    BasicTower& archer = build("basic_tower", 5, {1500, 690}, 2.0);
    archer.show_stat_badge = false;
    ASSERT_NE(archer.mastery_archer(), nullptr);

    // Row 3: a selected tower with its ring and badge, and a skirmish on the road.
    field.add_child<Caption>(heading, "Selected, with range and badge").set_position({330, 718});
    BasicTower& selected = build("sniper_tower", 3, {330, 1000});
    selected.set_selected(true);
    field.add_child<Caption>(heading, "Shots in flight and damage numbers").set_position({1340, 1036});
    const auto scene = content.resolve("scenes/enemies/basic_enemy", std::vector<std::string>{".json"});
    ASSERT_TRUE(scene);
    const engine::SceneLoader& enemy_loader = loader;
    const char* creatures[] = {"orc_brute", "goblin_scout", "skeleton_soldier",
                               "dire_wolf", "bog_troll",    "kobold_spearman"};
    for (int i = 0; i < 6; ++i) {
        auto node = enemy_loader.load_file(scene->file.string());
        auto* enemy = dynamic_cast<game::BasicEnemy*>(node.get());
        ASSERT_NE(enemy, nullptr);
        enemy->apply_appearance(library.frame_sets().load(std::string("assets/characters/mob_pack/") + creatures[i]));
        // Health of a million lets the targets outlast the volleys. Both values are set, since
        // raising the maximum alone would leave the current health to whatever the scene gave it.
        enemy->max_health = 1e6;
        enemy->current_health = 1e6;
        enemy->always_show_health_bar = true;
        enemy->set_position({1100 + i * 80.0, 812});
        field.add_child_node(std::move(node));
    }
    build("basic_tower", 3, {1000, 1000});
    build("frost_tower", 4, {1210, 1000});
    build("cannon_tower", 4, {1420, 1000});
    build("basic_tower", 5, {1630, 1000}).show_stat_badge = false;
    build("sniper_tower", 5, {1840, 1000});

    // Let the towers fire a few volleys, stopping with shots in the air.
    int flying = 0, numbers = 0;
    // Runs at least 201 steps, about 3.4 seconds, and at most 600, or ten seconds. It stops on a
    // step where shots and numbers are both plentiful, so the frame drawn next shows them
    // together.
    for (int i = 0; i < 600 && !(flying >= 4 && numbers >= 4 && i > 200); ++i) {
        tree.step(1.0 / 60);
        flying = 0;
        // Shots are counted among the field's direct children. The count restarts from zero on
        // each step because it means shots in the air now, not shots fired so far.
        for (const auto& c : field.children()) flying += dynamic_cast<game::Projectile*>(c.get()) != nullptr;
        numbers = static_cast<int>(library.battle_effects().damage_number_count());
    }
    EXPECT_GE(flying, 4);
    EXPECT_GE(numbers, 4);

    engine::SceneRenderer renderer;
    engine::GlCanvas& canvas = window_->begin_frame(Color::black());
    renderer.draw(tree.root(), canvas);
    window_->end_frame();
    test_support::TempDir out;
    // Saving is tested on each run through a scratch directory; the copy named by the environment
    // variable is an extra.
    ASSERT_TRUE(window_->save_screenshot(out.path() / "towers.png"));
    if (const char* keep = std::getenv("GLOAMRIDE_TOWERS_SCREENSHOT_OUT")) window_->save_screenshot(keep);
    const engine::Image img = window_->screenshot();
    // The checks below use scene positions as pixel positions, which holds only if the picture is
    // as wide as the scene.
    ASSERT_EQ(img.width, 1920);
    // Each tower of the first row is drawn in its outline ink above its plot.
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 3; ++r) {
            const int cx = static_cast<int>(90 + k * 470.0 + r * 150.0);
            int ink = 0;
            // Samples a box 60 px wide and 100 px tall that ends at the tower's base line, taking
            // every second pixel both ways. That is 30 * 50 = 1500 samples, of which more than 20
            // must be dark.
            for (int y = 200; y < 300; y += 2)
                for (int x = cx - 30; x < cx + 30; x += 2) ink += img.color_at(x, y).luminance() < 0.12;
            EXPECT_GT(ink, 20) << kinds[k] << " rank " << 1 + 2 * r;
        }
}

}  // namespace
