// Red chevrons that scroll along a road, showing where the enemies will walk, until the
// first wave starts. A child of its road; scrolls in real time, whatever the battle speed.
#pragma once

#include <array>
#include <string>

#include "engine/core/canvas_item.h"

namespace game {

class EnemyEntranceArrow : public engine::Node2D {
public:
    static constexpr double SPACING = 64.0;
    static constexpr double SPEED = 110.0;  // px per second of real time
    static constexpr double BASE_ALPHA = 0.55;
    static constexpr double FADE_IN = 60.0;
    static constexpr double FADE_OUT = 80.0;
    // Art-specific: the chevrons' red and their dark edge.
    static constexpr engine::Color FILL = engine::Color::hex(0xe63d42);
    static constexpr engine::Color EDGE = engine::Color::hex(0x300c10);
    static constexpr std::array<engine::Vec2, 6> CHEVRON{
        {{-12.5, -15}, {5, 0}, {-12.5, 15}, {-4, 15}, {14, 0}, {-4, -15}}};

    explicit EnemyEntranceArrow(std::string name = "EnemyEntranceArrow");

    // Fades the arrow out over game time and removes it; a second call does nothing.
    void fade_out(double duration_sec = 1.5);

    double scroll() const { return scroll_; }
    bool fading() const { return fading_; }
    // Whether it found a usable road on entry.
    bool active() const { return active_; }
    // Opacity of a chevron at distance d of a road of length L.
    static double chevron_alpha(double d, double length);

    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;
    void process(double dt_sec) override;

private:
    double scroll_ = 0.0;
    double fade_sec_ = 0.0;
    double fade_elapsed_ = 0.0;
    double start_alpha_ = 1.0;
    bool fading_ = false;
    bool active_ = false;
};

}  // namespace game
