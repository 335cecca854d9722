// The stage screen as the battle tips still read it (BattleTipsHost): the screen's battle
// and the widgets the screen built and hands over, never a widget found by its name.
#pragma once

#include "game/battle_ui/battle_tips_host.h"
#include "game/stage/stage_widgets.h"

namespace game {

class StageScreen;

// An adapter with no state of its own besides the screen reference. The pointers it returns are
// borrowed from the scene tree, so ask again instead of storing them.
class StageTipsHost : public BattleTipsHost {
public:
    // The screen must outlive this host, which keeps a plain reference to it.
    explicit StageTipsHost(StageScreen& screen) : screen_(screen) {}

    // Not const, because it hands out the screen itself as a node the caller may change.
    engine::Node& level_node() override;
    int level_number() const override;
    bool is_replay() const override;
    bool level_over() const override;
    int wave_index() const override;
    bool wave_in_progress() const override;
    int salvage_carried_in() const override;
    double wave_break_seconds() const override;
    double auto_wave_grace() const override;
    int first_tower_cost() const override;
    engine::Path2D* road() const override;
    engine::Node2D* first_tower() const override;
    bool tower_menu_open() const override;
    engine::Control* tower_menu() const override;
    engine::Control* first_build_slot() const override;
    bool tower_card_open() const override;
    engine::Control* tower_card() const override;
    // This answer and the next two are fixed: not folded, not capped, no upgrade rectangle.
    bool tower_card_folded() const override;
    bool tower_card_rank_capped() const override;
    std::optional<engine::Rect2> tower_card_upgrade_rect() const override;
    engine::Control* start_wave_button() const override;
    engine::Control* auto_wave_toggle() const override;
    engine::Control* pause_menu_button() const override;
    engine::Control* supplies_toggle() const override;
    engine::Control* gold_purse() const override;
    engine::Control* favour_chip() const override;
    engine::Control* abilities_toggle() const override;
    bool briefing_showing() const override;
    // The one question-free member: it acts on the battle, which is why it is not const.
    void hold_countdown(bool held) override;

private:
    StageScreen& screen_;
};

}  // namespace game
