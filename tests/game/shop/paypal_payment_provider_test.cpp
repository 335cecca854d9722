/*
 * Checks a purchase paid in the browser, from opening the payment page to crediting the diamonds.
 * BrowserOs stands in for the system, so no real browser opens and the address can be read back.
 * The first tests drive the provider directly; the last lets a ShopManager build its own provider
 * and follows one order through pending polls to payment and a refused second claim.
 */
#include "game/shop/paypal_payment_provider.h"

#include "engine/core/log.h"
#include "engine/io/os_services.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "game/shop/payment_provider_factory.h"
#include "support/payment_service.h"

using namespace game;
using test_support::ServiceCall;
using test_support::ServiceReply;

namespace {

// The system's services with a browser that records or refuses what it is asked to open.
class BrowserOs : public engine::SystemOsServices {
public:
    explicit BrowserOs(bool opens) : SystemOsServices(engine::CommandLine{}), opens_(opens) {}
    std::vector<std::string> opened;

protected:
    // An address is recorded only when the launch succeeds, and the result tells the provider
    // whether it may go on to poll.
    bool launch_url(const std::string& url) override {
        if (opens_) opened.push_back(url);
        return opens_;
    }

private:
    bool opens_;
};

class PaypalPaymentProviderTest : public test_support::PaymentServiceTest {
protected:
    // The provider is handed to the fixture, which returns a reference to it. The build string
    // given here ends up in the checkout address.
    PaypalPaymentProvider& provider(engine::OsServices& os) {
        return install(std::make_unique<PaypalPaymentProvider>(http, base(), "2026.12.31", os));
    }
};

TEST_F(PaypalPaymentProviderTest, CheckoutOpensThePaymentPageThenPolls) {
    BrowserOs browser(true);
    PaypalPaymentProvider& p = provider(browser);
    EXPECT_EQ(p.provider_name(), "PayPal");
    EXPECT_EQ(p.payment_note(), "Packs are paid through PayPal in your browser. Prices in USD.");
    EXPECT_TRUE(is_release_provider(p));
    // A subclass that changes nothing must still be refused, so the check has to compare the exact
    // type; a dynamic_cast would accept it.
    struct Derived : PaypalPaymentProvider {
        using PaypalPaymentProvider::PaypalPaymentProvider;
    };
    EXPECT_FALSE(is_release_provider(Derived(http, base(), "2026.12.31", browser))) << "only the class itself";
    ASSERT_TRUE(p.start_purchase("diamonds_1500", CODE));
    EXPECT_EQ(browser.opened,
              std::vector<std::string>{base() + "/checkout?pack=diamonds_1500&token=" + CODE + "&build=2026.12.31"});
    EXPECT_EQ(events,
              std::vector<std::string>{"progress: Finish paying in your browser. Diamonds arrive here automatically."});
    settle();
    EXPECT_EQ(count("/api/status", CODE), 1u) << "the first poll goes out at once";
}

TEST_F(PaypalPaymentProviderTest, ARefusedBrowserStartsNothing) {
    BrowserOs browser(false);
    engine::log::Capture log;
    PaypalPaymentProvider& p = provider(browser);
    // The browser is asked before any polling starts, so a refusal leaves no request and no event
    // behind, only the one log line.
    EXPECT_FALSE(p.start_purchase("diamonds_1500", CODE));
    EXPECT_EQ(log.count("Could not open the payment page in a browser."), 1u);
    for (const auto& e : log.entries()) EXPECT_EQ(e.text.find(CODE), std::string::npos) << "the code is never logged";
    settle();
    tick();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(PaypalPaymentProviderTest, APackBoughtAgainstTheServiceIsCreditedOnce) {
    BrowserOs browser(true);
    test_support::TempDir home;
    engine::UserDir dir{home.path()};
    ProfileManager profiles{dir};
    PaymentDetails details;
    details.server_url = base();
    details.build_key = "2026.12.31";
    ShopFeatures features;  // the desktop edition of a release build
    // Counts the requests answered: the first two get the default reply, which is pending, and the
    // third and later ones say paid.
    int polls = 0;
    script = [&](const ServiceCall&) {
        return ++polls < 3 ? ServiceReply{} : ServiceReply{200, R"({"status":"paid","pack":"diamonds_6000"})"};
    };
    ShopManager& shop = tree.root().add_child<ShopManager>(profiles, dir, features, details,
                                                           payment_provider_factory(http, browser, nullptr));
    shop.load_game();
    ASSERT_NE(shop.payment_provider(), nullptr);
    EXPECT_EQ(shop.payment_provider()->provider_name(), "PayPal");
    int raised = 0;
    shop.diamonds_changed.connect([&](long long) { ++raised; });
    ASSERT_TRUE(shop.begin_pack_purchase("diamonds_6000"));
    ASSERT_EQ(browser.opened.size(), 1u);
    // The shop makes up the code itself, so the test cuts it out of the address: 6 skips "token="
    // and 32 is the code's length.
    const std::string code = browser.opened[0].substr(browser.opened[0].find("token=") + 6, 32);
    // The first poll needs no tick, so this and the next tick make two polls, and the tick after
    // them brings the paid reply.
    settle();
    tick(1);
    EXPECT_EQ(shop.diamonds(), 0) << "pending at the first two polls";
    tick(1);
    EXPECT_EQ(shop.diamonds(), 6000) << "paid at the third";
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(shop.has_pending_purchase());
    // Three more ticks with no new poll show that payment ended the watch.
    tick(3);
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(shop.restore_purchase(code)) << "the same code again is refused";
    settle();
    tick();
    EXPECT_EQ(shop.diamonds(), 6000);
    // Neither the balance nor the signal count moves, and the poll count below shows that the
    // service was not even asked.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(polls, 3);
}

}  // namespace
