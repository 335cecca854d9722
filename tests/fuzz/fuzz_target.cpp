// One coverage-guided fuzz target (libFuzzer): hands every input to the feed named by
// GLOAMRIDE_FUZZ_FEED, the same feed the seeded fuzzer in tests/game/fuzz/ runs. A broken
// expectation of the feed aborts, so libFuzzer keeps the input as a crash.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/fuzz/content_feeds.h"
#include "game/fuzz/document_feeds.h"
#include "game/fuzz/store_feeds.h"

#ifndef GLOAMRIDE_FUZZ_FEED
#error "GLOAMRIDE_FUZZ_FEED names the feed this target runs"
#endif

namespace {

class AbortOnFailure : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) return;
        std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                     result.message());
        std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new AbortOnFailure);
    // The feeds count warnings through their own captures; nothing goes to the terminal.
    spdlog::default_logger()->sinks().clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Feed feed = fuzz::GLOAMRIDE_FUZZ_FEED();
    feed(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
