// The third archer of a rank-5 Basic Tower ("MasteryArcher", under the tower's picture):
// the archer figure cut from the basic tower's sheet by its outline, with a drawn bow
// whose string pulls back for 0.2 s of game time at each extra arrow.
#pragma once

#include <array>

#include "engine/core/canvas_item.h"
#include "engine/render/texture.h"

namespace game {

class MasteryArcher : public engine::Node2D {
public:
    static constexpr const char* SHEET = "assets/towers/basic_sheet";
    // In the basic tower's sheet, in its pixels (the first idle frame, 256 x 320).
    static constexpr engine::Vec2 ANCHOR{200.0, 83.0};
    static constexpr std::array<engine::Vec2, 13> OUTLINE = {
        engine::Vec2{192.5, 49.5}, engine::Vec2{202, 48},     engine::Vec2{208, 56.5}, engine::Vec2{211.5, 65},
        engine::Vec2{218.5, 65.5}, engine::Vec2{220, 75.5},   engine::Vec2{212, 82.5}, engine::Vec2{209, 94},
        engine::Vec2{195, 93.5},   engine::Vec2{187.5, 87.5}, engine::Vec2{186, 71.5}, engine::Vec2{184, 65},
        engine::Vec2{189, 58}};
    static constexpr double RECOIL_RATE = 5.0;

    MasteryArcher();

    double recoil() const { return recoil_; }
    void fire();
    const engine::TexturePtr& sheet() const { return sheet_; }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    engine::TexturePtr sheet_;
    double recoil_ = 0.0;
};

}  // namespace game
