/*
 * Builds a column of controls that act on the running battle and holds the larger actions behind
 * them as free functions. Most presses pass through menu.on_battle, which hands the handler the
 * stage screen, so handlers capture the menu and small values but no stage or battle. Number boxes
 * are looked up again by key when a press needs them. Readouts are filled by refreshers registered
 * while the page is built, which fetch the stage from menu.battle_now() on each run and must cope
 * with null. The cheats and spawn factors are fields of the menu, so they can be changed with no
 * stage open.
 */
#include "game/devmenu/dev_page_level.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/geom/path_2d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/range.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/auto_wave_button.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/data/boss_catalog.h"
#include "game/data/shop_items.h"
#include "game/devmenu/dev_battle.h"
#include "game/devmenu/dev_menu.h"
#include "game/devmenu/dev_page_rift.h"
#include "game/devmenu/dev_report.h"
#include "game/services/settings_manager.h"
#include "game/stage/stage_screen.h"

namespace game {

namespace {

// Given to take_damage for ordinary enemies and the zone boss alike, so a kill from this page
// enters as damage and does not remove the node itself.
constexpr double KILLING_BLOW = 1e12;
constexpr int SPAWN_COUNTS[] = {1, 5, 20};
constexpr const char* LIVES_BOX = "level_lives";
constexpr const char* GUARD_SKIN = "skeleton_soldier";
constexpr int GUARD_COUNT = 4;

// Looks the box up by key and cuts the fraction, so 7.9 gives 7. The fallback stands in for a box
// that does not exist; the lives button passes the current lives, so a missing box leaves the
// count as it was.
int box_value(DevMenu& menu, const char* key, int fallback) {
    engine::SpinBox* box = menu.kit().box(key);
    return box ? static_cast<int>(box->value()) : fallback;
}

void build_flow(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Flow");
    auto& grid = kit.grid(page, 3);
    kit.button(grid, "Start wave now", menu.on_battle([](StageScreen& l) { l.battle().start_wave_now(); }), true);
    kit.button(grid, "Finish wave", menu.on_battle(dev_level::finish_wave), true);
    kit.button(grid, "Kill all enemies", menu.on_battle(dev_level::kill_all), true);
    kit.button(grid, "Win level", menu.on_battle([](StageScreen& l) {
        // An endless battle cannot be won, so this press only logs there.
        if (l.endless_battle()) {
            spdlog::info("DevMenu: level has no completion hook");
            return;
        }
        l.battle().win();
    }),
               true);
    kit.button(grid, "Lose level", menu.on_battle([](StageScreen& l) { l.battle().lose(); }), true);
    kit.button(grid, "Lose 1 life", menu.on_battle([](StageScreen& l) { l.battle().take_lives(1); }), true);

    auto& spawn = kit.row(page);
    kit.small_label(spawn, "Spawn");
    // Each handler keeps its own copy of the count, because it runs long after the loop variable
    // is gone.
    for (int count : SPAWN_COUNTS)
        kit.button(spawn, fmt::format("+{}", count), menu.on_battle([count](StageScreen& l) {
            for (int i = 0; i < count; ++i) l.battle().spawn_enemy();
        }),
                   true);

    auto& lives = kit.row(page);
    kit.small_label(lives, "Lives");
    kit.spin(lives, 0, 999, 1, 10, LIVES_BOX);
    kit.button(lives, "Set", menu.on_battle([&menu](StageScreen& l) {
        // Written straight into the state, not through take_lives, so the display has to be
        // refreshed by hand afterwards. In the other order it would show the old number.
        l.battle().edit_state().lives = box_value(menu, LIVES_BOX, l.battle().state().lives);
        l.show_lives();
    }),
               true);

    auto& wave = kit.row(page);
    kit.small_label(wave, "Wave");
    kit.spin(wave, 1, 999, 1, 5, DevMenu::WAVE_BOX);
    kit.button(wave, "Jump (in a break)", menu.on_battle([&menu](StageScreen& l) {
        const int target = box_value(menu, DevMenu::WAVE_BOX, 1);
        if (!l.endless_battle()) {
            dev_level::jump_to_wave(l, target);
            return;
        }
        // The descent's jump also brings its wave's mutations.
        if (engine::SpinBox* rift_box = menu.kit().box(dev_rift::WAVE_BOX)) rift_box->set_value_no_signal(target);
        dev_rift::jump_to_wave(l, target);
    }),
               true);
    kit.button(wave, "Final wave", menu.on_battle([&menu](StageScreen& l) {
        const int total = l.battle().state().total_waves;
        // There is no final wave to aim for in an endless battle or when the total is not
        // positive. With a total of 20 the box shows 20 and the next start is wave 20.
        if (l.endless_battle() || total <= 0) return;
        if (engine::SpinBox* box = menu.kit().box(DevMenu::WAVE_BOX)) box->set_value_no_signal(total);
        dev_level::jump_to_wave(l, total);
    }),
               true);
    // Read once as the page is built; without a settings service the box starts unticked.
    const SettingsManager* settings = menu.context().settings.get();
    kit.check(page, "AUTO waves", settings && settings->auto_start_waves,
              [&menu](bool on) { dev_level::set_auto_waves(menu, on); });
}

std::string boss_line(StageScreen* level) {
    if (!level) return "Not in a stage.";
    Battle& battle = level->battle();
    const BattleState& state = battle.state();
    const boss_catalog::Boss* row = battle.rules().boss_for_wave(battle);
    std::string line = row ? fmt::format("Stage boss: {}", row->name) : "Stage boss: none on this stage";
    line += fmt::format(" · enabled {} · HP x{:.2f}", battle.settings().zone_boss_enabled ? "yes" : "no",
                        battle.settings().boss_health_multiplier);
    // The order of the cases matters. A boss on the field wins over the flags, and defeat is
    // tested before the cue because boss_cued may still be set from the entrance, which would make
    // a beaten boss read as walking on.
    if (ZoneBoss* boss = level->active_boss())
        line += fmt::format("\non the road: {:.0f}/{:.0f} HP", boss->current_health, boss->max_health);
    else if (state.boss_defeated)
        line += "\ndefeated";
    else if (state.boss_cued)
        line += "\ncued, walking on";
    return line;
}

void build_boss(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Zone boss (every fifth stage; see BOSSES.md)");
    kit.readout(page, "boss");
    // Asks for the stage on each refresh, so after leaving a battle the text becomes "Not in a
    // stage." and no old stage pointer is kept.
    menu.add_refresher([&menu] { menu.kit().write("boss", boss_line(menu.battle_now())); });
    auto& grid = kit.grid(page, 3);
    kit.button(grid, "Spawn boss now", menu.on_battle([](StageScreen& l) { dev_level::spawn_boss_now(l); }), true);
    kit.button(grid, "Cue entrance", menu.on_battle([](StageScreen& l) { l.battle().cue_boss(); }), true);
    kit.button(grid, "Kill boss", menu.on_battle([](StageScreen& l) {
        if (ZoneBoss* boss = l.active_boss()) boss->take_damage(KILLING_BLOW);
    }),
               true);
    kit.button(grid, "Boss breaches", menu.on_battle([](StageScreen& l) {
        if (ZoneBoss* boss = l.active_boss()) boss->escape();
    }),
               true);
    kit.button(grid, "Summon guards", menu.on_battle(dev_level::summon_guards), true);
    kit.button(grid, "Hurt boss 50%", menu.on_battle([](StageScreen& l) {
        // Half of what is left, not of the maximum: a boss at 800 takes 400, and the next press
        // asks for 200 if all of that landed.
        if (ZoneBoss* boss = l.active_boss()) boss->take_damage(boss->current_health * 0.5);
    }),
               true);
    auto& hp = kit.row(page);
    kit.small_label(hp, "Boss HP x");
    kit.spin(hp, 0.1, 20.0, 0.05, 2.5, DevMenu::BOSS_HP_BOX);
    kit.button(hp, "Apply to this stage", menu.on_battle([&menu](StageScreen& l) {
        // Changes the battle's settings and no boss object, so this press does not alter the
        // health of a boss already on the road.
        if (engine::SpinBox* box = menu.kit().box(DevMenu::BOSS_HP_BOX))
            l.battle().edit_settings().boss_health_multiplier = box->value();
    }),
               true);
}

void build_supplies(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Battle items (uses the real inventory)");
    auto& grid = kit.grid(page, 3);
    for (const shop::ShopItem& item : shop::SHOP_ITEMS) {
        // The handler owns this copy, which gives use_supply null-terminated text for as long as
        // the button can be pressed.
        const std::string id(item.id);
        kit.button(grid, std::string(item.name),
                   menu.on_battle([&menu, id](StageScreen& l) { dev_level::use_supply(menu, l, id.c_str()); }), true);
    }
    kit.button(
        page, "Open the item bar", [&menu] { menu.open_battle_items(); }, true);
}

void build_factors(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Multipliers for what spawns next");
    // The pointer to member lets one loop both read a factor's starting value and write its
    // changes back. Another factor needs a double field in DevMenu and a row in the table.
    struct Factor {
        const char* caption;
        double max;
        double DevMenu::*field;
    };
    static constexpr Factor FACTORS[] = {{"Enemy HP x", 100.0, &DevMenu::enemy_hp_mult},
                                         {"Enemy speed x", 20.0, &DevMenu::enemy_speed_mult},
                                         {"Tower damage x", 1000.0, &DevMenu::tower_damage_mult}};
    for (const Factor& f : FACTORS) {
        auto& row = kit.row(page);
        kit.small_label(row, f.caption);
        // Starts from the value in force, so a rebuilt page does not reset a factor. The lower
        // limit of 0.01 keeps this box from giving zero.
        auto& box = kit.spin(row, 0.01, f.max, 0.25, menu.*(f.field));
        box.value_changed.connect([&menu, field = f.field](double v) { menu.*field = v; });
    }
}

}  // namespace

namespace dev_level {

// Nodes for which dev_battle::enemy gives null are skipped.
void kill_all(StageScreen& level) {
    for (engine::Node2D* node : level.battle().enemies())
        if (auto* enemy = dev_battle::enemy(*node)) enemy->take_damage(KILLING_BLOW);
}

void finish_wave(StageScreen& level) {
    Battle& battle = level.battle();
    // Stopped before anything else, so that no further tick adds an enemy to a wave being closed.
    if (engine::Timer* timer = battle.field().spawn_timer) timer->stop();
    BattleState& state = battle.edit_state();
    // Makes the wave count as fully spawned: 12 of 30 becomes 30 of 30. It must come before the
    // completion check below, which would otherwise see spawns still owed.
    state.enemies_spawned_this_wave = state.enemies_to_spawn_this_wave;
    // With nobody left to die, the completion check has to be called by hand.
    if (battle.enemies().empty())
        battle.check_wave_complete();
    else
        kill_all(level);
}

bool jump_to_wave(StageScreen& level, int wave) {
    BattleState& state = level.battle().edit_state();
    if (state.wave_in_progress || state.level_over) return false;
    // wave_index counts from 0 while the argument counts from 1, so 10 is stored as 9. Zero and
    // negative input become wave 1, index 0.
    state.wave_index = std::max(1, wave) - 1;
    return true;
}

bool spawn_boss_now(StageScreen& level) {
    BattleState& state = level.battle().edit_state();
    if (state.boss_spawned || state.level_over) return false;
    // Both flags are raised before the spawn, so whatever runs inside spawn_boss already sees the
    // boss as come, and a second call is refused above.
    state.boss_cued = true;
    state.boss_spawned = true;
    level.battle().spawn_boss();
    return true;
}

void summon_guards(StageScreen& level) {
    Battle& battle = level.battle();
    ZoneBoss* boss = level.active_boss();
    // The road is the parent of the boss's path follower. No boss, no follower or a parent of
    // another type gives null, and the main road is used. The starting distance is the follower's
    // progress, or 0 without one.
    engine::Path2D* road =
        boss && boss->path_follow ? dynamic_cast<engine::Path2D*>(boss->path_follow->parent()) : nullptr;
    if (!road) road = battle.main_road();
    battle.spawn_reinforcements(GUARD_SKIN, GUARD_COUNT,
                                boss && boss->path_follow ? boss->path_follow->progress_px() : 0.0, road);
}

void set_auto_waves(DevMenu& menu, bool on) {
    // Stored first and whether or not a battle is open; the toggle exists only inside a stage.
    if (SettingsManager* settings = menu.context().settings.get()) settings->set_auto_start_waves(on);
    StageScreen* level = menu.battle_now();
    if (battle_ui::AutoWaveToggle* toggle = level ? level->auto_wave_toggle() : nullptr)
        if (toggle->button().is_pressed() != on) toggle->button().set_pressed(on);
}

bool use_supply(DevMenu& menu, StageScreen& level, const char* id) {
    Battle& battle = level.battle();
    // Checked before the use, so an owned supply is spent without adding stock. Nothing here takes
    // the added stock back if the use is refused.
    if (!battle.services().is_owned(id)) menu.stock_items(1);
    const bool used = battle.use_item(id, menu.map_point());
    spdlog::info("DevMenu: {} {}", id,
                 used ? "used" : "refused: sealed in the Maelstrom, blocked on a boss stage, or nothing owned");
    return used;
}

}  // namespace dev_level

void build_level_page(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.readout(page, "level");
    // Registered after the readout it writes to; level_summary is handed null outside a battle.
    menu.add_refresher([&menu] { menu.kit().write("level", dev_report::level_summary(menu.battle_now())); });
    kit.section(page, "Cheats");
    // Ticked from the menu's own flag, which belongs to no stage, so a rebuilt page shows the
    // cheat as it stands.
    kit.check(page, "God mode", menu.god_mode, [&menu](bool on) { menu.god_mode = on; });
    kit.check(page, "Infinite gold", menu.infinite_gold, [&menu](bool on) { menu.infinite_gold = on; });
    build_flow(menu, page);
    build_boss(menu, page);
    build_supplies(menu, page);
    build_factors(menu, page);
}

}  // namespace game
