// What the battle tips read of the campaign battle they coach: its state, the widgets
// the tips point at, and the road the plots lie by. The stage driver offers it; tests
// use a small fake battle. A widget that is absent is null.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace engine {
class Control;
class Node;
class Node2D;
class Path2D;
}  // namespace engine

namespace game {

class BattleTipsHost {
public:
    virtual ~BattleTipsHost() = default;

    // The battle's own node: its children are the plots, the briefing and the result cards.
    virtual engine::Node& level_node() = 0;
    virtual int level_number() const = 0;
    virtual bool is_replay() const = 0;
    virtual bool level_over() const = 0;
    // Waves started so far (0 before the first).
    virtual int wave_index() const = 0;
    virtual bool wave_in_progress() const = 0;
    virtual int salvage_carried_in() const = 0;
    // The break after a cleared wave and the longest wait of an automatic start, in seconds.
    virtual double wave_break_seconds() const { return 60.0; }
    virtual double auto_wave_grace() const { return 2.0; }
    // The cost of the first build option.
    virtual int first_tower_cost() const = 0;
    // The main road; null when the battle has none.
    virtual engine::Path2D* road() const = 0;

    // The first tower standing, or null.
    virtual engine::Node2D* first_tower() const = 0;
    // The build menu, when it is open, and its first slot's button.
    virtual bool tower_menu_open() const = 0;
    virtual engine::Control* tower_menu() const = 0;
    virtual engine::Control* first_build_slot() const = 0;
    // The tower card.
    virtual bool tower_card_open() const = 0;
    virtual engine::Control* tower_card() const = 0;
    virtual bool tower_card_folded() const = 0;
    // The card's tower is held below its next rank by the stage's rank cap.
    virtual bool tower_card_rank_capped() const = 0;
    // The card's upgrade button on screen; nullopt while the card shows none.
    virtual std::optional<engine::Rect2> tower_card_upgrade_rect() const = 0;

    virtual engine::Control* start_wave_button() const = 0;
    virtual engine::Control* auto_wave_toggle() const = 0;
    virtual engine::Control* pause_menu_button() const = 0;
    // The supplies drawer's toggle; null where there is no drawer.
    virtual engine::Control* supplies_toggle() const = 0;
    virtual engine::Control* gold_purse() const = 0;
    // The campfire favour's chip in the status bar; null when no favour marches.
    virtual engine::Control* favour_chip() const = 0;
    // The abilities drawer's toggle, when at least one ability is equipped; else null.
    virtual engine::Control* abilities_toggle() const = 0;
    // The stage briefing is up and not closing.
    virtual bool briefing_showing() const = 0;
    // Holds the countdown to the next wave, or lets it run on.
    virtual void hold_countdown(bool held) { (void)held; }
};

}  // namespace game
