// Copies the player's honours to Steam in the Steam edition: every 5 s of real time it asks
// Steam about each published honour the active profile has unlocked and Steam has not yet
// confirmed, unlocks the missing ones and stores them in one request. It never starts Steam
// (it borrows the ranking link's client once that has started it), never clears anything,
// sets no statistics and keeps nothing on disk. It publishes only while the install may.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/io/steam_client.h"

namespace game {

class AchievementManager;

class SteamAchievements final : public engine::Node {
public:
    static constexpr double POLL_SECONDS = 5.0;
    static constexpr double RETRY_SECONDS = 30.0;
    static constexpr double CALLBACK_TIMEOUT = 60.0;
    static constexpr int RESULT_OK = 1;
    static constexpr const char* TIMED_OUT =
        "Steam achievement sync timed out. Local honors are saved; relaunch to retry.";
    static constexpr const char* ACCOUNT_CHANGED = "Steam account changed. Relaunch to resume achievement sync.";

    // steam_feature: the build's edition; app_id: the build's Steam application id.
    SteamAchievements(const AchievementManager& manager, bool steam_feature, long long app_id);

    bool stalled() const { return stalled_; }
    bool waiting() const { return waiting_; }
    const std::set<std::string>& confirmed() const { return confirmed_; }
    const std::vector<std::string>& pending() const { return pending_; }

protected:
    void process(double dt_sec) override;

private:
    bool allowed() const;
    bool account_ok();
    void poll();
    void on_stored(std::uint64_t game_id, int result);
    void stall(const char* why);

    const AchievementManager& manager_;
    bool steam_feature_ = false;
    std::uint64_t app_id_ = 0;
    engine::SteamClient* steam_ = nullptr;
    engine::SteamId account_id_ = 0;
    std::set<std::string> confirmed_;
    std::vector<std::string> pending_;  // in the order added, each once
    bool waiting_ = false;
    bool stalled_ = false;
    double elapsed_ = 0.0;
    double next_poll_ = 0.0;
};

}  // namespace game
