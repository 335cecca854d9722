/*
 * Runs the update manager end to end against a local HTTPS server: a check fetches a manifest, an
 * offered pack is downloaded into the user's patch folder, and the next start mounts it. The
 * fixture keeps the server, the user folder and the build details for a whole test, while
 * start_game() rebuilds the scene tree, content, OS services and game services to stand for a new
 * launch. A test sets the manifest with serve(), calls check() and steps frames until the
 * manager's state settles, then looks at the state, the files and the log. Server handlers run on
 * other threads, so what they share with the test is either locked or atomic.
 */
#include "game/services/update_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/sha256.h"
#include "game/services/patch_loader.h"
#include "game/services/services.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

using namespace game;
using State = UpdateManager::State;
using namespace std::chrono_literals;

namespace {

// The system's services with a fixed clock and runtime version, and a game command line.
class TestOs : public engine::SystemOsServices {
public:
    // The arguments from "--" onward are the part a restart must hand on. The download test
    // expects exactly "--", "--seed", "7" back, without the program name and "--headless".
    explicit TestOs(engine::BuildFeatures f)
        : SystemOsServices(engine::CommandLine::from({"gloamride", "--headless", "--", "--seed", "7"}), f) {}
    std::string engine_version() const override { return "0.1.0"; }
    // The fraction is there on purpose: the manifest request has to carry 1700000000, so a time
    // sent with its decimals would show up in the test.
    double unix_time_sec() const override { return 1700000000.75; }

protected:
    bool launch_url(const std::string&) override { return false; }
};

// A build with just the pc feature added to the defaults, for which updates are enabled as long as
// the manifest address is https. BuildsWithoutUpdatesNeverAsk sets one more feature at a time on
// top of it.
engine::BuildFeatures desktop() {
    engine::BuildFeatures f;
    f.pc = true;
    return f;
}

// An update host on 127.0.0.1: the manifest, a pack that can be held halfway, a pack cut
// short and a missing one.
class UpdateManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(test_support::make_certificate(tmp_.path() / "cert.pem", tmp_.path() / "key.pem"));
        // A fixed seed gives the same sound bytes on every run. Noise hardly compresses, so the
        // pack stays near 192 KB however the zip is written, large enough for half of it to be a
        // measurable amount of progress.
        std::mt19937 noise(7);
        std::string sound(192 * 1024, '\0');
        for (auto& c : sound) c = static_cast<char>(noise());
        ASSERT_TRUE(test_support::write_zip(tmp_.path() / "pack.zip",
                                            {{"scenes/title.json", "patched"}, {"assets/audio/wind.wav", sound}}));
        std::ifstream in(tmp_.path() / "pack.zip", std::ios::binary);
        pack_.assign(std::istreambuf_iterator<char>(in), {});
        // The digest is taken from the finished zip as read back from disk, the same bytes that
        // /pack.zip sends, so an untouched download matches it.
        pack_sha_ = engine::sha256_hex(pack_);

        server_ = std::make_unique<test_support::HttpsTestServer>(tmp_.path() / "cert.pem", tmp_.path() / "key.pem");
        auto& http = server_->http();
        http.Get("/update.json", [this](const httplib::Request& req, httplib::Response& res) {
            // This handler runs on a server thread while the test may be swapping the manifest, so
            // the text, the status, the counter and the last query value are all used under m_.
            std::lock_guard l(m_);
            ++manifest_hits_;
            last_t_ = req.get_param_value("t");
            res.status = manifest_status_;
            res.set_content(manifest_, "application/json");
        });
        http.Get("/pack.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(pack_.size(), "application/zip",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The provider is called again with the offset reached so
                                         // far. For a pack of 200000 bytes the first call sends 0
                                         // to 100000; the second, at offset 100000, waits for the
                                         // gate if hold_ is set and then sends the rest. That
                                         // parks a download at half its progress for as long as a
                                         // test needs.
                                         const std::size_t half = pack_.size() / 2;
                                         if (hold_ && offset == half && !gate_.wait()) return false;
                                         const std::size_t end = offset < half ? half : pack_.size();
                                         sink.write(pack_.data() + offset, end - offset);
                                         return true;
                                     });
        });
        http.Get("/cut.zip", [this](const httplib::Request&, httplib::Response& res) {
            // The full pack size is announced but 1000 bytes go out, so the client can tell that
            // the body ended early.
            res.set_content_provider(pack_.size(), "application/zip",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;  // the connection drops
                                         sink.write(pack_.data(), 1000);
                                         return true;
                                     });
        });
        http.Get("/missing.zip", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Hostile hosts: a manifest and a pack that never end, and a pack that trickles in
        // for far longer than a download may take.
        serve_stream(http, "/endless.json", 64u << 20, 0ms, endless_manifest_sent_);
        serve_stream(http, "/endless.zip", 64u << 20, 0ms, endless_pack_sent_);
        // 16 KB every 100 ms is about 160 KB a second, so 16 MB would take over 100 seconds. The
        // rate stays far above the 1024 bytes a second of the stall limit, which leaves the
        // overall time limit as the one to trip.
        serve_stream(http, "/trickle.zip", 16u << 20, 100ms, trickle_sent_);
        ASSERT_TRUE(server_->start());

        // This version is the key that offer() files its patch under. Tests that need another
        // address or certificate change build_ before calling start_game(), which hands it to the
        // services.
        build_.app_version = "1.0";
        build_.update_manifest_url = server_->url("/update.json");
        build_.update_ca_bundle = tmp_.path() / "cert.pem";
    }
    void TearDown() override {
        // A pack handler may still be blocked in gate_.wait(), so the gate opens before the server
        // is stopped; otherwise that handler would have nothing to release it. Stopping the server
        // here, ahead of the members' destruction, also keeps handlers from using a fixture that
        // is being torn down.
        gate_.open();
        server_->stop();
    }
    // Serves bytes without announcing a length, 16 KB at a time, `pause` apart, until the
    // client hangs up or `limit` bytes are out.
    static void serve_stream(httplib::Server& http, const std::string& path, std::size_t limit,
                             std::chrono::milliseconds pause, std::atomic<std::size_t>& sent) {
        // The counter is captured by reference and must outlive the server, which is why the
        // callers pass fixture members. It adds up over all requests to the same path; a new
        // fixture for each test starts it at zero.
        http.Get(path, [limit, pause, &sent](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [limit, pause, &sent](std::size_t, httplib::DataSink& sink) {
                                                 const std::string piece(16 * 1024, '{');
                                                 // Reaching the limit ends the chunked body properly
                                                 // with done(). A failed write below means the client
                                                 // hung up, and that piece is not counted.
                                                 if (sent >= limit) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 if (!sink.write(piece.data(), piece.size())) return false;
                                                 sent += piece.size();
                                                 if (pause > 0ms) std::this_thread::sleep_for(pause);
                                                 return true;
                                             });
        });
    }

    // What the update host offers an installed 1.0.
    nlohmann::json offer(const std::string& pack_path = "/pack.zip") const {
        // The JSON library turns a braced list of pairs that start with a string into an object,
        // so "patches" becomes an object keyed by installed version. Only the address follows
        // pack_path: digest and size describe the regular pack even when the path leads to another
        // one, which is how the failing downloads get a plausible offer.
        return {{"schema", 1},
                {"current", "1.2"},
                {"patches",
                 {{"1.0",
                   {{"url", server_->url(pack_path)},
                    {"sha256", pack_sha_},
                    {"size", pack_.size()},
                    {"engine", "0.1.0"},
                    {"target", "1.2"}}}}}};
    }
    void serve(const nlohmann::json& manifest, int status = 200) { serve_text(manifest.dump(), status); }
    // Takes raw text so that a test can also serve something that is not JSON. The change applies
    // from the next request on, with no restart of the server.
    void serve_text(std::string text, int status = 200) {
        std::lock_guard l(m_);
        manifest_ = std::move(text);
        manifest_status_ = status;
    }
    int manifest_hits() {
        std::lock_guard l(m_);
        return manifest_hits_;
    }

    // One start of the game: fresh content, the services on the test's user folder.
    std::unique_ptr<Services> start_game(engine::BuildFeatures f = desktop()) {
        // The old services go first because they were built on the tree, content and OS objects
        // replaced just below. References into them, such as an UpdateManager& kept by a test, are
        // dead after this call. user_ and build_ stay, and that is how a pack downloaded in one
        // start is found by the next.
        services_.reset();
        tree_ = std::make_unique<engine::SceneTree>();
        content_ = std::make_unique<engine::Content>(tmp_.path() / "content", tmp_.path() / "generated");
        os_ = std::make_unique<TestOs>(f);
        return std::make_unique<Services>(*tree_, user_, Platform{*os_, *content_, build_});
    }
    // Runs frames until `done` holds; false after five seconds of real time.
    bool run_until(const std::function<bool()>& done) {
        // The limit is in real time because the transfers are real. The condition is tested before
        // the first step, so one that already holds runs no frame, and the 1 ms pause gives the
        // network threads room to work.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            tree_->step(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool settles(UpdateManager& updates) {
        // AVAILABLE counts as settled here. Tests that assert READY straight afterwards rely on
        // the manager going on from AVAILABLE to DOWNLOADING within one frame, since the state is
        // looked at only between frames. They also rely on check() leaving the idle state before
        // it returns.
        return run_until([&] { return updates.state() != State::CHECKING && updates.state() != State::DOWNLOADING; });
    }
    std::vector<std::string> patch_files() const { return user_.list(PatchLoader::DIR); }
    // Downloads the offered 1.2 pack, then starts the game again, which mounts it.
    void start_with_downloaded_pack() {
        // Needs serve(offer()) beforehand. An ASSERT in here returns from this helper alone, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as well.
        services_ = start_game();
        services_->updates().check();
        ASSERT_TRUE(settles(services_->updates()));
        ASSERT_EQ(services_->updates().state(), State::READY);
        services_ = start_game();
        ASSERT_EQ(services_->patches().applied_version(), "1.2");
    }

    // Declared ahead of user_, whose initializer uses its path, and destroyed after it.
    test_support::TempDir tmp_;
    engine::UserDir user_{tmp_.path() / "user"};
    BuildDetails build_;
    std::unique_ptr<test_support::HttpsTestServer> server_;
    std::string pack_;
    std::string pack_sha_;
    test_support::Gate gate_;
    // Set by the test and read by the /pack.zip handler on a server thread, hence atomic. While it
    // is false the pack is sent without waiting.
    std::atomic<bool> hold_ = false;
    std::atomic<std::size_t> endless_manifest_sent_ = 0;
    std::atomic<std::size_t> endless_pack_sent_ = 0;
    std::atomic<std::size_t> trickle_sent_ = 0;

    std::unique_ptr<engine::SceneTree> tree_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<TestOs> os_;
    // Declared after the tree, content and OS objects so that it is destroyed before them, the
    // same order start_game() keeps by hand.
    std::unique_ptr<Services> services_;

private:
    // Guards the four fields below.
    std::mutex m_;
    std::string manifest_ = "{}";
    int manifest_status_ = 200;
    int manifest_hits_ = 0;
    std::string last_t_;

protected:
    std::string last_t() {
        std::lock_guard l(m_);
        return last_t_;
    }
};

TEST_F(UpdateManagerTest, EveryManifestAnswerEndsInItsState) {
    struct Case {
        const char* what;
        int status;
        // A function and not a finished text, because an offer needs the running server's address
        // and the digest of the pack, which the fixture knows.
        std::function<std::string(const UpdateManagerTest&)> manifest;
        State expected;
    };
    // Builds a manifest maker from one edit: it takes a fresh valid offer, applies the edit and
    // returns the text. Each case therefore differs from a working offer in one respect, and edits
    // don't leak into the next case. The edit is captured by value because the parameter is gone
    // by the time the maker runs.
    const auto with = [](std::function<void(nlohmann::json&)> change) {
        return [change](const UpdateManagerTest& t) {
            auto m = t.offer();
            change(m);
            return m.dump();
        };
    };
    // Against the installed 1.0, a "current" of 1.0, 0.9.9 or none at all means nothing to do,
    // while a newer version without a usable patch asks for a reinstall. The two malformed
    // versions leave the target at 1.2, a mismatch that alone would give FULL_REINSTALL as in
    // "other target"; their FAILED shows that the form of the version is judged first. That
    // matters because the version becomes part of the pack's file name.
    const Case cases[] = {
        {"not found", 404, with([](auto&) {}), State::FAILED},
        {"server error", 500, with([](auto&) {}), State::FAILED},
        {"not JSON", 200, [](const UpdateManagerTest&) { return std::string("<html>"); }, State::FAILED},
        {"a list", 200, [](const UpdateManagerTest&) { return std::string("[1, 2]"); }, State::FAILED},
        {"newer schema", 200, with([](auto& m) { m["schema"] = 2; }), State::FULL_REINSTALL},
        {"up to date", 200, with([](auto& m) { m["current"] = "1.0"; }), State::UP_TO_DATE},
        {"older", 200, with([](auto& m) { m["current"] = "0.9.9"; }), State::UP_TO_DATE},
        {"no current", 200, with([](auto& m) { m.erase("current"); }), State::UP_TO_DATE},
        {"current as a number, no entry", 200, with([](auto& m) {
             // A bare number still counts as a version: 2 is newer than 1.0, and with no entry to
             // patch from the answer is a reinstall instead of an error.
             m["current"] = 2;
             m["patches"] = nlohmann::json::object();
         }),
         State::FULL_REINSTALL},
        {"patches not an object", 200, with([](auto& m) { m["patches"] = "1.0"; }), State::FULL_REINSTALL},
        {"other runtime", 200, with([](auto& m) { m["patches"]["1.0"]["engine"] = "0.2.0"; }), State::FULL_REINSTALL},
        {"other target", 200, with([](auto& m) { m["patches"]["1.0"]["target"] = "1.1"; }), State::FULL_REINSTALL},
        {"version climbing out", 200, with([](auto& m) { m["current"] = "2/../../../save_data"; }), State::FAILED},
        {"version with a name", 200, with([](auto& m) { m["current"] = "1.3-beta"; }), State::FAILED},
        {"pack from a file", 200, with([](auto& m) { m["patches"]["1.0"]["url"] = "file:///etc/passwd"; }),
         State::FAILED},
    };
    services_ = start_game();
    // One manager serves all the cases, so this also shows that a new check can start from FAILED,
    // UP_TO_DATE and FULL_REINSTALL.
    UpdateManager& updates = services_->updates();
    ASSERT_TRUE(updates.updates_enabled());
    int hits = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve_text(c.manifest(*this), c.status);
        std::vector<State> seen;
        const auto conn = updates.changed.connect([&] { seen.push_back(updates.state()); });
        updates.check();
        ASSERT_TRUE(settles(updates));
        // The handler writes to this pass's local vector, so it has to be disconnected before the
        // vector goes out of scope.
        updates.changed.disconnect(conn);
        EXPECT_EQ(updates.state(), c.expected);
        // The exact list also rules out extra signals, such as a pass through AVAILABLE for an
        // offer that is then refused.
        EXPECT_EQ(seen, (std::vector<State>{State::CHECKING, c.expected}));
        EXPECT_EQ(manifest_hits(), ++hits) << "every check asks again";
        EXPECT_TRUE(patch_files().empty()) << "nothing is downloaded";
    }
    EXPECT_EQ(last_t(), "1700000000") << "the manifest address carries the time in whole seconds";
}

TEST_F(UpdateManagerTest, AVerifiedDownloadIsRecordedAndMountedAtTheNextStart) {
    serve(offer());
    hold_ = true;
    services_ = start_game();
    UpdateManager& updates = services_->updates();
    std::vector<State> states;
    int progress_moves = 0;
    updates.changed.connect([&] {
        // The signal fires for progress as well as for state changes. Repeats of the same state
        // are counted as progress, which keeps the list down to the transitions.
        if (states.empty() || states.back() != updates.state())
            states.push_back(updates.state());
        else
            ++progress_moves;
    });
    updates.check();
    // The server stops at exactly half, so progress has to come to rest near 0.5; the band from
    // 0.45 to 0.55 leaves room for how the transfer is counted.
    ASSERT_TRUE(run_until([&] { return updates.progress() >= 0.45; }));
    EXPECT_EQ(updates.state(), State::DOWNLOADING);
    EXPECT_LE(updates.progress(), 0.55);
    EXPECT_EQ(updates.offered_version(), "1.2");
    EXPECT_EQ(updates.offered_bytes(), static_cast<std::int64_t>(pack_.size()));
    EXPECT_TRUE(patch_files() == std::vector<std::string>{"patch-1.0-to-1.2.zip.part.part"})
        << "only a partial file while it downloads";
    updates.check();
    EXPECT_EQ(updates.state(), State::DOWNLOADING) << "a check while downloading is ignored";
    gate_.open();

    ASSERT_TRUE(settles(updates));
    ASSERT_EQ(updates.state(), State::READY);
    EXPECT_EQ(states, (std::vector<State>{State::CHECKING, State::AVAILABLE, State::DOWNLOADING, State::READY}));
    EXPECT_GE(progress_moves, 1);
    EXPECT_EQ(patch_files(), (std::vector<std::string>{"current.json", "patch-1.0-to-1.2.zip"}));
    // The record is compared as text: ordered_json keeps the keys in the order written here and
    // dump(1) indents by one space, so a change of key order or layout fails as well.
    EXPECT_EQ(
        *user_.read("patches/current.json"),
        nlohmann::ordered_json(
            {{"base_version", "1.0"}, {"version", "1.2"}, {"file", "patch-1.0-to-1.2.zip"}, {"sha256", pack_sha_}})
            .dump(1));
    EXPECT_EQ(services_->patches().applied_version(), "") << "a pack is mounted only at the next start";

    // The count is taken before the extra check to show that a check in READY sends no request at
    // all, and doesn't merely end in the same state.
    const int hits = manifest_hits();
    updates.check();
    EXPECT_EQ(updates.state(), State::READY) << "the restart offer stays";
    EXPECT_EQ(manifest_hits(), hits);

    updates.restart();
    EXPECT_TRUE(tree_->quit_requested());
    EXPECT_EQ(os_->restart_request(), (std::vector<std::string>{"--", "--seed", "7"}));

    services_ = start_game();
    EXPECT_EQ(services_->patches().applied_version(), "1.2");
    EXPECT_EQ(services_->patches().effective_version(), "1.2");
    EXPECT_EQ(content_->read("scenes/title"), "patched");
    services_->patches().boot_succeeded();
    // The manifest still offers 1.2 and the installed build is still 1.0. The check settles as up
    // to date because it compares with the effective version, 1.2 once the pack is mounted.
    services_->updates().check();
    ASSERT_TRUE(settles(services_->updates()));
    EXPECT_EQ(services_->updates().state(), State::UP_TO_DATE) << "the mounted pack brought the newest version";
}

TEST_F(UpdateManagerTest, AMountedPackIsNeverPatchedFurther) {
    serve(offer());
    ASSERT_NO_FATAL_FAILURE(start_with_downloaded_pack());
    services_->patches().boot_succeeded();

    // 1.3 offered while 1.0 is installed and 1.2 mounted: only the entry under 1.0 counts.
    auto next = offer();
    next["current"] = "1.3";
    next["patches"]["1.0"]["target"] = "1.3";
    // The entry is moved from 1.0 to 1.2, the mounted version. With nothing left under the
    // installed version, the answer has to be a reinstall.
    next["patches"]["1.2"] = next["patches"]["1.0"];
    next["patches"].erase("1.0");
    serve(next);
    UpdateManager& updates = services_->updates();
    updates.check();
    ASSERT_TRUE(settles(updates));
    EXPECT_EQ(updates.state(), State::FULL_REINSTALL);
    EXPECT_EQ(updates.offered_version(), "1.3");

    // With the entry back under 1.0 the same offer downloads. The new pack is named from 1.0 to
    // 1.3, so it takes the place of the mounted 1.2 pack and doesn't build on it.
    next["patches"]["1.0"] = next["patches"]["1.2"];
    serve(next);
    updates.check();
    ASSERT_TRUE(settles(updates));
    ASSERT_EQ(updates.state(), State::READY);
    EXPECT_EQ(nlohmann::json::parse(*user_.read("patches/current.json"))["file"], "patch-1.0-to-1.3.zip");
}

TEST_F(UpdateManagerTest, AFailedDownloadLeavesNoPackAndTheEarlierUpdateWhole) {
    struct Case {
        const char* what;
        const char* path;
        bool upper_case_digest;
    };
    for (const Case c : {Case{"digest in upper case", "/pack.zip", true}, Case{"cut short", "/cut.zip", false},
                         Case{"not found", "/missing.zip", false}}) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left before the game starts. The earlier files are written
        // only after the start because "earlier record" is not valid JSON and is not meant for the
        // loader; they are there to be compared byte for byte.
        clear_patch_folder(user_);
        services_ = start_game();
        // What an earlier update left: it stays valid whatever happens to this one.
        ASSERT_TRUE(user_.write_atomic("patches/current.json", "earlier record"));
        ASSERT_TRUE(user_.write_atomic("patches/patch-1.0-to-1.1.zip", "earlier pack"));
        auto m = offer(c.path);
        if (c.upper_case_digest) {
            std::string d = pack_sha_;
            // Going through unsigned char matters because toupper is undefined for negative values
            // other than EOF. The digest still names the right bytes, so the failure comes from
            // the letter case alone.
            for (auto& ch : d) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            m["patches"]["1.0"]["sha256"] = d;
        }
        serve(m);
        services_->updates().check();
        ASSERT_TRUE(settles(services_->updates()));
        EXPECT_EQ(services_->updates().state(), State::FAILED);
        // The exact list shows that neither a partial file nor a pack for 1.2 stays behind.
        EXPECT_EQ(patch_files(), (std::vector<std::string>{"current.json", "patch-1.0-to-1.1.zip"}));
        EXPECT_EQ(user_.read("patches/current.json"), "earlier record");
    }
}

TEST_F(UpdateManagerTest, AManifestThatNeverEndsFailsTheCheckAtItsBound) {
    build_.update_manifest_url = server_->url("/endless.json");
    services_ = start_game();
    // The capture begins before the check so that the failure message falls inside it.
    engine::log::Capture log;
    services_->updates().check();
    ASSERT_TRUE(settles(services_->updates())) << "the check ends long before its time-out";
    EXPECT_EQ(services_->updates().state(), State::FAILED);
    EXPECT_TRUE(log.contains(fmt::format("the update check failed — the manifest is larger than {} bytes",
                                         UpdateManager::MANIFEST_MAX_BYTES)));
    // The server would send 64 MB. The counter sees what was written to the connection, including
    // bytes still in buffers, so the 8 MB bound is loose on purpose while still proving an early
    // stop.
    EXPECT_LT(endless_manifest_sent_, 8u << 20) << "the client hung up soon after the bound";
    EXPECT_TRUE(patch_files().empty());
}

TEST_F(UpdateManagerTest, DownloadsThatBreakTheirLimitsFailAndLeaveNothing) {
    // Every case keeps an earlier update's files whole and adds none of its own.
    struct Case {
        const char* what;
        const char* path;
        std::int64_t size;  // what the manifest says; 0 leaves it out
        UpdateManager::DownloadTimeouts timeouts;
        const char* message;
    };
    const auto pack_size = static_cast<std::int64_t>(pack_.size());
    // Each case is set up to break one limit. The stall case allows 60 seconds overall, so only
    // the low rate can end it within the five seconds of settles(); the trickle case announces the
    // full 16 MB and allows 30 slow seconds, so only the overall second can. A size of 8 GB is
    // above the 1073741824 bytes allowed, and the 64-bit type keeps that shift from overflowing.
    const Case cases[] = {
        {"longer than the manifest says",
         "/endless.zip",
         pack_size,
         {},
         "the update download was stopped — the pack is larger than"},
        {"longer than any patch may be",
         "/endless.zip",
         std::int64_t{8} << 30,
         {},
         "more than the 1073741824 a patch may be"},
        {"a server that stalls",
         "/pack.zip",
         pack_size,
         {.overall_sec = 60.0, .min_bytes_per_sec = 1024, .slow_sec = 1},
         "the update download stalled — under 1024 bytes a second for 1 s"},
        {"a server that never finishes",
         "/trickle.zip",
         16 << 20,
         {.overall_sec = 1.0, .min_bytes_per_sec = 1024, .slow_sec = 30},
         "the update download took longer than 1 s"},
    };
    hold_ = true;  // the regular pack stops halfway
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_patch_folder(user_);
        services_ = start_game();
        ASSERT_TRUE(user_.write_atomic("patches/current.json", "earlier record"));
        ASSERT_TRUE(user_.write_atomic("patches/patch-1.0-to-1.1.zip", "earlier pack"));
        auto m = offer(c.path);
        m["patches"]["1.0"]["size"] = c.size;
        serve(m);
        engine::log::Capture log;
        // Every case has a new manager, so the limits are set after each start and before the
        // check that uses them. An empty {} leaves the struct's defaults.
        services_->updates().set_download_timeouts(c.timeouts);
        services_->updates().check();
        ASSERT_TRUE(settles(services_->updates()));
        EXPECT_EQ(services_->updates().state(), State::FAILED);
        EXPECT_TRUE(log.contains(c.message));
        EXPECT_EQ(patch_files(), (std::vector<std::string>{"current.json", "patch-1.0-to-1.1.zip"}));
        EXPECT_EQ(user_.read("patches/current.json"), "earlier record");
    }
    // Both /endless.zip cases add to this counter, so together they have to stay below 8 MB.
    EXPECT_LT(endless_pack_sent_, 8u << 20) << "the download was stopped soon after the manifest's size";
}

TEST_F(UpdateManagerTest, RemovingDuringADownloadCancelsItAndNothingIsMounted) {
    serve(offer());
    hold_ = true;
    services_ = start_game();
    UpdateManager& updates = services_->updates();
    updates.check();
    ASSERT_TRUE(run_until([&] { return updates.progress() >= 0.45; }));
    ASSERT_EQ(updates.state(), State::DOWNLOADING);

    // The cancel takes effect within the call: state, offer and partial file are checked without
    // stepping a frame.
    updates.remove_update();
    EXPECT_EQ(updates.state(), State::IDLE);
    EXPECT_EQ(updates.offered_version(), "");
    EXPECT_EQ(updates.offered_bytes(), 0);
    EXPECT_TRUE(patch_files().empty());
    gate_.open();  // the server finishes sending; nobody listens any more
    // At least 60 ms of real time with frames running, so that a late result from the cancelled
    // transfer would have a chance to arrive and wrongly change the state.
    for (int i = 0; i < 30; ++i) {
        tree_->step(1.0 / 60.0);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(updates.state(), State::IDLE);
    EXPECT_TRUE(patch_files().empty());

    services_ = start_game();
    EXPECT_EQ(services_->patches().applied_version(), "");
    // The base content has no title scene, so reading "patched" in the other tests can only come
    // from a mounted pack.
    EXPECT_EQ(content_->read("scenes/title"), std::nullopt);
}

TEST_F(UpdateManagerTest, RemovingAReadyUpdateReturnsTheNextStartToTheInstalledBuild) {
    serve(offer());
    ASSERT_NO_FATAL_FAILURE(start_with_downloaded_pack());
    EXPECT_TRUE(services_->updates().remove_update());
    // Removal clears the record along with the pack, so the next start finds nothing to mount.
    EXPECT_TRUE(patch_files().empty());
    EXPECT_EQ(content_->read("scenes/title"), "patched") << "mounted until the game quits";
    services_ = start_game();
    EXPECT_EQ(services_->patches().applied_version(), "");
}

TEST_F(UpdateManagerTest, ARemovalThatLeavesSomethingBehindSaysSo) {
    serve(offer());
    ASSERT_NO_FATAL_FAILURE(start_with_downloaded_pack());
    // Something in the patch folder that cannot be deleted, as a pack the system keeps open
    // would be: a folder with a file in it.
    ASSERT_TRUE(user_.make_dir("patches/held"));
    // The file inside is what makes the folder undeletable here, since a plain delete refuses a
    // directory that isn't empty.
    ASSERT_TRUE(user_.write_atomic("patches/held/keep", "x"));
    engine::log::Capture log;
    EXPECT_FALSE(services_->updates().remove_update());
    EXPECT_TRUE(log.contains("UpdateManager: the patch folder could not be emptied"));
    EXPECT_EQ(services_->updates().state(), State::IDLE) << "the offer is forgotten all the same";
}

TEST_F(UpdateManagerTest, APatchFolderLinkedOutOfTheUserFolderIsNeverEmptied) {
    // Someone else's folder, with a record the game would refuse, behind "patches".
    const auto outside = tmp_.path() / "elsewhere";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "current.json") << R"({"base_version": "0.9", "version": "1.2", "file": "x.zip"})";
    std::ofstream(outside / "photo.png") << "theirs";
    // The link has to exist before the game starts, because the loader looks for a record during
    // start-up.
    std::filesystem::create_directory_symlink(outside, tmp_.path() / "user" / "patches");
    serve(offer());
    engine::log::Capture log;
    services_ = start_game();
    EXPECT_EQ(services_->patches().applied_version(), "");
    services_->updates().check();
    ASSERT_TRUE(settles(services_->updates()));
    EXPECT_EQ(services_->updates().state(), State::FAILED) << "nothing is downloaded through the link";
    services_->updates().remove_update();
    // The start, the check and the removal all meet the link, yet the warning may appear just
    // once.
    EXPECT_EQ(log.count("is a link out of the user folder"), 1u) << "one warning";
    EXPECT_EQ(log.count("PatchLoader:"), 0u) << "the record behind the link is not read";
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(outside)) left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"current.json", "photo.png"})) << "nothing outside is removed";
    // The clearing the patch loader does on any refusal refuses too.
    clear_patch_folder(user_);
    EXPECT_TRUE(std::filesystem::exists(outside / "photo.png"));
}

TEST_F(UpdateManagerTest, TheManifestComesOnlyOverVerifiedHttpsThePackOverEitherWebScheme) {
    httplib::Server plain;
    plain.set_keep_alive_max_count(1);  // so stopping never waits out a kept-alive connection
    std::atomic<int> plain_manifest_hits = 0;
    plain.Get("/update.json", [&](const httplib::Request&, httplib::Response& res) {
        ++plain_manifest_hits;
        res.set_content(offer().dump(), "application/json");
    });
    plain.Get("/pack.zip",
              [&](const httplib::Request&, httplib::Response& res) { res.set_content(pack_, "application/zip"); });
    // Binding first makes the port known before the thread starts. listen_after_bind() then blocks
    // until stop(), which is why it gets a thread of its own.
    const int port = plain.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { plain.listen_after_bind(); });
    const std::string plain_url = "http://127.0.0.1:" + std::to_string(port);
    server_->http().Get("/moved.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plain_url + "/update.json");
    });

    build_.update_manifest_url = server_->url("/moved.json");
    services_ = start_game();
    services_->updates().check();
    ASSERT_TRUE(settles(services_->updates()));
    EXPECT_EQ(services_->updates().state(), State::FAILED) << "no redirect to plain http";
    // No hit on the plain server shows that the redirect wasn't followed at all; a FAILED state
    // alone could also mean that the answer was fetched and then rejected.
    EXPECT_EQ(plain_manifest_hits, 0);

    build_.update_manifest_url = server_->url("/update.json");
    build_.update_ca_bundle.clear();  // the system's store does not know the test's certificate
    services_ = start_game();
    serve(offer());
    services_->updates().check();
    ASSERT_TRUE(settles(services_->updates()));
    EXPECT_EQ(services_->updates().state(), State::FAILED) << "the peer is verified";
    // The count is still zero because the TLS handshake fails before a request is sent.
    EXPECT_EQ(manifest_hits(), 0);

    build_.update_ca_bundle = tmp_.path() / "cert.pem";
    services_ = start_game();
    auto m = offer();
    // The manifest itself still comes over https; only the pack's address is plain http.
    m["patches"]["1.0"]["url"] = plain_url + "/pack.zip";
    serve(m);
    services_->updates().check();
    ASSERT_TRUE(settles(services_->updates()));
    EXPECT_EQ(services_->updates().state(), State::READY) << "the digest from the manifest guards a plain download";

    // stop() has to come before join(), as the thread is inside the listening call until then.
    plain.stop();
    serving.join();
}

TEST_F(UpdateManagerTest, BuildsWithoutUpdatesNeverAsk) {
    struct Case {
        const char* what;
        bool plain_http;
        const char* feature;
    };
    // One obstacle per case: the first has an ordinary desktop build with an http address, the
    // others have the https address with one feature added. The pc feature stays set throughout,
    // so it doesn't outweigh the others.
    for (const Case c : {Case{"http manifest", true, ""}, Case{"steam", false, "steam"},
                         Case{"mobile", false, "mobile"}, Case{"editor", false, "editor"}}) {
        SCOPED_TRACE(c.what);
        auto f = desktop();
        f.steam = std::string_view(c.feature) == "steam";
        f.mobile = std::string_view(c.feature) == "mobile";
        f.editor = std::string_view(c.feature) == "editor";
        build_.update_manifest_url = c.plain_http
                                         ? "http://127.0.0.1:" + std::to_string(server_->port()) + "/update.json"
                                         : server_->url("/update.json");
        EXPECT_FALSE(build_.updates_enabled(f));
        serve(offer());
        services_ = start_game(f);
        EXPECT_FALSE(services_->updates().updates_enabled());
        services_->updates().check();
        for (int i = 0; i < 5; ++i) tree_->step(1.0 / 60.0);
        EXPECT_EQ(services_->updates().state(), State::IDLE);
        // The manifest host is up and has a valid offer, so zero hits means that the game never
        // asked.
        EXPECT_EQ(manifest_hits(), 0);
    }
    // The same https address with a plain desktop build is enabled, which shows that the added
    // features were what switched updates off above.
    build_.update_manifest_url = server_->url("/update.json");
    EXPECT_TRUE(build_.updates_enabled(desktop()));
    build_.update_manifest_url.clear();
    EXPECT_FALSE(build_.updates_enabled(desktop())) << "a build without an update host";
}

}  // namespace
