/*
 * Drives a gold purse widget by changing a level's gold and reading back its digits, floating
 * ticks, coin spin and size. The fixture sets the level's total before the widget exists, so the
 * starting amount is no change and later add_gold calls are what the purse reacts to. Time moves
 * through step(), which lets the tests stop in the middle of a roll. Two tests swap the source,
 * one for a second level and one for a shop's diamonds, and the last test checks the art files
 * without a widget.
 */
#include "game/battle_ui/gold_purse.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/content.h"
#include "engine/ui/button.h"
#include "game/battle_ui/hud_paint.h"
#include "game/battle_ui/support/hud_fixture.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using game::battle_ui::GoldPurse;

namespace {

class GoldPurseTest : public hud_test::HudFixture {
protected:
    // add_gold takes a difference, so the current total is subtracted first: from 100, a start of
    // 150 adds 50. This happens before the purse is built, otherwise the adjustment would show up
    // as a tick.
    GoldPurse& purse(int start = 150) {
        level->add_gold(start - level->gold());
        auto p = std::make_unique<GoldPurse>();
        p->battle = &level->battle;
        p->show_background = false;
        return add(std::move(p));
    }
    // Measures a run of '8' in the purse's own font, so eights(4) is the width of "8888". Expected
    // sizes thus depend on the digit count, not on which digits are shown.
    double eights(int digits) const {
        return game::battle_ui::hud_paint::text_width(engine::Font::default_font(GoldPurse::FONT_SIZE),
                                                      std::string(static_cast<std::size_t>(digits), '8'));
    }
};

TEST_F(GoldPurseTest, StartsAtTheSourcesTotalWithoutARollOrATick) {
    GoldPurse& p = purse(150);
    EXPECT_EQ(p.digits_text(), "150");
    EXPECT_TRUE(p.ticks().empty());
    EXPECT_FALSE(p.rolling());
    EXPECT_EQ(p.spin_boost(), 0.0);
}

TEST_F(GoldPurseTest, EachNewTotalAddsASignedTick) {
    GoldPurse& p = purse(150);
    struct Case {
        int delta;
        const char* tick;  // nullptr: no tick
        bool gain;
    };
    // All cases run on one purse without a step, so no tick expires: the total goes 150, 100, 175,
    // 175, 176 and the tick count 1, 2, 2, 3.
    const Case cases[] = {{-50, "-50", false}, {+75, "+75", true}, {0, nullptr, false}, {+1, "+1", true}};
    std::size_t expected_ticks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // When the zero case runs, the boost is already raised by the +75 before it, so it is
        // compared with this earlier reading and not with 0.
        const double boost_before = p.spin_boost();
        level->add_gold(c.delta);
        if (!c.tick) {
            EXPECT_EQ(p.ticks().size(), expected_ticks) << "an equal total adds no tick";
            EXPECT_EQ(p.spin_boost(), boost_before) << "and does not spin the coin";
            continue;
        }
        // An ASSERT, because back() below would be undefined on an empty list.
        ASSERT_EQ(p.ticks().size(), ++expected_ticks);
        EXPECT_EQ(p.ticks().back().text, c.tick);
        EXPECT_EQ(p.ticks().back().color, c.gain ? GoldPurse::GAIN : GoldPurse::LOSS);
        EXPECT_LE(std::abs(p.ticks().back().drift), 10.0);
        // Equal to one SPIN_BOOST even after several changes in a row: a change sets the boost and
        // does not add to it.
        EXPECT_EQ(p.spin_boost(), GoldPurse::SPIN_BOOST);
    }
}

TEST_F(GoldPurseTest, SevenQuickChangesLeaveTheSixNewestTicks) {
    GoldPurse& p = purse(100);
    // The deltas 1 to 7 would make "+1" to "+7"; with room for six, "+1" is the one dropped from
    // the front.
    for (int i = 1; i <= 7; ++i) level->add_gold(i);
    ASSERT_EQ(p.ticks().size(), GoldPurse::MAX_TICKS);
    EXPECT_EQ(p.ticks().front().text, "+2");
    EXPECT_EQ(p.ticks().back().text, "+7");
}

TEST_F(GoldPurseTest, RollAndTicksFollowTheBattleClock) {
    for (double speed : {1.0, 2.0}) {
        SCOPED_TRACE(speed);
        tree.set_time_scale(speed);
        GoldPurse& p = purse(150);
        level->add_gold(-50);
        // A roll lasts 0.35 s of battle time, so at double speed it takes 0.175 s of the time
        // passed to step().
        const double real_roll = 0.35 / speed;
        // At half time the ease-out has covered 1 - 0.5 * 0.5 = 0.75 of the 50 gold, which puts
        // the value near 112.5, under the 115 limit checked below.
        step(real_roll / 2);
        EXPECT_LT(p.shown_value(), 150.0);
        EXPECT_GT(p.shown_value(), 100.0);
        // Quadratic ease-out: past three quarters of the way at half the time.
        EXPECT_LT(p.shown_value(), 150.0 - 0.7 * 50);
        // The extra microsecond carries the roll past its end despite rounding.
        step(real_roll / 2 + 1e-6);
        EXPECT_EQ(p.digits_text(), "100");
        EXPECT_FALSE(p.rolling());
        EXPECT_EQ(p.ticks().size(), 1u);
        // Brings the total to 0.8 / speed plus that microsecond, just beyond the tick's life.
        step(0.8 / speed - real_roll);
        EXPECT_TRUE(p.ticks().empty()) << "the tick lives 0.8 s of battle time";
        // The old purse has to be gone before the next pass changes the same level's gold.
        p.queue_free();
        step();
    }
}

TEST_F(GoldPurseTest, ANewTotalMidRollRestartsFromTheShownValue) {
    GoldPurse& p = purse(100);
    level->add_gold(100);
    step(0.1);
    const double midway = p.shown_value();
    ASSERT_GT(midway, 100.0);
    ASSERT_LT(midway, 200.0);
    level->add_gold(-150);  // 50
    // Long enough to start the new roll, short enough to move it by far less than the tolerance of
    // 1. A restart from the old target would read about 200 here, not about 149.
    step(1e-4);
    EXPECT_NEAR(p.shown_value(), midway, 1.0) << "no jump back to the last target";
    EXPECT_TRUE(p.rolling());
    // The restarted roll gets a full 0.35 s of its own.
    step(0.35);
    EXPECT_EQ(p.digits_text(), "50");
}

TEST_F(GoldPurseTest, PillKeepsFourDigitsAndWidensForMore) {
    GoldPurse& p = purse(0);
    const double four = GoldPurse::pill_width_for(eights(4));
    EXPECT_DOUBLE_EQ(p.size().x, four);
    EXPECT_DOUBLE_EQ(p.size().y, 72.0);
    struct Case {
        int total;
        int digits;
    };
    // The order matters: 9999 after 123456 shows that the pill shrinks again, and 7 shows that it
    // stops at the width of four digits.
    for (const Case c : {Case{9999, 4}, Case{99999, 5}, Case{123456, 6}, Case{9999, 4}, Case{7, 4}}) {
        SCOPED_TRACE(c.total);
        level->add_gold(c.total - level->gold());
        step();
        EXPECT_DOUBLE_EQ(p.size().x, GoldPurse::pill_width_for(eights(c.digits)));
    }
}

TEST_F(GoldPurseTest, ShardBattleKeepsTheNumber) {
    level->add_gold(240 - level->gold());
    // The Maelstrom's purse reads the same source fields; only its icon differs.
    hud_test::FakeLevel shards_level(240, true);
    auto p = std::make_unique<GoldPurse>();
    p->battle = &shards_level.battle;
    GoldPurse& purse_ref = add(std::move(p));
    EXPECT_EQ(purse_ref.digits_text(), "240");
    // Just this level gains gold while the fixture's own stays at 240, so reading 300 proves that
    // the purse follows the battle it was given.
    shards_level.add_gold(60);
    step(0.4);
    EXPECT_EQ(purse_ref.digits_text(), "300");
}

TEST_F(GoldPurseTest, WithoutASourceItWarnsAndFollowsTheDiamonds) {
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    game::ProfileManager profiles{dir};
    auto& shop = tree.root().add_child<game::ShopManager>(profiles, dir, game::ShopFeatures{});
    shop.load_game();
    shop.state.diamonds = 40;
    // Capturing starts before the purse is added, since the warning is expected as a result of
    // adding it.
    engine::log::Capture log;
    auto diamonds = std::make_unique<GoldPurse>();
    diamonds->shop = shop;
    GoldPurse& p = add(std::move(diamonds));
    EXPECT_EQ(log.count("GoldPurse: without a battle there is no gold to show; showing diamonds."), 1u);
    EXPECT_TRUE(p.show_diamonds);
    EXPECT_EQ(p.digits_text(), "40");
    // The stored count is updated before the signal goes out, so state and signal agree on 65 when
    // the purse hears of it.
    shop.state.diamonds = 65;
    shop.diamonds_changed.emit(65);
    step(0.4);
    EXPECT_EQ(p.digits_text(), "65");
    EXPECT_EQ(p.ticks().back().text, "+25");
}

TEST_F(GoldPurseTest, OnlyAPressActionMakesAPressArea) {
    GoldPurse& plain = purse(10);
    EXPECT_EQ(plain.find_node("PurseButton", false), nullptr);
    EXPECT_EQ(plain.mouse_filter(), engine::MouseFilter::Ignore) << "clicks reach what lies under the purse";

    int presses = 0;
    auto banner = std::make_unique<GoldPurse>("DiamondPurse");
    banner->show_diamonds = true;
    banner->banner = true;
    banner->press_hint = "Get diamonds";
    banner->on_pressed = [&] { ++presses; };
    GoldPurse& b = add(std::move(banner));
    b.set_position({600, 300});
    step();
    EXPECT_DOUBLE_EQ(b.size().y, GoldPurse::BANNER_HEIGHT);
    auto* area = b.find<engine::Button>("PurseButton", false);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->tooltip_text(), "Get diamonds");
    // A mouse target alone: it takes no keyboard focus away from other controls.
    EXPECT_EQ(area->focus_mode(), engine::FocusMode::None);
    EXPECT_EQ(area->get_meta("sfx"), "crystal");
    EXPECT_TRUE(test_support::click(gui, b.global_rect().center()));
    EXPECT_EQ(presses, 1);
}

}  // namespace

namespace {

// Needs no scene tree, just the content lookup; the ASSERT guards the dereference of a path that
// was not found.
TEST(GoldPurseContentTest, ItsPicturesArePackaged) {
    const engine::Content content;
    for (std::string_view path : {GoldPurse::SHARD_ART, GoldPurse::BANNER_ART}) {
        SCOPED_TRACE(path);
        const auto where = content.resolve(path);
        ASSERT_TRUE(where);
        EXPECT_EQ(where->source, engine::Content::Location::Source::Generated);
    }
}

}  // namespace
