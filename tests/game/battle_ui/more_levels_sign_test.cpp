// The more-levels sign: on the camp map it shows only while the view's centre lies over
// its zone, until the player closes it; without a map it stays as its owner made it.
#include "game/battle_ui/more_levels_sign.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "support/gui_fixture.h"

using game::MoreLevelsSign;

namespace {

struct MoreLevelsSignTest : test_support::GuiFixture {
    MoreLevelsSignTest() : GuiFixture({1920, 1080}) {}
};

TEST_F(MoreLevelsSignTest, OnTheMapItFollowsTheViewOverItsZoneUntilClosed) {
    // A map view as wide as the screen; the zone panel scrolls under it.
    auto& view = screen.add_child<engine::Control>("MapView");
    view.set_rect({{0, 0}, {1920, 1080}});
    auto& zone = view.add_child<engine::Control>("Zone10");
    zone.set_rect({{0, 0}, {1600, 1080}});
    auto& sign = screen.add_child<MoreLevelsSign>();
    sign.set_map(&zone, &view);
    tree.step(1.0 / 60);
    EXPECT_EQ(sign.custom_minimum_size(), (engine::Vec2{680, 120}));
    EXPECT_EQ(sign.caption_label()->text(), "MORE LEVELS COMING!");

    const struct {
        double zone_left;
        bool shown;
    } steps[] = {{0, true}, {961, false}, {960, true}, {-640, false}, {-639, true}};
    for (const auto& s : steps) {
        zone.set_position({s.zone_left, 0});
        tree.step(1.0 / 60);
        EXPECT_EQ(sign.visible(), s.shown) << "zone from " << s.zone_left;
    }
    zone.hide();
    tree.step(1.0 / 60);
    EXPECT_FALSE(sign.visible()) << "a hidden zone hides its sign";
    zone.show();
    tree.step(1.0 / 60);
    ASSERT_TRUE(sign.visible());

    sign.close_button()->pressed.emit();
    EXPECT_TRUE(sign.dismissed());
    tree.step(1.0 / 60);
    EXPECT_FALSE(sign.visible()) << "closed for the rest of its life";
}

TEST_F(MoreLevelsSignTest, WithoutAMapItStaysAsMadeAndAMultiLineCaptionIsSmaller) {
    auto& sign = screen.add_child<MoreLevelsSign>();
    tree.step(1.0 / 60);
    EXPECT_TRUE(sign.visible());
    EXPECT_EQ(sign.caption_label()->theme_font_size(), 32);
    auto made = std::make_unique<MoreLevelsSign>();
    made->caption = "MORE LEVELS\nCOMING!";  // set before it enters
    auto& two_lines = dynamic_cast<MoreLevelsSign&>(screen.add_child_node(std::move(made)));
    tree.step(1.0 / 60);
    EXPECT_EQ(two_lines.caption_label()->theme_font_size(), 25);
    EXPECT_EQ(two_lines.close_button()->tooltip_text(), "Close more levels announcement");
}

}  // namespace
