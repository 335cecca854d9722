// The diamond store browser in a real window (run under xvfb-run), worked by real input: the
// diamond tab opened by a click, a pack chosen and bought by mouse (the stub provider pays it
// 1.5 s later and the wallet rises once), and RESTORE PURCHASE opening the order-code bar with
// its field focused. With GLOAMRIDE_SHOP_SCREENSHOTS_OUT set to a folder the PayPal and the
// Steam catalogues are kept there (docs/shop_diamonds.png and docs/shop_diamonds_steam.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/canvas_item.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/front/text_page_screen.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/payment_provider.h"
#include "game/services/screen_switcher.h"
#include "game/services/shop_manager.h"
#include "game/services/ui_sound_manager.h"
#include "game/shop/diamond_collection.h"
#include "game/shop/merchant_counter_item.h"
#include "game/shop/royal_offer_frame.h"
#include "game/shop/shop_screen.h"
#include "game/support/game_window.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Color;
using engine::Vec2;

namespace {

// Drives the store through the pointer and the keyboard, so layout, hit testing and focus are
// tested along with the shop's logic. open_shop() brings up the game's own shop, frames() lets the
// input take effect, and the picture checks read a screenshot of the window.
class DiamondStoreWindowTest : public test_support::GameWindowTest {
protected:
    std::filesystem::path shot(const char* name) {
        std::filesystem::path dir = std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots";
        // The environment variable replaces the build folder's own shots directory, so an ordinary
        // run leaves its pictures among the build files.
        if (const char* kept = std::getenv("GLOAMRIDE_SHOP_SCREENSHOTS_OUT")) dir = kept;
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    ShopScreen* open_shop() {
        const ScreenChange change =
            services().screens().open(ShopScreen::NAME, {.return_to = std::string(screen_names::MAIN_MENU)});
        EXPECT_TRUE(change.accepted()) << change.detail;
        // May come back null, so callers check the result before they use it.
        ShopScreen* screen = wait_for_screen<ShopScreen>();
        frames(5);
        // The frames before this give a tutorial time to come up, and those after it give it time
        // to go, so that the test's clicks meet the shop and not a tutorial.
        services().tutorials().dismiss_active("got_it");
        frames(5);
        return screen;
    }
    // How bright the picture is along its box: the mean of red + green + blue on a row.
    static double row_brightness(const engine::Image& img, const engine::Control& c, double at) {
        const engine::Rect2 r = c.global_rect();
        double sum = 0;
        int n = 0;
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.position.x + r.size.x); x += 4) {
            // The row lies at the fraction "at" of the control's height, so 0.6 is a little below
            // the middle. Every fourth pixel is enough for a mean.
            const Color p = img.color_at(x, static_cast<int>(r.position.y + r.size.y * at));
            sum += p.r + p.g + p.b;
            ++n;
        }
        // The three channels are added and not averaged, so the result runs from 0 for black to 3
        // for white. A box without width gives 0 instead of a division by zero.
        return n ? sum / n : 0;
    }
};

TEST_F(DiamondStoreWindowTest, APackIsChosenAndBoughtByMouseAndRestoreOpensTheBar) {
    ShopManager& shop = services().shop();
    // Installed before the shop opens, so the screen finds a seller from its first refresh and
    // offers BUY instead of COMING SOON.
    ASSERT_TRUE(shop.set_payment_provider(std::make_unique<StubPaymentProvider>()));
    ShopScreen* screen = open_shop();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->tab(), ShopScreen::Tab::Items);

    click(centre_of(screen->diamond_tab()));
    frames(2);
    ASSERT_EQ(screen->tab(), ShopScreen::Tab::Diamonds);
    DiamondCollection& store = screen->collection();
    EXPECT_TRUE(store.is_visible_in_tree());
    EXPECT_EQ(store.selected_pack(), "diamonds_90000");

    engine::Button* chest = store.selector("diamonds_6000");
    ASSERT_NE(chest, nullptr);
    click(centre_of(*chest));
    frames(2);
    EXPECT_EQ(store.selected_pack(), "diamonds_6000");
    EXPECT_EQ(store.showcase_title().text(), "DIAMOND CHEST");
    EXPECT_FALSE(store.royal_frame()->visible());
    EXPECT_EQ(store.purchase_button().text(), "BUY FOR $10 USD");

    // Read just before the purchase, so the checks below depend only on the 6,000 that the pack
    // adds.
    const long long before = shop.diamonds();
    click(centre_of(store.purchase_button()));
    frames(2);
    ASSERT_TRUE(shop.has_pending_purchase());
    EXPECT_EQ(store.purchase_button().text(), "PURCHASE IN PROGRESS");
    EXPECT_TRUE(screen->purchase_bar().visible()) << "an open order shows the bar";
    // At 60 frames a second 100 frames are about 1.67 s, a little past the payment.
    frames(100);  // the stub pays after 1.5 s
    EXPECT_FALSE(shop.has_pending_purchase());
    EXPECT_EQ(shop.diamonds(), before + 6000);
    // Two more seconds, in which a second payment for the same order would show in the wallet.
    frames(120);
    EXPECT_EQ(shop.diamonds(), before + 6000) << "credited once";
    EXPECT_EQ(store.purchase_button().text(), "BUY FOR $10 USD");
    // The bar was shown only for the open order. It goes when the order ends, and the next part
    // opens it again through the toggle.
    EXPECT_FALSE(screen->purchase_bar().visible());

    click(centre_of(screen->restore_toggle()));
    frames(2);
    EXPECT_TRUE(store.restore_expanded());
    EXPECT_TRUE(screen->purchase_bar().visible());
    EXPECT_TRUE(screen->order_field().has_focus());
    type("abc");
    frames(1);
    EXPECT_EQ(screen->order_field().text(), "abc") << "the keys reach the focused field";
}

TEST_F(DiamondStoreWindowTest, ThePayPalCatalogueWearsTheLitRoyalFrame) {
    ASSERT_TRUE(services().shop().set_payment_provider(std::make_unique<StubPaymentProvider>()));
    ShopScreen* screen = open_shop();
    ASSERT_NE(screen, nullptr);
    click(centre_of(screen->diamond_tab()));
    frames(2);
    DiamondCollection& store = screen->collection();
    // Another pack, then the royal one by the pointer: its line plays as the pointer comes on.
    screen->welcome_voice().stop();
    click(centre_of(*store.selector("diamonds_2500")));
    frames(20);
    // This click leaves the pointer lying on the royal pack, so it is moved to the far corner
    // before the silence is checked. Only the later move back counts as the pointer coming onto
    // the pack.
    click(centre_of(*store.selector("diamonds_90000")));
    move_pointer({1900, 1070});
    frames(2);
    EXPECT_FALSE(screen->royal_voice().playing()) << "the line waits for its timer or the pointer";
    move_pointer(centre_of(*store.selector("diamonds_90000")));
    frames(2);
    EXPECT_TRUE(screen->royal_voice().playing()) << "the pointer came onto the royal pack";
    move_pointer({1900, 1070});
    // At 60 frames a second 36 frames are 0.6 s, enough for the frame's clock to pass the 0.5
    // checked below. The pointer is away again, so it does not rest on a selector in the
    // screenshot.
    frames(36);
    ASSERT_TRUE(store.royal_frame()->visible());
    EXPECT_GT(store.royal_frame()->clock(), 0.5) << "the frame pulses";
    ASSERT_TRUE(screenshot(shot("shop_diamonds.png")));

    const engine::Image img = window_->screenshot();
    // The badge's dark plate sits across the frame's top, and the showcase picture is drawn.
    const RoyalOfferFrame& frame = *store.royal_frame();
    // A point 110 left of the frame's middle and 6 above its top edge, so it meets the badge only
    // if the badge stands out over the edge.
    const Vec2 badge = frame.global_position() + Vec2{frame.size().x / 2 - 110, -6};
    const Color plate = img.color_at(static_cast<int>(badge.x), static_cast<int>(badge.y));
    EXPECT_NEAR(plate.r, RoyalOfferFrame::BADGE_FILL.r, 0.12);
    EXPECT_NEAR(plate.g, RoyalOfferFrame::BADGE_FILL.g, 0.12);
    // Measured on the scale of 0 to 3, so 0.6 is an average of 0.2 for each channel.
    EXPECT_GT(row_brightness(img, store.artwork(), 0.6), 0.6) << "the hoard shows";
    // The dark selector faces, lighter where the royal one is pressed.
    const Color normal = img.color_at(static_cast<int>(store.selector("diamonds_2500")->global_position().x + 8),
                                      static_cast<int>(centre_of(*store.selector("diamonds_2500")).y));
    EXPECT_LT(normal.r + normal.g + normal.b, 0.5);
}

TEST_F(DiamondStoreWindowTest, TheSteamCatalogueShowsFourTallSelectors) {
    test_support::TempDir steam_dir;
    ShopFeatures steam;
    steam.steam = true;
    steam.debug = true;
    auto& steam_shop =
        tree.root().add_child<ShopManager>(services().profiles(), engine::UserDir(steam_dir.path()), steam);
    // Set before the screen is created, which then opens on the diamond tab without a click on it.
    steam_shop.open_on_diamond_tab = true;
    ScreenContext context = services().screens().context();
    // Changes only this copy of the context, so the game's own shop and its switcher are left as
    // they were.
    context.shop = engine::NodeRef<ShopManager>(steam_shop);
    auto& layer = tree.root().add_child<engine::CanvasLayer>(50, "SteamShop");
    auto& screen = layer.add_child<ShopScreen>(context);
    frames(5);
    services().tutorials().dismiss_active("got_it");
    frames(40);
    ASSERT_EQ(screen.tab(), ShopScreen::Tab::Diamonds);
    DiamondCollection& store = screen.collection();
    ASSERT_EQ(store.entries().size(), 4u);
    EXPECT_EQ(store.selected_pack(), "diamonds_14000");
    EXPECT_EQ(store.royal_frame(), nullptr);
    for (const auto& e : store.entries())
        EXPECT_GE(store.selector(e.id)->size().y, DiamondCollection::TALL_HEIGHT) << e.id;
    EXPECT_EQ(store.purchase_button().text(), "COMING SOON") << "no Steam seller in the test";
    ASSERT_TRUE(screenshot(shot("shop_diamonds_steam.png")));
    const engine::Image img = window_->screenshot();
    EXPECT_GT(row_brightness(img, store.artwork(), 0.6), 0.6) << "the 90,000 art shows for the vault";
}

// The footer's TERMS & REFUNDS opens the reader beside the shop, which hides until Esc closes
// the reader (Esc never reaches the hidden shop); the clicks sound as the shop names them.
TEST_F(DiamondStoreWindowTest, TheTermsOpenBesideTheShopAndTheClicksSoundTheirCues) {
    ShopScreen* screen = open_shop();
    ASSERT_NE(screen, nullptr);
    UISoundManager& sounds = services().ui_sounds();
    EXPECT_EQ(sounds.cue_for(&screen->collection().purchase_button()), "coin") << "the shop's family";
    EXPECT_EQ(sounds.cue_for(&screen->item_tab()), "cloth");
    EXPECT_EQ(sounds.cue_for(&screen->back_button()), "parchment");
    // Each pair is an item id and the cue its prop on the counter must give. The cue is looked up
    // by the control itself, so nothing has to be clicked or heard.
    const std::pair<const char*, const char*> props[] = {{"emergency_health", "shop_potion"},
                                                         {"area_freeze", "shop_crystal"},
                                                         {"freeze", "shop_globe"},
                                                         {"dynamite", "shop_bomb"},
                                                         {"nuclear_bomb", "shop_nuke"}};
    for (const auto& [id, cue] : props) EXPECT_EQ(sounds.cue_for(screen->prop(id)), cue) << id;

    engine::Button& terms = screen->terms_button();
    EXPECT_EQ(terms.text(), "TERMS & REFUNDS");
    // The two indexes differ by exactly one, which holds wherever the pair stands in the footer.
    EXPECT_EQ(terms.index_in_parent() + 1, screen->back_button().index_in_parent()) << "just before Back";
    click(centre_of(terms));
    frames(3);
    // The reader is searched for in the whole tree because it opens beside the shop and does not
    // replace it as the current screen.
    auto* reader = tree.root().find_first<TextPageScreen>();
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(screen->visible());
    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(tree.root().find_first<TextPageScreen>(), nullptr);
    // Compares the pointer, so a shop that was closed and opened again would not pass as the same
    // screen.
    EXPECT_EQ(wait_for_screen<ShopScreen>(), screen) << "the shop stays, Esc closed only the reader";
    EXPECT_TRUE(screen->visible());
}

}  // namespace
