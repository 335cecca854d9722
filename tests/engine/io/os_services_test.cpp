/*
 * Checks what the operating-system layer lets through, refuses and remembers, without opening
 * anything on the machine. RecordingOs replaces only the last step of a launch, so the address
 * checks and the encoding run as usual and the finished URL lands in a list. The random-byte tests
 * include one where a second thread keeps interrupting the read with signals. The restart tests
 * follow a request until it is turned into a command or cancelled.
 */
#include "engine/io/os_services.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/io/uri.h"
#include "support/temp_dir.h"

namespace {

using engine::CommandLine;

// Records what would have been handed to the system.
class RecordingOs : public engine::SystemOsServices {
public:
    using SystemOsServices::SystemOsServices;
    std::vector<std::string> launched;

protected:
    // Reports success every time, so a false from open_url or open_folder comes from their own
    // checks.
    bool launch_url(const std::string& url) override {
        launched.push_back(url);
        return true;
    }
};

TEST(OsServicesTest, HandsOutItsCommandLine) {
    // The "--" divides the runtime's options from the game's; game_args holds what follows it,
    // without the divider.
    RecordingOs os(CommandLine::from({"gloamride", "--frames=120", "--", "--seed", "7"}));
    EXPECT_EQ(os.command_line().value("--frames"), "120");
    EXPECT_EQ(os.command_line().game_args, (std::vector<std::string>{"--seed", "7"}));
}

TEST(OsServicesTest, OnlyWebAndMailAddressesAreOpened) {
    RecordingOs os(CommandLine{});
    engine::log::Capture capture;
    for (const char* ok :
         {"https://example.com/privacy", "http://example.com", "HTTPS://example.com/x", "mailto:help@example.com"})
        EXPECT_TRUE(os.open_url(ok)) << ok;
    // Besides foreign schemes in any letter case, this covers a scheme with no host, no scheme at
    // all, and a space or line break that could smuggle in a second argument or address.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:alert(1)", "steam://run/1",
                            "https://", "example.com", "", "https://a.com/ --flag", "https://a.com/\nfile:///x"})
        EXPECT_FALSE(os.open_url(bad)) << bad;
    EXPECT_EQ(os.launched.size(), 4u);
    EXPECT_TRUE(capture.contains("OsServices: refused to open 'file:///etc/passwd'"));
}

TEST(OsServicesTest, OnlyExistingFoldersOpenAsTheirRealFileAddress) {
    RecordingOs os(CommandLine{});
    test_support::TempDir dir;
    // The temporary folder may itself lie behind a link, so the expected addresses start from its
    // resolved path.
    const auto root = std::filesystem::canonical(dir.path());
    std::filesystem::create_directories(root / "Saves & Shots" / "ünder");
    std::ofstream(root / "note.txt") << "x";
    std::filesystem::create_directory_symlink(root / "Saves & Shots", root / "link");
    engine::log::Capture capture;

    ASSERT_TRUE(os.open_folder(root / "Saves & Shots" / "ünder"));
    // Resolved step by step: link leads to "Saves & Shots", ".." goes back to root, and link leads
    // there again.
    ASSERT_TRUE(os.open_folder(root / "link" / ".." / "link"));
    ASSERT_EQ(os.launched.size(), 2u);
    // The slash is passed as a character to keep, so the path's separators stay readable while
    // spaces, & and the two UTF-8 bytes of ü are encoded.
    const std::string base = "file://" + engine::uri_encode(root.string(), "/");
    EXPECT_EQ(os.launched[0], base + "/Saves%20%26%20Shots/%C3%BCnder");
    EXPECT_EQ(os.launched[1], base + "/Saves%20%26%20Shots") << "the link is resolved to what was checked";
    for (const auto& p : os.launched) EXPECT_TRUE(engine::OsServices::is_allowed_url("https://" + p.substr(7))) << p;

    for (const std::filesystem::path& bad :
         {root / "note.txt", root / "missing", std::filesystem::path("relative/dir"), std::filesystem::path()})
        EXPECT_FALSE(os.open_folder(bad)) << bad;
    EXPECT_EQ(os.launched.size(), 2u);
    EXPECT_TRUE(capture.contains("OsServices: refused to open folder"));
    EXPECT_FALSE(os.open_url(os.launched[0])) << "a file address is still refused as a web address";
}

TEST(OsServicesTest, MailDraftIsPercentEncoded) {
    RecordingOs os(CommandLine{});
    ASSERT_TRUE(os.open_mail_draft("help@example.com", "Bug: tower & gold?", "Line one\nLine 2 = 50%\n#end"));
    ASSERT_EQ(os.launched.size(), 1u);
    // Each line break becomes %0D%0A, the CRLF that mailto bodies use. The & and # must be encoded
    // as well, or they would end the field early.
    EXPECT_EQ(os.launched[0],
              "mailto:help@example.com?subject=Bug%3A%20tower%20%26%20gold%3F"
              "&body=Line%20one%0D%0ALine%202%20%3D%2050%25%0D%0A%23end");
    // A recipient cannot add headers of its own.
    EXPECT_EQ(engine::OsServices::mail_draft_url("a@b.c?cc=x@y.z", "", ""), "mailto:a@b.c%3Fcc%3Dx@y.z");
}

TEST(OsServicesTest, SecureRandomGivesTheAskedLength) {
    RecordingOs os(CommandLine{});
    EXPECT_TRUE(os.secure_random_bytes(0).empty());
    for (const std::size_t n : {1u, 16u, 32u, 1000u}) EXPECT_EQ(os.secure_random_bytes(n).size(), n);
    EXPECT_NE(os.secure_random_bytes(32), os.secure_random_bytes(32));
    const double t = os.unix_time_sec();
    EXPECT_GT(t, 1.6e9);
    const auto before = os.monotonic_msec();
    // Less or equal, since both calls can fall in the same millisecond.
    EXPECT_LE(before, os.monotonic_msec());
}

std::atomic<int> signals_caught{0};
// Does nothing but an atomic add, as a signal handler may only do very little.
void count_signal(int) { signals_caught.fetch_add(1, std::memory_order_relaxed); }

// A large read is cut short (or fails with EINTR) when a signal arrives: every byte asked for
// is still filled, however often that happens.
TEST(OsServicesTest, SecureRandomFillsEveryByteThroughSignals) {
    struct sigaction action {};
    action.sa_handler = count_signal;  // no SA_RESTART: the read is interrupted
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    std::atomic<bool> reading{true};
    // The signal is aimed at this thread; one sent to the process could be delivered to the
    // interrupter and leave the read undisturbed.
    const pthread_t reader = pthread_self();
    std::thread interrupter([&] {
        while (reading.load()) {
            pthread_kill(reader, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    // 16 MiB each, large enough for signals to arrive while the bytes are still being filled.
    std::vector<std::uint8_t> first(16u << 20), second(first.size());
    const bool filled = engine::fill_secure_random(first) && engine::fill_secure_random(second);
    // The order matters: the thread must be joined before the old handler returns, because SIGUSR1
    // ends the process by default. The assertion waits until after that, since returning early
    // with a joinable thread would call std::terminate.
    reading = false;
    interrupter.join();
    sigaction(SIGUSR1, &before, nullptr);
    ASSERT_TRUE(filled);
    EXPECT_GT(signals_caught.load(), 0);
    // A block of 4 KiB left zero is a read that stopped short, not chance.
    constexpr std::size_t BLOCK = 4096;
    for (const auto* bytes : {&first, &second})
        for (std::size_t at = 0; at < bytes->size(); at += BLOCK)
            ASSERT_FALSE(std::all_of(bytes->begin() + static_cast<std::ptrdiff_t>(at),
                                     bytes->begin() + static_cast<std::ptrdiff_t>(at + BLOCK),
                                     [](std::uint8_t b) { return b == 0; }))
                << "zero block at " << at;
    EXPECT_NE(first, second);
    std::vector<std::uint8_t> none;
    EXPECT_TRUE(engine::fill_secure_random(none));
}

TEST(OsServicesTest, RestartIsRecordedAsAnArgumentVector) {
    RecordingOs os(CommandLine::from({"gloamride", "--", "--profile", "2"}));
    EXPECT_FALSE(os.restart_request());
    os.request_restart(os.command_line().all());
    ASSERT_TRUE(os.restart_request());
    EXPECT_EQ(*os.restart_request(), (std::vector<std::string>{"--", "--profile", "2"}));
    EXPECT_EQ(os.restart_command(), (std::vector<std::string>{"gloamride", "--", "--profile", "2"}));
    os.cancel_restart();
    EXPECT_FALSE(os.restart_request());
    EXPECT_TRUE(os.restart_command().empty());
    // Must return: carrying out the restart would replace the test process.
    EXPECT_FALSE(os.exec_restart_if_requested());
}

TEST(OsServicesTest, ARestartWithoutAProgramOnTheCommandLineTakesTheNameHandedIn) {
    RecordingOs os(CommandLine{});
    os.request_restart({"--profile", "3"});
    EXPECT_EQ(os.restart_command().front(), "/proc/self/exe") << "the runtime's own fallback names no game";
    // Set after the request and still used, so the program name is looked up when the command is
    // built.
    os.set_program_name("demo_game");
    EXPECT_EQ(os.restart_command(), (std::vector<std::string>{"demo_game", "--profile", "3"}));
}

}  // namespace
