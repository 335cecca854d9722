// What the rank-cap tip reads of the tower card beyond the driver's view of it: whether
// the card is folded, whether its tower is held by the stage's rank cap, and where its
// upgrade button is on screen. A card that does not offer it gets no rank-cap tip.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace game {

class TowerCardTipFacts {
public:
    virtual ~TowerCardTipFacts() = default;
    virtual bool folded() const = 0;
    virtual bool rank_capped() const = 0;
    // The upgrade button on screen; nullopt while the card shows none.
    virtual std::optional<engine::Rect2> upgrade_button_rect() const = 0;
};

}  // namespace game
