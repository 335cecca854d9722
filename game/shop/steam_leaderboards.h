// The ranking link of the Steam edition: starts the run's Steam client (release builds with a
// real application id), reads Steam's boards for the rankings screens, and registers Maelstrom
// runs and submits the record book's scores to the ranking service, proving the player with a
// Steam web-API ticket. It never writes a board itself: the service fills them from the scores
// it accepts. One job at a time, chosen each frame; its clocks count real time, so the battle
// speed never shortens a Steam answer's allowance.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/http_client.h"
#include "engine/io/steam_client.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/leaderboard_transport.h"
#include "game/services/payment_provider.h"

namespace game {

namespace rift_tide {
class Calendar;
}

// What the Steam link is made with; all of it outlives the link.
struct SteamLeaderboardSetup {
    engine::SteamClient* steam = nullptr;  // the run's one client; none: never online
    engine::HttpClient* http = nullptr;    // the payment service's client; none: nothing is posted
    PaymentDetails details;                // base address, build key, app id, ticket identity
    bool debug_build = false;
    bool steam_feature = false;
    rift_tide::Calendar* tides = nullptr;  // gets Steam's server time as its clock
    // Milliseconds of a monotonic clock, for the per-board holds; the steady clock when empty.
    std::function<std::int64_t()> monotonic_msec;
};

class SteamLeaderboardTransport final : public LeaderboardTransport {
public:
    static constexpr int RESULT_OK = 1;
    static constexpr double POST_TIMEOUT_SEC = 20.0;
    static constexpr double STEP_LIMIT_SEC = 25.0;
    static constexpr double RECONNECT_SEC = 30.0;
    static constexpr double UPLOAD_WAIT_SEC = 65.0;
    static constexpr double REGISTER_WAIT_SEC = 30.0;
    static constexpr double REGISTER_RETRY_SEC = 120.0;
    static constexpr double FAILED_UPLOAD_WAIT_SEC = 2.0;
    static constexpr std::int64_t DECLINED_BACKOFF_MSEC = 15 * 60 * 1000;
    static constexpr std::int64_t FAILED_BACKOFF_MSEC = 120000;
    static constexpr std::uint32_t EXAMPLE_APP_ID = 480;

    static constexpr const char* STALLED_STATUS =
        "Steam did not respond. Records are saved. Restart the game to reconnect.";
    static constexpr const char* MISSING_BOARD = "This ranking is not available yet. Your records are saved locally.";
    static constexpr const char* MISSING_TIDE_BOARD =
        "No one has posted a depth this Tide yet. Clear a wave in the Maelstrom and be the first.";
    static constexpr const char* NOT_RANKED = "Not ranked";
    static constexpr const char* LOAD_FAILED = "Steam could not load this ranking. Try Refresh.";
    static constexpr const char* LOOKUP_FAILED = "Unavailable \u2014 try Refresh";

    SteamLeaderboardTransport(LeaderboardManager& manager, SteamLeaderboardSetup setup);
    ~SteamLeaderboardTransport() override;

    // "gloamride_v1_<tab>_<board>".
    static std::string board_name(const std::string& board, const std::string& tab);

    void request_board(const std::string& board, const std::string& difficulty, int scope,
                       const std::string& shown_board = {}, const std::string& shown_difficulty = {}) override;
    int request_player_profile(std::int64_t player_id, const std::string& difficulty) override;
    void cancel_player_profile() override;
    bool online() const override;
    bool can_write() const;
    std::string status_text() const override;
    bool overlay_enabled() const override;
    void activate_overlay_to_user(std::uint64_t player_id) override;
    engine::SteamClient* steam() const override { return started_ ? setup_.steam : nullptr; }
    // Steam's server time in Unix seconds; 0 when not known.
    std::int64_t server_time() const;

    bool stalled() const { return stalled_; }
    // The score the service last declined, while it is held.
    struct Declined {
        std::string board;
        std::string difficulty;
        std::int64_t score = 0;
        std::string message;
    };
    const std::optional<Declined>& declined() const { return declined_; }

protected:
    void process(double dt_sec) override;

private:
    enum class Kind { Read, Profile, Register, Upload };
    enum class Phase { Idle, Find, Read, Ticket, Register, Submit };
    struct Job {
        Kind kind = Kind::Read;
        std::string board;
        std::string difficulty;
        int scope = 0;
        std::string shown_board;
        std::string shown_difficulty;
        engine::SteamId player_id = 0;
        int request_id = 0;
        engine::LeaderboardHandle handle = 0;
        std::string run;
        UploadJob upload;
    };
    struct LastResult {
        std::string board;
        std::string difficulty;
        int scope = 0;
        std::vector<RankingRow> rows;
    };

    bool allowed_to_start() const;
    void try_start();
    std::int64_t now_msec() const;
    std::vector<std::string> held_keys() const;
    void hold(const std::string& key, std::int64_t msec);

    void start_job(Job job);
    void find_board();
    void download();
    void on_found(const std::string& name, engine::LeaderboardHandle handle, bool found);
    void on_entries(engine::LeaderboardHandle handle, bool ok, const std::vector<engine::LeaderboardEntry>& entries);
    void on_persona(engine::SteamId id);
    void on_ticket(engine::AuthTicketHandle handle, int result, const std::vector<std::uint8_t>& bytes);
    void post(const std::string& path, const nlohmann::ordered_json& body);
    void on_post(const engine::HttpResponse& response);
    void on_answer(long status, const nlohmann::json& reply);

    void answer_read(const Job& job, std::vector<RankingRow> rows, const std::string& message);
    void answer_lookup(const Job& job, const std::optional<PlayerStat>& entry, const std::string& message);
    void answer_queue(const std::string& message);
    void fail_job(const std::string& reason);
    void end_job();
    void release_ticket();
    void time_out();
    void stall();

    SteamLeaderboardSetup setup_;
    std::unique_ptr<engine::HttpChannel> post_;
    bool started_ = false;
    bool start_failure_logged_ = false;
    std::map<std::string, engine::LeaderboardHandle> handles_;
    std::optional<Job> job_;
    std::optional<Job> requested_;
    std::deque<Job> profile_queue_;
    int profile_generation_ = 0;
    Phase phase_ = Phase::Idle;
    double elapsed_ = 0.0;
    double upload_wait_ = 0.0;
    double register_wait_ = 0.0;
    double reconnect_wait_ = 0.0;
    bool stalled_ = false;
    engine::SteamId account_id_ = 0;
    std::map<std::string, std::int64_t> retry_after_;
    std::optional<Declined> declined_;
    std::optional<LastResult> last_result_;
    engine::AuthTicketHandle ticket_ = 0;
    bool posting_ = false;
};

}  // namespace game
