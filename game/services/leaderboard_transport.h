// How the record book reaches a ranking service: the transport takes the book's publishing
// work and the rankings screens' requests, and answers through the book's signals. The
// offline form, used until a ranking link is wired in, publishes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/node.h"

namespace engine {
class SteamClient;
}

namespace game {

class LeaderboardManager;

// One row of a downloaded ranking.
struct RankingRow {
    std::int64_t rank = 0;
    std::int64_t score = 0;
    std::string name;
    bool you = false;  // the signed-in player
    std::uint64_t id = 0;
};

// One player's published record on one board.
struct PlayerStat {
    std::int64_t rank = 0;
    std::int64_t score = 0;
};

class LeaderboardTransport : public engine::Node {
public:
    LeaderboardTransport(LeaderboardManager& manager, std::string name);

    // Asks for a board on a tab (scope 0: the top, 1: around the player, 2: friends); the
    // answer comes as manager().board_loaded under the shown names (the asked ones when empty).
    virtual void request_board(const std::string& board, const std::string& difficulty, int scope,
                               const std::string& shown_board = {}, const std::string& shown_difficulty = {}) = 0;
    // Cancels earlier look-ups and returns a new request id; answers come as
    // manager().player_stat_loaded, one per board of the tab.
    virtual int request_player_profile(std::int64_t player_id, const std::string& difficulty) = 0;
    virtual void cancel_player_profile() = 0;
    virtual bool online() const = 0;
    virtual std::string status_text() const = 0;
    // The client's overlay, where the link has one.
    virtual bool overlay_enabled() const { return false; }
    virtual void activate_overlay_to_user(std::uint64_t player_id) { (void)player_id; }
    // The Steam client once this link has started it, for the other users of Steam; else none.
    virtual engine::SteamClient* steam() const { return nullptr; }

protected:
    LeaderboardManager& manager() const { return manager_; }

private:
    LeaderboardManager& manager_;
};

// No ranking link: every board answers at once with no rows, every player look-up at the
// end of the frame with empty records, each with the book's status line.
class OfflineLeaderboardTransport final : public LeaderboardTransport {
public:
    static constexpr const char* STATUS = "Local records \u2014 shared rankings are available in the Steam edition.";

    explicit OfflineLeaderboardTransport(LeaderboardManager& manager);

    void request_board(const std::string& board, const std::string& difficulty, int scope,
                       const std::string& shown_board = {}, const std::string& shown_difficulty = {}) override;
    int request_player_profile(std::int64_t player_id, const std::string& difficulty) override;
    void cancel_player_profile() override;
    bool online() const override { return false; }
    std::string status_text() const override { return STATUS; }

private:
    int last_request_ = 0;
    // Look-ups answered at the end of the frame belong to this generation; cancelling moves it on.
    int generation_ = 0;
};

}  // namespace game
