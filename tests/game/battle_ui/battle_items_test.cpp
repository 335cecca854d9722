/*
 * Plays the battle's item drawer against a battle model and a shop, and checks its button texts,
 * its message line, what is spent and what reaches the battle. A test stocks the shop with own(),
 * has start() build and wire the drawer, then acts through choose() or a button's pressed signal.
 * The drawer catches up with the battle on a frame, so a test that changes the battle directly
 * runs a frame of zero length before it looks. Stock and message are checked together, because a
 * refused or cancelled use must leave the item owned.
 */
#include "game/battle_ui/battle_items.h"

#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/battle_item_confirmation.h"
#include "game/battle_ui/player_abilities.h"
#include "game/battle_ui/support/drawer_fixture.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

namespace {

using game::battle_ui::BattleItems;

// text_of() and message() go through `drawer`, which is null until start() sets it, so start() has
// to come first. The node belongs to the hud; `drawer` just points at the latest one made.
struct BattleItemsTest : ability_test::DrawerFixture {
    // The battle spends through the shop as the game's services do: nothing is applied
    // unless the shop could spend one.
    BattleItemsTest() { services.shop = &shop; }

    // Adds a new drawer on every call, so a test that wants a fresh one queues the old one for
    // removal and runs a frame before calling this again.
    BattleItems& start() {
        auto& items = hud.add_child<BattleItems>(settings, &shop);
        items.setup(*model, hooks());
        drawer = &items;
        return items;
    }
    // Adds to the stock already there: own("freeze", 1) on top of one freeze makes two. The map is
    // written directly, so the signal has to be sent by hand.
    void own(std::string_view id, int count) {
        for (int i = 0; i < count; ++i) shop.state.owned[std::string(id)] += 1;
        shop.inventory_changed.emit();
    }
    std::string text_of(std::string_view id) const { return drawer->button(id)->text(); }
    std::string message() const { return drawer->message()->text(); }

    // The order of these members matters: dir is made from temp, profiles from dir, and the shop
    // from profiles and dir.
    test_support::TempDir temp;
    engine::UserDir dir{temp.path()};
    game::ProfileManager profiles{dir};
    // A node in the battle's tree, held here by reference. The fixture's constructor body runs
    // after this initialiser, so services.shop receives the address of a finished shop.
    game::ShopManager& shop = battle.tree.root().add_child<game::ShopManager>(profiles, dir, game::ShopFeatures{});
    BattleItems* drawer = nullptr;
};

// The rows share one shop but get a battle and a drawer of their own, so stock set or spent in one
// row carries over to the next.
TEST_F(BattleItemsTest, ButtonsShowCountsAndFollowTheBattle) {
    own("emergency_health", 2);
    own("freeze", 1);
    own("nuclear_bomb", 1);
    const game::StageSettings regular;
    const game::StageSettings boss_stage{.level_number = 10};
    const auto in_a_wave = [](BattleItemsTest& t) { t.start_wave(); };
    struct Case {
        const char* what;
        game::StageSettings stage;
        std::function<void(BattleItemsTest&)> arrange;
        const char* id;
        const char* text;
        bool disabled;
    };
    const std::vector<Case> cases{
        {"owned twice", regular, in_a_wave, "emergency_health",
         "Magical Hearts  \u00d72\n+5 lives \u00b7 Use instantly", false},
        {"none owned", regular, in_a_wave, "dynamite", "Area Bomb  \u00d70\nBlast nearby enemies \u00b7 Choose an area",
         true},
        {"map freeze during a wave", regular, in_a_wave, "freeze",
         "Map Freeze  \u00d71\nFreeze all enemies \u00b7 During a wave", false},
        {"map freeze between waves", regular, [](BattleItemsTest&) {}, "freeze",
         "Map Freeze  \u00d71\nFreeze all enemies \u00b7 During a wave", true},
        {"map freeze while one runs", regular,
         [](BattleItemsTest& t) {
             // One freeze is owned before this row and one is added, so using one leaves one. The
             // text still says ×1, which shows that the running freeze disables the button and not
             // an empty stock.
             t.start_wave();
             t.own("freeze", 1);
             ASSERT_TRUE(t.model->use_item("freeze"));
         },
         "freeze", "Map Freeze  \u00d71\nFreeze all enemies \u00b7 During a wave", true},
        {"nuclear bomb on a regular stage between waves", regular, [](BattleItemsTest&) {}, "nuclear_bomb",
         "Nuclear Bomb  \u00d71\nWin a regular stage \u00b7 Single use\nCannot be used on boss stages", false},
        {"nuclear bomb on a boss stage", boss_stage, in_a_wave, "nuclear_bomb",
         "Nuclear Bomb  \u00d71\nCannot be used on boss stages", true},
        {"hearts after the battle", regular, [](BattleItemsTest& t) { t.model->leave(); }, "emergency_health",
         "Magical Hearts  \u00d72\n+5 lives \u00b7 Use instantly", true},
        {"hearts while the bomb falls", regular, [](BattleItemsTest& t) { t.launch_nuclear(); }, "emergency_health",
         "Magical Hearts  \u00d72\n+5 lives \u00b7 Use instantly", true},
    };
    for (const Case& c : cases) {
        begin(c.stage);
        auto& items = start();
        c.arrange(*this);
        run(0.0);
        EXPECT_EQ(text_of(c.id), c.text) << c.what;
        EXPECT_EQ(items.button(c.id)->disabled(), c.disabled) << c.what;
        // Removal is queued and carried out by the frame below, so the old drawer is gone before
        // the next begin() sets up another battle.
        items.queue_free();
        run(0.0);
    }
}

TEST_F(BattleItemsTest, DrawerOrderAndToggle) {
    auto& items = start();
    const std::vector<std::string> expected{"emergency_health", "area_freeze", "dynamite", "freeze", "nuclear_bomb"};
    std::vector<std::string> order;
    // The list may hold children that are not buttons; the cast leaves them out, so the comparison
    // is about the item buttons and their order from top to bottom.
    for (const auto& c : items.item_list()->children())
        if (dynamic_cast<engine::Button*>(c.get())) order.push_back(c->name());
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(items.drawer_open());
    EXPECT_EQ(message(), "Choose a supply to turn the tide.");
    items.toggle_button()->pressed.emit();
    EXPECT_TRUE(items.drawer_open());
    EXPECT_TRUE(items.supply_panel()->visible());
    EXPECT_EQ(items.toggle_button()->text(), "ITEMS  \u2212");
    // Escape reports true when it had something to close, here the open drawer.
    EXPECT_TRUE(items.handle_escape());
    EXPECT_FALSE(items.drawer_open());
    EXPECT_EQ(items.toggle_button()->text(), "ITEMS  +");
}

TEST_F(BattleItemsTest, MapFreezeStatusCountsDownThenEnds) {
    auto& items = start();
    own("freeze", 1);
    items.choose("freeze");
    EXPECT_EQ(message(), "Map Freeze used.");
    EXPECT_EQ(shop.owned_count("freeze"), 0);
    // 4.25 is held exactly in binary, so rounding to one decimal meets a true tie. The expected
    // text settles it on the even digit, 4.2 and not 4.3.
    const std::vector<std::pair<double, std::string>> sequence{{8.0, "Enemies frozen: 8.0s"},
                                                               {4.25, "Enemies frozen: 4.2s"},
                                                               {0.5, "Enemies frozen: 0.5s"},
                                                               {0.0, "Freeze ended."}};
    for (const auto& [left, text] : sequence) {
        // Runs exactly the time that brings the freeze down to `left`, whatever its full length:
        // from 8.0 to 4.25 this is a run of 3.75 seconds. The assertion below stops the test if
        // the clock did not land there, since the text would then mean nothing.
        run(model->state().map_freeze_left - left);
        ASSERT_DOUBLE_EQ(model->state().map_freeze_left, left);
        run(0.0);  // the drawer reads the battle on the next frame
        EXPECT_EQ(message(), text) << left;
    }
    // A further second with no freeze must not replace the closing message or count below zero.
    run(1.0);
    EXPECT_EQ(message(), "Freeze ended.");
}

TEST_F(BattleItemsTest, AFailedSaveSpendsNothingAndSaysSo) {
    auto& items = start();
    own("emergency_health", 1);
    // From here on the shop cannot write its file. The use has to fail as a whole: the count in
    // memory stays at 1 as well, so what is shown never differs from what is saved.
    ASSERT_TRUE(test_support::block_writes(dir, "shop_data.json"));
    items.choose("emergency_health");
    EXPECT_EQ(message(), "Cannot use that item right now.");
    EXPECT_EQ(shop.owned_count("emergency_health"), 1);
}

// The hud is scaled so that screen, hud and world units differ. A missed conversion then shows up
// in the ring's size or in the place of the blast.
TEST_F(BattleItemsTest, AnAreaBombOnEmptyGroundIsStillSpent) {
    set_hud_scale(1.4);
    auto& items = start();
    own("dynamite", 2);
    items.choose("dynamite");
    EXPECT_TRUE(items.targeting());
    EXPECT_TRUE(items.target_overlay()->visible());
    EXPECT_EQ(message(), "Tap an area for Area Bomb. Right-click or Esc cancels.");
    // Taking aim closes the other panels once, so that they do not cover the ground to be tapped.
    EXPECT_EQ(panels_closed, 1);
    settle();
    const engine::Vec2 ground{300, 650};
    EXPECT_TRUE(move_to(screen_point(ground)));
    // The ring is drawn in hud units, which the hud scale enlarges on screen. The world radius of
    // 180 is therefore multiplied by the view's zoom and divided by 1.4.
    EXPECT_NEAR(items.ring_radius(), 180.0 * ability_test::VIEW_ZOOM / 1.4, 1e-9);
    EXPECT_TRUE(press(screen_point(ground)));
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].first, "dynamite");
    // The press was given in screen coordinates, yet the battle receives the point in world
    // coordinates, here (300, 650) again.
    EXPECT_NEAR(blasts[0].second.x, ground.x, 1e-6);
    EXPECT_NEAR(blasts[0].second.y, ground.y, 1e-6);
    // Two were owned, so 1 means that exactly one was spent although the blast hit nothing.
    EXPECT_EQ(shop.owned_count("dynamite"), 1);
    EXPECT_EQ(message(), "Area Bomb used!");
    EXPECT_FALSE(items.targeting());
    EXPECT_FALSE(items.target_overlay()->visible());
}

TEST_F(BattleItemsTest, CancellingAnAimKeepsTheItem) {
    auto& items = start();
    own("area_freeze", 1);
    // A right click, Escape and the overlay's own button must end the aim alike. One item serves
    // the three passes, so the count of 1 after the loop covers them together.
    for (int way = 0; way < 3; ++way) {
        items.choose("area_freeze");
        ASSERT_TRUE(items.targeting());
        if (way == 0) press({700, 700}, engine::GuiMouseButton::Right);
        if (way == 1) items.handle_escape();
        if (way == 2) items.target_overlay()->find<engine::Button>("CancelTarget")->pressed.emit();
        EXPECT_FALSE(items.targeting()) << way;
        EXPECT_EQ(message(), "Target cancelled. Item kept.");
    }
    EXPECT_EQ(shop.owned_count("area_freeze"), 1);
    EXPECT_TRUE(blasts.empty());
}

TEST_F(BattleItemsTest, NuclearBombAsksFirstAndIsRefusedOnBossStages) {
    bool launched = false;
    // Swaps in a battle on the given stage with a new drawer. The old drawer is removed first, and
    // the launch signal is connected anew because begin() provides another model; `launched` is
    // shared by the battles and is not reset between them.
    const auto drawer_on = [&](game::StageSettings stage) -> BattleItems& {
        if (drawer) drawer->queue_free();
        run(0.0);
        begin(stage);
        model->nuclear_launched.connect([&] { launched = true; });
        return start();
    };
    own("nuclear_bomb", 1);
    BattleItems* items = &drawer_on({.level_number = 10});
    items->choose("nuclear_bomb");
    EXPECT_EQ(message(), "Nuclear bombs cannot be used on boss stages.");
    EXPECT_FALSE(items->confirm_bomb()->visible());
    // A stage whose boss is not on the field yet.
    items = &drawer_on({.level_number = 10, .zone_boss_enabled = false});
    items->choose("nuclear_bomb");
    EXPECT_TRUE(items->confirm_bomb()->visible());
    EXPECT_FALSE(launched) << "nothing is spent before the confirmation";
    // A boss arrived while the dialog stood open: the battle refuses on confirm.
    model->spawn_boss();
    ASSERT_NE(model->active_boss(), nullptr);
    // Confirming asks the battle again instead of trusting the check made when the dialog opened.
    // The bomb is kept, and the regular stage below uses that same one.
    items->confirm_bomb()->use_button()->pressed.emit();
    EXPECT_EQ(message(), "Cannot use that item right now.");
    EXPECT_EQ(shop.owned_count("nuclear_bomb"), 1);
    EXPECT_FALSE(launched);
    items = &drawer_on({});
    items->choose("nuclear_bomb");
    items->confirm_bomb()->use_button()->pressed.emit();
    EXPECT_EQ(message(), "Nuclear Bomb used.");
    EXPECT_TRUE(launched);
}

TEST_F(BattleItemsTest, OpeningTheAbilitiesCancelsAnAimAndFoldsTheDrawer) {
    auto& items = start();
    auto& abilities = battle.scene->add_child<game::battle_ui::PlayerAbilities>(settings);
    // Links the two drawers, so that opening the abilities can cancel an aim and fold the items.
    abilities.supplies = engine::NodeRef<BattleItems>(items);
    abilities.setup(*model, hooks(), {});
    own("dynamite", 1);
    abilities.toggle_menu();
    EXPECT_EQ(message(), "Choose a supply to turn the tide.") << "nothing aimed: the status stays";
    abilities.close_menu();
    items.toggle_items();
    // Now an aim is pending and the drawer is open, so a single toggle of the abilities has both
    // to undo.
    items.choose("dynamite");
    abilities.toggle_menu();
    EXPECT_FALSE(items.targeting());
    EXPECT_EQ(message(), "Target cancelled. Item kept.");
    EXPECT_FALSE(items.drawer_open());
    EXPECT_EQ(items.toggle_button()->text(), "ITEMS  +");
    EXPECT_TRUE(abilities.ability_menu()->visible());
    items.toggle_button()->pressed.emit();
    EXPECT_FALSE(abilities.ability_menu()->visible()) << "the ITEMS toggle closes the abilities drawer";
}

}  // namespace
