#include "game/services/leaderboard_manager.h"

#include <openssl/rand.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/data/balance.h"
#include "game/data/rift_tide_calendar.h"

namespace game {

using Book = LeaderboardManager::Book;

const std::array<BoardInfo, 6> LeaderboardManager::BOARDS{{
    {"kills", "Total Mobs Killed", "Every enemy defeated, including bosses and reinforcements."},
    {"gold", "Total Gold Spent",
     "Campaign tower and upgrade gold, minus sales and defeat refunds. Rift Shards do not count."},
    {"defeats", "Total Defeats", "Campaign and Maelstrom runs lost. Leaving voluntarily is not a defeat."},
    {"bosses", "Bosses Slain", "Bosses defeated across campaign and Maelstrom runs."},
    {"flawless", "Flawless Victories", "Campaign wins without losing a single life."},
    {"victories", "Total Victories", "Campaign wins, including replays."},
}};

const std::array<BoardInfo, 2> LeaderboardManager::MAELSTROM_BOARDS{{
    {"depth", "Maelstrom Depth", "Highest endless wave fully completed. One ranking for every difficulty."},
    {"run_kills", "Maelstrom Kill Record",
     "Most enemies defeated in a single Maelstrom run. One ranking for every difficulty."},
}};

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

// A number from the file as a whole record: fractions cut, held inside 0 … RECORD_MAX.
std::optional<std::int64_t> whole_record(const Book& v) {
    if (!v.is_number()) return std::nullopt;
    if (v.is_number_unsigned()) return std::min<std::uint64_t>(v.get<std::uint64_t>(), LeaderboardManager::RECORD_MAX);
    if (v.is_number_integer()) return std::clamp<std::int64_t>(v.get<std::int64_t>(), 0, LeaderboardManager::RECORD_MAX);
    const double d = v.get<double>();
    if (std::isnan(d)) return std::nullopt;
    return static_cast<std::int64_t>(std::clamp(std::trunc(d), 0.0, static_cast<double>(LeaderboardManager::RECORD_MAX)));
}

std::int64_t record_of(const Book& part, const std::string& board) {
    if (!part.is_object()) return 0;
    const auto it = part.find(board);
    return it == part.end() ? 0 : whole_record(*it).value_or(0);
}

// Keeps the entries of an object part whose value passes keep (rewritten by it).
template <class Keep>
Book clean_part(const Book& part, Keep keep) {
    Book out = Book::object();
    if (!part.is_object()) return out;
    for (auto it = part.begin(); it != part.end(); ++it)
        if (auto v = keep(it.value())) out[it.key()] = std::move(*v);
    return out;
}

std::optional<Book> as_record(const Book& v) {
    auto n = whole_record(v);
    return n ? std::optional<Book>(*n) : std::nullopt;
}

// A bucket read from the file: each part of the wrong type starts again empty.
Book clean_bucket(const Book& in) {
    Book out = Book::object();
    out["scores"] = clean_part(in.contains("scores") ? in["scores"] : Book(), as_record);
    out["sent"] = clean_part(in.contains("sent") ? in["sent"] : Book(), as_record);
    if (in.contains("runs"))
        out["runs"] = clean_part(in["runs"], [](const Book& v) { return v.is_string() ? std::optional<Book>(v) : std::nullopt; });
    if (in.contains("carried")) out["carried"] = clean_part(in["carried"], as_record);
    return out;
}

bool is_hex_id(std::string_view id) {
    if (id.size() != 2 * RUN_ID_BYTES) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string utc_stamp(double unix_sec) {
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

LeaderboardManager::LeaderboardManager(const ProfileManager& profiles, const LevelManager& levels,
                                       engine::UserDir dir, Platform platform)
    : engine::Node("LeaderboardManager"),
      profiles_(profiles),
      levels_(levels),
      dir_(std::move(dir)),
      platform_(std::move(platform)) {
    // Runs while the game is paused, on real time, so a change waits about 5 s at any battle speed.
    set_process_mode(engine::ProcessMode::Always);
    set_real_time(true);
    load();
    if (!platform_.debug_build && platform_.steam)
        if (auto it = data_.find("last_account"); it != data_.end() && !it->get<std::string>().empty())
            account_ = it->get<std::string>();
    std::unique_ptr<LeaderboardTransport> link;
    if (platform_.make_transport) link = platform_.make_transport(*this);
    if (!link) link = std::make_unique<OfflineLeaderboardTransport>(*this);
    transport_ = &static_cast<LeaderboardTransport&>(add_child_node(std::move(link)));
}

// ---- file ----------------------------------------------------------------------

void LeaderboardManager::load() {
    data_ = Book::object();
    if (!dir_.exists(SAVE_PATH)) return;
    const auto text = dir_.read(SAVE_PATH);
    Book parsed = text ? Book::parse(*text, nullptr, false) : Book(nlohmann::detail::value_t::discarded);
    if (parsed.is_discarded() || !parsed.is_object()) {
        const std::string bad = std::string(SAVE_PATH) + ".bad";
        const bool kept = text && dir_.write_atomic(bad, *text);
        spdlog::warn("LeaderboardManager: {} could not be read; starting from an empty book{}", SAVE_PATH,
                     kept ? " (kept a copy as " + bad + ")" : std::string());
        return;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const std::string& key = it.key();
        const Book& value = it.value();
        if (key == "tainted") {
            data_[key] = value;
        } else if (key == "last_account") {
            if (value.is_string()) data_[key] = value;
        } else if (key == "next_upload_at") {
            if (value.is_number() && std::isfinite(value.get<double>())) data_[key] = value.get<double>();
        } else if (key == "runs") {
            if (value.is_object())
                data_[key] = clean_part(value, [](const Book& v) { return v.is_object() ? std::optional<Book>(v) : std::nullopt; });
        } else if (value.is_object()) {
            data_[key] = clean_bucket(value);
        }
    }
}

bool LeaderboardManager::save_scores() {
    if (!dirty_) return true;
    save_clock_sec_ = 0.0;
    const std::string text = data_.dump(1, ' ', false, Book::error_handler_t::replace);
    if (!dir_.write_atomic(SAVE_PATH, text)) {
        spdlog::warn("Could not save leaderboard records; will retry.");
        return false;
    }
    dirty_ = false;
    return true;
}

void LeaderboardManager::process(double dt_sec) {
    save_clock_sec_ += dt_sec;
    if (dirty_ && save_clock_sec_ >= SAVE_EVERY_SEC) save_scores();
}

double LeaderboardManager::now() const {
    if (platform_.unix_time) return platform_.unix_time();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void LeaderboardManager::save_and_announce() {
    dirty_ = true;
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
    if (const int tide = current_tide(platform_); tide > 0)
        out.push_back(steam_keys ? tide_board_key(tide) : std::string(TIDE_BOARD));
    out.emplace_back(MAELSTROM_BOARDS[1].board);
    return out;
}

std::pair<std::string, std::string> LeaderboardManager::board_text(std::string_view board) {
    if (board == TIDE_BOARD || is_tide_key(board))
        return {std::string(TIDE_BOARD_TEXT.title), std::string(TIDE_BOARD_TEXT.description)};
    for (const auto* table : {BOARDS.data(), MAELSTROM_BOARDS.data()}) {
        const std::size_t n = table == BOARDS.data() ? BOARDS.size() : MAELSTROM_BOARDS.size();
        for (std::size_t i = 0; i < n; ++i)
            if (table[i].board == board) return {std::string(table[i].title), std::string(table[i].description)};
    }
    return {std::string(board), std::string()};
}

bool LeaderboardManager::is_tide_key(std::string_view board) {
    constexpr std::string_view HEAD = "tide";
    constexpr std::string_view TAIL = "_depth";
    if (board.size() <= HEAD.size() + TAIL.size() || !board.starts_with(HEAD) || !board.ends_with(TAIL)) return false;
    std::string_view middle = board.substr(HEAD.size(), board.size() - HEAD.size() - TAIL.size());
    if (middle.front() == '+' || middle.front() == '-') middle.remove_prefix(1);
    return !middle.empty() && std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string LeaderboardManager::tide_board_key(int number) { return "tide" + std::to_string(number) + "_depth"; }

std::string LeaderboardManager::bucket(std::string_view difficulty, std::string_view account_id) const {
    return channel() + "/" + std::string(account_id.empty() ? std::string_view(account_) : account_id) + "/" +
           std::string(difficulty);
}

Book LeaderboardManager::values(std::string_view difficulty) const {
    const auto it = data_.find(bucket(difficulty));
    if (it == data_.end() || !it->is_object() || !it->contains("scores")) return Book::object();
    return (*it)["scores"];
}

std::int64_t LeaderboardManager::tide_value(int number) const {
    return record_of(values(SHARED), tide_board_key(number));
}

// ---- records ---------------------------------------------------------------------

Book& LeaderboardManager::bucket_object(const std::string& key) {
    Book& b = data_[key];
    if (!b.is_object()) b = Book::object();
    if (!b.contains("scores")) b["scores"] = Book::object();
    if (!b.contains("sent")) b["sent"] = Book::object();
    return b;
}

void LeaderboardManager::raise(const std::string& key, const std::string& board, std::int64_t value,
                               const std::string& run_id) {
    Book& b = bucket_object(key);
    value = std::clamp<std::int64_t>(value, 0, RECORD_MAX);
    if (value <= record_of(b["scores"], board)) return;
    b["scores"][board] = value;
    if (run_id.empty()) {
        if (b.contains("runs")) b["runs"].erase(board);
    } else {
        b["runs"][board] = run_id;
    }
    dirty_ = true;
}

void LeaderboardManager::add(const std::string& key, const std::string& board, std::int64_t amount) {
    if (amount <= 0) return;
    const std::int64_t record = record_of(bucket_object(key)["scores"], board);
    raise(key, board, amount >= RECORD_MAX - record ? RECORD_MAX : record + amount);
}

// ---- run handles ---------------------------------------------------------------------

std::string LeaderboardManager::mint_run() {
    std::array<unsigned char, RUN_ID_BYTES> bytes{};
    const bool ok = platform_.secure_random ? platform_.secure_random(bytes)
                                            : RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
    if (!ok) {
        // Without a secure id the run still counts on this device; it is never registered.
        spdlog::warn("LeaderboardManager: no secure random bytes for a run id; the run stays local");
        return {};
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    id.reserve(2 * bytes.size());
    for (unsigned char byte : bytes) {
        id += HEX[byte >> 4];
        id += HEX[byte & 0x0f];
    }
    return id;
}

LeaderboardRun LeaderboardManager::begin_run(bool is_rift) {
    if (is_rift) carry_rift_best();
    LeaderboardRun run;
    run.bucket = bucket(profiles_.difficulty());
    run.shared = bucket(SHARED);
    run.rift = is_rift;
    if (is_rift) {
        run.run = mint_run();
        if (!run.run.empty()) {
            data_["runs"][run.run] = {{"registered", false}, {"at", now()}};
            dirty_ = true;
        }
    }
    return run;
}

void LeaderboardManager::resume_run(LeaderboardRun& run, std::string_view saved_id) {
    if (run.empty() || !is_hex_id(saved_id)) return;
    const std::string id(saved_id);
    if (!run.run.empty() && run.run != id) settle_run(run.run);
    Book& runs = data_["runs"];
    if (!runs.is_object()) runs = Book::object();
    if (!runs.contains(id)) runs[id] = {{"registered", false}, {"at", now()}};
    run.run = id;
    dirty_ = true;
}

void LeaderboardManager::record_kill(LeaderboardRun& run, bool boss) {
    if (run.empty() || run.finished) return;
    ++run.kills;
    if (boss) ++run.bosses;
}

void LeaderboardManager::checkpoint(LeaderboardRun& run, int depth) {
    if (run.empty() || run.finished) return;
    add(run.bucket, "kills", run.kills - run.credited_kills);
    add(run.bucket, "bosses", run.bosses - run.credited_bosses);
    run.credited_kills = run.kills;
    run.credited_bosses = run.bosses;
    if (run.rift) {
        std::string shared = run.shared;
        if (shared.empty()) shared = run.bucket.substr(0, run.bucket.rfind('/') + 1) + std::string(SHARED);
        raise(shared, "depth", depth, run.run);
        raise(shared, "run_kills", run.kills, run.run);
        // A tide's board stops rising once the tide has turned.
        if (run.tide > 0 && run.tide == current_tide(platform_))
            raise(shared, tide_board_key(run.tide), depth, run.run);
    }
    save_and_announce();
}

void LeaderboardManager::finish_run(LeaderboardRun& run, std::string_view outcome, std::int64_t net_gold,
                                    bool flawless) {
    if (run.empty() || run.finished) return;
    checkpoint(run, 0);
    run.finished = true;
    if (!run.run.empty()) settle_run(run.run);
    add(run.bucket, "gold", std::max<std::int64_t>(0, net_gold));
    if (outcome == "defeat") {
        add(run.bucket, "defeats", 1);
    } else if (outcome == "victory" && !run.rift) {
        add(run.bucket, "victories", 1);
        if (flawless) add(run.bucket, "flawless", 1);
    }
    save_and_announce();
}

void LeaderboardManager::settle_run(const std::string& id) {
    if (auto it = data_.find("runs"); it != data_.end() && it->is_object() && it->contains(id)) {
        it->erase(id);
        dirty_ = true;
    }
}

void LeaderboardManager::carry_rift_best() {
    Book& b = bucket_object(bucket(SHARED));
    const std::string slot = std::to_string(profiles_.active_profile());
    if (b.contains("carried") && b["carried"].is_object() && b["carried"].contains(slot)) return;
    const std::int64_t best = std::max(0, levels_.rift_best_wave);
    b["carried"][slot] = best;
    dirty_ = true;
    raise(bucket(SHARED), "depth", best);
    save_scores();
}

// ---- publishing ------------------------------------------------------------------------

bool LeaderboardManager::is_publishable() const {
    return !platform_.debug_build && !platform_.devmenu && !data_.contains("tainted");
}

void LeaderboardManager::mark_tainted(std::string_view reason) {
    if (data_.contains("tainted")) return;
    data_["tainted"] = {{"reason", std::string(reason)}, {"at", utc_stamp(now())}};
    save_and_announce();
}

void LeaderboardManager::use_account(std::string_view id) {
    account_ = std::string(id);
    data_["last_account"] = account_;
    dirty_ = true;
    save_scores();
    carry_rift_best();
    scores_changed.emit();
}

std::string LeaderboardManager::pending_registration() const {
    if (!is_publishable() || account_ == "local") return {};
    const auto runs = data_.find("runs");
    if (runs == data_.end() || !runs->is_object()) return {};
    for (auto it = runs->begin(); it != runs->end(); ++it) {
        const Book& entry = it.value();
        const auto reg = entry.find("registered");
        if (reg == entry.end() || !reg->is_boolean() || !reg->get<bool>()) return it.key();
    }
    return {};
}

void LeaderboardManager::run_registered(std::string_view id) {
    const auto runs = data_.find("runs");
    if (runs == data_.end() || !runs->is_object() || !runs->contains(id)) return;
    (*runs)[std::string(id)]["registered"] = true;
    dirty_ = true;
    save_scores();
}

std::optional<UploadJob> LeaderboardManager::pending_upload(std::span<const std::string> skip) {
    if (!is_publishable() || account_ == "local") return std::nullopt;
    if (const auto it = data_.find("next_upload_at"); it != data_.end() && it->is_number() && now() < it->get<double>())
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> candidates;
    for (std::string_view difficulty : balance::DIFFICULTY_ORDER)
        for (const BoardInfo& b : BOARDS) candidates.emplace_back(difficulty, b.board);
    for (const BoardInfo& b : MAELSTROM_BOARDS) candidates.emplace_back(SHARED, b.board);
    // Only the calendar's tide is published; a tide forced for testing is not.
    if (const int tide = calendar_tide(platform_); tide > 0) candidates.emplace_back(SHARED, tide_board_key(tide));

    for (std::size_t step = 0; step < candidates.size(); ++step) {
        const std::size_t index = (upload_cursor_ + step) % candidates.size();
        const auto& [tab, board] = candidates[index];
        if (std::find(skip.begin(), skip.end(), tab + "/" + board) != skip.end()) continue;
        const std::string key = bucket(tab);
        const auto found = data_.find(key);
        if (found == data_.end() || !found->is_object()) continue;
        const Book& b = *found;
        const std::int64_t score = record_of(b.value("scores", Book::object()), board);
        if (score <= record_of(b.value("sent", Book::object()), board)) continue;
        const Book runs = b.value("runs", Book::object());
        const bool has_run = runs.is_object() && runs.contains(board) && runs[board].is_string();
        if (tab == SHARED && !has_run) continue;
        upload_cursor_ = index + 1;
        return UploadJob{board, tab, key, score, "upload", has_run ? runs[board].get<std::string>() : std::string()};
    }
    return std::nullopt;
}

void LeaderboardManager::upload_started() {
    data_["next_upload_at"] = now() + UPLOAD_SPACING_SEC;
    dirty_ = true;
    save_scores();
}

void LeaderboardManager::acknowledge(const UploadJob& job) {
    Book& b = bucket_object(job.bucket);
    b["sent"][job.board] = std::max(record_of(b["sent"], job.board), std::clamp<std::int64_t>(job.score, 0, RECORD_MAX));
    dirty_ = true;
    save_scores();
}

std::string LeaderboardManager::status_text() const {
    if (platform_.debug_build) return PREVIEW_STATUS;
    if (!is_publishable()) return TAINTED_STATUS;
    return transport_->status_text();
}

// ---- requests ----------------------------------------------------------------------------

void LeaderboardManager::request_board(const std::string& board, const std::string& difficulty, int scope) {
    if (!is_tab(difficulty) || scope < 0 || scope > 2) return;
    if (board == TIDE_BOARD) {
        const int tide = current_tide(platform_);
        if (tide <= 0) {
            board_loaded.emit(board, difficulty, scope, {}, "The Tides have not begun.");
            return;
        }
        transport_->request_board(tide_board_key(tide), std::string(SHARED), scope, board, difficulty);
        return;
    }
    const bool known = difficulty == SHARED
                           ? std::any_of(MAELSTROM_BOARDS.begin(), MAELSTROM_BOARDS.end(),
                                         [&](const BoardInfo& b) { return b.board == board; })
                           : std::any_of(BOARDS.begin(), BOARDS.end(), [&](const BoardInfo& b) { return b.board == board; });
    if (!known) return;
    transport_->request_board(board, difficulty, scope);
}

int LeaderboardManager::request_player_profile(std::int64_t player_id, const std::string& difficulty) {
    return transport_->request_player_profile(player_id, difficulty);
}

void LeaderboardManager::cancel_player_profile() { transport_->cancel_player_profile(); }

void LeaderboardManager::open_steam_profile(std::int64_t player_id) {
    if (player_id <= 0) return;
    const auto id = static_cast<std::uint64_t>(player_id);
    if (transport_->online() && transport_->overlay_enabled()) {
        transport_->activate_overlay_to_user(id);
        return;
    }
    if (platform_.open_url) platform_.open_url("https://steamcommunity.com/profiles/" + std::to_string(id));
}

}  // namespace game
