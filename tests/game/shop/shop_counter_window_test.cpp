// The shop's counter, its emblems and its farewell in a real window (run under xvfb-run),
// worked by real input: the five counter props with their tags and the five supply emblems,
// and Tarnwick's farewell bubble over the camp map after the shop is left. With
// GLOAMRIDE_SHOP_SCREENSHOTS_OUT set to a folder the two pictures are kept there
// (docs/shop_props.png and docs/shop_farewell.png are made this way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_player.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rect_controls.h"
#include "game/camp/home_base.h"
#include "game/data/shop_items.h"
#include "game/kit/shop_emblem.h"
#include "game/kit/shop_icon.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/payment_provider.h"
#include "game/services/screen_switcher.h"
#include "game/services/shop_manager.h"
#include "game/shop/merchant_counter_item.h"
#include "game/shop/merchant_item_art.h"
#include "game/shop/merchant_price_tag.h"
#include "game/shop/shop_farewell_bubble.h"
#include "game/shop/shop_screen.h"
#include "game/support/game_window.h"

using namespace game;
using engine::Color;
using engine::Vec2;

namespace {

class ShopCounterWindowTest : public test_support::GameWindowTest {
protected:
    std::filesystem::path shot(const char* name) {
        std::filesystem::path dir = std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots";
        if (const char* kept = std::getenv("GLOAMRIDE_SHOP_SCREENSHOTS_OUT")) dir = kept;
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    // Frames with the mixer pulled along, as the sound device would.
    void sounding_frames(int n) {
        for (int i = 0; i < n; ++i) {
            audio.render_frames(800);
            audio.update();
            frames(1);
        }
    }
};

TEST_F(ShopCounterWindowTest, TheCounterPropsLightUnderThePointerAndKeepTheSelectedTagLit) {
    auto& layer = tree.current_scene()->add_child<engine::CanvasLayer>(10, "Counter");
    auto& backdrop = layer.add_child<engine::ColorRect>(Color::hex(0x24160d), "Backdrop");
    backdrop.set_anchors_preset(engine::LayoutPreset::FullRect);
    auto& counter = layer.add_child<engine::ColorRect>(Color::hex(0x5a381f), "CounterTop");
    counter.set_position({0, 838});
    counter.set_size({1920, 242});
    auto& edge = layer.add_child<engine::ColorRect>(Color::hex(0x9a6a3c), "CounterEdge");
    edge.set_position({0, 832});
    edge.set_size({1920, 10});

    std::vector<MerchantCounterItem*> props;
    for (std::size_t i = 0; i < shop::SHOP_ITEMS.size(); ++i) {
        auto made = std::make_unique<MerchantCounterItem>();
        made->item_id = std::string(shop::SHOP_ITEMS[i].id);
        made->price = shop::SHOP_ITEMS[i].cost;
        made->slot = static_cast<int>(i);
        auto& prop = dynamic_cast<MerchantCounterItem&>(layer.add_child_node(std::move(made)));
        prop.set_name("Select_" + std::string(shop::SHOP_ITEMS[i].id));
        prop.set_position({40.0 + 325.0 * static_cast<double>(i), 470});
        prop.set_size({320, 420});
        props.push_back(&prop);
        auto& emblem = layer.add_child<ShopEmblem>();
        emblem.set_item_id(std::string(shop::SHOP_ITEMS[i].id));
        emblem.set_position({1706, 120.0 + 150.0 * static_cast<double>(i)});
        emblem.set_size({120, 120});
    }
    // The shop selects what is pressed, as its counter will.
    for (MerchantCounterItem* prop : props)
        prop->pressed.connect([prop, &props] {
            for (MerchantCounterItem* other : props) other->set_selected(other == prop);
        });

    frames(2);
    click(centre_of(*props[1]));
    move_pointer(centre_of(*props[3]));
    frames(30);
    EXPECT_TRUE(props[1]->selected());
    EXPECT_TRUE(props[1]->tag()->highlighted()) << "selected, with the pointer on another prop";
    EXPECT_FALSE(props[1]->is_hovered());
    EXPECT_TRUE(props[3]->is_hovered());
    EXPECT_TRUE(props[3]->tag()->highlighted());
    EXPECT_DOUBLE_EQ(props[3]->art()->self_modulate().r, MerchantCounterItem::PICTURE_BRIGHTNESS);
    EXPECT_FALSE(props[0]->tag()->highlighted());

    ASSERT_TRUE(screenshot(shot("shop_props.png")));
    const engine::Image img = window_->screenshot();
    // Each picture stands on its foot: the middle of its square is drawn, not the backdrop.
    for (const MerchantCounterItem* prop : props) {
        const Vec2 middle = prop->art()->global_position() + prop->art()->size() * 0.5;
        const Color c = img.color_at(static_cast<int>(middle.x), static_cast<int>(middle.y) + 40);
        EXPECT_FALSE(std::abs(c.r - Color::hex(0x24160d).r) < 0.02 && std::abs(c.b - Color::hex(0x24160d).b) < 0.02)
            << prop->name() << " shows its supply";
    }
    // The lit tag's paper is the warm light one, an unlit tag the darker.
    const auto paper_at = [&](const MerchantCounterItem& prop) {
        const Vec2 p = prop.tag()->global_position() + Vec2{110, 44};
        return img.color_at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_GT(paper_at(*props[1]).r + paper_at(*props[1]).g, paper_at(*props[0]).r + paper_at(*props[0]).g);
}

TEST_F(ShopCounterWindowTest, LeavingTheShopTarnwicksBubbleSaysGoodbyeOverTheCampMap) {
    ASSERT_TRUE(services().screens().change_to_screen(HomeBase::NAME).accepted());
    HomeBase* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr);
    frames(3);
    services().tutorials().dismiss_active("got_it");
    frames(20);
    auto* medallion = map->get_node_as<engine::Control>("CampNavigation/MenuButtons/ShopButton");
    ASSERT_NE(medallion, nullptr);
    auto* icon = medallion->find<ShopIcon>("AnimatedBadge", false);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->animated()) << "the medallion gave the icon its picture";

    move_pointer(centre_of(*medallion));
    frames(2);
    EXPECT_TRUE(icon->hovered()) << "the medallion passes its hover on";
    EXPECT_FALSE(icon->coins().empty());
    click(centre_of(*medallion));
    frames(3);
    auto* shop_screen = wait_for_screen<ShopScreen>();
    ASSERT_NE(shop_screen, nullptr);

    // Back to the map; the shop's back plays the farewell as it goes.
    auto* back = shop_screen->find<engine::Button>("BackButton");
    ASSERT_NE(back, nullptr);
    click(centre_of(*back));
    map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr);
    auto* voice = services().shop().find<engine::AudioPlayer>(ShopManager::FAREWELL_PLAYER, false);
    ASSERT_NE(voice, nullptr) << "the packaged farewell line plays";
    auto* bubble = voice->find<ShopFarewellBubble>("FarewellBubble", false);
    ASSERT_NE(bubble, nullptr);
    sounding_frames(40);
    EXPECT_DOUBLE_EQ(bubble->bubble()->scale().x, 1.0);
    EXPECT_TRUE(audio.has_bus(bubble->bus_name()));

    ASSERT_TRUE(screenshot(shot("shop_farewell.png")));
    const engine::Image img = window_->screenshot();
    // The portrait's frame shows at the right of the screen.
    const Vec2 rim{0.84 * 1920 - 86 - 4 + 178.5, 540};
    const Color c = img.color_at(static_cast<int>(rim.x), static_cast<int>(rim.y));
    EXPECT_GT(c.r, 0.55);
    EXPECT_GT(c.r, c.b + 0.2);

    // The line ends; the bubble and its bus go with the voice.
    const std::string bus = bubble->bus_name();
    engine::NodeRef<engine::AudioPlayer> kept(*voice);
    for (int i = 0; i < 60 * 20 && kept; ++i) sounding_frames(1);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(audio.has_bus(bus));
}

// The whole visit by hand: the camp's medallion opens the shop, a supply is chosen and bought
// by mouse, the purse opens the diamond tab, a typed order code is restored with Enter (the
// stub pays it after 1.5 s), and Esc goes back to the camp, where Tarnwick says goodbye.
TEST_F(ShopCounterWindowTest, AVisitBuysASupplyRestoresATypedCodeAndLeavesWithEsc) {
    ShopManager& shop = services().shop();
    shop.state.diamonds = 400;
    ASSERT_TRUE(shop.save_game());
    ASSERT_TRUE(shop.set_payment_provider(std::make_unique<StubPaymentProvider>()));
    ASSERT_TRUE(services().screens().change_to_screen(HomeBase::NAME).accepted());
    HomeBase* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr);
    frames(3);
    services().tutorials().dismiss_active("got_it");
    frames(20);
    auto* medallion = map->get_node_as<engine::Control>("CampNavigation/MenuButtons/ShopButton");
    ASSERT_NE(medallion, nullptr);
    click(centre_of(*medallion));
    auto* screen = wait_for_screen<ShopScreen>();
    ASSERT_NE(screen, nullptr);
    frames(10);
    services().tutorials().dismiss_active("got_it");
    frames(5);

    MerchantCounterItem* dynamite = screen->prop("dynamite");
    ASSERT_NE(dynamite, nullptr);
    click(centre_of(*dynamite));
    frames(2);
    EXPECT_EQ(screen->selected_item(), "dynamite");
    const int cost = shop::find_item("dynamite")->cost;
    click(centre_of(screen->buy_button()));
    frames(2);
    EXPECT_EQ(shop.owned_count("dynamite"), 1);
    EXPECT_EQ(shop.diamonds(), 400 - cost);
    EXPECT_EQ(screen->status().text(), "Area Bomb added to your inventory.");
    frames(30);
    ASSERT_TRUE(screenshot(shot("shop_items.png")));

    click(centre_of(screen->purse()));
    frames(2);
    ASSERT_EQ(screen->tab(), ShopScreen::Tab::Diamonds);
    click(centre_of(screen->restore_toggle()));
    frames(2);
    ASSERT_TRUE(screen->purchase_bar().visible());
    click(centre_of(screen->order_field()));
    // In two strokes: one text event carries at most 31 bytes.
    type("0123456789abcdef");
    type("0123456789abcdef");
    key(SDLK_RETURN);
    frames(2);
    EXPECT_EQ(screen->order_field().text(), "0123456789abcdef0123456789abcdef") << "kept while it is followed";
    const long long before = shop.diamonds();
    frames(100);
    EXPECT_GT(shop.diamonds(), before) << "the stub paid the restored order";
    EXPECT_EQ(screen->order_field().text(), "");

    key(SDLK_ESCAPE);
    map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr);
    auto* voice = shop.find<engine::AudioPlayer>(ShopManager::FAREWELL_PLAYER, false);
    ASSERT_NE(voice, nullptr) << "the farewell plays over the camp";
    EXPECT_NE(voice->find<ShopFarewellBubble>("FarewellBubble", false), nullptr);
}

}  // namespace
