/*
 * Checks the swing of a price tag: a breeze clock and a spring that move with each tree step, and
 * the kick that highlighting gives. Tags are hung in a tree beside a settings service, whose
 * motion switch can stop the swing. Time passes only through step(), so the tests decide exactly
 * how many frames a tag sees.
 */
#include "game/shop/merchant_price_tag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_tree.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class MerchantPriceTagTest : public ::testing::Test {
protected:
    // Price and position are set before the tag enters the tree, because the breeze clock's start
    // is worked out from both.
    MerchantPriceTag& hang(int price, double x = 0.0) {
        auto made = std::make_unique<MerchantPriceTag>();
        made->set_price(price);
        made->set_position({x, 0});
        return dynamic_cast<MerchantPriceTag&>(tree.root().add_child_node(std::move(made)));
    }

    test_support::TempDir temp;
    engine::SceneTree tree;
    // The initializer uses both the tree and the temporary folder, so those two must be declared
    // above it.
    SettingsManager& settings = tree.root().add_child<SettingsManager>(engine::UserDir(temp.path()));
};

TEST_F(MerchantPriceTagTest, TheBreezeClockStartsByPriceAndPlaceSoNeighboursSwingOutOfStep) {
    // The clocks start at 350 * 0.037 = 12.95 for this tag and at 1.85 + 200 * 0.013 = 4.45 for
    // the next, so the same breeze finds them at different points.
    const MerchantPriceTag& a = hang(350, 0);
    const MerchantPriceTag& b = hang(50, 200);
    EXPECT_DOUBLE_EQ(a.breeze_clock_sec(), 350 * 0.037);
    EXPECT_DOUBLE_EQ(b.breeze_clock_sec(), 50 * 0.037 + 200 * 0.013);
    for (int i = 0; i < 90; ++i) tree.step(FRAME);
    EXPECT_NE(a.angle(), 0.0);
    EXPECT_NE(a.angle(), b.angle());
}

TEST_F(MerchantPriceTagTest, ASwingNeverPassesATenthOfARadianWhateverTheKicks) {
    MerchantPriceTag& tag = hang(150);
    double widest = 0.0;
    // The highlight turns on at each even frame, which gives 200 kicks, enough to drive the tag
    // against its stop.
    for (int i = 0; i < 400; ++i) {
        tag.set_highlighted(i % 2 == 0);
        tree.step(FRAME);
        widest = std::max(widest, std::abs(tag.angle()));
        ASSERT_LE(std::abs(tag.angle()), MerchantPriceTag::MAX_ANGLE);
    }
    EXPECT_DOUBLE_EQ(widest, MerchantPriceTag::MAX_ANGLE) << "the kicks do reach the stop";

    // Only turning on kicks.
    tag.set_highlighted(false);
    // No frame is stepped from here on, so any change in velocity comes from set_highlighted()
    // itself.
    const double before = tag.velocity();
    tag.set_highlighted(true);
    EXPECT_DOUBLE_EQ(tag.velocity(), before + MerchantPriceTag::KICK);
    tag.set_highlighted(true);
    EXPECT_DOUBLE_EQ(tag.velocity(), before + MerchantPriceTag::KICK);
    tag.set_highlighted(false);
    EXPECT_DOUBLE_EQ(tag.velocity(), before + MerchantPriceTag::KICK);
}

TEST_F(MerchantPriceTagTest, ALongFrameMovesTheSpringNoFurtherThanOneCappedStep) {
    MerchantPriceTag& tag = hang(200);
    // The twin has the same price and place but its own tree, so one tag can get a half-second
    // frame and the other exactly the cap.
    engine::SceneTree other;
    auto made = std::make_unique<MerchantPriceTag>();
    made->set_price(200);
    auto& twin = dynamic_cast<MerchantPriceTag&>(other.root().add_child_node(std::move(made)));
    tag.set_highlighted(true);
    twin.set_highlighted(true);
    ASSERT_DOUBLE_EQ(twin.velocity(), tag.velocity());
    tree.step(0.5);
    other.step(MerchantPriceTag::MAX_STEP_SEC);
    // Taking off the starting value, 200 * 0.037 = 7.4, leaves the time the clock really moved.
    EXPECT_NEAR(tag.breeze_clock_sec() - 200 * 0.037, MerchantPriceTag::MAX_STEP_SEC, 1e-12);
    EXPECT_DOUBLE_EQ(tag.angle(), twin.angle());
    EXPECT_DOUBLE_EQ(tag.velocity(), twin.velocity());
}

TEST_F(MerchantPriceTagTest, WithMotionOffTheTagHangsStraightAndStillRedrawsAndAHiddenTagRests) {
    MerchantPriceTag& tag = hang(50);
    tag.set_highlighted(true);
    for (int i = 0; i < 10; ++i) tree.step(FRAME);
    ASSERT_NE(tag.angle(), 0.0);
    settings.motion_effects_enabled = false;
    const auto drawn = tag.redraw_serial();
    tree.step(FRAME);
    EXPECT_EQ(tag.angle(), 0.0);
    EXPECT_EQ(tag.velocity(), 0.0);
    EXPECT_GT(tag.redraw_serial(), drawn);

    settings.motion_effects_enabled = true;
    tree.step(FRAME);
    // The tag is still highlighted, but that gives no new kick, so one frame from rest can hardly
    // move it.
    EXPECT_LT(std::abs(tag.angle()), 0.001) << "the swing starts again from rest";

    // A hidden tag must freeze its clock and angle as well as its drawing, which is why all three
    // are compared exactly.
    tag.hide();
    const double clock = tag.breeze_clock_sec(), angle = tag.angle();
    const auto hidden = tag.redraw_serial();
    for (int i = 0; i < 30; ++i) tree.step(FRAME);
    EXPECT_EQ(tag.breeze_clock_sec(), clock);
    EXPECT_EQ(tag.angle(), angle);
    EXPECT_EQ(tag.redraw_serial(), hidden);
}

}  // namespace
