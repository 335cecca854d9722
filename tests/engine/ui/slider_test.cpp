/*
 * Drives a VSlider with synthetic pointer, key and wheel events and checks the resulting values
 * and drawing, with an HSlider added where the two must differ. The sliders come from one helper,
 * so the coordinates and values in the tests follow from its size, range and step. Values grow
 * upwards while y grows downwards: inside the track, local y gives 100 * (1 - (y - 8) / 200).
 */
#include <gtest/gtest.h>

#include "engine/render/recording_canvas.h"
#include "engine/ui/range.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

using SliderTest = test_support::GuiFixture;

// A vertical slider 216 px high with the 16 px grabber: a 200 px track from y 8 to 208.
VSlider& tall_slider(Control& screen, Vec2 at) {
    auto& s = screen.add_child<VSlider>("Volume");
    s.set_rect({at, {20, 216}});
    s.set_max(100);
    s.set_step(10);
    return s;
}

TEST_F(SliderTest, VerticalPointerPicksFromTheBottomUpAndDragsEvenRightToLeft) {
    auto& slider = tall_slider(screen, {100, 50});
    struct Case {
        double local_y;
        double value;
    };
    // Positions off the track clamp to its ends. The last case shows that value_at() does not
    // round to the step: y 60 is 52 px down the 200 px track, which gives 74 although the step is
    // 10.
    const Case cases[] = {{8, 100}, {208, 0}, {108, 50}, {-40, 100}, {400, 0}, {8 + 200 * 0.26, 74}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(slider.value_at(c.local_y), c.value) << "at y " << c.local_y;

    click({110, 50 + 188});  // a tenth above the bottom
    EXPECT_DOUBLE_EQ(slider.value(), 10.0);
    std::vector<bool> ended;
    // Connected after the click above, so the list holds only the drag that follows.
    slider.drag_ended.connect([&](bool changed) { ended.push_back(changed); });
    gui.handle(GuiEvent::mouse_button({110, 50 + 188}, GuiMouseButton::Left, true));
    // Local y 28 is 20 px below the track's top, so the value goes from 10 to 90; that change is
    // why drag_ended reports true.
    gui.handle(GuiEvent::motion({110, 50 + 28}));
    gui.handle(GuiEvent::mouse_button({110, 50 + 28}, GuiMouseButton::Left, false));
    EXPECT_DOUBLE_EQ(slider.value(), 90.0);
    EXPECT_EQ(ended, std::vector<bool>{true});

    // A right-to-left layout mirrors only the horizontal slider.
    screen.set_layout_direction(LayoutDirection::Rtl);
    EXPECT_DOUBLE_EQ(slider.value_at(8), 100.0);
    auto& across = screen.add_child<HSlider>();
    // x 8 is the left end of the horizontal track; mirrored, that end holds the maximum.
    across.set_rect({300, 300, 216, 20});
    EXPECT_DOUBLE_EQ(across.value_at(8), 100.0);
}

TEST_F(SliderTest, VerticalKeysAndWheelStepAndLeaveSidewaysArrowsToFocus) {
    auto& left = tall_slider(screen, {100, 50});
    auto& right = tall_slider(screen, {300, 50});
    left.set_value(50);
    left.grab_focus();
    ASSERT_TRUE(left.has_focus());
    struct Case {
        SDL_Keycode key;
        double value;
    };
    // Each case starts from the value the one before left, beginning at 50. Up at 100 changes
    // nothing but must still count as handled, or key() would return false.
    const Case cases[] = {{SDLK_UP, 60},   {SDLK_UP, 70},  {SDLK_DOWN, 60},
                          {SDLK_END, 100}, {SDLK_UP, 100}, {SDLK_HOME, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(key(c.key));
        EXPECT_DOUBLE_EQ(left.value(), c.value) << SDL_GetKeyName(c.key);
    }
    // The pointer is over the left slider, which Home left at 0, so the three notches give 10, 20
    // and 10.
    gui.handle(GuiEvent::wheel_event({110, 100}, {0, 1}));
    gui.handle(GuiEvent::wheel_event({110, 100}, {0, 1}));
    gui.handle(GuiEvent::wheel_event({110, 100}, {0, -1}));
    EXPECT_DOUBLE_EQ(left.value(), 10.0);

    key(SDLK_RIGHT);
    EXPECT_TRUE(right.has_focus()) << "Right moves the focus on";
    EXPECT_DOUBLE_EQ(left.value(), 10.0);
    EXPECT_DOUBLE_EQ(right.value(), 0.0);

    right.set_editable(false);
    key(SDLK_UP);
    EXPECT_DOUBLE_EQ(right.value(), 0.0) << "a locked slider ignores keys";
    // Local y 10 is almost at the top of the track, where a press on an editable slider would give
    // a value near 100.
    click({310, 60});
    EXPECT_DOUBLE_EQ(right.value(), 0.0) << "a locked slider ignores the pointer";
}

TEST_F(SliderTest, VerticalDrawsItsTrackUprightAndFillsFromTheBottomToTheGrabber) {
    auto& slider = tall_slider(screen, {0, 0});
    slider.set_value(20);
    // 20 of 100 puts the grabber 80% of the way down: 8 + 0.8 * 200 = 168. x 10 is half the
    // slider's width.
    EXPECT_EQ(slider.grabber_center(), (Vec2{10, 8 + 160}));
    const Vec2 min = slider.combined_minimum_size();
    EXPECT_GE(min.x, 16.0);
    EXPECT_LE(min.y, 16.0) << "only the grabber's length is needed along the track";

    RecordingCanvas canvas;
    canvas.begin_frame({800, 600}, Color::black());
    slider.draw(canvas);
    ASSERT_FALSE(canvas.records().empty());
    // Every stroke of the track and its fill stays within the track's column; the grabber's
    // circles sit at its centre.
    bool fill_seen = false, grabber_seen = false;
    for (const auto& r : canvas.records()) {
        const Rect2& b = r.command.bounds;
        // Circles are checked for their height only and skip the width check below.
        if (r.command.kind == DrawKind::Circle) {
            grabber_seen |= std::abs(b.center().y - 168.0) < 2.0;
            continue;
        }
        // The track spans y 5..211; the fill from the grabber (168) down to its end.
        if (std::abs(b.position.y - 168.0) < 3.0 && std::abs(b.end().y - 211.0) < 3.0) fill_seen = true;
        EXPECT_LT(b.size.x, 20.5) << "nothing lies across the slider";
    }
    EXPECT_TRUE(fill_seen) << "the filled part runs from the bottom up to the grabber";
    EXPECT_TRUE(grabber_seen);
}

}  // namespace
}  // namespace engine
