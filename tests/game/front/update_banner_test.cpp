// The update banner as a player meets it on the title: against a local update host it
// offers an update, shows the download, restarts on the player's word and the next start
// mounts the verified pack; a tampered pack is refused and the banner says nothing.
#include "game/front/update_banner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/io/sha256.h"
#include "engine/ui/label.h"
#include "front_start_fixture.h"
#include "game/front/title_screen.h"
#include "game/services/patch_loader.h"
#include "game/services/update_manager.h"
#include "support/https_server.h"
#include "support/zip_writer.h"

using namespace game;
using namespace std::chrono_literals;
using State = UpdateManager::State;

namespace {

TEST(UpdateBannerTextTest, SizesAreDecimalAndProgressIsCutToWholePercents) {
    // Sizes below 1,000,000 bytes are given in whole kilobytes, rounded, with 1 KB as the least:
    // 1,500 becomes 2 and 0 becomes 1. The unit follows the byte count and not the rounded figure,
    // so 999,500 reads 1000 KB and not 1.0 MB. Megabytes keep one decimal: 2.46 becomes 2.5.
    const struct {
        std::int64_t bytes;
        const char* text;
    } sizes[] = {{0, "1 KB"},          {1'500, "2 KB"},       {999'499, "999 KB"},
                 {999'500, "1000 KB"}, {1'000'000, "1.0 MB"}, {2'460'000, "2.5 MB"}};
    for (const auto& s : sizes) EXPECT_EQ(UpdateBanner::size_text(s.bytes), s.text) << s.bytes;
    // Progress is cut, not rounded, so 0.999 stays at 99 and does not claim a finished download.
    // 0.29 is the delicate case: as a double, 0.29 x 100 comes out just under 29, and a bare cut
    // would show 28.
    const struct {
        double progress;
        int percent;
    } percents[] = {{0.0, 0}, {0.29, 29}, {0.999, 99}, {1.0, 100}};
    for (const auto& p : percents) EXPECT_EQ(UpdateBanner::percent(p.progress), p.percent) << p.progress;
}

// Runs a local HTTPS host whose answers the tests can time: list_gate_ holds back the list when
// hold_list_ is set, and gate_ stops the pack at its half. The handlers run on the host's threads,
// so manifest_ is guarded by m_ and hold_list_ is atomic. pack_ needs no lock, being filled before
// the host starts and only read afterwards.
class UpdateBannerTest : public test_support::FrontStartFixture {
public:
    void SetUp() override {
        ASSERT_TRUE(test_support::make_certificate(tmp.path() / "cert.pem", tmp.path() / "key.pem"));
        ASSERT_TRUE(test_support::write_zip(tmp.path() / "pack.zip", {{"scenes/patched.json", "{}"}}));
        std::ifstream in(tmp.path() / "pack.zip", std::ios::binary);
        pack_.assign(std::istreambuf_iterator<char>(in), {});
        server_ = std::make_unique<test_support::HttpsTestServer>(tmp.path() / "cert.pem", tmp.path() / "key.pem");
        server_->http().Get("/update.json", [this](const httplib::Request&, httplib::Response& res) {
            // If the gate stays shut past the limit, the handler returns without the list and does
            // not wait on.
            if (hold_list_ && !list_gate_.wait(GATE_LIMIT)) return;
            // Locked only after the wait, so a held list does not block offer().
            std::lock_guard l(m_);
            res.set_content(manifest_, "application/json");
        });
        server_->http().Get("/pack.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(pack_.size(), "application/zip",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The provider is called again with the offset reached so
                                         // far. For a pack of 200 bytes the first call sends 0 to
                                         // 100, the second arrives at offset 100, waits for gate_
                                         // and then sends the rest. Returning false breaks the
                                         // transfer off.
                                         const std::size_t half = pack_.size() / 2;
                                         if (offset == half && !gate_.wait(GATE_LIMIT)) return false;
                                         const std::size_t end = offset < half ? half : pack_.size();
                                         sink.write(pack_.data() + offset, end - offset);
                                         return true;
                                     });
        });
        ASSERT_TRUE(server_->start());
        build_.app_version = "1.0";
        build_.update_manifest_url = server_->url("/update.json");
        build_.download_page_url = "https://example.org/gloamride/download";
        // The certificate the host serves is also the build's CA bundle, so the updater can verify
        // a host that no public authority vouches for.
        build_.update_ca_bundle = tmp.path() / "cert.pem";
    }
    void TearDown() override {
        // Both gates open before the stop, because a test that ends early may leave a handler
        // waiting, and that handler would otherwise sit there until its time limit.
        list_gate_.open();
        gate_.open();
        server_->stop();
    }
    // Publishes a list that takes 1.0 to 1.2. The digest is the caller's, so a test can announce
    // one that does not match the pack.
    void offer(const std::string& sha, nlohmann::json change = nlohmann::json::object()) {
        nlohmann::json m = {{"schema", 1},
                            {"current", "1.2"},
                            {"patches",
                             {{"1.0",
                               {{"url", server_->url("/pack.zip")},
                                {"sha256", sha},
                                {"size", pack_.size()},
                                {"engine", "0.1.0"},
                                {"target", "1.2"}}}}}};
        // A merge patch descends into nested objects: a change that names only the target of 1.0
        // leaves its url, digest and size in place.
        m.merge_patch(change);
        std::lock_guard l(m_);
        manifest_ = m.dump();
    }
    // Frames until done holds (the update host answers on its own thread); false after 30 s,
    // which only a sanitizer build on a loaded machine comes near.
    bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // The condition is tested before a frame is run, so one that already holds costs no step
        // and the state is seen exactly as it stood.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    TitleScreen* open_title() {
        start(build_);
        settings().cave_intro_completed = true;
        open("main_menu");
        return screen<TitleScreen>();
    }

    game::BuildDetails build_;
    std::unique_ptr<test_support::HttpsTestServer> server_;
    std::string pack_;
    static constexpr std::chrono::milliseconds GATE_LIMIT = 30s;
    test_support::Gate gate_;
    // Set before the title opens, the list is answered only once list_gate_ opens.
    std::atomic<bool> hold_list_ = false;
    test_support::Gate list_gate_;
    std::mutex m_;
    std::string manifest_ = "{}";
};

TEST_F(UpdateBannerTest, AnOfferDownloadsRestartsOnThePlayersWordAndTheNextStartMountsIt) {
    offer(engine::sha256_hex(pack_));
    // Held before the title opens, so that the recorder below is connected before the first change
    // of state can arrive.
    hold_list_ = true;
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    UpdateBanner* banner = title->update_banner();
    ASSERT_NE(banner, nullptr);
    UpdateManager& updates = services->updates();
    std::vector<std::string> shown;
    // The offer gives way to the download without waiting for the player, so polling between
    // frames could miss it; each change is written down instead. The first entry is the offer text
    // only if the banner has already taken the change in when this runs.
    updates.changed.connect([&] { shown.push_back(banner->visible() ? banner->shown_text() : "(hidden)"); });
    EXPECT_FALSE(banner->visible()) << "hidden while the list is fetched";
    list_gate_.open();

    // With gate_ shut the download stops at half the pack, so progress passes 0.4 and then stays
    // put while the banner is examined.
    ASSERT_TRUE(run_until([&] { return updates.state() == State::DOWNLOADING && updates.progress() > 0.4; }));
    EXPECT_TRUE(banner->visible());
    EXPECT_TRUE(banner->disabled());
    EXPECT_EQ(banner->shown_text(), fmt::format("DOWNLOADING  {}%", UpdateBanner::percent(updates.progress())));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(),
              "UPDATE TO 1.2  (" + UpdateBanner::size_text(static_cast<std::int64_t>(pack_.size())) + ")");
    click(*banner);
    EXPECT_EQ(updates.state(), State::DOWNLOADING) << "a press during the download does nothing";

    gate_.open();
    ASSERT_TRUE(run_until([&] { return updates.state() == State::READY; }));
    EXPECT_EQ(banner->shown_text(), "RESTART TO UPDATE");
    EXPECT_FALSE(banner->disabled());
    click(*banner);
    EXPECT_TRUE(tree->quit_requested());
    ASSERT_TRUE(os.restart_request().has_value()) << "the game starts again with its arguments";

    // The next start: the verified pack is mounted and the title says so.
    title = open_title();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(services->patches().applied_version(), "1.2");
    EXPECT_EQ(title->find<engine::Label>("VersionLabel", false)->shown_text(), "1.2  ·  updated");
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "user" / "patches" / "applying")) << "this start succeeded";
}

TEST_F(UpdateBannerTest, ATamperedPackIsRefusedAndTheBannerSaysNothing) {
    // Sixty-four hex digits have the right form for a SHA-256 digest, so it is the mismatch with
    // the pack that gets it refused, not a malformed entry.
    offer(std::string(64, 'a'));
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    // The digest covers the whole pack, so the second half must be let through before the check
    // can fail.
    gate_.open();
    ASSERT_TRUE(run_until([&] { return services->updates().state() == State::FAILED; }));
    EXPECT_FALSE(title->update_banner()->visible());
    EXPECT_TRUE(services->patches().applied_version().empty());
    // Started again on the same folder: a refused pack left where the loader looks would be
    // mounted now.
    title = open_title();
    EXPECT_TRUE(services->patches().applied_version().empty()) << "nothing was kept to mount";
}

TEST_F(UpdateBannerTest, WithoutAFittingPatchItOffersTheDownloadPage) {
    // A patch for 1.0 exists but leads only to 1.1 while the list's current version is 1.2, so it
    // does not count as a way up to date.
    offer(engine::sha256_hex(pack_), {{"patches", {{"1.0", {{"target", "1.1"}}}}}});
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(run_until([&] { return services->updates().state() == State::FULL_REINSTALL; }));
    UpdateBanner* banner = title->update_banner();
    EXPECT_EQ(banner->shown_text(), "NEW VERSION AVAILABLE");
    click(*banner);
    // Comparing the whole list also shows that one press opens the page once and opens nothing
    // else.
    EXPECT_EQ(os.opened, std::vector<std::string>{"https://example.org/gloamride/download"});
}

}  // namespace
