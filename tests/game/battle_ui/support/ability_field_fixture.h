// The abilities' and the supplies drawer's tests: a small battle (a straight road of
// 1000 px and real enemies from battle_test::Battle) seen through a view that is scaled
// and moved, a HUD carried by HudScale under a Gui, and a field of our own standing in
// for the stage driver, whose state the tests set directly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/geom/path_2d.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_event.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle_fixture.h"
#include "game/battle_ui/ability_field.h"
#include "game/data/run_modifiers.h"
#include "game/kit/hud_scale.h"
#include "game/kit/ui_settings.h"

namespace ability_test {

// The stage driver as the widgets see it, with every answer a field the test sets.
class FakeField : public game::AbilityField {
public:
    FakeField(battle_test::Battle& battle, engine::Control& hud) : battle_(battle), hud_(hud) {}

    bool level_over() const override { return over; }
    bool nuclear_pending() const override { return pending; }
    bool wave_in_progress() const override { return wave; }
    int level_number() const override { return level; }
    double map_freeze_left() const override { return freeze_left; }
    bool is_nuclear_blocked() const override { return blocked; }
    bool use_battle_item(std::string_view id, engine::Vec2 at) override {
        uses.emplace_back(std::string(id), at);
        return use_answer ? use_answer(id, at) : true;
    }
    void close_tower_menu() override { ++tower_menu_closed; }
    void close_tower_stats() override { ++tower_stats_closed; }
    std::vector<game::BasicEnemy*> battle_enemies() const override {
        std::vector<game::BasicEnemy*> out;
        for (const auto& c : battle_.scene->children())
            if (auto* e = dynamic_cast<game::BasicEnemy*>(c.get()); e && !e->is_queued_for_deletion()) out.push_back(e);
        return out;
    }
    std::vector<game::BasicTower*> built_towers() const override {
        std::vector<game::BasicTower*> out;
        for (const auto& ref : towers)
            if (ref) out.push_back(ref.get());
        return out;
    }
    const engine::Path2D* main_road() const override { return road; }
    std::vector<const engine::Path2D*> battle_paths() const override { return arms; }
    const game::RunModifiers* run_mods() const override { return mods; }
    engine::Node2D& world() override { return *battle_.scene; }
    engine::Control& hud_layer() override { return hud_; }

    bool over = false;
    bool pending = false;
    bool wave = true;
    int level = 1;
    double freeze_left = 0.0;
    bool blocked = false;
    std::function<bool(std::string_view, engine::Vec2)> use_answer;
    std::vector<std::pair<std::string, engine::Vec2>> uses;
    int tower_menu_closed = 0;
    int tower_stats_closed = 0;
    std::vector<engine::NodeRef<game::BasicTower>> towers;
    const engine::Path2D* road = nullptr;
    std::vector<const engine::Path2D*> arms;
    const game::RunModifiers* mods = nullptr;

private:
    battle_test::Battle& battle_;
    engine::Control& hud_;
};

// The view shows the world at 0.8 and moved by (100, 500): the road runs on screen from
// (100, 500) to (900, 500).
inline constexpr double VIEW_ZOOM = 0.8;
inline constexpr engine::Vec2 VIEW_OFFSET{100.0, 500.0};

struct AbilityFieldFixture : ::testing::Test {
    AbilityFieldFixture() {
        battle.scene->set_scale({VIEW_ZOOM, VIEW_ZOOM});
        battle.scene->set_position(VIEW_OFFSET);
        gui.set_viewport_size({1920, 1080});
        hud.fit();
        field.road = battle.road;
    }

    // An enemy standing still on the road `along` px from its start.
    game::BasicEnemy& enemy_at(double along, double health = 1000.0) {
        game::BasicEnemy& e = battle.spawn("bandit_raider", [&](game::BasicEnemy& en) {
            en.speed = 0.0;
            en.max_health = health;
            en.current_health = health;
            en.path_follow->set_progress_px(along);
        });
        battle.run(0.0);
        return e;
    }

    game::BasicTower& tower_at(engine::Vec2 world_point) {
        auto& t = battle.scene->add_child<game::BasicTower>();
        t.set_position(world_point);
        field.towers.emplace_back(&t);
        return t;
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
    void settle() { battle.run(1.0 / 60, 18); }
    // Pointer events in screen pixels, through the Gui as the window would send them.
    bool move_to(engine::Vec2 screen) { return gui.handle(engine::GuiEvent::motion(screen)); }
    bool press(engine::Vec2 screen, engine::GuiMouseButton b = engine::GuiMouseButton::Left) {
        const bool taken = gui.handle(engine::GuiEvent::mouse_button(screen, b, true));
        gui.handle(engine::GuiEvent::mouse_button(screen, b, false));
        return taken;
    }

    battle_test::Battle battle;
    game::MemoryUiSettings settings;
    engine::Gui& gui = battle.tree.root().add_child<engine::Gui>();
    engine::CanvasLayer& hud_canvas = battle.scene->add_child<engine::CanvasLayer>(10, "HudCanvas");
    game::HudScale& hud = hud_canvas.add_child<game::HudScale>(settings);
    FakeField field{battle, hud};
};

}  // namespace ability_test
