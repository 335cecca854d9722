/*
 * Takes the fake Steam client through achievements, leaderboards, web tickets and purchases as a
 * game would use it. The tests connect to a signal, make the call, then pump run_callbacks to
 * collect the answer; without the pump no answer is delivered. Accounts, boards and achievements
 * are set up before init. The last part checks the offline client, which refuses to start.
 */
#include "support/fake_steam_client.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(FakeSteamClientTest, AchievementRoundTrip) {
    FakeSteamClient steam;
    steam.define_achievement("FIRST_BLOOD");
    ASSERT_TRUE(steam.init(4242).ok);
    // Filled from the signal as game id and result, where 1 is Steam's OK result.
    std::vector<std::pair<std::uint64_t, int>> stored;
    steam.stats_stored.connect([&](std::uint64_t game, int result) { stored.emplace_back(game, result); });

    EXPECT_EQ(steam.achievement("FIRST_BLOOD").known, true);
    EXPECT_FALSE(steam.achievement("FIRST_BLOOD").achieved);
    EXPECT_FALSE(steam.achievement("NOT_ON_STEAM").known);
    EXPECT_FALSE(steam.set_achievement("NOT_ON_STEAM"));
    ASSERT_TRUE(steam.set_achievement("FIRST_BLOOD"));
    ASSERT_TRUE(steam.store_stats());
    EXPECT_TRUE(stored.empty()) << "answers wait for the callback pump";
    // The stored set changes during the pump, together with the signal, and not when store_stats
    // returns.
    EXPECT_TRUE(steam.stored_achievements().empty());
    steam.run_callbacks();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (std::pair<std::uint64_t, int>{4242, 1}));
    EXPECT_EQ(steam.stored_achievements(), (std::set<std::string>{"FIRST_BLOOD"}));
    EXPECT_TRUE(steam.achievement("FIRST_BLOOD").achieved);

    // A failed upload reports its result and leaves Steam's copy as it was.
    steam.set_store_result(2);
    // Both calls still return true, because they only say that the request was taken. The failure
    // shows later in the signal's result, and the stored set keeps the achievement although it was
    // cleared locally.
    ASSERT_TRUE(steam.clear_achievement("FIRST_BLOOD"));
    ASSERT_TRUE(steam.store_stats());
    steam.run_callbacks();
    EXPECT_EQ(stored.back().second, 2);
    EXPECT_EQ(steam.stored_achievements(), (std::set<std::string>{"FIRST_BLOOD"}));
}

TEST(FakeSteamClientTest, LeaderboardRoundTripKeepsTheBestScore) {
    FakeSteamClient steam;
    steam.set_account(1, "Me");
    // The false marks this name as not known yet; the empty name in the download below depends on
    // it.
    steam.set_persona(2, "Rival", false);
    steam.set_persona(3, "Friend");
    steam.add_friend(3);
    // User 2 starts with 900 and user 3 with 100, so a score of 500 from account 1 lands between
    // them at rank 2.
    steam.add_leaderboard("rift_normal", LeaderboardSort::Descending, {{2, 900}, {3, 100}});
    ASSERT_TRUE(steam.init(4242).ok);

    LeaderboardHandle board = 0;
    steam.leaderboard_found.connect([&](const std::string& name, LeaderboardHandle h, bool found) {
        EXPECT_EQ(name, "rift_normal");
        EXPECT_TRUE(found);
        board = h;
    });
    ASSERT_TRUE(steam.find_leaderboard("rift_normal", true, LeaderboardSort::Descending));
    steam.run_callbacks();
    // Handle 0 stands for no board, so the callback must have delivered another value before the
    // uploads use it.
    ASSERT_NE(board, 0u);

    std::vector<std::tuple<std::int32_t, bool, int>> uploads;
    steam.score_uploaded.connect([&](LeaderboardHandle, bool ok, std::int32_t score, bool changed, int rank) {
        EXPECT_TRUE(ok);
        uploads.emplace_back(score, changed, rank);
    });
    ASSERT_TRUE(steam.upload_score(board, 500, true));
    ASSERT_TRUE(steam.upload_score(board, 300, true));  // worse: Steam keeps 500
    steam.run_callbacks();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0], std::make_tuple(500, true, 2));
    // The callback reports the score that was sent, 300, with changed false, while the rank still
    // follows from the stored 500.
    EXPECT_EQ(uploads[1], std::make_tuple(300, false, 2));
    EXPECT_EQ(steam.stored_score("rift_normal", 1), 500);

    std::vector<std::vector<LeaderboardEntry>> downloads;
    steam.entries_downloaded.connect([&](LeaderboardHandle, bool ok, const std::vector<LeaderboardEntry>& e) {
        EXPECT_TRUE(ok);
        downloads.push_back(e);
    });
    steam.download_entries(board, LeaderboardRange::Global, 1, 10);
    // The bounds count from the player's own rank: -1 to 0 asks for one place above and the player
    // itself. With the player at rank 2 that gives ranks 1 and 2, users 2 and 1.
    steam.download_entries(board, LeaderboardRange::AroundUser, -1, 0);
    // Bounds of 0, 0 do not narrow a request for friends. It returns the player together with user
    // 3 and leaves out the rival, who is no friend.
    steam.download_entries(board, LeaderboardRange::Friends, 0, 0);
    steam.run_callbacks();
    // Three requests made before a single pump are answered one by one, in the order they were
    // made.
    ASSERT_EQ(downloads.size(), 3u);
    auto ids = [](const std::vector<LeaderboardEntry>& es) {
        std::vector<SteamId> out;
        for (const auto& e : es) out.push_back(e.steam_id);
        return out;
    };
    EXPECT_EQ(ids(downloads[0]), (std::vector<SteamId>{2, 1, 3}));
    EXPECT_EQ(ids(downloads[1]), (std::vector<SteamId>{2, 1}));
    EXPECT_EQ(ids(downloads[2]), (std::vector<SteamId>{1, 3}));
    EXPECT_EQ(downloads[0][0].name, "") << "the rival's name is not known yet";
    EXPECT_EQ(downloads[0][1].name, "Me");

    SteamId changed = 0;
    steam.persona_changed.connect([&](SteamId id, int) { changed = id; });
    // True means that the name has to be fetched. persona_changed announces its arrival, and
    // persona_name can be read from then on.
    ASSERT_TRUE(steam.request_user_information(2));
    steam.run_callbacks();
    EXPECT_EQ(changed, 2u);
    EXPECT_EQ(steam.persona_name(2), "Rival");
}

TEST(FakeSteamClientTest, TicketOverlayWalletAndOffline) {
    FakeSteamClient steam;
    // A failed init leaves the client not running, and a ticket request then returns handle 0. The
    // same object can be initialised again afterwards.
    steam.set_init_result({false, "no client"});
    EXPECT_EQ(steam.init(1).error, "no client");
    EXPECT_FALSE(steam.running());
    EXPECT_EQ(steam.request_web_api_ticket("id"), 0u);
    steam.set_init_result({true, {}});
    ASSERT_TRUE(steam.init(7).ok);

    std::vector<std::uint8_t> ticket;
    AuthTicketHandle got = 0;
    steam.web_api_ticket_received.connect([&](AuthTicketHandle h, int result, const std::vector<std::uint8_t>& b) {
        EXPECT_EQ(result, 1);
        got = h;
        ticket = b;
    });
    const auto h = steam.request_web_api_ticket("service-identity");
    ASSERT_NE(h, 0u);
    steam.run_callbacks();
    // The handle returned by the request comes back in the callback, which lets a caller pair an
    // answer with its request.
    EXPECT_EQ(got, h);
    EXPECT_EQ(ticket, (std::vector<std::uint8_t>{0x14, 0x00, 0xAB, 0xCD}));
    EXPECT_EQ(steam.ticket_identities(), (std::vector<std::string>{"service-identity"}));

    bool authorized = false;
    steam.microtransaction_authorized.connect([&](std::uint32_t app, std::uint64_t order, bool yes) {
        EXPECT_EQ(app, 7u);
        EXPECT_EQ(order, 99u);
        authorized = yes;
    });
    // Stands in for the player's answer to the purchase prompt; the signal carries app 7, the id
    // given to init.
    steam.answer_order(99, true);
    steam.run_callbacks();
    EXPECT_TRUE(authorized);
    EXPECT_TRUE(steam.open_overlay_web_page("https://store.example/app/7"));

    OfflineSteamClient offline;
    // A failed init has to carry an error text, and later calls are refused straight away instead
    // of being queued.
    const auto r = offline.init(7);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(offline.running());
    EXPECT_FALSE(offline.find_leaderboard("x", true, LeaderboardSort::Descending));
}

}  // namespace
