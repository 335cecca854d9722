// A Steam client that tests script: accounts, achievements, boards, names,
// tickets and wallet answers are set by hand, and every answer waits for
// run_callbacks(), as the real client's do.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>

#include "engine/io/steam_client.h"

namespace engine {

class FakeSteamClient : public SteamClient {
public:
    // ---- script ----------------------------------------------------------
    void set_init_result(InitResult r) { init_result_ = std::move(r); }
    void set_account(SteamId id, std::string name) {
        account_id_ = id;
        account_name_ = std::move(name);
        set_persona(id, account_name_);
    }
    void set_logged_on(bool on) { logged_on_ = on; }
    void set_overlay_enabled(bool on) { overlay_enabled_ = on; }
    void set_server_time(std::optional<std::int64_t> t) { server_time_ = t; }
    // An achievement Steam knows, locked or not.
    void define_achievement(const std::string& id, bool achieved = false) { achievements_[id] = achieved; }
    // The result the next uploads of stats end with (1 = ok); false from store_stats() refuses it outright.
    void set_store_result(int result) { store_result_ = result; }
    void set_store_accepted(bool accepted) { store_accepted_ = accepted; }
    // false: every set_achievement() is refused.
    void set_unlock_accepted(bool accepted) { unlock_accepted_ = accepted; }
    // A board that already exists on Steam, with stored scores.
    LeaderboardHandle add_leaderboard(const std::string& name, LeaderboardSort sort = LeaderboardSort::Descending,
                                      std::map<SteamId, std::int32_t> scores = {});
    // The next download ends in failure.
    void fail_next_download() { fail_next_download_ = true; }
    // A name Steam knows now, or only after request_user_information.
    void set_persona(SteamId id, std::string name, bool known_now = true);
    void add_friend(SteamId id) { friends_.insert(id); }
    void set_ticket(int result, std::vector<std::uint8_t> bytes) {
        ticket_result_ = result;
        ticket_bytes_ = std::move(bytes);
    }
    // While held, run_callbacks() hands nothing over: Steam is slow to answer, or never does.
    void hold_callbacks(bool held) { held_ = held; }
    // The player answers a wallet order in the overlay.
    void answer_order(std::uint64_t order_id, bool authorized);

    // ---- what the game did -----------------------------------------------
    std::uint32_t app_id() const { return app_id_; }
    int init_calls() const { return init_calls_; }
    // Achievements that a successful store has put on Steam.
    const std::set<std::string>& stored_achievements() const { return stored_; }
    // Every id achievement() was asked about, in order.
    const std::vector<std::string>& asked_achievements() const { return asked_; }
    int set_calls() const { return set_calls_; }
    int store_calls() const { return store_calls_; }
    std::int32_t stored_score(const std::string& board, SteamId who) const;
    const std::vector<std::string>& overlay_pages() const { return overlay_pages_; }
    const std::vector<SteamId>& overlay_users() const { return overlay_users_; }
    const std::vector<std::string>& ticket_identities() const { return ticket_identities_; }
    const std::vector<AuthTicketHandle>& cancelled_tickets() const { return cancelled_tickets_; }
    std::size_t pending_callbacks() const { return pending_.size(); }

    // ---- SteamClient -----------------------------------------------------
    InitResult init(std::uint32_t app_id) override;
    bool running() const override { return running_; }
    bool logged_on() const override { return running_ && logged_on_; }
    SteamId account_id() const override { return running_ ? account_id_ : 0; }
    std::string account_name() const override { return running_ ? account_name_ : std::string(); }
    void run_callbacks() override;
    std::optional<std::int64_t> server_time() const override { return running_ ? server_time_ : std::nullopt; }
    bool overlay_enabled() const override { return running_ && overlay_enabled_; }
    bool open_overlay_web_page(std::string_view url) override;
    bool open_overlay_user(SteamId user) override;
    SteamAchievementState achievement(std::string_view id) const override;
    bool set_achievement(std::string_view id) override;
    bool clear_achievement(std::string_view id) override;
    bool store_stats() override;
    bool find_leaderboard(std::string_view name, bool create, LeaderboardSort sort) override;
    bool download_entries(LeaderboardHandle board, LeaderboardRange range, int start, int end) override;
    bool download_entries_for_users(LeaderboardHandle board, const std::vector<SteamId>& users) override;
    bool upload_score(LeaderboardHandle board, std::int32_t score, bool keep_best) override;
    std::string persona_name(SteamId user) const override;
    bool request_user_information(SteamId user) override;
    AuthTicketHandle request_web_api_ticket(std::string_view identity) override;
    void cancel_auth_ticket(AuthTicketHandle ticket) override { cancelled_tickets_.push_back(ticket); }

private:
    struct Board {
        std::string name;
        LeaderboardSort sort = LeaderboardSort::Descending;
        std::map<SteamId, std::int32_t> scores;
    };
    Board* board(LeaderboardHandle h);
    std::vector<LeaderboardEntry> ranked(const Board& b) const;
    void later(std::function<void()> fn) { pending_.push_back(std::move(fn)); }

    InitResult init_result_{true, {}};
    bool running_ = false;
    int init_calls_ = 0;
    std::uint32_t app_id_ = 0;
    bool logged_on_ = true;
    SteamId account_id_ = 76561198000000001ULL;
    std::string account_name_ = "Tester";
    bool overlay_enabled_ = true;
    std::optional<std::int64_t> server_time_;
    std::map<std::string, bool, std::less<>> achievements_;
    std::set<std::string> stored_;
    int store_result_ = 1;
    bool store_accepted_ = true;
    std::map<LeaderboardHandle, Board> boards_;
    LeaderboardHandle next_board_ = 100;
    bool fail_next_download_ = false;
    std::map<SteamId, std::string> personas_;
    std::map<SteamId, std::string> hidden_personas_;
    std::set<SteamId> friends_;
    int ticket_result_ = 1;
    std::vector<std::uint8_t> ticket_bytes_{0x14, 0x00, 0xAB, 0xCD};
    AuthTicketHandle next_ticket_ = 1;
    std::vector<std::string> overlay_pages_;
    std::vector<SteamId> overlay_users_;
    std::vector<std::string> ticket_identities_;
    std::vector<AuthTicketHandle> cancelled_tickets_;
    std::deque<std::function<void()>> pending_;
    bool held_ = false;
    int set_calls_ = 0;
    bool unlock_accepted_ = true;
    mutable std::vector<std::string> asked_;
    int store_calls_ = 0;
};

}  // namespace engine
