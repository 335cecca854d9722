// Stage 1 played in a window with the game's battle interface through real input: clicks on plots open the build menu,
// the number keys build, Space starts the wave; then, mid-wave, towers fire at enemies on the road under the HUD.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/os_services.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "game/app/app_runner.h"
#include "game/battle/projectile.h"
#include "game/battle/tower_plot.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/stage/stage_screen.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

class BattleWindowTest : public test_support::WindowFixture {};

void press(engine::SceneTree& tree, engine::Vec2 at) {
    tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
    tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
    tree.step(FRAME);
}

void key(engine::SceneTree& tree, std::int32_t code) {
    tree.push_input(std::make_unique<engine::KeyEvent>(code, true));
    tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
    tree.step(FRAME);
}

}  // namespace

TEST_F(BattleWindowTest, StageOneMidWaveWithTowersFiring) {
    test_support::TempDir home;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::SceneTree tree;
    tree.set_context(context());
    game::Services services(tree, engine::UserDir(home.path()), game::Platform{os, content_});
    engine::Gui& gui = game::add_input_stages(tree, engine::DESIGN_SIZE);
    const engine::FontTextMeasure fonts;
    gui.set_text_measure(&fonts);
    // A returning player: the briefing of stage 1 was read before.
    services.levels().mark_stage_tutorial_seen(1);
    ASSERT_TRUE(services.screens().change_to_scene("scenes/levels/stage_1").accepted());
    tree.step(FRAME);
    auto* level = dynamic_cast<game::StageScreen*>(tree.current_scene());
    ASSERT_NE(level, nullptr);
    tree.step(FRAME);

    // Three Basic Towers by pointer and keyboard, on plots beside the road's first bends.
    for (int plot : {0, 2, 3}) {
        auto* spot = dynamic_cast<game::TowerPlot*>(level->plots()[static_cast<std::size_t>(plot)].plot);
        ASSERT_NE(spot, nullptr);
        press(tree, spot->global_position());
        ASSERT_EQ(level->selected_plot(), spot) << "plot " << plot;
        ASSERT_TRUE(level->tower_menu_visible());
        key(tree, '1');
    }
    ASSERT_EQ(level->battle().tower_plots().size(), 3u);
    EXPECT_EQ(level->battle().gold(), 0);
    // A press on open ground closes what a click opened.
    press(tree, {1700.0, 200.0});
    EXPECT_EQ(level->selected_plot(), nullptr);

    // The stage's last wave, the densest: its enemies live long enough to crowd the road.
    level->battle().edit_state().wave_index = 2;
    key(tree, ' ');
    ASSERT_TRUE(level->battle().state().wave_in_progress);
    int flying = 0;
    for (int i = 0; i < 60 * 40 && !(flying >= 2 && level->battle().enemies().size() >= 3); ++i) {
        tree.step(FRAME);
        flying = 0;
        for (const auto& c : level->children()) flying += dynamic_cast<game::Projectile*>(c.get()) != nullptr;
    }
    EXPECT_GE(flying, 2) << "towers firing";
    EXPECT_GE(level->battle().enemies().size(), 3u) << "enemies on the road";
    EXPECT_TRUE(level->battle().state().wave_in_progress);

    engine::SceneRenderer renderer;
    engine::GlCanvas& canvas = window_->begin_frame(engine::Color::black());
    renderer.draw(tree.root(), canvas);
    window_->end_frame();
    test_support::TempDir out;
    ASSERT_TRUE(window_->save_screenshot(out.path() / "battle.png"));
    const engine::Image img = window_->screenshot();
    ASSERT_EQ(img.width, 1920);
    // The stage art fills the picture: no black corners.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{1910, 10}, std::pair{10, 1070}, std::pair{1910, 1070}})
        EXPECT_GT(img.color_at(x, y).luminance(), 0.02) << x << "," << y;
    tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
    tree.step(FRAME);
    gui.set_text_measure(nullptr);
}
