/*
 * Checks the tower card's texts, sizes, hit zones and placement as plain calculation, with no tree
 * or Gui. Each rebuild() takes the stats, an optional preview of the next rank, the shard and
 * folded flags and a text measurer, and the getters then answer from that result. Gold is not part
 * of a rebuild; it is passed when asking whether a button is live. place() is static and works
 * from sizes alone, so its tests need no model.
 */
#include "game/battle_ui/tower_card_model.h"

#include <gtest/gtest.h>

using engine::Rect2;
using engine::Vec2;
using game::TowerPreview;
using game::TowerStats;
using game::battle_ui::TowerCardModel;
using Hit = TowerCardModel::Hit;

namespace {

// Every code point 10 units wide, whatever the size: widths are easy to state.
double ten_each(std::string_view text, int) { return 10.0 * static_cast<double>(text.size()); }

// Rank 1 by default, with no cap note, no attunement and the overcharge fields left at their
// defaults; tests that need those set them on the copy. The upgrade cost stays 150 whatever level
// is asked for.
TowerStats basic(int level = 1) {
    TowerStats s;
    s.name = "Basic Tower";
    s.level = level;
    s.max_level = 5;
    s.upgrade_cost = 150;
    s.sell_value = 37;
    s.damage = 6.0;
    s.rate = 1.0;
    s.dps = 6.0;
    s.range = 169.5;
    s.targeting = "First";
    s.mastery = "A third archer joins the tower";
    return s;
}

// In order: damage, rate, damage per second and range.
const TowerPreview NEXT{8.1, 1.14, 9.2, 190.0};

TEST(TowerCardModelTest, RowsAndTheirPreviews) {
    TowerCardModel m;
    m.rebuild(basic(), NEXT, false, false, ten_each);
    ASSERT_EQ(m.rows().size(), 6u);
    // Level and mastery have no preview even when one is given. Range 169.5 shows as 170, and the
    // previews carry the same decimals and units as their values.
    const TowerCardModel::Row expected[] = {
        {"Level", "1 / 5", ""},  {"Damage", "6.0", "> 8.1"}, {"Rate", "1.00 /s", "> 1.14 /s"},
        {"DPS", "6.0", "> 9.2"}, {"Range", "170", "> 190"},  {"At rank 5", "A third archer joins the tower", ""}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m.rows()[i].label, expected[i].label);
        EXPECT_EQ(m.rows()[i].value, expected[i].value);
        EXPECT_EQ(m.rows()[i].preview, expected[i].preview);
    }
    // A rank-5 tower: the mastery is active and no green column shows.
    TowerStats top = basic(5);
    top.upgrade_cost = 0;
    // Without a preview the whole column is empty, so its measured width must fall to 0 and take
    // no room.
    m.rebuild(top, std::nullopt, false, false, ten_each);
    EXPECT_EQ(m.rows()[5].label, "Active");
    for (const auto& r : m.rows()) EXPECT_EQ(r.preview, "");
    EXPECT_EQ(m.widest_preview(), 0.0);
    // Range rounds halves away from zero.
    TowerStats half = basic();
    half.range = 170.5;
    // 170.5 must give 171, where rounding halves to even would give 170. The range of -2.5 must
    // give -3, where adding a half and flooring would give -2.
    m.rebuild(half, TowerPreview{1, 1, 1, -2.5}, false, false, ten_each);
    EXPECT_EQ(m.rows()[4].value, "171");
    EXPECT_EQ(m.rows()[4].preview, "> -3");
}

TEST(TowerCardModelTest, ButtonTextsAndWhenTheyAreLive) {
    struct Case {
        const char* what;
        int level;
        std::string note;
        bool preview;
        bool shards;
        int gold;
        const char* upgrade;
        bool upgrade_live;
        const char* sell;
    };
    // 100 and 150 gold sit on either side of the 150 cost, and an equal purse is enough. The cap
    // note replaces the label and blocks the button whatever the purse. At rank 5 the cost is
    // still 150, so the full-upgrade text does not rest on a zero cost.
    const Case cases[] = {
        {"short of gold", 1, "", true, false, 100, "Upgrade   150 gold", false, "Sell Tower   +37 gold"},
        {"enough gold", 1, "", true, false, 150, "Upgrade   150 gold", true, "Sell Tower   +37 gold"},
        {"held by the rank cap", 2, "Rank 3 unlocks at stage 6", false, false, 9999, "Rank 3 unlocks at stage 6", false,
         "Sell Tower   +37 gold"},
        {"rank 5", 5, "", false, false, 9999, "Fully upgraded", false, "Sell Tower   +37 gold"},
        {"the Maelstrom", 1, "", true, true, 150, "Upgrade   150 shards", true, "Sell Tower   +37 shards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TowerStats s = basic(c.level);
        s.rank_cap_note = c.note;
        TowerCardModel m;
        m.rebuild(s, c.preview ? std::optional(NEXT) : std::nullopt, c.shards, false, ten_each);
        EXPECT_EQ(m.upgrade_label(), c.upgrade);
        EXPECT_EQ(m.upgrade_enabled(c.gold), c.upgrade_live);
        EXPECT_EQ(m.sell_label(), c.sell);
    }
}

TEST(TowerCardModelTest, OverchargeTextsAndWhenItIsLive) {
    struct Case {
        double surge, cooling;
        bool can;
        int gold;
        const char* text;
        bool live;
    };
    // 60 against 59 marks the price boundary. Running times replace the price and print to one
    // decimal, so 4.24 reads 4.2 and 11.96 reads 12.0. In the last case neither time runs, yet the
    // button stays dead because the tower itself says it cannot overcharge.
    const Case cases[] = {
        {0, 0, true, 60, "Overcharge   60 shards", true},    {0, 0, true, 59, "Overcharge   60 shards", false},
        {4.24, 0, false, 999, "OVERCHARGED   4.2s", false},  {0, 11.96, false, 999, "Cooling   12.0s", false},
        {0, 0, false, 999, "Overcharge   60 shards", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TowerStats s = basic();
        s.overcharge_cost = 60;
        s.can_overcharge = c.can;
        s.overcharge_left = c.surge;
        s.overcharge_down_left = c.cooling;
        TowerCardModel m;
        m.rebuild(s, NEXT, true, false, ten_each);
        EXPECT_EQ(m.overcharge_label(), c.text);
        EXPECT_EQ(m.overcharge_enabled(c.gold), c.live);
    }
    TowerCardModel campaign;
    campaign.rebuild(basic(), NEXT, false, false, ten_each);
    EXPECT_FALSE(campaign.overcharge_row());
    EXPECT_FALSE(campaign.overcharge_enabled(999)) << "never outside the Maelstrom";
}

TEST(TowerCardModelTest, HeightsByRowsAndFolding) {
    struct Case {
        const char* what;
        bool shards;
        std::string attunement;
        bool folded;
        double height;
    };
    // The overcharge row adds 62, a 48 high button and a 14 gap, taking 466 to 528. An attunement
    // line adds 34 more, giving 562. Folding ignores both and leaves 66.
    const Case cases[] = {{"campaign", false, "", false, 466},
                          {"Maelstrom", true, "", false, 528},
                          {"Maelstrom with an attunement", true, "Burning rule: +10% damage", false, 562},
                          {"folded", true, "Burning rule: +10% damage", true, 66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TowerStats s = basic();
        s.attunement_text = c.attunement;
        TowerCardModel m;
        m.rebuild(s, NEXT, c.shards, c.folded, ten_each);
        EXPECT_DOUBLE_EQ(m.size().y, c.height);
    }
}

TEST(TowerCardModelTest, RectanglesFollowTheLayout) {
    TowerCardModel m;
    TowerStats s = basic();
    s.overcharge_cost = 60;
    m.rebuild(s, NEXT, true, false, ten_each);
    // The widest row: "At rank 5" (90) + 34 + the mastery (300) + 34 + "> 1.14 /s" (90) = 548.
    EXPECT_DOUBLE_EQ(m.size().x, 44 + 548);
    const double w = m.size().x;
    // The fold box is 30 wide and ends at the right margin: 592 - 52 + 30 = 570. The rows below
    // step down by 62.
    EXPECT_EQ(m.fold_box(), Rect2({w - 52, 18}, {30, 30}));
    EXPECT_EQ(m.target_bar(), Rect2({22, 278}, {w - 44, 48}));
    EXPECT_EQ(m.upgrade_button(), Rect2({22, 340}, {w - 44, 48}));
    EXPECT_EQ(m.sell_button(), Rect2({22, 402}, {w - 44, 48}));
    // The last row is shared. Overcharge runs from 22 to 420 and the auto button from 434 to 570,
    // leaving a gap of 14.
    EXPECT_EQ(m.overcharge_button(), Rect2({22, 464}, {w - 44 - 150, 48}));
    EXPECT_EQ(m.auto_button(), Rect2({w - 22 - 136, 464}, {136, 48}));
    // Narrow content still leaves room for the longest target name between the chevrons.
    TowerStats tiny;
    tiny.name = "T";
    m.rebuild(tiny, std::nullopt, false, false, ten_each);
    // The minimum comes to 384. Its 96 covers the two 48 wide ends of the targeting bar.
    EXPECT_DOUBLE_EQ(m.size().x, 44 + 220 + 96 + 24);
    m.rebuild(tiny, std::nullopt, false, true, ten_each);
    // Empty rectangles keep a folded card from answering presses where its buttons used to be.
    for (const Rect2& r : {m.target_bar(), m.upgrade_button(), m.sell_button(), m.overcharge_button(), m.auto_button()})
        EXPECT_EQ(r, Rect2{}) << "folded cards have no buttons";
}

TEST(TowerCardModelTest, HitsAndTheTargetingBarsZones) {
    TowerCardModel m;
    m.rebuild(basic(), NEXT, true, false, ten_each);
    const Rect2 bar = m.target_bar();
    const double y = bar.center().y;
    struct Case {
        Vec2 at;
        int direction;
        Hit hit;
    };
    // Each end zone is 48 wide and includes its left edge: with the bar starting at 22, x 69.9
    // still steps left and x 70 does nothing. On the right, the zone begins exactly 48 before the
    // end.
    const Case cases[] = {
        {{bar.position.x + 1, y}, -1, Hit::TargetLeft},
        {{bar.position.x + 47.9, y}, -1, Hit::TargetLeft},
        {{bar.position.x + 48, y}, 0, Hit::None},
        {{bar.center().x, y}, 0, Hit::None},
        {{bar.end().x - 48.1, y}, 0, Hit::None},
        {{bar.end().x - 48, y}, 1, Hit::TargetRight},
        {{bar.end().x - 1, y}, 1, Hit::TargetRight},
        {{bar.center().x, bar.position.y - 2}, 0, Hit::None},
        {m.upgrade_button().center(), 0, Hit::Upgrade},
        {m.sell_button().center(), 0, Hit::Sell},
        {m.overcharge_button().center(), 0, Hit::Overcharge},
        {m.auto_button().center(), 0, Hit::Auto},
        {m.fold_box().center(), 0, Hit::Fold},
        {{30, 100}, 0, Hit::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        // The direction and the hit are asked separately and must agree, since both describe the
        // same press.
        EXPECT_EQ(m.target_direction(c.at), c.direction);
        EXPECT_EQ(m.hit(c.at), c.hit);
    }
    // The title band drags the card; its fold box never does; folded, the whole card does.
    EXPECT_TRUE(m.is_title({100, 54.9}));
    // The title band ends just before y 55. The fold box spans y 18 to 48, inside that band, so it
    // has to be cut out of the drag area.
    EXPECT_FALSE(m.is_title({100, 55}));
    EXPECT_FALSE(m.is_title(m.fold_box().center()));
    m.rebuild(basic(), NEXT, true, true, ten_each);
    // At y 60 the point is below the usual title band but inside the 66 high folded card, so it
    // now drags.
    EXPECT_TRUE(m.is_title({100, 60}));
    EXPECT_FALSE(m.is_title(m.fold_box().center()));
    EXPECT_EQ(m.hit({100, 60}), Hit::None);
}

TEST(TowerCardModelTest, PlacementOverItsTower) {
    const Vec2 area{1920, 1080};
    const Vec2 size{400, 466};
    struct Case {
        const char* what;
        Vec2 anchor;
        double zoom;
        Vec2 position;
        bool tail_down;
        double tail_x;
    };
    // Normally the card's bottom is 96 above the anchor: 700 - 96 - 466 = 138. With the anchor at
    // 200 that would be negative, so the card goes below, at 296. For the anchor at 60 the card is
    // held at 16 and the tail at 60 - 16 = 44; at 10 the tail would be -6 and stops at 40. Zoom
    // scales the card but not the 96 gap.
    const Case cases[] = {
        {"above the tower", {960, 700}, 1.0, {760, 700 - 96 - 466}, true, 200},
        {"below a tower near the top", {960, 200}, 1.0, {760, 296}, false, 200},
        {"held 16 from the left edge", {60, 700}, 1.0, {16, 138}, true, 44},
        {"the tail keeps 40 from a corner", {10, 700}, 1.0, {16, 138}, true, 40},
        {"held 16 from the right edge", {1910, 700}, 1.0, {1920 - 400 - 16, 138}, true, 360},
        {"out of the bottom strip", {960, 1075}, 1.0, {760, 1080 - 104 - 466 - 16}, true, 200},
        {"shown at 1.4", {960, 800}, 1.4, {960 - 280, 800 - 96 - 466 * 1.4}, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = TowerCardModel::place(c.anchor, area, size, c.zoom, 96.0);
        EXPECT_NEAR(p.position.x, c.position.x, 1e-9);
        EXPECT_NEAR(p.position.y, c.position.y, 1e-9);
        EXPECT_EQ(p.tail_down, c.tail_down);
        // The tail is in the card's unscaled space. At 1.4 the anchor is 280 from the card's left
        // edge on screen, and 280 / 1.4 = 200.
        EXPECT_NEAR(p.tail_x, c.tail_x, 1e-9);
        EXPECT_EQ(p.pivot, Vec2(p.tail_x, c.tail_down ? size.y : 0.0));
    }
    // An area too short for the card puts it 16 below the top.
    const auto squeezed = TowerCardModel::place({960, 300}, {1920, 400}, size, 1.0, 96.0);
    EXPECT_EQ(squeezed.position.y, 16.0);
}

// The top bar across the right of the top edge (the lives and wave readouts), its face from
// x 1040 to 1904 and y 8 to 112, as the battle lays it out at 1920 x 1080. A card never
// reaches into it; only the cards whose columns meet it give way.
TEST(TowerCardModelTest, PlacementKeepsClearOfTheTopBar) {
    const Vec2 area{1920, 1080};
    const Vec2 open{400, 466};
    const Vec2 folded{400, 66};
    // The face ends at y 112; with the usual margin of 16, a card whose columns meet it starts no
    // higher than 128.
    const engine::Rect2 bar{{1040, 8}, {864, 104}};
    struct Case {
        const char* what;
        Vec2 size;
        Vec2 anchor;
        Vec2 position;
        bool tail_down;
    };
    // For the folded card, above would be 200 - 96 - 66 = 38, inside the bar, so it goes below at
    // 296. The open card at 640 would start at 78, and below it would end at 1202, past the view,
    // so it is pushed down to 128 with its tail still pointing down. The last case keeps 78
    // because its columns, 300 to 700, miss the bar.
    const Case cases[] = {
        {"a plot under the bar: below, clear of it", open, {1400, 150}, {1200, 246}, false},
        {"a plot at the very top: held below the bar", open, {1400, 20}, {1200, 128}, false},
        {"near the right edge under the bar", open, {1880, 200}, {1920 - 400 - 16, 296}, false},
        {"above would meet the bar and the card fits below: below", folded, {1100, 200}, {900, 296}, false},
        {"above would meet the bar, below does not fit: pushed under it", open, {1100, 640}, {900, 128}, true},
        {"above clears the bar: as without one", open, {1100, 700}, {900, 138}, true},
        {"the columns miss the bar: 16 from the top", open, {500, 640}, {300, 78}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = TowerCardModel::place(c.anchor, area, c.size, 1.0, 96.0, bar);
        EXPECT_NEAR(p.position.x, c.position.x, 1e-9);
        EXPECT_NEAR(p.position.y, c.position.y, 1e-9);
        EXPECT_EQ(p.tail_down, c.tail_down);
        EXPECT_EQ(p.pivot, Vec2(p.tail_x, c.tail_down ? c.size.y : 0.0));
        // Checked apart from the expected numbers, so a wrong entry in the table cannot hide an
        // overlap.
        EXPECT_FALSE(engine::Rect2(p.position, c.size).intersects(bar)) << "the card covers the bar";
    }
}

}  // namespace
