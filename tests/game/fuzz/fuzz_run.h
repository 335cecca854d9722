// Runs one outside reader over a few thousand mutated inputs and keeps whatever breaks it.
//
// A reader is a name, a folder of seed inputs (tests/fixtures/fuzz/<seeds>/) and a feed that
// hands one input to the code under test and checks it ended cleanly (a result or a refusal;
// the feed asserts what "clean" means for its reader). Each input is timed by a watchdog:
// past SLOW_INPUT_SEC it is reported as slow, past HUNG_INPUT_SEC the run is stopped.
//
// A failing input is kept in <build>/fuzz_findings/<reader>/: "failed-*" for a broken
// expectation or an exception, "slow-*" for an input past the bound, "crash-*" for one that
// ended the process (each input is written there before it is fed, and removed once it has
// ended cleanly, so a sanitizer report or a crash leaves it behind). To replay one:
//   GLOAMRIDE_FUZZ_REPLAY=<file> ctest --test-dir build/test -R FuzzTest --output-on-failure
// Other knobs: GLOAMRIDE_FUZZ_SEED (default 1), GLOAMRIDE_FUZZ_INPUTS (inputs per reader),
// GLOAMRIDE_FUZZ_OUT (the findings folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Feed = std::function<void(std::string_view input)>;

struct Reader {
    std::string name;   // the test's name, and the findings folder's
    std::string seeds;  // folder under tests/fixtures/fuzz/
    Feed feed;
    std::size_t inputs = 0;  // 0: the run's default
};

struct RunReport {
    std::size_t inputs = 0;
    double seconds = 0.0;
    double slowest_sec = 0.0;
    std::size_t slowest_index = 0;
    std::vector<std::filesystem::path> findings;
};

// Names the reader in test output.
void PrintTo(const Reader& reader, std::ostream* os);

class FuzzRun {
public:
    // Bounds for a hang, not a speed target (a loaded machine can take seconds over a small input).
    static constexpr double SLOW_INPUT_SEC = 30.0;
    static constexpr double HUNG_INPUT_SEC = 60.0;
    static constexpr std::size_t DEFAULT_INPUTS = 2000;
    // A run stops after this many findings: the first few say enough.
    static constexpr std::size_t MAX_FINDINGS = 5;

    explicit FuzzRun(const Reader& reader);

    // Feeds the seeds themselves, then the mutated inputs (or only the replayed file).
    RunReport run();

    // The seed inputs of a reader, sorted by name.
    static std::vector<std::string> seeds_of(const std::string& folder);
    static std::filesystem::path findings_dir(const std::string& reader);
    // The file named by GLOAMRIDE_FUZZ_REPLAY, when it lies in this reader's findings folder
    // (or any folder named after the reader).
    static std::optional<std::filesystem::path> replay_for(const std::string& reader);

private:
    // Feeds one input under the watchdog; true when it ended cleanly in time.
    bool feed_one(const std::string& input, std::size_t index, RunReport& report);
    std::filesystem::path keep(const std::string& input, std::string_view why, std::size_t index) const;

    const Reader& reader_;
    std::uint64_t seed_ = 1;
    std::size_t inputs_ = DEFAULT_INPUTS;
    bool replaying_ = false;
};

}  // namespace fuzz
