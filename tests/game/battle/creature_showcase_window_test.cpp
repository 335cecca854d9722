// All 18 creature kinds walking in their own look and in a colour variant, a death effect
// of every style at two moments, an enemy in ice and the entrance arrow, drawn through
// the window backend at battle scale. Set GLOAMRIDE_CREATURES_SCREENSHOT_OUT to keep the
// picture (docs/creatures.png is made this way).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_tree.h"
#include "engine/geom/path_2d.h"
#include "engine/io/content.h"
#include "engine/render/font.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/enemy_entrance_arrow.h"
#include "game/battle/ice_encasement.h"
#include "game/battle/mob_death_fx.h"
#include "game/data/mob_death_profiles.h"
#include "game/data/mob_stats.h"
#include "game/services/creature_library.h"
#include "game/services/mob_variations.h"
#include "game/support/showcase_caption.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using engine::Color;
using engine::Vec2;

namespace {

// The field under the creatures: dusky grass with the pale road bands they walk on.
class Field : public engine::Node2D {
public:
    void draw(engine::Canvas& canvas) override {
        canvas.draw_rect({0, 0, 1920, 1080}, Color::hex(0x3c4a2c));
        // Each band is 68 high and centred on its y, so the first covers 171 to 239 with a darker
        // 4 pixel line along both edges. The creature rows and the arrow's path use the same
        // heights and must move along with these.
        for (double y : {205.0, 405.0}) {
            canvas.draw_rect({0, y - 34, 1920, 68}, Color::hex(0x8c7f62));
            canvas.draw_rect({0, y - 34, 1920, 4}, Color::hex(0x6f6348));
            canvas.draw_rect({0, y + 30, 1920, 4}, Color::hex(0x6f6348));
        }
        canvas.draw_rect({0, 540, 1920, 540}, Color::hex(0x33402a));
    }
};

using test_support::Caption;

std::string spaced(std::string_view id) {
    std::string s(id);
    for (char& c : s)
        if (c == '_') c = ' ';
    return s;
}

class CreatureShowcaseWindowTest : public test_support::WindowFixture {};

TEST_F(CreatureShowcaseWindowTest, EveryKindEveryDeathAndTheIce) {
    engine::SceneTree tree;
    const engine::RuntimeContext context = this->context();
    tree.set_context(context);
    auto& library = tree.root().add_child<game::CreatureLibrary>(*context.content, 5);
    // The reference is taken before the pointer is moved into the tree. The tree owns the field
    // from then on, and the field stays at the same address.
    auto root = std::make_unique<Field>();
    Field& field = *root;
    tree.set_current_scene(std::move(root));
    engine::SceneTypeRegistry types;
    // The callback keeps a reference to the library, so the library must outlive the registry and
    // the loader. It lives in the tree, which is declared earlier and destroyed later.
    game::register_enemy_types(types, [&](std::string_view path) { return library.frame_sets().load(path); });
    const engine::SceneLoader loader(types);
    const auto scene = context.content->resolve("scenes/enemies/basic_enemy", std::vector<std::string>{".json"});
    ASSERT_TRUE(scene);
    const auto small = engine::Font::default_font(13);
    const auto heading = engine::Font::from_content(*context.content, "assets/fonts/heading", 30);
    ASSERT_NE(small, nullptr);

    // Loads the enemy scene afresh for each creature, then sets its frames, variant and position
    // before it joins the field. The returned reference stays good after the move because only
    // ownership passes to the field; the node itself does not move.
    auto spawn = [&](const std::string& kind, int variant, Vec2 at) -> game::BasicEnemy& {
        auto node = loader.load_file(scene->file.string());
        auto* enemy = dynamic_cast<game::BasicEnemy*>(node.get());
        enemy->apply_appearance(library.frame_sets().load("assets/characters/mob_pack/" + kind));
        enemy->appearance_variant = variant;
        enemy->set_position(at);
        field.add_child_node(std::move(node));
        return *enemy;
    };

    // The road with its arrow behind the first row.
    auto& road = field.add_child<engine::Path2D>("Road");
    // The path runs the full width along the middle of the upper band.
    road.ensure_curve().add_point({0, 205});
    road.ensure_curve().add_point({1920, 205});
    road.add_child<game::EnemyEntranceArrow>();

    std::vector<game::BasicEnemy*> originals, variants;
    const auto& kinds = game::mob_stats::PROFILES;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string id(kinds[i].id);
        // Eighteen columns 106 apart run from x 58 to 1860, which leaves room at both sides of the
        // 1920 wide picture.
        const double x = 58 + 106.0 * static_cast<double>(i);
        // Cycles through variants 1 to 5: index 4 gets 5 and index 5 starts again at 1. Variant 0
        // is passed for a creature's own look.
        const int variant = static_cast<int>(i % 5) + 1;
        // Both lists are filled in the order of kinds, so index i means the same kind in each; the
        // walk offsets and the final checks rely on it.
        originals.push_back(&spawn(id, 0, {x, 195}));
        variants.push_back(&spawn(id, variant, {x, 395}));
        // Neighbouring captions alternate between two heights, because long names would run into
        // each other at this column width.
        field.add_child<Caption>(small, spaced(id)).set_position({x, i % 2 ? 262.0 : 244.0});
        field.add_child<Caption>(small, std::string(game::MobVariations::variant_name(id, variant)))
            .set_position({x, i % 2 ? 462.0 : 444.0});
    }
    field.add_child<Caption>(heading, "The eighteen kinds, walking").set_position({960, 112});
    field.add_child<Caption>(heading, "Each in one of its five colour variants").set_position({960, 314});
    field.add_child<Caption>(heading, "Deaths of every style at 0.25 s and 0.5 s, and a creature in ice")
        .set_position({960, 560});

    // Stagger the walk cycles, then freeze one enemy and let its ice grow.
    for (std::size_t i = 0; i < originals.size(); ++i) {
        // The remainder keeps the frame number between 0 and 7. The variant is four frames ahead
        // of the original above it, so the two never start in the same pose.
        originals[i]->sprite()->set_frame(static_cast<int>(i % 8));
        variants[i]->sprite()->set_frame(static_cast<int>((i + 4) % 8));
    }
    game::BasicEnemy& frozen = spawn("orc_brute", 0, {1800, 780});
    // A tenth of a second of walking comes before the freeze, and half a second follows it so the
    // ice has time to grow before the picture is drawn.
    for (int i = 0; i < 6; ++i) tree.step(1.0 / 60);
    frozen.apply_freeze(60.0);
    field.add_child<Caption>(small, "frozen orc brute").set_position({1800, 850});
    for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);
    ASSERT_NE(frozen.ice(), nullptr);

    // One creature of each death style, posed at two moments (the lower row in colour variants
    // for every other kind).
    const std::vector<std::string> dying{"goblin_scout",   "orc_brute", "skeleton_soldier", "dire_wolf", "swamp_slime",
                                         "mushroom_creep", "wraith",    "stone_golem",      "ice_imp",   "ember_imp"};
    std::vector<std::pair<game::MobDeathFx*, double>> deaths;
    for (std::size_t i = 0; i < dying.size(); ++i) {
        // Ten columns end at x 1550, clear of the frozen orc at 1800.
        const double x = 110 + 160.0 * static_cast<double>(i);
        for (int moment = 0; moment < 2; ++moment) {
            auto& stand_in = field.add_child<engine::AnimatedSprite>();
            stand_in.set_frames(library.frame_sets().load("assets/characters/mob_pack/" + dying[i]));
            stand_in.play("walk");
            stand_in.set_frame(2);
            stand_in.set_scale({0.2, 0.2});
            stand_in.set_position({x, moment == 0 ? 690.0 : 880.0});
            // Only the lower row's odd entries, such as orc_brute and dire_wolf, are recoloured.
            // The material goes on before the spawn below, which is handed just the sprite and the
            // id.
            if (moment == 1 && i % 2 == 1) stand_in.set_material(library.looks().material_for(dying[i], 2));
            game::MobDeathFx* fx = game::MobDeathFx::spawn(stand_in, dying[i]);
            ASSERT_NE(fx, nullptr);
            // The wanted moment is stored, not applied yet, because the tree still has to be
            // stepped once.
            deaths.emplace_back(fx, moment == 0 ? 0.25 : 0.5);
            // The sprite was needed only as a source for the effect. Removal is queued, not
            // immediate, so the reference is still usable here.
            stand_in.queue_free();
        }
        const auto style = game::mob_death_profiles::profile(dying[i]).style;
        field
            .add_child<Caption>(small,
                                std::string(game::mob_death_profiles::style_name(style)) + " — " + spaced(dying[i]))
            .set_position({x, 960});
    }
    tree.step(1.0 / 60);
    // Seeking comes after the last step, so each effect is drawn at exactly 0.25 or 0.5 with no
    // further time added.
    for (auto& [fx, at] : deaths) fx->seek(at);

    engine::SceneRenderer renderer;
    engine::GlCanvas& canvas = window_->begin_frame(Color::black());
    renderer.draw(tree.root(), canvas);
    window_->end_frame();
    test_support::TempDir out;
    ASSERT_TRUE(window_->save_screenshot(out.path() / "creatures.png"));
    // The copy in the temporary folder is written on every run and its success is asserted; this
    // second one is made only when the variable is set.
    if (const char* keep = std::getenv("GLOAMRIDE_CREATURES_SCREENSHOT_OUT")) window_->save_screenshot(keep);
    const engine::Image img = window_->screenshot();
    // The checks below use scene positions directly as pixel coordinates, which holds only if the
    // picture is as wide as the scene.
    ASSERT_EQ(img.width, 1920);

    // Every creature stands out of the road under it: count its dark outline pixels.
    const auto inked = [&](Vec2 c, double half) {
        // Looks at a square of twice half per side, so 28 gives 56 by 56, or 3136 pixels. More
        // than 40 of them must be dark, a little over one in a hundred.
        int n = 0;
        for (int y = static_cast<int>(c.y - half); y < static_cast<int>(c.y + half); ++y)
            for (int x = static_cast<int>(c.x - half); x < static_cast<int>(c.x + half); ++x) {
                const Color px = img.color_at(x, y);
                n += px.luminance() < 0.12;
            }
        return n;
    };
    for (std::size_t i = 0; i < originals.size(); ++i) {
        // Asks the creature where it is now instead of reusing its spawn point, since the tree has
        // been stepped in between.
        EXPECT_GT(inked(originals[i]->global_position(), 28), 40) << kinds[i].id;
        EXPECT_GT(inked(variants[i]->global_position(), 28), 40) << kinds[i].id;
    }
    // The ice is pale blue over the frozen orc.
    const Color ice = img.color_at(1800, 772);
    // The bare field here has more red than blue, 0x33 against 0x2a, so the check fails if no ice
    // was drawn over this point.
    EXPECT_GT(ice.b, ice.r);
}

}  // namespace
