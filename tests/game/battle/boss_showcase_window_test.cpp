// The ten zone bosses in their own art at battle scale, with their rings (calm, and
// pulsing in the warning before an activation) and the armour domes of the Glacier Warden,
// the Wreckmaw, the Starless Leviathan and the Last Eclipse, drawn through the window
// backend. Set GLOAMRIDE_BOSSES_SCREENSHOT_OUT to keep the picture (docs/bosses.png is
// made this way).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/font.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/boss_scene_types.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"
#include "game/services/creature_library.h"
#include "game/support/showcase_caption.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using engine::Color;
using engine::Vec2;

namespace {

class Field : public engine::Node2D {
public:
    void draw(engine::Canvas& canvas) override {
        canvas.draw_rect({0, 0, 1920, 1080}, Color::hex(0x3c4a2c));
        for (double y : {440.0, 900.0}) {
            canvas.draw_rect({0, y - 40, 1920, 80}, Color::hex(0x8c7f62));
            canvas.draw_rect({0, y - 40, 1920, 4}, Color::hex(0x6f6348));
            canvas.draw_rect({0, y + 36, 1920, 4}, Color::hex(0x6f6348));
        }
    }
};

using test_support::Caption;

class BossShowcaseWindowTest : public test_support::WindowFixture {};

TEST_F(BossShowcaseWindowTest, TheTenBossesWithTheirRingsAndDomes) {
    engine::SceneTree tree;
    const engine::RuntimeContext context = this->context();
    tree.set_context(context);
    auto& library = tree.root().add_child<game::CreatureLibrary>(*context.content, 5);
    auto root = std::make_unique<Field>();
    Field& field = *root;
    tree.set_current_scene(std::move(root));
    engine::SceneTypeRegistry types;
    game::register_enemy_types(types, [&](std::string_view path) { return library.frame_sets().load(path); });
    game::register_boss_types(types);
    const engine::SceneLoader loader(types);
    const auto small = engine::Font::default_font(15);
    const auto heading = engine::Font::from_content(*context.content, "assets/fonts/heading", 30);
    ASSERT_NE(small, nullptr);

    std::vector<game::ZoneBoss*> bosses;
    for (int i = 0; i < game::boss_catalog::COUNT; ++i) {
        const auto scene =
            context.content->resolve(game::boss_catalog::scene_path(i), std::vector<std::string>{".json"});
        ASSERT_TRUE(scene) << i;
        auto node = loader.load_file(scene->file.string());
        auto* boss = dynamic_cast<game::ZoneBoss*>(node.get());
        ASSERT_NE(boss, nullptr);
        const Vec2 at{192.0 + 384.0 * (i % 5), i < 5 ? 440.0 : 900.0};
        boss->set_position(at);
        field.add_child_node(std::move(node));
        bosses.push_back(boss);
        const auto& row = game::boss_catalog::BOSSES[static_cast<std::size_t>(i)];
        field.add_child<Caption>(small, std::string(row.name)).set_position(at + Vec2{0, 54});
        field.add_child<Caption>(small, std::string(row.ability), Color::hex(0xffe6a0)).set_position(at + Vec2{0, 74});
    }
    field.add_child<Caption>(heading, "The ten zone bosses, rings and armour").set_position({960, 20});

    // Run the warning bosses to their countdown and the armoured ones into their activation.
    const std::vector<double> clock{7.0, 7.2, 8.0, 0.0, 6.8, 0.0, 0.0, 7.4, 8.0, 8.0};
    for (int i = 0; i < game::boss_catalog::COUNT; ++i) {
        bosses[static_cast<std::size_t>(i)]->ability_clock = clock[static_cast<std::size_t>(i)] - 1.0 / 60;
        bosses[static_cast<std::size_t>(i)]->sprite()->set_frame(i % 8);
    }
    tree.step(1.0 / 60);
    for (int i = 0; i < game::boss_catalog::COUNT; ++i)
        field.add_child<Caption>(small, bosses[static_cast<std::size_t>(i)]->status_text, Color::hex(0xbfe8ff))
            .set_position(bosses[static_cast<std::size_t>(i)]->position() + Vec2{0, 94});
    tree.step(0.0);

    EXPECT_TRUE(bosses[0]->warning());
    EXPECT_TRUE(bosses[2]->dome_shown());
    EXPECT_TRUE(bosses[6]->dome_shown());
    EXPECT_TRUE(bosses[8]->dome_shown());
    EXPECT_TRUE(bosses[9]->dome_shown());
    EXPECT_FALSE(bosses[3]->dome_shown());

    engine::SceneRenderer renderer;
    engine::GlCanvas& canvas = window_->begin_frame(Color::black());
    renderer.draw(tree.root(), canvas);
    window_->end_frame();
    test_support::TempDir out;
    ASSERT_TRUE(window_->save_screenshot(out.path() / "bosses.png"));
    if (const char* keep = std::getenv("GLOAMRIDE_BOSSES_SCREENSHOT_OUT")) window_->save_screenshot(keep);
    const engine::Image img = window_->screenshot();
    ASSERT_EQ(img.width, 1920);

    // Each boss stands out of its road: count its dark outline pixels over its body (the
    // veiled Leviathan is faded, so its outline is not dark).
    for (const game::ZoneBoss* boss : bosses) {
        if (boss->boss_index == 8) continue;
        int inked = 0;
        const Vec2 c = boss->position() + Vec2{0, -55};
        for (int y = static_cast<int>(c.y - 80); y < static_cast<int>(c.y + 80); ++y)
            for (int x = static_cast<int>(c.x - 80); x < static_cast<int>(c.x + 80); ++x)
                inked += img.color_at(x, y).luminance() < 0.12;
        EXPECT_GT(inked, 200) << boss->boss_index;
    }
}

}  // namespace
