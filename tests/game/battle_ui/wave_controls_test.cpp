// The start-wave face, the AUTO toggle and the speed toggle.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/battle_ui/auto_wave_button.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/battle_ui/battle_speed_button.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/battle_ui/support/hud_fixture.h"
#include "game/services/settings_manager.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using engine::Side;
using engine::Vec2;
using game::battle_ui::AutoWaveToggle;
using game::battle_ui::BattleSpeedButton;
using game::battle_ui::StartWaveButton;

namespace {

// Checks the battle HUD's wave controls in two ways: static text, colour and dial helpers are
// called with plain numbers, and live controls are put in a HUD and pressed through the gui. The
// fixture gives the live tests a settings manager that keeps its data in a temporary directory.
// They also use the scene tree's time scale, which the speed toggle changes and must give back
// when it leaves. Control fields such as the settings pointer or the highest speed are filled in
// before the control joins the HUD.
TEST(StartWaveButtonTest, CountdownTextsAndDial) {
    struct Case {
        int wave, total;
        double seconds, duration;
        const char* progress;
        const char* tooltip;
        int shown;
    };
    const Case cases[] = {
        {1, 3, 15.0, 15.0, "WAVE 01 / 03", "Start wave 1 of 3 now (automatically in 15s)", 15},
        {2, 3, 2.4, 60.0, "WAVE 02 / 03", "Start wave 2 of 3 now (automatically in 3s)", 3},
        {3, 12, 3.5, 60.0, "WAVE 03 / 12", "Start wave 3 of 12 now (automatically in 4s)", 4},
        {7, 0, 0.01, 2.0, "WAVE 07  \u00b7  ENDLESS", "Start wave 7 now (automatically in 1s)", 1},
        {41, 0, -0.5, 2.0, "WAVE 41  \u00b7  ENDLESS", "Start wave 41 now (automatically in 0s)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip);
        // Wave and total are padded to two digits, and a total of 0 selects the endless wording
        // instead of a count.
        EXPECT_EQ(StartWaveButton::progress_text(c.wave, c.total), c.progress);
        EXPECT_EQ(StartWaveButton::tooltip_for(c.wave, c.total, c.seconds), c.tooltip);
        // Part seconds round up, so 2.4 shows 3 and 0.01 still shows 1. A time already past, -0.5,
        // shows 0 and not a negative number.
        EXPECT_EQ(StartWaveButton::shown_seconds(c.seconds), c.shown);
    }
    EXPECT_EQ(StartWaveButton::arc_colour(2.4), StartWaveButton::ARC_URGENT);
    // The switch from urgent to calm lies somewhere between 2.4 and 3.5 seconds; these two checks
    // do not pin the exact point.
    EXPECT_EQ(StartWaveButton::arc_colour(3.5), StartWaveButton::ARC_CALM);
    EXPECT_DOUBLE_EQ(StartWaveButton::dial_fraction(15, 15), 1.0);
    // More time left than the duration is capped at a full dial: 30 / 15 would otherwise give 2.
    EXPECT_DOUBLE_EQ(StartWaveButton::dial_fraction(30, 15), 1.0);
    EXPECT_DOUBLE_EQ(StartWaveButton::dial_fraction(0, 15), 0.0);
    EXPECT_DOUBLE_EQ(StartWaveButton::dial_fraction(0.005, 0.0), 0.5) << "the divisor is at least 0.01";
}

class WaveControlsTest : public hud_test::HudFixture {
protected:
    WaveControlsTest() { settings = &tree.root().add_child<game::SettingsManager>(engine::UserDir{tmp.path()}); }
    // An AUTO toggle with the fixture's settings, in the HUD.
    AutoWaveToggle& add_toggle() {
        auto toggle = std::make_unique<AutoWaveToggle>();
        // The pointer is set while the toggle is still outside the tree, so the toggle can show
        // the saved value as soon as it is added.
        toggle->settings = settings;
        return add(std::move(toggle));
    }
    test_support::TempDir tmp;
    game::SettingsManager* settings = nullptr;
};

TEST_F(WaveControlsTest, FaceTakesOverTheStagesButton) {
    auto& button = hud->add_child<engine::Button>("Start", "StartWaveButton");
    // A scale other than 1 is set on purpose, so the later check proves that install resets it.
    button.set_scale({0.5, 0.5});
    int starts = 0;
    button.pressed.connect([&] { ++starts; });
    StartWaveButton& face = StartWaveButton::install(button);
    // 14.2 seconds rounds up, which is why the tooltip below says 15s.
    face.update_countdown(1, 3, 14.2, 15.0);
    step();
    EXPECT_EQ(face.parent(), &button);
    EXPECT_EQ(button.text(), "");
    EXPECT_EQ(button.scale(), Vec2(1, 1));
    // The rectangle runs from x 1250 to 1710 and from y 944 to 1056, leaving 24 px below it on a
    // 1080 px high screen.
    EXPECT_EQ(button.rect(), engine::Rect2({1920 - 670, 1080 - 136}, {460, 112}));
    EXPECT_EQ(face.size(), Vec2(460, 112));
    EXPECT_EQ(button.tooltip_text(), "Start wave 1 of 3 now (automatically in 15s)");
    EXPECT_EQ(face.mouse_filter(), engine::MouseFilter::Ignore) << "the press reaches the button";
    EXPECT_TRUE(test_support::click(gui, button.global_rect().center()));
    EXPECT_EQ(starts, 1);
}

TEST_F(WaveControlsTest, SpeedToggleSteps) {
    struct Case {
        int max_speed;
        std::vector<int> speeds;
        std::vector<const char*> tooltips;
    };
    // Each list of speeds goes past the highest one, so the wrap back to 1 and the step after it
    // are both covered.
    const Case cases[] = {
        {2,
         {2, 1, 2},
         {"Speed: 2\u00d7 \u2014 return to normal speed", "Speed: 1\u00d7 \u2014 speed up to 2\u00d7",
          "Speed: 2\u00d7 \u2014 return to normal speed"}},
        {3,
         {2, 3, 1, 2},
         {"Speed: 2\u00d7 \u2014 speed up to 3\u00d7", "Speed: 3\u00d7 \u2014 return to normal speed",
          "Speed: 1\u00d7 \u2014 speed up to 2\u00d7", "Speed: 2\u00d7 \u2014 speed up to 3\u00d7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_speed);
        auto made = std::make_unique<BattleSpeedButton>();
        made->max_speed = c.max_speed;
        BattleSpeedButton& speed = add(std::move(made));
        EXPECT_EQ(speed.speed(), 1);
        EXPECT_EQ(speed.text(), "\u25b6  1\u00d7");
        EXPECT_EQ(tree.time_scale(), 1.0);
        // This spans x 1726 to 1896 and ends at y 1056, so it shares the start button's bottom
        // edge and stands 16 px to its right.
        EXPECT_EQ(speed.rect(), engine::Rect2({1920 - 194, 1080 - 104}, {170, 80}));
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            // Half the presses are clicks, half the F key's flip of the pressed state.
            if (i % 2 == 0)
                ASSERT_TRUE(test_support::click(gui, speed.global_rect().center()));
            else
                speed.set_pressed(!speed.is_pressed());
            EXPECT_EQ(speed.speed(), c.speeds[i]);
            // Pressed means faster than normal, whatever the flip left behind. With a maximum of
            // 3, the second press sets the state to false while stepping from 2 to 3, yet the
            // button must end up pressed.
            EXPECT_EQ(speed.is_pressed(), c.speeds[i] > 1);
            EXPECT_EQ(speed.tooltip_text(), c.tooltips[i]);
            EXPECT_EQ(speed.text(), BattleSpeedButton::caption_for(c.speeds[i]));
            EXPECT_EQ(tree.time_scale(), static_cast<double>(c.speeds[i]));
        }
        // The removal is queued, so a step has to pass before the time scale is read. The next
        // case also expects to start from 1.
        speed.queue_free();
        step();
        EXPECT_EQ(tree.time_scale(), 1.0) << "leaving the battle restores the normal speed";
    }
}

TEST_F(WaveControlsTest, AutoToggleStoresTheSettingAndAnnouncesIt) {
    settings->auto_start_waves = true;
    AutoWaveToggle& toggle = add_toggle();
    EXPECT_TRUE(toggle.button().is_pressed()) << "it shows the saved setting";
    EXPECT_EQ(toggle.button().tooltip_text(), AutoWaveToggle::TIP_ON);
    std::vector<bool> heard;
    toggle.auto_changed.connect([&](bool on) {
        EXPECT_EQ(settings->auto_start_waves, on) << "stored before the signal";
        heard.push_back(on);
    });
    ASSERT_TRUE(test_support::click(gui, toggle.global_rect().center()));
    ASSERT_TRUE(test_support::click(gui, toggle.global_rect().center()));
    // The setting starts on, so the first click reports false and the second true, one signal for
    // each click.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(toggle.button().tooltip_text(), AutoWaveToggle::TIP_ON);
}

TEST_F(WaveControlsTest, AutoTogglePlacement) {
    AutoWaveToggle& toggle = add_toggle();
    EXPECT_EQ(toggle.offsets(), AutoWaveToggle::DOCKED);
    EXPECT_EQ(toggle.size(), AutoWaveToggle::MIN_SIZE);
    // The first placement jumps, even straight to the compact spot.
    toggle.set_compact(true);
    EXPECT_FALSE(toggle.sliding());
    EXPECT_EQ(toggle.offsets(), AutoWaveToggle::COMPACT);
    toggle.set_compact(true);
    EXPECT_FALSE(toggle.sliding()) << "the same spot again does nothing";
    // Later moves slide in real time: the battle speed does not hurry them.
    tree.set_time_scale(3.0);
    toggle.set_compact(false);
    EXPECT_TRUE(toggle.sliding());
    // On a clock scaled by 3 this step would count as 0.36 s, and the slide, which is over by
    // 0.241 s below, would already have ended.
    step(0.12);
    const Vec2 midway = toggle.offsets();
    EXPECT_LT(midway.x, AutoWaveToggle::COMPACT.x);
    EXPECT_GT(midway.x, AutoWaveToggle::DOCKED.x);
    // An ease-out covers most of the way early: a cubic one has done 1 - 0.5 * 0.5 * 0.5 = 0.875
    // of it at half time.
    EXPECT_LT(midway.x, (AutoWaveToggle::COMPACT.x + AutoWaveToggle::DOCKED.x) / 2) << "cubic ease-out: past half";
    step(0.121);
    EXPECT_FALSE(toggle.sliding());
    EXPECT_EQ(toggle.offsets(), AutoWaveToggle::DOCKED);
    // Without motion effects every move jumps.
    settings->motion_effects_enabled = false;
    toggle.set_compact(true);
    EXPECT_FALSE(toggle.sliding());
    EXPECT_EQ(toggle.offsets(), AutoWaveToggle::COMPACT);
}

}  // namespace
