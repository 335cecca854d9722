/*
 * Drives a reader's feed over its seed files and then over mutated inputs until the input count or
 * the findings limit is reached. Each input is written to the findings folder before it is fed and
 * removed once the feed returns, so a crash leaves it behind. A single watchdog thread times the
 * feed, saves slow inputs while they run and ends the process on a hung one. Environment variables
 * can choose the seed, the input count, the output folder or one file to replay instead.
 */
#include "game/fuzz/fuzz_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "game/fuzz/json_mutator.h"

namespace fuzz {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Uses the system calls directly, so the bytes are with the kernel once it returns and no stream
// buffer can be lost if the process dies during the feed.
void write_raw(const std::string& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    // One write may take only part of the data, so it goes on from what was accepted. An error
    // ends the loop.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Unset, empty or partly numeric text gives the fallback: "500" is 500, while "500k" is refused as
// a whole.
std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

// Multiplication wraps modulo 2^64 by design. Unlike std::hash, the result is fixed by this code,
// so a reader gets the same value on each platform and run.
std::uint64_t name_hash(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Times each input from another thread: reports a slow one while it still runs, and stops
// the whole run when one never ends (ctest's own time-out would say much less).
class Watchdog {
public:
    using Slow = std::function<void()>;

    // thread_ is the last member, so the lock, the condition and the flags are already initialised
    // when watch() starts.
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            // The flag is set under the lock so that the wait cannot miss it; the join then keeps
            // the members alive until the thread has left them.
            std::lock_guard l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

    // The fields change together under the lock, so the thread cannot pair the old start time with
    // a new input.
    void begin(std::string name, Slow on_slow) {
        std::lock_guard l(m_);
        name_ = std::move(name);
        on_slow_ = std::move(on_slow);
        started_ = Clock::now();
        active_ = true;
        reported_ = false;
    }
    // Seconds the input took; whether it was reported slow.
    std::pair<double, bool> end() {
        // The thread runs on_slow_ while holding this lock, so end() waits for a report in
        // progress. That matters because the callback refers to the caller's input, which may be
        // gone soon after end() returns.
        std::lock_guard l(m_);
        active_ = false;
        return {std::chrono::duration<double>(Clock::now() - started_).count(), reported_};
    }

private:
    void watch() {
        std::unique_lock l(m_);
        while (!stop_) {
            // The wait releases the lock, letting begin() and end() in. Waking every 50 ms means a
            // slow input is noticed up to about that much late.
            cv_.wait_for(l, std::chrono::milliseconds(50));
            if (!active_) continue;
            const double sec = std::chrono::duration<double>(Clock::now() - started_).count();
            if (sec > FuzzRun::SLOW_INPUT_SEC && !reported_) {
                // Set before the callback, so an input is reported once however long it goes on.
                reported_ = true;
                std::cerr << "FuzzTest: " << name_ << " has run for " << sec << " s\n";
                if (on_slow_) on_slow_();
            }
            if (sec > FuzzRun::HUNG_INPUT_SEC) {
                std::cerr << "FuzzTest: " << name_ << " did not end in " << FuzzRun::HUNG_INPUT_SEC
                          << " s; the run stops (the input was kept)\n";
                std::cerr.flush();
                // Leaves without running destructors, because the feed is still busy on the other
                // thread and could not be joined. The pending file stays on disk.
                std::_Exit(3);
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    bool active_ = false;
    bool reported_ = false;
    std::string name_;
    Slow on_slow_;
    Clock::time_point started_;
    std::thread thread_;
};

// Comparing this count before and after a feed ties a failure to its input, even when earlier
// inputs already failed the test. Outside a running test it is 0.
std::size_t failures_so_far() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? static_cast<std::size_t>(info->result()->total_part_count()) : 0;
}

}  // namespace

// gtest finds this by argument-dependent lookup and shows the name in place of the raw bytes.
void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }

FuzzRun::FuzzRun(const Reader& reader) : reader_(reader) {
    seed_ = env_number("GLOAMRIDE_FUZZ_SEED", 1);
    // The environment wins over the reader's own count, and a reader count of 0 selects the
    // default. An environment value of 0 leaves just the seeds to run.
    inputs_ =
        static_cast<std::size_t>(env_number("GLOAMRIDE_FUZZ_INPUTS", reader.inputs ? reader.inputs : DEFAULT_INPUTS));
}

std::vector<std::string> FuzzRun::seeds_of(const std::string& folder) {
    std::vector<fs::path> files;
    // With an error_code a missing folder gives an empty list instead of an exception; run()
    // reports that.
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(fs::path(GLOAMRIDE_SOURCE_DIR) / "tests/fixtures/fuzz" / folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified. Sorting keeps each seed's index stable and hands the mutator
    // the same corpus order each time.
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

fs::path FuzzRun::findings_dir(const std::string& reader) {
    const char* out = std::getenv("GLOAMRIDE_FUZZ_OUT");
    const fs::path base = out && *out ? fs::path(out) : fs::path(GLOAMRIDE_TEST_BINARY_DIR) / "fuzz_findings";
    return base / reader;
}

std::optional<fs::path> FuzzRun::replay_for(const std::string& reader) {
    const char* v = std::getenv("GLOAMRIDE_FUZZ_REPLAY");
    if (!v || !*v) return std::nullopt;
    const fs::path p(v);
    // The file's parent folder must bear the reader's name, so one variable can be set for the
    // whole test program: out/zip/failed-seed1-7.json is replayed only by a reader named zip.
    if (p.parent_path().filename() != reader) return std::nullopt;
    return p;
}

// The name holds the reason, seed and index, as in failed-seed1-42.json. The watchdog thread calls
// this too, so it only reads members.
fs::path FuzzRun::keep(const std::string& input, std::string_view why, std::size_t index) const {
    const fs::path dir = findings_dir(reader_.name);
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path p =
        dir / (std::string(why) + "-seed" + std::to_string(seed_) + "-" + std::to_string(index) + ".json");
    write_raw(p.string(), input);
    return p;
}

bool FuzzRun::feed_one(const std::string& input, std::size_t index, RunReport& report) {
    // Shared by all runs in the process, and it tracks one input at a time, so feeds must not
    // overlap.
    static Watchdog watchdog;
    const std::size_t failures_before = failures_so_far();
    // Written before the feed and removed after it ends cleanly: whatever ends the process
    // (a sanitizer, a crash, the watchdog, ctest's time-out) leaves the input behind.
    const fs::path pending = findings_dir(reader_.name) / (replaying_ ? std::string("crash-replayed.json")
                                                                      : "crash-seed" + std::to_string(seed_) + "-" +
                                                                            std::to_string(index) + ".json");
    // A replay uses its own fixed name, so removing the pending file cannot delete the finding
    // being replayed.
    write_raw(pending.string(), input);
    bool threw = false;
    // The callback captures input and index by reference, which holds because end() is called
    // before this function returns, on the throwing paths too.
    watchdog.begin(reader_.name + " input " + std::to_string(index), [&] { keep(input, "slow", index); });
    try {
        reader_.feed(input);
    } catch (const std::exception& e) {
        threw = true;
        ADD_FAILURE() << "input " << index << " threw: " << e.what();
    } catch (...) {
        threw = true;
        ADD_FAILURE() << "input " << index << " threw";
    }
    const auto [sec, slow] = watchdog.end();
    std::error_code ec;
    fs::remove(pending, ec);
    ++report.inputs;
    if (sec > report.slowest_sec) {
        report.slowest_sec = sec;
        report.slowest_index = index;
    }
    // Tested before the other failures, so an input that is both slow and failing is listed once,
    // as slow. The watchdog has already saved it, and the path below must match the name keep()
    // builds.
    if (slow) {
        ADD_FAILURE() << reader_.name << " input " << index << " took " << sec << " s (bound " << SLOW_INPUT_SEC
                      << " s); kept as " << findings_dir(reader_.name).string();
        report.findings.push_back(findings_dir(reader_.name) /
                                  ("slow-seed" + std::to_string(seed_) + "-" + std::to_string(index) + ".json"));
        return false;
    }
    // A fatal assertion merely returns from the feed, so the failure count is what reveals it
    // here.
    if (threw || failures_so_far() != failures_before) {
        const fs::path p = keep(input, "failed", index);
        report.findings.push_back(p);
        ADD_FAILURE() << reader_.name << " input " << index << " did not end cleanly; kept as " << p.string();
        return false;
    }
    return true;
}

RunReport FuzzRun::run() {
    RunReport report;
    // A finding is written here, by a crash too: the folder exists before the first input.
    const fs::path dir = findings_dir(reader_.name);
    std::error_code ec;
    replaying_ = replay_for(reader_.name).has_value();
    // Old findings are cleared except in a replay, where the file to be read may lie in this very
    // folder.
    if (!replaying_) fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const auto started = Clock::now();
    if (const auto replay = replay_for(reader_.name)) {
        std::ifstream in(*replay, std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(in.good() || in.eof()) << "cannot read " << replay->string();
        feed_one(input, 0, report);
        report.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return report;
    }
    const std::vector<std::string> corpus = seeds_of(reader_.seeds);
    EXPECT_FALSE(corpus.empty()) << "no seeds in tests/fixtures/fuzz/" << reader_.seeds;
    if (corpus.empty()) return report;

    // Mixing in the name gives readers different mutation sequences under the same seed.
    JsonMutator mutator(seed_ ^ name_hash(reader_.name));
    std::size_t index = 0;
    // The seeds are all fed, even past the input or findings limit. They count towards the total:
    // 20 seeds and a count of 500 leave 480 mutated inputs.
    for (const std::string& seed : corpus) feed_one(seed, index++, report);
    while (report.inputs < inputs_ && report.findings.size() < MAX_FINDINGS) {
        const std::string input = mutator.next(corpus);
        feed_one(input, index++, report);
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return report;
}

}  // namespace fuzz
