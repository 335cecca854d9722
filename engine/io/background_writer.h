// Writes whole files of the user folder on one worker thread (atomically, as UserDir does),
// so that the frame never waits on the disk. A file has at most one text waiting: a newer
// text replaces it. Results come back on the thread that polls, so a failed write is still
// seen as one by whoever asked for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/user_dir.h"

namespace engine {

class BackgroundWriter {
public:
    // Runs on the polling thread with whether the file now holds this text or a newer one.
    // A text replaced before it was written learns the fate of the one that replaced it.
    using Done = std::function<void(bool written)>;

    explicit BackgroundWriter(UserDir dir);
    // Writes every text still queued, then stops the worker; done calls not yet polled are dropped.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues the whole text of a file (a name relative to the folder) and returns at once.
    void write(std::string rel, std::string text, Done done = {});
    // Runs the done calls of the writes that finished since the last poll.
    void poll();
    // Waits until every queued text is written or has failed, then polls.
    void flush();
    // Texts queued or being written, and results not yet polled.
    std::size_t pending() const;

    const UserDir& dir() const { return dir_; }

private:
    struct Job {
        std::uint64_t ticket = 0;
        std::string text;
    };
    struct Result {
        std::string rel;
        std::uint64_t ticket = 0;
        bool written = false;
    };

    void run();

    const UserDir dir_;
    // Shared with the worker, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable quiet_;
    std::map<std::string, Job, std::less<>> waiting_;
    std::vector<Result> finished_;
    bool writing_ = false;
    bool stopping_ = false;
    // The polling thread's own: the done calls by file, with the ticket of their text.
    std::map<std::string, std::vector<std::pair<std::uint64_t, Done>>, std::less<>> done_;
    std::uint64_t next_ticket_ = 1;
    std::thread worker_;
};

}  // namespace engine
