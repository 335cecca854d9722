// What the shop file ("shop_data.json") holds for one profile. The wallet, the shopkeeper's
// voice and the pack orders each read and write their own keys of it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The open pack order: a fresh order code, the pack (empty for a code typed in to restore)
// and when it was opened (Unix seconds).
struct PendingPurchase {
    std::string token;
    std::string pack;
    long long started = 0;
};

struct ShopState {
    long long diamonds = 0;
    int achievement_milestones_paid = 0;
    std::vector<int> claimed_achievement_milestones;
    std::map<std::string, int, std::less<>> owned;
    bool free_nuke_granted = false;
    bool shop_intro_played = false;
    int shop_opener_index = 0;
    bool shop_farewell_played = false;
    int shop_farewell_index = 0;
    std::optional<PendingPurchase> pending_purchase;
    std::vector<std::string> claimed_tokens;
    std::vector<std::string> revoked_tokens;
};

// Applies a change to the state, saves, and puts the old state back when the save fails:
// true when the change stands.
using ShopCommit = std::function<bool(const std::function<void()>& change)>;
// Writes the state as it is; false when nothing was written.
using ShopSave = std::function<bool()>;

}  // namespace game
