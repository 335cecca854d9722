// The Hall of Honors' reading of the achievement table: the eight families (one per stat that
// has honours, in display order), their tiers, which tier a card features, and the texts of the
// diamond milestones. Pure: every count comes in as an argument, so the screen and its tests
// read the same rules.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/achievement_table.h"

namespace game::honors {

using Achievement = achievement_table::Achievement;

struct Family {
    std::string_view stat;
    std::string_view title;
};

// Display order; "lives_lost" is counted but has no honours and no family.
inline constexpr std::array<Family, 8> FAMILIES{{
    {"enemies_killed", "Enemy Slayer"},
    {"waves_completed", "Wave Defender"},
    {"levels_completed", "Campaign Victor"},
    {"gold_earned", "Treasury Keeper"},
    {"towers_built", "Tower Architect"},
    {"flawless_levels", "Flawless Guardian"},
    {"rift_deepest_wave", "Maelstrom Walker"},
    {"tales_heard", "Fireside Listener"},
}};

enum class Filter { All = 0, InProgress = 1, Earned = 2 };
inline constexpr std::array<std::string_view, 3> FILTER_CAPTIONS{"ALL HONORS", "IN PROGRESS", "EARNED"};

inline constexpr int REWARD_INTERVAL = 5;
inline constexpr int DIAMONDS_PER_MILESTONE = 25;

// The rows of that stat in table order (rising targets).
std::vector<const Achievement*> tiers_of(const std::vector<Achievement>& table, std::string_view stat);
// How many milestones the table pays: its size div REWARD_INTERVAL (41).
int milestone_count(std::size_t table_size);

// Whether a family with `earned` of `tiers` earned is listed under the filter.
bool listed(Filter filter, int earned, int tiers);

// The index of the family's next tier: the first not earned; -1 when all are earned.
int next_tier(const std::vector<bool>& earned);
// The tier a card features: the next tier, else the last; under EARNED the last earned one.
// -1 for a family without tiers (or, under EARNED, with none earned).
int featured_tier(const std::vector<bool>& earned, Filter filter);
// "LATEST · ", "NEXT · " or "MASTERED · ".
std::string_view featured_prefix(Filter filter, bool has_next);

// The reward panel's two lines, by count unlocked, milestones ready to claim and table size.
std::string reward_text(int unlocked, int available, int total);
// The reward bar's value out of REWARD_INTERVAL.
int reward_bar_value(int unlocked, int total);

// A milestone button's state, text and tooltip.
enum class MilestoneState { Locked, Claimable, Claimed };
MilestoneState milestone_state(int milestone, int unlocked, bool claimed);
std::string milestone_text(int milestone, MilestoneState state);
std::string milestone_tooltip(int milestone, int unlocked, MilestoneState state);
// Where the track scrolls once laid out: the milestone before the first unclaimed one at the
// left edge (first_unclaimed from 1, at most the last milestone).
double milestone_scroll(int first_unclaimed);

// The claim's answer in the reward label; empty when the refreshed label should stay (a refusal
// of a milestone that has meanwhile been claimed).
std::string claim_text(int credited, long long wallet, bool still_unclaimed);

}  // namespace game::honors
