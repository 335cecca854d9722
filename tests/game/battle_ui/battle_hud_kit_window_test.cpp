// The battle HUD inside the real stage screen on stage 1, in a window (run under
// xvfb-run), played by real input events only: a click on a plot opens the build menu, a
// click on the Basic card builds there, a click on the tower opens its card and a click on
// Upgrade ranks it up.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "game/app/scene_types.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/gold_purse.h"
#include "game/battle_ui/lives_meter.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/kit/default_theme.h"
#include "game/kit/hud_scale.h"
#include "game/services/creature_library.h"
#include "game/stage/stage_fixture.h"
#include "game/stage/stage_screen.h"
#include "support/window_fixture.h"

using engine::Color;
using engine::Vec2;

namespace {

// Keeps the input router, the Gui and the creature library under the tree's root, beside the
// current scene, so a stage can be swapped in or out without rebuilding them. The raw pointers own
// nothing: the tree owns those nodes, and the stage owns the recording services.
class BattleHudKitWindowTest : public test_support::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it is asked for again here
        // before the window's context is used.
        if (IsSkipped()) return;
        tree.set_context(context());
        library = &tree.root().add_child<game::CreatureLibrary>(content_, 3);
        gui = &tree.root().add_child<engine::Gui>();
        gui->set_theme(game::default_theme());
        gui->set_viewport_size(engine::DESIGN_SIZE);
        gui->set_text_measure(&measure);
        router = &tree.root().add_child<engine::InputRouter>();
        gui->attach_input_router(router);
        // The stage screens are made with the fixture's services: the input router alone.
        game::register_scene_types(
            types, {.picture = [this](std::string_view p) { return textures_.load(p); },
                    .frame_sets = [this](std::string_view p) { return library->frame_sets().load(p); },
                    .content = &content_,
                    .stage_widgets = game::StageWidgets{.context =
                                                            [this] {
                                                                // Runs when a stage widget asks for its context, so
                                                                // it reads the router pointer at that moment. Fields
                                                                // other than input keep their defaults.
                                                                game::ScreenContext c;
                                                                c.input = engine::NodeRef<engine::InputRouter>(router);
                                                                return c;
                                                            },
                                                        .content = &content_,
                                                        .loader = &loader}});
    }
    void TearDown() override {
        // The driver goes first, while the library its enemies wear is still there.
        tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
        // A step of zero seconds lets the tree run once on the empty scene without adding game
        // time, before the base fixture takes the window down.
        tree.step(0.0);
        WindowFixture::TearDown();
    }

    // Loads a stage by number, for example 1 from scenes/levels/stage_1.json, and makes it the
    // current scene. The checks are EXPECT because gtest's ASSERT macros need a function returning
    // void. The returned reference is good only while the stage stays in the tree.
    game::StageScreen& open_stage(int number) {
        const std::string path = "scenes/levels/stage_" + std::to_string(number);
        const auto text = content_.read(path + ".json");
        EXPECT_TRUE(text);
        std::unique_ptr<engine::Node> root = loader.load_text(text.value_or(""), path);
        auto* level = dynamic_cast<game::StageScreen*>(root.get());
        EXPECT_NE(level, nullptr);
        auto fake = std::make_unique<battle_test::RecordingServices>(log);
        // The plain pointer is taken before the move empties the owning one. The services are in
        // place before the stage enters the tree, so its first frames already use them.
        services = fake.get();
        level->services = std::move(fake);
        tree.set_current_scene(std::move(root));
        run(0.1);
        return *level;
    }

    // The motion comes first so the pointer is already at the target when the button goes down.
    // Press and release are both pushed before the frames are stepped.
    void click(Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, Vec2{}));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        run(0.05);
    }
    // Steps in fixed sixtieths of a second until the time is covered, so 0.05 is about three
    // frames and any positive time gives at least one.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) tree.step(1.0 / 60);
    }
    static Vec2 on_screen(const engine::Control& c, Vec2 local) { return game::HudScale::to_screen_point(c, local); }
    // Draws the tree as it stands, without stepping it, so a test must run its frames first.
    engine::Image shoot() {
        engine::SceneRenderer renderer;
        engine::GlCanvas& canvas = window_->begin_frame(Color::black());
        renderer.draw(tree.root(), canvas);
        window_->end_frame();
        return window_->screenshot();
    }

    engine::SceneTree tree;
    engine::FontTextMeasure measure;
    engine::SceneTypeRegistry types;
    // Declared after the registry because it is constructed from it, and members are built in
    // order of declaration.
    engine::SceneLoader loader{types};
    game::CreatureLibrary* library = nullptr;
    engine::Gui* gui = nullptr;
    engine::InputRouter* router = nullptr;
    battle_test::RecordingServices* services = nullptr;
    std::vector<std::string> log;
};

// One continuous game in which each click relies on the state left by the one before, so the order
// of the blocks matters.
TEST_F(BattleHudKitWindowTest, StageOneIsPlayedThroughTheHudByClicks) {
    game::StageScreen& level = open_stage(1);
    auto* menu = level.find<game::battle_ui::TowerBuyMenu>("TowerMenu");
    auto* card = level.find<game::battle_ui::TowerStatsPanel>("TowerStatsPanel");
    auto* purse = level.find<game::battle_ui::GoldPurse>("GoldPurse");
    ASSERT_NE(menu, nullptr) << "the stage screen built the build menu";
    ASSERT_NE(card, nullptr);
    ASSERT_NE(purse, nullptr);
    ASSERT_NE(level.find<game::battle_ui::LivesMeter>("LivesMeter"), nullptr);
    EXPECT_EQ(purse->digits_text(), std::to_string(level.battle().gold()));
    const int start_gold = level.battle().gold();

    const auto plots = level.plots();
    // Nine plots are the fewest that make index 8 valid here, and index 3 further down.
    ASSERT_GE(plots.size(), 9u);
    auto* first = dynamic_cast<game::TowerPlot*>(plots[8].plot);
    ASSERT_NE(first, nullptr);
    click(game::HudScale::to_screen_point(*first, {}));
    ASSERT_TRUE(menu->visible());
    run(0.3);
    // The point is worked out after the wait, from where the card stands by then.
    click(on_screen(*menu->card(0), game::battle_ui::BuildCard::SIZE / 2.0));
    ASSERT_EQ(level.battle().tower_plots().size(), 1u) << "the driver built what the card asked for";
    game::BasicTower* tower = level.battle().tower_plots().front().first;
    EXPECT_EQ(level.battle().gold(), start_gold - 50);
    EXPECT_FALSE(menu->visible());

    click(game::HudScale::to_screen_point(*tower, {0, -20}));
    ASSERT_TRUE(card->visible());
    ASSERT_EQ(card->tower(), tower);
    run(0.2);
    // Tops the gold up to exactly 150 whatever is left: with 100 in hand it adds 50. The upgrade
    // costs all of it, hence the zero below.
    level.battle().add_gold(150 - level.battle().gold());
    run(0.05);
    click(on_screen(*card, card->button_rects().upgrade.center()));
    EXPECT_EQ(tower->upgrade_level, 2) << "the driver charged and ranked it up";
    EXPECT_EQ(level.battle().gold(), 0);
    EXPECT_EQ(card->model().rows()[0].value, "2 / 5") << "and refreshed the card";
    tree.push_input(std::make_unique<engine::MouseMotionEvent>(Vec2{1900, 500}, Vec2{}));
    run(0.5);
    const engine::Image img = shoot();
    // Screen points are used directly as pixel positions below, so the picture must have the full
    // width.
    ASSERT_EQ(img.width, 1920);
    const Vec2 leather = on_screen(*card, {30, 200});
    const Color c = img.color_at(static_cast<int>(leather.x), static_cast<int>(leather.y));
    EXPECT_LT(c.r + c.g + c.b, 0.75) << "the dark leather card over the field";

    // A second plot while the purse can pay for three of the four towers.
    level.battle().add_gold(110);
    // Plot 8 is taken by the first tower, so another one is used. The purse was at 0 and now holds
    // 110, enough for the card at index 2 but not for the one at index 3.
    auto* second = dynamic_cast<game::TowerPlot*>(plots[3].plot);
    ASSERT_NE(second, nullptr);
    click(game::HudScale::to_screen_point(*second, {}));
    ASSERT_TRUE(menu->visible());
    EXPECT_FALSE(card->visible()) << "the driver closes the card on a plot click";
    EXPECT_TRUE(menu->card(3)->disabled());
    EXPECT_FALSE(menu->card(2)->disabled());
}

}  // namespace
