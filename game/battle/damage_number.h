// The floating number that shows a hit's damage (and, in the Maelstrom, shards picked
// up). It rises, drifts sideways and fades over 0.85 s of game time. At most 48 are alive
// at once in a tree, counted by its CreatureLibrary's battle effects, which also give the
// drift; further ones are dropped, not queued.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"

namespace game {

class DamageNumber : public engine::Node2D {
public:
    enum class Kind { Normal = 0, Frost = 1, Splash = 2, Crit = 3, Shards = 4 };

    static constexpr double LIFETIME = 0.85;
    static constexpr double RISE = 62.0;
    static constexpr double HIT_LIFT = 46.0;
    static constexpr double DRIFT = 22.0;
    static constexpr double HOLD = 0.55;
    static constexpr int FONT_SIZE_MIN = 28;
    static constexpr int FONT_SIZE_MAX = 46;
    static constexpr double FULL_SIZE_DAMAGE = 20.0;
    static constexpr int OUTLINE_SIZE = 7;
    static constexpr engine::Color OUTLINE_COLOR{0.18, 0.1, 0.03};
    static constexpr int DRAW_LAYER = 100;
    static constexpr std::size_t MAX_LIVE = 48;

    DamageNumber();

    // A new number for a hit, in the current scene, or nullptr: for an amount of 0 or
    // less, a missing source or one outside the battle, no creature library in its tree,
    // 48 numbers alive in that tree, or no scene.
    static DamageNumber* pop(const engine::Node* source, engine::Vec2 world_position, double amount,
                             Kind kind = Kind::Normal);

    static std::string text_for(double amount);
    static int font_size_for(double amount);
    static engine::Color color_for(Kind kind);

    const std::string& text() const { return text_; }
    int font_size() const { return font_size_; }
    const engine::Color& color() const { return color_; }
    double age() const { return age_; }
    double drift() const { return drift_; }
    double opacity() const { return modulate().a; }

    void setup(double amount, Kind kind);
    // Starts the rise from the present position, moving `drift` px sideways over its life.
    void start(double drift);

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    std::string text_;
    engine::Color color_;
    int font_size_ = FONT_SIZE_MIN;
    engine::Vec2 origin_;
    double drift_ = 0.0;
    double age_ = 0.0;
    bool started_ = false;
};

}  // namespace game
