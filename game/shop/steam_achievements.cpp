/*
 * Runs a small loop from process(): poll() gathers into pending_ the unlocked honours that Steam
 * reports as missing, sets them and asks for one store, then waits for on_stored(). Only a good
 * answer there moves pending_ into confirmed_; a failed one leaves the list to be sent again.
 * waiting_ bars a second store while one is open, and stalled_, once set, stays set for the life
 * of the node.
 */
#include "game/shop/steam_achievements.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "game/data/steam_achievement_catalog.h"
#include "game/services/achievement_manager.h"
#include "game/services/find_service.h"
#include "game/services/leaderboard_manager.h"

namespace game {

SteamAchievements::SteamAchievements(const AchievementManager& manager, bool steam_feature, long long app_id)
    : engine::Node("SteamAchievements"),
      manager_(manager),
      steam_feature_(steam_feature),
      app_id_(app_id > 0 ? static_cast<std::uint64_t>(app_id) : 0) {
    // Paused or not, on the wall clock: the battle speed must not shorten the store's allowance.
    set_process_mode(engine::ProcessMode::Always);
    set_real_time(true);
}

bool SteamAchievements::allowed() const {
    if (!steam_feature_) return false;
    const auto* book = find_service<LeaderboardManager>(*this);
    return book && book->is_publishable();
}

void SteamAchievements::process(double dt_sec) {
    if (stalled_ || !allowed()) return;
    if (waiting_) {
        // Frames in which allowed() is false return above, so they do not count towards the
        // timeout.
        elapsed_ += dt_sec;
        if (elapsed_ >= CALLBACK_TIMEOUT) stall(TIMED_OUT);
        return;
    }
    next_poll_ -= dt_sec;
    if (next_poll_ > 0.0) return;
    // Set before poll(), which may raise it to RETRY_SECONDS; set afterwards, it would wipe out
    // that longer wait.
    next_poll_ = POLL_SECONDS;
    if (!steam_) {
        const auto* book = find_service<LeaderboardManager>(*this);
        if (engine::SteamClient* lent = book ? book->transport().steam() : nullptr) {
            steam_ = lent;
            steam_->stats_stored.connect([this](std::uint64_t game_id, int result) { on_stored(game_id, result); },
                                         this);
        }
    }
    poll();
}

bool SteamAchievements::account_ok() {
    if (!steam_ || !steam_->logged_on()) return false;
    const engine::SteamId id = steam_->account_id();
    if (id == 0) return false;
    // The first non-zero id is kept for good. A later, different one stalls the sync, while 0 or
    // logged off just means not now.
    if (account_id_ == 0) account_id_ = id;
    if (id != account_id_) {
        stall(ACCOUNT_CHANGED);
        return false;
    }
    return true;
}

void SteamAchievements::poll() {
    if (stalled_ || waiting_ || !allowed() || !account_ok()) return;
    if (pending_.empty()) {
        for (const auto* honour : steam_achievement_catalog::entries(manager_.ACHIEVEMENTS())) {
            const std::string& id = honour->id;
            if (confirmed_.count(id) || !manager_.is_unlocked(id)) continue;
            const engine::SteamAchievementState state = steam_->achievement(id);
            if (!state.known) continue;  // asked again at the next poll
            if (state.achieved)
                confirmed_.insert(id);
            else if (std::find(pending_.begin(), pending_.end(), id) == pending_.end())
                pending_.push_back(id);
        }
    }
    if (pending_.empty()) return;
    // A refusal midway keeps the whole of pending_, so the next try sets the earlier ones again
    // too.
    for (const std::string& id : pending_) {
        if (!steam_->set_achievement(id)) {
            next_poll_ = RETRY_SECONDS;
            return;
        }
    }
    waiting_ = true;
    elapsed_ = 0.0;
    if (!steam_->store_stats()) {
        waiting_ = false;
        next_poll_ = RETRY_SECONDS;
    }
}

void SteamAchievements::on_stored(std::uint64_t game_id, int result) {
    if (game_id != app_id_ || !waiting_ || stalled_ || !account_ok()) return;
    waiting_ = false;
    if (result != RESULT_OK) {
        next_poll_ = RETRY_SECONDS;
        return;
    }
    // The answer names no honours, but poll() leaves pending_ alone while waiting_ is true, so
    // this is still the list that was stored.
    confirmed_.insert(pending_.begin(), pending_.end());
    pending_.clear();
    next_poll_ = POLL_SECONDS;
}

void SteamAchievements::stall(const char* why) {
    stalled_ = true;
    spdlog::warn("SteamAchievements: {}", why);
}

}  // namespace game
