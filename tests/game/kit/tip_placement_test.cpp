/*
 * Gives place_tip a target, a card size and a list of sides, and compares the side, position, tail
 * and pivot it returns with numbers worked out by hand. The first test covers the choice of side,
 * the second the point where the tail meets the card, and the last the rounding of the position.
 */
#include "game/kit/tip_placement.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Rect2;
using engine::Vec2;

namespace {

constexpr Vec2 SCREEN{1920, 1080};
constexpr Vec2 CARD{440, 200};

// For "above fits" the card is centred on the target, x = 900 + 60 - 220 = 740, and y = 500 - 34 -
// 200 = 266. With the target at y = 100 the same sum gives -134, so below is taken at 100 + 60 +
// 34 = 194.
TEST(TipPlacementTest, SidesTriedInOrder) {
    struct Case {
        const char* name;
        Rect2 target;
        std::vector<std::string_view> sides;
        // This area matters just when the card would overlap it. In "avoid above" the card at y =
        // 266 would reach 466 and cover the area at 380, so it moves to 380 - 34 - 200 = 146.
        std::optional<Rect2> avoid;
        TipSide side;
        Vec2 position;
    } cases[] = {
        // d = gap 18 + tail 16 = 34 between target and card.
        {"above fits", {900, 500, 120, 60}, {"above", "below"}, {}, TipSide::Above, {740, 266}},
        {"below when above has no room", {900, 100, 120, 60}, {"above", "below"}, {}, TipSide::Below, {740, 194}},
        {"near the left edge goes right",
         {10, 500, 60, 60},
         {"left", "right", "above", "below"},
         {},
         TipSide::Right,
         {104, 430}},
        {"left", {1700, 500, 60, 60}, {"left"}, {}, TipSide::Left, {1226, 430}},
        // Nothing fits: the first listed side, clamped 16 px inside the screen.
        {"no side fits", {0, 0, 1920, 1080}, {"below", "above"}, {}, TipSide::Below, {740, 864}},
        {"unknown names are skipped", {900, 500, 120, 60}, {"sideways", "below"}, {}, TipSide::Below, {740, 594}},
        {"no known side", {900, 500, 120, 60}, {"nowhere"}, {}, TipSide::Above, {16, 16}},
        // The avoided area pushes the card past itself, not past the target.
        {"avoid above", {900, 500, 120, 60}, {"above"}, Rect2{700, 380, 500, 60}, TipSide::Above, {740, 146}},
        {"avoid not overlapped", {900, 500, 120, 60}, {"above"}, Rect2{0, 0, 50, 50}, TipSide::Above, {740, 266}},
        {"avoid right", {200, 500, 60, 60}, {"right"}, Rect2{280, 400, 300, 300}, TipSide::Right, {614, 430}},
    };
    for (const Case& c : cases) {
        TipPlacementInput in;
        in.target = c.target;
        in.card_size = CARD;
        in.screen_size = SCREEN;
        in.sides = c.sides;
        in.avoid = c.avoid;
        const TipPlacement p = place_tip(in);
        EXPECT_EQ(p.side, c.side) << c.name;
        EXPECT_EQ(p.position, c.position) << c.name;
    }
}

TEST(TipPlacementTest, TailPointsAtTheTargetButKeepsClearOfTheCorners) {
    struct Case {
        Rect2 target;
        const char* side;
        // Distance along the card edge that faces the target, kept 42 from either corner: 42 to
        // 398 on the 440 width, 42 to 158 on the 200 height. In the last case the target's centre
        // is at y = 1055 and the card is clamped to 864, so 191 becomes 158.
        double tail;
        // The tail's point in card coordinates: on the bottom edge (y = 200) for a card above, the
        // top edge (y = 0) below, and the left edge (x = 0) on the right.
        Vec2 pivot;
    } cases[] = {
        {{900, 500, 120, 60}, "above", 220, {220, 200}},
        // The card is clamped at the screen's left edge; the tail would sit at 14, under the corner.
        {{0, 500, 28, 60}, "above", 42, {42, 200}},
        {{1900, 500, 20, 60}, "below", 398, {398, 0}},
        {{10, 500, 60, 60}, "right", 100, {0, 100}},
        {{10, 1040, 60, 30}, "right", 158, {0, 158}},
    };
    for (const Case& c : cases) {
        TipPlacementInput in;
        in.target = c.target;
        in.card_size = CARD;
        in.screen_size = SCREEN;
        in.sides = {c.side};
        const TipPlacement p = place_tip(in);
        EXPECT_DOUBLE_EQ(p.tail, c.tail) << c.side << " " << c.target.position.x;
        EXPECT_EQ(p.pivot, c.pivot) << c.side << " " << c.target.position.x;
    }
}

TEST(TipPlacementTest, PositionIsWholePixels) {
    TipPlacementInput in;
    in.target = {900.3, 500.4, 121, 61};
    // The odd size and the fractional target force a fraction: centred in x, the card would start
    // at 960.8 - 220.5 = 740.3. Comparing the position with its own rounded value fails if that
    // fraction is left in.
    in.card_size = {441, 201};
    in.screen_size = SCREEN;
    const TipPlacement p = place_tip(in);
    EXPECT_EQ(p.position, p.position.rounded());
}

}  // namespace
