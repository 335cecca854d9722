#include "tools/battle_bot/battle_bot.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/geom/path_2d.h"
#include "engine/input/input_events.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_event.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/stage/stage_screen.h"

namespace battle_bot {

namespace {

// The world point halfway along the main road; the field's centre when it has no curve.
engine::Vec2 road_middle(const game::StageScreen& level) {
    const engine::Path2D* road = level.battle().main_road();
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    if (!curve || curve->baked_length() <= 0.0) return {960.0, 540.0};
    return road->to_global(curve->sample_baked(curve->baked_length() / 2.0));
}

double distance_to_middle(const game::StageScreen& level, const engine::Node* plot) {
    const auto* spot = dynamic_cast<const engine::Node2D*>(plot);
    return spot ? spot->global_position().distance_to(road_middle(level)) : std::numeric_limits<double>::infinity();
}

// Every control under root that is a button a player could press now.
void pressable_buttons(engine::Node& root, std::vector<engine::BaseButton*>& out) {
    for (const auto& child : root.children()) {
        if (auto* button = dynamic_cast<engine::BaseButton*>(child.get());
            button && button->is_visible_in_tree() && !button->disabled())
            out.push_back(button);
        pressable_buttons(*child, out);
    }
}

}  // namespace

void click(engine::BaseButton& button) {
    // Enter on the focused button: the same activation as a click, whatever its laid-out size.
    engine::GuiEvent key;
    key.kind = engine::GuiEventKind::Key;
    key.key = SDLK_RETURN;
    key.pressed = true;
    button.gui_input(key);
    key.pressed = false;
    button.gui_input(key);
}

BattleBot::BattleBot() : engine::Node("BattleBot") {
    // It plays on while the briefing pauses the battle, to close it.
    set_process_mode(engine::ProcessMode::Always);
}

game::StageScreen* BattleBot::level() const {
    return tree() ? dynamic_cast<game::StageScreen*>(tree()->current_scene()) : nullptr;
}

void BattleBot::process(double dt_sec) {
    game::StageScreen* battle = level();
    if (!battle || !battle->is_ready() || battle->level_over()) return;
    if (tree()->paused()) {
        // A bot reads no briefing: Esc closes it, as it would for a player.
        battle->request_back();
        return;
    }
    play(*battle, dt_sec);
}

void BattleBot::play(game::StageScreen& level, double dt_sec) {
    if (!option_chosen_) {
        option_ = cheapest_useful_option(level);
        option_chosen_ = true;
    }
    use_supplies(level);
    if (level.level_over() || level.nuclear_pending()) return;
    ability_wait_sec_ -= dt_sec;
    aimed_supply_wait_sec_ -= dt_sec;
    if (level.battle().state().wave_in_progress && (aiming(level) || ability_wait_sec_ <= 0.0)) {
        if (!aiming(level)) ability_wait_sec_ = ABILITY_LOOK_SEC;
        cast_abilities(level);
    }
    spend_gold(level);
    call_wave(level);
}

std::optional<int> BattleBot::cheapest_useful_option(const game::StageScreen& level) {
    const std::vector<game::TowerOption>& options = level.battle().tower_options();
    if (options.empty()) return std::nullopt;
    // Damage per second per gold of each option's tower as its scene makes it.
    std::vector<double> worth(options.size(), 0.0);
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (!level.battle().scene_opener || options[i].cost <= 0) continue;
        const game::SceneMaker make = level.battle().scene_opener(options[i].scene);
        std::unique_ptr<engine::Node> node = make ? make() : nullptr;
        const auto* tower = dynamic_cast<const game::BasicTower*>(node.get());
        if (tower && tower->attack_interval > 0.0) worth[i] = tower->damage / tower->attack_interval / options[i].cost;
    }
    const double best = *std::max_element(worth.begin(), worth.end());
    std::optional<int> pick;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Without any tower to measure, the cheapest option is taken on trust.
        const bool useful = best <= 0.0 || worth[i] >= USEFUL_SHARE * best;
        if (useful && (!pick || options[i].cost < options[static_cast<std::size_t>(*pick)].cost))
            pick = static_cast<int>(i);
    }
    return pick;
}

std::optional<std::size_t> BattleBot::plot_nearest_road_middle(const game::StageScreen& level) {
    const std::vector<game::BattlePlot> plots = level.plots();
    std::optional<std::size_t> pick;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < plots.size(); ++i) {
        if (!plots[i].open) continue;
        const double d = distance_to_middle(level, plots[i].plot);
        if (d < nearest) {
            nearest = d;
            pick = i;
        }
    }
    return pick;
}

game::BasicTower* BattleBot::cheapest_upgrade(const game::StageScreen& level) {
    game::BasicTower* pick = nullptr;
    int cost = 0;
    double near = 0.0;
    for (const auto& [tower, plot] : level.battle().tower_plots()) {
        if (!tower || tower->is_queued_for_deletion() || !tower->can_upgrade()) continue;
        const int c = tower->upgrade_cost();
        const double d = distance_to_middle(level, plot);
        if (!pick || c < cost || (c == cost && d < near)) {
            pick = tower;
            cost = c;
            near = d;
        }
    }
    return pick;
}

double BattleBot::road_share(const engine::Node2D& enemy) {
    const auto* walker = dynamic_cast<const game::BasicEnemy*>(&enemy);
    const engine::PathFollower* follower = walker ? walker->path_follow.get() : nullptr;
    return follower ? follower->progress_ratio() : 0.0;
}

BattleBot::Crowd BattleBot::densest_crowd(const game::StageScreen& level, double radius, double min_share) {
    std::vector<engine::Vec2> points;
    for (engine::Node2D* enemy : level.battle().enemies())
        if (road_share(*enemy) >= min_share) points.push_back(enemy->global_position());
    Crowd best;
    for (const engine::Vec2& centre : points) {
        const int n = static_cast<int>(std::count_if(points.begin(), points.end(),
                                                     [&](engine::Vec2 p) { return p.distance_to(centre) <= radius; }));
        if (n > best.count) best = {centre, n};
    }
    return best;
}

void BattleBot::spend_gold(game::StageScreen& level) {
    // As much as the purse pays for this frame: builds first, then raises.
    for (int guard = 0; guard < 64; ++guard)
        if (!build(level) && !upgrade(level)) return;
}

bool BattleBot::build(game::StageScreen& level) {
    if (!option_) return false;
    const std::optional<std::size_t> plot = plot_nearest_road_middle(level);
    const int cost = level.battle().tower_options()[static_cast<std::size_t>(*option_)].cost;
    if (!plot || level.battle().gold() < cost) return false;
    const std::size_t before = level.battle().tower_plots().size();
    level.on_plot_clicked(*level.plots()[*plot].plot);
    level.on_tower_option_pressed(*option_);
    if (level.battle().tower_plots().size() == before) {
        level.close_tower_menu();
        return false;
    }
    ++builds_;
    return true;
}

bool BattleBot::upgrade(game::StageScreen& level) {
    game::BasicTower* tower = cheapest_upgrade(level);
    if (!tower) return false;
    // Every plot is filled before any tower is raised.
    if (option_ && plot_nearest_road_middle(level)) return false;
    if (level.battle().gold() < tower->upgrade_cost()) return false;
    const int rank = tower->upgrade_level;
    // Through the tower's card, as a click on the tower and then on its raise would.
    if (level.selected_tower_node() != tower) level.on_tower_clicked(*tower);
    level.on_upgrade_requested(*tower);
    level.close_tower_stats();
    if (tower->upgrade_level == rank) return false;
    ++upgrades_;
    return true;
}

void BattleBot::call_wave(game::StageScreen& level) {
    // Income comes only from kills, so the break is worth nothing once the field is clear.
    if (level.battle().state().wave_in_progress || level.battle().state().enemies_alive > 0 ||
        !level.start_wave_ready())
        return;
    level.on_start_wave_button_pressed();
    if (level.battle().state().wave_in_progress) ++waves_called_;
}

bool BattleBot::use(game::StageScreen& level, std::string_view id, engine::Vec2 at) {
    // The drawer shows what the profile owns; the driver refuses the rest anyway.
    if (!level.battle_services().is_owned(id)) return false;
    if (!level.battle().use_item(id, at)) return false;
    ++supplies_used_;
    return true;
}

void BattleBot::use_supplies(game::StageScreen& level) {
    if (!level.battle().state().wave_in_progress || level.battle().state().enemies_alive == 0) return;
    const int lives = level.battle().state().lives;
    const int low = std::max(1, level.battle().state().starting_lives / 3);
    if (lives <= low && use(level, "emergency_health")) return;
    // The last resort: a stage about to be lost is won instead.
    if (lives <= 1 && !level.battle().rules().nuclear_blocked(level.battle()) && use(level, "nuclear_bomb")) return;
    if (level.battle().state().map_freeze_left <= 0.0 &&
        densest_crowd(level, std::numeric_limits<double>::infinity(), NEAR_END_SHARE).count >= MAP_FREEZE_CROWD &&
        use(level, "freeze"))
        return;
    if (aimed_supply_wait_sec_ > 0.0) return;
    const Crowd bomb = densest_crowd(level, game::Battle::DYNAMITE_RADIUS);
    if (bomb.count >= AREA_BOMB_CROWD && use(level, "dynamite", bomb.at)) {
        aimed_supply_wait_sec_ = AIMED_SUPPLY_GAP_SEC;
        return;
    }
    const Crowd late = densest_crowd(level, game::Battle::AREA_FREEZE_RADIUS, NEAR_END_SHARE / 2.0);
    if (late.count >= AREA_FREEZE_CROWD && use(level, "area_freeze", late.at))
        aimed_supply_wait_sec_ = AIMED_SUPPLY_GAP_SEC;
}

bool BattleBot::aiming(const game::StageScreen& level) {
    const game::battle_ui::PlayerAbilities* abilities = level.player_abilities();
    const engine::Control* aim = abilities ? abilities->overlay() : nullptr;
    return aim && aim->is_visible_in_tree();
}

void BattleBot::cast_abilities(game::StageScreen& level) {
    game::battle_ui::PlayerAbilities* abilities = level.player_abilities();
    engine::BaseButton* toggle = abilities ? abilities->menu_toggle() : nullptr;
    engine::Control* menu = abilities ? abilities->ability_menu() : nullptr;
    if (aiming(level)) {
        // The aim came up on an earlier look. An aimed ability goes where the enemies crowd,
        // clicked on the field once the aim stands on screen, as a hand's click would (it takes
        // no press before).
        const Crowd crowd = densest_crowd(level, game::Battle::DYNAMITE_RADIUS);
        // A click that did not end the aim (a miss) is not repeated.
        if (crowd.count > 0 && !aim_clicked_) {
            if (!abilities->overlay()->press_guard_settled(tree()->real_time_sec())) return;
            aim_clicked_ = true;
            tree()->push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, crowd.at));
            tree()->push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, crowd.at));
            ++abilities_cast_;
            return;
        }
        abilities->cancel_target();
        if (menu && menu->is_visible_in_tree()) abilities->close_menu();
        return;
    }
    if (!toggle || !menu || !toggle->is_visible_in_tree() || toggle->disabled()) return;
    if (!menu->is_visible_in_tree()) click(*toggle);
    if (!menu->is_visible_in_tree()) return;
    std::vector<engine::BaseButton*> offered;
    pressable_buttons(*menu, offered);
    for (engine::BaseButton* cast : offered) {
        click(*cast);
        aim_clicked_ = false;
        if (aiming(level)) {
            if (densest_crowd(level, game::Battle::DYNAMITE_RADIUS).count > 0) return;  // clicked on a later look
            abilities->cancel_target();
            continue;
        }
        ++abilities_cast_;
        // One cast per look: the drawer may close or change under the click.
        break;
    }
    if (menu->is_visible_in_tree()) abilities->close_menu();
}

}  // namespace battle_bot
