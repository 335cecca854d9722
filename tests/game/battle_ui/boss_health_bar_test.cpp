/*
 * Checks how the boss bar follows the boss handed to track(): its title, the status and health
 * line, and when it hides. The tests change the boss's fields directly and then step a frame, as
 * the bar takes over the figures while processing. The boss itself is kept from processing, so
 * nothing but the test moves its numbers.
 */
#include "game/battle_ui/boss_health_bar.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/support/hud_fixture.h"

using game::ZoneBoss;
using game::battle_ui::BossHealthBar;

namespace {

class BossHealthBarTest : public hud_test::HudFixture {
protected:
    // A boss that only carries its figures: it stands still in the battle.
    ZoneBoss& boss(int index = 0) {
        auto& b = level->add_child<ZoneBoss>("Boss");
        // Without this the boss would run its own logic during step() and could change the health
        // and status the tests set.
        b.set_process_mode(engine::ProcessMode::Disabled);
        b.boss_index = index;
        b.max_health = 1200.0;
        b.current_health = 1200.0;
        b.status_text = "Approaching";
        return b;
    }
    BossHealthBar& bar() { return add(std::make_unique<BossHealthBar>()); }
};

TEST_F(BossHealthBarTest, HiddenUntilItTracksThenFollowsTheBoss) {
    BossHealthBar& b = bar();
    EXPECT_FALSE(b.visible());
    // Centred on x = 960: the left edge lies 460, half the width of 920, before it.
    EXPECT_EQ(b.rect(), engine::Rect2({960 - 460, 100}, {920, 135}));
    ZoneBoss& hart = boss(0);
    b.track(hart);
    EXPECT_TRUE(b.visible());
    EXPECT_EQ(b.title_label().text(), "Grimwood Frontier  \u00b7  The Thorn-Crowned Hart");
    EXPECT_EQ(b.detail_label().text(), "Approaching  \u00b7  1200 / 1200");
    hart.current_health = 455.2;
    hart.status_text = "Thorn Rush";
    // The label rounds 455.2 up to 456, so a boss with a sliver of health never reads 0, while the
    // bar keeps the exact value.
    step();
    EXPECT_EQ(b.detail_label().text(), "Thorn Rush  \u00b7  456 / 1200") << "rounded up";
    EXPECT_DOUBLE_EQ(b.health().value(), 455.2);
    // A running freeze replaces the status in the label but leaves status_text alone, so "Thorn
    // Rush" returns once the time is back to zero.
    hart.freeze_time_left = 2.0;
    step();
    EXPECT_EQ(b.detail_label().text(), "Frozen  \u00b7  456 / 1200");
    hart.freeze_time_left = 0.0;
    hart.current_health = -30;
    step();
    EXPECT_EQ(b.detail_label().text(), "Thorn Rush  \u00b7  0 / 1200");
    EXPECT_DOUBLE_EQ(b.health().value(), 0.0);
}

TEST_F(BossHealthBarTest, AHeraldIsTitledByItsHeraldTitle) {
    BossHealthBar& b = bar();
    ZoneBoss& herald = boss(8);
    // The herald title stands in for the region in the first half; the boss's own name still
    // follows it.
    herald.set_meta("rift_title", "Herald of the Deep");
    b.track(herald);
    EXPECT_EQ(b.title_label().text(), "Herald of the Deep  \u00b7  The Starless Leviathan");
}

TEST_F(BossHealthBarTest, AResolvedOrFreedBossHidesTheBarByTheNextFrame) {
    BossHealthBar& b = bar();
    ZoneBoss& first = boss(0);
    b.track(first);
    first.resolved = true;
    step();
    EXPECT_FALSE(b.visible());

    // The next boss shows it anew; freeing that one hides it without a dangling read.
    ZoneBoss& second = boss(1);
    b.track(second);
    EXPECT_TRUE(b.visible());
    // The node is removed during a frame, so a second step gives the bar a frame in which the boss
    // is already gone.
    second.queue_free();
    step();
    step();
    EXPECT_EQ(b.boss(), nullptr);
    EXPECT_FALSE(b.visible());
}

TEST_F(BossHealthBarTest, StandsStillWhilePaused) {
    BossHealthBar& b = bar();
    ZoneBoss& hart = boss(0);
    b.track(hart);
    // The pause lasts as long as this hold does. The health set meanwhile shows up on the first
    // frame after the release.
    engine::PauseHold hold = tree.hold_pause();
    hart.current_health = 600;
    step();
    EXPECT_EQ(b.detail_label().text(), "Approaching  \u00b7  1200 / 1200");
    hold.release();
    step();
    EXPECT_EQ(b.detail_label().text(), "Approaching  \u00b7  600 / 1200");
}

}  // namespace
