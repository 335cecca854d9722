// The shop screen headless, over the game's services on a temp folder: the purse opening the
// diamond tab, buying to the last diamond, a purchase whose save fails, the order bar's status
// rules and its visibility, the seller line picker across visits, and the music given back.
#include "game/shop/shop_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/app/app_runner.h"
#include "game/services/music_manager.h"
#include "game/services/payment_provider.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/shop_manager.h"
#include "game/shop/merchant_counter_item.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// Each test gets its own temp folder, so balances and open orders never carry over from one test
// to the next.
class ShopScreenTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // The context comes first because the services are built on the tree, and the input stages
    // give pushed events a 1920 by 1080 screen to land on.
    ShopScreenTest() {
        tree.set_context(engine::RuntimeContext{&content, nullptr, nullptr, nullptr});
        services_ = std::make_unique<Services>(tree, engine::UserDir(user.path()), Platform{os_, content});
        gui = &add_input_stages(tree, {1920, 1080});
    }
    // The services go first, while the tree, the content and the platform object they were built
    // on still exist.
    ~ShopScreenTest() override { services_.reset(); }

    ShopManager& shop() { return services_->shop(); }
    // Writes the balance to disk as well as to memory. A failed ASSERT here returns from this
    // helper only, so the calling test would run on.
    void give(long long diamonds) {
        shop().state.diamonds = diamonds;
        ASSERT_TRUE(shop().save_game());
    }
    // The shop takes ownership of the stub; the returned reference is good only while that
    // provider stays installed.
    StubPaymentProvider& install_stub() {
        auto stub = std::make_unique<StubPaymentProvider>();
        StubPaymentProvider& kept = *stub;
        EXPECT_TRUE(shop().set_payment_provider(std::move(stub)));
        return kept;
    }
    // Throws when the shop is not the current scene, since an ASSERT cannot be used in a function
    // that returns a reference. After opening again, work with the newly returned screen and not
    // the earlier one.
    ShopScreen& open() {
        const ScreenChange change =
            services_->screens().open(ShopScreen::NAME, {.return_to = std::string(screen_names::MAIN_MENU)});
        EXPECT_TRUE(change.accepted()) << change.detail;
        frames(2);
        auto* screen = dynamic_cast<ShopScreen*>(tree.current_scene());
        if (!screen) throw std::runtime_error("the shop did not open");
        return *screen;
    }
    void frames(int n, double dt = FRAME) {
        for (int i = 0; i < n; ++i) tree.step(dt);
    }
    // Goes through the tree's input instead of emitting the signal, so the control must really be
    // reachable at its centre. The motion event comes first to put the pointer there before the
    // press.
    void click(const engine::Control& control) {
        const engine::Vec2 at = control.global_rect().center();
        tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{}));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        frames(2);
    }
    void key(std::int32_t code) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
        frames(2);
    }

    // Members are destroyed in reverse order, so the folder outlasts everything that may write to
    // it, and the content outlasts the tree whose context points at it.
    test_support::TempDir user;
    engine::Content content;
    engine::SceneTree tree;
    engine::Gui* gui = nullptr;
    engine::SystemOsServices os_{engine::CommandLine{}};
    std::unique_ptr<Services> services_;
};

TEST_F(ShopScreenTest, ThePurseOpensTheDiamondTabAndTheFlagOpensOnItOnce) {
    ShopScreen& screen = open();
    EXPECT_EQ(screen.tab(), ShopScreen::Tab::Items);
    EXPECT_EQ(screen.title().text(), ShopScreen::ITEM_TITLE);
    EXPECT_EQ(screen.status().text(), ShopScreen::ITEM_STATUS);
    click(screen.purse());
    EXPECT_EQ(screen.tab(), ShopScreen::Tab::Diamonds);
    EXPECT_EQ(screen.title().text(), ShopScreen::DIAMOND_TITLE);
    EXPECT_FALSE(screen.item_store().visible());
    EXPECT_TRUE(screen.diamond_store().visible());

    // The flag lives on the shop service, not on the screen, so it can be set before the screen
    // that reads it is opened.
    shop().open_on_diamond_tab = true;
    ShopScreen& again = open();
    EXPECT_EQ(again.tab(), ShopScreen::Tab::Diamonds);
    EXPECT_FALSE(shop().open_on_diamond_tab) << "the flag is used once";
}

// Guards the boundary of the price check: a balance equal to the cost must still enable the
// button, and the balance of 0 it leaves must disable it again.
TEST_F(ShopScreenTest, ABalanceEqualToTheCostBuysAndLeavesNothing) {
    const int cost = shop::find_item("area_freeze")->cost;
    give(cost);
    ShopScreen& screen = open();
    click(*screen.prop("area_freeze"));
    EXPECT_EQ(screen.selected_item(), "area_freeze");
    EXPECT_FALSE(screen.buy_button().disabled());
    EXPECT_EQ(screen.buy_button().text(), ShopScreen::buy_caption(cost, cost));
    click(screen.buy_button());
    EXPECT_EQ(shop().diamonds(), 0);
    EXPECT_EQ(shop().owned_count("area_freeze"), 1);
    EXPECT_EQ(screen.status().text(), "Area Freeze added to your inventory.");
    EXPECT_TRUE(screen.buy_button().disabled());
    EXPECT_EQ(screen.buy_button().text(), "NOT ENOUGH DIAMONDS");
    // The hint names the shortfall, not the price: with a balance of 0 the two are the same
    // number.
    EXPECT_EQ(ShopScreen::buy_hint(0, cost), "You need " + std::to_string(cost) + " more diamonds.");
    EXPECT_EQ(ShopScreen::buy_hint(cost + 10, cost), "Keep in your satchel. Use during battle.");
}

TEST_F(ShopScreenTest, APurchaseThatCannotBeSavedStopsTheSellerAndSaysSo) {
    give(1000);
    ShopScreen& screen = open();
    // Writes are blocked only now because give() has to save the balance first.
    ASSERT_TRUE(test_support::block_writes(engine::UserDir(user.path()), ShopManager::SAVE_PATH));
    // Nothing was selected by hand, so this buys the item the screen starts on, which the count
    // below expects to be emergency_health.
    click(screen.buy_button());
    // The balance and the count must both be as before, so a failed save leaves no half-made
    // purchase in memory.
    EXPECT_EQ(shop().diamonds(), 1000);
    EXPECT_EQ(shop().owned_count("emergency_health"), 0);
    EXPECT_FALSE(screen.seller_voice().playing());
    EXPECT_EQ(screen.status().text(), ShopScreen::BUY_FAILED);
}

TEST_F(ShopScreenTest, UpdatesShowTheirMessageWithTheOpenOrderCodeOnlyWhenItIsNotNamed) {
    struct Case {
        const char* state;
        const char* message;
        const char* code;
        std::string shown;
    };
    // Declared before the table because its rows keep pointers into this string.
    const std::string code(32, 'a');
    const Case cases[] = {
        {"pending", "Waiting for payment.", code.c_str(), "Waiting for payment.  Order code: " + code},
        {"pending", "Waiting. Order code: abc", code.c_str(), "Waiting. Order code: abc"},
        {"pending", "Waiting for payment.", "", "Waiting for payment."},
        {"paid", "Paid.", code.c_str(), "Paid."},
    };
    // The code is added after two spaces only for a pending state, and only if there is a code and
    // the message does not already mention one.
    for (const Case& c : cases) EXPECT_EQ(ShopScreen::status_for(c.state, c.message, c.code), c.shown) << c.message;

    install_stub();
    ShopScreen& screen = open();
    screen.select_tab(ShopScreen::Tab::Diamonds);
    screen.order_field().set_text(code);
    // The updates are emitted by hand, so the screen's reaction is tested without a real order
    // behind it.
    shop().pack_purchase_updated.emit("failed", "That code was not found.");
    EXPECT_EQ(screen.status().text(), "That code was not found.");
    EXPECT_EQ(screen.order_field().text(), code) << "a failure keeps the typed code";
    shop().pack_purchase_updated.emit("paid", "Your diamonds arrived.");
    EXPECT_EQ(screen.status().text(), "Your diamonds arrived.");
    EXPECT_EQ(screen.order_field().text(), "");
}

TEST_F(ShopScreenTest, WithoutASellerTheToggleShowsAndTheBarNever) {
    // A null provider stands for a shop with no seller, and the service accepts it.
    ASSERT_TRUE(shop().set_payment_provider(nullptr));
    ShopScreen& screen = open();
    EXPECT_FALSE(screen.restore_toggle().is_visible_in_tree()) << "the item tab has no order bar";
    screen.select_tab(ShopScreen::Tab::Diamonds);
    EXPECT_EQ(screen.status().text(), ShopScreen::NO_SELLER_STATUS);
    EXPECT_TRUE(screen.restore_toggle().is_visible_in_tree());
    // Emitted directly, so the toggle's handler runs whatever the pointer could reach; even then
    // the bar must stay hidden.
    screen.restore_toggle().pressed.emit();
    EXPECT_FALSE(screen.purchase_bar().visible());
}

TEST_F(ShopScreenTest, WithAnOrderOpenRestoreIsDisabledYetEnterStillRestores) {
    StubPaymentProvider& stub = install_stub();
    // Far longer than the few frames this test runs, so the order cannot be paid midway and close.
    stub.delay = 1000;
    // Begun before the screen opens, so the screen has to find the open order in the shop's state
    // by itself.
    ASSERT_TRUE(shop().begin_pack_purchase("diamonds_1500"));
    ShopScreen& screen = open();
    screen.select_tab(ShopScreen::Tab::Diamonds);
    EXPECT_TRUE(screen.purchase_bar().visible()) << "an open order shows the bar";
    EXPECT_TRUE(screen.restore_button().disabled());
    EXPECT_TRUE(screen.cancel_button().visible());
    EXPECT_NE(screen.status().text().find("A purchase is still open."), std::string::npos);
    EXPECT_EQ(screen.status().text().find(stub.payment_note()), std::string::npos) << "the reminder replaces the note";
    EXPECT_NE(screen.status().text().find("  Order code: " + shop().state.pending_purchase->token), std::string::npos)
        << "shown as a pending update";

    // A pasted code with a line break and spaces: only the code goes on.
    const std::string code = "0123456789abcdef0123456789ABCDEF";
    screen.order_field().grab_focus();
    // Half a code with a space at each end: 18 characters go in and Enter must leave 16.
    screen.order_field().set_text(" " + code.substr(0, 16) + " ");
    screen.order_field().set_caret(static_cast<int>(screen.order_field().text().size()));
    key(SDLK_RETURN);
    EXPECT_EQ(screen.order_field().text(), code.substr(0, 16)) << "the field keeps only the code's letters";

    screen.order_field().set_text(code);
    bool followed = false;
    // Connected after the first Enter, so only an update caused by the full code can set the flag.
    shop().pack_purchase_updated.connect([&](const std::string&, const std::string&) { followed = true; });
    key(SDLK_RETURN);
    EXPECT_TRUE(followed) << "Enter restores though RESTORE is disabled";
}

TEST_F(ShopScreenTest, SellerLinesNeverRepeatAcrossVisitsWithASeededSource) {
    // The picker and the draw counter live outside the loop, so the last line spoken is remembered
    // when the second visit opens a new screen.
    SellerLinePicker picker;
    std::vector<int> draws{2, 1, 0, 1, 0};
    std::size_t next = 0;
    // The remainder keeps each scripted draw within the range the picker asks for.
    const auto random = [&](int n) { return draws[next++ % draws.size()] % n; };
    give(1000);
    std::vector<int> lines;
    for (int visit = 0; visit < 2; ++visit) {
        ShopScreen& screen = open();
        // Set on every visit, because each opened screen has to be handed the shared picker.
        screen.use_seller_lines(picker, random);
        screen.select_item("area_freeze");
        for (int i = 0; i < 2; ++i) {
            screen.buy_selected();
            lines.push_back(*picker.last());
        }
    }
    // 2 at first, then (2+1+1)%3=1, (1+1+0)%3=2, (2+1+1)%3=1 on the next visit.
    EXPECT_EQ(lines, (std::vector<int>{2, 1, 2, 1}));
    // After the first line, each step moves on by one plus a draw of 0 or 1, so by one or two
    // places out of three, which can never land on the same line.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i], lines[i - 1]);
}

TEST_F(ShopScreenTest, LeavingGivesTheMusicDeckBackAsItWas) {
    MusicManager& music = services_->music();
    music.play_menu(0.0);
    frames(5);
    engine::AudioPlayer& deck = music.player();
    ASSERT_NE(deck.stream(), nullptr);
    // Copied as text because the shop puts its own stream on this same deck.
    const std::string before = deck.stream()->path();
    // Recorded instead of assumed, so the test holds whether or not the deck is playing in a
    // headless run.
    const bool was_playing = deck.playing();
    ShopScreen& screen = open();
    frames(5);
    ASSERT_NE(deck.stream(), nullptr);
    EXPECT_EQ(deck.stream()->path(), ShopScreen::SHOP_TRACK);
    EXPECT_TRUE(deck.stream()->loop());
    screen.back_button().pressed.emit();
    // A few frames let the screen change finish before the scene and the deck are checked.
    frames(3);
    EXPECT_EQ(dynamic_cast<ShopScreen*>(tree.current_scene()), nullptr);
    ASSERT_NE(deck.stream(), nullptr);
    EXPECT_EQ(deck.stream()->path(), before);
    EXPECT_EQ(deck.playing(), was_playing);
}

}  // namespace
