/*
 * Drives SteamLeaderboardTransport through a real record book, a scripted Steam client and a local
 * HTTP service. Reads and look-ups go to Steam and come back through the book's signals, which
 * start() writes down as text lines in answers; registrations and scores fetch a ticket from Steam
 * and are then posted to the service. frame() moves the clocks, steps the tree and lets posts
 * finish, so each stage of a job can be placed in a given frame. Tests call start() or online()
 * before they touch book or link, and change the scripted replies between frames.
 */
#include "game/shop/steam_leaderboards.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/steam_callback_pump.h"
#include "game/data/rift_tide_calendar.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "support/fake_steam_client.h"
#include "support/payment_service.h"

using namespace game;
using test_support::ServiceCall;
using test_support::ServiceReply;

namespace {

constexpr std::uint32_t APP_ID = 2424240;
constexpr engine::SteamId ME = 76561198000000001ULL;
constexpr engine::SteamId RIVAL = 76561198000000777ULL;
const std::string STALLED = SteamLeaderboardTransport::STALLED_STATUS;
// Spelled out here, unlike the stalled text, so a change of wording in these two lines makes the
// tests fail.
const std::string ONLINE =
    "Steam rankings \u2022 records sync automatically \u2022 one ranking per difficulty, one for the Maelstrom";
const std::string OFFLINE = "Offline \u2014 records are saved and will sync when Steam reconnects.";

// Holds the clocks, the scripted replies and the answer log that the tests share. The book is
// rebuilt by each start(), while the Steam client, the call list and the clocks carry on.
class SteamLeaderboardsTest : public test_support::PaymentServiceTest {
protected:
    void SetUp() override {
        PaymentServiceTest::SetUp();
        std::filesystem::create_directories(tmp.path() / "user");
        steam.set_account(ME, "Tester");
        tree.root().add_child<engine::SteamCallbackPump>(steam);
        // The replies are read when a call comes in, so a test can change them between two posts.
        // Registrations get one reply and every other path gets the other.
        script = [this](const ServiceCall& c) {
            return c.path == "/api/leaderboard/run" ? register_reply : submit_reply;
        };
    }

    // Meets every condition for starting Steam. Tests that need one broken change their own copy
    // before passing it to start().
    SteamLeaderboardSetup setup() {
        SteamLeaderboardSetup s;
        s.steam = &steam;
        s.http = &http;
        s.details.server_url = base();
        s.details.build_key = "2026.12.31";
        s.details.steam_app_id = APP_ID;
        s.steam_feature = true;
        s.tides = &tides;
        s.monotonic_msec = [this] { return mono_msec; };
        return s;
    }
    // The record book of a release Steam build with the Steam link, in the tree.
    LeaderboardManager& start(SteamLeaderboardSetup s) {
        LeaderboardPlatform p;
        p.debug_build = false;
        p.steam = true;
        p.devmenu = false;
        p.unix_time = [this] { return now_sec; };
        // A running counter in place of random bytes makes run ids repeatable, and because it is
        // not reset, later runs draw different bytes from earlier ones.
        p.secure_random = [this](std::span<unsigned char> out) {
            for (auto& b : out) b = static_cast<unsigned char>(++random_counter);
            return true;
        };
        // The setup is copied into the lambda, which is handed on to the manager and so must not
        // depend on this call's parameter.
        p.make_transport = [this, s](LeaderboardManager& m) {
            auto t = std::make_unique<SteamLeaderboardTransport>(m, s);
            link = t.get();
            return t;
        };
        p.tides = &tides;
        // The old node goes before its file is deleted. Without the deletion the new book would
        // load the last case's records and upload them.
        if (book) tree.root().remove_child(*book);
        dir.remove("leaderboards_v1.json");
        answers.clear();
        book = &tree.root().add_child<LeaderboardManager>(profiles, levels, dir, std::move(p));
        book->board_loaded.connect([this](const std::string& board, const std::string& tab, int scope,
                                          const std::vector<RankingRow>& rows, const std::string& message) {
            // Builds lines such as "board kills/normal/0: 1.Rival=90 2.Tester=40* | ": board, tab
            // and scope, then rank, name and score with a star on the player's own row, then the
            // message.
            std::string line = "board " + board + "/" + tab + "/" + std::to_string(scope) + ":";
            for (const auto& r : rows)
                line +=
                    " " + std::to_string(r.rank) + "." + r.name + "=" + std::to_string(r.score) + (r.you ? "*" : "");
            answers.push_back(line + " | " + message);
        });
        book->player_stat_loaded.connect([this](int request, std::int64_t, const std::string&, const std::string& board,
                                                const std::optional<PlayerStat>& entry, const std::string& message) {
            // Builds lines such as "stat 7 kills: 1/90 | ", with a dash in place of rank and score
            // when there is no entry.
            answers.push_back("stat " + std::to_string(request) + " " + board + ": " +
                              (entry ? std::to_string(entry->rank) + "/" + std::to_string(entry->score) : "-") + " | " +
                              message);
        });
        return *book;
    }
    LeaderboardManager& start() { return start(setup()); }
    // Started and signed in: the first frame starts Steam, the second takes the account.
    LeaderboardManager& online() {
        auto& b = start();
        frame();
        frame();
        EXPECT_TRUE(link->online());
        return b;
    }
    // One frame of `sec` seconds on every clock, with the posts it started answered.
    void frame(double sec = 0.1) {
        // The clocks move before the step, so code that reads them during the step already sees
        // the new time.
        now_sec += sec;
        mono_msec += static_cast<std::int64_t>(sec * 1000.0);
        tree.step(sec);
        settle();
    }
    // Runs whole one-second frames, so a fractional length is rounded up.
    void pass(double sec) {
        for (double t = 0.0; t < sec; t += 1.0) frame(1.0);
    }
    // A finished campaign battle with kills only: one record due for upload.
    void kills(int n) {
        // A run begun with false is not registered with the service, so its score is posted with
        // an empty run id and no registration comes first.
        LeaderboardRun run = book->begin_run(false);
        for (int i = 0; i < n; ++i) book->record_kill(run);
        // The kills count for upload once the checkpoint has put them in the book.
        book->checkpoint(run);
    }
    nlohmann::json body(const ServiceCall& c) const { return nlohmann::json::parse(c.body); }

    engine::FakeSteamClient steam;
    rift_tide::Calendar tides{0};
    engine::UserDir dir{tmp.path() / "user"};
    ProfileManager profiles{dir};
    LevelManager levels{profiles, dir};
    double now_sec = 1'800'000'000.0;
    std::int64_t mono_msec = 1'000'000;
    int random_counter = 0;
    // Owned by the tree; start() removes the old one through this pointer, so it must be null
    // after a test has removed the book itself.
    LeaderboardManager* book = nullptr;
    // Owned by the book and replaced together with it.
    SteamLeaderboardTransport* link = nullptr;
    std::vector<std::string> answers;
    // What the service answers unless a test says otherwise: both kinds of post succeed.
    ServiceReply register_reply{200, R"({"status":"registered"})"};
    ServiceReply submit_reply{200, R"({"status":"accepted"})"};
};

TEST_F(SteamLeaderboardsTest, SteamStartsOnlyInAReleaseSteamBuildWithARealAppIdAndIsRetriedEvery30s) {
    // Each case breaks one condition for starting Steam and names the status line a player would
    // then see.
    struct Case {
        const char* what;
        bool debug;
        bool steam_feature;
        long long app;
        std::string status;
    } cases[] = {
        {"debug build", true, true, APP_ID, OFFLINE},
        {"no steam feature", false, false, APP_ID,
         "Local records \u2014 shared rankings are available in the Steam edition."},
        {"app id 0", false, true, 0, "Local records \u2014 shared rankings will open when Steam setup is complete."},
        {"example app id", false, true, 480,
         "Local records \u2014 shared rankings will open when Steam setup is complete."},
    };
    for (const auto& c : cases) {
        // A client of its own for each case, so the init count starts from zero.
        engine::FakeSteamClient never;
        SteamLeaderboardSetup s = setup();
        s.steam = &never;
        // This is the link's own debug flag; the book is still set up as a release build, so the
        // refusal comes from the link.
        s.debug_build = c.debug;
        s.steam_feature = c.steam_feature;
        s.details.steam_app_id = c.app;
        start(s);
        // Forty seconds cover both the attempt on the first frame and the retry 30 s later.
        for (int i = 0; i < 40; ++i) frame(1.0);
        EXPECT_EQ(never.init_calls(), 0) << c.what;
        EXPECT_EQ(link->status_text(), c.status) << c.what;
        link->request_board("kills", "normal", 0);
        EXPECT_EQ(answers, std::vector<std::string>{"board kills/normal/0: | " + c.status})
            << c.what << ": answered inside the call";
        // The link points at a client that dies with this loop pass, so the book has to go first.
        // The null then keeps start() from removing it a second time.
        tree.root().remove_child(*book);
        book = nullptr;
    }

    // A Steam that does not start yet is asked on the first frame, then every 30 s.
    engine::log::Capture log;
    // The reason given here is expected word for word in the log line below.
    steam.set_init_result({false, "the Steam client is not running"});
    steam.set_server_time(1'900'000'000);
    start();
    frame();
    EXPECT_EQ(steam.init_calls(), 1);
    EXPECT_EQ(steam.app_id(), APP_ID);
    // About 29.1 s after the first attempt, so the retry is not due yet; two more seconds carry it
    // past 30 s.
    pass(29);
    EXPECT_EQ(steam.init_calls(), 1);
    pass(2);
    EXPECT_EQ(steam.init_calls(), 2);
    EXPECT_EQ(log.count("SteamLeaderboards: Steam did not start (the Steam client is not running)"), 1u)
        << "said once, not every 30 s";
    EXPECT_EQ(link->status_text(), OFFLINE);
    EXPECT_EQ(tides.now() > 1'900'000'000.0, false) << "no Steam clock before Steam is up";
    steam.set_init_result({true, {}});
    // Reaches the third attempt, 60 s after the first, which is the one that succeeds.
    pass(30);
    EXPECT_EQ(steam.init_calls(), 3);
    EXPECT_EQ(tides.now(), 1'900'000'000.0) << "Steam's server time is the tide calendar's clock";
    // Two more retry intervals, in which a link that kept trying would raise the count.
    pass(61);
    EXPECT_EQ(steam.init_calls(), 3) << "no further attempt once started";
    EXPECT_TRUE(link->online());
    EXPECT_EQ(book->account(), std::to_string(ME)) << "the first signed-in account goes to the book";
    EXPECT_EQ(link->status_text(), ONLINE);
    EXPECT_EQ(link->steam(), &steam) << "lent to the other users of Steam once started";
}

TEST_F(SteamLeaderboardsTest, ReadsAndLookUpsAnswerOnceEachAndOnlyForTheirOwnRequest) {
    // The player is listed first with the lower score, so the ranks expected below come from the
    // board's order and not from the order of insertion.
    steam.add_leaderboard("gloamride_v1_normal_kills", engine::LeaderboardSort::Descending, {{ME, 40}, {RIVAL, 90}});
    steam.add_leaderboard("gloamride_v1_normal_gold", engine::LeaderboardSort::Descending, {{RIVAL, 5}});
    steam.set_persona(RIVAL, "Rival");
    // Not stepped yet, so Steam has not been started and both kinds of request take the offline
    // path.
    auto& b = start();

    // Not online yet: a read is answered inside the call, a look-up after the caller has its id.
    b.request_board("kills", "normal", 0);
    EXPECT_EQ(answers, std::vector<std::string>{"board kills/normal/0: | " + OFFLINE});
    answers.clear();
    // The caller needs the returned id to recognise its answers, which is why they must not arrive
    // before this call has returned.
    const int offline_id = b.request_player_profile(static_cast<std::int64_t>(RIVAL), "normal");
    EXPECT_TRUE(answers.empty()) << "not inside the call";
    // A step of no length is enough to deliver the waiting answers.
    tree.step(0.0);
    // One answer for each of the six boards of the normal tab, even when none can be looked up.
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0], "stat " + std::to_string(offline_id) + " kills: - | " + OFFLINE);
    answers.clear();

    frame();
    frame();
    ASSERT_TRUE(link->online());
    // Two reads in one frame: only the second runs.
    b.request_board("gold", "normal", 0);
    b.request_board("kills", "normal", 0);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(answers, std::vector<std::string>{"board kills/normal/0: 1.Rival=90 2.Tester=40* | "});
    answers.clear();

    // A look-up of every board of the tab; cancelling drops the one running and those queued.
    const int first = b.request_player_profile(static_cast<std::int64_t>(RIVAL), "normal");
    // Enough frames for the first board's answer, with later boards still to come, so the cancel
    // lands in the middle of the look-up.
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0], "stat " + std::to_string(first) + " kills: 1/90 | ");
    b.cancel_player_profile();
    answers.clear();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(answers.empty()) << "answers of an old generation are dropped";

    const int second = b.request_player_profile(static_cast<std::int64_t>(RIVAL), "normal");
    // Ids grow, so answers to a cancelled look-up cannot be taken for those of its successor.
    EXPECT_GT(second, first);
    // The six boards are worked through one after another, each over several frames.
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_EQ(answers.size(), 6u);
    // The rival is alone on the gold board with a score of 5, hence rank 1. The next board was
    // never added to the client, so it has no entry and says why.
    EXPECT_EQ(answers[1], "stat " + std::to_string(second) + " gold: 1/5 | ");
    EXPECT_EQ(answers[2],
              "stat " + std::to_string(second) + " defeats: - | " + SteamLeaderboardTransport::MISSING_BOARD);
}

TEST_F(SteamLeaderboardsTest, MissingBoardsEmptyScopesAndAFailedDownloadEachHaveTheirText) {
    // Fixes the current tide, so the tide board has a known name: tide3_depth in the look-up
    // below.
    tides.set_forced(3);
    // The board exists but has no rows, which separates an empty board from a missing one in the
    // three scopes tested below.
    steam.add_leaderboard("gloamride_v1_hard_kills");
    steam.add_leaderboard("gloamride_v1_maelstrom_depth", engine::LeaderboardSort::Descending, {{RIVAL, 12}});
    auto& b = online();
    // The first two cases ask for boards Steam does not have, with a separate text for a tide
    // board. The last three read the same empty board and differ by scope alone.
    struct Case {
        const char* board;
        const char* tab;
        int scope;
        std::string answer;
    } cases[] = {
        {"gold", "hard", 0, std::string("board gold/hard/0: | ") + SteamLeaderboardTransport::MISSING_BOARD},
        {"tide_depth", "hard", 0,
         std::string("board tide_depth/hard/0: | ") + SteamLeaderboardTransport::MISSING_TIDE_BOARD},
        {"kills", "hard", 0, "board kills/hard/0: | No ranked players yet. Finish a run and be the first."},
        {"kills", "hard", 1,
         "board kills/hard/1: | Your Steam rank is not available yet. Scores may take a few minutes to sync."},
        {"kills", "hard", 2, "board kills/hard/2: | No ranked friends yet for this category and difficulty."},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so exactly one answer is expected per read.
        answers.clear();
        b.request_board(c.board, c.tab, c.scope);
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.board << " " << c.scope;
    }

    // A tide board's look-up is "Not ranked"; a failed download "Unavailable — try Refresh".
    answers.clear();
    const int id = b.request_player_profile(static_cast<std::int64_t>(RIVAL), "maelstrom");
    // Affects one download, that of the depth board. The look-up reports it and goes on to the two
    // boards after it.
    steam.fail_next_download();
    for (int i = 0; i < 20; ++i) frame();
    // Three outcomes in one look-up: a failed download, a tide board that is missing and so counts
    // as not ranked, and an ordinary missing board.
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "stat " + std::to_string(id) + " depth: - | Unavailable \u2014 try Refresh",
                           "stat " + std::to_string(id) + " tide3_depth: - | Not ranked",
                           "stat " + std::to_string(id) + " run_kills: - | " + SteamLeaderboardTransport::MISSING_BOARD,
                       }));

    // A failed read answers once; a name arriving later re-sends nothing.
    steam.set_persona(RIVAL, "Late Rival", false);
    answers.clear();
    steam.fail_next_download();
    b.request_board("depth", "maelstrom", 0);
    // More frames than the read needs, to show that a failed read, which left no rows to send
    // again, stays at one answer.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(answers, std::vector<std::string>{"board depth/maelstrom/0: | " +
                                                std::string(SteamLeaderboardTransport::LOAD_FAILED)});
    // A download that fails has still been answered, so the link carries on; stalling is kept for
    // a search that gets no answer.
    EXPECT_FALSE(link->stalled());
}

// Rows are not held back for a missing name. They go out with an empty one and are sent once more,
// complete, when the name arrives.
TEST_F(SteamLeaderboardsTest, ANameThatArrivesLateReSendsTheLastRows) {
    steam.add_leaderboard("gloamride_v1_easy_kills", engine::LeaderboardSort::Descending, {{RIVAL, 7}});
    steam.set_persona(RIVAL, "Rival", false);  // Steam fetches it on request
    auto& b = online();
    b.request_board("kills", "easy", 0);
    frame();  // the board is looked for
    frame();  // found: the download
    frame();  // the rows, and Steam is asked for the name
    EXPECT_EQ(answers, std::vector<std::string>{"board kills/easy/0: 1.=7 | "});
    frame();  // the name arrives
    EXPECT_EQ(answers, (std::vector<std::string>{"board kills/easy/0: 1.=7 | ", "board kills/easy/0: 1.Rival=7 | "}));
    // With the name known there is nothing left to wait for, so no third answer follows.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(SteamLeaderboardsTest, TheServicesRepliesToARegistrationDecideWhetherItIsSentAgain) {
    // The HTTP status is judged before the body: a 400 or 403 ends the matter whatever the body
    // says, while a 500 is tried again even though its body reads "registered". A 200 counts when
    // its body is an object with the expected status.
    struct Case {
        const char* what;
        ServiceReply reply;
        bool taken;  // counts as registered: never sent again
    } cases[] = {
        {"registered", {200, R"({"status":"registered"})"}, true},
        {"refused 400", {400, R"({"error":"bad run"})"}, true},
        {"refused 403", {403, "not json"}, true},
        {"server error", {500, R"({"status":"registered"})"}, false},
        {"another status", {200, R"({"status":"later"})"}, false},
        {"not an object", {200, R"(["registered"])"}, false},
    };
    engine::log::Capture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        register_reply = c.reply;
        // The service's call list and the client's released tickets run on from case to case, so
        // both are compared with their counts at the start of this one.
        const std::size_t before = calls("/api/leaderboard/run").size();
        const std::size_t released = steam.cancelled_tickets().size();
        auto& b = online();
        // A run begun with true has to be registered; its id turns up in the body below.
        LeaderboardRun run = b.begin_run(true);
        frame();  // the ticket
        frame();  // the post and its answer
        const auto posts = calls("/api/leaderboard/run");
        ASSERT_EQ(posts.size(), before + 1);
        EXPECT_EQ(posts.back().content_type, "application/json");
        // Compared as raw text, so the order of the fields is checked as well as their values.
        EXPECT_EQ(posts.back().body, R"({"steamid":")" + std::to_string(ME) +
                                         R"(","ticket":"1400abcd","build":"2026.12.31","run":")" + run.run +
                                         R"(","mode":"rift"})");
        // The book forgets the registration once it counts as taken. Otherwise it stays pending,
        // and that is what brings the retry.
        EXPECT_EQ(b.pending_registration().empty(), c.taken);
        EXPECT_EQ(steam.cancelled_tickets().size(), released + 1) << "the ticket is released after the answer";
        EXPECT_EQ(link->status_text(), ONLINE) << "a registration's failure reaches no screen";
        pass(118);
        EXPECT_EQ(calls("/api/leaderboard/run").size(), before + 1) << "nothing sooner than 120 s";
        // Brings the wait to about 122 s, past the 120 s hold. A registration that was taken still
        // adds no second post.
        pass(4);
        EXPECT_EQ(calls("/api/leaderboard/run").size(), before + (c.taken ? 1 : 2));
    }
    // The capture has been open over every case, so this covers accepted, refused and failed posts
    // alike.
    EXPECT_FALSE(log.contains("1400abcd")) << "tickets are never logged";
    EXPECT_FALSE(log.contains("\"ticket\"")) << "nor are the bodies";
}

TEST_F(SteamLeaderboardsTest, TheServicesRepliesToAScoreDecideItsHoldAndTheStatusLine) {
    // The service's own reason is put in the brackets; the case without a message shows the text
    // used in its place.
    const std::string declined_status =
        "Steam rankings \u2022 one record was not accepted (too fast) \u2022 the rest sync automatically";
    // A hold applies to one board after a failed or declined post. A decline waits 15 minutes and
    // shows in the status line, while a refusal or server error waits 120 s and shows nothing.
    struct Case {
        const char* what;
        ServiceReply reply;
        bool acknowledged;
        double held_sec;  // before the same board is sent again; 0: not again (acknowledged)
        std::string status;
    } cases[] = {
        {"accepted", {200, R"({"status":"accepted"})"}, true, 0, ONLINE},
        {"declined", {200, R"({"status":"declined","message":"too fast"})"}, false, 15 * 60, declined_status},
        {"declined without a reason",
         {200, R"({"status":"declined"})"},
         false,
         15 * 60,
         "Steam rankings \u2022 one record was not accepted (more than wall time allows) \u2022 the rest sync "
         "automatically"},
        {"refused 400", {400, R"({"status":"accepted"})"}, false, 120, ONLINE},
        {"refused 403", {403, "{}"}, false, 120, ONLINE},
        {"server error", {500, "oops"}, false, 120, ONLINE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        submit_reply = c.reply;
        const std::size_t before = calls("/api/leaderboard/submit").size();
        online();
        // The same three kills in each case; the fresh book built by online() makes them a new
        // record every time.
        kills(3);
        frame();  // the ticket
        frame();  // the post and its answer
        const auto posts = calls("/api/leaderboard/submit");
        ASSERT_EQ(posts.size(), before + 1);
        // The run field is empty because a campaign run has no registration to refer to.
        EXPECT_EQ(posts.back().body, R"({"steamid":")" + std::to_string(ME) +
                                         R"(","ticket":"1400abcd","build":"2026.12.31","difficulty":"normal",)"
                                         R"("board":"kills","score":3,"run":""})");
        EXPECT_EQ(link->status_text(), c.status);
        // An acknowledged score has no hold to wait out, so it is watched for 20 minutes instead,
        // longer than the longest hold.
        const double wait = c.held_sec > 0 ? c.held_sec : 20 * 60;
        // Stops 3 s short of the hold: 117 s for a refusal, 897 s for a decline.
        pass(wait - 3);
        EXPECT_EQ(calls("/api/leaderboard/submit").size(), before + 1);
        // Changed before the hold ends, so the second post is accepted and can clear a declined
        // status.
        submit_reply = {200, R"({"status":"accepted"})"};
        pass(70);  // past the hold and the 65 s spacing
        EXPECT_EQ(calls("/api/leaderboard/submit").size(), before + (c.acknowledged ? 1 : 2));
        EXPECT_EQ(link->status_text(), ONLINE) << "an accepted score of the same board clears a declined one";
    }
}

TEST_F(SteamLeaderboardsTest, ADeclinedScoreStaysInTheStatusUntilTheSameBoardIsAccepted) {
    // The service declines the kills first and is switched to accepting before the second board is
    // sent.
    submit_reply = {200, R"({"status":"declined","message":"too fast"})"};
    auto& b = online();
    kills(3);
    frame();
    frame();
    ASSERT_TRUE(link->declined());
    EXPECT_EQ(link->declined()->score, 3);
    submit_reply = {200, R"({"status":"accepted"})"};
    // A won run makes a record for a different board, which is not covered by the hold on kills.
    LeaderboardRun won = b.begin_run(false);
    b.finish_run(won, "victory", 0);  // victories: another board
    // Past the 65 s between uploads but far short of the 15 minute hold, so the second post can be
    // victories and not kills again.
    pass(70);
    ASSERT_EQ(calls("/api/leaderboard/submit").size(), 2u);
    EXPECT_EQ(body(calls("/api/leaderboard/submit").back())["board"], "victories");
    // The decline belongs to its board, so the status keeps showing it until kills itself is
    // accepted.
    EXPECT_TRUE(link->declined()) << "another board's acceptance leaves it";
}

TEST_F(SteamLeaderboardsTest, JobsRunOneAtATimeReadThenLookUpThenRegistrationThenUpload) {
    steam.add_leaderboard("gloamride_v1_normal_kills", engine::LeaderboardSort::Descending, {{ME, 3}});
    auto& b = online();
    // The four jobs are asked for in the reverse of the expected order, so the result shows
    // priority and not order of arrival.
    b.begin_run(true);
    kills(3);
    b.request_player_profile(static_cast<std::int64_t>(ME), "normal");
    b.request_board("kills", "normal", 0);
    std::vector<std::string> order;
    // Two running marks, one here for calls and one in the loop for answers, pick out what each
    // frame added. Steam's answers and the service's calls can then be merged into one timeline.
    std::size_t seen_calls = 0;
    for (int i = 0; i < 40; ++i) {
        const std::size_t seen_answers = answers.size();
        frame();
        // The first five characters are enough to tell a board line from a stat line.
        for (std::size_t a = seen_answers; a < answers.size(); ++a) order.push_back(answers[a].substr(0, 5));
        const auto now = calls();
        for (; seen_calls < now.size(); ++seen_calls) order.push_back(now[seen_calls].path);
    }
    const std::vector<std::string> expected = {"board",
                                               "stat ",
                                               "stat ",
                                               "stat ",
                                               "stat ",
                                               "stat ",
                                               "stat ",
                                               "/api/leaderboard/run",
                                               "/api/leaderboard/submit"};
    EXPECT_EQ(order, expected);
    // Counted by the base fixture: no two posts overlapped at the service.
    EXPECT_EQ(most_in_flight, 1);
}

TEST_F(SteamLeaderboardsTest, AFindThatNeverAnswersStallsEverythingUntilARestart) {
    engine::log::Capture log;
    steam.add_leaderboard("gloamride_v1_normal_kills", engine::LeaderboardSort::Descending, {{ME, 3}});
    auto& b = online();
    // Held from before the read starts, so the search for its board gets no answer at all.
    steam.hold_callbacks(true);
    b.request_board("kills", "normal", 0);
    frame();  // the look-up starts and is never answered
    // Both of these wait behind the stuck read, and they must be answered too when the link gives
    // up.
    b.request_player_profile(static_cast<std::int64_t>(ME), "normal");
    b.request_board("gold", "normal", 1);
    // The limit lies between the two waits: nothing at about 24 s, stalled by 26 s.
    pass(24);
    EXPECT_TRUE(answers.empty());
    pass(2);
    EXPECT_TRUE(link->stalled());
    ASSERT_EQ(answers.size(), 8u) << "the running read, the waiting one and six look-ups";
    // The running read is answered first, then the waiting read, then the look-ups, each with the
    // stalled text so that no caller is left waiting.
    EXPECT_EQ(answers[0], "board kills/normal/0: | " + STALLED);
    EXPECT_EQ(answers[1], "board gold/normal/1: | " + STALLED);
    EXPECT_EQ(answers[2].substr(answers[2].find('|')), "| " + STALLED);
    EXPECT_EQ(log.count("SteamLeaderboards: " + STALLED), 1u);
    // The book passes on the link's status, so the player sees the same text.
    EXPECT_EQ(b.status_text(), STALLED);

    // The held answer gets through now, and there is a new record to upload; a stalled link takes
    // up neither.
    steam.hold_callbacks(false);
    kills(5);
    answers.clear();
    pass(200);
    EXPECT_TRUE(answers.empty()) << "late answers are ignored";
    EXPECT_TRUE(calls().empty()) << "and nothing is sent";
    EXPECT_FALSE(link->online());
    // Answered inside the call, as when offline, but with the stalled text.
    b.request_board("kills", "normal", 0);
    EXPECT_EQ(answers, std::vector<std::string>{"board kills/normal/0: | " + STALLED});
}

TEST_F(SteamLeaderboardsTest, ATicketThatNeverAnswersFailsOnlyItsJob) {
    auto& b = online();
    // Holds back the ticket this time. Unlike the search for a board, its failure costs one job
    // and leaves the link running.
    steam.hold_callbacks(true);
    kills(3);
    frame();  // the ticket is asked for
    ASSERT_EQ(steam.ticket_identities(), std::vector<std::string>{"ojxvjtla-jdcznywc"});
    // Just past the time allowed for an answer, so the job has failed and given up its ticket.
    pass(26);
    EXPECT_FALSE(link->stalled());
    EXPECT_EQ(steam.cancelled_tickets().size(), 1u) << "released on failure";
    // The late ticket can arrive from here on, with its job already gone.
    steam.hold_callbacks(false);
    EXPECT_TRUE(link->online());
    EXPECT_EQ(b.status_text(), ONLINE);
    // About 91 s after the failure, still inside the 120 s hold; the 40 s below take it to about
    // 131 s, and the score goes up with a new ticket.
    pass(90);
    EXPECT_TRUE(calls().empty()) << "the stale ticket is not used, and the board is held for 2 minutes";
    pass(40);
    EXPECT_EQ(calls("/api/leaderboard/submit").size(), 1u);
}

TEST_F(SteamLeaderboardsTest, AnAccountChangeDuringAPostFailsThePostThenStalls) {
    auto& b = online();
    // The service keeps its answer back until the gate opens, which leaves the post in flight
    // while the account changes.
    submit_reply.hold = true;
    kills(3);
    // Stepped directly instead of through frame(), which would wait for the held post to be
    // answered.
    tree.step(0.1);  // the ticket is asked for
    tree.step(0.1);  // the ticket arrives: the post goes out
    // The post travels on its own time, so the test waits until the service has it before changing
    // the account.
    await_calls(1);
    ASSERT_EQ(calls("/api/leaderboard/submit").size(), 1u);
    steam.set_account(RIVAL, "Someone else");
    // The change is handled over two steps: this one fails the running job and cancels its post,
    // and the next one stalls the link.
    tree.step(0.1);
    EXPECT_FALSE(link->stalled()) << "the job fails first";
    EXPECT_EQ(http.active_count(), 0u) << "its post is cancelled";
    tree.step(0.1);
    EXPECT_TRUE(link->stalled());
    EXPECT_EQ(b.account(), std::to_string(ME)) << "the book stays with the first account";
    // Lets the held reply go, so the service is not left waiting when the fixture is taken down.
    gate.open();
}

TEST_F(SteamLeaderboardsTest, ASlowSteamAnswerAtTripleBattleSpeedIsStillTaken) {
    steam.add_leaderboard("gloamride_v1_normal_kills", engine::LeaderboardSort::Descending, {{ME, 3}});
    auto& b = online();
    // Measured in battle time, the limit of about 25 s would run out after some 8 s of these
    // frames; the read survives because wall time is what counts.
    tree.set_time_scale(3.0);
    steam.hold_callbacks(true);
    b.request_board("kills", "normal", 0);
    for (int i = 0; i < 100; ++i) frame(0.1);  // 10 s of wall time, 30 s of battle time
    steam.hold_callbacks(false);
    // Three frames are enough to finish the read once its search is answered: found, downloaded,
    // delivered.
    for (int i = 0; i < 3; ++i) frame(0.1);
    EXPECT_FALSE(link->stalled());
    EXPECT_EQ(answers, std::vector<std::string>{"board kills/normal/0: 1.Tester=3* | "});
}

}  // namespace
