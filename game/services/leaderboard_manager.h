// The leaderboard service: the board catalogue, the run handles battles report through, the
// account and publishing rules, the rankings screens' requests, and when the book is saved.
// It composes the record book (LeaderboardBook, "leaderboards_v1.json") and its upload
// rotation (LeaderboardUploads), and owns the ranking link as a child.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/io/user_dir.h"
#include "game/services/leaderboard_book.h"
#include "game/services/leaderboard_transport.h"
#include "game/services/leaderboard_uploads.h"

namespace game {

namespace rift_tide {
class Calendar;
}

class LeaderboardManager;
class LevelManager;
class ProfileManager;

// What a battle holds from its start to its end; the battle and the book both write to it.
struct LeaderboardRun {
    std::string bucket;  // the profile's difficulty bucket, for the account current at the start
    std::string shared;  // the Maelstrom bucket of the same account
    bool rift = false;
    int tide = 0;  // set by the Maelstrom driver
    std::int64_t kills = 0;
    std::int64_t bosses = 0;
    std::int64_t credited_kills = 0;
    std::int64_t credited_bosses = 0;
    bool finished = false;
    std::string run;  // a Maelstrom run's id, else empty

    // A handle that no begin_run made: every operation ignores it.
    bool empty() const { return bucket.empty(); }
};

// The edition and the platform services the book depends on; tests fill them in.
struct LeaderboardPlatform {
    bool debug_build = default_debug_build();
    bool steam = default_steam();
    bool devmenu = default_devmenu();
    // Unix seconds; the system clock when empty.
    std::function<double()> unix_time;
    // Fills the buffer from a secure source; false when it cannot. OpenSSL's when empty.
    std::function<bool(std::span<unsigned char>)> secure_random;
    // Opens a web page in the browser; no page opens when empty.
    std::function<void(const std::string&)> open_url;
    // Makes the ranking link; the offline form when empty.
    std::function<std::unique_ptr<LeaderboardTransport>(LeaderboardManager&)> make_transport;
    // The Maelstrom's tide calendar (it must outlive the manager); no tide runs without one.
    const rift_tide::Calendar* tides = nullptr;

    static bool default_debug_build();
    static bool default_steam();
    static bool default_devmenu();
};

class LeaderboardManager : public engine::Node {
public:
    using Book = LeaderboardBook::Book;

    static constexpr std::string_view SAVE_PATH = LeaderboardBook::SAVE_PATH;
    static constexpr std::string_view SHARED = LeaderboardBook::SHARED;
    static constexpr std::string_view SHARED_NAME = "Maelstrom";
    static constexpr std::string_view TIDE_BOARD = "tide_depth";
    static constexpr std::int64_t RECORD_MAX = LeaderboardBook::RECORD_MAX;
    static constexpr double SAVE_EVERY_SEC = 5.0;
    static constexpr double UPLOAD_SPACING_SEC = LeaderboardUploads::UPLOAD_SPACING_SEC;
    static constexpr const auto& BOARDS = LeaderboardBook::BOARDS;
    static constexpr const auto& MAELSTROM_BOARDS = LeaderboardBook::MAELSTROM_BOARDS;
    static const BoardInfo TIDE_BOARD_TEXT;

    using Platform = LeaderboardPlatform;

    // Reads the book (empty when missing or damaged), sets the account and makes the transport.
    LeaderboardManager(const ProfileManager& profiles, const LevelManager& levels, engine::UserDir dir,
                       Platform platform = {});

    // ---- board catalogue ---------------------------------------------------
    static bool is_tab(std::string_view id);
    static std::string tab_name(std::string_view id);
    // A difficulty's six boards; the Maelstrom's depth, the tide board while a tide runs
    // ("tide_depth", or its own key with steam_keys), and run kills.
    std::vector<std::string> boards_for(std::string_view tab, bool steam_keys = false) const;
    static std::pair<std::string, std::string> board_text(std::string_view board);
    // "tide<whole number>_depth"; the screens' alias "tide_depth" is not one.
    static bool is_tide_key(std::string_view board) { return LeaderboardBook::is_tide_key(board); }
    static std::string tide_board_key(int number) { return LeaderboardBook::tide_board_key(number); }

    std::string bucket(std::string_view difficulty, std::string_view account_id = {}) const;
    // The current account's records on a tab (an empty object when there are none).
    Book values(std::string_view difficulty) const;
    std::int64_t tide_value(int number) const;

    // ---- run handles -------------------------------------------------------
    LeaderboardRun begin_run(bool is_rift);
    // Gives a fresh Maelstrom handle the id of a saved descent (32 hexadecimal digits).
    void resume_run(LeaderboardRun& run, std::string_view saved_id);
    // Counts on the handle only; nothing in the book changes.
    void record_kill(LeaderboardRun& run, bool boss = false);
    // Credits what the handle counted; depth is the Maelstrom waves survived.
    void checkpoint(LeaderboardRun& run, int depth = 0);
    // outcome "victory", "defeat" or "leave"; net_gold is the gold spent less sales and refunds.
    void finish_run(LeaderboardRun& run, std::string_view outcome, std::int64_t net_gold, bool flawless = false);
    // Copies the active profile's Maelstrom best into the current account's depth record,
    // once per profile and account. Such a record has no run id and is never uploaded.
    void carry_rift_best();

    // ---- publishing ----------------------------------------------------------
    bool is_publishable() const;
    // Marks the install for good: nothing of it is published again.
    void mark_tainted(std::string_view reason);
    void use_account(std::string_view id);
    // The next Maelstrom run to register, or empty.
    std::string pending_registration() const;
    void run_registered(std::string_view id);
    // The next upload job in the rotation, or nothing. skip holds "tab/board" keys held back.
    std::optional<UploadJob> pending_upload(std::span<const std::string> skip = {});
    void upload_started();
    void acknowledge(const UploadJob& job);
    std::string status_text() const;

    // ---- requests of the rankings screens --------------------------------------
    void request_board(const std::string& board, const std::string& difficulty, int scope);
    int request_player_profile(std::int64_t player_id, const std::string& difficulty);
    void cancel_player_profile();
    void open_steam_profile(std::int64_t player_id);

    // Writes the book when it has unsaved changes; true when it is on disk.
    bool save_scores();
    // The last write as the game quits.
    void save_on_exit() { save_scores(); }

    const Book& data() const { return book_.data(); }
    const std::string& account() const { return account_; }
    bool has_unsaved_changes() const { return book_.has_unsaved_changes(); }
    LeaderboardTransport& transport() const { return *transport_; }

    engine::Signal<> scores_changed;
    engine::Signal<const std::string&, const std::string&, int, const std::vector<RankingRow>&, const std::string&>
        board_loaded;
    engine::Signal<int, std::int64_t, const std::string&, const std::string&, const std::optional<PlayerStat>&,
                   const std::string&>
        player_stat_loaded;

    // The Maelstrom tide that counts now (a forced one included); 0 when none runs.
    int current_tide_number() const;

protected:
    void process(double dt_sec) override;

private:
    double now() const;
    std::string channel() const { return platform_.debug_build ? "preview" : "release"; }
    std::string mint_run();
    void save_and_announce();

    const ProfileManager& profiles_;
    const LevelManager& levels_;
    Platform platform_;
    LeaderboardBook book_;
    LeaderboardUploads uploads_{book_};
    std::string account_ = "local";
    LeaderboardTransport* transport_ = nullptr;  // a child: lives as long as this node
    double save_clock_sec_ = 0.0;
};

}  // namespace game
