// The battle's status row at the top right ("Hud"): the iron face behind all its
// readouts and a thin divider before the hearts and the purse. It ignores the pointer.
#pragma once

#include "engine/ui/box_container.h"
#include "game/kit/palette.h"

namespace game::battle_ui {

class BattleStatusBar : public engine::HBoxContainer {
public:
    static constexpr engine::Color DIVIDER = palette::HUD_DIVIDER;
    static constexpr double GROW_X = 30.0;
    static constexpr double GROW_Y = 12.0;

    BattleStatusBar();

    // The divider lines as drawn: (x, top, bottom) for each of "LivesMeter" and "GoldPurse" present.
    struct Divider {
        double x = 0, top = 0, bottom = 0;
    };
    std::vector<Divider> dividers() const;
    // The iron face as drawn, in the bar's own coordinates: the bar grown on every side.
    engine::Rect2 face_rect() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_resized() override;
};

}  // namespace game::battle_ui
