// The stage driver's view (BattleLevel) served as the field the abilities and the supplies
// drawer work on.
#pragma once

#include "game/battle_ui/ability_field.h"

namespace game {

class BattleLevel;

namespace battle_ui {

// Holds nothing but a reference to the level, so answers reflect the level at the moment of the
// call and several of these can serve one level.
class BattleLevelField : public AbilityField {
public:
    // The level is borrowed and must outlive this object.
    explicit BattleLevelField(BattleLevel& level) : level_(level) {}

    bool level_over() const override;
    bool nuclear_pending() const override;
    bool wave_in_progress() const override;
    int level_number() const override;
    double map_freeze_left() const override;
    bool is_nuclear_blocked() const override;
    double dynamite_radius() const override;
    double area_freeze_radius() const override;
    bool use_battle_item(std::string_view id, engine::Vec2 at) override;
    void close_tower_menu() override;
    void close_tower_stats() override;
    // Both lists are returned by value: changing the vector does not change the level, while the
    // enemies and towers pointed to are the live ones.
    std::vector<BasicEnemy*> battle_enemies() const override;
    std::vector<BasicTower*> built_towers() const override;
    const engine::Path2D* main_road() const override;
    const RunModifiers* run_mods() const override;
    engine::Node2D& world() override;
    engine::Control& hud_layer() override;
    engine::Vec2 view_size() const override;
    AbilityLedger& ability_ledger() override;

private:
    // Being a reference, it is bound once and cannot be pointed at another level.
    BattleLevel& level_;
};

}  // namespace battle_ui
}  // namespace game
