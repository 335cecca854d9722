// The dock's medallions and the campfire medallion under the pointer and the keyboard: the
// plate's warmth, the emblem's rise and dip, motion effects off, the caption as the only
// text, the settings gear and the back medallion's glint.
#include "game/camp/camp_menu_button.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/render/sprite.h"
#include "engine/ui/box_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "game/camp/camp_dock.h"
#include "game/camp/campfire_button.h"
#include "game/camp/spinning_sprite.h"
#include "game/kit/back_button.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Vec2;

namespace {

// Waits below are frame counts at this step: 15 frames are 0.25 s, longer than the 0.2 s a plate
// takes to warm, while 5 are about 0.083 s and catch it partway.
constexpr double FRAME = 1.0 / 60.0;

// Builds the dock's row by hand, without the camp map. Members are initialised in the order they
// are declared and destroyed in reverse, so the temp folder exists before the settings node that
// is given its path, and it outlives the tree with all its nodes.
class CampMenuButtonTest : public ::testing::Test {
protected:
    // The buttons come from DOCK, the same table the last loop of the first test walks. The
    // closing frame runs before any test reads a size or position.
    CampMenuButtonTest() {
        gui.attach_input_router(&router);
        gui.set_viewport_size({1920, 1080});
        row.set_rect({100, 902, 1788, 148});
        row.add_theme_constant_override("separation", 14);
        for (const DockEntry& entry : DOCK) {
            auto& b = row.add_child<CampMenuButton>(std::string(entry.caption), entry.emblem);
            // The name is the key that button() searches by, so it has to come from the same
            // function the tests use for their lookups.
            b.set_name(dock_button_name(entry.caption));
            b.set_focus_mode(engine::FocusMode::All);
        }
        frames(1);
    }
    // The name must be one the constructor gave out, since the result is dereferenced without a
    // check.
    CampMenuButton& button(const char* name) { return *row.find<CampMenuButton>(name, false); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    // Moving the pointer also spends a frame, so warming has already begun when this returns:
    // hover() followed by frames(5) is six frames, or 0.1 s.
    void hover(Vec2 at) {
        tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, Vec2{}));
        tree.step(FRAME);
    }
    // The badge's offset inside its button: 0 is at rest, negative is raised and positive is
    // lowered, as y grows downward.
    double badge_top(CampMenuButton& b) { return b.badge()->position().y; }

    test_support::TempDir temp;
    engine::SceneTree tree;
    // The settings are a node in the same tree as the buttons, and tests flip
    // motion_effects_enabled on it while the buttons are live.
    SettingsManager& settings = tree.root().add_child<SettingsManager>(engine::UserDir(temp.path()));
    engine::InputRouter& router = tree.root().add_child<engine::InputRouter>();
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    engine::HBoxContainer& row = tree.root().add_child<engine::HBoxContainer>("MenuButtons");
};

TEST_F(CampMenuButtonTest, TheDockHasSevenMedallionsSharingItsWidth) {
    const char* names[] = {"ShopButton",         "SkillsButton",   "EncyclopediaButton", "SettingsButton",
                           "AchievementsButton", "RankingsButton", "BackButton"};
    double width = -1;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        CampMenuButton& b = button(name);
        // The first button sets the width the others are held to; -1 marks it as not yet taken,
        // since no real width is negative.
        if (width < 0) width = b.size().x;
        // Six gaps of 14 leave 1788 - 84 = 1704 for seven buttons. Whole shares of 243 use 1701,
        // so 3 pixels are left over, which is within the tolerance of 4.
        EXPECT_NEAR(b.size().x, width, 4.0) << "equal shares (the last takes the odd pixels)";
        EXPECT_EQ(b.size().y, CampMenuButton::HEIGHT);
        EXPECT_EQ(b.caption_label()->text(), b.text());
        // The caption is the only text: the button's own is transparent in every state.
        for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color",
                              "font_disabled_color", "font_outline_color"})
            EXPECT_EQ(b.theme_color(c).a, 0.0) << c;
        EXPECT_EQ(b.badge()->name(), "AnimatedBadge");
        EXPECT_EQ(b.badge()->mouse_filter(), engine::MouseFilter::Ignore);
        EXPECT_TRUE(b.badge()->show_behind_parent()) << "the plate covers the badge's foot";
        EXPECT_EQ(b.badge_sprite()->name(), "Sprite2D");
    }
    EXPECT_NE(dynamic_cast<BackButton*>(button("BackButton").badge()), nullptr);
    EXPECT_EQ(button("BackButton").badge()->size(), Vec2(115, 112));
    // Every emblem stands at the top of its medallion, back and rankings as the others: their
    // painted regions are centred in their badges like the rest, so no drop of their own.
    for (const DockEntry& entry : DOCK)
        EXPECT_EQ(badge_top(button(dock_button_name(entry.caption).c_str())), 0.0) << entry.caption;
    EXPECT_NE(button("SettingsButton").badge_sprite()->find<SpinningSprite>("GearWheel", false), nullptr);
}

TEST_F(CampMenuButtonTest, HoverWarmsThePlateAndRaisesTheEmblemAPressDipsIt) {
    // Both passes use the same button, so each one has to end with it cold again.
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "motion on" : "motion off");
        settings.motion_effects_enabled = motion;
        CampMenuButton& shop = button("ShopButton");
        // Read afresh in each pass, so the second pass also shows that the plate came back to its
        // resting colour.
        const engine::Color cold = shop.plate_color();
        hover(shop.global_position() + Vec2{60, 120});
        frames(5);
        EXPECT_GT(shop.warmth(), 0.3);
        EXPECT_LT(shop.warmth(), 1.0) << "the plate takes 0.2 s, motion or not";
        frames(10);
        EXPECT_EQ(shop.warmth(), 1.0);
        EXPECT_EQ(shop.plate_color(), engine::Color::hex(0x77372d));
        EXPECT_EQ(cold, engine::Color::hex(0x502326));
        // The setting governs movement alone: with motion off the plate still warms over time, but
        // the emblem stays at 0 through both hover and press.
        EXPECT_DOUBLE_EQ(badge_top(shop), motion ? -3.0 : 0.0) << "the emblem rises while warm";
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true,
                                                                   shop.global_position() + Vec2{60, 120}));
        // A single frame is enough to go from -3 to 3, so the dip is immediate rather than eased
        // like the plate's colour.
        frames(1);
        EXPECT_DOUBLE_EQ(badge_top(shop), motion ? 3.0 : 0.0) << "and dips when pressed";
        // The row starts at (100, 902), so (10, 10) is well away from it. The button is let go
        // there and the pointer stays there, leaving focus as the one thing that could keep the
        // plate warm.
        tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, Vec2{10, 10}));
        hover({10, 10});
        shop.release_focus();  // the press gave it the focus, which keeps it warm
        frames(15);
        EXPECT_EQ(shop.warmth(), 0.0);
    }
}

TEST_F(CampMenuButtonTest, KeyboardFocusWarmsAsHoverDoesAndStartsTheBackGlint) {
    CampMenuButton& back = button("BackButton");
    auto* glint = dynamic_cast<BackButton*>(back.badge());
    ASSERT_NE(glint, nullptr);
    // The settings are left as they come, so the test first makes sure the badge animates; with a
    // still badge the sweep checks below would tell nothing.
    ASSERT_TRUE(glint->animated());
    EXPECT_LT(glint->sweep(), 0.0);
    // No pointer event is sent in this test, so whatever warms the plate and moves the glint comes
    // from focus alone.
    back.grab_focus();
    frames(15);
    EXPECT_EQ(back.warmth(), 1.0);
    EXPECT_GE(glint->sweep(), 0.0) << "focus plays the badge's hover";
    EXPECT_GT(glint->glint().hover_lift, 0.0);
}

TEST_F(CampMenuButtonTest, TheGearTurnsOnlyWithMotion) {
    auto* gear = button("SettingsButton").badge_sprite()->find<SpinningSprite>("GearWheel", false);
    ASSERT_NE(gear, nullptr);
    // Sixty frames are one second. With the constructor's frame the gear may have turned for 61,
    // giving 0.61; each frame adds 0.01, so the tolerance of 0.02 covers two of them.
    frames(60);
    EXPECT_NEAR(gear->rotation(), 0.6, 0.02) << "0.6 radians a second";
    settings.motion_effects_enabled = false;
    // Taken after the switch and compared exactly: the gear has to hold the angle it reached,
    // neither creeping on nor jumping back to zero.
    const double still = gear->rotation();
    frames(60);
    EXPECT_EQ(gear->rotation(), still);
}

TEST_F(CampMenuButtonTest, TheCampfireMedallionSwellsUnderThePointer) {
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "motion on" : "motion off");
        settings.motion_effects_enabled = motion;
        // Each pass gets a new medallion, so warmth starts from zero under the setting being
        // tried.
        auto& fire = tree.root().add_child<CampfireButton>();
        fire.set_position({26, 14});
        frames(1);
        EXPECT_EQ(fire.size(), Vec2(96, 96));
        EXPECT_EQ(fire.tooltip_text(), "The Campfire");
        EXPECT_EQ(fire.find<engine::Label>("Caption", false)->text(), "CAMPFIRE");
        // The middle of the medallion: 26 + 48 across and 14 + 48 down.
        hover({74, 62});
        // One frame has passed inside hover(). Full warmth in 0.2 s is a rate of 5 a second, so
        // one frame gives 5/60, about 0.083.
        EXPECT_EQ(fire.warmth(), motion ? 5 * FRAME : 1.0) << "without motion it takes its full warmth at once";
        frames(15);
        // The final size and tint are the same in both passes; the setting decides whether they
        // are reached gradually or at once.
        EXPECT_NEAR(fire.scale().x, 1.07, 1e-9);
        EXPECT_EQ(fire.medallion()->modulate(), CampfireButton::WARM_TINT);
        // The pointer leaves before the medallion is freed, so that the next pass does not create
        // its own one already under it.
        hover({900, 500});
        frames(15);
        fire.queue_free();
        frames(1);
    }
}

}  // namespace
