/*
 * Takes diamond orders from checkout to payment on a simulated clock, with a stub provider in
 * place of a real checkout. The fixture puts a ShopManager into a scene tree and collects its
 * purchase reports; time passes only when run_sec() steps that tree. A paid order goes through
 * installing a provider, beginning a purchase, stepping past the stub's 1.5 seconds and then
 * reading the diamonds and the last report. A release shop refuses the stub, so the tests that
 * need a payment start a debug one.
 */
#include "game/services/payment_provider.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

class PaymentProviderTest : public ::testing::Test {
protected:
    // The tree owns the shop, so the returned reference is good as long as the fixture. The
    // reports are connected after load_game(), so nothing reported during loading ends up in the
    // list.
    ShopManager& start(bool debug) {
        ShopFeatures f;
        f.debug = debug;
        ShopManager& s = tree.root().add_child<ShopManager>(profiles, dir, f);
        s.load_game();
        s.pack_purchase_updated.connect(
            [this](std::string state, std::string message) { reports.push_back(state + ": " + message); });
        return s;
    }
    void run_sec(double sec) {
        // Adding 0.1 repeatedly drifts: ten additions give slightly less than 1.0, and without the
        // 1e-9 margin a run of one second would take an eleventh step.
        for (double t = 0.0; t < sec - 1e-9; t += 0.1) tree.step(0.1);
    }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    // Declared before tree, so the shop built on dir and profiles is destroyed before they are.
    ProfileManager profiles{dir};
    engine::SceneTree tree;
    std::vector<std::string> reports;
};

TEST_F(PaymentProviderTest, ContractDefaults) {
    PaymentProvider base;
    // The base class counts as available but cannot start a purchase; a real provider has to
    // override that.
    EXPECT_FALSE(base.start_purchase("diamonds_1500", std::string(32, 'a')));
    EXPECT_TRUE(base.is_available());
    EXPECT_EQ(base.provider_name(), "the payment service");
    EXPECT_EQ(base.payment_note(), "Prices in USD.");
    EXPECT_EQ(base.checkout_hint(), "Complete the purchase, then return here. Diamonds arrive automatically.");
    // Neither the base class nor the stub passes as a release provider, which is what the release
    // test below depends on.
    EXPECT_FALSE(is_release_provider(base));
    EXPECT_FALSE(is_release_provider(StubPaymentProvider()));

    PaymentDetails details;
    EXPECT_FALSE(details.has_server());
    details.server_url = "http://pay.example.test";
    EXPECT_FALSE(details.has_server()) << "only HTTPS counts";
    details.server_url = "https://pay.example.test";
    EXPECT_TRUE(details.has_server());
}

TEST_F(PaymentProviderTest, ReleaseBuildRefusesTheStub) {
    ShopManager& shop = start(false);
    int changed = 0;
    shop.payment_provider_changed.connect([&] { ++changed; });
    engine::log::Capture log;
    EXPECT_FALSE(shop.set_payment_provider(std::make_unique<StubPaymentProvider>()));
    EXPECT_EQ(log.count("ShopManager: Refusing to install an unknown payment provider in a release build."), 1u);
    EXPECT_EQ(shop.payment_provider(), nullptr);
    // The refused provider is not kept as a child and no change is signalled, so the shop stays as
    // it was, without a provider and unable to open an order.
    EXPECT_EQ(shop.child_count(), 0u);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(shop.can_buy_packs());
    EXPECT_FALSE(shop.begin_pack_purchase("diamonds_1500"));
    EXPECT_EQ(shop.diamonds(), 0);
}

TEST_F(PaymentProviderTest, DebugBuildStubPaysWithoutMoney) {
    ShopManager& shop = start(true);
    ASSERT_TRUE(shop.set_payment_provider(std::make_unique<StubPaymentProvider>()));
    ASSERT_TRUE(shop.begin_pack_purchase("diamonds_6000"));
    EXPECT_EQ(reports.back(), "pending: Stub checkout open. Paying in 1.5 seconds.");
    // 1.4 seconds stops short of the stub's 1.5, and the next 0.2 goes past it to 1.6. Keeping a
    // step away from the limit on both sides makes the result independent of rounding.
    run_sec(1.4);
    EXPECT_EQ(shop.diamonds(), 0);
    run_sec(0.2);
    EXPECT_EQ(shop.diamonds(), 6000);
    EXPECT_FALSE(shop.has_pending_purchase());
    EXPECT_EQ(reports.back(), "paid: 6000 diamonds added. Thank you!");
    run_sec(3.0);
    EXPECT_EQ(shop.diamonds(), 6000) << "one payment per order";

    // A restored code has no pack: the stub pays the smallest.
    const std::string restored(32, 'c');
    ASSERT_TRUE(shop.restore_purchase(restored));
    run_sec(1.6);
    // 6000 from the first order plus 1500 for the smallest pack.
    EXPECT_EQ(shop.diamonds(), 7500);

    // A cancelled order is never paid.
    ASSERT_TRUE(shop.begin_pack_purchase("diamonds_1500"));
    shop.cancel_pending_purchase();
    // Longer than the stub's delay, so an order that was still open would have been paid by now.
    run_sec(2.0);
    EXPECT_EQ(shop.diamonds(), 7500);
}

TEST_F(PaymentProviderTest, StubRecordsItsCheckoutAndCanDecline) {
    ShopManager& shop = start(true);
    auto stub = std::make_unique<StubPaymentProvider>();
    // Taken before the pointer is moved into the shop. The object itself stays where it is, so the
    // test can go on reading opened_urls through this reference.
    StubPaymentProvider& seller = *stub;
    seller.outcome = "declined";
    ASSERT_TRUE(shop.set_payment_provider(std::move(stub)));
    ASSERT_TRUE(shop.begin_pack_purchase("diamonds_2500"));
    ASSERT_EQ(seller.opened_urls.size(), 1u);
    const std::string opened = "stub://checkout?pack=diamonds_2500&token=";
    // The address is compared only up to the token; of the token itself just the length, 32
    // characters, is checked.
    EXPECT_EQ(seller.opened_urls[0].substr(0, opened.size()), opened);
    EXPECT_EQ(seller.opened_urls[0].size(), opened.size() + 32);
    run_sec(1.6);
    EXPECT_EQ(reports.back(), "failed: Stub declined the payment.");
    // A declined payment closes the order, so it does not stay pending and add diamonds later.
    EXPECT_FALSE(shop.has_pending_purchase());
    EXPECT_EQ(shop.diamonds(), 0);
}

TEST_F(PaymentProviderTest, BuildSettingsTakeOnlyHttpsAndDatedKeys) {
    // Trailing slashes are cut, however many, while a path such as /shop stays. An address that is
    // not HTTPS, or that has no host left, gives an empty string.
    EXPECT_EQ(PaymentDetails::base_address("https://pay.example.test//"), "https://pay.example.test");
    EXPECT_EQ(PaymentDetails::base_address("https://pay.example.test/shop/"), "https://pay.example.test/shop");
    EXPECT_EQ(PaymentDetails::base_address("http://pay.example.test"), "");
    EXPECT_EQ(PaymentDetails::base_address("https:///"), "");
    EXPECT_TRUE(PaymentDetails::is_build_key("2026.12.31"));
    // The key has to be four, two and two digits with dots between them; a single-digit month or a
    // short year is refused.
    for (const char* bad : {"2026-12-31", "2026.1.31", "26.12.31", "2026.12.3x", ""})
        EXPECT_FALSE(PaymentDetails::is_build_key(bad)) << bad;
    const PaymentDetails build = PaymentDetails::from_build();
    EXPECT_TRUE(PaymentDetails::is_build_key(build.build_key));
    EXPECT_EQ(build.ticket_identity, "ojxvjtla-jdcznywc");
    EXPECT_EQ(build.steam_app_id, 0);
}

TEST_F(PaymentProviderTest, ReplacingAProviderStopsTheOldOne) {
    ShopManager& shop = start(true);
    ASSERT_TRUE(shop.set_payment_provider(std::make_unique<StubPaymentProvider>()));
    ASSERT_TRUE(shop.begin_pack_purchase("diamonds_1500"));
    // The reference empties itself when its node is gone, so the check below proves that the old
    // provider was destroyed and not merely detached.
    engine::NodeRef<PaymentProvider> first(shop.payment_provider());
    ASSERT_TRUE(shop.set_payment_provider(std::make_unique<StubPaymentProvider>()));
    EXPECT_FALSE(first) << "the old provider is discarded";
    EXPECT_EQ(shop.child_count(), 1u);
    EXPECT_TRUE(shop.has_pending_purchase());
    // If the old provider were still running as well, the same order could be paid twice and give
    // 3000.
    run_sec(1.6);
    EXPECT_EQ(shop.diamonds(), 1500) << "the new provider follows the open order, once";
    // A null provider is accepted and simply removes the current one.
    ASSERT_TRUE(shop.set_payment_provider(nullptr));
    EXPECT_EQ(shop.child_count(), 0u);
}

}  // namespace
