/*
 * Answers Steam requests from state that tests set by hand. A request first checks whether the
 * client is running or logged on; if it is refused it returns false or 0 and queues nothing. An
 * accepted one returns at once and leaves a closure in pending_, and its signal is emitted only
 * when run_callbacks() drains that queue. Most closures carry an answer worked out at request
 * time, while the stats and persona ones also read and change state at delivery. Boards and
 * achievements themselves change as soon as the request is made.
 */
#include "support/fake_steam_client.h"

#include <algorithm>
#include <utility>

namespace engine {

// The app id is kept even when the scripted result fails; running_ then stays false, so
// logged_on(), overlay_enabled() and the requests that depend on them refuse.
SteamClient::InitResult FakeSteamClient::init(std::uint32_t app_id) {
    ++init_calls_;
    app_id_ = app_id;
    running_ = init_result_.ok;
    return init_result_;
}

// While held, the queue is left as it is, so releasing the hold delivers everything in its
// original order.
void FakeSteamClient::run_callbacks() {
    if (held_) return;
    // Answers queued by these callbacks wait for the next pump, as Steam's do.
    std::deque<std::function<void()>> now;
    // Swapping also keeps the loop valid: a callback that makes a new request pushes to pending_,
    // not to the deque being walked.
    now.swap(pending_);
    for (auto& fn : now) fn();
}

bool FakeSteamClient::open_overlay_web_page(std::string_view url) {
    if (!overlay_enabled()) return false;
    overlay_pages_.emplace_back(url);
    return true;
}

bool FakeSteamClient::open_overlay_user(SteamId user) {
    if (!overlay_enabled()) return false;
    overlay_users_.push_back(user);
    return true;
}

// The id is recorded before any check, so asked_ also lists questions put while logged off. Logged
// off and unknown id give the same default state.
SteamAchievementState FakeSteamClient::achievement(std::string_view id) const {
    asked_.emplace_back(id);
    if (!logged_on()) return {};
    auto it = achievements_.find(id);
    if (it == achievements_.end()) return {};
    return {true, it->second};
}

// Refused calls count too. An unlock lands in achievements_ only; stored_ sees it once a
// store_stats() answer with result 1 is delivered.
bool FakeSteamClient::set_achievement(std::string_view id) {
    ++set_calls_;
    auto it = achievements_.find(id);
    if (!logged_on() || !unlock_accepted_ || it == achievements_.end()) return false;
    it->second = true;
    return true;
}

bool FakeSteamClient::clear_achievement(std::string_view id) {
    auto it = achievements_.find(id);
    if (!logged_on() || it == achievements_.end()) return false;
    it->second = false;
    return true;
}

bool FakeSteamClient::store_stats() {
    ++store_calls_;
    if (!logged_on() || !store_accepted_) return false;
    // The result is fixed here, so a later set_store_result() affects only later stores. The
    // achievements are read at delivery, so an unlock made before the pump is included.
    const int result = store_result_;
    later([this, result] {
        if (result == 1) {
            // Rebuilt from nothing, so an achievement cleared since the last store drops out.
            stored_.clear();
            for (const auto& [id, achieved] : achievements_)
                if (achieved) stored_.insert(id);
        }
        stats_stored.emit(app_id_, result);
    });
    return true;
}

LeaderboardHandle FakeSteamClient::add_leaderboard(const std::string& name, LeaderboardSort sort,
                                                   std::map<SteamId, std::int32_t> scores) {
    // Handles count up from 100, which leaves 0 free to mean "not found" in find_leaderboard().
    const LeaderboardHandle h = next_board_++;
    boards_[h] = Board{name, sort, std::move(scores)};
    return h;
}

// The pointer is to a map node, so adding other boards does not invalidate it.
FakeSteamClient::Board* FakeSteamClient::board(LeaderboardHandle h) {
    auto it = boards_.find(h);
    return it == boards_.end() ? nullptr : &it->second;
}

// A missing board, a player without a score and a stored 0 all read as 0.
std::int32_t FakeSteamClient::stored_score(const std::string& name, SteamId who) const {
    for (const auto& [h, b] : boards_) {
        if (b.name != name) continue;
        auto it = b.scores.find(who);
        return it == b.scores.end() ? 0 : it->second;
    }
    return 0;
}

// Needs a running client but not a logged-on one. A name that isn't found still returns true; the
// miss arrives in the signal as handle 0 and false. A created board exists at once, before the
// signal.
bool FakeSteamClient::find_leaderboard(std::string_view name, bool create, LeaderboardSort sort) {
    if (!running_) return false;
    LeaderboardHandle found = 0;
    for (const auto& [h, b] : boards_)
        if (b.name == name) found = h;
    if (!found && create) found = add_leaderboard(std::string(name), sort);
    later([this, n = std::string(name), found] { leaderboard_found.emit(n, found, found != 0); });
    return true;
}

// Ties keep the map's ascending id order and still get separate ranks. Descending with ids 1, 2, 3
// scoring 50, 70, 70 ranks id 2 first, id 3 second and id 1 third.
std::vector<LeaderboardEntry> FakeSteamClient::ranked(const Board& b) const {
    std::vector<LeaderboardEntry> out;
    for (const auto& [id, score] : b.scores) out.push_back({id, 0, score, persona_name(id)});
    const bool desc = b.sort == LeaderboardSort::Descending;
    std::stable_sort(out.begin(), out.end(), [desc](const LeaderboardEntry& a, const LeaderboardEntry& c) {
        return desc ? a.score > c.score : a.score < c.score;
    });
    for (std::size_t i = 0; i < out.size(); ++i) out[i].global_rank = static_cast<int>(i) + 1;
    return out;
}

bool FakeSteamClient::download_entries(LeaderboardHandle h, LeaderboardRange range, int start, int end) {
    Board* b = board(h);
    if (!running_ || !b) return false;
    const auto all = ranked(*b);
    std::vector<LeaderboardEntry> picked;
    // Friends ignores start and end, adds the player's own entry, and keeps ranks from the whole
    // board.
    if (range == LeaderboardRange::Friends) {
        for (const auto& e : all)
            if (friends_.count(e.steam_id) || e.steam_id == account_id_) picked.push_back(e);
    } else {
        // Ranks are 1-based and both ends are included. Around the user, start and end are
        // offsets: rank 5 with -2 and 2 picks ranks 3 to 7.
        int lo = start, hi = end;
        if (range == LeaderboardRange::AroundUser) {
            int mine = 0;
            for (const auto& e : all)
                if (e.steam_id == account_id_) mine = e.global_rank;
            if (mine == 0)
                lo = 1, hi = 0;  // not on the board: nothing around
            else
                lo = mine + start, hi = mine + end;
        }
        for (const auto& e : all)
            if (e.global_rank >= lo && e.global_rank <= hi) picked.push_back(e);
    }
    // Reading the flag resets it, so one scripted failure spoils one download. The call still
    // returns true; the failure shows only in the signal, with no entries.
    const bool ok = !std::exchange(fail_next_download_, false);
    if (!ok) picked.clear();
    later([this, h, ok, picked] { entries_downloaded.emit(h, ok, picked); });
    return true;
}

bool FakeSteamClient::download_entries_for_users(LeaderboardHandle h, const std::vector<SteamId>& users) {
    Board* b = board(h);
    if (!running_ || !b) return false;
    std::vector<LeaderboardEntry> picked;
    // Entries come in rank order, not in the order of users, and users without a score are left
    // out.
    for (const auto& e : ranked(*b))
        if (std::find(users.begin(), users.end(), e.steam_id) != users.end()) picked.push_back(e);
    const bool ok = !std::exchange(fail_next_download_, false);
    if (!ok) picked.clear();
    later([this, h, ok, picked] { entries_downloaded.emit(h, ok, picked); });
    return true;
}

bool FakeSteamClient::upload_score(LeaderboardHandle h, std::int32_t score, bool keep_best) {
    Board* b = board(h);
    if (!logged_on() || !b) return false;
    auto it = b->scores.find(account_id_);
    // An equal score is not better. With 100 stored on a descending board, uploading 80 with
    // keep_best leaves 100 and reports score 80, unchanged, with the rank of the 100.
    const bool better =
        it == b->scores.end() || (b->sort == LeaderboardSort::Descending ? score > it->second : score < it->second);
    const bool changed = !keep_best || better;
    if (changed) b->scores[account_id_] = score;
    // Ranked after the write, so the reported rank includes the new score.
    int rank = 0;
    for (const auto& e : ranked(*b))
        if (e.steam_id == account_id_) rank = e.global_rank;
    later([this, h, score, changed, rank] { score_uploaded.emit(h, true, score, changed, rank); });
    return true;
}

// An id is moved between the two maps, never left in both, so a name is either known now or
// waiting for a request.
void FakeSteamClient::set_persona(SteamId id, std::string name, bool known_now) {
    if (known_now) {
        personas_[id] = std::move(name);
        hidden_personas_.erase(id);
    } else {
        personas_.erase(id);
        hidden_personas_[id] = std::move(name);
    }
}

std::string FakeSteamClient::persona_name(SteamId user) const {
    auto it = personas_.find(user);
    return it == personas_.end() ? std::string() : it->second;
}

// Returns false when there is no hidden name to fetch, which includes a name already known.
bool FakeSteamClient::request_user_information(SteamId user) {
    auto it = hidden_personas_.find(user);
    if (!running_ || it == hidden_personas_.end()) return false;
    later([this, user] {
        // Looked up again because an earlier answer may have revealed the name: two requests
        // before one pump emit a single persona_changed.
        auto h = hidden_personas_.find(user);
        if (h == hidden_personas_.end()) return;
        personas_[user] = h->second;
        hidden_personas_.erase(h);
        persona_changed.emit(user, 1);
    });
    return true;
}

AuthTicketHandle FakeSteamClient::request_web_api_ticket(std::string_view identity) {
    if (!logged_on()) return 0;
    const AuthTicketHandle h = next_ticket_++;
    ticket_identities_.emplace_back(identity);
    // Result and bytes are copied now, so set_ticket() afterwards changes only later tickets. A
    // result other than 1 is delivered with empty bytes.
    later([this, h, result = ticket_result_, bytes = ticket_bytes_] {
        web_api_ticket_received.emit(h, result, result == 1 ? bytes : std::vector<std::uint8_t>{});
    });
    return h;
}

void FakeSteamClient::answer_order(std::uint64_t order_id, bool authorized) {
    later([this, order_id, authorized] { microtransaction_authorized.emit(app_id_, order_id, authorized); });
}

}  // namespace engine
