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
    static constexpr engine::Vec2 ANCHOR{400.0, 166.0};
    static constexpr std::array<engine::Vec2, 13> OUTLINE = {
        engine::Vec2{385, 99},  engine::Vec2{404, 96},  engine::Vec2{416, 113}, engine::Vec2{423, 130},
        engine::Vec2{437, 131}, engine::Vec2{440, 151}, engine::Vec2{424, 165}, engine::Vec2{418, 188},
        engine::Vec2{390, 187}, engine::Vec2{375, 175}, engine::Vec2{372, 143}, engine::Vec2{368, 130},
        engine::Vec2{378, 116}};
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
