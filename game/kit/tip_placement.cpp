/*
 * Picks the side of a target where a card goes, then works out the card's position, tail offset
 * and pivot. place_tip walks the wanted sides in order: candidate proposes a spot, push_past moves
 * it when it would cover the area to keep clear, and fits accepts or rejects the result. The first
 * accepted side wins; when none is accepted, the first known side is used and clamping brings the
 * card back towards the screen. Nothing is kept between calls.
 */
#include "game/kit/tip_placement.h"

#include <algorithm>

namespace game {

using engine::Rect2;
using engine::Vec2;

std::optional<TipSide> tip_side_by_name(std::string_view name) {
    if (name == "above") return TipSide::Above;
    if (name == "below") return TipSide::Below;
    if (name == "right") return TipSide::Right;
    if (name == "left") return TipSide::Left;
    return std::nullopt;
}

namespace {

Vec2 candidate(TipSide side, const Rect2& t, Vec2 size, double d) {
    switch (side) {
        case TipSide::Above:
            return {t.center().x - size.x / 2, t.position.y - d - size.y};
        case TipSide::Below:
            return {t.center().x - size.x / 2, t.end().y + d};
        case TipSide::Right:
            return {t.end().x + d, t.center().y - size.y / 2};
        case TipSide::Left:
            return {t.position.x - d - size.x, t.center().y - size.y / 2};
    }
    return {};
}

// Past the area to keep clear, on the same side of the target.
Vec2 push_past(TipSide side, Vec2 p, const Rect2& avoid, Vec2 size, double d) {
    switch (side) {
        case TipSide::Above:
            p.y = avoid.position.y - d - size.y;
            break;
        case TipSide::Below:
            p.y = avoid.end().y + d;
            break;
        case TipSide::Right:
            p.x = avoid.end().x + d;
            break;
        case TipSide::Left:
            p.x = avoid.position.x - d - size.x;
            break;
    }
    return p;
}

// Tests only the screen edge that the card moves towards. The other axis is left to clamp_axis,
// because sliding along the target's edge does not cover the target: a card above a target near
// the left border may have a negative x here and still pass.
bool fits(TipSide side, Vec2 p, Vec2 size, Vec2 screen) {
    const double m = TIP_SCREEN_MARGIN;
    switch (side) {
        case TipSide::Above:
            return p.y >= m;
        case TipSide::Below:
            return p.y + size.y <= screen.y - m;
        case TipSide::Right:
            return p.x + size.x <= screen.x - m;
        case TipSide::Left:
            return p.x >= m;
    }
    return false;
}

double clamp_axis(double v, double size, double screen) {
    const double m = TIP_SCREEN_MARGIN;
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires. A card 800 wide on a screen 600 wide gives max(16, -216) = 16, so it starts at the
    // margin and runs over the far edge.
    return std::clamp(v, m, std::max(m, screen - size - m));
}

}  // namespace

TipPlacement place_tip(const TipPlacementInput& in) {
    // Distance from target to card: with the default gap, 18 + 16 = 34, which leaves the gap free
    // beyond the tail.
    const double d = in.gap + TIP_TAIL_HEIGHT;
    std::optional<TipSide> first;
    std::optional<Vec2> first_pos;
    TipPlacement out;
    bool placed = false;
    for (std::string_view name : in.sides) {
        const auto side = tip_side_by_name(name);
        if (!side) continue;
        Vec2 p = candidate(*side, in.target, in.card_size, d);
        if (in.avoid && Rect2(p, in.card_size).intersects(*in.avoid))
            p = push_past(*side, p, *in.avoid, in.card_size, d);
        // Kept even if this side does not fit, and after any push, so that the fallback starts
        // from the most wanted known side.
        if (!first) {
            first = side;
            first_pos = p;
        }
        if (fits(*side, p, in.card_size, in.screen_size)) {
            out.side = *side;
            out.position = p;
            placed = true;
            break;
        }
    }
    if (!placed) {
        // The defaults apply when the list is empty or holds only unknown names: the side is Above
        // and the zero position is then clamped to the margin.
        out.side = first.value_or(TipSide::Above);
        out.position = first_pos.value_or(Vec2{});
    }
    // Must come before the tail is worked out, since the tail is measured from the card's final
    // corner.
    out.position = Vec2{clamp_axis(out.position.x, in.card_size.x, in.screen_size.x),
                        clamp_axis(out.position.y, in.card_size.y, in.screen_size.y)}
                       .rounded();

    const double lo = TIP_CORNER + TIP_TAIL_WIDTH;
    const bool vertical = out.side == TipSide::Above || out.side == TipSide::Below;
    const double edge = vertical ? in.card_size.x : in.card_size.y;
    const double want = vertical ? in.target.center().x - out.position.x : in.target.center().y - out.position.y;
    // Aims the tail at the target's centre but keeps it off the rounded corners. With a card 300
    // wide the range is 42 to 258; a target centred at x 40 puts the card at 16 after clamping,
    // wants 24 and gets 42.
    out.tail = std::clamp(want, lo, std::max(lo, edge - lo));
    switch (out.side) {
        case TipSide::Above:
            out.pivot = {out.tail, in.card_size.y};
            break;
        case TipSide::Below:
            out.pivot = {out.tail, 0.0};
            break;
        case TipSide::Right:
            out.pivot = {0.0, out.tail};
            break;
        case TipSide::Left:
            out.pivot = {in.card_size.x, out.tail};
            break;
    }
    return out;
}

}  // namespace game
