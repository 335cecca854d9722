// The face of the AUTO toggle: the battle kit's iron toggle with its caption after a
// drawn check box, ticked while automatic wave starts are on.
#pragma once

#include "engine/ui/button.h"
#include "game/kit/palette.h"

namespace game::battle_ui {

class AutoWaveButton : public engine::Button {
public:
    static constexpr engine::Rect2 CHECK_BOX{{34, 23}, {34, 34}};
    static constexpr engine::Color CREAM = palette::HUD_CREAM;

    AutoWaveButton();

    void draw(engine::Canvas& canvas) override;

protected:
    bool text_centered() const override { return false; }
};

}  // namespace game::battle_ui
