// The pause menu, the result cards and the first tip over a real stage-1 battle, drawn in
// a window and driven by SDL input events (run under xvfb-run). Each picture is kept in the
// folder GLOAMRIDE_CARDS_SCREENSHOT_DIR names, for the docs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/timer.h"
#include "engine/input/sdl_input.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/app/app_runner.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/battle_tips.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/level_victory.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/shop_manager.h"
#include "game/stage/stage_screen.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "tools/window_play/window_hands.h"

using namespace game;
using engine::Vec2;

namespace {

class BattleCardsWindowTest : public test_support::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        tree.set_context(context());
        Platform platform{os, content_};
        services = std::make_unique<Services>(tree, engine::UserDir(temp.path()), platform);
        gui = &add_input_stages(tree, engine::DESIGN_SIZE);
        gui->set_text_measure(&measure);
        services->tutorials().force_enabled = true;
        services->tutorials().set_content(&content_);
        services->screens().add_screen("home_base", [] { return std::make_unique<engine::Control>("home_base"); });
        tree.set_current_scene(std::make_unique<engine::Node>("Boot"));
    }
    void TearDown() override {
        if (gui) gui->set_text_measure(nullptr);
        WindowFixture::TearDown();
    }

    StageScreen& open_stage(int stage) {
        EXPECT_TRUE(services->screens().change_to_scene("scenes/levels/stage_" + std::to_string(stage)).accepted());
        step(2);
        auto* level = dynamic_cast<StageScreen*>(tree.current_scene());
        EXPECT_NE(level, nullptr);
        return *level;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            pump();
            tree.step(1.0 / 60);
        }
    }
    // SDL's queue into the tree, as the game's loop does it.
    void pump() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            std::vector<std::unique_ptr<engine::InputEvent>> made;
            input.translate(ev, made);
            for (auto& e : made) tree.push_input(std::move(e));
        }
    }
    void press_key(SDL_Keycode key) {
        for (const bool down : {true, false}) window_play::push_key(key, down);
        step();
    }
    void click(Vec2 at) {
        for (const bool down : {true, false}) window_play::push_button(at, down);
        step();
    }
    void click(const engine::Control& c) { click(c.global_rect().center()); }
    // A player's tap: the press, the button held for a few frames, the release.
    void tap(Vec2 at, int held_frames = 5) {
        window_play::push_button(at, true);
        step(held_frames);
        window_play::push_button(at, false);
        step();
    }
    // A fast player's double-click at a point: press and release, the second pair `gap` frames
    // later (0: both in the frame's one batch of events, a few ms apart).
    void double_click(Vec2 at, int gap) {
        for (const bool down : {true, false}) window_play::push_button(at, down);
        if (gap > 0) step(gap);
        for (const bool down : {true, false}) window_play::push_button(at, down);
        step();
    }
    // Long enough for what just opened to stand still and take a press.
    void settle() { step(20); }
    std::string focused() const { return gui->focus_owner() ? gui->focus_owner()->name() : std::string(); }

    engine::Image shoot(const char* name) {
        engine::SceneRenderer renderer;
        engine::GlCanvas& canvas = window_->begin_frame(engine::Color::black());
        renderer.draw(tree.root(), canvas);
        window_->end_frame();
        EXPECT_TRUE(window_->save_screenshot(out.path() / name));
        if (const char* dir = std::getenv("GLOAMRIDE_CARDS_SCREENSHOT_DIR"))
            window_->save_screenshot(std::filesystem::path(dir) / name);
        return window_->screenshot();
    }

    test_support::TempDir temp;
    test_support::TempDir out;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::SceneTree tree;
    const engine::FontTextMeasure measure;
    std::unique_ptr<Services> services;
    engine::Gui* gui = nullptr;
    engine::SdlInput input;
};

double luma(const engine::Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

TEST_F(BattleCardsWindowTest, ThePauseMenuAndTheReturnQuestion) {
    services->levels().mark_stage_tutorial_seen(2);
    StageScreen& level = open_stage(2);
    auto* menu = dynamic_cast<BattleMenu*>(level.battle_menu());
    ASSERT_NE(menu, nullptr);
    const engine::Image before = shoot("battle_running.png");

    click(*menu->menu_button());
    ASSERT_TRUE(menu->is_open());
    EXPECT_TRUE(tree.paused());
    EXPECT_EQ(focused(), "ResumeButton");
    const engine::Image paused = shoot("pause_menu.png");
    // The shade darkens the battle beside the panel; the panel stands at the top left.
    EXPECT_LT(luma(paused.color_at(1400, 700)), luma(before.color_at(1400, 700)) * 0.7);
    const engine::Rect2 panel = menu->panel()->global_rect();
    EXPECT_NEAR(panel.position.x, 24, 1);
    EXPECT_GE(panel.size.x, 400);

    press_key(SDLK_ESCAPE);
    EXPECT_FALSE(menu->is_open());
    EXPECT_FALSE(tree.paused());
    press_key(SDLK_m);  // the battle's key for going back to the map asks first
    ASSERT_TRUE(menu->question_shown());
    step();
    EXPECT_EQ(focused(), "StayButton");
    shoot("return_question.png");
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(focused(), "BackToMapButton");
    press_key(SDLK_ESCAPE);
    EXPECT_FALSE(menu->is_open());
}

TEST_F(BattleCardsWindowTest, VictoryCardsAndTheFinale) {
    services->levels().mark_stage_tutorial_seen(1);
    for (int stage = 1; stage <= 7; ++stage) services->levels().complete_level(stage, stage == 7 ? 3 : 1);
    StageScreen& level = open_stage(7);
    auto& three = level.add_child<LevelVictory>();
    three.screens = level.context().screens;
    three.levels = level.context().levels;
    three.skills = level.context().skills;
    three.show_result(7, 3, 0, 10, 3, false, 3);
    step(30);
    const engine::Image img = shoot("victory_3_stars.png");
    const engine::Rect2 card = three.card()->global_rect();
    EXPECT_GE(card.size.x, 920);
    EXPECT_NEAR(card.center().x, 960, 2) << "centred";
    // The third star is lit gold.
    const auto* meter = three.find<engine::Control>("StarMeter");
    const Vec2 star3 = meter->global_position() + Vec2{meter->size().x / 2 + 142, 65};
    const engine::Color gold = img.color_at(static_cast<int>(star3.x), static_cast<int>(star3.y));
    EXPECT_GT(gold.r, 0.85);
    EXPECT_GT(gold.r, gold.b + 0.3);
    EXPECT_EQ(focused(), "SpendPointsButton");
    three.queue_free();
    step();

    auto& one = level.add_child<LevelVictory>();
    one.screens = level.context().screens;
    one.levels = level.context().levels;
    one.skills = level.context().skills;
    one.show_result(7, 1, 6, 10, 3, true, 0);
    step(30);
    const engine::Image img1 = shoot("victory_1_star.png");
    const auto* meter1 = one.find<engine::Control>("StarMeter");
    const Vec2 empty = meter1->global_position() + Vec2{meter1->size().x / 2 + 142, 65};
    const engine::Color socket = img1.color_at(static_cast<int>(empty.x), static_cast<int>(empty.y));
    EXPECT_LT(luma(socket), 0.3) << "an unearned star is a dark socket";
    // Through the accept key the focused continue button leaves for the camp.
    EXPECT_EQ(focused(), "ContinueButton");
    one.queue_free();
    step();

    // The rest of the campaign won (set directly: one save per stage would only slow the test).
    for (int stage = 8; stage <= LevelManager::FINAL_LEVEL; ++stage)
        services->levels().level_stars[std::to_string(stage)] = 2;
    services->levels().highest_unlocked_level = LevelManager::FINAL_LEVEL + 1;
    auto& finale = level.add_child<LevelVictory>();
    finale.screens = level.context().screens;
    finale.levels = level.context().levels;
    finale.skills = level.context().skills;
    finale.show_result(50, 2, 2, 10, 2, false, 2);
    step(30);
    shoot("victory_finale.png");
    EXPECT_TRUE(finale.review_button()->disabled());
    EXPECT_LE(finale.card()->global_rect().end().y, 1080) << "the finale fits the screen";
    click(*finale.continue_button());
    step();
    EXPECT_EQ(tree.current_scene()->name(), "home_base");
}

TEST_F(BattleCardsWindowTest, TheDefeatCardWithSalvage) {
    services->levels().mark_stage_tutorial_seen(3);
    services->tutorials().mark_seen("battle_defeat");  // its one-shot tip is shown over the victory card
    StageScreen& level = open_stage(3);
    auto& defeat = level.add_child<DefeatScreen>();
    defeat.screens = level.context().screens;
    defeat.set_progress(3, 2, 3, 48, 0);
    step(3);
    shoot("defeat_card.png");
    EXPECT_EQ(focused(), "ReturnToCamp");
    press_key(SDLK_RETURN);
    step();
    EXPECT_EQ(tree.current_scene()->name(), "home_base");
}

TEST_F(BattleCardsWindowTest, TheFirstTipPointsAtThePlotNearestTheRoad) {
    // The briefing was read before (it waits for its own close), so the walkthrough begins at once.
    services->levels().mark_stage_tutorial_seen(1);
    StageScreen& level = open_stage(1);
    step(40);
    ASSERT_EQ(services->tutorials().active_id(), "fb_plot");
    auto* tips = dynamic_cast<BattleTips*>(level.find<engine::Node>("BattleTips", false));
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(tips->nearest_plot(), nullptr);
    const engine::Image img = shoot("first_tip_stage_1.png");
    auto* card = level.find<TipCallout>("TipCallout");
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->find<engine::Control>("Portrait"), nullptr) << "the companion's portrait heads the card";
    const engine::Rect2 ring = card->target_rect();
    const engine::Rect2 box(card->card()->global_position(), card->card()->size());
    EXPECT_FALSE(box.intersects(ring)) << "the card leaves the plot in view";
    const engine::Color leather =
        img.color_at(static_cast<int>(box.position.x + 14), static_cast<int>(box.end().y - 14));
    EXPECT_LT(luma(leather), 0.15);
}

// A new player's first battle, by real input only: the first tip rings a plot, which the
// player taps; the Basic Tower is built with its key; the tower is inspected and its card
// closed; the wave is started with the button the tip points at, more towers go up as the
// purse allows, and the battle ends on the victory card with its own tip.
TEST_F(BattleCardsWindowTest, StageOnePlayedFromTheFirstTipToTheVictoryCard) {
    services->levels().mark_stage_tutorial_seen(1);
    std::vector<std::string> shown;
    services->tutorials().tip_shown.connect([&shown](const std::string& id) { shown.push_back(id); });
    StageScreen& level = open_stage(1);
    auto* tips = dynamic_cast<BattleTips*>(level.find<engine::Node>("BattleTips", false));
    ASSERT_NE(tips, nullptr);
    step(30);
    ASSERT_EQ(services->tutorials().active_id(), "fb_plot");

    // Follow the tip: tap the plot it rings, then build the first option.
    engine::Node2D* plot = tips->nearest_plot();
    ASSERT_NE(plot, nullptr);
    click(plot->global_position());
    ASSERT_TRUE(level.tower_menu()->visible()) << "the tapped plot opened the build menu";
    press_key(SDLK_1);
    ASSERT_EQ(level.battle().tower_plots().size(), 1u);
    step(30);
    ASSERT_EQ(services->tutorials().active_id(), "fb_inspect");

    // Inspect the tower, then close its card with a tap on open ground.
    click(level.battle().tower_plots().front().first->global_position() + Vec2{0, -20});
    ASSERT_TRUE(level.tower_stats_panel()->visible());
    step(30);
    EXPECT_EQ(services->tutorials().active_id(), "fb_card");
    click({350, 300});  // open ground, clear of the status bar, the plots and the road
    EXPECT_FALSE(level.tower_stats_panel()->visible());
    step(30);
    ASSERT_EQ(services->tutorials().active_id(), "fb_start");
    shoot("first_battle_start_tip.png");

    // Spend the rest of the purse on towers beside the road, then start the wave.
    auto build_where_affordable = [&] {
        for (const BattlePlot& p : level.plots()) {
            if (level.battle().gold() < level.battle().tower_options().front().cost) return;
            if (!p.open || !p.plot) continue;
            click(dynamic_cast<engine::Node2D*>(p.plot)->global_position());
            if (level.tower_menu()->visible()) press_key(SDLK_1);
        }
    };
    build_where_affordable();
    EXPECT_GE(level.battle().tower_plots().size(), 3u);
    click(*level.start_wave_button());
    ASSERT_EQ(level.battle().state().wave_index, 1);
    press_key(SDLK_f);  // the fight at double speed

    for (int frame = 0; frame < 60 * 60 * 8 && !level.level_over(); ++frame) {
        step();
        if (frame % 120 == 0) {
            services->tutorials().dismiss_active("got_it");
            build_where_affordable();
            if (!level.battle().state().wave_in_progress && level.start_wave_ready()) press_key(SDLK_SPACE);
        }
    }
    ASSERT_TRUE(level.level_over());
    step(30);
    auto* victory = dynamic_cast<LevelVictory*>(level.find<engine::Node>("VictoryScreen", false));
    ASSERT_NE(victory, nullptr) << "the battle was won";
    EXPECT_EQ(services->tutorials().active_id(), "battle_victory");
    ASSERT_GE(shown.size(), 5u);
    const std::vector<std::string> walkthrough(shown.begin(), shown.begin() + 5);
    EXPECT_EQ(walkthrough, (std::vector<std::string>{"fb_plot", "fb_buy", "fb_inspect", "fb_card", "fb_start"}));
    EXPECT_EQ(shown.back(), "battle_victory");
    EXPECT_TRUE(services->levels().is_level_completed(1));
}

// The first battle teaches before it punishes: the countdown to the first wave holds while a
// walkthrough tip is up, however long the player reads, and runs once the last tip says so.
TEST_F(BattleCardsWindowTest, TheFirstCountdownHoldsWhileTheWalkthroughTeaches) {
    services->levels().mark_stage_tutorial_seen(1);
    StageScreen& level = open_stage(1);
    auto* tips = dynamic_cast<BattleTips*>(level.find<engine::Node>("BattleTips", false));
    ASSERT_NE(tips, nullptr);
    const engine::Timer* countdown = level.auto_start_timer();
    ASSERT_NE(countdown, nullptr);
    const double first_wait = countdown->wait_time_sec();
    // Each tip read for longer than the whole first countdown, then followed by real input.
    auto read = [&](const char* id) {
        for (int i = 0; i < 60 && services->tutorials().active_id() != id; ++i) step();
        ASSERT_EQ(services->tutorials().active_id(), id);
        const double left = countdown->time_left_sec();
        step(static_cast<int>(60 * (first_wait + 2)));
        EXPECT_EQ(level.battle().state().wave_index, 0) << id << " was up when the wave came";
        EXPECT_DOUBLE_EQ(countdown->time_left_sec(), left) << "the countdown ran under " << id;
        EXPECT_TRUE(tips->teaching());
    };
    read("fb_plot");
    tap(tips->nearest_plot()->global_position());
    ASSERT_TRUE(level.tower_menu()->visible());
    read("fb_buy");
    click(*level.tower_menu()->card(0));
    ASSERT_EQ(level.battle().tower_plots().size(), 1u) << "the Basic Tower's card built it";
    read("fb_inspect");
    tap(level.battle().tower_plots().front().first->global_position() + Vec2{0, -20});
    ASSERT_TRUE(level.tower_stats_panel()->visible());
    read("fb_card");
    auto* card = level.find<TipCallout>("TipCallout");
    ASSERT_NE(card, nullptr);
    auto* next = card->find<engine::Button>("GotIt");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), "Next");
    click(*next);
    for (int i = 0; i < 60 && services->tutorials().active_id() != "fb_start"; ++i) step();
    ASSERT_EQ(services->tutorials().active_id(), "fb_start");
    EXPECT_FALSE(tips->teaching()) << "the last tip lets the ring count down, as it says";
    const double left = countdown->time_left_sec();
    step(30);
    EXPECT_LT(countdown->time_left_sec(), left);
    step(static_cast<int>(60 * (left + 1)));
    EXPECT_EQ(level.battle().state().wave_index, 1) << "the ring started the wave";
}

// A tip never takes the press that is already on its way: a tap on the ringed plot opens the
// build menu at any moment of the tip's coming up, and a press on the pause menu's button as a
// tip card pops up over it reaches the button.
TEST_F(BattleCardsWindowTest, ATipThatComesUpUnderAPressLetsItThrough) {
    struct Case {
        const char* what;
        int frames_after_tip;
        bool on_menu_button;
    };
    const Case cases[] = {
        {"the plot, in the tip's first frame", 0, false},
        {"the plot, as the card flies in", 3, false},
        {"the plot, the card standing", 40, false},
        {"the menu button, under the card's first frame", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services->tutorials().reset();
        services->levels().mark_stage_tutorial_seen(1);
        StageScreen& level = open_stage(1);
        auto* tips = dynamic_cast<BattleTips*>(level.find<engine::Node>("BattleTips", false));
        ASSERT_NE(tips, nullptr);
        for (int i = 0; i < 60 && services->tutorials().active_id().empty(); ++i) step();
        ASSERT_EQ(services->tutorials().active_id(), "fb_plot");
        step(c.frames_after_tip);
        if (c.on_menu_button) {
            engine::Button* menu = level.battle_menu()->menu_button();
            click(*menu);
            EXPECT_TRUE(level.battle_menu()->is_open()) << "the press reached the menu button";
        } else {
            tap(tips->nearest_plot()->global_position());
            EXPECT_TRUE(level.tower_menu()->visible()) << "the press reached the plot";
        }
    }
}

// Money spent by accident: a fast player's double-click, or a second press that lands on a
// control the first one has just brought up, buys, raises, sells and uses nothing. The same
// press a moment later, on a control that has stood on screen, does.
TEST_F(BattleCardsWindowTest, ADoubleClickSpendsNothingItDidNotSee) {
    services->tutorials().force_enabled = false;
    services->levels().mark_stage_tutorial_seen(1);
    services->shop().state.diamonds = 10'000;
    StageScreen& level = open_stage(1);
    level.battle().add_gold(2'000);
    step(10);
    const auto plot_at = [&](std::size_t i) {
        return dynamic_cast<engine::Node2D*>(level.plots()[i].plot)->global_position();
    };
    const auto card_button = [&](bool upgrade) {
        const battle_ui::TowerStatsPanel& card = *level.tower_stats_panel();
        const battle_ui::TowerStatsPanel::ButtonRects r = card.button_rects();
        return card.global_position() + (upgrade ? r.upgrade : r.sell).center() * card.scale().x;
    };
    const int gold_before = level.battle().gold();

    // The build ring, double-clicked on its plot at a fast player's speeds.
    for (int gap : {0, 2, 5, 9}) {
        SCOPED_TRACE(::testing::Message() << "plot double-click, gap " << gap);
        double_click(plot_at(0), gap);
        EXPECT_TRUE(level.tower_menu()->visible());
        EXPECT_TRUE(level.battle().tower_plots().empty());
        EXPECT_EQ(level.battle().gold(), gold_before);
        click({350, 300});  // open ground closes it
        ASSERT_FALSE(level.tower_menu()->visible());
    }
    // A press on a card as it flies out of the ring, then on a card that has arrived.
    click(plot_at(0));
    step(3);
    click(*level.tower_menu()->card(0));
    EXPECT_TRUE(level.battle().tower_plots().empty()) << "a flying card took the press";
    settle();
    click(*level.tower_menu()->card(0));
    ASSERT_EQ(level.battle().tower_plots().size(), 1u) << "a card that stands builds";
    const int gold_built = level.battle().gold();

    // The tower card, its Upgrade and Sell pressed the moment it opens, then once it stands.
    BasicTower* tower = level.battle().tower_plots().front().first;
    settle();
    for (bool upgrade : {true, false}) {
        SCOPED_TRACE(upgrade ? "upgrade" : "sell");
        click(tower->global_position() + Vec2{0, -20});
        ASSERT_TRUE(level.tower_stats_panel()->visible());
        click(card_button(upgrade));
        EXPECT_EQ(level.battle().gold(), gold_built);
        EXPECT_EQ(tower->upgrade_level, 1);
        EXPECT_EQ(level.battle().tower_plots().size(), 1u);
        click({350, 300});
        step(10);
    }
    click(tower->global_position() + Vec2{0, -20});
    settle();
    click(card_button(true));
    EXPECT_EQ(tower->upgrade_level, 2) << "an Upgrade that stands raises";
    EXPECT_LT(level.battle().gold(), gold_built);

    // The supplies drawer: a supply pressed as the list unfolds is kept.
    ASSERT_TRUE(services->shop().purchase("emergency_health"));
    battle_ui::BattleItems* items = level.battle_items();
    ASSERT_NE(items, nullptr);
    const int lives = level.battle().state().lives;
    click(*items->toggle_button());
    ASSERT_TRUE(items->drawer_open());
    click(*items->button("emergency_health"));
    EXPECT_EQ(services->shop().owned_count("emergency_health"), 1);
    EXPECT_EQ(level.battle().state().lives, lives);
    settle();
    click(*items->button("emergency_health"));
    EXPECT_EQ(services->shop().owned_count("emergency_health"), 0) << "a supply that stands is used";
    EXPECT_EQ(level.battle().state().lives, lives + 5);
}

}  // namespace
