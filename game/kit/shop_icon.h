// The camp dock's SHOP medallion picture brought to life: it bobs gently and tosses gold
// coins that fly up, fall back and fade, more often while the medallion is hovered, and it
// pops when pressed. The medallion gives it the picture (a child named PICTURE) and raises
// the three events; the icon takes no input of its own. With motion effects off it stands
// still; without its picture it does nothing at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"

namespace engine {
class Canvas;
class Node2D;
class Sprite;
}  // namespace engine

namespace game {

class ShopIcon : public engine::Button {
public:
    static constexpr std::string_view PICTURE = "Sprite2D";
    static constexpr std::string_view COIN_LAYER = "Coins";
    static constexpr double GRAVITY = 900.0;
    static constexpr int MAX_COINS = 16;
    static constexpr double MIN_SQUASH = 0.12;
    static constexpr engine::Color RIM_COLOR{0.44, 0.26, 0.06, 1.0};
    static constexpr engine::Color FACE_COLOR{0.93, 0.71, 0.22, 1.0};
    static constexpr engine::Color GLINT_COLOR{1.0, 0.95, 0.72, 1.0};

    // One tossed coin, in the picture's own pixels (origin at its centre, y down).
    struct Coin {
        engine::Vec2 pos;
        engine::Vec2 vel;
        double radius = 0.0;
        double tilt = 0.0;
        double spin = 0.0;
        double spin_speed = 0.0;
        double alpha = 1.0;
    };

    explicit ShopIcon(std::string name = "AnimatedBadge");

    // Where coins leave from (and below which they fade), in picture pixels from its centre.
    engine::Vec2 toss_origin{-467.0, 28.0};
    double toss_spread = 26.0;
    // Seconds between tosses, as (shortest, longest).
    engine::Vec2 idle_interval{2.0, 4.5};
    engine::Vec2 hover_interval{0.35, 0.7};
    double catch_depth = 34.0;
    double bob_height = 5.0;
    double bob_speed = 0.9;

    void set_seed(std::uint64_t seed) { random_.set_seed(seed); }

    // Raised by the medallion from its pointer and focus, and from its press down.
    void hover_started();
    void hover_ended();
    void pressed_down();

    // False when the icon found no picture and does nothing.
    bool animated() const { return picture_.get() != nullptr; }
    engine::Sprite* picture() const { return picture_.get(); }
    engine::Vec2 base_scale() const { return base_scale_; }
    const std::vector<Coin>& coins() const { return coins_; }
    double next_toss_sec() const { return next_toss_sec_; }
    double bob_clock_sec() const { return bob_clock_sec_; }
    bool hovered() const { return hovered_; }

    // The coin layer's drawing: every live coin, squeezed by its spin.
    void draw_coins(engine::Canvas& canvas) const;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    bool motion() const;
    void toss(int count);
    double wait_in(engine::Vec2 interval) { return random_.range_real(interval.x, interval.y); }
    void stop_pop();
    void tween_scale(double factor, double duration_sec);
    void redraw_coins();

    engine::Random random_;
    engine::NodeRef<engine::Sprite> picture_;
    engine::NodeRef<engine::Node2D> coin_layer_;
    engine::NodeRef<engine::Tween> pop_;
    engine::Vec2 base_scale_{1.0, 1.0};
    std::vector<Coin> coins_;
    double next_toss_sec_ = 0.0;
    double bob_clock_sec_ = 0.0;
    bool hovered_ = false;
    bool coins_drawn_ = false;
    bool started_ = false;
};

}  // namespace game
