// The stage driver as the battle tips read it: the driver's view of the battle and the
// widgets it built, found where the driver puts them.
#pragma once

#include "game/battle/battle_widgets.h"
#include "game/battle_ui/battle_tips_host.h"

namespace game {

// Short answers are forwarded inline to the level; those that need a null check, a cast or a
// search by name are in the source file. Control pointers returned here are borrowed from the
// battle's widgets, not owned, and callers must be ready for null.
class LevelTipsHost : public BattleTipsHost {
public:
    // level owns the tips that own this host, so it outlives it.
    explicit LevelTipsHost(BattleLevel& level) : level_(level) {}

    engine::Node& level_node() override { return level_.level_node(); }
    int level_number() const override { return level_.level_number(); }
    bool is_replay() const override { return level_.is_replay(); }
    bool level_over() const override { return level_.level_over(); }
    int wave_index() const override { return level_.wave_index(); }
    bool wave_in_progress() const override { return level_.wave_in_progress(); }
    int salvage_carried_in() const override { return level_.salvage_carried_in(); }
    // The two wave timings are constants of BattleLevel, the same for each stage.
    double wave_break_seconds() const override { return BattleLevel::WAVE_BREAK_SECONDS; }
    double auto_wave_grace() const override { return BattleLevel::AUTO_WAVE_GRACE; }
    int first_tower_cost() const override;
    engine::Path2D* road() const override { return level_.path_2d(); }
    engine::Node2D* first_tower() const override;
    bool tower_menu_open() const override;
    // Gives the menu whether or not it is on screen; tower_menu_open() tells if it is visible.
    engine::Control* tower_menu() const override { return level_.tower_menu(); }
    engine::Control* first_build_slot() const override;
    bool tower_card_open() const override;
    // As with the menu, a card returned here may be hidden, so ask tower_card_open() first.
    engine::Control* tower_card() const override { return level_.tower_stats_panel(); }
    bool tower_card_folded() const override;
    bool tower_card_rank_capped() const override;
    // Empty when the card is missing or offers no tip facts, and also when the card itself reports
    // no rectangle.
    std::optional<engine::Rect2> tower_card_upgrade_rect() const override;
    engine::Control* start_wave_button() const override { return level_.start_wave_button(); }
    engine::Control* auto_wave_toggle() const override { return level_.auto_wave_toggle(); }
    engine::Control* pause_menu_button() const override;
    engine::Control* supplies_toggle() const override;
    // Found by node name in the hud layer, so renaming that node turns this into null.
    engine::Control* gold_purse() const override { return hud_control("GoldPurse"); }
    engine::Control* favour_chip() const override { return hud_control("FavourChip"); }
    engine::Control* abilities_toggle() const override;
    bool briefing_showing() const override;

private:
    engine::Control* hud_control(std::string_view name) const;

    BattleLevel& level_;
};

}  // namespace game
