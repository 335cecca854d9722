// The battle HUD over stage 1 in a real window (run under xvfb-run), driven by real input
// events through the input router: a click on a plot opens the build menu, a click on its
// first card builds a tower, a click on the tower opens its card and a click on Upgrade
// asks for the rank, which a small stand-in driver grants. A second picture shows a boss
// stage with the boss bar.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "engine/ui/box_container.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/app/scene_types.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/battle_ui/battle_speed_button.h"
#include "game/battle_ui/battle_status_bar.h"
#include "game/battle_ui/boss_health_bar.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/gold_purse.h"
#include "game/battle_ui/lives_meter.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/battle_ui/support/fake_level.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_portrait.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/data/run_modifiers.h"
#include "game/kit/default_theme.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/hud_scale.h"
#include "game/kit/ui_settings.h"
#include "game/services/creature_library.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using engine::Color;
using engine::Vec2;
using namespace game::battle_ui;

namespace {

// Puts a stage together by hand around a FakeLevel, which holds the gold and the tower options,
// and answers the widgets' signals itself: on_plot opens the menu, build_tower pays and places,
// and a lambda in build_hud ranks up. There is no SetUp here, so a test must call build_stage
// first; until then the node pointers are null. They own nothing, as the nodes belong to the tree.
class BattleHudWindowTest : public test_support::WindowFixture {
protected:
    // The stage's background, plots and HUD, with a stand-in driver that builds, upgrades
    // and opens what the widgets ask for.
    void build_stage(int stage, int start_gold) {
        tree.set_context(context());
        library = &tree.root().add_child<game::CreatureLibrary>(content_, 3);
        gui = &tree.root().add_child<engine::Gui>();
        gui->set_theme(game::default_theme());
        gui->set_viewport_size(engine::DESIGN_SIZE);
        gui->set_text_measure(&measure);
        router = &tree.root().add_child<engine::InputRouter>();
        gui->attach_input_router(router);
        // The types must be registered before the first load below. The frame set reader goes
        // through the library pointer, which is already set at this point.
        game::register_scene_types(types,
                                   {.picture = [this](std::string_view p) { return textures_.load(p); },
                                    .frame_sets = [this](std::string_view p) { return library->frame_sets().load(p); },
                                    .content = &content_});

        // The cast is to a reference, so a wrong type would throw rather than give null.
        level = &dynamic_cast<hud_test::FakeLevel&>(
            tree.set_current_scene(std::make_unique<hud_test::FakeLevel>(start_gold)));
        level->set_meta("level_number", stage);
        world = &level->add_child<engine::OverlapWorld>();
        mods = &level->add_child<game::RunModifiers>();
        router->set_field(world);
        const std::string stage_name = "stage_" + std::to_string(stage);
        // The stage name is spliced between two raw strings, giving assets/backgrounds/stage_1 for
        // stage 1. The z index of -1 puts the picture behind the plots, and with centring off its
        // top left corner lies on the level's origin, so plot positions match it.
        level->add_child_node(load_text(R"({"version": 1, "root": {"name": "Background", "type": "Sprite2D",
            "z_index": -1, "props": {"texture": "assets/backgrounds/)" +
                                        stage_name + R"(", "centered": false}}})"));
        for (Vec2 spot : spots(stage_name)) {
            auto node = load("scenes/towers/tower_plot");
            auto* plot = dynamic_cast<game::TowerPlot*>(node.get());
            // A missing scene makes load return null, the cast then gives null too, and this stops
            // the build. ASSERT only leaves this helper and not the test, so the HUD pointers
            // would still be null afterwards.
            ASSERT_NE(plot, nullptr);
            plot->set_position(spot);
            plot->plot_clicked.connect([this](game::TowerPlot& p) { on_plot(p); });
            level->add_child_node(std::move(node));
        }
        // Comes after the level is made because the widgets take pointers to its battle and read
        // its options.
        build_hud();
        tree.step(1.0 / 60);
    }

    void build_hud() {
        auto& layer = level->add_child<engine::CanvasLayer>(5, "UI");
        hud = &layer.add_child<game::HudScale>(settings);
        // The HUD root covers the whole screen, so without this it would take the clicks meant for
        // the plots and towers beneath it.
        hud->set_mouse_filter(engine::MouseFilter::Ignore);
        hud->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);

        auto& bar = hud->add_child<BattleStatusBar>();
        bar.set_anchors_and_offsets_preset(engine::LayoutPreset::TopRight);
        // Left and right offsets are both -36, so the bar starts with no width, 36 units in from
        // the right edge, and growing towards the beginning makes it spread leftwards as its
        // contents need room.
        bar.set_h_grow(engine::GrowDirection::Begin);
        bar.set_offset(engine::Side::Left, -36);
        bar.set_offset(engine::Side::Right, -36);
        bar.set_offset(engine::Side::Top, 20);
        bar.set_offset(engine::Side::Bottom, 20);
        bar.add_theme_constant_override("separation", 16);
        auto& wave = bar.add_child<engine::VBoxContainer>("WavePlate");
        wave.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
        // The two texts are read while the labels are made, so a test that wants other words must
        // set them before build_stage.
        auto& title = wave.add_child<engine::Label>(stage_line, "StageProgress");
        title.add_theme_font_size_override("font_size", 18);
        title.add_theme_color_override("font_color", Color::hex(0xd8b18a));
        auto& line = wave.add_child<engine::Label>(wave_line, "WaveLine");
        game::fantasy_ui::heading(line, 30);
        // Made outside the tree so that its fields are set before it enters. The plain pointer is
        // kept before ownership moves to the bar; the purse, the card and the menu follow the same
        // pattern.
        auto meter = std::make_unique<LivesMeter>();
        meter->show_background = false;
        meter->settings = &settings;
        lives = meter.get();
        bar.add_child_node(std::move(meter));
        lives->setup(10, 10);
        auto gold = std::make_unique<GoldPurse>();
        gold->battle = &level->battle;
        gold->show_background = false;
        purse = gold.get();
        bar.add_child_node(std::move(gold));

        auto panel = std::make_unique<TowerStatsPanel>(settings);
        panel->battle = &level->battle;
        card = panel.get();
        hud->add_child_node(std::move(panel));
        card->upgrade_requested.connect([this](game::BasicTower& t) {
            // The order of the two tests matters: spend_gold takes the money as it answers, so it
            // is asked only for a tower that can still rank up. The card is refreshed whether or
            // not the rank was granted.
            if (t.can_upgrade() && level->spend_gold(t.upgrade_cost())) t.apply_upgrade();
            card->refresh();
        });

        boss_bar = &hud->add_child<BossHealthBar>();

        auto buy = std::make_unique<TowerBuyMenu>();
        buy->battle = &level->battle;
        buy->portrait_reader = [this](const std::string& scene) { return tower_portrait(content_, loader, scene); };
        menu = buy.get();
        hud->add_child_node(std::move(buy));
        // The menu gets the same option list that build_tower indexes, so the number sent with a
        // purchase picks the matching tower.
        menu->setup(level->options);
        menu->purchase_requested.connect([this](int i) { build_tower(i); });
        menu->dismissed.connect([this] { menu->hide(); });

        auto& start = hud->add_child<engine::Button>("Start", "StartWaveButton");
        face = &StartWaveButton::install(start);
        // No wave clock runs in this fixture, so the face is given fixed numbers. The first two
        // agree with the default line, WAVE 1 / 3.
        face->update_countdown(1, 3, 11.3, 15.0);
        auto_toggle = &hud->add_child<AutoWaveToggle>();
        auto_toggle->set_compact(false);
        speed = &hud->add_child<BattleSpeedButton>();
    }

    // Reads the plot positions from the stage's own JSON, in file order, by looking for
    // PlacementSpots among the root's direct children. A child without a name counts as an empty
    // one and is passed over. If the file can't be read the test is marked failed and the list is
    // empty.
    std::vector<Vec2> spots(const std::string& stage_name) {
        std::vector<Vec2> out;
        const auto text = content_.read("scenes/levels/" + stage_name + ".json");
        EXPECT_TRUE(text);
        if (!text) return out;
        const auto doc = nlohmann::json::parse(*text);
        for (const auto& child : doc["root"]["children"])
            if (child.value("name", "") == "PlacementSpots")
                for (const auto& spot : child["children"])
                    out.push_back({spot["position"][0].get<double>(), spot["position"][1].get<double>()});
        return out;
    }

    std::unique_ptr<engine::Node> load_text(const std::string& text) { return loader.load_text(text, "test"); }
    // Takes the path without its .json ending. A missing file fails the test but still returns
    // null, which callers catch when they check their cast.
    std::unique_ptr<engine::Node> load(const std::string& path) {
        const auto text = content_.read(path + ".json");
        EXPECT_TRUE(text) << path;
        return text ? loader.load_text(*text, path) : nullptr;
    }

    // Remembers the plot for build_tower, then opens the menu around it. The plot lives in the
    // field and the menu in the scaled HUD, so the plot's origin goes to screen space first and
    // from there into the HUD's own space.
    void on_plot(game::TowerPlot& p) {
        chosen = &p;
        menu->show_for(game::HudScale::to_local_point(*hud, game::HudScale::to_screen_point(p, {})));
    }

    void build_tower(int index) {
        const game::TowerOption& option = level->options[static_cast<std::size_t>(index)];
        // The plot is checked before the gold is spent, so a request with no plot chosen costs
        // nothing. With too little gold the method also stops here, leaving the plot chosen and
        // the menu open.
        if (!chosen || !level->spend_gold(option.cost)) return;
        auto node = load(option.scene);
        auto* t = dynamic_cast<game::BasicTower*>(node.get());
        ASSERT_NE(t, nullptr);
        // The modifiers, position and click handler are set before the tower enters the level, so
        // it never runs a frame without them.
        t->run_mods = mods;
        t->set_position(chosen->position());
        t->tower_clicked.connect([this](game::BasicTower& clicked) { card->show_for(&clicked); });
        built = t;
        level->add_child_node(std::move(node));
        chosen->mark_built();
        // Clearing the choice means another purchase needs a new click on a plot, so one plot
        // can't be paid for twice.
        chosen = nullptr;
        menu->hide();
    }

    // A left click as the window sends it, then a few frames.
    void click(Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, Vec2{}));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        run(0.05);
    }
    // Uses the same fixed frame each time, so waits don't depend on how fast the machine is. The
    // sum may pass the asked time by part of a frame.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) tree.step(1.0 / 60);
    }
    Vec2 on_screen(const engine::Control& c, Vec2 local) const { return game::HudScale::to_screen_point(c, local); }

    // Reads the picture back only after the frame has ended. Nothing is stepped here, so what is
    // drawn is the state left by the last run.
    engine::Image shoot() {
        engine::SceneRenderer renderer;
        engine::GlCanvas& canvas = window_->begin_frame(Color::black());
        renderer.draw(tree.root(), canvas);
        window_->end_frame();
        return window_->screenshot();
    }

    // The driver's wave readout, as it would fill it.
    std::string stage_line = "LANTERN CROSSING";
    std::string wave_line = "WAVE 1 / 3";
    engine::SceneTree tree;
    engine::FontTextMeasure measure;
    game::MemoryUiSettings settings;
    engine::SceneTypeRegistry types;
    engine::SceneLoader loader{types};
    game::CreatureLibrary* library = nullptr;
    engine::Gui* gui = nullptr;
    engine::InputRouter* router = nullptr;
    hud_test::FakeLevel* level = nullptr;
    engine::OverlapWorld* world = nullptr;
    game::RunModifiers* mods = nullptr;
    game::HudScale* hud = nullptr;
    LivesMeter* lives = nullptr;
    GoldPurse* purse = nullptr;
    TowerStatsPanel* card = nullptr;
    BossHealthBar* boss_bar = nullptr;
    TowerBuyMenu* menu = nullptr;
    StartWaveButton* face = nullptr;
    AutoWaveToggle* auto_toggle = nullptr;
    BattleSpeedButton* speed = nullptr;
    // Set by a click on a plot and null again once a tower stands there; build_tower does nothing
    // while it is null.
    game::TowerPlot* chosen = nullptr;
    game::BasicTower* built = nullptr;
};

// The gold can be followed through the test: 150 less 50 for the tower is 100, a gain of 60 makes
// 160, the upgrade at 150 leaves 10, and a last gain of 100 gives 110.
TEST_F(BattleHudWindowTest, StageOneBuildAndUpgradeByClicks) {
    build_stage(1, 150);
    // Catches a build_stage that stopped early, since a failed ASSERT in there does not end this
    // test.
    ASSERT_NE(purse, nullptr);
    EXPECT_EQ(purse->digits_text(), "150");

    // A plot opens the build menu around it.
    click({1398.471, 865.862});
    ASSERT_TRUE(menu->visible());
    // The anchor went through screen space and back into the HUD, so equality shows that field and
    // HUD coordinates agree at this window size.
    EXPECT_EQ(menu->anchor(), Vec2(1398.471, 865.862));
    run(0.3);
    ASSERT_TRUE(menu->card(0)->has_portrait());
    click(on_screen(*menu->card(0), BuildCard::SIZE / 2.0));
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(menu->visible());
    EXPECT_EQ(level->gold(), 100);
    // The level's gold is checked at once, but the purse's digits only after some more frames have
    // run.
    run(0.4);
    EXPECT_EQ(purse->digits_text(), "100");

    // The tower opens its card; Upgrade is out of reach until a kill brings the gold.
    click(built->position() + Vec2{0, -20});
    ASSERT_TRUE(card->visible());
    ASSERT_EQ(card->tower(), built);
    run(0.2);
    // With 100 gold against a price of 150 the handler refuses, so the rank stays at 1 and nothing
    // is spent.
    click(on_screen(*card, card->button_rects().upgrade.center()));
    EXPECT_EQ(built->upgrade_level, 1);
    level->add_gold(60);
    run(0.4);
    click(on_screen(*card, card->button_rects().upgrade.center()));
    EXPECT_EQ(built->upgrade_level, 2);
    EXPECT_EQ(level->gold(), 10);
    EXPECT_EQ(card->model().rows()[0].value, "2 / 5");

    // A second plot opens the menu again while the card stays over its tower.
    level->add_gold(100);
    click({675.813, 728.901});
    ASSERT_TRUE(menu->visible());
    run(0.4);
    // With 110 gold the first card, at 50, can be bought while the fourth is beyond reach.
    EXPECT_FALSE(menu->card(0)->disabled());
    EXPECT_TRUE(menu->card(3)->disabled());

    // The speed toggle by a click, then back, so the picture shows the normal speed.
    click(on_screen(*speed, speed->size() / 2.0));
    EXPECT_EQ(tree.time_scale(), 2.0);
    click(on_screen(*speed, speed->size() / 2.0));
    EXPECT_EQ(tree.time_scale(), 1.0);
    // Two of the ten lives go, which must leave the first heart red for the colour check below.
    lives->set_lives(8);
    // Moves the pointer away to the right edge, off the speed button it last clicked, before the
    // picture is taken.
    tree.push_input(std::make_unique<engine::MouseMotionEvent>(Vec2{1900, 600}, Vec2{}));
    run(1.0);
    EXPECT_EQ(purse->digits_text(), "110");

    const engine::Image img = shoot();
    ASSERT_EQ(img.width, 1920);
    // Cuts a screen point down to whole pixels, which works because the picture is as wide as the
    // screen space.
    const auto at = [&](Vec2 p) { return img.color_at(static_cast<int>(p.x), static_cast<int>(p.y)); };
    // The card is dark leather over the field; the start-wave face is iron grey.
    const Color leather = at(on_screen(*card, {30, 200}));
    EXPECT_LT(leather.r + leather.g + leather.b, 0.75);
    // More red than blue tells brown leather from a merely dark or bluish patch.
    EXPECT_GT(leather.r, leather.b);
    const Color heart = at(on_screen(*lives, {37, 37}));
    EXPECT_GT(heart.r, heart.g + 0.3) << "the first heart is red";
}

TEST_F(BattleHudWindowTest, BossStageShowsTheBossBar) {
    // Both lines are set ahead of build_stage because the labels take their text there.
    stage_line = "STAGE 5  \u00b7  BOSS";
    wave_line = "WAVE 4 / 5";
    build_stage(5, 420);
    auto node = load("scenes/enemies/bosses/grimwood_hart");
    auto* boss = dynamic_cast<game::ZoneBoss*>(node.get());
    ASSERT_NE(boss, nullptr);
    // Keeps the boss's own processing from running, so it stays at the set place with the set
    // health while the HUD's frames go by.
    boss->set_process_mode(engine::ProcessMode::Disabled);
    boss->set_position({960, 520});
    level->add_child_node(std::move(node));
    // The health is set once the boss is in the tree, so nothing done on entering can replace it,
    // and before the bar starts to track it.
    boss->max_health = 2400;
    boss->current_health = 1630;
    boss->status_text = "Approaching";
    boss_bar->track(*boss);
    face->update_countdown(4, 5, 42.0, 60.0);
    run(0.5);
    EXPECT_TRUE(boss_bar->visible());
    EXPECT_EQ(boss_bar->detail_label().text(), "Approaching  \u00b7  1630 / 2400");
    const engine::Image img = shoot();
    // This is x 520, which is 440 left of the middle of a 1920 wide picture, so it tests the left
    // part of the bar rather than its text in the centre.
    const Color panel = img.color_at(960 - 440, 110);
    EXPECT_LT(panel.r + panel.g + panel.b, 0.5) << "the bar's dark panel at the top centre";
    // The boss is only marked for removal here and goes while the tree steps. The bar isn't told,
    // so it has to notice the loss and hide by itself. The pointer must not be used after the run.
    boss->queue_free();
    run(0.05);
    EXPECT_FALSE(boss_bar->visible());
}

}  // namespace
