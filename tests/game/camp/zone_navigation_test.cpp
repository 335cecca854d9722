// Moving along the camp map: the zone arrows (pressed, and by keyboard focus), their stops and
// when they show, the glide and the jump with motion off, the wheel, and the player's hand
// stopping a glide.
#include "game/camp/zone_navigation.h"

#include <gtest/gtest.h>

#include "engine/ui/scroll_container.h"
#include "game/camp/camp_fixture.h"

using namespace game;

namespace {

// Profiles with different progress open the map, real clicks, keys, wheel notches and drags are
// pushed into the tree, and the horizontal scroll is read back. One zone is 1920 px wide, so
// scroll divided by 1920 is the zone's index from 0. Progress is set before the map opens, because
// the opening view and the stops are expected to match it. A press starts a glide that the tests
// allow 0.5 s to finish; checks made sooner look at the glide itself.
class ZoneNavigationTest : public test_support::CampTest {
protected:
    ZoneNavigationTest() { camp->services().tutorials().force_enabled = false; }
    double scroll() { return camp->map().map_scroller()->scroll().x; }
    void press(ZoneArrowButton& arrow) { camp->click(arrow.global_position() + arrow.size() * 0.5); }
    // One notch is a press and a release of the wheel button, followed by a frame in which the map
    // handles both.
    void wheel(engine::MouseButton b) {
        camp->tree.push_input(std::make_unique<engine::MouseButtonEvent>(b, true, engine::Vec2{960, 400}));
        camp->tree.push_input(std::make_unique<engine::MouseButtonEvent>(b, false, engine::Vec2{960, 400}));
        camp->frames(1);
    }
};

TEST_F(ZoneNavigationTest, ANewProfileHasOneStopAndNoArrows) {
    HomeBase& map = camp->open_map();
    ZoneNavigation& nav = *map.zone_navigation();
    EXPECT_EQ(nav.stops(), std::vector<double>{0.0});
    EXPECT_FALSE(nav.previous_arrow()->visible());
    EXPECT_FALSE(nav.next_arrow()->visible());
    // A step with no further stop to go to reports false.
    EXPECT_FALSE(nav.step(1));
}

TEST_F(ZoneNavigationTest, TheArrowsGlideFromZoneToZoneAndHideAtEitherEnd) {
    progress(51);
    HomeBase& map = camp->open_map();
    ZoneNavigation& nav = *map.zone_navigation();
    std::vector<double> expected;
    // The bound is inclusive, giving eleven stops from 0 to 19200.
    for (int i = 0; i <= 10; ++i) expected.push_back(1920.0 * i);
    EXPECT_EQ(nav.stops(), expected) << "ten zones and the Maelstrom, the last stop";
    ASSERT_DOUBLE_EQ(scroll(), 1920.0 * 9) << "the view starts on stage 50's zone";
    EXPECT_TRUE(nav.previous_arrow()->visible());
    EXPECT_TRUE(nav.next_arrow()->visible());

    press(*nav.next_arrow());
    EXPECT_TRUE(nav.gliding());
    // The arrow follows the stop the glide is heading for, not the current scroll, so it hides
    // while the view is still moving.
    EXPECT_FALSE(nav.next_arrow()->visible()) << "headed for the last stop already";
    const double midway = [&] {
        // 0.2 s falls inside the glide, so the view must lie strictly between the two stops; the
        // 0.3 s below completes it.
        camp->seconds(0.2);
        return scroll();
    }();
    EXPECT_GT(midway, 1920.0 * 9);
    EXPECT_LT(midway, 1920.0 * 10);
    camp->seconds(0.3);
    EXPECT_DOUBLE_EQ(scroll(), 1920.0 * 10);
    EXPECT_FALSE(nav.gliding());

    // All the way back, a press for each stop.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(nav.previous_arrow()->visible()) << i;
        press(*nav.previous_arrow());
        // Each glide finishes before the next press, so ten presses cover the ten steps from 19200
        // down to 0.
        camp->seconds(0.5);
    }
    EXPECT_DOUBLE_EQ(scroll(), 0.0);
    EXPECT_FALSE(nav.previous_arrow()->visible()) << "the first zone: nothing further back";
    EXPECT_TRUE(nav.next_arrow()->visible());
}

TEST_F(ZoneNavigationTest, WithMotionOffAStepJumps) {
    progress(11);
    camp->settings().motion_effects_enabled = false;
    HomeBase& map = camp->open_map();
    ZoneNavigation& nav = *map.zone_navigation();
    // Ten zones hold fifty stages, five each, so stage 11 is the first of the third zone: 2 * 1920
    // = 3840.
    ASSERT_DOUBLE_EQ(scroll(), 3840.0);
    press(*nav.previous_arrow());
    EXPECT_FALSE(nav.gliding());
    // Read straight after the press, with no time given for a glide.
    EXPECT_DOUBLE_EQ(scroll(), 1920.0);
}

TEST_F(ZoneNavigationTest, TheKeyboardPressesAFocusedArrow) {
    progress(11);
    HomeBase& map = camp->open_map();
    ZoneNavigation& nav = *map.zone_navigation();
    nav.previous_arrow()->grab_focus();
    camp->key(SDLK_RETURN);
    camp->seconds(0.5);
    EXPECT_DOUBLE_EQ(scroll(), 1920.0);
    // Focus is not grabbed again: it has to stay on the arrow through the first step for this key
    // to work.
    camp->key(SDLK_SPACE);
    camp->seconds(0.5);
    EXPECT_DOUBLE_EQ(scroll(), 0.0);
}

TEST_F(ZoneNavigationTest, TheWheelScrollsTheMapAndStopsAGlide) {
    progress(11);
    HomeBase& map = camp->open_map();
    ZoneNavigation& nav = *map.zone_navigation();
    const double start = scroll();
    wheel(engine::MouseButton::WheelUp);
    EXPECT_LT(scroll(), start);
    wheel(engine::MouseButton::WheelDown);
    wheel(engine::MouseButton::WheelDown);
    // One notch up and two down must end at the start or beyond it, with 1 px of slack; the length
    // of a notch is left open.
    EXPECT_GT(scroll(), start - 1);

    press(*nav.previous_arrow());
    // Five frames are about 0.08 s, early enough that the glide is still under way when the wheel
    // turns.
    camp->frames(5);
    ASSERT_TRUE(nav.gliding());
    wheel(engine::MouseButton::WheelDown);
    EXPECT_FALSE(nav.gliding()) << "the player's hand wins";
    const double held = scroll();
    // Long enough for the glide to have ended had it gone on, so an unchanged scroll shows it was
    // dropped and not just paused.
    camp->seconds(0.5);
    EXPECT_DOUBLE_EQ(scroll(), held);
}

TEST_F(ZoneNavigationTest, DraggingWithTheMouseMovesTheMap) {
    progress(11);
    HomeBase& map = camp->open_map();
    const double start = scroll();
    const engine::Vec2 at{960, 300};
    // The pointer is brought to the starting point before the button goes down there.
    camp->tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{}));
    camp->tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
    // Ten moves of 20 px carry the pointer 200 px to the right, which takes the scroll from 3840
    // to 3640.
    for (int i = 1; i <= 10; ++i)
        camp->tree.push_input(
            std::make_unique<engine::MouseMotionEvent>(at + engine::Vec2{20.0 * i, 0}, engine::Vec2{20, 0}));
    camp->tree.push_input(
        std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at + engine::Vec2{200, 0}));
    camp->frames(1);
    // The exact figure also shows that no part of the drag is lost to a threshold and that the
    // view does not snap to a zone's stop on release.
    EXPECT_DOUBLE_EQ(scroll(), start - 200) << "the map follows the hand";
    // Releasing the button after a drag must not count as a press that opens another screen.
    EXPECT_EQ(camp->current(), "home_base");
    (void)map;
}

}  // namespace
