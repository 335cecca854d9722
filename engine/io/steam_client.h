// What the game asks of the Steam client, as one interface. The default
// implementation reports the client as not running; tests use FakeSteamClient.
// Answers that Steam gives later arrive through the signals, only from run_callbacks().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

using SteamId = std::uint64_t;            // 0 = none
using LeaderboardHandle = std::uint64_t;  // 0 = none
using AuthTicketHandle = std::uint32_t;   // 0 = none

enum class LeaderboardRange { Global, AroundUser, Friends };
enum class LeaderboardSort { Ascending, Descending };

struct LeaderboardEntry {
    SteamId steam_id = 0;
    int global_rank = 0;
    std::int32_t score = 0;
    std::string name;  // the persona name Steam knew when the entries arrived; may be empty
};

struct SteamAchievementState {
    bool known = false;     // Steam could answer for this id
    bool achieved = false;  // already unlocked on Steam
};

class SteamClient {
public:
    struct InitResult {
        bool ok = false;
        std::string error;  // why not, when not ok
    };

    virtual ~SteamClient() = default;

    virtual InitResult init(std::uint32_t app_id) = 0;
    virtual bool running() const = 0;
    virtual bool logged_on() const = 0;
    virtual SteamId account_id() const = 0;
    virtual std::string account_name() const = 0;
    // Dispatches pending answers on the game thread; whoever started Steam calls it every frame.
    virtual void run_callbacks() = 0;
    // Steam's server time in Unix seconds; nullopt when not known.
    virtual std::optional<std::int64_t> server_time() const = 0;

    // ---- overlay ---------------------------------------------------------
    virtual bool overlay_enabled() const = 0;
    virtual bool open_overlay_web_page(std::string_view url) = 0;
    virtual bool open_overlay_user(SteamId user) = 0;

    // ---- achievements ----------------------------------------------------
    virtual SteamAchievementState achievement(std::string_view id) const = 0;
    virtual bool set_achievement(std::string_view id) = 0;  // accepted locally
    virtual bool clear_achievement(std::string_view id) = 0;
    virtual bool store_stats() = 0;  // upload started; ends with stats_stored
    Signal<std::uint64_t /*game_id*/, int /*result, 1 = ok*/> stats_stored;

    // ---- leaderboards ----------------------------------------------------
    // Ends with leaderboard_found; a missing board is made when create is true.
    virtual bool find_leaderboard(std::string_view name, bool create = false,
                                  LeaderboardSort sort = LeaderboardSort::Descending) = 0;
    Signal<const std::string& /*name*/, LeaderboardHandle, bool /*found*/> leaderboard_found;
    // Ranks start..end (Global), offsets around the player (AroundUser) or all friends.
    virtual bool download_entries(LeaderboardHandle board, LeaderboardRange range, int start, int end) = 0;
    virtual bool download_entries_for_users(LeaderboardHandle board, const std::vector<SteamId>& users) = 0;
    Signal<LeaderboardHandle, bool /*ok*/, const std::vector<LeaderboardEntry>&> entries_downloaded;
    // keep_best leaves a better stored score in place.
    virtual bool upload_score(LeaderboardHandle board, std::int32_t score, bool keep_best) = 0;
    Signal<LeaderboardHandle, bool /*ok*/, std::int32_t /*score*/, bool /*changed*/, int /*global_rank*/>
        score_uploaded;

    // ---- people ----------------------------------------------------------
    virtual std::string persona_name(SteamId user) const = 0;
    // Asks Steam to fetch a name it does not know yet; true when a persona_changed will follow.
    virtual bool request_user_information(SteamId user) = 0;
    Signal<SteamId, int /*flags*/> persona_changed;

    // ---- web-API ticket and wallet ---------------------------------------
    virtual AuthTicketHandle request_web_api_ticket(std::string_view identity) = 0;
    virtual void cancel_auth_ticket(AuthTicketHandle ticket) = 0;
    Signal<AuthTicketHandle, int /*result, 1 = ok*/, const std::vector<std::uint8_t>& /*ticket*/>
        web_api_ticket_received;
    Signal<std::uint32_t /*app_id*/, std::uint64_t /*order_id*/, bool /*authorized*/> microtransaction_authorized;
};

// A web-API ticket's bytes in lower-case hexadecimal, as services take it.
std::string ticket_hex(const std::vector<std::uint8_t>& bytes);

// The build without a Steam binding: the client is never running.
class OfflineSteamClient : public SteamClient {
public:
    InitResult init(std::uint32_t app_id) override;
    bool running() const override { return false; }
    bool logged_on() const override { return false; }
    SteamId account_id() const override { return 0; }
    std::string account_name() const override { return {}; }
    void run_callbacks() override {}
    std::optional<std::int64_t> server_time() const override { return std::nullopt; }
    bool overlay_enabled() const override { return false; }
    bool open_overlay_web_page(std::string_view) override { return false; }
    bool open_overlay_user(SteamId) override { return false; }
    SteamAchievementState achievement(std::string_view) const override { return {}; }
    bool set_achievement(std::string_view) override { return false; }
    bool clear_achievement(std::string_view) override { return false; }
    bool store_stats() override { return false; }
    bool find_leaderboard(std::string_view, bool, LeaderboardSort) override { return false; }
    bool download_entries(LeaderboardHandle, LeaderboardRange, int, int) override { return false; }
    bool download_entries_for_users(LeaderboardHandle, const std::vector<SteamId>&) override { return false; }
    bool upload_score(LeaderboardHandle, std::int32_t, bool) override { return false; }
    std::string persona_name(SteamId) const override { return {}; }
    bool request_user_information(SteamId) override { return false; }
    AuthTicketHandle request_web_api_ticket(std::string_view) override { return 0; }
    void cancel_auth_ticket(AuthTicketHandle) override {}
};

}  // namespace engine
