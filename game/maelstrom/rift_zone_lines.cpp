/*
 * Words what the panel shows: free functions turn a saved descent, the records and the tide into
 * lines, and RiftZoneDescent keeps the save with its armed and ended flags. Its refresh() drops an
 * outdated save before reading, then hands the rest to descent_lines().
 */
#include "game/maelstrom/rift_zone_lines.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/data/balance.h"
#include "game/data/balance_rift.h"
#include "game/data/rift_tide.h"

namespace game::rift_zone {

namespace {

std::string capitals(std::string text) {
    // Taking unsigned char keeps bytes above 127 from reaching std::toupper as negative values,
    // which it does not accept.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

std::string blurb() {
    return fmt::format(
        "Beyond the world's end the horde pours in without end.\nOne Maelstrom for every profile, whatever its "
        "difficulty: {} and 300 Rift Shards.\nEarn shards from kills. Spend them on towers. Nothing carries out.",
        balance::lives_text(balance::rift_starting_lives()));
}

DescentLines descent_lines(const RiftRunSave::Saved& saved, int best, int legacy_best, bool descent_ended) {
    namespace fields = rift_save_fields;
    DescentLines out;
    if (saved.empty()) {
        // With nothing saved, an ended descent outranks the records. A best of 0 with an older
        // record of 20 reads as no descent, followed by wave 20 before the rebalance.
        if (descent_ended)
            out.best = ENDED;
        else
            out.best = best > 0 ? fmt::format("Deepest descent: wave {}", best) : std::string(NO_DESCENT);
        if (!descent_ended && legacy_best > 0)
            out.best += fmt::format("  \u00b7  before the rebalance: wave {}", legacy_best);
        out.enter = ENTER_NEW;
        out.enter_tooltip = ENTER_NEW_TIP;
        return out;
    }
    // The saved wave counts from 0, so a stored 6 is shown as 7.
    const int wave = fields::whole(saved, "wave", 0) + 1;
    int lives = fields::whole(saved, "lives", 1, 1);
    out.best = fmt::format("Saved descent: wave {}", wave);
    if (fields::flag(saved, "wave_started")) {
        // The penalty stops at the last life: with 1 life left, min() picks 0 and nothing is
        // taken.
        lives -= std::min(balance::RIFT_RESUME_PENALTY_LIVES, lives - 1);
        out.best += " restarts";
    }
    out.best += "  \u00b7  " + balance::lives_text(lives);
    if (best > 0) out.best += fmt::format("  \u00b7  deepest {}", best);
    out.enter = ENTER_SAVED;
    out.enter_tooltip = ENTER_SAVED_TIP;
    out.abandon_shown = true;
    return out;
}

std::string days_left(const rift_tide::Calendar& calendar, int number) {
    if (calendar.forced() >= 0 || calendar.start() <= 0) return {};
    // A part day counts as a whole one: 1.5 days left gives 2, while 0.4, or a time already past
    // the end, gives the last day.
    const double days = std::ceil((static_cast<double>(calendar.ends_at(number)) - calendar.now()) / SECONDS_PER_DAY);
    if (days <= 1.0) return "  \u00b7  LAST DAY";
    return fmt::format("  \u00b7  {} DAYS LEFT", static_cast<long long>(days));
}

TideLines tide_lines(const rift_tide::Calendar& calendar) {
    TideLines out;
    const int number = calendar.current_number();
    const rift_tide::TideRow& row = rift_tide::tide(number);
    if (row.empty()) return out;
    out.shown = true;
    out.tide = capitals(rift_tide::title(number)) + days_left(calendar, number);
    out.omen = fmt::format("{}: {}", row.omen, row.omen_text);
    out.tide_color = rift_tide::accent_color(row.accent, NO_ACCENT);
    out.omen_color = out.tide_color.lerp_to(OMEN_LIGHT, OMEN_MIX);
    return out;
}

DescentLines RiftZoneDescent::refresh(int best, int legacy_best) {
    // The battle would never resume it; a file that cannot be removed is still a descent ended.
    if (save_.outdated()) {
        save_.clear();
        descent_ended_ = true;
    }
    // Every refresh cancels a first press, so abandoning needs both presses with no refresh
    // between.
    armed_ = false;
    return descent_lines(save_.read(), best, legacy_best, descent_ended_);
}

// Returns true only for the press that clears the save; the one before it just arms.
bool RiftZoneDescent::press_abandon() {
    if (!armed_) {
        armed_ = true;
        return false;
    }
    armed_ = false;
    save_.clear();
    return true;
}

}  // namespace game::rift_zone
