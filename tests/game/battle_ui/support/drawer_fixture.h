// The abilities' and the supplies drawer's tests: a real `Battle` laid on a tiny field (a
// straight road of 1000 px along y = 0 and a few plots, with the services' recording fake)
// in the tree of battle_test::Battle, seen through a view that is scaled and moved, and a
// HUD carried by HudScale under a Gui. The tests reach each state of the battle through its
// commands: a wave started or cleared, the battle left, a Nuclear Bomb launched, a boss
// stage, enemies and towers of the battle's own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/timer.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_event.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/small_field.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/drawer_hooks.h"
#include "game/kit/hud_scale.h"
#include "game/kit/ui_settings.h"
#include "game/services/shop_manager.h"

namespace ability_test {

// The recording services, spending supplies through a shop when one is given, as the game's do.
struct ShopServices : battle_test::RecordingServices {
    using RecordingServices::RecordingServices;
    bool is_owned(std::string_view id) override { return shop ? shop->is_owned(id) : RecordingServices::is_owned(id); }
    bool consume(std::string_view id) override {
        if (!shop) return RecordingServices::consume(id);
        return shop->is_owned(id) && shop->consume(id);
    }
    game::ShopManager* shop = nullptr;
};

// The view shows the world at 0.8 and moved by (100, 500): the road runs on screen from
// (100, 500) to (900, 500).
inline constexpr double VIEW_ZOOM = 0.8;
inline constexpr engine::Vec2 VIEW_OFFSET{100.0, 500.0};

struct DrawerFixture : ::testing::Test {
    DrawerFixture() {
        battle.scene->set_scale({VIEW_ZOOM, VIEW_ZOOM});
        battle.scene->set_position(VIEW_OFFSET);
        gui.set_viewport_size({1920, 1080});
        hud.fit();
        begin();
        start_wave();
    }

    // Lays a fresh battle of `stage` (stage 1 by default) on a fresh field; the battle and
    // field before it go first, so the widgets on them must be gone (freed and a frame run).
    // `road` false lays a field without a road.
    void begin(game::StageSettings stage = {}, bool road = true) {
        end_field();
        field_root = &battle.scene->add_child<engine::Node2D>("Field");
        engine::Path2D* path = nullptr;
        if (road) {
            path = &field_root->add_child<engine::Path2D>("Road");
            path->ensure_curve().add_point({0, 0});
            path->ensure_curve().add_point({battle_test::Battle::ROAD_LENGTH, 0});
        }
        model = std::make_unique<game::Battle>(std::move(stage));
        model->supply_blast.connect([this](engine::Vec2 at, double, engine::Color tint) {
            blasts.emplace_back(tint == game::Battle::BOMB_BLAST ? "dynamite" : "area_freeze", at);
        });
        battle_test::lay_small_field(*model, *field_root, path, services, PLOTS);
        // No wave comes by itself.
        model->field().auto_timer->stop();
        panels_closed = 0;
        blasts.clear();
    }
    // Starts the next wave; only the tests' own enemies walk in it.
    void start_wave() {
        ASSERT_TRUE(model->start_wave_now());
        model->field().spawn_timer->stop();
    }
    // Lets the wave's enemies come, a millisecond apart, and kills each one until the wave is
    // over; the battle's clock moves a few milliseconds.
    void end_wave() {
        engine::Timer& timer = *model->field().spawn_timer;
        timer.set_wait_time(0.001);
        timer.start(0.001);
        for (int i = 0; i < 6000 && model->state().wave_in_progress; ++i) {
            for (engine::Node2D* e : model->enemies()) static_cast<game::BasicEnemy*>(e)->take_damage(1e12);
            run(0.001);
        }
        ASSERT_FALSE(model->state().wave_in_progress);
    }
    // A Nuclear Bomb in stock, used: the strike is pending until its sequence ends.
    void launch_nuclear() {
        services.stock["nuclear_bomb"] += 1;
        if (services.shop) services.shop->state.owned["nuclear_bomb"] += 1;
        ASSERT_TRUE(model->use_item("nuclear_bomb"));
    }

    // What the screen hands the drawers: the scene as the battle's drawing root, the HUD, and
    // a count of the field's panels closed.
    game::DrawerHooks hooks() {
        return {.world = battle.scene, .hud = &hud, .close_field_panels = [this] { ++panels_closed; }, .view_size = {}};
    }

    // An enemy of the battle standing still on the road `along` px from its start.
    game::BasicEnemy& enemy_at(double along, double health = 1000.0) {
        model->spawn_reinforcements("bandit_raider", 1, along + game::Battle::REINFORCEMENT_SPACING_PX,
                                    model->main_road());
        auto& e = *static_cast<game::BasicEnemy*>(model->enemies().back());
        e.speed = 0.0;
        e.max_health = health;
        e.current_health = health;
        e.path_follow->set_progress_px(along);
        run(0.0);
        return e;
    }

    // A tower the battle builds on its next free plot, moved to `world_point` first.
    game::BasicTower& tower_at(engine::Vec2 world_point) {
        game::TowerPlot* plot = model->plot_nodes().at(towers_built++).get();
        plot->set_position(world_point);
        model->add_gold(model->tower_options().front().cost);
        EXPECT_EQ(model->build_tower(plot, 0), game::BuildResult::Built);
        game::BasicTower* built = nullptr;
        for (const auto& [tower, on] : model->tower_plots())
            if (on == plot) built = tower;
        return *built;
    }

    // Steps the tree n frames of dt seconds, then the battle's frame, as its screen does.
    void run(double dt_sec, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            battle.tree.step(dt_sec);
            if (model && !battle.tree.paused()) model->frame(dt_sec * battle.tree.time_scale());
        }
    }

    // A world point as the player sees it on the HUD (the overlay's own coordinates).
    engine::Vec2 hud_point(engine::Vec2 world_point) const {
        const engine::Vec2 screen = game::screen_transform(*battle.scene).xform(world_point);
        return game::HudScale::to_local_point(hud, screen);
    }
    engine::Vec2 screen_point(engine::Vec2 world_point) const {
        return game::screen_transform(*battle.scene).xform(world_point);
    }

    void set_hud_scale(double f) {
        settings.set_hud_scale(f);
        hud.fit();
    }

    // What a press aims at has come up on screen and stood long enough to take it, as it has
    // by the time a player's hand gets there.
    void settle() { run(1.0 / 60, 18); }
    // Pointer events in screen pixels, through the Gui as the window would send them.
    bool move_to(engine::Vec2 screen) { return gui.handle(engine::GuiEvent::motion(screen)); }
    bool press(engine::Vec2 screen, engine::GuiMouseButton b = engine::GuiMouseButton::Left) {
        const bool taken = gui.handle(engine::GuiEvent::mouse_button(screen, b, true));
        gui.handle(engine::GuiEvent::mouse_button(screen, b, false));
        return taken;
    }

    static constexpr int PLOTS = 4;

    battle_test::Battle battle;
    game::MemoryUiSettings settings;
    engine::Gui& gui = battle.tree.root().add_child<engine::Gui>();
    engine::CanvasLayer& hud_canvas = battle.scene->add_child<engine::CanvasLayer>(10, "HudCanvas");
    game::HudScale& hud = hud_canvas.add_child<game::HudScale>(settings);
    std::vector<std::string> log;
    ShopServices services{log};
    engine::Node2D* field_root = nullptr;
    std::unique_ptr<game::Battle> model;
    int panels_closed = 0;
    // The area supplies' blasts the battle set off, by supply, at their world points.
    std::vector<std::pair<std::string, engine::Vec2>> blasts;

private:
    void end_field() {
        // The battle goes before its field.
        model.reset();
        if (field_root) field_root->queue_free();
        field_root = nullptr;
        towers_built = 0;
    }
    std::size_t towers_built = 0;
};

}  // namespace ability_test
