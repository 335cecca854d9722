// The shop's wallet: the diamond balance, the supplies in the satchel, the achievement
// milestones paid and the one free Nuclear Bomb of a new profile. It changes the state only
// through the shop's transaction, so a change that is not saved is undone and not announced.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "game/services/shop_state.h"

namespace game {

class ShopWallet {
public:
    // Far below any overflow, far above anything the packs can bring.
    static constexpr long long MAX_DIAMONDS = 1'000'000'000'000'000LL;
    // Every this many unlocked achievements earn one milestone of this many diamonds.
    static constexpr int REWARD_INTERVAL = 5;
    static constexpr int DIAMONDS_PER_MILESTONE = 25;

    // The shop's announcements the wallet makes.
    struct Signals {
        engine::Signal<long long>& diamonds_changed;
        engine::Signal<>& inventory_changed;
        engine::Signal<std::string>& item_purchased;
    };

    ShopWallet(ShopState& state, ShopCommit commit, Signals signals);

    // The wallet's keys of the shop file, each checked on its own.
    static void read(const nlohmann::json& file, ShopState& state);
    static void write(const ShopState& state, nlohmann::json& out);

    void set_unlocked_achievements(std::function<int()> count) { unlocked_achievements_ = std::move(count); }

    int owned_count(std::string_view id) const;
    bool can_afford(std::string_view id) const;
    bool purchase(std::string_view id);
    bool consume(std::string_view id);

    bool is_achievement_reward_claimed(int milestone) const;
    int available_achievement_rewards() const;
    int claim_achievement_reward(int milestone);

    // Gives the free Nuclear Bomb once per profile; when the save fails it is not given, and
    // the next load tries again.
    void grant_free_nuke();

    // For a pack's diamonds, inside a transaction: the balance rises, held at MAX_DIAMONDS.
    static void credit(ShopState& state, long long diamonds);
    // For a refund, inside a transaction: up to `diamonds` are taken, never below zero; the
    // number taken.
    static long long debit(ShopState& state, long long diamonds);

private:
    int earned_milestones() const;

    ShopState& state_;
    ShopCommit commit_;
    Signals signals_;
    std::function<int()> unlocked_achievements_;
};

}  // namespace game
