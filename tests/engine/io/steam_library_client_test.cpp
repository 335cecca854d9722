#include "engine/io/steam_library_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"

using engine::SteamLibraryClient;

namespace {

// The stand-ins are built beside the test program (see CMakeLists.txt).
int standin_init_calls(const std::string& library) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the counter
    // read is that of the copy the client used, and a fresh copy with a zero count is never loaded
    // by mistake. A handle found this way still adds a reference, which the dlclose below gives
    // back.
    void* h = dlopen((SteamLibraryClient::program_dir() / library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return -1;
    auto* calls = reinterpret_cast<int (*)()>(dlsym(h, "standin_init_calls"));
    // -1 stands for a library that is not loaded or lacks the counter, which keeps it apart from a
    // true count of 0.
    const int n = calls ? calls() : -1;
    dlclose(h);
    return n;
}

// With Steam off, each query has a neutral answer that callers can use without asking running()
// first: 0 is no account and also no ticket handle.
void expect_offline(SteamLibraryClient& steam) {
    EXPECT_FALSE(steam.running());
    EXPECT_FALSE(steam.logged_on());
    EXPECT_EQ(steam.account_id(), 0u);
    EXPECT_EQ(steam.request_web_api_ticket("ojxvjtla-jdcznywc"), 0u);
    EXPECT_FALSE(steam.server_time());
    steam.run_callbacks();  // nothing to call
}

}  // namespace

TEST(SteamLibraryClientTest, ALibraryThatCannotServeLeavesSteamOffWithOneLine) {
    struct Case {
        const char* library;
        std::string answer;
        // Whether the client itself writes the answer to the log; when false the text is only
        // returned in error.
        bool logged;
    } cases[] = {
        {"libno_such_steam_binding.so",
         "Steam: the Steam library (libno_such_steam_binding.so) was not found; Steam features are off.", true},
        {"libsteam_standin_no_tickets.so",
         "Steam: the Steam library (libsteam_standin_no_tickets.so) has no entry point "
         "gloamride_steam_request_web_api_ticket; Steam features are off.",
         true},
        // Steam itself did not start: the caller words it ("Steam init failed: ...").
        {"libsteam_standin_init_fails.so", "the Steam client is not running", false},
    };
    for (const auto& c : cases) {
        // Opened before the client and kept over both init calls, so a count of 1 below also
        // proves that the second call logged nothing more.
        engine::log::Capture log;
        SteamLibraryClient steam(c.library);
        const auto first = steam.init(480);
        EXPECT_FALSE(first.ok) << c.library;
        EXPECT_EQ(first.error, c.answer) << c.library;
        const auto again = steam.init(480);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.error, c.answer) << "a second init answers as the first";
        EXPECT_EQ(log.count(c.answer), c.logged ? 1u : 0u) << c.library;
        expect_offline(steam);
    }
    // The client of that case is gone by now, so this also relies on the library staying loaded
    // after it; otherwise the helper would return -1.
    EXPECT_EQ(standin_init_calls("libsteam_standin_init_fails.so"), 2)
        << "a Steam that did not start is asked again (it may be running by now); a missing library is not";
}

TEST(SteamLibraryClientTest, AWorkingLibraryAnswersOnlyThroughRunCallbacks) {
    SteamLibraryClient steam("libsteam_standin.so");
    ASSERT_TRUE(steam.init(480).ok);
    EXPECT_TRUE(steam.init(480).ok);
    // The counter belongs to the loaded library and not to this client, so a start by an earlier
    // client in the same process could count too.
    EXPECT_EQ(standin_init_calls("libsteam_standin.so"), 1) << "a second init does nothing";
    EXPECT_TRUE(steam.running());
    EXPECT_TRUE(steam.logged_on());
    EXPECT_EQ(steam.account_id(), 76561198000000042ULL);

    std::vector<std::pair<engine::AuthTicketHandle, std::vector<std::uint8_t>>> tickets;
    steam.web_api_ticket_received.connect(
        [&](engine::AuthTicketHandle h, int result, const std::vector<std::uint8_t>& b) {
            EXPECT_EQ(result, 1);
            // The bytes arrive by reference, so they are copied here to be compared after the
            // callback has returned.
            tickets.emplace_back(h, b);
        });
    const auto handle = steam.request_web_api_ticket("ojxvjtla-jdcznywc");
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(tickets.empty()) << "nothing arrives before the pump";
    steam.run_callbacks();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].first, handle);
    EXPECT_EQ(tickets[0].second, (std::vector<std::uint8_t>{0x0a, 0xbc, 0xff}));
    // A second pump must not deliver the same ticket again.
    steam.run_callbacks();
    EXPECT_EQ(tickets.size(), 1u);
}

TEST(SteamLibraryClientTest, BoardsNamesAndAchievementsArriveThroughRunCallbacks) {
    SteamLibraryClient steam("libsteam_standin.so");
    ASSERT_TRUE(steam.init(2424240).ok);
    constexpr engine::SteamId ME = 76561198000000042ULL;
    constexpr engine::SteamId RIVAL = 76561198000000077ULL;
    // One list for all four signals, so the comparisons below check the order across signals and
    // that nothing extra arrived.
    std::vector<std::string> heard;
    steam.leaderboard_found.connect([&](const std::string& name, engine::LeaderboardHandle h, bool found) {
        heard.push_back("found " + name + " " + std::to_string(h) + (found ? " yes" : " no"));
    });
    steam.entries_downloaded.connect([&](engine::LeaderboardHandle h, bool ok,
                                         const std::vector<engine::LeaderboardEntry>& entries) {
        // Two entries on board 11 read as "entries 11 ok 1:<id>=90 2:<id>=40", that is
        // rank:id=score.
        std::string line = "entries " + std::to_string(h) + (ok ? " ok" : " failed");
        for (const auto& e : entries)
            line +=
                " " + std::to_string(e.global_rank) + ":" + std::to_string(e.steam_id) + "=" + std::to_string(e.score);
        heard.push_back(line);
    });
    steam.persona_changed.connect([&](engine::SteamId id, int) { heard.push_back("persona " + std::to_string(id)); });
    steam.stats_stored.connect([&](std::uint64_t game, int result) {
        heard.push_back("stored " + std::to_string(game) + " " + std::to_string(result));
    });

    ASSERT_TRUE(steam.find_leaderboard("gloamride_v1_normal_kills", false, engine::LeaderboardSort::Descending));
    // True means only that the request was sent. This board does not exist, and that is learnt
    // from the signal, with found false and handle 0.
    ASSERT_TRUE(steam.find_leaderboard("gloamride_v1_hard_gold", false, engine::LeaderboardSort::Descending));
    EXPECT_TRUE(heard.empty());
    steam.run_callbacks();
    EXPECT_EQ(heard, (std::vector<std::string>{"found gloamride_v1_normal_kills 11 yes",
                                               "found gloamride_v1_hard_gold 0 no"}));
    heard.clear();
    ASSERT_TRUE(steam.download_entries(11, engine::LeaderboardRange::Global, 1, 25));
    ASSERT_TRUE(steam.download_entries_for_users(11, {ME}));
    // A handle that no search returned is refused on the spot, so no third "entries" line may
    // follow from the pump.
    EXPECT_FALSE(steam.download_entries(12, engine::LeaderboardRange::Global, 1, 25)) << "no such board";
    steam.run_callbacks();
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "entries 11 ok 1:" + std::to_string(RIVAL) + "=90 2:" + std::to_string(ME) + "=40",
                         "entries 11 ok 2:" + std::to_string(ME) + "=40"}));
    heard.clear();

    // A name is empty until the user's information has been asked for and has arrived through the
    // pump.
    EXPECT_EQ(steam.persona_name(RIVAL), "");
    ASSERT_TRUE(steam.request_user_information(RIVAL));
    steam.run_callbacks();
    EXPECT_EQ(heard, std::vector<std::string>{"persona " + std::to_string(RIVAL)});
    EXPECT_EQ(steam.persona_name(RIVAL), "Rival");
    heard.clear();

    EXPECT_FALSE(steam.achievement("no_such_honour").known);
    const auto before = steam.achievement("veteran_defender");
    EXPECT_TRUE(before.known);
    EXPECT_FALSE(before.achieved);
    ASSERT_TRUE(steam.set_achievement("veteran_defender"));
    // The change can be read back at once, before store_stats and without a pump.
    EXPECT_TRUE(steam.achievement("veteran_defender").achieved);
    ASSERT_TRUE(steam.store_stats());
    steam.run_callbacks();
    EXPECT_EQ(heard, std::vector<std::string>{"stored 2424240 1"}) << "the store answers for this game";
}
