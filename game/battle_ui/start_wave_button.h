// The start-wave face drawn over the stage scene's own "StartWaveButton": a play disc,
// "START WAVE", the wave progress and a countdown dial. The driver pushes the countdown;
// the face draws what it was last given and follows the button's hover, press and focus.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/kit/palette.h"

namespace game::battle_ui {

class StartWaveButton : public engine::Control {
public:
    static constexpr engine::Vec2 SIZE{460, 112};
    // Offsets from the right and bottom edges: left, right, top, bottom.
    static constexpr double LEFT = -670, RIGHT = -210, TOP = -136, BOTTOM = -24;
    // Art-specific: the painted play disc's rim, the countdown dial's arc (calm and urgent),
    // the disc's face and the dial's face and rim.
    static constexpr engine::Color GOLD = engine::Color::hex(0xd3a45f);
    static constexpr engine::Color ARC_CALM = engine::Color::hex(0xf4c67c);
    static constexpr engine::Color ARC_URGENT = engine::Color::hex(0xff986c);
    static constexpr engine::Color DISC = engine::Color::hex(0x39251c);
    static constexpr engine::Color DIAL = engine::Color::hex(0x34231c);
    static constexpr engine::Color DIAL_RIM = engine::Color::hex(0x80543a);
    static constexpr engine::Color CREAM = palette::HUD_CREAM;
    static constexpr engine::Color TEXT_OUTLINE = palette::HUD_CAPTION_OUTLINE;

    explicit StartWaveButton(std::string name = "StartWaveFace");

    // Takes over the scene's start button and lays itself over it as its child; once,
    // before the first countdown.
    void setup(engine::Button& target);
    // A new face made inside the button and set up there.
    static StartWaveButton& install(engine::Button& target);
    void update_countdown(int next_wave, int wave_count, double seconds, double full_duration);

    engine::Button* button() const { return button_.get(); }
    int wave() const { return wave_; }
    int total() const { return total_; }
    double remaining() const { return remaining_; }
    double duration() const { return duration_; }

    // "WAVE 03 / 05", or "WAVE 07  ·  ENDLESS" when the count is 0.
    static std::string progress_text(int wave, int total);
    // The seconds as the dial shows them: rounded up, never below 0.
    static int shown_seconds(double seconds);
    static std::string tooltip_for(int wave, int total, double seconds);
    // The dial's share of a full turn (0..1) and its colour.
    static double dial_fraction(double remaining, double duration);
    static engine::Color arc_colour(double remaining) { return remaining > 3.0 ? ARC_CALM : ARC_URGENT; }

    void draw(engine::Canvas& canvas) override;

private:
    engine::NodeRef<engine::Button> button_;
    int wave_ = 1;
    int total_ = 1;
    double remaining_ = 15.0;
    double duration_ = 15.0;
};

}  // namespace game::battle_ui
