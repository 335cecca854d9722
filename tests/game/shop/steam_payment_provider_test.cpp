/*
 * Runs whole Steam orders against a fake Steam client and a scripted payment service, and checks
 * the requests posted and the events reported. An order asks Steam for a ticket, posts it to the
 * init endpoint, then waits for Steam's approval and posts to finalize, while the status endpoint
 * is polled as a second way to learn the result. Steam's answers move only when the tree is
 * stepped, and the service's replies are collected by settling, so each test chooses which side
 * speaks first. A reply has to be set before the step or tick whose request will read it.
 */
#include "game/shop/steam_payment_provider.h"

#include "engine/core/log.h"
#include "engine/io/steam_callback_pump.h"
#include "support/fake_steam_client.h"
#include "support/payment_service.h"

using namespace game;
using test_support::ServiceCall;
using test_support::ServiceReply;

namespace {

class SteamPaymentProviderTest : public test_support::PaymentServiceTest {
protected:
    void SetUp() override {
        PaymentServiceTest::SetUp();
        tree.root().add_child<engine::SteamCallbackPump>(steam);
        // The lambda reads the reply members when a request comes in, not when it is installed, so
        // a test can change an answer in the middle of an order. Any path other than the two Steam
        // ones gets the status reply.
        script = [this](const ServiceCall& c) {
            if (c.path == "/api/steam/init") return init_reply;
            if (c.path == "/api/steam/finalize") return finalize_reply;
            return status_reply;
        };
    }
    // Takes a pointer so that a test can pass a client whose init fails, or null, in place of the
    // fixture's own client.
    SteamPaymentProvider& provider(engine::SteamClient* client) {
        PaymentDetails d;
        d.server_url = base();
        d.build_key = "2026.12.31";
        d.steam_app_id = 480;
        return install(std::make_unique<SteamPaymentProvider>(http, d, client));
    }
    SteamPaymentProvider& provider() { return provider(&steam); }
    // One frame: the pump hands over Steam's answers, then the posts are answered.
    void frame() {
        tree.step(0.01);
        settle();
    }

    engine::FakeSteamClient steam;
    // The service sends the order number as a string, while Steam's approval carries it as an
    // integer: "123456" here has to match answer_order(123456, ...).
    ServiceReply init_reply{200, R"({"status":"pending","orderid":"123456"})"};
    ServiceReply finalize_reply{200, R"({"status":"paid"})"};
    // Pending keeps an order open, so unless a test changes this, a poll does not end it.
    ServiceReply status_reply{200, R"({"status":"pending"})"};
    const std::string steam_id = "76561198000000001";
};

TEST_F(SteamPaymentProviderTest, AWalletOrderStepByStep) {
    engine::log::Capture log;
    SteamPaymentProvider& p = provider();
    EXPECT_EQ(log.count("Steam payment provider ready (logged on: true)."), 1u);
    EXPECT_EQ(steam.app_id(), 480u);
    ASSERT_TRUE(p.is_available());
    ASSERT_TRUE(p.start_purchase("diamonds_1500", CODE));
    EXPECT_EQ(events, std::vector<std::string>{"progress: Contacting Steam…"});
    EXPECT_EQ(steam.ticket_identities(), std::vector<std::string>{"ojxvjtla-jdcznywc"});
    // Settling without stepping the tree leaves the pump idle, so the ticket cannot have arrived
    // yet and any request seen here would have been sent too early.
    settle();
    EXPECT_TRUE(calls().empty()) << "nothing is sent before the ticket arrives";

    frame();  // the ticket arrives: the order is started with the service
    const auto init = calls("/api/steam/init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].content_type, "application/json");
    // The body is compared as one string, so field order counts as well as the values. The build
    // value is the build_key given to the provider in the fixture.
    EXPECT_EQ(init[0].body, R"({"pack":"diamonds_1500","token":")" + CODE + R"(","steamid":")" + steam_id +
                                R"(","ticket":"1400abcd","language":"en","build":"2026.12.31"})");
    EXPECT_EQ(events.back(), "progress: Approve the purchase in the Steam window. Diamonds arrive here automatically.");
    EXPECT_EQ(count("/api/status", CODE), 1u) << "polling runs as the fallback";
    EXPECT_EQ(calls("/api/status")[0].query.at("claimant"), steam_id + ":0") << "the SteamID names the player";

    // The start reply named order 123456, so an approval for 999 must not be finalised.
    steam.answer_order(999, true);  // another order's approval
    frame();
    EXPECT_TRUE(calls("/api/steam/finalize").empty());

    steam.answer_order(123456, true);
    frame();
    const auto fin = calls("/api/steam/finalize");
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ(fin[0].body, R"({"token":")" + CODE + R"(","claimant":")" + steam_id + R"(:0"})");
    EXPECT_EQ(events, (std::vector<std::string>{
                          "progress: Contacting Steam…",
                          "progress: Approve the purchase in the Steam window. Diamonds arrive here automatically.",
                          "progress: Confirming with Steam…", "paid " + CODE + " diamonds_1500"}))
        << "a paid finalisation ends the order at once";
    // The count is taken after the order ended and compared with itself later, which holds however
    // many polls ran while the order was open.
    const std::size_t polls = count("/api/status");
    tick(2);
    EXPECT_EQ(count("/api/status"), polls) << "nothing followed after paid";
}

TEST_F(SteamPaymentProviderTest, AnApprovalBeforeTheStartReplyIsIgnoredAndPollingEndsTheOrder) {
    // The init request is posted but its reply is held until the gate opens, which leaves a gap
    // where Steam can answer before the provider has an order number to compare.
    init_reply.hold = true;
    SteamPaymentProvider& p = provider();
    ASSERT_TRUE(p.start_purchase("diamonds_6000", CODE));
    tree.step(0.01);  // the ticket: the start is posted, its answer held
    steam.answer_order(123456, true);
    tree.step(0.01);
    gate.open();
    settle();
    // One more frame after the start reply shows that the early approval was dropped, not stored
    // and matched once the order number became known.
    frame();
    EXPECT_TRUE(calls("/api/steam/finalize").empty());
    status_reply = {200, R"({"status":"paid"})"};
    tick();
    EXPECT_EQ(events.back(), "paid " + CODE + " diamonds_6000");
}

TEST_F(SteamPaymentProviderTest, WithoutAnOrderIdAnyApprovalIsTaken) {
    // With no orderid in the reply there is nothing to compare, so the arbitrary number 42 is
    // accepted. The false flag is the player declining, which ends the order as cancelled.
    init_reply = {200, R"({"status":"pending"})"};
    SteamPaymentProvider& p = provider();
    ASSERT_TRUE(p.start_purchase("diamonds_1500", CODE));
    frame();
    steam.answer_order(42, false);
    frame();
    EXPECT_EQ(events.back(), "failed: Purchase cancelled in Steam.");
    steam.answer_order(42, true);
    frame();
    EXPECT_TRUE(calls("/api/steam/finalize").empty()) << "the order has ended";
}

TEST_F(SteamPaymentProviderTest, AFailedFinalisationLeavesTheOrderToPolling) {
    // A gateway error leaves the payment's result unknown, so the order must stay open with no
    // failure event. The later paid status then completes it.
    finalize_reply = {502, "<html>Bad gateway</html>"};
    SteamPaymentProvider& p = provider();
    ASSERT_TRUE(p.start_purchase("diamonds_1500", CODE));
    frame();
    steam.answer_order(123456, true);
    frame();
    EXPECT_EQ(calls("/api/steam/finalize").size(), 1u);
    EXPECT_EQ(events.back(), "progress: Confirming with Steam…");
    status_reply = {200, R"({"status":"paid","pack":"diamonds_1500"})"};
    tick();
    EXPECT_EQ(events.back(), "paid " + CODE + " diamonds_1500");
}

TEST_F(SteamPaymentProviderTest, AnOrderThatCannotStartFails) {
    // A ticket_result of 1 lets the order go on to the init request, and the expected failure then
    // depends on the reply: the service's own error text if it sent one, otherwise a fixed
    // sentence. The first case expects the ticket message, so its init reply is left at the
    // default.
    struct Case {
        const char* name;
        int ticket_result;
        ServiceReply init;
        std::string failure;
    } cases[] = {
        {"ticket refused",
         2,
         {},
         "Steam could not confirm your session. Restart the game through Steam and try again."},
        {"refused with a reason",
         1,
         {200, R"({"status":"refused","error":"That pack is not sold here."})"},
         "That pack is not sold here."},
        {"refused without",
         1,
         {200, R"({"status":"refused"})"},
         "Steam could not start the purchase. Try again in a moment."},
        {"server error with a reason", 1, {500, R"({"error":"Maintenance."})"}, "Maintenance."},
        {"no JSON", 1, {200, "<html></html>"}, "Could not reach the payment server."},
    };
    for (const auto& c : cases) {
        // Clearing the events makes back() belong to this case and not to the failure of the one
        // before.
        events.clear();
        steam.set_ticket(c.ticket_result, {0x01});
        init_reply = c.init;
        SteamPaymentProvider& p = provider();
        ASSERT_TRUE(p.start_purchase("diamonds_1500", CODE)) << c.name;
        frame();
        EXPECT_EQ(events.back(), "failed: " + c.failure) << c.name;
        const std::size_t polls = count("/api/status");
        tick();
        EXPECT_EQ(count("/api/status"), polls) << c.name << ": nothing followed";
        // Each case installs its own provider, so the old one is taken out first and only one at a
        // time listens to the shared client.
        tree.root().remove_child(p);
    }
}

TEST_F(SteamPaymentProviderTest, WithoutSteamNoPurchaseStartsButOpenOrdersAreStillFollowed) {
    {
        engine::log::Capture log;
        // Set before the provider is built, because the provider already reports the logged-on
        // state in its ready message when it is created.
        steam.set_logged_on(false);
        SteamPaymentProvider& p = provider();
        EXPECT_FALSE(p.is_available());
        EXPECT_FALSE(p.start_purchase("diamonds_1500", CODE));
        EXPECT_EQ(log.count("Steam is not running or not logged in."), 1u);
        tree.root().remove_child(p);
    }
    {
        engine::log::Capture log;
        // This client lives only in this block and the provider is given a pointer to it, so the
        // provider has to leave the tree before the block ends.
        engine::FakeSteamClient broken;
        broken.set_init_result({false, "the Steam client is not running"});
        SteamPaymentProvider& p = provider(&broken);
        EXPECT_EQ(log.count("Steam init failed: the Steam client is not running"), 1u);
        EXPECT_FALSE(p.is_available());
        // A resumed order: followed through the status endpoint alone.
        status_reply = {200, R"({"status":"paid"})"};
        p.watch("diamonds_2500", CODE);
        settle();
        EXPECT_EQ(calls("/api/status").back().query.at("claimant"), "") << "no SteamID while Steam is down";
        EXPECT_EQ(events.back(), "paid " + CODE + " diamonds_2500");
        tree.root().remove_child(p);
    }
    engine::log::Capture log;
    // A null client is accepted: the provider is built, logs a single warning and reports itself
    // unavailable.
    SteamPaymentProvider& p = provider(nullptr);
    EXPECT_FALSE(p.is_available());
    EXPECT_EQ(log.warning_count(), 1u);
}

TEST_F(SteamPaymentProviderTest, AResumedOrderHearsNoApproval) {
    SteamPaymentProvider& p = provider();
    // Watching asks for no ticket and starts no order, so an approval has nothing to belong to,
    // unlike an order started here whose reply merely lacked a number. The single status call is
    // the poll made by watch; the short frame adds no other.
    p.watch("diamonds_1500", CODE);
    settle();
    steam.answer_order(123456, true);
    frame();
    EXPECT_TRUE(calls("/api/steam/finalize").empty());
    EXPECT_EQ(count("/api/status", CODE), 1u);
}

}  // namespace
