/*
 * Checks how the provider polls a payment service about an order and turns the replies into paid,
 * failed, progress and revoked events. A test sets a script for the service's replies, starts a
 * watch or an audit, and moves time on with tick() or tree steps, while settle() lets the requests
 * finish. Replies marked as held wait for the gate, which lets a test act while a request is in
 * flight. Polling and auditing use the same address but run as two separate lines of requests.
 */
#include "game/shop/server_payment_provider.h"

#include "game/services/profile_manager.h"
#include "game/services/settings_manager.h"
#include "support/payment_service.h"

using namespace game;
using test_support::ServiceCall;
using test_support::ServiceReply;

namespace {

class ServerPaymentProviderTest : public test_support::PaymentServiceTest {
protected:
    // The provider is made at the first call and reused after it, so a test can add its services
    // to the tree beforehand. The two extra slashes give the address something to trim.
    ServerPaymentProvider& provider() {
        if (!provider_) provider_ = &install(std::make_unique<ServerPaymentProvider>(http, base() + "//"));
        return *provider_;
    }
    // Does not own the provider; the fixture took that over in install().
    ServerPaymentProvider* provider_ = nullptr;
};

TEST_F(ServerPaymentProviderTest, PollsEveryFourSecondsWithTheClaimantAndCode) {
    EXPECT_EQ(provider().server_url(), base()) << "trailing slashes are removed";
    provider().watch("diamonds_1500", CODE);
    settle();
    ASSERT_EQ(count("/api/status"), 1u) << "the first poll goes out at once";
    const ServiceCall first = calls("/api/status")[0];
    EXPECT_EQ(first.target, "/api/status?claimant=&token=" + CODE) << "claimant first; no settings service here";
    // One poll went out at once and each tick adds one, so three ticks make 4.
    tick(3);
    EXPECT_EQ(count("/api/status", CODE), 4u);
    EXPECT_TRUE(events.empty()) << "pending changes nothing";
}

TEST_F(ServerPaymentProviderTest, TheClaimantIsTheInstallIdAndTheActiveSlot) {
    test_support::TempDir home;
    engine::UserDir dir{home.path()};
    SettingsWiring wiring;
    // Fixed bytes in place of random ones make the install id the same on each run.
    wiring.random_bytes = [](std::size_t n) { return std::vector<std::uint8_t>(n, 0xab); };
    auto& settings = tree.root().add_child<SettingsManager>(dir, wiring);
    tree.root().add_child<ProfileManager>(dir);
    const std::string id = settings.install_id();
    // With an empty id the claimant would be just ":1" and the checks below would prove little.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(provider().claimant(), id + ":1");
    provider().watch("diamonds_1500", CODE);
    settle();
    EXPECT_EQ(calls("/api/status").at(0).query.at("claimant"), id + ":1");
}

TEST_F(ServerPaymentProviderTest, PollingHaltsWhileTheGameIsPausedAndRunsInScaledTime) {
    provider().watch("diamonds_1500", CODE);
    settle();
    {
        // The pause lasts as long as this guard, so the inner block ends it before time is scaled.
        auto hold = tree.hold_pause();
        tick(3);
        EXPECT_EQ(count("/api/status"), 1u);
    }
    tree.set_time_scale(2.0);  // a battle at 2x
    // Two seconds at double speed count as four, which is one polling interval and so exactly one
    // more poll.
    tree.step(2.0);
    settle();
    EXPECT_EQ(count("/api/status"), 2u);
}

TEST_F(ServerPaymentProviderTest, AWatchDuringARequestDropsItAndPollsTheNewCodeAtOnce) {
    script = [](const ServiceCall& c) {
        // The last field holds this reply until the gate opens, so the paid answer arrives after
        // the watch has moved to the other code.
        if (c.query.at("token") == CODE) return ServiceReply{200, R"({"status":"paid"})", true};
        return ServiceReply{};
    };
    provider().watch("diamonds_1500", CODE);
    // The first request must have reached the service before the second watch, or there would be
    // no late answer to drop.
    await_calls(1);
    provider().watch("diamonds_6000", OTHER);
    gate.open();
    settle();
    EXPECT_EQ(count("/api/status", OTHER), 1u);
    EXPECT_TRUE(events.empty()) << "the first code's answer is never applied";
    tick();
    EXPECT_EQ(count("/api/status", CODE), 1u);
    EXPECT_EQ(count("/api/status", OTHER), 2u);
}

TEST_F(ServerPaymentProviderTest, AHangingRequestSkipsTicksAndAWatchGivesUpAfter450Polls) {
    script = [](const ServiceCall&) {
        static int n = 0;
        // Only the first call is held, and its 500 counts as a poll without ending the watch.
        return ++n == 1 ? ServiceReply{500, "{}", true} : ServiceReply{};
    };
    provider().watch("diamonds_1500", CODE);
    await_calls(1);
    for (int i = 0; i < 3; ++i) {
        // Each step is a full interval, but with the first request still open none of them may
        // send another or use up one of the 450 polls.
        tree.step(4.0);
        http.poll();
    }
    EXPECT_EQ(count("/api/status"), 1u) << "ticks with a request in flight are skipped";
    gate.open();
    settle();
    // The skipped ticks did not advance the clock: 449 more polls still go out.
    tick(449);
    EXPECT_EQ(count("/api/status"), 450u);
    EXPECT_TRUE(events.empty());
    // The tick after the 450th poll sends nothing and reports the wait instead. At four seconds a
    // poll that is 1800 seconds, or 30 minutes.
    tick();
    EXPECT_EQ(count("/api/status"), 450u);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(
        events[0],
        "progress: Still waiting for the payment service. If you already paid, use RESTORE with your order code.");
    tick(5);
    EXPECT_EQ(count("/api/status"), 450u) << "no poll after giving up";
    EXPECT_EQ(events.size(), 1u);
    // The same code may be watched again after giving up, and its first poll goes out at once like
    // that of any new watch.
    provider().watch("diamonds_1500", CODE);
    settle();
    EXPECT_EQ(count("/api/status"), 451u) << "a new watch starts the clock again";
}

TEST_F(ServerPaymentProviderTest, StatusRepliesEndTheOrderOrKeepItOpen) {
    // Expected when an order is paid but neither the watch nor the reply gives a known pack:
    // nothing is credited, and the player gets the code to pass on.
    const std::string mend =
        "progress: Order " + CODE +
        " is paid, but the payment service did not name the pack. Contact support with this order code.";
    // A pack named in the reply wins over the watched one, which fills in when the reply names
    // none. Failed, cancelled, refunded and exhausted end the order with the service's message or
    // a standard one. An unknown or missing status, a 500, a page that is not JSON and a JSON
    // array all leave the order open, so a passing fault cannot lose a payment.
    struct Case {
        std::string watched_pack;
        ServiceReply reply;
        std::string event;  // empty: nothing, polling goes on
    } cases[] = {
        {"diamonds_1500", {200, R"({"status":"paid","pack":"diamonds_6000"})"}, "paid " + CODE + " diamonds_6000"},
        {"diamonds_1500", {200, R"({"status":"paid"})"}, "paid " + CODE + " diamonds_1500"},
        {"", {200, R"({"status":"paid","pack":"diamonds_2500"})"}, "paid " + CODE + " diamonds_2500"},
        {"", {200, R"({"status":"paid"})"}, mend},
        {"", {200, R"({"status":"paid","pack":"diamonds_12"})"}, mend},
        {"diamonds_1500", {200, R"({"status":"failed","message":"Card declined."})"}, "failed: Card declined."},
        {"diamonds_1500", {200, R"({"status":"failed"})"}, "failed: the payment service did not complete the payment."},
        {"diamonds_1500", {200, R"({"status":"cancelled","message":"You cancelled."})"}, "failed: You cancelled."},
        {"diamonds_1500",
         {200, R"({"status":"cancelled"})"},
         "failed: the payment service did not complete the payment."},
        {"diamonds_1500", {200, R"({"status":"refunded","message":"Refunded."})"}, "failed: Refunded."},
        {"diamonds_1500",
         {200, R"({"status":"refunded"})"},
         "failed: the payment service did not complete the payment."},
        {"diamonds_1500", {200, R"({"status":"exhausted","message":"Too many tries."})"}, "failed: Too many tries."},
        {"diamonds_1500",
         {200, R"({"status":"exhausted"})"},
         "failed: the payment service did not complete the payment."},
        {"diamonds_1500", {200, R"({"status":"open"})"}, ""},
        {"diamonds_1500", {200, R"({"pack":"diamonds_1500"})"}, ""},
        {"diamonds_1500", {500, R"({"status":"paid"})"}, ""},
        {"diamonds_1500", {200, "<html><body>paid</body></html>"}, ""},
        {"diamonds_1500", {200, R"(["paid"])"}, ""},
    };
    for (const auto& c : cases) {
        events.clear();
        ServerPaymentProvider& p = install(std::make_unique<ServerPaymentProvider>(http, base()));
        script = [&](const ServiceCall&) { return c.reply; };
        p.watch(c.watched_pack, CODE);
        settle();
        // Calls add up over all the cases, so each case compares with its own starting count.
        const std::size_t polls = count("/api/status");
        tick();
        if (c.event.empty()) {
            EXPECT_TRUE(events.empty()) << c.reply.body;
            EXPECT_EQ(count("/api/status"), polls + 1) << c.reply.body << ": polling goes on";
        } else {
            EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.reply.body;
            EXPECT_EQ(count("/api/status"), polls) << c.reply.body << ": polling stopped";
        }
        // The provider is stopped and taken out of the tree so that it cannot add polls or events
        // to the next case.
        p.stop();
        tree.root().remove_child(p);
    }
}

TEST_F(ServerPaymentProviderTest, AReplyAfterStopIsNeverApplied) {
    script = [](const ServiceCall&) { return ServiceReply{200, R"({"status":"paid"})", true}; };
    provider().watch("diamonds_1500", CODE);
    await_calls(1);
    // The request is already at the service, so stopping cannot call it back; its paid reply must
    // be dropped when it comes.
    provider().stop();
    gate.open();
    settle();
    tick(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(count("/api/status"), 1u);
}

TEST_F(ServerPaymentProviderTest, TheAuditChecksEachWholeCodeOnceOneAtATimeBesidePolling) {
    // Four codes of the right length, one for each kind of answer: an amount of 1500.9 is cut to
    // 1500, a missing or negative one becomes 0, and a paid order raises no event.
    const std::string refunded(32, 'a'), no_amount(32, 'b'), kept(32, 'c'), negative(32, 'd');
    script = [&](const ServiceCall& c) {
        const std::string& t = c.query.at("token");
        if (t == refunded) return ServiceReply{200, R"({"status":"refunded","diamonds":1500.9})"};
        if (t == no_amount) return ServiceReply{200, R"({"status":"refunded"})"};
        if (t == negative) return ServiceReply{200, R"({"status":"refunded","diamonds":-40})"};
        if (t == kept) return ServiceReply{200, R"({"status":"paid"})"};
        return ServiceReply{200, R"({"status":"pending"})", true};
    };
    provider().watch("diamonds_1500", CODE);  // held: polling and the audit run side by side
    await_calls(1);
    // The codes of 31 and 33 characters are skipped, and so are the repeats, both within this list
    // and across the next call.
    provider().audit_tokens({std::string(31, 'e'), refunded, std::string(33, 'f'), no_amount, refunded});
    provider().audit_tokens({no_amount, kept, negative});
    // The watched order's request stays held, so the replies are collected by hand here. The
    // deadline makes a missing event fail the comparison instead of hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (events.size() < 3 && std::chrono::steady_clock::now() < until) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The paid code is asked about before the negative one, so an event for it would show up in
    // this list.
    EXPECT_EQ(events, (std::vector<std::string>{"revoked " + refunded + " 1500", "revoked " + no_amount + " 0",
                                                "revoked " + negative + " 0"}));
    gate.open();
    settle();
    std::vector<std::string> audited;
    for (const auto& c : calls("/api/status"))
        if (c.query.at("token") != CODE) audited.push_back(c.query.at("token"));
    EXPECT_EQ(audited, (std::vector<std::string>{refunded, no_amount, kept, negative}))
        << "only 32-character codes, each once, in order";
    // The held status request and one audit request make 2; a second audit request at the same
    // time would make 3.
    EXPECT_EQ(most_in_flight, 2) << "one status and one audit request at a time";
    EXPECT_TRUE(std::find(events.begin(), events.end(), "paid " + CODE + " diamonds_1500") == events.end());
}

TEST_F(ServerPaymentProviderTest, AnAuditThatCannotStartDropsItsCodeAndRests) {
    auto gone = std::make_unique<engine::HttpClient>();
    ServerPaymentProvider& p = install(std::make_unique<ServerPaymentProvider>(*gone, base()));
    gone.reset();  // no request can start any more
    // The audit, the empty list and the watch all have to end quietly when nothing can be sent.
    p.audit_tokens({std::string(32, 'a'), std::string(32, 'b')});
    p.audit_tokens({});
    p.watch("diamonds_1500", CODE);
    // Two intervals pass so that a retry by the watch or the audit would have its chance to raise
    // an event.
    tick(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(count("/api/status"), 0u);
}

}  // namespace
