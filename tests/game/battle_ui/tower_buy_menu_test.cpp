/*
 * Drives the build menu through the real tree and Gui, then reads back its cards, position, scale
 * and recorded signals. The menu draws gold or shards from the battle it is pointed at, so a test
 * changes the purse on the level and looks at the cards straight away. Cards move while the menu
 * opens, so tests that click or measure final places run frames until it has settled. The last
 * test leaves the menu aside and checks the portrait lookup that supplies card pictures.
 */
#include "game/battle_ui/tower_buy_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_loader.h"
#include "game/battle/tower_field.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/battle_ui/support/hud_fixture.h"
#include "game/battle_ui/tower_portrait.h"
#include "support/gui_fixture.h"

using engine::Rect2;
using engine::Vec2;
using game::battle_ui::BuildCard;
using game::battle_ui::TowerBuyMenu;

namespace {

// Records what the menu asks for instead of acting on it. No gold is spent and nothing hides the
// menu on a signal, so one test can press several controls in a row.
class TowerBuyMenuTest : public hud_test::HudFixture {
protected:
    // The purse is set by adding the difference, whatever the level began with, and it goes to the
    // fixture's level even when another source is given. The battle pointer is set before add(),
    // because add() puts the menu in the tree and runs a frame. The signals are connected last, so
    // the lists hold just what the test itself provokes.
    TowerBuyMenu& menu(int purse = 150, hud_test::FakeLevel* source = nullptr) {
        level->add_gold(purse - level->gold());
        auto m = std::make_unique<TowerBuyMenu>();
        m->battle = &(source ? source : level)->battle;
        TowerBuyMenu& made = add(std::move(m));
        made.setup(level->options);
        made.purchase_requested.connect([this](int i) { purchases.push_back(i); });
        made.dismissed.connect([this] { ++dismissals; });
        return made;
    }
    // A card's rectangle in the HUD's coordinates, the menu's scale applied.
    static Rect2 card_rect(const TowerBuyMenu& m, std::size_t i) {
        // Card positions are in the menu's unscaled space, so both the offset and the size take
        // the scale. The result matches Gui coordinates because the HUD layer starts at the
        // origin.
        const double k = m.menu_scale();
        return {m.position() + m.card(i)->position() * k, BuildCard::SIZE * k};
    }
    // Open, flown out and standing long enough to take a press.
    void open_fully(TowerBuyMenu& m, Vec2 at) {
        m.show_for(at);
        // 36 frames are 0.6 s. The flight is over within 0.27 s, as the opening test shows, and
        // the rest is standing time.
        step(1.0 / 60, 36);
    }
    // The fixture anchors the layer to its parent's full rectangle. Moving the anchors to the top
    // left first lets the explicit size hold.
    void resize_hud(Vec2 size) {
        hud->set_anchors_preset(engine::LayoutPreset::TopLeft);
        hud->set_size(size);
    }
    std::vector<int> purchases;
    int dismissals = 0;
};

TEST_F(TowerBuyMenuTest, CardsFollowThePurseLive) {
    TowerBuyMenu& m = menu(60);
    EXPECT_FALSE(m.visible()) << "hidden until a plot is chosen";
    m.show_for({960, 540});
    struct Expect {
        bool enabled;
        const char* tooltip;
    };
    // The prices are 50, 75, 100 and 120, so a purse of 60 pays for the first and falls short by
    // 15, 40 and 60.
    const Expect at_60[] = {
        {true, "Basic Tower \u00b7 Steady single-target damage\nBuild for 50 gold"},
        {false, "Frost Tower \u00b7 Slows advancing enemies\nNeed 15 more gold"},
        {false, "Cannon Tower \u00b7 Explosive area damage\nNeed 40 more gold"},
        {false, "Sniper Tower \u00b7 Heavy hits \u00b7 long range\nNeed 60 more gold"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const BuildCard& card = *m.card(i);
        EXPECT_EQ(!card.disabled(), at_60[i].enabled);
        EXPECT_EQ(card.tooltip_text(), at_60[i].tooltip);
        EXPECT_EQ(card.price_tint(), at_60[i].enabled ? engine::Color::white() : TowerBuyMenu::MUTED);
        EXPECT_EQ(card.portrait_tint(), at_60[i].enabled ? engine::Color::white() : BuildCard::GREYED);
    }
    EXPECT_EQ(m.card(1)->price(), "75 gold");
    // 60 + 15 = 75 is exactly the second card's price, so an equal purse must count as enough. The
    // third card is still 25 short.
    level->add_gold(15);  // a kill while the menu is open
    EXPECT_FALSE(m.card(1)->disabled()) << "enabled at once, without reopening";
    EXPECT_EQ(m.card(1)->tooltip_text(), "Frost Tower \u00b7 Slows advancing enemies\nBuild for 75 gold");
    EXPECT_TRUE(m.card(2)->disabled());
}

TEST_F(TowerBuyMenuTest, TheMaelstromSpeaksOfShards) {
    // The rift holds 100 of its own currency while the fixture's level is set to 0. Sniper at 120
    // must therefore lack 20; reading the wrong purse would give 120.
    hud_test::FakeLevel rift(100, true);
    TowerBuyMenu& m = menu(0, &rift);
    EXPECT_EQ(m.card(0)->price(), "50 shards");
    EXPECT_EQ(m.card(3)->tooltip_text(), "Sniper Tower \u00b7 Heavy hits \u00b7 long range\nNeed 20 more Rift Shards");
}

TEST_F(TowerBuyMenuTest, CardsAreNamedAndCarryTheirTowersCue) {
    TowerBuyMenu& m = menu();
    const char* cues[] = {"stone_light", "crystal", "iron", "wood"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.card(i)->name(), "Build" + std::to_string(i + 1));
        EXPECT_EQ(m.card(i)->get_meta("sfx"), cues[i]);
    }
    ASSERT_NE(m.close_button(), nullptr);
    EXPECT_EQ(m.close_button()->get_meta("sfx"), "cloth");
    EXPECT_EQ(m.close_button()->tooltip_text(), "Close (Esc)");
    EXPECT_EQ(m.child_count(), 5u) << "four cards and the close button, built once";
    // menu() has already called setup() once, so this second call must reuse the five children
    // rather than add five more.
    m.setup(level->options);
    EXPECT_EQ(m.child_count(), 5u);
}

TEST_F(TowerBuyMenuTest, PressesBecomeRequestsAndEscIsConsumed) {
    TowerBuyMenu& m = menu(60);
    open_fully(m, {960, 540});
    EXPECT_TRUE(test_support::click(gui, card_rect(m, 0).center()));
    test_support::click(gui, card_rect(m, 3).center());  // unaffordable: no request
    EXPECT_EQ(purchases, std::vector<int>{0});
    // This press lands because the earlier purchase request left the menu open. Dismissing leaves
    // it open too, which is why the Esc below is still taken and counted.
    EXPECT_TRUE(test_support::click(gui, m.close_button()->global_rect().center()));
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(test_support::tap_key(gui, SDLK_ESCAPE)) << "Esc with the menu open is taken";
    EXPECT_EQ(dismissals, 2);
    m.hide();
    EXPECT_FALSE(test_support::tap_key(gui, SDLK_ESCAPE)) << "a hidden menu leaves Esc alone";
    EXPECT_EQ(dismissals, 2);
}

// At every edge and corner the ring stays on its plot while its cards give way together: all
// four on screen, out of the bottom band and off the Start Wave button, none over another or
// over the close button, each still at its own diagonal.
TEST_F(TowerBuyMenuTest, PlacementKeepsTheRingOnThePlotAndTheCardsApartAndInside) {
    TowerBuyMenu& m = menu();
    const double band_top = 1080 - TowerBuyMenu::BOTTOM_BAR_HEIGHT;
    // The button's edges are offsets from the view's bottom right corner, so they are added to
    // 1920 and 1080 to get screen coordinates.
    const Rect2 start_wave{
        {1920 + game::battle_ui::StartWaveButton::LEFT, 1080 + game::battle_ui::StartWaveButton::TOP},
        {game::battle_ui::StartWaveButton::RIGHT - game::battle_ui::StartWaveButton::LEFT,
         game::battle_ui::StartWaveButton::BOTTOM - game::battle_ui::StartWaveButton::TOP}};
    struct Case {
        const char* where;
        Vec2 plot;
    };
    const Case cases[] = {
        {"open ground", {960, 540}},         {"top edge", {960, 30}},
        {"bottom edge", {960, 1040}},        {"left edge", {20, 540}},
        {"right edge", {1900, 540}},         {"top left", {40, 40}},
        {"top right", {1900, 60}},           {"bottom left", {60, 1000}},
        {"bottom right", {1880, 1040}},      {"by the Start Wave button", {1480, 930}},
        {"just above the band", {700, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The menu is shown again without being hidden, which restarts the flight, so each case
        // has to wait it out before measuring.
        open_fully(m, c.plot);
        EXPECT_DOUBLE_EQ(m.menu_scale(), 1.0);
        EXPECT_EQ(m.position() + TowerBuyMenu::CENTER, c.plot) << "the ring stays centred on the plot";
        std::vector<Rect2> pieces;
        for (std::size_t i = 0; i < 4; ++i) pieces.push_back(card_rect(m, i));
        // The close button is measured without the scale, which is valid because the scale was
        // just checked to be 1.
        pieces.push_back({m.position() + m.close_button()->position(), m.close_button()->size()});
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Rect2& r = pieces[i];
            SCOPED_TRACE(i < 4 ? "card " + std::to_string(i + 1) : std::string("close"));
            EXPECT_GE(r.position.x, 16.0 - 1e-9);
            EXPECT_GE(r.position.y, 16.0 - 1e-9);
            EXPECT_LE(r.end().x, 1920 - 16.0 + 1e-9);
            EXPECT_LE(r.end().y, band_top - 16.0 + 1e-9) << "never into the bottom band";
            EXPECT_FALSE(r.intersects(start_wave)) << "over the Start Wave button";
            // Starting at i + 1 tests each of the ten pairs of the five pieces once.
            for (std::size_t j = i + 1; j < pieces.size(); ++j) EXPECT_FALSE(r.intersects(pieces[j])) << "over " << j;
        }
        // Cards run top left, top right, bottom left, bottom right. These comparisons catch a
        // layout that avoids overlap by swapping places.
        EXPECT_LT(pieces[0].position.x, pieces[1].position.x);
        EXPECT_LT(pieces[0].position.y, pieces[2].position.y);
        EXPECT_LT(pieces[2].position.x, pieces[3].position.x);
    }
    // In the open, each card sits at its diagonal.
    open_fully(m, {960, 540});
    // Card centres lie 150 across and 142 up or down from the plot, and half a card is 77 x 88.
    // The first card's corner is thus (733, 310) and the fourth's (1033, 594).
    EXPECT_EQ(card_rect(m, 0).position, Vec2(960 - 150 - 77, 540 - 142 - 88));
    EXPECT_EQ(card_rect(m, 3).position, Vec2(960 + 150 - 77, 540 + 142 - 88));
}

TEST_F(TowerBuyMenuTest, ASmallHudScalesTheMenuDown) {
    TowerBuyMenu& m = menu();
    struct Case {
        Vec2 hud;
        double scale;
    };
    // The scale is the smallest of 1, (width - 32) / 500 and (height - 182) / 490, but at least
    // 0.1. At 400 x 600 width decides, 0.736 against 0.853; at 600 x 500 height does, with 318 /
    // 490. At 60 x 200 both fall under 0.1, so the floor holds.
    for (const Case c :
         {Case{{532, 672}, 1.0}, Case{{400, 600}, 368.0 / 500}, Case{{600, 500}, 318.0 / 490}, Case{{60, 200}, 0.1}}) {
        SCOPED_TRACE(::testing::Message() << c.hud.x << "x" << c.hud.y);
        resize_hud(c.hud);
        open_fully(m, c.hud / 2.0);
        EXPECT_NEAR(m.menu_scale(), c.scale, 1e-9);
        EXPECT_EQ(m.position() + TowerBuyMenu::CENTER * c.scale, c.hud / 2.0);
    }
}

TEST_F(TowerBuyMenuTest, EachOpeningFliesOutFromTheCentre) {
    TowerBuyMenu& m = menu();
    m.show_for({700, 500});
    EXPECT_EQ(m.opening(), 0.0);
    EXPECT_NEAR(m.modulate().a, 0.2, 1e-9);
    // Taken before any frame runs, so it is the card's distance at the start of the flight.
    const double near_plot = card_rect(m, 0).center().distance_to({700, 500});
    step(0.13);
    EXPECT_GT(m.opening(), 0.5) << "cubic ease-out";
    EXPECT_LT(m.opening(), 1.0);
    step(0.14);
    EXPECT_EQ(m.opening(), 1.0);
    EXPECT_GT(card_rect(m, 0).center().distance_to({700, 500}), near_plot);
    // Shown again while still open, so the restart cannot depend on a hide() in between.
    m.show_for({1200, 500});
    EXPECT_EQ(m.opening(), 0.0) << "reopening on another plot starts again";
}

TEST(TowerPortraitTest, EveryTowerSceneGivesItsIdlePortraitFromTheSmallPictureWhereThereIsOne) {
    tower_test::Field field;
    const engine::SceneLoader loader(field.types());
    // The three drawn kinds have a half-size portrait of their own, so a card never loads the
    // kind's whole sheet; the cannon's picture is small already and its card reads the sheet.
    const struct {
        const char* scene;
        int texture_width;
    } cases[] = {{"scenes/towers/basic_tower", 256},
                 {"scenes/towers/frost_tower", 256},
                 {"scenes/towers/sniper_tower", 256},
                 {"scenes/towers/cannon_tower", 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const engine::TextureRegion portrait = game::battle_ui::tower_portrait(field.content, loader, c.scene);
        // Fatal on failure, because the texture pointer is dereferenced below.
        ASSERT_TRUE(portrait.valid());
        EXPECT_GT(portrait.size().x, 0.0);
        EXPECT_GT(portrait.size().y, 0.0);
        EXPECT_EQ(portrait.texture->width(), c.texture_width);
    }
    // An unknown scene path yields an invalid region that the caller can test for.
    EXPECT_FALSE(game::battle_ui::tower_portrait(field.content, loader, "scenes/towers/none").valid());
}

}  // namespace
