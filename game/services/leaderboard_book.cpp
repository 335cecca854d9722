/*
 * Keeps the record book in memory as one JSON object shaped like its file, and marks it dirty on
 * changes so that the owner knows when to save. load() moves the members that pass its type checks
 * into a fresh object. add() and carry() work out a value and end in raise(), which holds the
 * clamp and the rule that a record only rises. save() clears the dirty mark only after a
 * successful write, so a failed one can be tried again.
 */
#include "game/services/leaderboard_book.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/io/json_store.h"

namespace game {

using Book = LeaderboardBook::Book;

namespace {

std::optional<std::int64_t> whole_record(const Book& v) {
    return engine::whole_clamped(v, 0, LeaderboardBook::RECORD_MAX);
}

// Keeps the entries of an object part whose value passes keep (rewritten by it). The keys
// of a parsed object are unique, so each is appended without a search.
template <class Keep>
Book clean_part(const Book& part, Keep keep) {
    Book out = Book::object();
    if (!part.is_object()) return out;
    for (auto it = part.begin(); it != part.end(); ++it)
        if (auto v = keep(it.value())) engine::append_new_key(out, it.key(), std::move(*v));
    return out;
}

std::optional<Book> as_record(const Book& v) {
    auto n = whole_record(v);
    return n ? std::optional<Book>(*n) : std::nullopt;
}

const Book& member_or_null(const Book& obj, std::string_view key) {
    // Static because the function returns a reference. clean_part() turns this null into an empty
    // object, so an absent part and a damaged one end up the same.
    static const Book NONE;
    const auto it = obj.find(key);
    return it == obj.end() ? NONE : *it;
}

// A bucket read from the file: each part of the wrong type starts again empty.
Book clean_bucket(const Book& in) {
    Book out = Book::object();
    engine::append_new_key(out, "scores", clean_part(member_or_null(in, "scores"), as_record));
    engine::append_new_key(out, "sent", clean_part(member_or_null(in, "sent"), as_record));
    // "runs" and "carried" stay absent when the file lacks them, while "scores" and "sent" are
    // made for each bucket.
    if (in.contains("runs"))
        engine::append_new_key(out, "runs", clean_part(in["runs"], [](const Book& v) {
                                   return v.is_string() ? std::optional<Book>(v) : std::nullopt;
                               }));
    if (in.contains("carried")) engine::append_new_key(out, "carried", clean_part(in["carried"], as_record));
    return out;
}

}  // namespace

bool LeaderboardBook::is_tide_key(std::string_view board) {
    constexpr std::string_view HEAD = "tide";
    constexpr std::string_view TAIL = "_depth";
    // The length test leaves at least one character between head and tail, which the front() call
    // below needs. "tide_depth" stops here; "tide12_depth" goes on with "12".
    if (board.size() <= HEAD.size() + TAIL.size() || !board.starts_with(HEAD) || !board.ends_with(TAIL)) return false;
    std::string_view middle = board.substr(HEAD.size(), board.size() - HEAD.size() - TAIL.size());
    // One sign is allowed, but it does not count as a number: "tide-_depth" leaves nothing after
    // it and is refused.
    if (middle.front() == '+' || middle.front() == '-') middle.remove_prefix(1);
    return !middle.empty() && std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string LeaderboardBook::tide_board_key(int number) { return "tide" + std::to_string(number) + "_depth"; }

LeaderboardBook::LeaderboardBook(engine::UserDir dir) : dir_(std::move(dir)) {}

// ---- the file ------------------------------------------------------------------------------

void LeaderboardBook::load() {
    data_ = Book::object();
    dirty_ = false;
    engine::OrderedJsonFile file = engine::read_ordered_json_object(dir_, SAVE_PATH, "LeaderboardManager");
    if (file.state != engine::JsonFileState::Loaded) return;
    // A value of the wrong type is dropped; the file as it was is kept aside before the next
    // save writes over it.
    engine::StoreRepairs repairs;
    // The file's keys are unique, so each kept one is appended: a search per key made a book
    // of many buckets load in quadratic time.
    for (auto it = file.object.begin(); it != file.object.end(); ++it) {
        const std::string& key = it.key();
        Book& value = it.value();
        if (key == "tainted") {
            engine::append_new_key(data_, key, std::move(value));
        } else if (key == "last_account") {
            if (value.is_string())
                engine::append_new_key(data_, key, std::move(value));
            else
                repairs.note(key);
        } else if (key == "next_upload_at") {
            // Stored as a double whatever kind of number the file held. A number that is not
            // finite is left out without a repair note.
            if (value.is_number() && std::isfinite(value.get<double>()))
                engine::append_new_key(data_, key, value.get<double>());
            else if (!value.is_number())
                repairs.note(key);
        } else if (key == "runs") {
            if (value.is_object())
                engine::append_new_key(data_, key, clean_part(value, [](const Book& v) {
                                           return v.is_object() ? std::optional<Book>(v) : std::nullopt;
                                       }));
            else
                repairs.note(key);
        } else if (value.is_object()) {
            // A key that is none of the names above is taken as a bucket, so a new top-level
            // member needs its own branch before this one.
            engine::append_new_key(data_, key, clean_bucket(value));
        } else {
            repairs.note(key);
        }
    }
    repairs.keep_original(dir_, SAVE_PATH, "LeaderboardManager");
}

bool LeaderboardBook::save() {
    if (!engine::write_json_object(dir_, SAVE_PATH, data_, 1)) {
        spdlog::warn("LeaderboardBook: could not save the leaderboard records; will retry");
        return false;
    }
    dirty_ = false;
    return true;
}

// ---- records ---------------------------------------------------------------------------------

std::int64_t LeaderboardBook::record_of(const Book& part, const std::string& board) {
    // data() lets callers write to the book directly, so the value is checked again on reading; an
    // absent or unusable one counts as 0.
    if (!part.is_object()) return 0;
    const auto it = part.find(board);
    return it == part.end() ? 0 : whole_record(*it).value_or(0);
}

// Creating a bucket does not mark the book dirty. The reference holds only until another top-level
// member is added or removed, because an ordered_json object keeps its members in a vector.
Book& LeaderboardBook::bucket(const std::string& key) {
    Book& b = data_[key];
    if (!b.is_object()) b = Book::object();
    if (!b.contains("scores")) b["scores"] = Book::object();
    if (!b.contains("sent")) b["sent"] = Book::object();
    return b;
}

// Looks without creating the bucket, unlike bucket(), and returns a copy, so changes to the result
// do not reach the book.
Book LeaderboardBook::scores(const std::string& key) const {
    const auto it = data_.find(key);
    if (it == data_.end() || !it->is_object() || !it->contains("scores")) return Book::object();
    return (*it)["scores"];
}

void LeaderboardBook::raise(const std::string& key, const std::string& board, std::int64_t value,
                            const std::string& run_id) {
    Book& b = bucket(key);
    value = std::clamp<std::int64_t>(value, 0, RECORD_MAX);
    // An equal value stops here too, so the run that first reached a record keeps it, and a 0 is
    // not stored for a board without a record.
    if (value <= record_of(b["scores"], board)) return;
    b["scores"][board] = value;
    // A record raised without a run must not keep the id of the run that set the lower one.
    if (run_id.empty()) {
        if (b.contains("runs")) b["runs"].erase(board);
    } else {
        b["runs"][board] = run_id;
    }
    dirty_ = true;
}

void LeaderboardBook::add(const std::string& key, const std::string& board, std::int64_t amount) {
    if (amount <= 0) return;
    const std::int64_t record = record_of(bucket(key)["scores"], board);
    // Compares with the room left instead of adding first, so a huge amount cannot overflow. With
    // a record of 2147483640 the room is 7: an amount of 10 gives RECORD_MAX, an amount of 5 gives
    // 2147483645.
    raise(key, board, amount >= RECORD_MAX - record ? RECORD_MAX : record + amount);
}

// ---- runs, carried bests, account and taint -----------------------------------------------------

void LeaderboardBook::list_run(const std::string& id, double at) {
    Book& runs = data_["runs"];
    if (!runs.is_object()) runs = Book::object();
    // An entry already listed keeps its "registered" flag and its first time, so listing a resumed
    // run again does not reset it.
    if (!runs.contains(id)) runs[id] = {{"registered", false}, {"at", at}};
    dirty_ = true;
}

void LeaderboardBook::settle_run(const std::string& id) {
    if (auto it = data_.find("runs"); it != data_.end() && it->is_object() && it->contains(id)) {
        it->erase(id);
        dirty_ = true;
    }
}

bool LeaderboardBook::carry(const std::string& key, const std::string& slot, std::int64_t best) {
    Book& b = bucket(key);
    // The slot's mark, not the size of the record, decides: a slot carried once is refused later
    // even with a better best.
    if (b.contains("carried") && b["carried"].is_object() && b["carried"].contains(slot)) return false;
    b["carried"][slot] = best;
    dirty_ = true;
    // Comes after the mark, and changes the depth only if this best is above it. No run id is
    // passed, so a raised depth has no run noted.
    raise(key, "depth", best);
    return true;
}

void LeaderboardBook::taint(std::string_view reason, const std::string& stamp) {
    // The first reason and time stay; later calls change nothing.
    if (tainted()) return;
    data_["tainted"] = {{"reason", std::string(reason)}, {"at", stamp}};
    dirty_ = true;
}

std::string LeaderboardBook::last_account() const {
    const auto it = data_.find("last_account");
    return it != data_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void LeaderboardBook::set_last_account(const std::string& id) {
    data_["last_account"] = id;
    dirty_ = true;
}

}  // namespace game
