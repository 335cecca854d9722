// The seeded mutation fuzzer over every reader of outside input. One line per reader: its
// name, its seed folder under tests/fixtures/fuzz/, its feed, and optionally its own number
// of inputs. Run one with `ctest -R FuzzTest.*/settings`; see fuzz_run.h for replaying a finding.
#include <gtest/gtest.h>

#include <iostream>

#include "game/fuzz/content_feeds.h"
#include "game/fuzz/document_feeds.h"
#include "game/fuzz/fuzz_run.h"
#include "game/fuzz/store_feeds.h"

namespace {

// Called while the test cases are registered, before a test runs. An entry with no fourth field
// leaves inputs at 0 and so gets the run's default, while update_manifest asks for 400.
std::vector<fuzz::Reader> readers() {
    return {
        {"settings", "settings", fuzz::settings_feed()},
        {"profiles", "profiles", fuzz::profiles_feed()},
        {"progress", "progress", fuzz::progress_feed()},
        {"achievements", "achievements", fuzz::achievements_feed()},
        {"talents", "talents", fuzz::talents_feed()},
        {"tutorial", "tutorial", fuzz::tutorial_feed()},
        {"shop", "shop", fuzz::shop_feed()},
        {"leaderboard", "leaderboard", fuzz::leaderboard_feed()},
        {"update_record", "update_record", fuzz::update_record_feed()},
        {"update_manifest", "update_manifest", fuzz::update_manifest_feed(), 400},
        {"json_readers", "json", fuzz::json_readers_feed()},
        {"battle_script", "battle_script", fuzz::battle_script_feed()},
        {"scene", "scene", fuzz::scene_feed()},
        {"zip", "zip", fuzz::zip_feed()},
        {"rich_text", "rich_text", fuzz::rich_text_feed()},
        {"audio", "audio", fuzz::audio_feed(), 600},
        {"png", "png", fuzz::png_feed()},
        {"svg", "svg", fuzz::svg_feed(), 1000},
        {"material", "material", fuzz::material_feed()},
    };
}

class FuzzTest : public ::testing::TestWithParam<fuzz::Reader> {};

TEST_P(FuzzTest, EveryInputEndsCleanly) {
    // FuzzRun keeps a reference to its reader, not a copy, so the reader must outlive the run. The
    // parameter gtest holds lasts for the whole test.
    const fuzz::Reader& reader = GetParam();
    // With the variable set, a file in a folder named shop is fed to the shop reader alone and the
    // other readers skip.
    if (std::getenv("GLOAMRIDE_FUZZ_REPLAY") && !fuzz::FuzzRun::replay_for(reader.name))
        GTEST_SKIP() << "replaying another reader's finding";
    const fuzz::RunReport report = fuzz::FuzzRun(reader).run();
    std::cout << "FuzzTest " << reader.name << ": " << report.inputs << " inputs in " << report.seconds
              << " s; slowest " << report.slowest_sec << " s (input " << report.slowest_index << "); "
              << report.findings.size() << " findings\n";
    RecordProperty("inputs", static_cast<int>(report.inputs));
    RecordProperty("slowest_input", static_cast<int>(report.slowest_index));
    // ADD_FAILURE does not leave the test, so every kept path is printed; a single finding is
    // enough to fail the reader.
    for (const auto& finding : report.findings) ADD_FAILURE() << "kept for replay: " << finding.string();
}

// gtest wants these names unique and made of letters, digits and underscores, so a new reader's
// name must keep to that. The entry shop becomes Readers/FuzzTest.EveryInputEndsCleanly/shop.
INSTANTIATE_TEST_SUITE_P(Readers, FuzzTest, ::testing::ValuesIn(readers()),
                         [](const ::testing::TestParamInfo<fuzz::Reader>& param) { return param.param.name; });

}  // namespace
