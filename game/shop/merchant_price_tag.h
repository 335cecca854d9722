// A supply's price on a paper tag hung from a cord, drawn by hand: the tag sways on a damped
// spring driven by a light breeze, about its eyelet, and swings out when it lights up. With
// motion effects off it hangs straight.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace game {

class MerchantPriceTag : public engine::Control {
public:
    // The eyelet in tag coordinates: the pivot of the swing.
    static constexpr engine::Vec2 EYE{12.0, 25.0};
    static constexpr engine::Vec2 BOX{146.0, 52.0};
    static constexpr double MAX_ANGLE = 0.1;
    static constexpr double MAX_STEP_SEC = 0.033;
    static constexpr double KICK = 0.48;

    MerchantPriceTag();

    // Whole diamonds, shown as written; set before the tag enters the tree.
    int price() const { return price_; }
    void set_price(int diamonds);
    bool highlighted() const { return highlighted_; }
    // Turning it on swings the tag out.
    void set_highlighted(bool on);

    // Radians, positive turning clockwise on screen.
    double angle() const { return angle_; }
    double velocity() const { return velocity_; }
    double breeze_clock_sec() const { return clock_sec_; }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    int price_ = 0;
    bool highlighted_ = false;
    double angle_ = 0.0;
    double velocity_ = 0.0;
    double clock_sec_ = 0.0;
};

}  // namespace game
