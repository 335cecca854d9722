// A small red count pill at a target control's top-right corner: the dock's skill points to
// spend and honours' diamond rewards to claim. It shows while the target is visible and the
// count is above 0, and reads the count each frame.
#pragma once

#include <functional>

#include "engine/ui/control.h"
#include "game/kit/palette.h"

namespace game {

class CampCountBadge : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{40, 38};
    // The pill's own red and its light rim; the count is white on it.
    static constexpr engine::Color FILL = engine::Color::hex(0xa43227);
    static constexpr engine::Color RIM = engine::Color::hex(0xffd69b);
    static constexpr double RIM_PX = 2;
    static constexpr double RADIUS = 18;
    static constexpr int FONT_SIZE = 24;
    // Drawn above the dock's medallions beside it.
    static constexpr int Z_ORDER = 20;

    CampCountBadge(std::string name, engine::Control& target, std::function<int()> count);

    int count() const { return shown_; }
    engine::Control* target() const { return target_.get(); }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    engine::NodeRef<engine::Control> target_;
    std::function<int()> count_;
    int shown_ = 0;
};

}  // namespace game
