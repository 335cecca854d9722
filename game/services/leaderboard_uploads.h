// The record book's upload rotation: the Maelstrom runs waiting to be registered, and one
// record upload at a time, taking every tab and board in turn, at least UPLOAD_SPACING_SEC
// apart. The next allowed upload time and what was sent are kept in the book, so the spacing
// and the turns hold across a restart.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class LeaderboardBook;

// One score for the ranking link to upload.
struct UploadJob {
    std::string board;
    std::string difficulty;  // the tab
    std::string bucket;
    std::int64_t score = 0;
    std::string kind = "upload";
    std::string run;  // the record's run id, or empty
};

class LeaderboardUploads {
public:
    static constexpr double UPLOAD_SPACING_SEC = 65.0;

    explicit LeaderboardUploads(LeaderboardBook& book);

    // The first listed run not yet registered, or empty.
    std::string pending_registration() const;
    // False when no such run is listed.
    bool run_registered(std::string_view id);

    // The next record above what was sent, in turn from where the last job left off, or
    // nothing while the spacing runs. `account_prefix` is the buckets' "channel/account/";
    // skip holds "tab/board" keys held back. A Maelstrom record without a run id is never sent.
    // `calendar_tide` is the tide the calendar names (0 for none): only its board is published.
    std::optional<UploadJob> pending_upload(double now_sec, std::string_view account_prefix,
                                            std::span<const std::string> skip = {}, int calendar_tide = 0);
    // The next upload waits UPLOAD_SPACING_SEC from now.
    void upload_started(double now_sec);
    // The job's score counts as sent.
    void acknowledge(const UploadJob& job);

private:
    LeaderboardBook& book_;
    std::size_t cursor_ = 0;
};

}  // namespace game
