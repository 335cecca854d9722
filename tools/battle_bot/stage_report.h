// What one battle played by the bot came to, the line it prints, and the checks every battle
// must pass: it ended, no enemy left the road and the purse never went below zero.
#pragma once

#include <string>

#include "game/stage/stage_screen.h"

namespace battle_bot {

struct StageReport {
    int stage = 0;
    std::string difficulty;
    // False when the stage did not open as a battle.
    bool opened = false;
    game::BattleOutcome outcome = game::BattleOutcome::Running;
    int stars = 0;
    int lives_lost = 0;
    int waves = 0;
    int total_waves = 0;
    int kills = 0;
    // The lowest the purse stood at in any frame of the battle.
    int gold_min = 0;
    double battle_sec = 0.0;
    double wall_sec = 0.0;
    // Frames in which an enemy stood farther from every road than the road's tolerance.
    int off_road_frames = 0;
    double worst_off_road_px = 0.0;
    int supplies_used = 0;
    int abilities_cast = 0;

    double speed_ratio() const { return wall_sec > 0.0 ? battle_sec / wall_sec : 0.0; }
    bool ended() const { return opened && outcome != game::BattleOutcome::Running; }
    // Every check holds; why names the first that fails.
    bool sound(std::string* why = nullptr) const;
};

// "stage  1 [normal] victory | stars 3 | lives lost 0 | waves 3/3 | kills 36 | gold min 0 | 812x",
// with what failed of the checks after it.
std::string report_line(const StageReport& report);

std::string outcome_name(game::BattleOutcome outcome);

}  // namespace battle_bot
