// The stage screen's readouts: the status bar (the wave readout, the hearts, the purse, the
// favour's chip), the opening nameplate and rank toast, and the Start Wave plate as it shows
// and goes. It reads the battle it is given and writes only into the HUD container.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/weak_handle.h"
#include "engine/ui/control.h"
#include "game/battle/battle.h"
#include "game/battle_ui/battle_status_bar.h"
#include "game/battle_ui/battle_wave_plate.h"
#include "game/battle_ui/gold_purse.h"
#include "game/battle_ui/lives_meter.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class UiSettings;

namespace battle_ui {
class AutoWaveToggle;
}

// Adds a widget made elsewhere under parent; null stays null.
template <class T>
T* add_made(engine::Node& parent, std::unique_ptr<T> made) {
    if (!made) return nullptr;
    T* raw = made.get();
    parent.add_child_node(std::move(made));
    return raw;
}

class StageHud {
public:
    // The battle and the HUD container outlive it (the stage screen owns all three).
    StageHud(Battle& battle, engine::Control& hud);

    // The status bar "Hud" at the top right; the hearts take their motion setting from ui.
    void build_status(UiSettings* ui);
    // The campfire favour's chip, first in the status bar.
    void hang_favour_chip(const BattleFavour& favour);
    // The wave readout and the hearts as the battle stands now.
    void update_lives_label();

    // "MapNameplate" (the stage, the zone, the title and any salvage carried in) and, where this
    // stage raises the rank cap, "RankUnlockToast"; both wait for play_intro.
    void build_nameplate(std::string_view zone, std::string_view title);
    // Drops them in and fades them out on real time (still without motion effects); the rank
    // toast rings its cue through play_cue as it lands (none: silent).
    void play_intro(bool motion, const std::function<void(std::string_view cue)>& play_cue = {});

    // Shows or hides the Start Wave button (scaled on real time with motion effects), and puts
    // the AUTO toggle in its docked or compact place.
    void show_start_plate(engine::Button* button, battle_ui::AutoWaveToggle* toggle, bool shown, bool motion);

    battle_ui::BattleStatusBar* status_bar() const { return status_bar_.get(); }
    battle_ui::LivesMeter* lives_meter() const { return lives_meter_.get(); }
    battle_ui::GoldPurse* gold_purse() const { return purse_.get(); }
    engine::Control* favour_chip() const { return favour_chip_.get(); }
    engine::Label* wave_label() const { return wave_label_.get(); }
    engine::Label* wave_detail() const { return wave_detail_.get(); }

private:
    void make_rank_toast();

    Battle& battle_;
    engine::Control& hud_;
    engine::NodeRef<battle_ui::BattleStatusBar> status_bar_;
    engine::NodeRef<battle_ui::LivesMeter> lives_meter_;
    engine::NodeRef<battle_ui::GoldPurse> purse_;
    engine::NodeRef<engine::Control> favour_chip_;
    engine::NodeRef<engine::Label> wave_label_;
    engine::NodeRef<engine::Label> wave_detail_;
    engine::NodeRef<battle_ui::BattleWavePlate> nameplate_;
    engine::NodeRef<battle_ui::BattleWavePlate> rank_toast_;
    bool start_plate_shown_ = true;
};

}  // namespace game
