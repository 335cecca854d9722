// The device's leaderboard record book, "leaderboards_v1.json": for each bucket (build
// channel / account / tab) the records, which only rise and stop at RECORD_MAX, the run that
// set each, what was sent and the Maelstrom bests carried in; beside them the runs in
// progress, the last account and the taint mark. It is read through the shared store reader
// with the file's key order kept, and written whole and atomically.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/io/user_dir.h"

namespace game {

struct BoardInfo {
    std::string_view board;
    std::string_view title;
    std::string_view description;
};

class LeaderboardBook {
public:
    using Book = nlohmann::ordered_json;

    static constexpr std::string_view SAVE_PATH = "leaderboards_v1.json";
    static constexpr std::string_view SHARED = "maelstrom";
    static constexpr std::int64_t RECORD_MAX = 2147483647;

    // The boards of every difficulty tab, and those of the Maelstrom tab.
    static constexpr std::array<BoardInfo, 6> BOARDS{{
        {"kills", "Total Mobs Killed", "Every enemy defeated, including bosses and reinforcements."},
        {"gold", "Total Gold Spent",
         "Campaign tower and upgrade gold, minus sales and defeat refunds. Rift Shards do not count."},
        {"defeats", "Total Defeats", "Campaign and Maelstrom runs lost. Leaving voluntarily is not a defeat."},
        {"bosses", "Bosses Slain", "Bosses defeated across campaign and Maelstrom runs."},
        {"flawless", "Flawless Victories", "Campaign wins without losing a single life."},
        {"victories", "Total Victories", "Campaign wins, including replays."},
    }};
    static constexpr std::array<BoardInfo, 2> MAELSTROM_BOARDS{{
        {"depth", "Maelstrom Depth", "Highest endless wave fully completed. One ranking for every difficulty."},
        {"run_kills", "Maelstrom Kill Record",
         "Most enemies defeated in a single Maelstrom run. One ranking for every difficulty."},
    }};

    // "tide<whole number>_depth": a tide's own board on the Maelstrom tab.
    static bool is_tide_key(std::string_view board);
    static std::string tide_board_key(int number);

    explicit LeaderboardBook(engine::UserDir dir);

    // Forgets the book and reads the file: empty when it is missing, and when it is damaged
    // (then kept as "<file>.bad"). Each member of the wrong type counts as absent.
    void load();
    // Writes the whole book; false, with a warning and the changes still unsaved, on failure.
    bool save();
    bool has_unsaved_changes() const { return dirty_; }
    // Marks a change made through data().
    void touch() { dirty_ = true; }

    const Book& data() const { return data_; }
    Book& data() { return data_; }

    // A record of a part ("scores", "sent", …) of a bucket; 0 when absent.
    static std::int64_t record_of(const Book& part, const std::string& board);
    // The bucket, made with empty "scores" and "sent" when missing.
    Book& bucket(const std::string& key);
    // A bucket's records (an empty object when there are none).
    Book scores(const std::string& key) const;

    // Raises a record to value (clamped into 0 … RECORD_MAX) and notes the run that set it;
    // a lower value changes nothing.
    void raise(const std::string& key, const std::string& board, std::int64_t value, const std::string& run_id = {});
    // Adds to a record, stopping at RECORD_MAX.
    void add(const std::string& key, const std::string& board, std::int64_t amount);

    // Lists a run in progress (not yet registered) unless it is listed already.
    void list_run(const std::string& id, double at);
    void settle_run(const std::string& id);

    // Copies a profile slot's Maelstrom best into a bucket's depth, once per slot; false when
    // that slot was carried before.
    bool carry(const std::string& key, const std::string& slot, std::int64_t best);

    bool tainted() const { return data_.contains("tainted"); }
    void taint(std::string_view reason, const std::string& stamp);
    // The account last used, or empty.
    std::string last_account() const;
    void set_last_account(const std::string& id);

private:
    engine::UserDir dir_;
    Book data_ = Book::object();
    bool dirty_ = false;
};

}  // namespace game
