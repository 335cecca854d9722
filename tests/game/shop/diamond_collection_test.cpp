// The diamond store browser headless, hosted by the shop screen over the game's services: the
// Steam, PayPal and mobile catalogues, the purchase button's table, re-selecting the chosen
// entry, motion and glow off, the royal frame's sparkles, the royal line's gating on a manual
// clock and the restore toggle.
#include "game/shop/diamond_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/recording_canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/services/payment_provider.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/shop/royal_offer_frame.h"
#include "game/shop/shop_screen.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Vec2;

namespace {

// Runs the store without a window. open() goes through the screen switcher and shows the game's
// own shop; open_edition() puts a screen over a second ShopManager with other features. Tests then
// call the collection or emit button signals directly, and use frames() only where time has to
// pass, as for fades, the royal timer and the frame's clock.
class DiamondCollectionTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    DiamondCollectionTest() {
        tree.set_context(engine::RuntimeContext{&content, &audio, nullptr, nullptr});
        Platform platform{os_, content};
        platform.audio = &audio;
        // The services keep their data in a temp folder of this test, apart from other_dir, which
        // belongs to the shop made by open_edition().
        services_ = std::make_unique<Services>(tree, engine::UserDir(user.path()), platform);
        gui = &add_input_stages(tree, {1920, 1080});
    }
    // The services are built on the tree, the content, the audio server and os_, so they must go
    // while all of those still stand. Resetting here does that before any member is destroyed,
    // whatever the order of the fields.
    ~DiamondCollectionTest() override { services_.reset(); }

    ShopManager& shop() { return services_->shop(); }
    SettingsManager& settings() { return *services_->screens().context().settings.get(); }
    // Takes the reference before the pointer is moved away, so a test can still tune the stub, its
    // delay for example, once the shop owns it. A screen that is already open needs
    // refresh_store() to show the new seller.
    StubPaymentProvider& install_stub(ShopManager& on) {
        auto stub = std::make_unique<StubPaymentProvider>();
        StubPaymentProvider& kept = *stub;
        EXPECT_TRUE(on.set_payment_provider(std::move(stub)));
        return kept;
    }
    // The shop screen as the switcher opens it, over the game's own shop (the PayPal catalogue).
    ShopScreen& open() {
        const ScreenChange change =
            services_->screens().open(ShopScreen::NAME, {.return_to = std::string(screen_names::MAIN_MENU)});
        EXPECT_TRUE(change.accepted()) << change.detail;
        frames(2);
        auto* screen = dynamic_cast<ShopScreen*>(tree.current_scene());
        // A gtest ASSERT cannot be used in a function that returns a value, and there is no screen
        // to refer to, so the test is ended by an exception, which gtest reports as a failure.
        if (!screen) throw std::runtime_error("the shop did not open");
        return *screen;
    }
    // A shop screen over a shop of another edition.
    ShopScreen& open_edition(bool steam, bool mobile) {
        // Builds a second shop that shares the profiles with the first but saves to its own
        // folder. shop() still returns the game's own one, so a test that wants a seller here must
        // install it on *other_.
        ShopFeatures f;
        f.steam = steam;
        f.mobile = mobile;
        f.debug = true;
        other_ = &tree.root().add_child<ShopManager>(services_->profiles(), engine::UserDir(other_dir.path()), f);
        ScreenContext context = services_->screens().context();
        // Only this local copy of the context is pointed at the other shop; the switcher's context
        // keeps the game's own.
        context.shop = engine::NodeRef<ShopManager>(*other_);
        // Added straight to the root, not through the switcher, so this screen is reached by the
        // returned reference and not through current_scene().
        auto& screen = tree.root().add_child<ShopScreen>(context);
        frames(2);
        return screen;
    }
    // Sixty steps make one second at the default dt, so 180 of them reach the 3 s of the royal
    // line's timer.
    void frames(int n, double dt = FRAME) {
        for (int i = 0; i < n; ++i) tree.step(dt);
    }

    test_support::TempDir user;
    test_support::TempDir other_dir;
    engine::Content content;
    engine::AudioServer audio{bus_layout()};
    engine::SceneTree tree;
    engine::Gui* gui = nullptr;
    engine::SystemOsServices os_{engine::CommandLine{}};
    std::unique_ptr<Services> services_;
    // Owned by the tree's root, and null until open_edition() runs.
    ShopManager* other_ = nullptr;
};

std::vector<std::string> ids_of(const DiamondCollection& c) {
    std::vector<std::string> ids;
    for (const auto& e : c.entries()) ids.push_back(e.id);
    return ids;
}

TEST_F(DiamondCollectionTest, TheSteamCatalogueShowsFourTallSelectorsWithTheVaultAsTheRoyalHoard) {
    DiamondCollection& c = open_edition(true, false).collection();
    // Compares the order as well as the ids, since the selectors are shown in catalogue order.
    EXPECT_EQ(ids_of(c),
              (std::vector<std::string>{"diamonds_1500", "diamonds_2500", "diamonds_6000", "diamonds_14000"}));
    EXPECT_FALSE(c.compact());
    EXPECT_EQ(c.royal_frame(), nullptr) << "no frame in a short catalogue";
    for (const auto& e : c.entries()) {
        EXPECT_DOUBLE_EQ(c.selector(e.id)->custom_minimum_size().y, DiamondCollection::TALL_HEIGHT);
        EXPECT_TRUE(c.selector_price(e.id)->visible()) << "the price on its own line";
    }
    EXPECT_EQ(c.royal_pack(), "diamonds_14000");
    EXPECT_EQ(c.selected_pack(), "diamonds_14000") << "selected at every visit";
    EXPECT_EQ(c.showcase_title().text(), "ROYAL HOARD");
    EXPECT_EQ(c.amount().text(), "14,000 DIAMONDS");
    EXPECT_EQ(c.price().text(), "$20 USD");
    EXPECT_EQ(c.selector_quantity("diamonds_14000")->text(), "14,000 DIAMONDS");
    EXPECT_EQ(c.selector("diamonds_14000")->tooltip_text(), "ROYAL HOARD — 14,000 diamonds — $20 USD");
    // The royal pack wears the art of diamonds_90000 even though that pack is not sold in this
    // catalogue. The same holds for its selector further down, while diamonds_6000 keeps its own
    // art.
    EXPECT_EQ(c.artwork().art(), DiamondStoreHost::diamond_art("diamonds_90000"));
    EXPECT_DOUBLE_EQ(c.artwork().abundance(), DiamondCollection::ROYAL_ABUNDANCE);
    EXPECT_EQ(c.selector_art("diamonds_14000")->art(), DiamondStoreHost::diamond_art("diamonds_90000"));
    EXPECT_EQ(c.selector_art("diamonds_6000")->art(), DiamondStoreHost::diamond_art("diamonds_6000"));
    EXPECT_DOUBLE_EQ(c.selector_art("diamonds_6000")->abundance(), DiamondCollection::ABUNDANCE);
    // diamonds_6000 is the third of the four entries, and its phase is 3 × 1.37 = 4.11.
    EXPECT_DOUBLE_EQ(c.selector_art("diamonds_6000")->phase(), 3 * 1.37);
    // The picture's five values reach its shader.
    ASSERT_NE(c.artwork().material(), nullptr);
    // Asks the material itself, because a value held by the artwork node alone would not change
    // the picture. The 0.7 is written out so that the check does not lean on the header's
    // constant.
    const auto abundance = c.artwork().material()->get("abundance");
    ASSERT_TRUE(abundance);
    EXPECT_DOUBLE_EQ(std::get<double>(*abundance), 0.7);
}

TEST_F(DiamondCollectionTest, ThePayPalCatalogueIsCompactAndFramesTheRoyalPackOnlyWhileSelected) {
    ShopScreen& screen = open();
    DiamondCollection& c = screen.collection();
    EXPECT_EQ(c.entries().size(), 6u);
    EXPECT_TRUE(c.compact());
    for (const auto& e : c.entries()) {
        EXPECT_DOUBLE_EQ(c.selector(e.id)->custom_minimum_size().y, DiamondCollection::COMPACT_HEIGHT);
        EXPECT_FALSE(c.selector_price(e.id)->visible()) << "no separate price line";
    }
    // The compact line joins quantity and price and drops the currency, so it says $20 where the
    // tooltip says $20 USD.
    EXPECT_EQ(c.selector_quantity("diamonds_14000")->text(), "14,000 DIAMONDS  ·  $20");
    EXPECT_EQ(c.selector_quantity("diamonds_90000")->text(), "90,000 DIAMONDS  ·  $100");
    EXPECT_EQ(c.royal_pack(), "diamonds_90000");
    // The same pack is titled ROYAL HOARD in the Steam catalogue, where it is the royal one. Here
    // diamonds_90000 has that role, so this one keeps its plain title.
    EXPECT_EQ(c.selector("diamonds_14000")->tooltip_text(), "DIAMOND VAULT — 14,000 diamonds — $20 USD");
    ASSERT_NE(c.royal_frame(), nullptr);
    EXPECT_TRUE(c.royal_frame()->visible());
    EXPECT_EQ(screen.royal_offer(), c.selector("diamonds_90000"));

    c.select_pack("diamonds_6000");
    // The frame is hidden, not removed: the node stays and is shown again when the royal pack is
    // chosen.
    EXPECT_FALSE(c.royal_frame()->visible());
    EXPECT_EQ(c.showcase_title().text(), "DIAMOND CHEST");
    EXPECT_TRUE(c.selector("diamonds_6000")->is_pressed());
    EXPECT_FALSE(c.selector("diamonds_90000")->is_pressed());
    c.select_pack("no_such_pack");
    EXPECT_EQ(c.selected_pack(), "diamonds_6000") << "an id without a selector is ignored";
    // Goes through the selector's own signal this time, to show that a press does the same as
    // select_pack().
    c.selector("diamonds_90000")->pressed.emit();
    EXPECT_TRUE(c.royal_frame()->visible());
}

TEST_F(DiamondCollectionTest, TheMobileShopShowsTheAdFirstAndNeverSellsIt) {
    ShopScreen& screen = open_edition(false, true);
    DiamondCollection& c = screen.collection();
    ASSERT_EQ(c.entries().size(), 7u);
    EXPECT_EQ(c.entries().front().id, "rewarded_ad");
    EXPECT_EQ(c.selector_quantity("rewarded_ad")->text(), "100 DIAMONDS") << "no price in the ad's line";
    EXPECT_EQ(c.selector("rewarded_ad")->tooltip_text(), "WATCH AD — 100 diamonds — Watch a rewarded ad");
    EXPECT_TRUE(c.selector_art("rewarded_ad")->is_tv());
    EXPECT_FALSE(c.selector_art("diamonds_1500")->is_tv());

    // Nothing has been chosen by hand yet, so this is the caption of an ordinary pack without a
    // seller. The ad has a caption of its own, checked after it is selected.
    EXPECT_EQ(c.purchase_button().text(), "COMING SOON") << "no seller in the mobile shop";
    EXPECT_TRUE(c.purchase_button().disabled());
    c.select_pack("rewarded_ad");
    EXPECT_EQ(c.price().text(), "Watch a rewarded ad");
    EXPECT_EQ(c.amount().text(), "100 DIAMONDS");
    EXPECT_EQ(c.purchase_button().text(), "WATCH AD · COMING SOON");
    EXPECT_EQ(c.purchase_button().tooltip_text(), DiamondCollection::AD_TOOLTIP);
    EXPECT_TRUE(c.artwork().is_tv());

    // Even with a seller, the tile's press asks for nothing.
    install_stub(*other_);
    bool announced = false;
    other_->pack_purchase_updated.connect([&](const std::string&, const std::string&) { announced = true; });
    // The stub was installed after the screen opened, so the store has to be told to read its
    // seller again.
    screen.refresh_store();
    EXPECT_EQ(c.purchase_button().text(), "WATCH AD · COMING SOON");
    // Emitting the signal runs the handler whether or not the button is enabled, so the refusal
    // has to come from the handler and not just from the disabled look.
    c.purchase_button().pressed.emit();
    EXPECT_FALSE(other_->has_pending_purchase());
    EXPECT_FALSE(announced);
}

TEST_F(DiamondCollectionTest, ThePurchaseButtonTriesItsRowsInOrderAndReturnsWhenTheOrderEnds) {
    using W = DiamondCollection::Wording;
    struct Case {
        const char* selected;
        bool open;
        bool sell;
        W want;
    };
    // The rows are tried from the top and the inputs overlap on purpose. The ad wins even with an
    // order open and a seller present, an open order wins over a missing seller, and the buy
    // caption is reached only when no earlier row fits. Only that last row uses the price of 10
    // and the hint.
    const Case cases[] = {
        {"rewarded_ad", true, true, {false, "WATCH AD · COMING SOON", std::string(DiamondCollection::AD_TOOLTIP)}},
        {"diamonds_6000", true, false, {false, "PURCHASE IN PROGRESS", std::string(DiamondCollection::OPEN_TOOLTIP)}},
        {"diamonds_6000", false, false, {false, "COMING SOON", std::string(DiamondCollection::NO_SELLER_TOOLTIP)}},
        {"diamonds_6000", false, true, {true, "BUY FOR $10 USD", "Pay in the browser."}},
    };
    for (const Case& k : cases) {
        const W got = DiamondCollection::wording(k.selected, k.open, k.sell, 10, "Pay in the browser.");
        EXPECT_EQ(got.enabled, k.want.enabled) << k.want.caption;
        EXPECT_EQ(got.caption, k.want.caption);
        EXPECT_EQ(got.tooltip, k.want.tooltip);
    }

    StubPaymentProvider& stub = install_stub(shop());
    // Long enough that the stub does not pay by itself, so the order stays open until the test
    // cancels it.
    stub.delay = 1000;
    ShopScreen& screen = open();
    screen.select_tab(ShopScreen::Tab::Diamonds);
    DiamondCollection& c = screen.collection();
    c.select_pack("diamonds_6000");
    EXPECT_EQ(c.purchase_button().text(), "BUY FOR $10 USD");
    EXPECT_EQ(c.purchase_button().tooltip_text(), stub.checkout_hint());
    c.purchase_button().pressed.emit();
    ASSERT_TRUE(shop().has_pending_purchase());
    // The open order belongs to the shop and not to one pack, so the button must stay blocked
    // whichever entry is chosen.
    for (const auto& e : c.entries()) {
        c.select_pack(e.id);
        EXPECT_EQ(c.purchase_button().text(), "PURCHASE IN PROGRESS") << e.id;
        EXPECT_TRUE(c.purchase_button().disabled());
    }
    screen.cancel_button().pressed.emit();
    ASSERT_FALSE(shop().has_pending_purchase());
    // The loop left its last entry chosen, the $100 pack, so the caption does not return to the
    // $10 the order was made for. No frame is stepped after the cancel, so the refresh must happen
    // within the press.
    EXPECT_EQ(c.purchase_button().text(), "BUY FOR $100 USD") << "back at the next refresh";
    EXPECT_FALSE(c.purchase_button().disabled());
}

TEST_F(DiamondCollectionTest, ReselectingTheChosenEntryNeitherRestartsTheFadeNorStopsTheRoyalLine) {
    ShopScreen& screen = open();
    screen.select_tab(ShopScreen::Tab::Diamonds);
    // The royal line does not start while the welcome is speaking, so the welcome is silenced
    // before play_royal_line() is tried below.
    screen.welcome_voice().stop();
    DiamondCollection& c = screen.collection();
    c.select_pack("diamonds_6000");
    EXPECT_TRUE(c.fading());
    // No frame has passed since the choice, so the opacity is still exactly at its starting value.
    EXPECT_DOUBLE_EQ(c.artwork().modulate().a, DiamondCollection::FADE_FROM);
    // Five frames are about 0.08 s, which lands inside the fade. With the 20 further down it makes
    // 25 frames, about 0.42 s, by which time the fade must be over.
    frames(5);
    const double part_way = c.artwork().modulate().a;
    EXPECT_GT(part_way, DiamondCollection::FADE_FROM);
    c.select_pack("diamonds_6000");
    EXPECT_DOUBLE_EQ(c.artwork().modulate().a, part_way) << "the fade runs on";
    frames(20);
    EXPECT_FALSE(c.fading());
    EXPECT_DOUBLE_EQ(c.artwork().modulate().a, 1.0);

    c.select_pack(c.royal_pack());
    screen.play_royal_line();
    ASSERT_TRUE(screen.royal_voice().playing());
    c.select_pack(c.royal_pack());
    EXPECT_TRUE(screen.royal_voice().playing()) << "the same entry changes nothing";
    c.select_pack("diamonds_1500");
    EXPECT_FALSE(screen.royal_voice().playing()) << "another entry stops the line";
}

TEST_F(DiamondCollectionTest, MotionOffSwapsWithoutAFadeAndStillsTheFrameGlowOffDropsGlowAndSparkles) {
    // Set before the screen opens, so the store is built and run with motion off from its first
    // frame.
    settings().motion_effects_enabled = false;
    ShopScreen& screen = open();
    DiamondCollection& c = screen.collection();
    c.select_pack("diamonds_6000");
    EXPECT_FALSE(c.fading());
    EXPECT_DOUBLE_EQ(c.artwork().modulate().a, 1.0);
    c.select_pack(c.royal_pack());
    RoyalOfferFrame& frame = *c.royal_frame();
    // Half a second, in which a running clock would have moved well away from zero.
    frames(30);
    EXPECT_DOUBLE_EQ(frame.clock(), 0.0) << "it stands still";
    EXPECT_DOUBLE_EQ(frame.shown_time(), 0.0);

    // Draws just the royal frame into a recording canvas and looks through the vertices it
    // produced. A sparkle is recognised by the alpha and green of its disc colour, the glow by
    // reaching outside the frame.
    const auto drawn = [&frame] {
        engine::RecordingCanvas canvas;
        canvas.begin_frame({1920, 1080}, engine::Color::black());
        frame.draw(canvas);
        struct Seen {
            bool sparkle = false;
            bool outside = false;
        } seen;
        for (const auto& r : canvas.records())
            for (const auto& v : r.command.vertices) {
                if (std::abs(v.a - RoyalOfferFrame::SPARKLE_DISC.a) < 1e-4 &&
                    std::abs(v.g - RoyalOfferFrame::SPARKLE_DISC.g) < 1e-4)
                    seen.sparkle = true;
                if (v.x < -0.5) seen.outside = true;  // only the glow grows past the left edge
            }
        return seen;
    };
    const auto lit = drawn();
    EXPECT_TRUE(lit.sparkle);
    EXPECT_TRUE(lit.outside);
    settings().glowing_effects = false;
    // Drawn again without a step in between, so the frame has to read the glow setting while
    // drawing and not keep a copy from an earlier frame.
    const auto plain = drawn();
    EXPECT_FALSE(plain.sparkle);
    EXPECT_FALSE(plain.outside);
}

TEST(RoyalOfferFrameTest, SparklesRunClockwiseRoundThePerimeterFromTheTopLeft) {
    // The place on the perimeter is the fraction t × 0.09 + i / 4, wrapped at 1. For i = 3 at t =
    // 0 that is 0.75 × 600 = 450: 200 along the top, 100 down the right edge, then 150 leftwards
    // from x = 200, which gives (50, 100). A whole turn takes t = 1 / 0.09, about 11.1.
    const Vec2 size{200, 100};  // perimeter 600
    struct Case {
        double t;
        int i;
        Vec2 at;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},              // the top-left corner
        {0, 1, {150, 0}},            // a quarter round, still along the top
        {0, 2, {200, 100}},          // half: the bottom-right corner
        {0, 3, {50, 100}},           // along the bottom, leftwards
        {0.1 / 0.09, 0, {60, 0}},    // a tenth along the top
        {0.9 / 0.09, 0, {0, 60}},    // up the left edge
        {0.4 / 0.09, 0, {200, 40}},  // down the right edge
        {1.0 / 0.09, 0, {0, 0}},     // a whole turn
        {0.1 / 0.09, 3, {0, 90}},    // 0.85 of the way
    };
    for (const Case& c : cases) {
        const Vec2 p = RoyalOfferFrame::sparkle_point(size, c.t, c.i);
        // A tolerance is needed because 1.0 / 0.09 × 0.09 may round to just below 1, which puts
        // the sparkle a hair under the corner on the left edge.
        EXPECT_NEAR(p.x, c.at.x, 1e-6) << c.t << " " << c.i;
        EXPECT_NEAR(p.y, c.at.y, 1e-6) << c.t << " " << c.i;
    }
    // Time 0 is also what shown_time() gives with motion off, so this is the pulse value of a
    // frame that stands still.
    EXPECT_DOUBLE_EQ(RoyalOfferFrame::pulse(0), 0.5);
}

TEST_F(DiamondCollectionTest, TheRoyalLinePlaysOnlyOnTheDiamondTabWithTheRoyalPackAndNoOtherVoice) {
    ShopScreen& screen = open();
    DiamondCollection& c = screen.collection();
    screen.welcome_voice().stop();
    // 200 frames are about 3.3 s, longer than the timer, so the silence is due to the tab and not
    // to a short wait.
    frames(200);
    EXPECT_FALSE(screen.royal_voice().playing()) << "the item tab never plays it";

    screen.select_tab(ShopScreen::Tab::Diamonds);
    // The wait starts with the tab switch. 170 frames are about 2.83 s, and the 15 that follow
    // bring it to about 3.08 s, so the two checks stand on either side of the 3 s mark.
    frames(170);
    EXPECT_FALSE(screen.royal_voice().playing()) << "not before 3 s";
    frames(15);
    EXPECT_TRUE(screen.royal_voice().playing());

    // Another pack: the line stops and the timer does not run out into it.
    c.select_pack("diamonds_2500");
    EXPECT_FALSE(screen.royal_voice().playing());
    EXPECT_TRUE(screen.royal_timer().is_stopped());
    // Called directly, past the timer, to show that the method checks the chosen pack itself.
    screen.play_royal_line();
    EXPECT_FALSE(screen.royal_voice().playing()) << "only while the royal pack is chosen";

    // Back to the royal pack while Tarnwick's welcome speaks: the timer runs out and stays quiet.
    screen.welcome_voice().play();
    // Checked only if the welcome is really playing, since otherwise nothing would hold the line
    // back. The 190 frames are about 3.17 s, enough for the timer to run out.
    if (screen.welcome_voice().playing()) {
        c.select_pack(c.royal_pack());
        frames(190);
        EXPECT_FALSE(screen.royal_voice().playing()) << "the welcome speaks";
    }
    // Silenced first, so that the welcome cannot be the reason the line stays quiet on the item
    // tab.
    screen.welcome_voice().stop();
    screen.select_tab(ShopScreen::Tab::Items);
    EXPECT_TRUE(screen.royal_timer().is_stopped());
    screen.play_royal_line();
    EXPECT_FALSE(screen.royal_voice().playing()) << "not on the item tab";
}

TEST_F(DiamondCollectionTest, TheRestoreToggleSitsSecondInTheFooterAndOpensTheBarWithTheFieldFocused) {
    install_stub(shop());
    ShopScreen& screen = open();
    screen.select_tab(ShopScreen::Tab::Diamonds);
    engine::Button& toggle = screen.restore_toggle();
    EXPECT_EQ(toggle.name(), "RestorePurchaseToggle");
    EXPECT_EQ(toggle.text(), "RESTORE PURCHASE");
    // Counted from 0, so 1 is the second place in the footer.
    EXPECT_EQ(toggle.index_in_parent(), 1);
    EXPECT_EQ(toggle.parent()->name(), "Footer");
    EXPECT_FALSE(screen.purchase_bar().visible());
    toggle.pressed.emit();
    EXPECT_TRUE(screen.collection().restore_expanded());
    EXPECT_TRUE(screen.purchase_bar().visible());
    // The field has focus as soon as the press returns, with no frame stepped in between.
    EXPECT_TRUE(screen.order_field().has_focus());
    toggle.pressed.emit();
    EXPECT_FALSE(screen.purchase_bar().visible());
}

}  // namespace
