// The Hall of Legends over the Steam link, on a scripted Steam client: the boards' rows with the
// names Steam knows, the player's own row and the friends' scope, and a player's card with the
// boards Steam has and has not. The payment service it posts to runs on 127.0.0.1.
#include <gtest/gtest.h>

#include "engine/io/steam_callback_pump.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/data/rift_tide_calendar.h"
#include "game/progression/leaderboard_player.h"
#include "game/progression/leaderboards_screen.h"
#include "game/progression/legends_rows.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/shop/steam_leaderboards.h"
#include "support/fake_steam_client.h"
#include "support/payment_service.h"

using namespace game;

namespace {

constexpr engine::SteamId ME = 76561198000000001ULL;
constexpr engine::SteamId RIVAL = 76561198000000777ULL;
constexpr engine::SteamId FRIEND = 76561198000000042ULL;

// Data runs from the scripted client through the Steam transport to the leaderboard manager, and
// from there to the hall and its card. A test first fills the client's boards, then calls start,
// then open, since open hands the hall the manager that start created.
class LeaderboardsSteamTest : public test_support::PaymentServiceTest {
protected:
    void SetUp() override {
        PaymentServiceTest::SetUp();
        // Fixture members are constructed before SetUp runs, so dir, profiles and levels already
        // hold this path when the folder is created.
        std::filesystem::create_directories(tmp.path() / "user");
        // The account's name is what the player's own row shows before its YOU mark.
        steam.set_account(ME, "Tester");
        tree.root().add_child<engine::SteamCallbackPump>(steam);
        // Every call to the local service is accepted, so a refused post cannot be the cause of a
        // failing check.
        script = [](const test_support::ServiceCall&) {
            return test_support::ServiceReply{200, R"({"status":"accepted"})"};
        };
    }
    LeaderboardManager& start() {
        SteamLeaderboardSetup s;
        // The setup holds plain addresses of fixture members and owns none of them.
        s.steam = &steam;
        s.http = &http;
        s.details.server_url = base();
        s.details.build_key = "2026.12.31";
        s.details.steam_app_id = 2424240;
        s.steam_feature = true;
        s.tides = &tides;
        LeaderboardPlatform p;
        p.debug_build = false;
        p.steam = true;
        p.devmenu = false;
        // The setup is captured by value because it is a local of start, and the factory may be
        // called after start's own copy is gone. The addresses inside it still point to the
        // fixture's members.
        p.make_transport = [s](LeaderboardManager& m) { return std::make_unique<SteamLeaderboardTransport>(m, s); };
        p.tides = &tides;
        // The tree owns the manager; book only points to it and is null until this line.
        book = &tree.root().add_child<LeaderboardManager>(profiles, levels, dir, std::move(p));
        // The link is not expected to be online at once, so two frames pass before the check.
        frame();
        frame();
        EXPECT_TRUE(book->transport().online());
        return *book;
    }
    // Each frame advances the tree first and then settles, so work started by the step can finish
    // before the next one.
    void frame() {
        tree.step(0.1);
        settle();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The hall goes straight into the tree with a context filled by hand, without a screen
    // switcher, and the frames give the first ranking time to arrive.
    LeaderboardsScreen& open() {
        ScreenContext context;
        context.leaderboards = book;
        context.profiles = &profiles;
        context.levels = &levels;
        auto& hall = tree.root().add_child<LeaderboardsScreen>(context);
        frames(6);
        return hall;
    }
    static std::vector<std::string> shown(const LeaderboardsScreen& hall) { return test_support::legends_rows(hall); }

    engine::FakeSteamClient steam;
    rift_tide::Calendar tides{0};
    // Declaration order matters from here: profiles is built on dir, and levels on both.
    engine::UserDir dir{tmp.path() / "user"};
    ProfileManager profiles{dir};
    LevelManager levels{profiles, dir};
    LeaderboardManager* book = nullptr;
};

TEST_F(LeaderboardsSteamTest, SteamsRowsFriendsAndAPlayersCard) {
    // The entries are deliberately not in rank order: RIVAL's 2,000,000 must come out first. Only
    // kills and gold exist, and gold has no entry for RIVAL, which sets up the three outcomes on
    // the card.
    steam.add_leaderboard("gloamride_v1_normal_kills", engine::LeaderboardSort::Descending,
                          {{ME, 1'000'000}, {RIVAL, 2'000'000}, {FRIEND, 999}});
    steam.add_leaderboard("gloamride_v1_normal_gold", engine::LeaderboardSort::Descending, {{ME, 5}});
    steam.set_persona(RIVAL, "[b]Rival[/b]");
    steam.set_persona(FRIEND, "Friend");
    steam.add_friend(FRIEND);
    start();
    LeaderboardsScreen& hall = open();
    EXPECT_EQ(shown(hall), (std::vector<std::string>{"1|[b]Rival[/b]  ›|2,000,000", "2|Tester  (YOU)  ›|1,000,000",
                                                     "3|Friend  ›|999"}));
    hall.select_scope(2);
    frames(6);
    // The friends' scope keeps the global ranks, so the list starts at 2. It includes the player
    // and drops RIVAL, who is not a friend.
    EXPECT_EQ(shown(hall), (std::vector<std::string>{"2|Tester  (YOU)  ›|1,000,000", "3|Friend  ›|999"}));

    hall.open_player(RIVAL, "[b]Rival[/b]");
    // The card needs an answer for each of its six boards, so it gets more frames than a single
    // list does.
    frames(30);
    LeaderboardPlayer* card = hall.player_card();
    ASSERT_NE(card, nullptr);
    std::vector<std::string> values;
    for (const std::string& board : card->row_boards())
        values.push_back(board + ": " + card->value_label(board)->text() + " (" +
                         card->value_label(board)->tooltip_text() + ")");
    // On a board Steam has but the player is not: Not ranked; a board Steam lacks: Unavailable, with why.
    const std::string missing = " (" + std::string(SteamLeaderboardTransport::MISSING_BOARD) + ")";
    // The brackets hold the tooltip, which is empty for a ranked board and gives the reason for
    // the others.
    EXPECT_EQ(values,
              (std::vector<std::string>{"kills: 2,000,000   ·   Rank #1 ()", "gold: Not ranked (Not ranked)",
                                        "defeats: Unavailable" + missing, "bosses: Unavailable" + missing,
                                        "flawless: Unavailable" + missing, "victories: Unavailable" + missing}));
}

}  // namespace
