/*
 * Works through ranking jobs one at a time, driven by process(): it starts Steam, fixes the
 * account, then picks a read, a player look-up, a run registration or a score upload, in that
 * order. Reads and look-ups go from find_board() to download() to on_entries(); registrations and
 * uploads get a ticket, post it to the ranking service and end in on_answer(). phase_ says which
 * answer is awaited, and the callbacks drop one that does not fit it. fail_job() ends a single
 * job, while stall() stops the transport for good.
 */
#include "game/shop/steam_leaderboards.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "game/data/rift_tide_calendar.h"
#include "game/shop/server_payment_provider.h"

namespace game {

using nlohmann::json;

namespace {

constexpr const char* DECLINED_STATUS =
    "Steam rankings \u2022 one record was not accepted ({}) \u2022 the rest sync "
    "automatically";
constexpr const char* NO_STEAM_STATUS = "Local records \u2014 shared rankings are available in the Steam edition.";
constexpr const char* NO_APP_STATUS = "Local records \u2014 shared rankings will open when Steam setup is complete.";
constexpr const char* OFFLINE_STATUS = "Offline \u2014 records are saved and will sync when Steam reconnects.";
constexpr const char* NO_SERVER_STATUS = "Local records \u2014 the ranking server is not configured in this build.";
constexpr const char* ONLINE_STATUS =
    "Steam rankings \u2022 records sync automatically \u2022 one ranking per difficulty, one for the Maelstrom";
constexpr const char* DEFAULT_DECLINE = "more than wall time allows";

// What an empty download says, by scope.
const char* empty_scope_text(int scope) {
    // The scope numbers match download(): 1 is the span around the player, 2 is friends, and other
    // values are read as the global list.
    switch (scope) {
        case 1:
            return "Your Steam rank is not available yet. Scores may take a few minutes to sync.";
        case 2:
            return "No ranked friends yet for this category and difficulty.";
        default:
            return "No ranked players yet. Finish a run and be the first.";
    }
}

// Names one difficulty and board pair, such as "hard/kills". retry_after_ is keyed by it and
// pending_upload() gets the same strings as its skip list, so both sides depend on this format.
std::string hold_key(const std::string& difficulty, const std::string& board) { return difficulty + "/" + board; }

}  // namespace

SteamLeaderboardTransport::SteamLeaderboardTransport(LeaderboardManager& manager, SteamLeaderboardSetup setup)
    : LeaderboardTransport(manager, "SteamLeaderboards"), setup_(std::move(setup)) {
    // Paused or not, and on the wall clock: the battle speed must not shorten Steam's allowance.
    set_process_mode(engine::ProcessMode::Always);
    set_real_time(true);
    setup_.details.server_url = PaymentDetails::base_address(setup_.details.server_url);
    if (setup_.http) {
        post_ = std::make_unique<engine::HttpChannel>(*setup_.http, POST_TIMEOUT_SEC);
        post_->completed.connect([this](const engine::HttpResponse& r) { on_post(r); }, this);
    }
}

SteamLeaderboardTransport::~SteamLeaderboardTransport() {
    release_ticket();
    // The clock set in try_start() captures this object, so it has to be taken back before the
    // object is gone.
    if (started_ && setup_.tides) setup_.tides->set_clock({});
}

// The tab comes first in the name although it is the second argument: board "kills" on tab "hard"
// gives "gloamride_v1_hard_kills". The name is also the key of handles_ and what on_found()
// compares with.
std::string SteamLeaderboardTransport::board_name(const std::string& board, const std::string& tab) {
    return fmt::format("gloamride_v1_{}_{}", tab, board);
}

// ---- starting Steam ---------------------------------------------------------------

bool SteamLeaderboardTransport::allowed_to_start() const {
    const long long app = setup_.details.steam_app_id;
    return !setup_.debug_build && setup_.steam_feature && app > 0 && app != EXAMPLE_APP_ID;
}

void SteamLeaderboardTransport::try_start() {
    if (!allowed_to_start() || !setup_.steam) return;
    const auto answer = setup_.steam->init(static_cast<std::uint32_t>(setup_.details.steam_app_id));
    if (!answer.ok) {
        // Only the first failure is logged; process() keeps retrying without filling the log.
        if (!std::exchange(start_failure_logged_, true))
            spdlog::warn("SteamLeaderboards: Steam did not start ({}); trying again every {} s.", answer.error,
                         RECONNECT_SEC);
        return;
    }
    // process() calls this method only while started_ is false, so the signals below are connected
    // once. A second connection would handle each answer twice. server_time() also needs the flag
    // before it asks Steam.
    started_ = true;
    engine::SteamClient& steam = *setup_.steam;
    if (setup_.tides) setup_.tides->set_clock([this] { return static_cast<double>(server_time()); });
    steam.leaderboard_found.connect(
        [this](const std::string& name, engine::LeaderboardHandle h, bool found) { on_found(name, h, found); }, this);
    steam.entries_downloaded.connect(
        [this](engine::LeaderboardHandle h, bool ok, const std::vector<engine::LeaderboardEntry>& entries) {
            on_entries(h, ok, entries);
        },
        this);
    steam.web_api_ticket_received.connect(
        [this](engine::AuthTicketHandle h, int result, const std::vector<std::uint8_t>& bytes) {
            on_ticket(h, result, bytes);
        },
        this);
    steam.persona_changed.connect([this](engine::SteamId id, int) { on_persona(id); }, this);
    spdlog::info("SteamLeaderboards: Steam rankings started (logged on: {}).", steam.logged_on() ? "true" : "false");
}

std::int64_t SteamLeaderboardTransport::server_time() const {
    if (!started_) return 0;
    const auto t = setup_.steam->server_time();
    // 0 stands for an unknown time, and the tide calendar's clock passes it on as it is.
    return t ? *t : 0;
}

// ---- state ----------------------------------------------------------------------------

bool SteamLeaderboardTransport::online() const {
    // started_ comes first because try_start() sets it only with a Steam client at hand, which
    // guards the pointer use after it. account_id_ is filled in by process(), so this stays false
    // until a frame has run after the log-on.
    return started_ && !stalled_ && setup_.steam->logged_on() && account_id_ != 0;
}

// Reads need Steam alone; registrations and uploads also need a server address and the HTTP
// channel.
bool SteamLeaderboardTransport::can_write() const { return online() && setup_.details.has_server() && post_; }

std::string SteamLeaderboardTransport::status_text() const {
    // The first match wins. A declined record is therefore reported even while offline, until the
    // same board and difficulty is accepted.
    if (stalled_) return STALLED_STATUS;
    if (declined_) return fmt::format(DECLINED_STATUS, declined_->message);
    if (!setup_.steam_feature) return NO_STEAM_STATUS;
    const long long app = setup_.details.steam_app_id;
    if (app <= 0 || app == EXAMPLE_APP_ID) return NO_APP_STATUS;
    if (!online()) return OFFLINE_STATUS;
    if (!setup_.details.has_server()) return NO_SERVER_STATUS;
    return ONLINE_STATUS;
}

bool SteamLeaderboardTransport::overlay_enabled() const { return started_ && setup_.steam->overlay_enabled(); }

void SteamLeaderboardTransport::activate_overlay_to_user(std::uint64_t player_id) {
    if (started_) setup_.steam->open_overlay_user(player_id);
}

std::int64_t SteamLeaderboardTransport::now_msec() const {
    // Holds are measured on a monotonic clock, so changing the system time neither shortens nor
    // extends them.
    if (setup_.monotonic_msec) return setup_.monotonic_msec();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> SteamLeaderboardTransport::held_keys() const {
    std::vector<std::string> out;
    const std::int64_t now = now_msec();
    // Expired holds stay in the map and are merely left out here. A 5000 ms hold set at 1000 is
    // listed up to 5999 and is free at 6000.
    for (const auto& [key, until] : retry_after_)
        if (until > now) out.push_back(key);
    return out;
}

void SteamLeaderboardTransport::hold(const std::string& key, std::int64_t msec) {
    // A new hold replaces the old one for that key, even if it ends sooner.
    retry_after_[key] = now_msec() + msec;
}

// ---- requests ---------------------------------------------------------------------------

void SteamLeaderboardTransport::request_board(const std::string& board, const std::string& difficulty, int scope,
                                              const std::string& shown_board, const std::string& shown_difficulty) {
    Job read;
    read.kind = Kind::Read;
    read.board = board;
    read.difficulty = difficulty;
    read.scope = scope;
    // The board that is read and the one named in the answer may differ: board and difficulty pick
    // the Steam leaderboard, the shown pair labels the result. Empty shown names fall back to the
    // real ones.
    read.shown_board = shown_board.empty() ? board : shown_board;
    read.shown_difficulty = shown_difficulty.empty() ? difficulty : shown_difficulty;
    if (!online()) {
        // Answered inside this call, so the listener hears it before request_board() returns.
        answer_read(read, {}, manager().status_text());
        return;
    }
    // A newer read replaces one that has not started; that one is never answered.
    requested_ = std::move(read);
}

int SteamLeaderboardTransport::request_player_profile(std::int64_t player_id, const std::string& difficulty) {
    // Cancelling first gives this request a new number, so answers still due for the previous one
    // are dropped. The number is returned for a bad player or tab too, but then no answer follows.
    cancel_player_profile();
    const int request = profile_generation_;
    if (player_id <= 0 || !LeaderboardManager::is_tab(difficulty)) return request;
    for (const std::string& board : manager().boards_for(difficulty, true)) {
        // One job for each board, all with the same request id, so the caller gets its answers
        // board by board.
        Job lookup;
        lookup.kind = Kind::Profile;
        lookup.board = board;
        lookup.difficulty = difficulty;
        lookup.player_id = static_cast<engine::SteamId>(player_id);
        lookup.request_id = request;
        if (online()) {
            profile_queue_.push_back(std::move(lookup));
            continue;
        }
        // At the end of the frame, so the caller holds the request id first.
        call_deferred([this, lookup] { answer_lookup(lookup, std::nullopt, manager().status_text()); });
    }
    return request;
}

void SteamLeaderboardTransport::cancel_player_profile() {
    // Clearing the queue stops only look-ups that have not started. The new number also silences a
    // running one and those already deferred, because answer_lookup() compares it.
    ++profile_generation_;
    profile_queue_.clear();
}

// ---- each frame ---------------------------------------------------------------------------

void SteamLeaderboardTransport::process(double dt_sec) {
    // Both waits run down even while Steam is not started or another job is busy.
    upload_wait_ = std::max(0.0, upload_wait_ - dt_sec);
    register_wait_ = std::max(0.0, register_wait_ - dt_sec);
    if (!started_) {
        reconnect_wait_ -= dt_sec;
        if (reconnect_wait_ <= 0.0) {
            reconnect_wait_ = RECONNECT_SEC;
            try_start();
        }
        return;
    }
    // Steam's answers were handed over by the run's one callback pump ("SteamCallbacks").
    if (stalled_) return;
    engine::SteamClient& steam = *setup_.steam;
    if (steam.logged_on()) {
        const engine::SteamId id = steam.account_id();
        // The first account seen is kept for the whole run and handed to the manager. If another
        // one appears, time_out() stalls at once, unless a ticket or post is under way: then that
        // job fails first and the next frame, now idle, stalls.
        if (id != 0 && account_id_ == 0) {
            account_id_ = id;
            manager().use_account(std::to_string(id));
        } else if (id != 0 && id != account_id_) {
            spdlog::warn("SteamLeaderboards: the signed-in Steam account changed; rankings stop until a restart.");
            time_out();
            return;
        }
    }
    if (job_) {
        // start_job() and download() reset this count, so finding a board and reading it each get
        // the full limit, while a ticket and its post share one.
        elapsed_ += dt_sec;
        if (elapsed_ > STEP_LIMIT_SEC) {
            spdlog::warn("SteamLeaderboards: a Steam or ranking service step ran past {} s.", STEP_LIMIT_SEC);
            time_out();
        }
        return;
    }
    if (!online()) {
        // Queued look-ups are answered at once when the connection drops; a read waiting in
        // requested_ stays there and starts when Steam is back.
        answer_queue(status_text());
        return;
    }
    if (requested_) {
        Job read = std::move(*requested_);
        // Emptied before the start, because start_job() can fail on the spot and a listener may
        // then ask for a new read, which a later reset would lose.
        requested_.reset();
        start_job(std::move(read));
        return;
    }
    if (!profile_queue_.empty()) {
        Job lookup = std::move(profile_queue_.front());
        profile_queue_.pop_front();
        start_job(std::move(lookup));
        return;
    }
    // Registrations are tried before uploads, but each has its own wait, so a registration that is
    // backing off does not hold up scores.
    if (register_wait_ <= 0.0 && can_write()) {
        if (std::string run = manager().pending_registration(); !run.empty()) {
            Job reg;
            reg.kind = Kind::Register;
            reg.run = std::move(run);
            start_job(std::move(reg));
            return;
        }
    }
    if (upload_wait_ <= 0.0 && can_write()) {
        // Boards on hold are skipped, so one refused score does not block the others.
        const auto skip = held_keys();
        if (auto upload = manager().pending_upload(skip)) {
            Job up;
            up.kind = Kind::Upload;
            up.board = upload->board;
            up.difficulty = upload->difficulty;
            // Moved last, since the two lines above still copy from it.
            up.upload = std::move(*upload);
            start_job(std::move(up));
        }
    }
}

void SteamLeaderboardTransport::start_job(Job job) {
    elapsed_ = 0.0;
    job_ = std::move(job);
    if (job_->kind == Kind::Read || job_->kind == Kind::Profile) {
        find_board();
        return;
    }
    phase_ = Phase::Ticket;
    if (job_->kind == Kind::Upload) {
        // The wait counts from the start of the upload, not its end; fail_job() may lengthen it.
        upload_wait_ = UPLOAD_WAIT_SEC;
        manager().upload_started();
    } else {
        register_wait_ = REGISTER_WAIT_SEC;
    }
    ticket_ = setup_.steam->request_web_api_ticket(setup_.details.ticket_identity);
    // A handle of 0 means no request was made, so no callback would come to end the job.
    if (ticket_ == 0) fail_job("no ticket");
}

// ---- reads and look-ups ----------------------------------------------------------------------

void SteamLeaderboardTransport::find_board() {
    const std::string name = board_name(job_->board, job_->difficulty);
    // Only boards that were found are cached, so a missing one is searched for again at the next
    // request.
    if (auto it = handles_.find(name); it != handles_.end()) {
        job_->handle = it->second;
        download();
        return;
    }
    phase_ = Phase::Find;
    if (!setup_.steam->find_leaderboard(name)) fail_job(job_->kind == Kind::Read ? LOAD_FAILED : LOOKUP_FAILED);
}

void SteamLeaderboardTransport::on_found(const std::string& name, engine::LeaderboardHandle handle, bool found) {
    if (stalled_ || !job_ || phase_ != Phase::Find) return;
    // The answer carries a board name but no request number, so a late answer for another board is
    // told apart by name.
    if (name != board_name(job_->board, job_->difficulty)) return;
    if (!found || handle == 0) {
        // A tide board that does not exist gets its own wording: a read says so, and a look-up
        // simply reports the player as not ranked. Other missing boards count as an error for
        // both.
        const bool tide =
            job_->difficulty == LeaderboardManager::SHARED && LeaderboardManager::is_tide_key(job_->board);
        if (tide)
            fail_job(job_->kind == Kind::Read ? MISSING_TIDE_BOARD : NOT_RANKED);
        else
            fail_job(MISSING_BOARD);
        return;
    }
    handles_[name] = handle;
    job_->handle = handle;
    download();
}

void SteamLeaderboardTransport::download() {
    // A fresh limit for the download, however long the search took.
    elapsed_ = 0.0;
    phase_ = Phase::Read;
    engine::SteamClient& steam = *setup_.steam;
    bool asked = false;
    if (job_->kind == Kind::Profile) {
        asked = steam.download_entries_for_users(job_->handle, {job_->player_id});
    } else if (job_->scope == 1) {
        // Five places either side of the player, so at most 11 rows; the global list below asks
        // for ranks 1 to 25.
        asked = steam.download_entries(job_->handle, engine::LeaderboardRange::AroundUser, -5, 5);
    } else {
        const auto range = job_->scope == 2 ? engine::LeaderboardRange::Friends : engine::LeaderboardRange::Global;
        asked = steam.download_entries(job_->handle, range, 1, 25);
    }
    if (!asked) fail_job(job_->kind == Kind::Read ? LOAD_FAILED : LOOKUP_FAILED);
}

void SteamLeaderboardTransport::on_entries(engine::LeaderboardHandle handle, bool ok,
                                           const std::vector<engine::LeaderboardEntry>& entries) {
    if (stalled_ || !job_ || phase_ != Phase::Read || handle != job_->handle) return;
    // The job is taken out and the transport set idle before anything is emitted, so a listener
    // that asks for another board meets a consistent state.
    const Job job = std::move(*job_);
    end_job();
    if (job.kind == Kind::Profile) {
        if (!ok) {
            answer_lookup(job, std::nullopt, LOOKUP_FAILED);
            return;
        }
        for (const auto& e : entries) {
            if (e.steam_id != job.player_id) continue;
            answer_lookup(job, PlayerStat{e.global_rank, e.score}, "");
            return;
        }
        answer_lookup(job, std::nullopt, NOT_RANKED);
        return;
    }
    if (!ok) {
        // Without this, a later name change would send the old rows again over the failure
        // message.
        last_result_.reset();
        answer_read(job, {}, LOAD_FAILED);
        return;
    }
    engine::SteamClient& steam = *setup_.steam;
    std::vector<RankingRow> rows;
    for (const auto& e : entries) {
        RankingRow row;
        row.rank = e.global_rank;
        row.score = e.score;
        row.name = steam.persona_name(e.steam_id);
        // The name in the entry is the fallback while Steam has no persona name to give.
        if (row.name.empty()) row.name = e.name;
        row.you = e.steam_id == account_id_;
        row.id = e.steam_id;
        // Names may arrive later; on_persona() then corrects the stored rows and sends the list
        // again.
        steam.request_user_information(e.steam_id);
        rows.push_back(std::move(row));
    }
    // Kept under the shown names, as on_persona() emits them again. The rows are copied here
    // because the next line moves them away.
    last_result_ = LastResult{job.shown_board, job.shown_difficulty, job.scope, rows};
    answer_read(job, std::move(rows), entries.empty() ? empty_scope_text(job.scope) : "");
}

void SteamLeaderboardTransport::on_persona(engine::SteamId id) {
    if (stalled_ || !last_result_) return;
    bool changed = false;
    for (auto& row : last_result_->rows) {
        if (row.id != id) continue;
        std::string name = setup_.steam->persona_name(id);
        // Unchanged or empty names are skipped, so the list is sent again only when a row really
        // reads differently.
        if (name.empty() || name == row.name) continue;
        row.name = std::move(name);
        changed = true;
    }
    if (changed)
        manager().board_loaded.emit(last_result_->board, last_result_->difficulty, last_result_->scope,
                                    last_result_->rows, "");
}

// ---- registrations and submissions -------------------------------------------------------------

void SteamLeaderboardTransport::on_ticket(engine::AuthTicketHandle handle, int result,
                                          const std::vector<std::uint8_t>& bytes) {
    // The handle check drops a ticket that belongs to an earlier job.
    if (stalled_ || !job_ || phase_ != Phase::Ticket || handle != ticket_) return;
    if (result != RESULT_OK) {
        fail_job("ticket refused");
        return;
    }
    nlohmann::ordered_json body;
    // Sent as text because a 64-bit id can exceed 2^53, beyond which readers that hold JSON
    // numbers as doubles lose digits.
    body["steamid"] = std::to_string(account_id_);
    body["ticket"] = engine::ticket_hex(bytes);
    body["build"] = setup_.details.build_key;
    if (job_->kind == Kind::Register) {
        body["run"] = job_->run;
        body["mode"] = "rift";
        // The phase has to change before post(), which calls on_answer() directly when nothing can
        // be sent; in the Ticket phase that answer would be ignored.
        phase_ = Phase::Register;
        post("/api/leaderboard/run", body);
    } else {
        body["difficulty"] = job_->upload.difficulty;
        body["board"] = job_->upload.board;
        body["score"] = job_->upload.score;
        body["run"] = job_->upload.run;
        phase_ = Phase::Submit;
        post("/api/leaderboard/submit", body);
    }
}

void SteamLeaderboardTransport::post(const std::string& path, const nlohmann::ordered_json& body) {
    if (post_) post_->cancel();
    posting_ = false;
    const std::string& base = setup_.details.server_url;
    if (post_ && !base.empty()) {
        auto req = engine::HttpRequest::post(base + path, body.dump(), {"Content-Type: application/json"});
        // The body carries the player's ticket, so it may travel over HTTPS only.
        req.https_only = true;
        posting_ = post_->request(std::move(req));
    }
    // A post that could not be sent is treated as an answer with status 0, which leads into the
    // same retry as a failed connection.
    if (!posting_) on_answer(0, json::object());
}

void SteamLeaderboardTransport::on_post(const engine::HttpResponse& response) {
    // Accepts one answer for each post; one that arrives after fail_job() has cleared the flag is
    // ignored.
    if (!std::exchange(posting_, false)) return;
    const bool completed = response.result == engine::HttpResult::Success;
    const long status = completed ? response.status : 0;
    auto body = completed ? response.json() : std::nullopt;
    // A missing, broken or non-object body becomes an empty object, so on_answer() need not tell
    // them apart.
    on_answer(status, body && body->is_object() ? *body : json::object());
}

void SteamLeaderboardTransport::on_answer(long status, const json& reply) {
    if (stalled_ || !job_ || (phase_ != Phase::Register && phase_ != Phase::Submit)) return;
    release_ticket();
    const Job job = std::move(*job_);
    end_job();
    const std::string answer = ServerPaymentProvider::reply_text(reply, "status");
    if (job.kind == Kind::Register) {
        // 400 and 403 are final: the run is reported to the manager as dealt with, since asking
        // again would not help. Anything else, such as 500, 0 or a 200 with another status text,
        // is tried again later.
        if ((status == 200 && answer == "registered") || status == 400 || status == 403) {
            manager().run_registered(job.run);
            return;
        }
        spdlog::warn("SteamLeaderboards: the ranking service did not register a run (HTTP {}); trying again in {} s.",
                     status, REGISTER_RETRY_SEC);
        register_wait_ = REGISTER_RETRY_SEC;
        return;
    }
    const std::string key = hold_key(job.upload.difficulty, job.upload.board);
    if (status == 200 && answer == "accepted") {
        manager().acknowledge(job.upload);
        if (declined_ && declined_->board == job.upload.board && declined_->difficulty == job.upload.difficulty)
            declined_.reset();
        return;
    }
    if (status == 200 && answer == "declined") {
        std::string message = ServerPaymentProvider::reply_text(reply, "message");
        if (message.empty()) message = DEFAULT_DECLINE;
        spdlog::info("SteamLeaderboards: the ranking service declined the {} score ({}).", key, message);
        // Only the latest decline is remembered for the status text. The score is not
        // acknowledged, just held back, so the manager may offer it again after the hold.
        declined_ = Declined{job.upload.board, job.upload.difficulty, job.upload.score, std::move(message)};
        hold(key, DECLINED_BACKOFF_MSEC);
        return;
    }
    spdlog::warn("SteamLeaderboards: the ranking service did not take the {} score (HTTP {}); trying again in 2 min.",
                 key, status);
    hold(key, FAILED_BACKOFF_MSEC);
}

// ---- answers and failures ------------------------------------------------------------------------

void SteamLeaderboardTransport::answer_read(const Job& job, std::vector<RankingRow> rows, const std::string& message) {
    manager().board_loaded.emit(job.shown_board, job.shown_difficulty, job.scope, rows, message);
}

void SteamLeaderboardTransport::answer_lookup(const Job& job, const std::optional<PlayerStat>& entry,
                                              const std::string& message) {
    // A look-up that was cancelled or replaced ends here in silence.
    if (job.request_id != profile_generation_) return;
    manager().player_stat_loaded.emit(job.request_id, static_cast<std::int64_t>(job.player_id), job.difficulty,
                                      job.board, entry, message);
}

void SteamLeaderboardTransport::answer_queue(const std::string& message) {
    std::deque<Job> queue;
    // The queue is taken out first because a listener may start or cancel look-ups during the
    // loop, which would change the container being walked.
    queue.swap(profile_queue_);
    for (const Job& lookup : queue) answer_lookup(lookup, std::nullopt, message);
}

void SteamLeaderboardTransport::fail_job(const std::string& reason) {
    // stall() calls this whether or not a job is running.
    if (!job_) return;
    const Job job = std::move(*job_);
    if (post_) post_->cancel();
    posting_ = false;
    release_ticket();
    end_job();
    switch (job.kind) {
        case Kind::Read:
            last_result_.reset();
            answer_read(job, {}, reason);
            break;
        case Kind::Profile:
            answer_lookup(job, std::nullopt, reason);
            break;
        case Kind::Register:
            register_wait_ = REGISTER_RETRY_SEC;
            break;
        case Kind::Upload:
            // This board is held and uploads in general pause as well; max keeps a longer wait
            // that is already running.
            hold(hold_key(job.upload.difficulty, job.upload.board), FAILED_BACKOFF_MSEC);
            upload_wait_ = std::max(upload_wait_, FAILED_UPLOAD_WAIT_SEC);
            break;
    }
}

void SteamLeaderboardTransport::end_job() {
    job_.reset();
    phase_ = Phase::Idle;
}

void SteamLeaderboardTransport::release_ticket() {
    if (ticket_ != 0 && setup_.steam) setup_.steam->cancel_auth_ticket(ticket_);
    // Cleared so that a second release does nothing; the destructor, on_answer() and fail_job()
    // all come through here.
    ticket_ = 0;
}

void SteamLeaderboardTransport::time_out() {
    // A slow ticket or ranking service costs only the current job. A Steam search or download that
    // never answers, or an account change while idle, stops everything.
    if (phase_ == Phase::Ticket || phase_ == Phase::Register || phase_ == Phase::Submit) {
        fail_job("timed out");
        return;
    }
    stall();
}

void SteamLeaderboardTransport::stall() {
    spdlog::warn("SteamLeaderboards: {}", STALLED_STATUS);
    // Set before the answers go out, so a listener that asks again at once is refused straight
    // away instead of queueing a job that would never run.
    stalled_ = true;
    fail_job(STALLED_STATUS);
    if (requested_) {
        const Job read = std::move(*requested_);
        requested_.reset();
        answer_read(read, {}, STALLED_STATUS);
    }
    answer_queue(STALLED_STATUS);
}

}  // namespace game
