/*
 * Drives SteamAchievements against a scripted Steam client and checks which unlocked honours it
 * asks about, sets and stores. start() builds the chain in one scene tree: callback pump, record
 * book with a ranking link that may lend the client, achievement manager, and the publisher as its
 * child. A test raises a stat and steps the tree; one step polls (ask, set, store) and the next
 * delivers the store's answer, which confirms the ids. The 5 s poll, 30 s retry and 60 s limit are
 * counted out with tree steps. start() has to run before the pointers to honours, publisher, book
 * or link are used.
 */
#include "game/shop/steam_achievements.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/steam_callback_pump.h"
#include "game/services/achievement_manager.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "support/fake_steam_client.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

constexpr std::uint32_t APP_ID = 2424240;

// A ranking link that has started Steam and lends its client.
class LendingTransport : public LeaderboardTransport {
public:
    // A null client stands for a link that has not started Steam; online() and steam() both follow
    // from this one pointer, so they cannot disagree.
    LendingTransport(LeaderboardManager& manager, engine::SteamClient* steam)
        : LeaderboardTransport(manager, "LendingTransport"), lent(steam) {}
    void request_board(const std::string&, const std::string&, int, const std::string&, const std::string&) override {}
    int request_player_profile(std::int64_t, const std::string&) override { return 0; }
    void cancel_player_profile() override {}
    bool online() const override { return lent != nullptr; }
    std::string status_text() const override { return {}; }
    engine::SteamClient* steam() const override { return lent; }

    engine::SteamClient* lent = nullptr;
};

// The build and how far Steam has come.
struct Edition {
    // The defaults describe a build that may publish, so a test names just the condition it wants
    // to break.
    bool debug = false;
    bool devmenu = false;
    bool steam = true;
    bool lent = true;  // the ranking link has started Steam
};

class SteamAchievementsTest : public ::testing::Test {
protected:
    // The client is initialised before the nodes that use it are built, and the honours are loaded
    // before the publisher that reads them is attached.
    void start(Edition e = {}) {
        ASSERT_TRUE(steam.init(APP_ID).ok);
        tree.root().add_child<engine::SteamCallbackPump>(steam);
        LeaderboardPlatform p;
        p.debug_build = e.debug;
        p.steam = true;
        p.devmenu = e.devmenu;
        // The lambda is kept in the platform struct and handed to the manager, so it copies e; a
        // reference would point at a parameter of this call.
        p.make_transport = [this, e](LeaderboardManager& m) {
            auto t = std::make_unique<LendingTransport>(m, e.lent ? &steam : nullptr);
            // The raw pointer is taken before ownership leaves with the return, which gives the
            // test access to the link later.
            link = t.get();
            return t;
        };
        book = &tree.root().add_child<LeaderboardManager>(profiles, levels, dir, std::move(p));
        honours = &tree.root().add_child<AchievementManager>(profiles, dir);
        honours->load_game();
        publisher = &honours->add_child<SteamAchievements>(*honours, e.steam, APP_ID);
    }
    // The small margin absorbs rounding: ten additions of 0.1 sum to just under 1.0, so a plain t
    // < sec would run an eleventh step. With the default step, pass(4.5) is exactly 18 steps.
    void pass(double sec, double dt = 0.25) {
        for (double t = 0.0; t < sec - 1e-9; t += dt) tree.step(dt);
    }
    // Counts how often one id was put to Steam over the whole test, so 1 after several polls means
    // it was not asked again.
    long asks(const std::string& id) const {
        const auto& a = steam.asked_achievements();
        return std::count(a.begin(), a.end(), id);
    }
    // Unlocks the first n published honours of the levels row (10, 20, 25... levels).
    void win_levels(std::int64_t n) { honours->raise_stat("levels_completed", n); }

    // The directory comes first because dir is built from its path, and the profile and level
    // managers are built from dir in turn.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::SceneTree tree;
    engine::FakeSteamClient steam;
    ProfileManager profiles{dir};
    LevelManager levels{profiles, dir};
    // These four point at objects owned by the tree or by the book. They are null until start()
    // and must not be used once their node has been removed.
    LeaderboardManager* book = nullptr;
    AchievementManager* honours = nullptr;
    SteamAchievements* publisher = nullptr;
    LendingTransport* link = nullptr;
};

TEST_F(SteamAchievementsTest, OnlyTheMissingHonoursAreSetAllInOneStoreAndConfirmedOnesAreNotAskedAgain) {
    for (const char* id : {"veteran_defender", "trusted_captain", "quarter_century", "frontier_marshal"})
        steam.define_achievement(id);
    // Defined on Steam and unlocked below, yet expected to go unasked: the publisher works from
    // its own list, not from whatever Steam knows.
    steam.define_achievement("first_blood");
    steam.define_achievement("baboon_brigade", true);  // already achieved on Steam
    start();
    // The kills bring in baboon_brigade and the 25 levels bring in the honours for 10, 20 and 25.
    // frontier_marshal needs 30 and stays locked.
    honours->add_stat("enemies_killed", 1000);
    win_levels(25);
    ASSERT_TRUE(honours->is_unlocked("first_blood"));

    tree.step(0.01);  // the first poll comes at once
    EXPECT_EQ(steam.set_calls(), 3) << "the three new ones";
    EXPECT_EQ(steam.store_calls(), 1) << "in one store";
    EXPECT_EQ(asks("first_blood"), 0) << "not published";
    EXPECT_EQ(asks("frontier_marshal"), 0) << "not unlocked here";
    // Confirmed by Steam's answer to the question alone, before the store has been answered,
    // because Steam already had it.
    EXPECT_TRUE(publisher->confirmed().count("baboon_brigade"));
    EXPECT_TRUE(publisher->waiting());
    tree.step(0.01);  // the store's answer
    EXPECT_FALSE(publisher->waiting());
    EXPECT_EQ(steam.stored_achievements(),
              (std::set<std::string>{"baboon_brigade", "quarter_century", "trusted_captain", "veteran_defender"}));
    // One confirmed by asking plus three confirmed by the store's answer.
    EXPECT_EQ(publisher->confirmed().size(), 4u);

    const auto asked = steam.asked_achievements().size();
    pass(4.5);
    // Unlocking does not trigger a poll by itself: at 4.5 s the new honour waits for the next one,
    // which falls within the following second.
    win_levels(30);
    EXPECT_EQ(steam.asked_achievements().size(), asked) << "the next poll comes 5 s after the success";
    pass(1.0);
    // Five entries over two polls: four from the first and one from the second, in the publisher's
    // own order.
    EXPECT_EQ(steam.asked_achievements(),
              (std::vector<std::string>{"baboon_brigade", "veteran_defender", "trusted_captain", "quarter_century",
                                        "frontier_marshal"}))
        << "only the newly unlocked one is asked";
    EXPECT_EQ(steam.set_calls(), 4);
    EXPECT_EQ(steam.store_calls(), 2);
    EXPECT_EQ(steam.cancelled_tickets().size(), 0u);
}

TEST_F(SteamAchievementsTest, AnUnansweredIdIsAskedAgainAndRefusalsRetryAfter30sWithoutAskingAgain) {
    start();
    // Unlocks the honours for 10 and 20 levels, while Steam will know just the second of them at
    // the first poll.
    win_levels(20);
    steam.define_achievement("trusted_captain");
    tree.step(0.01);  // veteran_defender is unknown to Steam for now
    EXPECT_EQ(asks("veteran_defender"), 1);
    // An id Steam could not answer for does not become pending; it stays unasked-for and comes up
    // again at the next poll.
    EXPECT_EQ(publisher->pending(), std::vector<std::string>{"trusted_captain"});
    tree.step(0.01);  // stored
    EXPECT_TRUE(publisher->pending().empty());
    steam.define_achievement("veteran_defender");
    pass(5.0);
    EXPECT_EQ(asks("veteran_defender"), 2) << "asked again at the next poll";
    EXPECT_EQ(asks("trusted_captain"), 1);
    tree.step(0.01);
    EXPECT_TRUE(publisher->confirmed().count("veteran_defender"));

    // Each case breaks one link in the chain of set, store and store answer. The level totals rise
    // from case to case, so each unlocks exactly one further honour.
    struct Case {
        const char* what;
        std::int64_t levels;  // unlocks the next published honour of the row
        const char* id;
        bool unlock_accepted;
        bool store_accepted;
        int store_result;
    } cases[] = {
        {"a refused unlock", 25, "quarter_century", false, true, 1},
        {"a refused store", 30, "frontier_marshal", true, false, 1},
        {"a store that fails", 40, "proven_commander", true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        steam.define_achievement(c.id);
        steam.set_unlock_accepted(c.unlock_accepted);
        steam.set_store_accepted(c.store_accepted);
        steam.set_store_result(c.store_result);
        win_levels(c.levels);
        const int before = steam.set_calls();
        // Stops at the step that tries the set. The cap of 40 steps is 10 s, twice the poll
        // interval, so a publisher that never polls fails the test instead of hanging it.
        for (int i = 0; i < 40 && steam.set_calls() == before; ++i) tree.step(0.25);  // the poll
        tree.step(0.01);  // and the store's answer, if one was asked for
        EXPECT_EQ(publisher->pending(), std::vector<std::string>{c.id}) << "kept";
        EXPECT_FALSE(steam.stored_achievements().count(c.id));
        EXPECT_EQ(asks(c.id), 1);
        // Steam accepts again from here, so the time left on the retry is the one thing holding
        // the id back.
        steam.set_unlock_accepted(true);
        steam.set_store_accepted(true);
        steam.set_store_result(1);
        const int sets = steam.set_calls();
        pass(29.0);
        EXPECT_EQ(steam.set_calls(), sets) << "not before 30 s";
        // Brings the wait to 30.5 s, just past the retry; the short step after it delivers the
        // store's answer.
        pass(1.5);
        tree.step(0.01);
        EXPECT_EQ(steam.set_calls(), sets + 1);
        EXPECT_EQ(asks(c.id), 1) << "set again without asking Steam";
        EXPECT_TRUE(publisher->confirmed().count(c.id));
        EXPECT_TRUE(steam.stored_achievements().count(c.id));
    }
}

TEST_F(SteamAchievementsTest, AStoreAnswerForAnotherGameIsIgnoredAndSixtySecondsWithoutOneStall) {
    engine::log::Capture log;
    steam.define_achievement("veteran_defender");
    start();
    win_levels(10);
    // Keeps the real answer back, so the wait can be observed and then run out.
    steam.hold_callbacks(true);
    tree.step(0.01);
    ASSERT_TRUE(publisher->waiting());
    // Emitted straight on the signal, past the hold, with a successful result; the app id is what
    // makes it count for nothing.
    steam.stats_stored.emit(480, 1);
    EXPECT_TRUE(publisher->waiting()) << "another game's answer";
    // At triple speed 59 s of steps are 177 s of battle time, so a limit measured on scaled time
    // would already have stalled.
    tree.set_time_scale(3.0);  // the limit counts wall time
    pass(59.0);
    EXPECT_FALSE(publisher->stalled());
    pass(1.5);
    EXPECT_TRUE(publisher->stalled());
    EXPECT_EQ(log.count(std::string("SteamAchievements: ") + SteamAchievements::TIMED_OUT), 1u);
    steam.hold_callbacks(false);
    // Releasing the callbacks lets the right answer through at last, but after the stall it
    // confirms nothing.
    pass(40.0);
    EXPECT_EQ(steam.store_calls(), 1) << "nothing more until a restart";
    EXPECT_TRUE(publisher->confirmed().empty());
}

TEST_F(SteamAchievementsTest, AnotherAccountSigningInStalls) {
    engine::log::Capture log;
    steam.define_achievement("veteran_defender");
    steam.define_achievement("trusted_captain");
    start();
    win_levels(10);
    pass(1.0);
    ASSERT_TRUE(publisher->confirmed().count("veteran_defender"));
    // The switch comes between two polls. The next one falls within the 6 s below and has to
    // notice the new account before it asks about trusted_captain.
    steam.set_account(76561198000000777ULL, "Someone else");
    win_levels(20);
    pass(6.0);
    EXPECT_TRUE(publisher->stalled());
    EXPECT_EQ(log.count(std::string("SteamAchievements: ") + SteamAchievements::ACCOUNT_CHANGED), 1u);
    EXPECT_EQ(asks("trusted_captain"), 0);
}

TEST_F(SteamAchievementsTest, TaintedRecordsStopPollingButALateStoreAnswerIsTaken) {
    steam.define_achievement("veteran_defender");
    steam.define_achievement("trusted_captain");
    start();
    win_levels(10);
    steam.hold_callbacks(true);
    tree.step(0.01);
    ASSERT_TRUE(publisher->waiting());
    // The publisher takes its permission from the record book, so marking the book is enough to
    // stop it while a store is still unanswered.
    book->mark_tainted("developer menu");
    // Twice the 60 s limit, which would have stalled a wait that kept counting.
    pass(120.0);
    EXPECT_FALSE(publisher->stalled()) << "the wait is frozen, not timed out";
    steam.hold_callbacks(false);
    tree.step(0.01);
    EXPECT_FALSE(publisher->waiting());
    EXPECT_TRUE(publisher->confirmed().count("veteran_defender")) << "the late answer is taken";
    win_levels(20);
    pass(30.0);
    EXPECT_EQ(asks("trusted_captain"), 0) << "no polls while the install may not publish";
}

TEST_F(SteamAchievementsTest, BuildsThatMayNotPublishOrAStartedSteamMissingDoNothing) {
    struct Case {
        const char* what;
        // Each case turns off one condition and leaves the others at their permissive defaults, so
        // a pass shows that this condition alone is enough.
        Edition edition;
    } cases[] = {
        {"debug build", {.debug = true}},
        {"devmenu build", {.devmenu = true}},
        {"not the Steam edition", {.steam = false}},
        {"Steam not started by the ranking link", {.lent = false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        steam.define_achievement("veteran_defender");
        start(c.edition);
        win_levels(10);
        // Long enough for the immediate first poll and a second one 5 s later, had polling been
        // allowed.
        pass(12.0);
        EXPECT_EQ(steam.asked_achievements().size(), 0u);
        EXPECT_EQ(steam.set_calls(), 0);
        EXPECT_EQ(steam.store_calls(), 0);
        // The publisher goes with its parent here. The next start() builds new nodes and sets the
        // pointers again.
        tree.root().remove_child(*honours);
        tree.root().remove_child(*book);
        // load_game() would otherwise bring this case's unlocks back in the next one.
        dir.remove("achievements.json");
    }
}

}  // namespace
