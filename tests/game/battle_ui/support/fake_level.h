// A small battle driver for the HUD tests: it keeps a purse and answers the driver's view
// the widgets read, with nothing else of a battle behind it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "game/battle/battle_widgets.h"

namespace hud_test {

// The endless battle's purse, in Rift Shards.
struct ShardRules : game::CampaignRules {
    bool uses_rift_shards() const override { return true; }
};

class FakeLevel : public engine::Node2D, public game::BattleLevel {
public:
    explicit FakeLevel(int start_gold = 150, bool shards = false)
        : engine::Node2D("FakeLevel"), battle({}, shards ? std::make_unique<ShardRules>() : nullptr), shards_(shards) {
        battle.add_gold(start_gold);
    }

    // The battle whose purse the widgets read.
    game::Battle battle;
    std::vector<game::TowerOption> options{{"Basic Tower", "scenes/towers/basic_tower", 50},
                                           {"Frost Tower", "scenes/towers/frost_tower", 75},
                                           {"Cannon Tower", "scenes/towers/cannon_tower", 100},
                                           {"Sniper Tower", "scenes/towers/sniper_tower", 120}};

    engine::Node2D& level_node() override { return *this; }
    int gold() const override { return battle.gold(); }
    bool pays_in_shards() const override { return shards_; }
    bool level_over() const override { return false; }
    bool nuclear_pending() const override { return false; }
    bool wave_in_progress() const override { return false; }
    int wave_index() const override { return 0; }
    int total_waves() const override { return shards_ ? 0 : 3; }
    int level_number() const override { return 1; }
    bool is_replay() const override { return false; }
    int salvage_carried_in() const override { return 0; }
    double map_freeze_left() const override { return 0.0; }
    std::string map_title() const override { return "Lantern Crossing"; }
    const std::vector<game::TowerOption>& tower_options() const override { return options; }
    std::vector<std::pair<game::BasicTower*, game::TowerPlot*>> tower_plots() const override { return {}; }
    game::RunModifiers* run_mods() const override { return nullptr; }
    engine::Path2D* path_2d() const override { return nullptr; }
    game::AbilityLedger& ability_ledger() override { return abilities_; }
    engine::Control* hud_layer() const override { return nullptr; }
    game::TowerBuyMenu* tower_menu() const override { return nullptr; }
    game::TowerStatsPanel* tower_stats_panel() const override { return nullptr; }
    engine::Button* start_wave_button() const override { return nullptr; }
    game::AutoWaveToggle* auto_wave_toggle() const override { return nullptr; }
    game::BattleMenu* battle_menu() const override { return nullptr; }
    game::PlayerAbilities* player_abilities() const override { return nullptr; }
    void add_gold(int amount) override { battle.add_gold(amount); }
    bool spend_gold(int amount) override { return battle.spend_gold(amount); }
    void close_tower_menu() override {}
    void close_tower_stats() override {}
    std::vector<engine::Node2D*> battle_enemies() const override { return {}; }
    bool use_battle_item(std::string_view, engine::Vec2) override { return false; }
    bool is_nuclear_blocked() const override { return false; }
    void show_stage_dialogue() override {}
    engine::Control* open_battle_screen(game::BattleOverlayScreen, std::string_view) override { return nullptr; }
    void leave_battle_for_map() override {}

private:
    bool shards_ = false;
    game::AbilityLedger abilities_;
};

}  // namespace hud_test
