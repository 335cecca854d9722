/*
 * Checks that the status bar draws its dividers in front of the hearts and the purse but not in
 * front of other children such as the wave label.
 */
#include "game/battle_ui/battle_status_bar.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/battle_ui/gold_purse.h"
#include "game/battle_ui/lives_meter.h"
#include "game/battle_ui/support/hud_fixture.h"

using game::battle_ui::BattleStatusBar;

namespace {

class BattleStatusBarTest : public hud_test::HudFixture {};

TEST_F(BattleStatusBarTest, DividersStandBeforeTheHeartsAndThePurse) {
    auto made = std::make_unique<BattleStatusBar>();
    // Dividers stand in the middle of the gap, so a separation of 16 puts them 8 left of their
    // item: an item at x = 200 would have its divider at 192.
    made->add_theme_constant_override("separation", 16);
    BattleStatusBar& bar = add(std::move(made));
    EXPECT_EQ(bar.name(), "Hud");
    EXPECT_EQ(bar.mouse_filter(), engine::MouseFilter::Ignore);
    bar.add_child<engine::Label>("WAVE 1 / 3", "WavePlate");
    step();
    EXPECT_TRUE(bar.dividers().empty()) << "only the hearts and the purse get one";

    auto& lives = bar.add_child<game::battle_ui::LivesMeter>();
    lives.setup(10, 10);
    auto purse = std::make_unique<game::battle_ui::GoldPurse>();
    purse->battle = &level->battle;
    purse->show_background = false;
    auto& gold = static_cast<game::battle_ui::GoldPurse&>(bar.add_child_node(std::move(purse)));
    // Positions are read after a frame, once the bar has laid out its new children.
    step();
    const auto dividers = bar.dividers();
    ASSERT_EQ(dividers.size(), 2u);
    EXPECT_DOUBLE_EQ(dividers[0].x, lives.position().x - 8);
    EXPECT_DOUBLE_EQ(dividers[1].x, gold.position().x - 8);
    EXPECT_DOUBLE_EQ(dividers[1].top, 16.0);
    EXPECT_DOUBLE_EQ(dividers[1].bottom, bar.size().y - 16.0);
    EXPECT_GT(dividers[1].x, dividers[0].x);
}

}  // namespace
