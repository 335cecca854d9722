/*
 * Queues file writes on a BackgroundWriter and checks what lands in a temporary UserDir and what
 * the callbacks report. Writing happens on a worker thread, but results are handed back only
 * inside poll or flush, on the calling thread. That is why the callbacks here can touch plain
 * local variables without a lock. Several texts queued for one file may collapse into the last,
 * yet each callback still runs.
 */
#include "engine/io/background_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

struct Reply {
    std::string text;
    bool written = false;
};

TEST(BackgroundWriterTest, ResultsComeBackOnlyThroughThePollAndTheFileHoldsTheLastText) {
    test_support::TempDir tmp;
    // Declared before the writer so that it outlives it: the writer's destructor may still be
    // writing into this folder.
    UserDir dir(tmp.path());
    BackgroundWriter writer(dir);
    std::vector<Reply> replies;
    for (int i = 1; i <= 200; ++i) {
        const std::string text = "{\"n\": " + std::to_string(i) + "}";
        // The text is captured by value because the loop's string is gone by the time the callback
        // runs; replies outlives the writer's use of it.
        writer.write("stats.json", text, [&replies, text](bool written) { replies.push_back({text, written}); });
    }
    EXPECT_TRUE(replies.empty()) << "nothing is reported on the writer's thread";
    // Waits for the queue to empty and delivers the outstanding callbacks, so both the files and
    // the replies can be checked right after.
    writer.flush();
    EXPECT_EQ(writer.pending(), 0u);
    EXPECT_EQ(dir.read("stats.json"), "{\"n\": 200}");
    ASSERT_EQ(replies.size(), 200u) << "every text hears back once, replaced or written";
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].text, "{\"n\": " + std::to_string(i + 1) + "}") << "in the order they were queued";
        EXPECT_TRUE(replies[i].written) << i;
    }
    std::size_t leftovers = 0;
    for (const std::string& name : dir.list())
        if (name != "stats.json") ++leftovers;
    EXPECT_EQ(leftovers, 0u) << "no temporary file is left behind";
}

TEST(BackgroundWriterTest, AFailedWriteIsReportedAsFailureAndTheNextOneCanSucceed) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    BackgroundWriter writer(dir);
    ASSERT_TRUE(dir.make_dir("stats.json"));  // a folder where the file should be: the write fails
    ASSERT_TRUE(dir.write_atomic("other.json", "old"));
    log::Capture log;
    std::vector<std::pair<std::string, bool>> replies;
    // Builds a callback that carries its own copy of the label, so each result can be told apart
    // in the shared list.
    auto note = [&replies](std::string what) {
        return [&replies, what](bool written) { replies.emplace_back(what, written); };
    };
    writer.write("stats.json", "{}", note("stats"));
    writer.write("other.json", "new", note("other"));
    writer.flush();
    EXPECT_EQ(replies, (std::vector<std::pair<std::string, bool>>{{"stats", false}, {"other", true}}));
    EXPECT_EQ(log.count("UserDir: could not write"), 1u) << "the reason is logged, from the writer's thread";
    EXPECT_EQ(dir.read("other.json"), "new") << "one file's failure holds no other back";

    // Removing the folder clears the name, and the same writer is used again to show that a
    // failure does not stick to that file.
    ASSERT_TRUE(dir.remove("stats.json"));
    replies.clear();
    writer.write("stats.json", "{\"n\": 1}", note("stats"));
    writer.flush();
    EXPECT_EQ(replies, (std::vector<std::pair<std::string, bool>>{{"stats", true}}));
    EXPECT_EQ(dir.read("stats.json"), "{\"n\": 1}");
}

TEST(BackgroundWriterTest, GoingAwayWritesEverythingStillQueued) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    int replies = 0;
    {
        // The inner scope destroys the writer before the files are read. Its destructor finishes
        // the queue but runs no callback, so the counter stays at 0.
        BackgroundWriter writer(dir);
        for (int i = 0; i < 30; ++i)
            writer.write("file_" + std::to_string(i) + ".json", std::to_string(i), [&replies](bool) { ++replies; });
    }
    for (int i = 0; i < 30; ++i) EXPECT_EQ(dir.read("file_" + std::to_string(i) + ".json"), std::to_string(i)) << i;
    EXPECT_EQ(replies, 0) << "nobody polls a writer that is gone";
}

// Many files changed from the main thread while the worker writes and the main thread
// polls: each file ends with its last text (the sanitiser builds watch the locking).
TEST(BackgroundWriterTest, QueueingAndPollingWhileTheWorkerWrites) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    BackgroundWriter writer(dir);
    constexpr int FILES = 4;
    constexpr int ROUNDS = 300;
    // Rounds start at 1, so 0 means nothing heard yet. Requiring each round to be greater than the
    // last catches a repeated callback as well as a misordered one.
    std::vector<int> last_heard(FILES, 0);
    int failures = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
        for (int f = 0; f < FILES; ++f)
            writer.write("f" + std::to_string(f), std::to_string(round), [&, f, round](bool written) {
                if (!written) ++failures;
                EXPECT_GT(round, last_heard[f]) << "a file hears back in queue order";
                last_heard[f] = round;
            });
        // Polling inside the loop delivers results while newer texts are still being queued, so
        // callbacks from earlier rounds can run here; hence f and round are captured by value.
        writer.poll();
        if (round % 50 == 0) std::this_thread::yield();
    }
    writer.flush();
    EXPECT_EQ(failures, 0);
    for (int f = 0; f < FILES; ++f) {
        EXPECT_EQ(dir.read("f" + std::to_string(f)), std::to_string(ROUNDS)) << f;
        EXPECT_EQ(last_heard[f], ROUNDS) << f;
    }
}

}  // namespace
