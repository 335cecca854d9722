/*
 * Judges a finished StageReport and formats it as one line. report_line calls sound for the
 * verdict and appends its reason, so the printed text and the caller's own check follow the same
 * rules.
 */
#include "tools/battle_bot/stage_report.h"

#include <fmt/format.h>

namespace battle_bot {

std::string outcome_name(game::BattleOutcome outcome) {
    switch (outcome) {
        case game::BattleOutcome::Victory:
            return "victory";
        case game::BattleOutcome::Defeat:
            return "defeat";
        case game::BattleOutcome::Left:
            return "left";
        case game::BattleOutcome::Running:
            break;
    }
    return "unfinished";
}

// Stops at the first failure. The opening check comes first because a stage that never opened
// would also count as not ended. A null why skips the text.
bool StageReport::sound(std::string* why) const {
    const auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!opened) return fail("the stage did not open as a battle");
    if (!ended()) return fail("the battle never ended");
    if (off_road_frames > 0)
        return fail(
            fmt::format("an enemy left the road in {} frames (up to {:.0f} px)", off_road_frames, worst_off_road_px));
    if (gold_min < 0) return fail(fmt::format("the purse fell to {}", gold_min));
    return true;
}

std::string report_line(const StageReport& r) {
    // The last figure is battle time over real time: 120 s fought in 0.5 s prints 240x.
    std::string line =
        fmt::format("stage {:2} [{}] {} | stars {} | lives lost {} | waves {}/{} | kills {} | gold min {} | {:.0f}x",
                    r.stage, r.difficulty, outcome_name(r.outcome), r.stars, r.lives_lost, r.waves, r.total_waves,
                    r.kills, r.gold_min, r.speed_ratio());
    if (r.supplies_used > 0) line += fmt::format(" | supplies {}", r.supplies_used);
    if (r.abilities_cast > 0) line += fmt::format(" | abilities {}", r.abilities_cast);
    if (std::string why; !r.sound(&why)) line += " | FAILED: " + why;
    return line;
}

}  // namespace battle_bot
