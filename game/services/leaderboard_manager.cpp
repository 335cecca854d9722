/*
 * Follows each run from start to end, turns its counts into records in the book, and decides what
 * may be published. A run goes through begin_run(), then record_kill() and checkpoint() as it is
 * played, then finish_run(); the LeaderboardRun handle carries its counts and the buckets they go
 * to. Changes are written at once by the calls that save, and otherwise by process() on a timer.
 * Registration and upload work is handed out only for a publishable install with an account other
 * than "local". Board and profile requests pass to the transport, a child node made in the
 * constructor.
 */
#include "game/services/leaderboard_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/io/os_services.h"
#include "game/data/balance.h"
#include "game/data/rift_tide.h"
#include "game/data/rift_tide_calendar.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"

namespace game {

using Book = LeaderboardManager::Book;

const BoardInfo LeaderboardManager::TIDE_BOARD_TEXT{
    "tide_depth", "Tide Depth",
    "Deepest Maelstrom wave this Tide. One ranking for every difficulty, and it starts over when the tide turns."};

namespace {

// The tide that counts now, and the calendar's own (a forced tide is never published).
int current_tide(const LeaderboardPlatform& p) { return p.tides ? p.tides->current_number() : 0; }
int calendar_tide(const LeaderboardPlatform& p) { return p.tides ? p.tides->calendar_number() : 0; }

constexpr const char* PREVIEW_STATUS =
    "Development preview \u2014 records stay on this device and are never published.";
constexpr const char* TAINTED_STATUS =
    "Developer tools were used on this install \u2014 records stay on this device and are never published.";
constexpr std::size_t RUN_ID_BYTES = 16;

// Accepts 32 hex digits, two for each byte. Upper case passes as well, although mint_run() writes
// lower case.
bool is_hex_id(std::string_view id) {
    if (id.size() != 2 * RUN_ID_BYTES) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string utc_stamp(double unix_sec) {
    // Floored because a plain cast rounds towards zero: -0.5 has to fall in the second before
    // 1970, not in its first. The result is UTC but carries no zone suffix.
    const std::time_t t = static_cast<std::time_t>(std::floor(unix_sec));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

}  // namespace

bool LeaderboardPlatform::default_debug_build() {
#ifdef GLOAMRIDE_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}
bool LeaderboardPlatform::default_steam() { return GLOAMRIDE_FEATURE_STEAM != 0; }
bool LeaderboardPlatform::default_devmenu() { return GLOAMRIDE_FEATURE_DEVMENU != 0; }

LeaderboardManager::LeaderboardManager(const ProfileManager& profiles, const LevelManager& levels, engine::UserDir dir,
                                       Platform platform)
    : engine::Node("LeaderboardManager"),
      profiles_(profiles),
      levels_(levels),
      platform_(std::move(platform)),
      book_(std::move(dir)) {
    // Runs while the game is paused, on real time, so a change waits about 5 s at any battle speed.
    set_process_mode(engine::ProcessMode::Always);
    // Together with the process mode this makes dt_sec in process() count real seconds.
    set_real_time(true);
    book_.load();
    // The last account is known only once the book is loaded. It is taken up before the transport
    // is made, so records go to its bucket from the start, even while the transport is offline.
    if (!platform_.debug_build && platform_.steam)
        if (std::string last = book_.last_account(); !last.empty()) account_ = std::move(last);
    std::unique_ptr<LeaderboardTransport> link;
    // The factory may be unset or return null; the offline transport then stands in, so transport_
    // is set in either case. The node tree owns the link, and transport_ only points to it.
    if (platform_.make_transport) link = platform_.make_transport(*this);
    if (!link) link = std::make_unique<OfflineLeaderboardTransport>(*this);
    transport_ = &static_cast<LeaderboardTransport&>(add_child_node(std::move(link)));
}

// ---- saving ------------------------------------------------------------------------

bool LeaderboardManager::save_scores() {
    if (!book_.has_unsaved_changes()) return true;
    // Reset before the attempt, so a failed save is tried again after SAVE_EVERY_SEC and not on
    // each frame.
    save_clock_sec_ = 0.0;
    return book_.save();
}

void LeaderboardManager::process(double dt_sec) {
    // The clock also runs while there is nothing to save, so a change after a quiet stretch is
    // written at the next call.
    save_clock_sec_ += dt_sec;
    if (book_.has_unsaved_changes() && save_clock_sec_ >= SAVE_EVERY_SEC) save_scores();
}

double LeaderboardManager::now() const {
    if (platform_.unix_time) return platform_.unix_time();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void LeaderboardManager::save_and_announce() {
    // Marks the book dirty so that save_scores() writes even when no record rose. The signal comes
    // last, when listeners can read the new values.
    book_.touch();
    save_scores();
    scores_changed.emit();
}

// ---- catalogue -----------------------------------------------------------------

bool LeaderboardManager::is_tab(std::string_view id) { return id == SHARED || balance::is_difficulty(id); }

std::string LeaderboardManager::tab_name(std::string_view id) {
    return id == SHARED ? std::string(SHARED_NAME) : balance::difficulty_name(id);
}

std::vector<std::string> LeaderboardManager::boards_for(std::string_view tab, bool steam_keys) const {
    std::vector<std::string> out;
    if (tab != SHARED) {
        for (const BoardInfo& b : BOARDS) out.emplace_back(b.board);
        return out;
    }
    out.emplace_back(MAELSTROM_BOARDS[0].board);
    // The tide's board sits between depth and run kills, and only while a tide counts. For tide 7
    // it is "tide7_depth" with steam_keys, and otherwise the fixed TIDE_BOARD name, the same for
    // each tide.
    if (const int tide = current_tide(platform_); tide > 0)
        out.push_back(steam_keys ? tide_board_key(tide) : std::string(TIDE_BOARD));
    out.emplace_back(MAELSTROM_BOARDS[1].board);
    return out;
}

std::pair<std::string, std::string> LeaderboardManager::board_text(std::string_view board) {
    // Numbered tide keys are in neither table, so they are matched first and share one text. A key
    // unknown everywhere comes back as its own title with no description.
    if (board == TIDE_BOARD || is_tide_key(board))
        return {std::string(TIDE_BOARD_TEXT.title), std::string(TIDE_BOARD_TEXT.description)};
    for (const auto* table : {BOARDS.data(), MAELSTROM_BOARDS.data()}) {
        const std::size_t n = table == BOARDS.data() ? BOARDS.size() : MAELSTROM_BOARDS.size();
        for (std::size_t i = 0; i < n; ++i)
            if (table[i].board == board) return {std::string(table[i].title), std::string(table[i].description)};
    }
    return {std::string(board), std::string()};
}

// The key is channel/account/tab, and an empty account_id means the current account. checkpoint()
// and pending_upload() rely on this order of the parts.
std::string LeaderboardManager::bucket(std::string_view difficulty, std::string_view account_id) const {
    return channel() + "/" + std::string(account_id.empty() ? std::string_view(account_) : account_id) + "/" +
           std::string(difficulty);
}

Book LeaderboardManager::values(std::string_view difficulty) const { return book_.scores(bucket(difficulty)); }

std::int64_t LeaderboardManager::tide_value(int number) const {
    return LeaderboardBook::record_of(values(SHARED), tide_board_key(number));
}

// ---- run handles ---------------------------------------------------------------------

std::string LeaderboardManager::mint_run() {
    std::array<unsigned char, RUN_ID_BYTES> bytes{};
    const bool ok = platform_.secure_random ? platform_.secure_random(bytes) : engine::fill_secure_random(bytes);
    if (!ok) {
        // Without a secure id the run still counts on this device; it is never registered.
        spdlog::warn("LeaderboardManager: no secure random bytes for a run id; the run stays local");
        return {};
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    id.reserve(2 * bytes.size());
    for (unsigned char byte : bytes) {
        // High half first: the byte 0xa3 becomes "a3". The 16 bytes give the 32 digits is_hex_id()
        // asks for when the run is resumed.
        id += HEX[byte >> 4];
        id += HEX[byte & 0x0f];
    }
    return id;
}

LeaderboardRun LeaderboardManager::begin_run(bool is_rift) {
    // Brings in the profile's earlier best before the run can raise the depth itself; slots
    // already carried are skipped.
    if (is_rift) carry_rift_best();
    LeaderboardRun run;
    run.bucket = bucket(profiles_.difficulty());
    run.shared = bucket(SHARED);
    run.rift = is_rift;
    if (is_rift) {
        run.run = mint_run();
        // Listing only marks the book dirty; the write comes with the next save.
        if (!run.run.empty()) book_.list_run(run.run, now());
    }
    return run;
}

void LeaderboardManager::resume_run(LeaderboardRun& run, std::string_view saved_id) {
    if (run.empty() || !is_hex_id(saved_id)) return;
    const std::string id(saved_id);
    // begin_run() may have minted a new id for this handle. It is taken off the list, or it would
    // stay there as a run that never ends. When the saved id is the same, there is nothing to
    // drop.
    if (!run.run.empty() && run.run != id) book_.settle_run(run.run);
    book_.list_run(id, now());
    run.run = id;
}

void LeaderboardManager::record_kill(LeaderboardRun& run, bool boss) {
    if (run.empty() || run.finished) return;
    ++run.kills;
    if (boss) ++run.bosses;
}

void LeaderboardManager::checkpoint(LeaderboardRun& run, int depth) {
    if (run.empty() || run.finished) return;
    // Adds only what came since the last checkpoint, so calling this often counts no kill twice:
    // with 30 kills and 25 credited it adds 5, and a second call adds 0, which add() ignores.
    book_.add(run.bucket, "kills", run.kills - run.credited_kills);
    book_.add(run.bucket, "bosses", run.bosses - run.credited_bosses);
    run.credited_kills = run.kills;
    run.credited_bosses = run.bosses;
    if (run.rift) {
        std::string shared = run.shared;
        // A handle without a shared bucket gets it from its own: everything up to the last slash
        // is kept and the tab replaced, so "a/b/hard" becomes "a/b/maelstrom".
        if (shared.empty()) shared = run.bucket.substr(0, run.bucket.rfind('/') + 1) + std::string(SHARED);
        book_.raise(shared, "depth", depth, run.run);
        book_.raise(shared, "run_kills", run.kills, run.run);
        // A tide's board stops rising once the tide has turned.
        if (run.tide > 0 && run.tide == current_tide(platform_))
            book_.raise(shared, tide_board_key(run.tide), depth, run.run);
    }
    save_and_announce();
}

void LeaderboardManager::finish_run(LeaderboardRun& run, std::string_view outcome, std::int64_t net_gold,
                                    bool flawless) {
    if (run.empty() || run.finished) return;
    // Credits the remaining kills. It must come before finished is set, since checkpoint() ignores
    // a finished run; depth 0 cannot raise a record, so the last real checkpoint decides the
    // depth.
    checkpoint(run, 0);
    run.finished = true;
    if (!run.run.empty()) book_.settle_run(run.run);
    // A run that got back more gold than it spent adds nothing, as the total must not fall.
    book_.add(run.bucket, "gold", std::max<std::int64_t>(0, net_gold));
    // Other outcomes, such as leaving, count neither way, but their kills and gold are kept. A
    // victory counts only outside a rift.
    if (outcome == "defeat") {
        book_.add(run.bucket, "defeats", 1);
    } else if (outcome == "victory" && !run.rift) {
        book_.add(run.bucket, "victories", 1);
        if (flawless) book_.add(run.bucket, "flawless", 1);
    }
    save_and_announce();
}

void LeaderboardManager::carry_rift_best() {
    const std::string slot = std::to_string(profiles_.active_profile());
    // Saved at once when the slot is new, so that the mark which prevents a second carry reaches
    // the disk with the record.
    if (book_.carry(bucket(SHARED), slot, std::max(0, levels_.rift_best_wave))) save_scores();
}

// ---- publishing ------------------------------------------------------------------------

bool LeaderboardManager::is_publishable() const {
    return !platform_.debug_build && !platform_.devmenu && !book_.tainted();
}

void LeaderboardManager::mark_tainted(std::string_view reason) {
    if (book_.tainted()) return;
    book_.taint(reason, utc_stamp(now()));
    save_and_announce();
}

// account_ changes first because carry_rift_best() builds its bucket from it: the active slot's
// best goes to the new account. The signal is sent even when no record changed, since the values
// shown now belong to another bucket.
void LeaderboardManager::use_account(std::string_view id) {
    account_ = std::string(id);
    book_.set_last_account(account_);
    save_scores();
    carry_rift_best();
    scores_changed.emit();
}

std::string LeaderboardManager::pending_registration() const {
    // Records under "local" belong to no online account, so they are held back even on a
    // publishable install.
    if (!is_publishable() || account_ == "local") return {};
    return uploads_.pending_registration();
}

void LeaderboardManager::run_registered(std::string_view id) {
    if (uploads_.run_registered(id)) save_scores();
}

std::optional<UploadJob> LeaderboardManager::pending_upload(std::span<const std::string> skip) {
    if (!is_publishable() || account_ == "local") return std::nullopt;
    return uploads_.pending_upload(now(), channel() + "/" + account_ + "/", skip, calendar_tide(platform_));
}

void LeaderboardManager::upload_started() {
    uploads_.upload_started(now());
    save_scores();
}

void LeaderboardManager::acknowledge(const UploadJob& job) {
    uploads_.acknowledge(job);
    save_scores();
}

std::string LeaderboardManager::status_text() const {
    // Asked first because a debug build is not publishable either and would otherwise get the text
    // about developer tools. A build with the developer menu gets that text even without a taint
    // mark.
    if (platform_.debug_build) return PREVIEW_STATUS;
    if (!is_publishable()) return TAINTED_STATUS;
    return transport_->status_text();
}

// ---- requests ----------------------------------------------------------------------------

void LeaderboardManager::request_board(const std::string& board, const std::string& difficulty, int scope) {
    if (!is_tab(difficulty) || scope < 0 || scope > 2) return;
    if (board == TIDE_BOARD) {
        const int tide = current_tide(platform_);
        // Answered here with an empty list and a message, so the screen that asked is not left
        // waiting.
        if (tide <= 0) {
            board_loaded.emit(board, difficulty, scope, {}, "The Tides have not begun.");
            return;
        }
        // The transport gets the numbered key on the shared tab, plus the board and tab that were
        // asked for, which differ from those it looks up.
        transport_->request_board(tide_board_key(tide), std::string(SHARED), scope, board, difficulty);
        return;
    }
    // A board must belong to the tab it is asked on: "kills" on the shared tab is dropped without
    // a reply, and so is a numbered tide key, which has to be asked for as TIDE_BOARD.
    const bool known = difficulty == SHARED ? std::any_of(MAELSTROM_BOARDS.begin(), MAELSTROM_BOARDS.end(),
                                                          [&](const BoardInfo& b) { return b.board == board; })
                                            : std::any_of(BOARDS.begin(), BOARDS.end(),
                                                          [&](const BoardInfo& b) { return b.board == board; });
    if (!known) return;
    transport_->request_board(board, difficulty, scope);
}

int LeaderboardManager::request_player_profile(std::int64_t player_id, const std::string& difficulty) {
    return transport_->request_player_profile(player_id, difficulty);
}

void LeaderboardManager::cancel_player_profile() { transport_->cancel_player_profile(); }

void LeaderboardManager::open_steam_profile(std::int64_t player_id) {
    // Ids come in signed; zero and negative ones are refused before the cast, which would turn -1
    // into a huge id.
    if (player_id <= 0) return;
    const auto id = static_cast<std::uint64_t>(player_id);
    // The overlay needs both a connection and to be enabled; failing either, the profile opens as
    // a web page if the platform can open one.
    if (transport_->online() && transport_->overlay_enabled()) {
        transport_->activate_overlay_to_user(id);
        return;
    }
    if (platform_.open_url) platform_.open_url("https://steamcommunity.com/profiles/" + std::to_string(id));
}

int LeaderboardManager::current_tide_number() const { return current_tide(platform_); }

}  // namespace game
