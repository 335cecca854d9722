/*
 * Works out which tiers a family shows and what the diamond milestones say, from plain values and
 * without keeping state. On the tier side, a list of earned flags in tier order leads to the next
 * and the featured tier. On the milestone side, the count of unlocked honors is measured in steps
 * of REWARD_INTERVAL, and the resulting state picks the button's text and tooltip.
 */
#include "game/progression/honor_families.h"

#include <fmt/format.h>

#include <algorithm>

namespace game::honors {

namespace {
constexpr double MILESTONE_STEP = 168;  // one button and one gap
}

std::vector<const Achievement*> tiers_of(const std::vector<Achievement>& table, std::string_view stat) {
    // The pointers lead into the table itself, so it must outlive them and not be resized
    // meanwhile. Table order is kept and becomes the tier order.
    std::vector<const Achievement*> out;
    for (const Achievement& row : table)
        if (row.stat == stat) out.push_back(&row);
    return out;
}

// Whole division: honors beyond the last full interval bring no further milestone.
int milestone_count(std::size_t table_size) { return static_cast<int>(table_size) / REWARD_INTERVAL; }

bool listed(Filter filter, int earned, int tiers) {
    switch (filter) {
        case Filter::InProgress:
            // A family without tiers fails this too, as 0 < 0 is false.
            return earned < tiers;
        case Filter::Earned:
            return earned > 0;
        case Filter::All:
            break;
    }
    return true;
}

int next_tier(const std::vector<bool>& earned) {
    // Finds the first gap, even if later tiers are earned: true, false, true gives 1.
    const auto it = std::find(earned.begin(), earned.end(), false);
    return it == earned.end() ? -1 : static_cast<int>(it - earned.begin());
}

int featured_tier(const std::vector<bool>& earned, Filter filter) {
    if (earned.empty()) return -1;
    if (filter == Filter::Earned) {
        // Searches from the end, so the highest earned tier wins: true, false, true gives 2.
        for (int i = static_cast<int>(earned.size()) - 1; i >= 0; --i)
            if (earned[static_cast<std::size_t>(i)]) return i;
        return -1;
    }
    const int next = next_tier(earned);
    // With every tier earned, the last one stands for the family.
    return next >= 0 ? next : static_cast<int>(earned.size()) - 1;
}

std::string_view featured_prefix(Filter filter, bool has_next) {
    if (filter == Filter::Earned) return "LATEST · ";
    return has_next ? "NEXT · " : "MASTERED · ";
}

std::string reward_text(int unlocked, int available, int total) {
    // Tested first, so rewards still waiting are announced even when every honor is unlocked.
    if (available > 0)
        return fmt::format("{} {} ready · {} diamonds\nClick a lit milestone above to claim.", available,
                           available == 1 ? "reward" : "rewards", available * DIAMONDS_PER_MILESTONE);
    if (unlocked >= total)
        return fmt::format("All diamond rewards claimed!\n{} diamonds collected",
                           milestone_count(static_cast<std::size_t>(std::max(total, 0))) * DIAMONDS_PER_MILESTONE);
    // On an exact multiple the remainder is 0 and a full interval is still to go.
    return fmt::format("{} more honors for +{} diamonds\nEach milestone can be claimed once.",
                       REWARD_INTERVAL - (std::max(unlocked, 0) % REWARD_INTERVAL), DIAMONDS_PER_MILESTONE);
}

int reward_bar_value(int unlocked, int total) {
    // Without this case a total that is an exact multiple would end on an empty bar.
    if (unlocked >= total) return REWARD_INTERVAL;
    return std::max(unlocked, 0) % REWARD_INTERVAL;
}

MilestoneState milestone_state(int milestone, int unlocked, bool claimed) {
    // A claim outranks the count, so a claimed milestone stays claimed whatever is unlocked.
    if (claimed) return MilestoneState::Claimed;
    return unlocked >= milestone * REWARD_INTERVAL ? MilestoneState::Claimable : MilestoneState::Locked;
}

std::string milestone_text(int milestone, MilestoneState state) {
    const bool claimed = state == MilestoneState::Claimed;
    return fmt::format("{} HONORS\n{}\n{}", milestone * REWARD_INTERVAL,
                       claimed ? "✓ CLAIMED" : fmt::format("+{} ◆", DIAMONDS_PER_MILESTONE),
                       claimed                              ? "COLLECTED"
                       : state == MilestoneState::Claimable ? "CLAIM"
                                                            : "LOCKED");
}

std::string milestone_tooltip(int milestone, int unlocked, MilestoneState state) {
    switch (state) {
        case MilestoneState::Claimed:
            return fmt::format("{} diamonds collected", DIAMONDS_PER_MILESTONE);
        case MilestoneState::Claimable:
            return fmt::format("Click to collect {} diamonds", DIAMONDS_PER_MILESTONE);
        case MilestoneState::Locked:
            break;
    }
    // For a state taken from milestone_state with the same count, the difference is at least 1.
    return fmt::format("Earn {} more achievements", milestone * REWARD_INTERVAL - unlocked);
}

// Values up to 2 stay at the start; 5 scrolls by 3 * 168 = 504.
double milestone_scroll(int first_unclaimed) { return std::max(0, first_unclaimed - 2) * MILESTONE_STEP; }

std::string claim_text(int credited, long long wallet, bool still_unclaimed) {
    // A credit decides first; with none, the failure text needs a reward that is still unclaimed,
    // and otherwise the text is empty.
    if (credited > 0) return fmt::format("+{} diamonds collected!\nWallet: {} diamonds", credited, wallet);
    if (still_unclaimed) return "Could not save your reward.\nPlease try claiming it again.";
    return {};
}

}  // namespace game::honors
