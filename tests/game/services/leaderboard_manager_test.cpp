/*
 * Runs LeaderboardManager on a temporary folder with a fake clock, fake random bytes and a fake
 * link, and checks what it records, saves and offers for upload. A run handle from begin_run()
 * gathers kills, checkpoint() credits them to the book, and finish_run() closes the handle. The
 * book is kept in memory, split into buckets by build kind, account and tab, and reaches disk at
 * once, after some seconds of frames, or at exit. Calling start() again on the same folder plays a
 * restart, so the tests can tell what survives in the file.
 */
#include "game/services/leaderboard_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/data/rift_tide.h"
#include "game/data/rift_tide_calendar.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "support/temp_dir.h"

using namespace game;
using Book = LeaderboardManager::Book;

namespace {

// Tests that need uploads switch to this account, because records under the starting account,
// "local", are not published.
constexpr const char* ACCOUNT = "76561198000000001";

// A ranking link that reports what it was asked.
class FakeTransport : public LeaderboardTransport {
public:
    explicit FakeTransport(LeaderboardManager& manager) : LeaderboardTransport(manager, "FakeTransport") {}
    // Joins the arguments with "|" so that a whole request compares as one string. A request that
    // needed no translation leaves the last two parts empty, as in "kills|hard|2||".
    void request_board(const std::string& board, const std::string& difficulty, int scope,
                       const std::string& shown_board, const std::string& shown_difficulty) override {
        asked.push_back(board + "|" + difficulty + "|" + std::to_string(scope) + "|" + shown_board + "|" +
                        shown_difficulty);
    }
    int request_player_profile(std::int64_t, const std::string&) override { return 7; }
    void cancel_player_profile() override {}
    bool online() const override { return is_online; }
    std::string status_text() const override { return "fake link"; }
    bool overlay_enabled() const override { return true; }
    void activate_overlay_to_user(std::uint64_t id) override { overlay_users.push_back(id); }

    // Set by a test to choose the overlay or the browser; overlay_enabled() is true throughout, so
    // this flag alone decides.
    bool is_online = false;
    std::vector<std::string> asked;
    std::vector<std::uint64_t> overlay_users;
};

class LeaderboardManagerTest : public ::testing::Test {
protected:
    // A release Steam build on a fake clock, fake random bytes and a fake link.
    LeaderboardPlatform platform(bool debug = false) {
        LeaderboardPlatform p;
        p.debug_build = debug;
        p.steam = true;
        p.devmenu = false;
        // Reads the member on each call, so a test moves a running manager through time by
        // changing now_sec.
        p.unix_time = [this] { return now_sec; };
        p.secure_random = [this](std::span<unsigned char> out) {
            // The counter runs on across managers, which keeps run ids different yet repeatable.
            // At sixteen bytes an id, they start over after sixteen ids, because a byte wraps at
            // 256.
            for (auto& b : out) b = static_cast<unsigned char>(++random_counter);
            return true;
        };
        p.open_url = [this](const std::string& url) { opened.push_back(url); };
        p.make_transport = [this](LeaderboardManager& m) {
            auto t = std::make_unique<FakeTransport>(m);
            // A borrowed pointer: the manager receives the link, and each new manager points this
            // at its own. It is good only while that manager lives.
            link = t.get();
            return t;
        };
        // The fixture's own calendar, so a test can force a tide or set its start without touching
        // anything shared.
        p.tides = &tides;
        return p;
    }
    // A fresh manager on the folder, in the tree (so frames reach it).
    LeaderboardManager& start(bool debug = false) {
        // The old manager leaves the tree first, so that two of them never save to the same file
        // during a restart. References from an earlier start() should not be used after this.
        if (book) tree.root().remove_child(*book);
        book = &tree.root().add_child<LeaderboardManager>(profiles, levels, dir, platform(debug));
        // Connected after construction, so signals sent while the manager loads are not counted.
        // The total is not reset by a restart.
        book->scores_changed.connect([this] { ++changes; });
        return *book;
    }
    // Reads the saved book, not the one in memory. Parsing is told not to throw: damaged text
    // gives a discarded value, and a missing file a null one.
    Book file() const {
        auto text = dir.read("leaderboards_v1.json");
        return text ? Book::parse(*text, nullptr, false) : Book();
    }
    // Reads the manager started last, under its current account. A board with no record gives 0,
    // so a test that must tell absent from zero compares values() instead.
    std::int64_t score(const std::string& tab, const std::string& board) const {
        const Book v = book->values(tab);
        // The contains() check is needed because v is const, and looking up a missing key in a
        // const JSON object is undefined.
        return v.contains(board) ? v[board].get<std::int64_t>() : 0;
    }
    // The key of the Maelstrom bucket under the current account, for tests that look past the
    // scores into data().
    std::string shared() const { return book->bucket("maelstrom"); }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    rift_tide::Calendar tides;  // off until a test starts or forces it
    engine::SceneTree tree;
    ProfileManager profiles{dir};
    LevelManager levels{profiles, dir};
    double now_sec = 1'800'000'000.0;
    int random_counter = 0;
    std::vector<std::string> opened;
    FakeTransport* link = nullptr;
    LeaderboardManager* book = nullptr;
    int changes = 0;
};

TEST_F(LeaderboardManagerTest, RecordsOnlyRiseAndSumsStopAtTheCap) {
    auto& lb = start();
    // True opens a Maelstrom run and false a campaign run.
    LeaderboardRun deep = lb.begin_run(true);
    for (int i = 0; i < 40; ++i) lb.record_kill(deep);
    lb.checkpoint(deep, 15);
    LeaderboardRun shallow = lb.begin_run(true);
    for (int i = 0; i < 10; ++i) lb.record_kill(shallow);
    lb.checkpoint(shallow, 12);
    // The second run reached 12 with 10 kills, below the 15 and 40 of the first, so both records
    // stand. The kills of the difficulty are a sum instead, 40 + 10.
    EXPECT_EQ(score("maelstrom", "depth"), 15);
    EXPECT_EQ(score("maelstrom", "run_kills"), 40);
    EXPECT_EQ(lb.data()[shared()]["runs"]["depth"], deep.run) << "the record keeps the run that set it";
    EXPECT_EQ(score("normal", "kills"), 50) << "every run's kills add up on the difficulty";

    // Credits are not counted twice: a second checkpoint adds only what came since.
    lb.record_kill(shallow, true);
    lb.checkpoint(shallow, 12);
    // The run now has 11 kills, of which 10 were credited before, so only 1 is added. A boss kill
    // counts on both boards.
    EXPECT_EQ(score("normal", "kills"), 51);
    EXPECT_EQ(score("normal", "bosses"), 1);

    // Kills start 7 below the cap, so 20 more would pass it, and gold already sits on it. Written
    // before start(), which is when the book is read.
    ASSERT_TRUE(dir.write_atomic("leaderboards_v1.json",
                                 R"({"release/local/hard": {"scores": {"kills": 2147483640, "gold": 2147483647}}})"));
    auto& again = start();
    // Chosen before begin_run(), so that the run is credited to the hard bucket.
    ASSERT_TRUE(profiles.set_difficulty(1, "hard", true));
    LeaderboardRun run = again.begin_run(false);
    for (int i = 0; i < 20; ++i) again.record_kill(run);
    again.finish_run(run, "victory", 500);
    EXPECT_EQ(score("hard", "kills"), 2147483647);
    EXPECT_EQ(score("hard", "gold"), 2147483647);
    EXPECT_EQ(score("hard", "victories"), 1);
}

TEST_F(LeaderboardManagerTest, AFinishedRunIgnoresEverythingAfter) {
    auto& lb = start();
    LeaderboardRun run = lb.begin_run(false);
    EXPECT_FALSE(dir.exists("leaderboards_v1.json")) << "a campaign run leaves the book alone until it checkpoints";
    lb.record_kill(run);
    lb.record_kill(run, true);
    lb.finish_run(run, "victory", 340, true);
    EXPECT_EQ(changes, 2) << "once from the finishing checkpoint, once at the end";
    // Taken after the finish and compared again below, to show that late calls change nothing on
    // disk.
    const Book before = file();
    // The two kills include the boss. The last argument of finish_run() adds the flawless mark to
    // the victory.
    EXPECT_EQ(before["release/local/normal"]["scores"],
              (Book{{"kills", 2}, {"bosses", 1}, {"gold", 340}, {"victories", 1}, {"flawless", 1}}));

    // The finished state lives in the handle itself, so even its own kill count stays at 2.
    lb.record_kill(run);
    lb.checkpoint(run, 3);
    lb.finish_run(run, "leave", 900);
    lb.finish_run(run, "defeat", 900);
    EXPECT_EQ(run.kills, 2);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(changes, 2);

    // A handle that begin_run() never filled in.
    LeaderboardRun none;
    lb.record_kill(none);
    lb.checkpoint(none);
    lb.finish_run(none, "defeat", 5);
    EXPECT_EQ(file(), before) << "an empty handle does nothing";
}

TEST_F(LeaderboardManagerTest, MaelstromResultsGoToTheDifficultyExceptDepth) {
    auto& lb = start();
    LeaderboardRun won = lb.begin_run(true);
    ASSERT_EQ(won.run.size(), 32u);
    // A Maelstrom run stays listed by its id while it is open.
    EXPECT_TRUE(lb.data()["runs"].contains(won.run));
    lb.finish_run(won, "victory", 120, true);
    EXPECT_FALSE(lb.data()["runs"].contains(won.run)) << "a finished run leaves the list";
    EXPECT_EQ(score("normal", "gold"), 120);
    EXPECT_EQ(score("normal", "victories"), 0) << "a Maelstrom victory adds only its gold";
    EXPECT_EQ(score("normal", "flawless"), 0);

    LeaderboardRun lost = lb.begin_run(true);
    // Unlike a victory, a defeat in the Maelstrom is counted, and on the difficulty rather than on
    // the Maelstrom tab. The gold of -50 is treated as 0 and not subtracted from the 120.
    lb.finish_run(lost, "defeat", -50);
    EXPECT_EQ(score("normal", "defeats"), 1);
    EXPECT_EQ(score("maelstrom", "defeats"), 0);
    EXPECT_EQ(score("normal", "gold"), 120) << "negative gold adds nothing";

    // Two profiles on the same difficulty share a bucket; another difficulty has its own.
    ASSERT_TRUE(profiles.select_profile(2, "Second", "normal"));
    // Profile 2 also plays on normal, so its defeat joins the one already there and makes 2.
    LeaderboardRun other = lb.begin_run(false);
    lb.record_kill(other);
    lb.finish_run(other, "defeat", 0);
    EXPECT_EQ(score("normal", "defeats"), 2);
    ASSERT_TRUE(profiles.select_profile(3, "Third", "easy"));
    LeaderboardRun easy = lb.begin_run(false);
    lb.finish_run(easy, "defeat", 0);
    EXPECT_EQ(score("easy", "defeats"), 1);
    EXPECT_EQ(score("normal", "defeats"), 2);
}

TEST_F(LeaderboardManagerTest, ACarriedRecordIsNeverUploaded) {
    // A best wave from the level records, set before the manager starts so that it can be carried
    // into the book.
    levels.rift_best_wave = 20;
    auto& lb = start();
    lb.use_account(ACCOUNT);
    EXPECT_EQ(score("maelstrom", "depth"), 20);
    // The mark is kept per profile slot, here "1", inside the account's bucket. It is what stops a
    // second carry when the best wave later rises to 30.
    EXPECT_EQ(lb.data()[shared()]["carried"]["1"], 20);
    EXPECT_FALSE(lb.pending_upload()) << "a depth without a run id stays local";

    levels.rift_best_wave = 30;
    lb.carry_rift_best();
    EXPECT_EQ(score("maelstrom", "depth"), 20) << "carried once per profile and account";

    // A real run of 25 beats the carried 20 and brings a run id, which makes the depth record fit
    // for upload.
    LeaderboardRun run = lb.begin_run(true);
    lb.checkpoint(run, 25);
    // Entries are written as tab/board. Leaving out run_kills means the job found must be the
    // depth.
    std::vector<std::string> skip = {"maelstrom/run_kills"};
    const auto job = lb.pending_upload(skip);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->difficulty, "maelstrom");
    EXPECT_EQ(job->board, "depth");
    EXPECT_EQ(job->score, 25);
    EXPECT_EQ(job->run, run.run);
    // The key is made of build kind, account and tab.
    EXPECT_EQ(job->bucket, "release/" + std::string(ACCOUNT) + "/maelstrom");
}

TEST_F(LeaderboardManagerTest, BoardsOfATabWithAndWithoutATide) {
    using V = std::vector<std::string>;
    auto& lb = start();
    // Forcing 0 means no tide is running, and the tide board then drops out of the list. Forcing 3
    // puts tide 3 in force.
    tides.set_forced(0);
    EXPECT_EQ(lb.boards_for("maelstrom"), (V{"depth", "run_kills"}));
    EXPECT_EQ(lb.boards_for("hard", true), (V{"kills", "gold", "defeats", "bosses", "flawless", "victories"}));
    tides.set_forced(3);
    EXPECT_EQ(lb.boards_for("maelstrom"), (V{"depth", "tide_depth", "run_kills"}));
    // With the second argument the tide board appears under its numbered key, the one scores are
    // kept by, instead of the general name. Tabs without a tide board are not affected.
    EXPECT_EQ(lb.boards_for("maelstrom", true), (V{"depth", "tide3_depth", "run_kills"}));
    EXPECT_EQ(LeaderboardManager::board_text("tide3_depth").first, "Tide Depth");
    EXPECT_EQ(LeaderboardManager::board_text("tide_depth").first, "Tide Depth");
    EXPECT_EQ(LeaderboardManager::board_text("depth").first, "Maelstrom Depth");
    // An unknown board becomes its own title with an empty description.
    EXPECT_EQ(LeaderboardManager::board_text("odd"), (std::pair<std::string, std::string>{"odd", ""}));
    EXPECT_TRUE(LeaderboardManager::is_tab("maelstrom"));
    EXPECT_TRUE(LeaderboardManager::is_tab("insanity"));
    // Tab keys are compared by exact case; the capital belongs only to the shown name.
    EXPECT_FALSE(LeaderboardManager::is_tab("Maelstrom"));
    EXPECT_EQ(LeaderboardManager::tab_name("maelstrom"), "Maelstrom");
}

TEST_F(LeaderboardManagerTest, TideKeys) {
    // A key counts when "tide" is followed by a whole number, with an optional sign, and then
    // exactly "_depth". A sign alone or a stray letter after the digits fails, and so does plain
    // tide_depth, the general name without a number.
    const std::pair<const char*, bool> cases[] = {
        {"tide12_depth", true},
        {"tide1_depth", true},
        {"tide-3_depth", true},
        {"tide+4_depth", true},
        {"tide_depth", false},
        {"tidex_depth", false},
        {"tide1a_depth", false},
        {"tide-_depth", false},
        {"tide12_dept", false},
        {"tides12_depth", false},
        {"", false},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(LeaderboardManager::is_tide_key(key), expected) << key;
    EXPECT_EQ(LeaderboardManager::tide_board_key(12), "tide12_depth");
}

TEST_F(LeaderboardManagerTest, TideBoardRisesOnlyWhileItsTideRuns) {
    const std::int64_t start_sec = 1'700'000'000;
    tides.set_start(start_sec);
    now_sec = start_sec + 10.0;
    // The calendar gets the same clock as the manager, so both see the tide turn at the same
    // moment.
    tides.set_clock([this] { return now_sec; });
    auto& lb = start();
    LeaderboardRun run = lb.begin_run(true);
    // The run carries the number of the tide it began in. Ten seconds after the start that is tide
    // 1.
    run.tide = tides.current_number();
    ASSERT_EQ(run.tide, 1);
    lb.checkpoint(run, 8);
    EXPECT_EQ(lb.tide_value(1), 8);
    // One full tide later the current number no longer matches the run's. Depth 9 therefore raises
    // the ordinary board, while tide 1 keeps its 8.
    now_sec += rift_tide::SECONDS_PER_TIDE;  // the tide turns mid-descent
    lb.checkpoint(run, 9);
    EXPECT_EQ(lb.tide_value(1), 8);
    EXPECT_EQ(score("maelstrom", "depth"), 9);
}

TEST_F(LeaderboardManagerTest, BoardRequests) {
    auto& lb = start();
    // Gathers the answers the manager sends; what it passes on to the link is gathered in
    // link->asked.
    std::vector<std::string> answers;
    lb.board_loaded.connect([&](const std::string& board, const std::string& tab, int scope,
                                const std::vector<RankingRow>& rows, const std::string& message) {
        answers.push_back(board + "|" + tab + "|" + std::to_string(scope) + "|" + std::to_string(rows.size()) + "|" +
                          message);
    });
    tides.set_forced(0);
    // With no tide running the manager answers by itself with an empty list, and the link is not
    // asked.
    lb.request_board("tide_depth", "normal", 0);
    EXPECT_EQ(answers, (std::vector<std::string>{"tide_depth|normal|0|0|The Tides have not begun."}));
    tides.set_forced(5);
    // Asked from the normal tab, the tide board is fetched as tide5_depth of the Maelstrom. The
    // names on screen travel along as the last two parts, so that the answer can be matched to
    // what the player has open.
    lb.request_board("tide_depth", "normal", 1);
    lb.request_board("kills", "hard", 2);
    lb.request_board("run_kills", "maelstrom", 0);
    lb.request_board("kills", "maelstrom", 0);  // not a board of the tab
    lb.request_board("depth", "hard", 0);
    lb.request_board("kills", "legendary", 0);  // not a tab
    lb.request_board("kills", "hard", 3);       // no such scope
    EXPECT_EQ(link->asked, (std::vector<std::string>{"tide5_depth|maelstrom|1|tide_depth|normal", "kills|hard|2||",
                                                     "run_kills|maelstrom|0||"}));
    // The four refused requests were dropped silently: they reached neither the link nor the
    // listener.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(LeaderboardManagerTest, UploadsTakeTurnsAndStaySpacedAcrossARestart) {
    auto& lb = start();
    EXPECT_EQ(lb.pending_registration(), "");
    // Begun under "local", but the list of runs is shared by all accounts, so this is the run
    // offered for registration after the switch.
    LeaderboardRun rift = lb.begin_run(true);
    LeaderboardRun run = lb.begin_run(false);
    lb.record_kill(run, true);
    lb.checkpoint(run);
    EXPECT_FALSE(lb.pending_upload()) << "the local account publishes nothing";
    lb.use_account(ACCOUNT);
    // Records made under "local" stay there; the new account starts afresh.
    EXPECT_EQ(score("normal", "kills"), 0);
    LeaderboardRun mine = lb.begin_run(false);
    // One boss kill fills two boards, kills and bosses, which gives the turns below something to
    // alternate between.
    lb.record_kill(mine, true);
    lb.checkpoint(mine);

    EXPECT_EQ(lb.pending_registration(), rift.run);
    lb.run_registered(rift.run);
    EXPECT_EQ(lb.pending_registration(), "");

    std::vector<std::string> turns;
    // Asking moves the turn on even when nothing is sent, so calling pending_upload() just to look
    // changes which board comes next.
    for (int i = 0; i < 4; ++i) {
        const auto job = lb.pending_upload();
        ASSERT_TRUE(job);
        turns.push_back(job->difficulty + "/" + job->board);
    }
    EXPECT_EQ(turns, (std::vector<std::string>{"normal/kills", "normal/bosses", "normal/kills", "normal/bosses"}));

    // The fifth request comes round to kills again, so acknowledging it leaves only bosses to
    // send.
    auto job = lb.pending_upload();
    ASSERT_TRUE(job);
    // This call starts the waiting time, and acknowledge() marks the record as sent. A sender
    // needs both, in this order.
    lb.upload_started();
    lb.acknowledge(*job);
    EXPECT_FALSE(lb.pending_upload()) << "at least 65 s between uploads";
    // One second short of the 65. The restarted manager knows the time only from the file, so the
    // wait must have been saved there.
    now_sec += 64.0;
    auto& restarted = start();
    EXPECT_EQ(restarted.account(), ACCOUNT) << "a release Steam build starts on the last account";
    EXPECT_FALSE(restarted.pending_upload()) << "the spacing holds across a restart";
    now_sec += 1.0;
    job = restarted.pending_upload();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->board, "bosses") << "the acknowledged board is no longer pending";
    restarted.acknowledge(*job);
    EXPECT_FALSE(restarted.pending_upload()) << "with every record sent there is nothing to upload";
}

TEST_F(LeaderboardManagerTest, TaintIsStickyAndDebugBuildsKeepRecordsOnTheDevice) {
    auto& lb = start();
    lb.use_account(ACCOUNT);
    LeaderboardRun run = lb.begin_run(true);
    lb.checkpoint(run, 4);
    EXPECT_TRUE(lb.is_publishable());
    EXPECT_EQ(lb.status_text(), "fake link");
    lb.mark_tainted("developer console");
    const Book mark = lb.data()["tainted"];
    EXPECT_EQ(mark["reason"], "developer console");
    // The time is now_sec written out in UTC, without a zone.
    EXPECT_EQ(mark["at"], "2027-01-15T08:00:00");
    now_sec += 3600;
    lb.mark_tainted("something else");
    // An hour later the first reason and time still stand: a second mark does not replace them.
    EXPECT_EQ(lb.data()["tainted"], mark);
    // The mark survives because it is kept in the file, and it stops uploads and registrations
    // alike.
    auto& restarted = start();
    EXPECT_FALSE(restarted.is_publishable());
    EXPECT_EQ(restarted.status_text(),
              "Developer tools were used on this install \u2014 records stay on this device and are never published.");
    EXPECT_FALSE(restarted.pending_upload());
    EXPECT_EQ(restarted.pending_registration(), "");

    // Removing the file clears the mark, so the refusals below can only come from the debug build.
    ASSERT_TRUE(dir.remove("leaderboards_v1.json"));
    auto& preview = start(true);
    preview.use_account(ACCOUNT);
    LeaderboardRun dev = preview.begin_run(true);
    preview.checkpoint(dev, 4);
    EXPECT_EQ(preview.status_text(), "Development preview \u2014 records stay on this device and are never published.");
    EXPECT_EQ(preview.account(), ACCOUNT);
    EXPECT_FALSE(preview.pending_upload());
    EXPECT_EQ(preview.pending_registration(), "");
    // Debug buckets start with preview/ instead of release/, which keeps them apart from records
    // that can be published. "runs" and "tainted" are objects too but not buckets, so they are
    // passed over.
    for (auto it = preview.data().begin(); it != preview.data().end(); ++it) {
        if (it.value().is_object() && it.key() != "runs" && it.key() != "tainted") {
            EXPECT_TRUE(it.key().starts_with("preview/")) << it.key();
        }
    }
}

TEST_F(LeaderboardManagerTest, ADirtyBookIsSavedWithinFiveSecondsAndAtExit) {
    auto& lb = start();
    LeaderboardRun run = lb.begin_run(true);  // carrying the best saves; listing the run does not
    EXPECT_TRUE(lb.has_unsaved_changes());
    EXPECT_FALSE(file()["runs"].contains(run.run));
    // 290 frames are about 4.83 seconds, just short of the limit; the 20 after them bring it to
    // about 5.17.
    for (int i = 0; i < 290; ++i) tree.step(1.0 / 60.0);
    EXPECT_FALSE(file()["runs"].contains(run.run));
    for (int i = 0; i < 20; ++i) tree.step(1.0 / 60.0);
    EXPECT_TRUE(file()["runs"].contains(run.run));
    EXPECT_FALSE(lb.has_unsaved_changes());

    LeaderboardRun resumed = lb.begin_run(true);
    const std::string saved_id = "0123456789abcdef0123456789abcdef";
    // Text that is not a run id is ignored and the handle keeps its fresh id.
    lb.resume_run(resumed, "not-an-id");
    EXPECT_NE(resumed.run, saved_id);
    // Copied now, because resuming overwrites the id in the handle.
    const std::string fresh = resumed.run;
    lb.resume_run(resumed, saved_id);
    EXPECT_EQ(resumed.run, saved_id);
    EXPECT_FALSE(lb.data()["runs"].contains(fresh)) << "the fresh id makes way for the saved one";
    // Writes straight away, with no frame in between.
    lb.save_on_exit();
    EXPECT_TRUE(file()["runs"].contains(saved_id));
}

TEST_F(LeaderboardManagerTest, AFailedSaveWarnsAndRetriesFiveSecondsLater) {
    auto& lb = start();
    ASSERT_TRUE(dir.make_dir("leaderboards_v1.json"));  // a folder in the way: every write fails
    engine::log::Capture log;
    LeaderboardRun run = lb.begin_run(false);
    lb.record_kill(run);
    lb.checkpoint(run);
    // The checkpoint tries to save at once, so the first warning comes before any frame has
    // passed.
    EXPECT_EQ(log.count("LeaderboardBook: could not save the leaderboard records; will retry"), 1u);
    EXPECT_TRUE(lb.has_unsaved_changes());
    // Two and a half seconds in, there is still one warning: the failed save is not tried again on
    // every frame.
    for (int i = 0; i < 150; ++i) tree.step(1.0 / 60.0);
    EXPECT_EQ(log.count("LeaderboardBook: could not save the leaderboard records; will retry"), 1u);
    ASSERT_TRUE(dir.remove("leaderboards_v1.json"));
    // Together with the 150 frames before, this is about 5.17 seconds, enough for the one retry.
    // The folder has to be gone by then.
    for (int i = 0; i < 160; ++i) tree.step(1.0 / 60.0);
    EXPECT_FALSE(lb.has_unsaved_changes());
    EXPECT_TRUE(file().contains("release/local/normal"));
}

TEST_F(LeaderboardManagerTest, DamagedMembersOfTheFileCountAsAbsent) {
    // Nearly every member has the wrong type or a value out of range, and each is judged by
    // itself, so one bad entry does not cost the good ones beside it.
    ASSERT_TRUE(dir.write_atomic("leaderboards_v1.json", R"({
        "last_account": 42, "tainted": "yes", "next_upload_at": "soon",
        "runs": {"ffffffffffffffffffffffffffffffff": {"registered": false}, "bad": 3,
                 "00000000000000000000000000000000": {"registered": false}},
        "release/local/normal": {"scores": {"kills": 12.7, "gold": "lots", "bosses": -4}, "sent": [1], "runs": 5},
        "release/local/hard": 9})"));
    auto& lb = start();
    EXPECT_EQ(lb.account(), "local");
    EXPECT_FALSE(lb.is_publishable()) << "a taint mark counts whatever it holds";
    // 12.7 is cut to 12, a negative count becomes 0, and the text under gold is dropped instead of
    // being read as 0.
    EXPECT_EQ(lb.values("normal"), (Book{{"kills", 12}, {"bosses", 0}}));
    EXPECT_EQ(lb.data()["release/local/normal"]["sent"], Book::object());
    EXPECT_FALSE(lb.data().contains("release/local/hard"));
    std::vector<std::string> ids;
    for (auto it = lb.data()["runs"].begin(); it != lb.data()["runs"].end(); ++it) ids.push_back(it.key());
    // The entry "bad" is gone because it is not an object. The id of f's still comes before the id
    // of 0's, which sorted keys would have reversed.
    EXPECT_EQ(ids, (std::vector<std::string>{"ffffffffffffffffffffffffffffffff", "00000000000000000000000000000000"}))
        << "runs keep the file's order";
}

TEST_F(LeaderboardManagerTest, AValueOfTheWrongTypeInTheBookIsDroppedWithTheOriginalKeptAside) {
    // Two entries have the wrong type, a number for the account and text for a bucket. The warning
    // gives their count and names the first one in the file.
    const std::string typed_wrong =
        R"({"last_account": 5, "release/local/normal": "x", "release/local/hard": {"scores": {"kills": 2}}})";
    ASSERT_TRUE(dir.write_atomic("leaderboards_v1.json", typed_wrong));
    engine::log::Capture log;
    auto& lb = start();
    EXPECT_FALSE(lb.data().contains("last_account"));
    EXPECT_FALSE(lb.data().contains("release/local/normal"));
    EXPECT_TRUE(lb.data().contains("release/local/hard")) << "a bucket of the right type is kept";
    EXPECT_EQ(dir.read("leaderboards_v1.json.bad"), typed_wrong);
    EXPECT_EQ(log.count("LeaderboardManager: leaderboards_v1.json held 2 values of the wrong type (the first: "
                        "\"last_account\"); repaired them with defaults and kept the file as it was as "
                        "leaderboards_v1.json.bad"),
              1u);
}

TEST_F(LeaderboardManagerTest, ADamagedBookIsKeptAsideAndTheNextSaveStartsAfresh) {
    // Text that breaks off, two valid values that are not objects, and an empty file. All four go
    // through the same folder, so each pass must also replace the copy kept by the one before.
    for (const char* damaged : {"{\"runs\": ", "[1, 2]", "\"release/local/normal\"", ""}) {
        ASSERT_TRUE(dir.write_atomic("leaderboards_v1.json", damaged));
        engine::log::Capture log;
        auto& fresh = start();
        EXPECT_EQ(fresh.data(), Book::object()) << damaged;
        EXPECT_FALSE(fresh.has_unsaved_changes()) << "reading a damaged book writes nothing";
        EXPECT_EQ(dir.read("leaderboards_v1.json.bad"), damaged);
        EXPECT_EQ(log.count("LeaderboardManager: leaderboards_v1.json could not be read; starting from defaults "
                            "(kept a copy as leaderboards_v1.json.bad)"),
                  1u)
            << damaged;

        LeaderboardRun run = fresh.begin_run(false);
        fresh.record_kill(run);
        fresh.checkpoint(run);
        EXPECT_EQ(file()["release/local/normal"]["scores"]["kills"], 1) << "the save replaces the damaged file";
        EXPECT_EQ(dir.read("leaderboards_v1.json.bad"), damaged) << "and leaves the copy alone";
    }
}

TEST_F(LeaderboardManagerTest, ADeeplyNestedBookIsKeptAsideInsteadOfCrashingTheStart) {
    // Puts all the openings first and then all the closings: "[" and "]" with a depth of 2 give
    // "[[]]".
    const auto nested = [](const std::string& open, const std::string& close, int depth) {
        std::string out;
        for (int i = 0; i < depth; ++i) out += open;
        for (int i = 0; i < depth; ++i) out += close;
        return out;
    };
    // The deep value sits under the taint mark, in a bucket and in a run, since each is a
    // different part of the book. Code that calls itself for each level would go thousands of
    // calls deep here.
    const std::string hostile[] = {
        "{\"tainted\": " + nested("[", "]", 5000) + "}",
        "{\"release/local/normal\": " + nested("{\"a\":", "}", 5000) + "}",
        "{\"runs\": {\"r\": " + nested("{\"a\":", "}", 5000) + "}}",
    };
    for (const std::string& text : hostile) {
        ASSERT_TRUE(dir.write_atomic("leaderboards_v1.json", text));
        engine::log::Capture log;
        auto& lb = start();
        EXPECT_EQ(lb.data(), Book::object());
        // The first text has a "tainted" member, and any such member in a readable book stops
        // publishing. Here it must have no effect.
        EXPECT_TRUE(lb.is_publishable()) << "nothing of the refused file is believed";
        EXPECT_EQ(dir.read("leaderboards_v1.json.bad"), text) << "kept byte for byte";
        EXPECT_EQ(log.count("LeaderboardManager: leaderboards_v1.json could not be read"), 1u);
        EXPECT_EQ(log.warning_count(), 1u);

        LeaderboardRun run = lb.begin_run(false);
        lb.record_kill(run);
        lb.checkpoint(run);
        EXPECT_EQ(file()["release/local/normal"]["scores"]["kills"], 1) << "the next save starts afresh";
        // A further restart, which proves that the replacement file can be read and not merely
        // written.
        EXPECT_EQ(start().values("normal"), (Book{{"kills", 1}})) << "and the start after it reads it";
    }
}

TEST_F(LeaderboardManagerTest, ABookOfManyBucketsLoadsWhole) {
    // Each key once searched the whole book before it was added: a book this wide took
    // minutes to load. Now each key costs the same however many come before it.
    constexpr int BUCKETS = 65'000;
    std::string text = "{";
    for (int i = 0; i < BUCKETS; ++i) text += "\"b" + std::to_string(i) + "\":{},";
    text += "\"runs\":{";
    for (int i = 0; i < BUCKETS; ++i) text += "\"r" + std::to_string(i) + "\":{},";
    // This last run closes the list without a trailing comma, and it is the only one that states
    // its registered flag.
    text += "\"last\":{\"registered\":false}},";
    text += R"("release/local/normal": {"scores": {"kills": 7}}})";
    ASSERT_TRUE(dir.write_atomic("leaderboards_v1.json", text));
    auto& lb = start();
    // The numbered buckets plus "runs" and the normal bucket.
    ASSERT_EQ(lb.data().size(), static_cast<std::size_t>(BUCKETS + 2));
    EXPECT_EQ(lb.data().begin().key(), "b0") << "the file's order is kept";
    // An empty bucket is given its two missing parts while loading, so later code can rely on
    // them.
    EXPECT_EQ(lb.data()["b64999"], (Book{{"scores", Book::object()}, {"sent", Book::object()}}));
    EXPECT_EQ(lb.data()["runs"].size(), static_cast<std::size_t>(BUCKETS + 1));
    EXPECT_EQ(lb.values("normal"), (Book{{"kills", 7}}));
    lb.use_account(ACCOUNT);
    // A run with no registered flag counts as not yet registered, and the first one in the file
    // goes first.
    EXPECT_EQ(lb.pending_registration(), "r0");
}

TEST_F(LeaderboardManagerTest, RunIdsComeFromSixteenSecureBytes) {
    auto p = platform();
    p.secure_random = {};  // the platform's own source
    // Added by hand because start() offers no way to change the platform. The fixture's book
    // pointer stays null, so score() cannot be used here.
    auto& lb = tree.root().add_child<LeaderboardManager>(profiles, levels, dir, std::move(p));
    const LeaderboardRun a = lb.begin_run(true);
    const LeaderboardRun b = lb.begin_run(true);
    for (const auto& id : {a.run, b.run}) {
        EXPECT_EQ(id.size(), 32u);
        // Two lowercase hex digits for each of the sixteen bytes.
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
    EXPECT_NE(a.run, b.run);

    auto failing = platform();
    failing.secure_random = [](std::span<unsigned char>) { return false; };
    auto& without = tree.root().add_child<LeaderboardManager>(profiles, levels, dir, std::move(failing));
    engine::log::Capture log;
    LeaderboardRun local = without.begin_run(true);
    // When random bytes fail, the run goes on with an empty id instead of a weak one. The cost is
    // its upload, since a depth without an id stays local.
    EXPECT_EQ(local.run, "");
    EXPECT_EQ(log.count("LeaderboardManager: no secure random bytes for a run id"), 1u);
    without.checkpoint(local, 3);
    EXPECT_EQ(without.values("maelstrom")["depth"], 3) << "the run still counts on the device";
}

TEST_F(LeaderboardManagerTest, SteamProfilesOpenInTheOverlayOrTheBrowser) {
    auto& lb = start();
    // An id of 0 stands for no player and opens nothing.
    lb.open_steam_profile(0);
    lb.open_steam_profile(76561198000000001);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://steamcommunity.com/profiles/76561198000000001"}));
    // The same call now goes to the overlay, and the browser list stays at its one entry.
    link->is_online = true;
    lb.open_steam_profile(5);
    EXPECT_EQ(link->overlay_users, (std::vector<std::uint64_t>{5}));
    EXPECT_EQ(opened.size(), 1u);
}

TEST(OfflineLeaderboardTransportTest, AnswersWithTheStatusLine) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    engine::SceneTree tree;
    ProfileManager profiles(dir);
    LevelManager levels(profiles, dir);
    // Neither steam nor make_transport is set, so the manager falls back on its offline link.
    LeaderboardPlatform p;
    p.debug_build = false;
    p.devmenu = false;
    auto& lb = tree.root().add_child<LeaderboardManager>(profiles, levels, dir, p);
    std::vector<std::string> boards, stats;
    lb.board_loaded.connect([&](const std::string& board, const std::string& tab, int,
                                const std::vector<RankingRow>& rows, const std::string& message) {
        EXPECT_TRUE(rows.empty());
        boards.push_back(board + "|" + tab + "|" + message);
    });
    lb.player_stat_loaded.connect([&](int request, std::int64_t, const std::string&, const std::string& board,
                                      const std::optional<PlayerStat>& entry, const std::string&) {
        EXPECT_FALSE(entry);
        stats.push_back(std::to_string(request) + "|" + board);
    });
    lb.request_board("gold", "easy", 0);
    EXPECT_EQ(boards, (std::vector<std::string>{
                          "gold|easy|Local records \u2014 shared rankings are available in the Steam edition."}));
    // The second request replaces the first before the frame ends, so only its number appears in
    // the answers, once for each board of the tab.
    const int first = lb.request_player_profile(9, "maelstrom");
    const int second = lb.request_player_profile(9, "maelstrom");
    EXPECT_NE(first, second);
    EXPECT_TRUE(stats.empty()) << "look-ups are answered at the end of the frame";
    tree.step(1.0 / 60.0);
    EXPECT_EQ(stats,
              (std::vector<std::string>{std::to_string(second) + "|depth", std::to_string(second) + "|run_kills"}))
        << "the cancelled look-up is never answered";
    lb.request_player_profile(9, "easy");
    lb.cancel_player_profile();
    // The look-up was cancelled before this frame, so the two earlier answers remain the only
    // ones.
    tree.step(1.0 / 60.0);
    EXPECT_EQ(stats.size(), 2u);
}

}  // namespace
