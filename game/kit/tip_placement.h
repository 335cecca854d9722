// Where a tip card goes beside its target: the sides tried in order, an area to keep
// clear, the screen margin, and where the tail meets the card. Pure arithmetic.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

// The card's place relative to its target.
enum class TipSide { Above, Below, Right, Left };

// "above", "below", "right", "left"; nullopt for any other name.
std::optional<TipSide> tip_side_by_name(std::string_view name);

struct TipPlacementInput {
    engine::Rect2 target;
    engine::Vec2 card_size;
    engine::Vec2 screen_size;
    // Sides by name, most wanted first; unknown names are skipped.
    std::vector<std::string_view> sides = {"above", "below", "right", "left"};
    double gap = 18.0;
    std::optional<engine::Rect2> avoid;
};

struct TipPlacement {
    engine::Vec2 position;  // the card's top-left, whole pixels
    TipSide side = TipSide::Above;
    // Along the edge that faces the target: x for above and below, y for right and left.
    double tail = 0.0;
    // The tail's base point on that edge, in the card's own coordinates: it scales about it.
    engine::Vec2 pivot;
};

inline constexpr double TIP_CORNER = 14.0;
inline constexpr double TIP_TAIL_WIDTH = 28.0;
inline constexpr double TIP_TAIL_HEIGHT = 16.0;
inline constexpr double TIP_SCREEN_MARGIN = 16.0;

TipPlacement place_tip(const TipPlacementInput& in);

}  // namespace game
