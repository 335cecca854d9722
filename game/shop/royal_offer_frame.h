// The royal pack's frame over the showcase picture: a pulsing gold glow, an inner line, four
// corner brackets, the "ROYAL HOARD" badge with its crown across the top, and four sparkles
// running clockwise round the edge. Glow and sparkles only with glowing effects on; with
// motion effects off it stands as drawn at t = 0. It takes no pointer.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace game {

class RoyalOfferFrame : public engine::Control {
public:
    static constexpr engine::Color GOLD = engine::Color::hex(0xefc572);
    static constexpr engine::Color INNER_LINE = engine::Color::hex(0x8e713e);
    static constexpr engine::Color BADGE_FILL = engine::Color::hex(0x654322);
    static constexpr engine::Color BADGE_TEXT = engine::Color::hex(0xfff0c9);
    static constexpr engine::Color SPARKLE_DISC{1.0, 0.78, 0.35, 0.12};
    static constexpr double BADGE_WIDTH = 244;
    static constexpr double BADGE_HEIGHT = 31;
    static constexpr double BADGE_RISE = 9;
    static constexpr double BRACKET_INSET = 9;
    static constexpr double BRACKET_LENGTH = 28;
    static constexpr double INNER_INSET = 5;
    static constexpr int GLOW_SPREADS = 5;
    static constexpr int SPARKLES = 4;
    static constexpr std::string_view BADGE_CAPTION = "ROYAL HOARD";
    static constexpr std::array<engine::Vec2, 7> CROWN{{{0, 0}, {6, 5}, {11, -3}, {16, 5}, {22, 0}, {19, 14}, {3, 14}}};

    RoyalOfferFrame();

    // The clock that drives the pulse and the sparkles, in seconds.
    double clock() const { return clock_; }
    void set_clock(double t) {
        clock_ = t;
        queue_redraw();
    }
    // The pulse 0..1 at t: 0.5 + 0.5 sin(1.7 t).
    static double pulse(double t);
    // Where sparkle i is at t on the edge of a frame this size: the fraction frac(0.09 t + 0.25 i)
    // of the perimeter, clockwise from the top-left corner.
    static engine::Vec2 sparkle_point(engine::Vec2 size, double t, int i);
    // The time the drawing uses: the clock, or 0 while motion effects are off.
    double shown_time() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    double clock_ = 0.0;
};

}  // namespace game
