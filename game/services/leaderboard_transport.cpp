/*
 * Answers the rankings screens without a ranking service. A board request emits its empty result
 * before the call returns, while a player look-up returns its request id first and emits one
 * recordless answer per board later, unless a cancel has moved the generation on.
 */
#include "game/services/leaderboard_transport.h"

#include <optional>

#include "game/services/leaderboard_manager.h"

namespace game {

LeaderboardTransport::LeaderboardTransport(LeaderboardManager& manager, std::string name)
    : engine::Node(std::move(name)), manager_(manager) {}

OfflineLeaderboardTransport::OfflineLeaderboardTransport(LeaderboardManager& manager)
    : LeaderboardTransport(manager, "OfflineLeaderboardTransport") {}

void OfflineLeaderboardTransport::request_board(const std::string& board, const std::string& difficulty, int scope,
                                                const std::string& shown_board, const std::string& shown_difficulty) {
    manager().board_loaded.emit(shown_board.empty() ? board : shown_board,
                                shown_difficulty.empty() ? difficulty : shown_difficulty, scope, {},
                                manager().status_text());
}

int OfflineLeaderboardTransport::request_player_profile(std::int64_t player_id, const std::string& difficulty) {
    cancel_player_profile();
    const int request = ++last_request_;
    // Such a request still cancels the earlier look-up and gets a new id, but no answer follows
    // it.
    if (player_id <= 0 || !LeaderboardManager::is_tab(difficulty)) return request;
    // Each callback keeps the generation it was queued under: if a cancel moves 1 to 2, callbacks
    // still waiting from 1 return without emitting.
    const int generation = generation_;
    for (const std::string& board : manager().boards_for(difficulty, true)) {
        call_deferred([this, generation, request, player_id, difficulty, board] {
            if (generation != generation_) return;
            manager().player_stat_loaded.emit(request, player_id, difficulty, board, std::nullopt,
                                              manager().status_text());
        });
    }
    return request;
}

void OfflineLeaderboardTransport::cancel_player_profile() { ++generation_; }

}  // namespace game
