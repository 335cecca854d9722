/*
 * Checks an icon that bobs and tosses coins over its picture, by building it in a small scene tree
 * and stepping it one frame at a time. The fixture seeds each icon it makes and keeps a settings
 * service in the same tree, whose motion switch one test turns off and on. The fixture tests call
 * the hover and press hooks directly, then read the coins, timers and scale between frames. The
 * last test works through a menu button in a GUI stage instead, so that focus and a click have to
 * travel through the button to the icon.
 */
#include "game/kit/shop_icon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/sprite.h"
#include "game/camp/camp_art.h"
#include "game/camp/camp_menu_button.h"
#include "game/services/settings_manager.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Vec2;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class ShopIconTest : public ::testing::Test {
protected:
    // The picture is hung before the icon joins the tree, so it is already in place when the icon
    // enters. Its scale of 0.25 is the rest size that later checks build on: hovered, it should
    // settle at 0.25 * 1.05 = 0.2625.
    ShopIcon& make(bool with_picture = true) {
        auto made = std::make_unique<ShopIcon>();
        made->set_seed(11);
        if (with_picture) made->add_child<engine::Sprite>(std::string(ShopIcon::PICTURE)).set_scale({0.25, 0.25});
        ShopIcon& icon = *made;
        tree.root().add_child_node(std::move(made));
        return icon;
    }
    void run(double seconds) {
        // The small tolerance stops rounding in the summed time from adding a frame, so run(0.5)
        // makes 30 steps and run(1.0) makes 60.
        for (double t = 0; t < seconds - 1e-9; t += FRAME) tree.step(FRAME);
    }

    // The order matters: the settings service is built from both the directory and the tree, so
    // they come first. On the way out the tree and its nodes go before the directory does.
    test_support::TempDir temp;
    engine::SceneTree tree;
    SettingsManager& settings = tree.root().add_child<SettingsManager>(engine::UserDir(temp.path()));
};

TEST_F(ShopIconTest, WithoutItsPictureTheIconDoesNothing) {
    ShopIcon& icon = make(false);
    EXPECT_FALSE(icon.animated());
    icon.hover_started();
    icon.pressed_down();
    // Five seconds outlasts the longest idle wait the next test allows, 4.5 s, so a toss that came
    // by itself would have shown.
    run(5.0);
    EXPECT_TRUE(icon.coins().empty());
    EXPECT_FALSE(icon.hovered());
    EXPECT_EQ(icon.child_count(), 0u) << "no coin layer";
    EXPECT_EQ(icon.running_task_count(), 0u);
}

TEST_F(ShopIconTest, HoverTossesTwoAndQuickensThePacePressTossesFiveAndTheCountStopsAtSixteen) {
    ShopIcon& icon = make();
    ASSERT_TRUE(icon.animated());
    ASSERT_NE(icon.picture()->find_node(ShopIcon::COIN_LAYER, false), nullptr);
    EXPECT_GE(icon.next_toss_sec(), 2.0);
    EXPECT_LT(icon.next_toss_sec(), 4.5);

    icon.hover_started();
    EXPECT_EQ(icon.coins().size(), 2u);
    EXPECT_LE(icon.next_toss_sec(), 0.7) << "the next toss comes within the hover pace";
    icon.pressed_down();
    EXPECT_EQ(icon.coins().size(), 7u);
    // No frame has run since the tosses, so these are launch values, and the ranges bound the
    // random draws. Y grows downwards, which makes a negative speed an upward one.
    for (const ShopIcon::Coin& c : icon.coins()) {
        EXPECT_LE(std::abs(c.pos.x - icon.toss_origin.x), icon.toss_spread);
        EXPECT_LE(std::abs(c.pos.y - icon.toss_origin.y), 6.0);
        EXPECT_GE(c.vel.y, -540.0);
        EXPECT_LE(c.vel.y, -420.0);
        EXPECT_GE(c.radius, 15.0);
        EXPECT_LE(c.radius, 21.0);
        EXPECT_GE(std::abs(c.spin_speed), 6.0);
        EXPECT_LE(std::abs(c.spin_speed), 11.0);
        EXPECT_EQ(c.alpha, 1.0);
    }
    // From 7 coins, uncapped presses would reach 27. The count goes 12, then 16, and the last two
    // presses add nothing.
    for (int i = 0; i < 4; ++i) icon.pressed_down();
    EXPECT_EQ(static_cast<int>(icon.coins().size()), ShopIcon::MAX_COINS);

    // Hovered, tosses come fast; never more than sixteen fly.
    for (int i = 0; i < 600; ++i) {
        tree.step(FRAME);
        ASSERT_LE(static_cast<int>(icon.coins().size()), ShopIcon::MAX_COINS);
        // The last press falls at i = 580, which leaves 19 frames for its pop to settle before the
        // scale is checked.
        if (i % 20 == 0) icon.pressed_down();
    }
    EXPECT_NEAR(icon.picture()->scale().x, 0.25 * 1.05, 1e-9) << "back to the hover size after the pops";

    icon.hover_ended();
    EXPECT_GE(icon.next_toss_sec(), 2.0);
    run(0.5);
    EXPECT_NEAR(icon.picture()->scale().x, 0.25, 1e-9);
}

TEST_F(ShopIconTest, CoinsFlyUpFallBackAndFadeBelowTheOrigin) {
    ShopIcon& icon = make();
    icon.pressed_down();
    ASSERT_EQ(icon.coins().size(), 5u);
    double highest = icon.toss_origin.y;
    bool faded_part_way = false;
    for (int i = 0; i < 90; ++i) {
        tree.step(FRAME);
        for (const ShopIcon::Coin& c : icon.coins()) {
            highest = std::min(highest, c.pos.y);
            const double depth = c.pos.y - icon.toss_origin.y;
            // Opaque at or above the origin, then a straight fade: a coin at half of catch_depth
            // has alpha 0.5, and one at the full depth has 0.
            const double expected = depth <= 0 ? 1.0 : std::clamp(1.0 - depth / icon.catch_depth, 0.0, 1.0);
            EXPECT_NEAR(c.alpha, expected, 1e-9);
            // Shows that some coin was seen in mid-fade; without it, coins that vanished on
            // reaching the origin would pass too.
            faded_part_way = faded_part_way || (c.alpha > 0 && c.alpha < 1);
        }
    }
    EXPECT_LT(highest, icon.toss_origin.y - 90) << "they rise well above the pile";
    EXPECT_TRUE(icon.coins().empty()) << "all caught within a second and a half";

    // A coin is drawn as three discs, squeezed by its spin; the glint a little fainter.
    icon.pressed_down();
    engine::RecordingCanvas canvas;
    icon.draw_coins(canvas);
    ASSERT_EQ(canvas.records().size(), 15u);
    // Five coins of three discs give the 15 records, so index 2 is the third disc of the first
    // coin, its glint.
    EXPECT_NEAR(canvas.records()[2].command.vertices.front().a, 0.9, 1e-6);
}

TEST_F(ShopIconTest, MotionOffStandsStillAndMotionOnResumesWhereItStood) {
    ShopIcon& icon = make();
    run(1.0);
    const auto bob = [&] { return icon.picture()->offset().y; };
    // A clock reading of 1.0 would give sin(0.9) * 5, about 3.92.
    EXPECT_NEAR(bob(), std::sin(icon.bob_clock_sec() * 0.9) * 5.0, 1e-9);
    EXPECT_NE(bob(), 0.0);
    icon.hover_started();
    EXPECT_FALSE(icon.coins().empty());
    tree.step(FRAME);

    settings.motion_effects_enabled = false;
    tree.step(FRAME);
    EXPECT_TRUE(icon.coins().empty()) << "the coins go at once";
    EXPECT_EQ(bob(), 0.0);
    EXPECT_EQ(icon.picture()->scale(), Vec2(0.25, 0.25));
    const double clock = icon.bob_clock_sec();
    icon.pressed_down();
    icon.hover_ended();
    icon.hover_started();
    // Read after the hover has ended and started again, so this is the short hover wait, drawn
    // while motion was off.
    const double toss = icon.next_toss_sec();
    run(3.0);
    EXPECT_TRUE(icon.coins().empty());
    EXPECT_EQ(icon.picture()->scale(), Vec2(0.25, 0.25));
    EXPECT_EQ(icon.bob_clock_sec(), clock) << "timers stand still";
    EXPECT_EQ(icon.next_toss_sec(), toss);
    EXPECT_LE(toss, 0.7) << "the hover still brings the next toss near";

    settings.motion_effects_enabled = true;
    tree.step(FRAME);
    // One frame past the stored clock, not three seconds and a frame: the time spent with motion
    // off is not caught up.
    EXPECT_NEAR(icon.bob_clock_sec(), clock + FRAME, 1e-9);
    EXPECT_NE(bob(), 0.0);
    EXPECT_NEAR(icon.next_toss_sec(), toss - FRAME, 1e-9);
}

TEST(ShopIconMedallionTest, TheShopMedallionGivesTheIconItsPictureAndPassesItsHoverFocusAndPress) {
    test_support::GuiStage stage({1920, 1080});
    auto& medallion = stage.screen.add_child<CampMenuButton>("SHOP", camp_art::EMBLEM_SHOP);
    medallion.set_focus_mode(engine::FocusMode::All);
    medallion.set_rect({{100, 900}, {250, 148}});
    stage.tree.step(FRAME);
    auto* icon = dynamic_cast<ShopIcon*>(medallion.badge());
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->animated());
    EXPECT_EQ(icon->picture(), medallion.badge_sprite());

    medallion.grab_focus();
    EXPECT_TRUE(icon->hovered());
    EXPECT_EQ(icon->coins().size(), 2u);
    stage.gui.set_focus(nullptr);
    EXPECT_FALSE(icon->hovered());
    EXPECT_TRUE(test_support::click(stage.gui, medallion.global_rect().center()));
    // Two coins from the focus and five from the press make seven. It is a lower bound because the
    // click's pointer may bring a hover toss as well.
    EXPECT_GE(icon->coins().size(), 7u) << "a press tosses five";
}

}  // namespace
