/*
 * Exercises the sale of diamond packs from opening an order to its credit or refund, with a fake
 * payment provider in place of a real one. A test calls the shop, emits provider signals as a
 * checkout would, then compares the balance, the reports, the calls the fake received and the JSON
 * on disk. A restart is played by calling start() again on the same folder, so shop state that
 * carries over must come from the saved file. Two lists of order codes, claimed and revoked, are
 * what keep a repeated payment or refund report from counting twice.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/json_store.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

// A provider that records what the shop asks of it and reports only when told to.
class FakeProvider : public PaymentProvider {
public:
    // The call is recorded before the hook runs, and the hook runs before the shop learns the
    // result. A test can therefore look at the disk at the very moment checkout would begin.
    bool start_purchase(const std::string& pack_id, const std::string& token) override {
        calls.push_back("start " + pack_id + " " + token);
        if (on_start) on_start(token);
        return start_result;
    }
    // An order restored by its code has no pack, so its entry holds two spaces in a row between
    // "watch" and the code.
    void watch(const std::string& pack_id, const std::string& token) override {
        calls.push_back("watch " + pack_id + " " + token);
    }
    void stop() override { calls.push_back("stop"); }
    void audit_tokens(const std::vector<std::string>& tokens) override { audited.push_back(tokens); }
    bool is_available() const override { return available; }
    std::string provider_name() const override { return "Fake Pay"; }

    std::vector<std::string> calls;
    // One entry per audit request, so an empty outer list means the shop did not ask at all.
    std::vector<std::vector<std::string>> audited;
    // Optional: an empty function is skipped.
    std::function<void(const std::string&)> on_start;
    bool start_result = true;
    bool available = true;
};

// Builds a predictable order code by padding the number with zeros to 32 lower-case hex digits;
// code(24) ends in "18".
std::string code(int n) { return fmt::format("{:032x}", n); }

class ShopManagerPacksTest : public ::testing::Test {
protected:
    // A shop on the folder, as the game starts it, with a fake provider installed.
    ShopManager& start(ShopFeatures features = debug_build()) {
        // The previous shop leaves the tree first, so two shops do not work on the same folder.
        // The tests use just the newest shop after a second start().
        if (shop) tree.root().remove_child(*shop);
        shop = &tree.root().add_child<ShopManager>(profiles, dir, features);
        // A fixed clock makes the saved start time of an order exactly 1700000000.
        shop->set_clock([] { return 1'700'000'000LL; });
        // Loading comes before the provider is installed, so an order found on disk is handed to
        // the fake at installation, and is watched once rather than twice.
        shop->load_game();
        auto made = std::make_unique<FakeProvider>();
        // The raw pointer is taken before the move, because ownership goes to the shop. It refers
        // to the newest fake until that provider is replaced or removed.
        fake = made.get();
        shop->set_payment_provider(std::move(made));
        // Connected last, so reports holds what is said after loading and installation. The list
        // is not cleared by a restart.
        shop->pack_purchase_updated.connect(
            [this](std::string state, std::string message) { reports.push_back(state + ": " + message); });
        return *shop;
    }
    static ShopFeatures debug_build() {
        ShopFeatures f;
        f.debug = true;
        return f;
    }
    // Reads the disk afresh on each call, so a check through it proves that a change was saved and
    // not merely held in memory.
    json file() { return test_support::read_store_file(dir, "shop_data.json"); }
    // ASSERT_TRUE works only in a function returning void, hence a helper without a result.
    // Nothing here lifts the block again, so tests call it in their last phase.
    void break_saves() { ASSERT_TRUE(test_support::block_writes(dir, "shop_data.json")); }

    // Members are destroyed in reverse order: the tree with its shop goes before the profiles and
    // the folder that the shop was built on, and the temporary folder goes after its users.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
    engine::SceneTree tree;
    ShopManager* shop = nullptr;
    FakeProvider* fake = nullptr;
    std::vector<std::string> reports;
};

TEST_F(ShopManagerPacksTest, EditionsChooseTheirShopAndProvider) {
    // One row per edition: the features and server go in, the expected shop, provider and number
    // of packs come out. The text in what names the row when a check fails.
    struct Case {
        const char* what;
        ShopFeatures f;
        bool server;
        bool steam_shop;
        bool mobile_shop;
        ProviderKind provider;
        std::size_t packs;
    };
    auto f = [](bool steam, bool mobile, bool editor, const char* platform) {
        ShopFeatures out;
        out.steam = steam;
        out.mobile = mobile;
        out.editor = editor;
        out.editor_platform = platform;
        return out;
    };
    // Shop and provider are chosen separately. An editor posing as Steam shows the Steam shop with
    // 4 packs but pays through PayPal, since the steam feature itself is off. The mobile feature
    // beats the editor setting, while the steam feature beats mobile.
    const Case cases[] = {
        {"desktop", f(false, false, false, "mobile"), true, false, false, ProviderKind::PayPal, 6},
        {"desktop without a server", f(false, false, false, "mobile"), false, false, false, ProviderKind::None, 6},
        {"steam", f(true, false, false, "mobile"), true, true, false, ProviderKind::Steam, 4},
        {"steam wins over mobile", f(true, true, false, "mobile"), true, true, false, ProviderKind::Steam, 4},
        {"mobile", f(false, true, false, "steam"), true, false, true, ProviderKind::None, 6},
        {"editor, setting absent", f(false, false, true, "mobile"), true, false, true, ProviderKind::None, 6},
        {"editor as steam", f(false, false, true, "steam"), true, true, false, ProviderKind::PayPal, 4},
        {"editor as steam on mobile", f(false, true, true, "steam"), true, false, true, ProviderKind::None, 6},
        {"editor as desktop", f(false, false, true, "pc"), true, false, false, ProviderKind::PayPal, 6},
    };
    for (const Case& c : cases) {
        // These shops are not put in the tree and load nothing; the edition follows from the
        // features alone.
        ShopManager s(profiles, dir, c.f);
        EXPECT_EQ(s.uses_steam_shop(), c.steam_shop) << c.what;
        EXPECT_EQ(s.uses_mobile_shop(), c.mobile_shop) << c.what;
        PaymentDetails details;
        // A plain http address counts as having no server: the second desktop row gets
        // ProviderKind::None where the first gets PayPal.
        details.server_url = c.server ? "https://pay.example.test" : "http://pay.example.test";
        EXPECT_EQ(ShopManager::edition_provider(c.f, details), c.provider) << c.what;
        EXPECT_EQ(s.offered_packs().size(), c.packs) << c.what;
    }
    // The largest packs are what separates the two tables here: the same id is refused with steam
    // on and offered with it off. The editor platform is empty because it has no say outside the
    // editor.
    EXPECT_FALSE(ShopManager(profiles, dir, f(true, false, false, "")).is_pack_offered("diamonds_90000"));
    EXPECT_TRUE(ShopManager(profiles, dir, f(false, false, false, "")).is_pack_offered("diamonds_90000"));
}

TEST_F(ShopManagerPacksTest, StartInstallsTheEditionsProviderOnce) {
    std::vector<ProviderKind> made;
    PaymentDetails details;
    details.server_url = "https://pay.example.test";
    ShopFeatures steam = debug_build();
    steam.steam = true;
    // Built by hand instead of through start(), which would install its own fake and bypass the
    // factory under test.
    auto& s = tree.root().add_child<ShopManager>(profiles, dir, steam, details,
                                                 [&](ProviderKind kind, const PaymentDetails& d) {
                                                     made.push_back(kind);
                                                     EXPECT_EQ(d.server_url, "https://pay.example.test");
                                                     return std::make_unique<FakeProvider>();
                                                 });
    s.load_game();
    s.load_game();
    // Comparing the whole list checks the kind and the count together: a second provider made by
    // the second load would add an entry.
    EXPECT_EQ(made, std::vector<ProviderKind>{ProviderKind::Steam});
    ASSERT_NE(s.payment_provider(), nullptr);
    // This is the node's name in the tree, not the name shown to the player, which the fake gives
    // as "Fake Pay".
    EXPECT_EQ(s.payment_provider()->name(), "PaymentProvider");
    EXPECT_EQ(s.payment_provider()->parent(), &s);
}

TEST_F(ShopManagerPacksTest, OrderIsOnDiskBeforeCheckoutBegins) {
    ShopManager& s = start();
    std::string seen_on_disk;
    // Runs inside begin_pack_purchase, while the provider is being started. Were the order saved
    // only afterwards, a crash during checkout could lose the code of a paid order.
    fake->on_start = [&](const std::string&) { seen_on_disk = file()["pending_purchase"].value("token", ""); };
    ASSERT_TRUE(s.begin_pack_purchase("diamonds_2500"));
    ASSERT_TRUE(s.has_pending_purchase());
    // Copied, because cancelling clears the order while the later checks still need its code.
    const std::string token = s.state.pending_purchase->token;
    EXPECT_TRUE(ShopManager::is_order_code(token));
    // Case is checked apart from the form, since restoring also accepts codes typed with capitals.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << "lower-case hex";
    EXPECT_EQ(seen_on_disk, token);
    EXPECT_EQ(fake->calls.back(), "start diamonds_2500 " + token);
    EXPECT_EQ(file()["pending_purchase"], json({{"token", token}, {"pack", "diamonds_2500"}, {"started", 1700000000}}));

    // One order at a time: the open one stays as it is, and the report repeats its code so the
    // player can finish or cancel it.
    EXPECT_FALSE(s.begin_pack_purchase("diamonds_1500"));
    EXPECT_EQ(reports.back(), "pending: Finish or cancel the current purchase first. Order code: " + token);

    s.cancel_pending_purchase();
    EXPECT_FALSE(s.has_pending_purchase());
    EXPECT_EQ(fake->calls.back(), "stop");
    EXPECT_EQ(reports.back(),
              "cancelled: Purchase cancelled. If you already paid, RESTORE with order code " + token + ".");
    // A closed order is stored as an empty object, so the key stays in the file.
    EXPECT_EQ(file()["pending_purchase"], json::object());

    // By the time the provider refuses, the order is already on disk, so the shop has to withdraw
    // it from both memory and file.
    fake->start_result = false;
    EXPECT_FALSE(s.begin_pack_purchase("diamonds_1500"));
    EXPECT_FALSE(s.has_pending_purchase());
    EXPECT_EQ(file()["pending_purchase"], json::object());
    EXPECT_EQ(reports.back(), "failed: Could not start the purchase with Fake Pay.");

    // The count is remembered because a silent refusal can be seen only by the list not growing.
    const std::size_t count = reports.size();
    fake->start_result = true;
    EXPECT_FALSE(s.begin_pack_purchase("diamonds_123")) << "not a pack";
    fake->available = false;
    EXPECT_FALSE(s.begin_pack_purchase("diamonds_1500")) << "provider not available";
    EXPECT_EQ(reports.size(), count) << "refused without a report";

    fake->available = true;
    // Without a saved record the purchase must not go ahead, so no order may stay in memory
    // either.
    break_saves();
    EXPECT_FALSE(s.begin_pack_purchase("diamonds_1500"));
    EXPECT_FALSE(s.has_pending_purchase());
    EXPECT_EQ(reports.back(), "failed: Could not save the purchase record. Check available storage.");
}

TEST_F(ShopManagerPacksTest, SteamBuildRefusesItsHiddenPacksSilently) {
    ShopFeatures steam = debug_build();
    steam.steam = true;
    ShopManager& s = start(steam);
    // A pack this edition does not offer is treated like an unknown id: refused with no report.
    // The next purchase shows that the shop does sell its other packs.
    EXPECT_FALSE(s.begin_pack_purchase("diamonds_90000"));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(s.begin_pack_purchase("diamonds_14000"));
}

TEST_F(ShopManagerPacksTest, RestoreTakesOnlyOrderCodes) {
    ShopManager& s = start();
    // Set directly in memory, so that code(1) counts as credited without going through a purchase.
    s.state.claimed_tokens = {code(1)};
    struct Case {
        std::string typed;
        bool followed;
        std::string report;
    };
    // Spaces and a tab around the code and capitals inside it must all be forgiven: the stored
    // token is trimmed and in lower case.
    const std::string mixed = "  00000000000000000000000000ABCDEF\t";
    // The refused rows are 31 digits, 32 characters ending in a letter outside hex, 33 digits, and
    // nothing. The accepted row comes last because it opens the order that the checks after the
    // loop look at.
    const Case cases[] = {
        {code(1).substr(1), false, "failed: That does not look like an order code. It is 32 letters and digits."},
        {code(2).substr(1) + "g", false, "failed: That does not look like an order code. It is 32 letters and digits."},
        {code(2) + "0", false, "failed: That does not look like an order code. It is 32 letters and digits."},
        {"", false, "failed: That does not look like an order code. It is 32 letters and digits."},
        {code(1), false, "paid: That purchase was already added to this profile."},
        {mixed, true, "pending: Checking order code 00000000000000000000000000abcdef."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.restore_purchase(c.typed), c.followed) << c.typed;
        EXPECT_EQ(reports.back(), c.report) << c.typed;
    }
    ASSERT_TRUE(s.has_pending_purchase());
    EXPECT_EQ(s.state.pending_purchase->token, "00000000000000000000000000abcdef");
    // A typed code does not tell which pack was bought, so the pack stays empty until the provider
    // reports it.
    EXPECT_EQ(s.state.pending_purchase->pack, "");
    EXPECT_EQ(fake->calls.back(), "watch  00000000000000000000000000abcdef");

    // Cleared so the whole list can be compared. Unlike a new purchase, a restore does not refuse
    // when an order is open: it cancels that one first, with its own report, then follows the new
    // code.
    reports.clear();
    ASSERT_TRUE(s.restore_purchase(code(3)));
    EXPECT_EQ(reports,
              (std::vector<std::string>{"cancelled: Purchase cancelled. If you already paid, RESTORE with order code "
                                        "00000000000000000000000000abcdef.",
                                        "pending: Checking order code " + code(3) + "."}));
    EXPECT_EQ(file()["pending_purchase"]["token"], code(3));
}

TEST_F(ShopManagerPacksTest, EachPaidCodeIsCreditedOnceAcrossARestart) {
    ShopManager& s = start();
    ASSERT_TRUE(s.begin_pack_purchase("diamonds_1500"));
    // Kept as a copy, because crediting closes the order and the code is needed for the repeated
    // reports.
    const std::string token = s.state.pending_purchase->token;
    std::vector<long long> balances;
    s.diamonds_changed.connect([&](long long d) { balances.push_back(d); });

    fake->purchase_paid.emit(token, "diamonds_1500");
    EXPECT_EQ(s.diamonds(), 1500);
    EXPECT_FALSE(s.has_pending_purchase());
    EXPECT_EQ(reports.back(), "paid: 1500 diamonds added. Thank you!");
    // The order is closed and the code is on the claimed list, so the second report adds nothing
    // and announces nothing.
    fake->purchase_paid.emit(token, "diamonds_1500");
    EXPECT_EQ(s.diamonds(), 1500);
    EXPECT_EQ(balances, std::vector<long long>{1500});

    // The game starts again; the same code is reported paid once more.
    ShopManager& again = start();
    EXPECT_EQ(again.diamonds(), 1500);
    // Another order is opened so that the old code arrives while a different one is being
    // followed.
    ASSERT_TRUE(again.restore_purchase(code(7)));
    // The pack differs from the first report on purpose: the code alone decides whether a payment
    // was already credited.
    fake->purchase_paid.emit(token, "diamonds_2500");
    EXPECT_EQ(again.diamonds(), 1500);
    EXPECT_FALSE(again.grant_pack("diamonds_2500", token));
    EXPECT_EQ(again.state.claimed_tokens, std::vector<std::string>{token});

    // An open order whose code was credited already is closed with a word.
    again.state.pending_purchase = PendingPurchase{token, "", 0};
    // The order was placed in memory by hand, while the file still holds the one for code(7).
    // Finding an empty object there afterwards proves that closing was saved.
    fake->purchase_paid.emit(token, "diamonds_1500");
    EXPECT_FALSE(again.has_pending_purchase());
    EXPECT_EQ(reports.back(), "paid: That purchase was already added to this profile.");
    EXPECT_EQ(file()["pending_purchase"], json::object());

    // Refusals that change nothing.
    ASSERT_TRUE(again.restore_purchase(code(8)));
    fake->purchase_paid.emit(code(8), "diamonds_999");
    EXPECT_TRUE(again.has_pending_purchase()) << "a pack not in the table leaves the order open";
    // Granting directly needs a code of the order-code form, even in a debug build; without one a
    // repeat could not be recognised.
    EXPECT_FALSE(again.grant_pack("diamonds_1500", ""));
    EXPECT_FALSE(again.grant_pack("diamonds_1500", "dev-code"));
    EXPECT_EQ(again.diamonds(), 1500);
}

TEST_F(ShopManagerPacksTest, CreditThatCannotBeSavedLeavesTheOrderOpen) {
    ShopManager& s = start();
    ASSERT_TRUE(s.begin_pack_purchase("diamonds_6000"));
    const std::string token = s.state.pending_purchase->token;
    // Done after the purchase begins, because opening the order needs a working save itself.
    break_saves();
    int announced = 0;
    s.diamonds_changed.connect([&](long long) { ++announced; });
    fake->purchase_paid.emit(token, "diamonds_6000");
    EXPECT_EQ(s.diamonds(), 0);
    // The code must come off the claimed list together with the diamonds. If it stayed, a later
    // restore would answer that the purchase was already added and the player would get nothing.
    EXPECT_TRUE(s.state.claimed_tokens.empty());
    ASSERT_TRUE(s.has_pending_purchase());
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(
        reports.back(),
        "failed: Payment received but the save failed. Free some storage and RESTORE with order code " + token + ".");
}

TEST_F(ShopManagerPacksTest, FailedReportClosesOnlyItsOwnOrder) {
    ShopManager& s = start();
    ASSERT_TRUE(s.begin_pack_purchase("diamonds_1500"));
    const std::string token = s.state.pending_purchase->token;
    // The message is passed on whichever order it concerns, but the open order is closed only when
    // the code matches.
    fake->purchase_failed.emit(code(9), "Another order failed.");
    EXPECT_TRUE(s.has_pending_purchase());
    EXPECT_EQ(reports.back(), "failed: Another order failed.");
    fake->purchase_progress.emit(token, "Still working.");
    EXPECT_EQ(reports.back(), "pending: Still working.");
    fake->purchase_failed.emit(token, "Card declined.");
    EXPECT_FALSE(s.has_pending_purchase());
    EXPECT_EQ(file()["pending_purchase"], json::object());
}

TEST_F(ShopManagerPacksTest, OpenOrderIsFollowedAgainAfterARestartAndAProfileSwitch) {
    ShopManager& s = start();
    ASSERT_TRUE(s.begin_pack_purchase("diamonds_2500"));
    const std::string token = s.state.pending_purchase->token;
    start();
    // The whole list is compared: the new shop watches the saved order and does not start a second
    // checkout for it.
    EXPECT_EQ(fake->calls, std::vector<std::string>{"watch diamonds_2500 " + token});
    ASSERT_TRUE(profiles.select_profile(2, "Second"));
    shop->load_game();
    EXPECT_EQ(fake->calls.back(), "stop") << "a profile without an order stops following the other's";
    ASSERT_TRUE(profiles.select_profile(1, "First"));
    // The order was kept in the first profile's file, so loading that profile again resumes it.
    shop->load_game();
    EXPECT_EQ(fake->calls.back(), "watch diamonds_2500 " + token);
    EXPECT_TRUE(fake->audited.empty()) << "no credited codes, no audit";

    // The shop owned the fake, so the pointer is not used from here on.
    shop->set_payment_provider(nullptr);
    EXPECT_TRUE(shop->has_pending_purchase()) << "removing the provider keeps the order on record";
    EXPECT_FALSE(shop->can_buy_packs());
}

TEST_F(ShopManagerPacksTest, RefundAfterARestartTakesDiamondsBackToZeroAtMost) {
    ShopManager& s = start();
    ASSERT_TRUE(s.grant_pack("diamonds_1500", code(1)));
    ASSERT_TRUE(s.grant_pack("diamonds_2500", code(2)));
    // As if 3600 of the 4000 granted diamonds had been spent. It is saved so that the restarted
    // shop loads 400.
    s.state.diamonds = 400;
    ASSERT_TRUE(s.save_game());

    ShopManager& again = start();
    // One request carries both codes, in the order they were credited.
    ASSERT_EQ(fake->audited, (std::vector<std::vector<std::string>>{{code(1), code(2)}}));
    std::vector<long long> balances;
    again.diamonds_changed.connect([&](long long d) { balances.push_back(d); });

    // Were the code marked as refunded here, the real refund that follows would be ignored.
    fake->purchase_revoked.emit(code(1), 0);
    EXPECT_TRUE(again.state.revoked_tokens.empty()) << "a refund of nothing records nothing";
    // The refund asks for 1500 but the balance is 400, so 400 are taken, the report names 400, and
    // the balance stops at 0.
    fake->purchase_revoked.emit(code(1), 1500);
    EXPECT_EQ(again.diamonds(), 0);
    EXPECT_EQ(reports.back(), "refunded: Order " + code(1) + " was refunded. 400 diamonds returned.");
    fake->purchase_revoked.emit(code(1), 1500);
    EXPECT_EQ(balances, std::vector<long long>{0}) << "each refund is taken once";
    EXPECT_EQ(file()["revoked_tokens"], json({code(1)}));
    // The code must have the order-code form here too.
    EXPECT_FALSE(again.revoke_pack("not a code", 100));

    // The next start audits only what was not refunded yet.
    start();
    EXPECT_EQ(fake->audited, (std::vector<std::vector<std::string>>{{code(2)}}));
    break_saves();
    // The balance is already 0, so what matters is that the code is not marked as refunded when
    // that mark could not be saved.
    fake->purchase_revoked.emit(code(2), 100);
    EXPECT_EQ(shop->state.revoked_tokens, std::vector<std::string>{code(1)}) << "unsaved, so the next start asks again";
    EXPECT_EQ(shop->diamonds(), 0);
}

TEST_F(ShopManagerPacksTest, AuditHandsOverTheNewestCodesAndTheListsStayBounded) {
    ShopManager& s = start();
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(s.grant_pack("diamonds_1500", code(i)));
    start();
    ASSERT_EQ(fake->audited.size(), 1u);
    // 25 codes were credited and one request takes at most 20, so code(0) to code(4) are left out:
    // 25 - 20 = 5 is the first one sent, oldest first.
    EXPECT_EQ(fake->audited[0].size(), 20u);
    EXPECT_EQ(fake->audited[0].front(), code(5));
    EXPECT_EQ(fake->audited[0].back(), code(24));

    // The five codes outside the request limit are refunded as well; otherwise they would be next
    // in line for the audit.
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(shop->revoke_pack(code(i), 1));
    start();
    EXPECT_TRUE(fake->audited.empty()) << "all refunded: nothing to ask";

    // Adds 176 codes to the 25 already claimed, making 201, one more than the list keeps.
    for (int i = 25; i < 201; ++i) ASSERT_TRUE(shop->grant_pack("diamonds_1500", code(i)));
    EXPECT_EQ(shop->state.claimed_tokens.size(), 200u);
    EXPECT_EQ(shop->state.claimed_tokens.front(), code(1)) << "the oldest is dropped";
    EXPECT_EQ(shop->state.claimed_tokens.back(), code(200));
}

}  // namespace
