#include "engine/io/steam_library_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"

using engine::SteamLibraryClient;

namespace {

// The stand-ins are built beside the test program (see CMakeLists.txt).
int standin_init_calls(const std::string& library) {
    void* h = dlopen((SteamLibraryClient::program_dir() / library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return -1;
    auto* calls = reinterpret_cast<int (*)()>(dlsym(h, "standin_init_calls"));
    const int n = calls ? calls() : -1;
    dlclose(h);
    return n;
}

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
    EXPECT_EQ(standin_init_calls("libsteam_standin_init_fails.so"), 2)
        << "a Steam that did not start is asked again (it may be running by now); a missing library is not";
}

TEST(SteamLibraryClientTest, AWorkingLibraryAnswersOnlyThroughRunCallbacks) {
    SteamLibraryClient steam("libsteam_standin.so");
    ASSERT_TRUE(steam.init(480).ok);
    EXPECT_TRUE(steam.init(480).ok);
    EXPECT_EQ(standin_init_calls("libsteam_standin.so"), 1) << "a second init does nothing";
    EXPECT_TRUE(steam.running());
    EXPECT_TRUE(steam.logged_on());
    EXPECT_EQ(steam.account_id(), 76561198000000042ULL);

    std::vector<std::pair<engine::AuthTicketHandle, std::vector<std::uint8_t>>> tickets;
    steam.web_api_ticket_received.connect(
        [&](engine::AuthTicketHandle h, int result, const std::vector<std::uint8_t>& b) {
            EXPECT_EQ(result, 1);
            tickets.emplace_back(h, b);
        });
    const auto handle = steam.request_web_api_ticket("ojxvjtla-jdcznywc");
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(tickets.empty()) << "nothing arrives before the pump";
    steam.run_callbacks();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].first, handle);
    EXPECT_EQ(tickets[0].second, (std::vector<std::uint8_t>{0x0a, 0xbc, 0xff}));
    steam.run_callbacks();
    EXPECT_EQ(tickets.size(), 1u);
}
