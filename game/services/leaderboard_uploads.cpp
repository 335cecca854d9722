/*
 * Picks the ranking link's next piece of work out of the record book and notes there what has been
 * done. An upload goes through pending_upload, upload_started and acknowledge in that order: the
 * first chooses a record, the second starts the wait, the third raises the sent mark. Until that
 * mark rises the record stays eligible and comes round again.
 */
#include "game/services/leaderboard_uploads.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/data/balance.h"
#include "game/services/leaderboard_book.h"

namespace game {

using Book = LeaderboardBook::Book;

LeaderboardUploads::LeaderboardUploads(LeaderboardBook& book) : book_(book) {}

std::string LeaderboardUploads::pending_registration() const {
    const Book& data = book_.data();
    const auto runs = data.find("runs");
    if (runs == data.end() || !runs->is_object()) return {};
    for (auto it = runs->begin(); it != runs->end(); ++it) {
        const Book& entry = it.value();
        const auto reg = entry.find("registered");
        // A missing or non-boolean mark counts as not registered, so the run is offered again
        // rather than passed over.
        if (reg == entry.end() || !reg->is_boolean() || !reg->get<bool>()) return it.key();
    }
    return {};
}

bool LeaderboardUploads::run_registered(std::string_view id) {
    Book& data = book_.data();
    const auto runs = data.find("runs");
    // Indexing with an unlisted id would add a new entry to the book, so the id is looked up
    // first.
    if (runs == data.end() || !runs->is_object() || !runs->contains(id)) return false;
    (*runs)[std::string(id)]["registered"] = true;
    book_.touch();
    return true;
}

std::optional<UploadJob> LeaderboardUploads::pending_upload(double now_sec, std::string_view account_prefix,
                                                            std::span<const std::string> skip, int calendar_tide) {
    const Book& data = book_.data();
    // Without a stored number there is no wait; a time exactly reached also lets the upload
    // through.
    if (const auto it = data.find("next_upload_at"); it != data.end() && it->is_number() && now_sec < it->get<double>())
        return std::nullopt;
    const std::string shared(LeaderboardBook::SHARED);
    std::vector<std::pair<std::string, std::string>> candidates;
    for (std::string_view difficulty : balance::DIFFICULTY_ORDER)
        for (const BoardInfo& b : LeaderboardBook::BOARDS) candidates.emplace_back(difficulty, b.board);
    for (const BoardInfo& b : LeaderboardBook::MAELSTROM_BOARDS) candidates.emplace_back(shared, b.board);
    // Only the calendar's tide is published; a tide forced for testing is not.
    if (calendar_tide > 0) candidates.emplace_back(shared, LeaderboardBook::tide_board_key(calendar_tide));

    for (std::size_t step = 0; step < candidates.size(); ++step) {
        // The cursor may stand one past the end, or further when the tide board has left the list.
        // With 20 candidates, a job from index 19 sets it to 20, and the next search starts at 0.
        const std::size_t index = (cursor_ + step) % candidates.size();
        const auto& [tab, board] = candidates[index];
        if (std::find(skip.begin(), skip.end(), tab + "/" + board) != skip.end()) continue;
        const std::string key = std::string(account_prefix) + tab;
        const auto found = data.find(key);
        if (found == data.end() || !found->is_object()) continue;
        const Book& b = *found;
        const std::int64_t score = LeaderboardBook::record_of(b.value("scores", Book::object()), board);
        // An equal score is not sent again: with 40 sent, 40 is skipped and 41 goes.
        if (score <= LeaderboardBook::record_of(b.value("sent", Book::object()), board)) continue;
        const Book runs = b.value("runs", Book::object());
        const bool has_run = runs.is_object() && runs.contains(board) && runs[board].is_string();
        if (tab == shared && !has_run) continue;
        // Moving past the chosen board gives the others their turn even when this one keeps
        // improving.
        cursor_ = index + 1;
        return UploadJob{board, tab, key, score, "upload", has_run ? runs[board].get<std::string>() : std::string()};
    }
    return std::nullopt;
}

void LeaderboardUploads::upload_started(double now_sec) {
    book_.data()["next_upload_at"] = now_sec + UPLOAD_SPACING_SEC;
    book_.touch();
}

void LeaderboardUploads::acknowledge(const UploadJob& job) {
    Book& b = book_.bucket(job.bucket);
    // The mark never falls: with 50 sent, a late answer for 40 leaves 50. A record that rose to 60
    // while 50 was uploading is still above the mark and goes on a later turn.
    b["sent"][job.board] = std::max(LeaderboardBook::record_of(b["sent"], job.board),
                                    std::clamp<std::int64_t>(job.score, 0, LeaderboardBook::RECORD_MAX));
    book_.touch();
}

}  // namespace game
