// The map's self-drawn markers: the clear mark's stable shape and its stamp, the star meter's
// sockets and pops, the next-stage arrow's bob and the more-levels sign, with motion and glows
// on and off as the device settings have them.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "game/camp/next_stage_arrow.h"
#include "game/camp/stage_clear_mark.h"
#include "game/camp/stage_star_meter.h"
#include "game/kit/more_levels_sign.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Vec2;

namespace {

// Markers are hung on one button in a small scene tree, the tree is stepped in fixed 1/60 s
// frames, and their state is read back after a counted number of frames. Delays and frame counts
// therefore belong together: changing a delay means recounting the frames after it. The settings
// node sits in the same tree, so a test can flip motion or glows between frames and watch markers
// that already exist react. What a marker draws is judged by counting recorded commands, which
// needs no window.
constexpr double FRAME = 1.0 / 60.0;

// The button is 96 px square at (400, 300), so its centre lies 48 px in from each edge before
// scaling; the expected positions below are built from these numbers.
class StageMarkersTest : public ::testing::Test {
protected:
    StageMarkersTest() {
        gui.set_viewport_size({1920, 1080});
        panel.set_rect({0, 0, 1920, 1080});
        button.set_rect({400, 300, 96, 96});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    // Draws this one item into a fresh canvas, so counts from two calls can be compared directly.
    std::size_t commands_of(engine::CanvasItem& item) {
        engine::RecordingCanvas canvas;
        item.draw(canvas);
        return canvas.records().size();
    }

    // The order of these members matters: the references below bind to nodes the tree owns, so the
    // tree must be built before them, and the folder given to the settings must exist before the
    // settings and outlive them.
    test_support::TempDir temp;
    engine::SceneTree tree;
    SettingsManager& settings = tree.root().add_child<SettingsManager>(engine::UserDir(temp.path()));
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    engine::Control& panel = tree.root().add_child<engine::Control>("Zone1");
    engine::Button& button = panel.add_child<engine::Button>("1", "StageButton1");
};

TEST_F(StageMarkersTest, EachStagesMarkKeepsItsShapeAcrossVisitsAndRuns) {
    // The seed is pinned: a changed hash would redraw every player's marks.
    EXPECT_EQ(StageClearMark::seed_for(1), 0x5dd32e797bc6c4fbULL);
    // Two marks built separately from the same number must agree exactly, hence plain equality on
    // the floating-point values below rather than a tolerance.
    const StageClearMark again(7), first(7), neighbour(8);
    EXPECT_EQ(first.tilt(), again.tilt());
    EXPECT_EQ(first.edge_noise(), again.edge_noise());
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < StageClearMark::STROKE_POINTS; ++i) {
            EXPECT_EQ(first.strokes()[k].points[i].x, again.strokes()[k].points[i].x);
            EXPECT_EQ(first.strokes()[k].half_widths[i], again.strokes()[k].half_widths[i]);
        }
    EXPECT_NE(first.tilt(), neighbour.tilt()) << "neighbouring stages differ";
    // The strokes taper to a point and are thick in the middle.
    const auto& widths = first.strokes()[0].half_widths;
    EXPECT_DOUBLE_EQ(widths.front(), 0.25);
    EXPECT_GT(widths[8], 1.5);
    // Accepts a lean of up to 0.221 to either side.
    EXPECT_NEAR(std::abs(first.tilt()), 0.11, 0.111);
}

TEST_F(StageMarkersTest, TheStampCutsTwiceAndSettlesWhetherMotionIsOnOrOff) {
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "motion on" : "motion off");
        settings.motion_effects_enabled = motion;
        // A scale other than 1 shows whether the mark reckons with the button's drawn size: the
        // centre is at 400 + 38.4 = 438.4 across and 338.4 down.
        button.set_scale({0.8, 0.8});
        StageClearMark& mark = StageClearMark::stamp_over(button, 3, 0.5);
        EXPECT_EQ(mark.name(), "StageClearMark3");
        // The mark is the button's next sibling, not its child, so it does not inherit the
        // button's scale and has to carry the 0.8 itself.
        EXPECT_EQ(mark.index_in_parent(), button.index_in_parent() + 1);
        EXPECT_EQ(mark.position(), Vec2(400 + 48 * 0.8, 300 + 48 * 0.8)) << "centred on the scaled button";
        // 29 frames are 0.483 s, one frame short of the 0.5 s delay.
        frames(29);
        EXPECT_EQ(mark.reveal(), 0.0);
        EXPECT_EQ(commands_of(mark), 0u) << "nothing shows before the stamp";
        // 40 frames in total are 0.667 s, the first frame past 0.66 s. One of the two strokes is
        // then complete, which is a reveal of one half.
        frames(11);  // 0.5 + 0.16 s: the first cut lands
        EXPECT_NEAR(mark.reveal(), 0.5, 1e-9);
        EXPECT_NEAR(mark.scale().x, 0.8 * 1.22, 0.05) << "the impact jumps the mark";
        EXPECT_TRUE(mark.embers_rising());
        // 70 frames, 1.167 s: both strokes are through.
        frames(30);
        EXPECT_EQ(mark.reveal(), 1.0);
        frames(60);
        EXPECT_NEAR(mark.scale().x, 0.8, 1e-6) << "back to the button's scale";
        EXPECT_EQ(mark.punch(), 0.0);
        EXPECT_GT(commands_of(mark), 20u);
        EXPECT_EQ(mark.motion_time() > 0.0, motion) << "the waver's clock runs only with motion";
        // Sampled only after the punch has died away, so a difference 20 frames later comes from
        // the waver and not from the stamp.
        const double glow = mark.glow_opacity();
        frames(20);
        if (motion)
            EXPECT_NE(mark.glow_opacity(), glow) << "the glow wavers";
        else
            EXPECT_EQ(mark.glow_opacity(), glow) << "the glow holds still";
        // The second pass stamps the same button again and expects the same name and the place
        // right after the button, so this mark has to be gone first.
        mark.queue_free();
        frames(1);
    }
}

TEST_F(StageMarkersTest, TheMeterHangsUnderTheButtonAndPopsItsStarsInTurn) {
    button.set_scale({0.8, 0.8});
    StageStarMeter& meter = StageStarMeter::hang_under(button, 4, 2, 0.2);
    EXPECT_EQ(meter.name(), "StageStarMeter4");
    // The button's scaled lower edge is at 300 + 76.8 = 376.8, which puts the meter at 385.2.
    EXPECT_NEAR(meter.position().y - (300 + 96 * 0.8), 8.4, 1e-9) << "the middle star 8.4 px below the button";
    EXPECT_DOUBLE_EQ(meter.position().x, 400 + 48 * 0.8);
    // 12 frames are 0.2 s, exactly the delay, so the first pop has yet to begin.
    frames(12);
    EXPECT_EQ(meter.pop(0), 0.0);
    frames(12);  // 0.4 s: 0.2 s into the pops
    EXPECT_GT(meter.pop(0), 0.8);
    EXPECT_EQ(meter.pop(1), 0.0) << "the next star waits its turn";
    frames(40);
    // Indexes start at 0, so this is the third star's place: its pop runs to 1 although only two
    // stars were earned.
    EXPECT_EQ(meter.pop(2), 1.0);
    EXPECT_TRUE(meter.redraws_every_frame()) << "earned stars twinkle";

    // Star counts are clamped to 0 to 3, so -2 becomes 0 and 7 becomes 3. A meter with no star
    // earned has nothing that twinkles and asks for no constant redraw.
    struct Case {
        int given, shown;
        bool redraws;
    } cases[] = {{0, 0, false}, {-2, 0, false}, {3, 3, true}, {7, 3, true}};
    for (const Case& c : cases) {
        const StageStarMeter m(1, c.given);
        EXPECT_EQ(m.stars_earned(), c.shown) << c.given;
        EXPECT_EQ(m.redraws_every_frame(), c.redraws) << c.given;
    }
    // The pop overshoots to about 1.10 and settles at 1.
    EXPECT_NEAR(StageStarMeter::pop_scale(0.58), 1.10, 0.005);
    EXPECT_DOUBLE_EQ(StageStarMeter::pop_scale(1.0), 1.0);
}

TEST_F(StageMarkersTest, EarnedStarsTwinkleOnlyWithGlowsAndMotion) {
    StageStarMeter& meter = StageStarMeter::hang_under(button, 5, 1, 0.0);
    // One second lets the pops finish, so that the count taken next changes only with the
    // settings.
    frames(60);
    const std::size_t lit = commands_of(meter);
    settings.glowing_effects = false;
    frames(1);
    // The glint of the single earned star is exactly one draw command; the rest of the star stays.
    EXPECT_EQ(commands_of(meter), lit - 1) << "no glint without glows";
    settings.motion_effects_enabled = false;
    const double t = meter.motion_time();
    frames(10);
    EXPECT_EQ(meter.motion_time(), t);
}

TEST_F(StageMarkersTest, TheArrowBobsWithMotionAndHoldsItsPoseWithout) {
    auto& arrow = panel.add_child<NextStageArrow>();
    EXPECT_EQ(arrow.size(), Vec2(64, 84));
    // The pivot is the middle of the lower edge, the point the tip aims at.
    EXPECT_EQ(arrow.pivot_offset(), Vec2(32, 84));
    EXPECT_EQ(arrow.mouse_filter(), engine::MouseFilter::Ignore);
    EXPECT_DOUBLE_EQ(arrow.bob(), 7.0) << "a fresh arrow is raised 7 px";
    const auto points = arrow.outline();
    ASSERT_EQ(points.size(), 7u);
    EXPECT_NEAR(points[4].x, 32, 1e-9) << "the tip, centred";
    // The bob lifts the outline inside the control: at 7 px the tip is at 77 instead of 84.
    EXPECT_NEAR(points[4].y, 84 - 7, 1e-9);
    EXPECT_NEAR(points[1].x - points[0].x, 0.42 * 64, 1e-9);
    frames(30);
    const double bob = arrow.bob();
    EXPECT_NE(bob, 7.0);
    // The bob stays between 0 and 14, so the fresh arrow's 7 is the middle of its travel.
    EXPECT_GE(bob, 0.0);
    EXPECT_LE(bob, 14.0);
    settings.motion_effects_enabled = false;
    frames(30);
    EXPECT_DOUBLE_EQ(arrow.bob(), bob) << "it holds its last pose";
}

TEST_F(StageMarkersTest, TheSignReadsItsCaptionAndStaysClosedOnceClosed) {
    auto& plain = panel.add_child<MoreLevelsSign>();
    EXPECT_EQ(plain.name(), "MoreLevelsSign");
    EXPECT_EQ(plain.caption_label()->text(), "MORE LEVELS COMING!");
    EXPECT_EQ(plain.caption_label()->theme_font_size(), 32);
    EXPECT_EQ(plain.close_button()->tooltip_text(), "Close more levels announcement");
    EXPECT_EQ(plain.combined_minimum_size(), Vec2(680, 120));
    frames(1);
    EXPECT_TRUE(plain.visible()) << "without a map it stays as its owner made it";
    // Emitting the signal stands in for a click, so no pointer position or layout is involved.
    plain.close_button()->pressed.emit();
    EXPECT_TRUE(plain.dismissed());
    EXPECT_FALSE(plain.visible());

    auto two_lines = std::make_unique<MoreLevelsSign>();
    // The caption is set before the sign joins the panel; with two lines it reads at size 25,
    // where the one-line sign above uses 32.
    two_lines->caption = "MORE LEVELS COMING!\nThe Maelstrom churns to the east";
    // The panel takes ownership here and leaves the pointer empty, so the sign is reached through
    // the returned reference from now on.
    auto& sign = dynamic_cast<MoreLevelsSign&>(panel.add_child_node(std::move(two_lines)));
    EXPECT_EQ(sign.caption_label()->theme_font_size(), 25);
    sign.set_size({680, 120});
    const auto pennant = sign.pennant();
    // The point sits 4 px inside the right edge of the 680 px width, at half of the 120 px height.
    EXPECT_EQ(pennant[2], Vec2(676, 60)) << "the pennant points right";
}

}  // namespace
