// The fuzzer itself: the same seed gives the same inputs, a fault planted in a feed is
// reported, and the input that found it is kept where a replay picks it up.
#include "game/fuzz/fuzz_run.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>

#include "game/fuzz/json_mutator.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRunTest, TheSameSeedGivesTheSameInputs) {
    const std::vector<std::string> corpus = fuzz::FuzzRun::seeds_of("shop");
    ASSERT_FALSE(corpus.empty());
    fuzz::JsonMutator a(7), b(7), c(8);
    std::set<std::string> distinct;
    bool other_seed_differs = false;
    for (int i = 0; i < 200; ++i) {
        const std::string x = a.next(corpus);
        EXPECT_EQ(x, b.next(corpus)) << i;
        EXPECT_LE(x.size(), fuzz::JsonMutator::MAX_INPUT_BYTES + corpus.back().size() * 4);
        if (c.next(corpus) != x) other_seed_differs = true;
        distinct.insert(x);
    }
    EXPECT_TRUE(other_seed_differs);
    EXPECT_GT(distinct.size(), 150u) << "mutations rarely repeat";
}

// Refuses, by throwing, any input that still names the nuclear bomb: the seeds do.
fuzz::Reader planted() {
    return {"fuzz_run_selftest", "shop",
            [](std::string_view input) {
                if (input.find("nuclear_bomb") != std::string_view::npos) throw std::runtime_error("planted fault");
            },
            40};
}

// Runs the planted reader with its failures caught here instead of failing this test.
fuzz::RunReport run_caught(std::vector<std::string>& messages) {
    ::testing::TestPartResultArray results;
    fuzz::RunReport report;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        report = fuzz::FuzzRun(planted()).run();
    }
    for (int i = 0; i < results.size(); ++i) messages.emplace_back(results.GetTestPartResult(i).message());
    return report;
}

bool any_holds(const std::vector<std::string>& messages, std::string_view text) {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m.find(text) != m.npos; });
}

TEST(FuzzRunTest, APlantedFaultIsReportedAndItsInputKept) {
    std::vector<std::string> said;
    const fuzz::RunReport report = run_caught(said);
    EXPECT_TRUE(any_holds(said, "threw: planted fault"));
    EXPECT_TRUE(any_holds(said, "did not end cleanly; kept as"));
    ASSERT_EQ(report.findings.size(), fuzz::FuzzRun::MAX_FINDINGS) << "the run stops after a few findings";
    EXPECT_LT(report.inputs, 40u);
    for (const fs::path& p : report.findings) {
        std::ifstream in(p, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(kept.find("nuclear_bomb"), std::string::npos) << p.string();
        EXPECT_EQ(p.parent_path(), fuzz::FuzzRun::findings_dir("fuzz_run_selftest"));
    }
    for (const auto& entry : fs::directory_iterator(fuzz::FuzzRun::findings_dir("fuzz_run_selftest")))
        EXPECT_FALSE(entry.path().filename().string().starts_with("crash-"))
            << "inputs that ended are not left as crashes: " << entry.path().string();

    // Replayed, the kept input alone is fed again and fails the same way.
    const std::string kept = report.findings.front().string();
    ::setenv("GLOAMRIDE_FUZZ_REPLAY", kept.c_str(), 1);
    std::vector<std::string> again;
    const fuzz::RunReport replay = run_caught(again);
    ::unsetenv("GLOAMRIDE_FUZZ_REPLAY");
    EXPECT_EQ(replay.inputs, 1u);
    EXPECT_TRUE(any_holds(again, "threw: planted fault"));
    EXPECT_TRUE(fs::exists(kept)) << "a replay leaves the findings alone";
    std::error_code ec;
    fs::remove_all(fuzz::FuzzRun::findings_dir("fuzz_run_selftest"), ec);
}

}  // namespace
