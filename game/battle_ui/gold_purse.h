// The purse readout: the battle currency (or the profile's diamonds) as a number that
// rolls to each new total beside a spinning coin, a shard or a diamond, with small gain
// and loss ticks floating up from the digits. Everything it shows runs on the frame
// clock, so the battle speed quickens it; it reads its source once on entering and then
// only follows the source's signal.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/random.h"
#include "engine/ui/control.h"
#include "game/battle/battle.h"

namespace game {
class ShopManager;
}

namespace game::battle_ui {

class GoldPurse : public engine::Control {
public:
    // Set before it enters: the battle whose purse it reads and follows.
    Battle* battle = nullptr;
    // Set before it enters, without a battle: the shop whose diamonds it shows.
    engine::NodeRef<ShopManager> shop;
    bool show_background = true;
    static constexpr int FONT_SIZE = 40;
    static constexpr int FLOAT_FONT_SIZE = 30;
    static constexpr double PAD_X = 22.0;
    static constexpr double COIN_RADIUS = 24.0;
    static constexpr double COIN_GAP = 14.0;
    static constexpr double TICK_LIFETIME = 0.8;
    static constexpr std::size_t MAX_TICKS = 6;
    static constexpr double MIN_SQUASH = 0.14;
    static constexpr double SHARD_ICON = 66.0;
    static constexpr double BANNER_HEIGHT = 170.0;
    static constexpr engine::Vec2 BANNER_CLOTH_CENTRE{0.505, 0.58};
    static constexpr double BANNER_CLOTH_WIDTH = 0.64;
    static constexpr double BANNER_CONTENT_SCALE = 1.2;
    static constexpr double SPIN_BOOST = 14.0;
    static constexpr double SPIN_DECAY = 9.0;
    static constexpr double IDLE_SPIN = 1.2;
    static constexpr double POP_SCALE = 1.35;
    static constexpr double POP_UP_SEC = 0.08;
    static constexpr double POP_DOWN_SEC = 0.3;

    static constexpr std::string_view SHARD_ART = "assets/ui/rift/rift-shard";
    static constexpr std::string_view BANNER_ART = "assets/ui/hud/war_banner_purse";
    static constexpr std::string_view PRESS_CUE = "crystal";
    // Used when the banner art cannot be read, so the layout keeps its shape.
    static constexpr double BANNER_FALLBACK_ASPECT = 1.5;

    static constexpr engine::Color COIN_RIM{0.44, 0.26, 0.06};
    static constexpr engine::Color COIN_FACE{0.93, 0.71, 0.22};
    static constexpr engine::Color COIN_RING{0.72, 0.5, 0.12};
    static constexpr engine::Color COIN_GLINT{1.0, 0.95, 0.72};
    static constexpr engine::Color GAIN{1.0, 0.86, 0.3};
    static constexpr engine::Color LOSS{1.0, 0.42, 0.36};
    // Art-specific: the drawn diamond's face, its light and dark facets and its outline; its
    // facet lines are the digits' colour.
    static constexpr engine::Color GEM_FACE = engine::Color::hex(0x57cde0);
    static constexpr engine::Color GEM_LIGHT = engine::Color::hex(0xb4f4ff);
    static constexpr engine::Color GEM_DARK = engine::Color::hex(0x2492bd);
    static constexpr engine::Color GEM_OUTLINE = engine::Color::hex(0x235468);
    static constexpr engine::Color DIAMOND_DIGITS = engine::Color::hex(0xd4faff);

    // A change floating up from the digits.
    struct Tick {
        std::string text;
        engine::Color color;
        double age = 0.0;
        double drift = 0.0;
    };

    explicit GoldPurse(std::string name = "GoldPurse");

    // ---- set by the creator before the purse enters (with battle and
    // show_background) ----------------------------------------------------------------
    double pill_height = 72.0;
    int min_digits = 4;
    double roll_time = 0.35;
    bool show_diamonds = false;
    std::function<void()> on_pressed;
    std::string press_hint;
    bool banner = false;

    // ---- what it shows --------------------------------------------------------------
    long long target() const { return target_; }
    double shown_value() const { return shown_; }
    // The digits as drawn: the shown value to the nearest whole number.
    std::string digits_text() const;
    const std::deque<Tick>& ticks() const { return ticks_; }
    double spin_boost() const { return spin_boost_; }
    double pop_scale() const { return pop_; }
    bool rolling() const { return roll_left_ > 0.0; }
    // Width of `min_digits` (or more) eights at FONT_SIZE, as last measured.
    double digit_width() const { return digit_width_; }

    // A new total from the source (or the diamonds).
    void on_total(long long coins);
    // Pill width for a digit run of this width.
    static double pill_width_for(double digits_px) { return PAD_X + 2 * COIN_RADIUS + COIN_GAP + digits_px + PAD_X; }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;
    engine::Vec2 minimum_size() const override { return min_size_; }

private:
    void refit();
    void draw_icon(engine::Canvas& canvas, engine::Vec2 centre, double scale) const;
    void draw_coin(engine::Canvas& canvas) const;
    void draw_diamond(engine::Canvas& canvas) const;
    void draw_ticks(engine::Canvas& canvas, engine::Vec2 origin) const;
    bool shards() const;
    double banner_aspect() const;

    double shown_ = 0.0;
    long long target_ = 0;
    double roll_from_ = 0.0;
    double roll_left_ = 0.0;
    double pop_ = 1.0;
    double pop_from_ = 1.0;
    double pop_clock_ = -1.0;  // below zero: no pop running
    double spin_angle_ = 0.0;
    double spin_boost_ = 0.0;
    double clock_ = 0.0;
    std::deque<Tick> ticks_;
    double digit_width_ = -1.0;
    std::string measured_digits_;
    double measured_digits_w_ = 0.0;
    engine::Vec2 min_size_;
    engine::Random random_;
    bool entered_ = false;
};

}  // namespace game::battle_ui
