/*
 * Keeps the diamonds, the owned supplies and the achievement milestones of a ShopState it does not
 * own. Purchases, uses, gifts and claims check their conditions first, then change the state
 * inside commit_, and the ones that signal do so only after the save succeeded. credit() and
 * debit() work on a state passed in and neither save nor signal, which is left to their caller.
 */
#include "game/services/shop_wallet.h"

#include <algorithm>
#include <limits>

#include "engine/io/json_store.h"
#include "game/data/shop_items.h"

namespace game {

using nlohmann::json;

namespace {
constexpr int INT_HI = std::numeric_limits<int>::max();

// A stored count may sit at the top of its range: one more stops there instead of wrapping.
int one_more(int count) { return count < INT_HI ? count + 1 : INT_HI; }
}  // namespace

ShopWallet::ShopWallet(ShopState& state, ShopCommit commit, Signals signals)
    : state_(state), commit_(std::move(commit)), signals_(signals) {}

void ShopWallet::read(const json& file, ShopState& state) {
    engine::take_int_clamped(file, "diamonds", state.diamonds, 0, MAX_DIAMONDS);
    engine::take_int_clamped(file, "achievement_milestones_paid", state.achievement_milestones_paid, 0, INT_HI);
    if (auto it = file.find("claimed_achievement_milestones"); it != file.end() && it->is_array()) {
        auto& list = state.claimed_achievement_milestones;
        for (const json& entry : *it) {
            const auto m = engine::whole_clamped(entry, 0, INT_HI);
            // Milestones count from 1, so 0 is dropped, and so are repeats: a stored list of 3, 3,
            // 0, 5 loads as 3, 5.
            if (m && *m > 0 && std::find(list.begin(), list.end(), *m) == list.end())
                list.push_back(static_cast<int>(*m));
        }
    }
    if (auto it = file.find("owned"); it != file.end() && it->is_object())
        for (const auto& [id, count] : it->items())
            state.owned[id] = static_cast<int>(engine::whole_clamped(count, 0, INT_HI).value_or(0));
    engine::take_bool(file, "free_nuke_granted", state.free_nuke_granted);
}

void ShopWallet::write(const ShopState& state, json& out) {
    out["diamonds"] = state.diamonds;
    out["achievement_milestones_paid"] = state.achievement_milestones_paid;
    out["claimed_achievement_milestones"] = state.claimed_achievement_milestones;
    // Created first so that an empty satchel is still written as an object.
    out["owned"] = json::object();
    for (const auto& [id, count] : state.owned) out["owned"][id] = count;
    out["free_nuke_granted"] = state.free_nuke_granted;
}

// ---- the satchel ------------------------------------------------------------------------

int ShopWallet::owned_count(std::string_view id) const {
    auto it = state_.owned.find(id);
    return it == state_.owned.end() ? 0 : std::max(it->second, 0);
}

bool ShopWallet::can_afford(std::string_view id) const {
    const shop::ShopItem* item = shop::find_item(id);
    return item && state_.diamonds >= item->cost;
}

bool ShopWallet::purchase(std::string_view id) {
    const shop::ShopItem* item = shop::find_item(id);
    // An item that is not repeatable can be owned only once; buying it again is refused before any
    // diamonds move.
    if (!item || !can_afford(id) || (owned_count(id) > 0 && !item->repeatable)) return false;
    // A full satchel takes no more: the diamonds would buy nothing.
    if (owned_count(id) == INT_HI) return false;
    const bool saved = commit_([&] {
        state_.diamonds -= item->cost;
        state_.owned[std::string(id)] = one_more(owned_count(id));
    });
    if (!saved) return false;
    signals_.diamonds_changed.emit(state_.diamonds);
    signals_.inventory_changed.emit();
    signals_.item_purchased.emit(std::string(id));
    return true;
}

bool ShopWallet::consume(std::string_view id) {
    if (!shop::find_item(id) || owned_count(id) <= 0) return false;
    // The last one leaves an entry with count 0, which owned_count() treats like a missing one.
    if (!commit_([&] { state_.owned[std::string(id)] = owned_count(id) - 1; })) return false;
    signals_.inventory_changed.emit();
    return true;
}

void ShopWallet::grant_free_nuke() {
    if (state_.free_nuke_granted) return;
    // The bomb and its flag are saved together: if the save fails neither stays, and a later call
    // can try again.
    commit_([&] {
        state_.owned["nuclear_bomb"] = one_more(owned_count("nuclear_bomb"));
        state_.free_nuke_granted = true;
    });
}

// ---- achievement milestones -----------------------------------------------------------

int ShopWallet::earned_milestones() const {
    const int unlocked = unlocked_achievements_ ? unlocked_achievements_() : 0;
    // Whole intervals only: with an interval of 5, 12 unlocked achievements earn 2 milestones.
    return std::max(unlocked, 0) / REWARD_INTERVAL;
}

bool ShopWallet::is_achievement_reward_claimed(int milestone) const {
    const auto& list = state_.claimed_achievement_milestones;
    // Two records count as claimed: each milestone up to the paid number, and the single ones in
    // the list. With 3 paid and 5 in the list, milestone 4 is still open.
    return milestone <= state_.achievement_milestones_paid ||
           std::find(list.begin(), list.end(), milestone) != list.end();
}

int ShopWallet::available_achievement_rewards() const {
    int count = 0;
    for (int m = 1; m <= earned_milestones(); ++m)
        if (!is_achievement_reward_claimed(m)) ++count;
    return count;
}

int ShopWallet::claim_achievement_reward(int milestone) {
    if (milestone < 1 || milestone > earned_milestones() || is_achievement_reward_claimed(milestone)) return 0;
    const bool saved = commit_([&] {
        state_.diamonds += DIAMONDS_PER_MILESTONE;
        // Recorded in the same transaction as the diamonds, so a reward cannot be saved without
        // its claim and paid again.
        state_.claimed_achievement_milestones.push_back(milestone);
    });
    if (!saved) return 0;
    signals_.diamonds_changed.emit(state_.diamonds);
    return DIAMONDS_PER_MILESTONE;
}

// ---- pack money ---------------------------------------------------------------------------

void ShopWallet::credit(ShopState& state, long long diamonds) {
    state.diamonds = std::min(state.diamonds + diamonds, MAX_DIAMONDS);
}

long long ShopWallet::debit(ShopState& state, long long diamonds) {
    // Takes no more than the balance and returns what was really taken: 100 asked of a balance of
    // 30 takes 30 and leaves 0.
    const long long taken = std::min(state.diamonds, diamonds);
    state.diamonds -= taken;
    return taken;
}

}  // namespace game
