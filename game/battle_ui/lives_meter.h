// The hearts readout: a row of hearts for the lives left (one heart and a count beyond
// twelve). A lost life bursts its heart, jolts the meter and flashes it red; the last
// lives beat. The driver pushes every value; the meter ignores the pointer.
#pragma once

#include <vector>

#include "engine/ui/control.h"

namespace game {
class UiSettings;
}

namespace game::battle_ui {

class LivesMeter : public engine::Control {
public:
    // Set before it enters.
    bool show_background = true;
    static constexpr int MAX_HEARTS_IN_ROW = 12;
    static constexpr int FONT_SIZE = 40;
    static constexpr double PAD_X = 22.0;
    static constexpr double HEART_SIZE = 15.0;
    static constexpr double HEART_SPACING = 36.0;
    static constexpr double BURST_TIME = 0.5;
    static constexpr double JOLT_TIME = 0.4;
    static constexpr double FLASH_FALL = 2.4;

    static constexpr engine::Color HEART{0.86, 0.16, 0.2};
    static constexpr engine::Color HEART_RIM{0.42, 0.05, 0.08};
    static constexpr engine::Color HEART_GLINT{1.0, 0.72, 0.74};
    static constexpr engine::Color SOCKET{0.08, 0.05, 0.05, 0.78};
    static constexpr engine::Color SOCKET_RIM{0.36, 0.3, 0.28, 0.9};
    static constexpr engine::Color FLASH{0.9, 0.12, 0.12};

    enum class Form { Row, Counter };

    explicit LivesMeter(std::string name = "LivesMeter");

    // ---- set before it enters -------------------------------------------------------
    double pill_height = 72.0;
    // Motion effects come from here (on when none is given).
    const UiSettings* settings = nullptr;

    // Maximum (at least 1) and lives (clamped); clears every running effect.
    void setup(int max_lives, int lives);
    // Shows a new count, bursting a heart for each life lost; nothing before the first setup.
    void set_lives(int lives);

    int max_lives() const { return max_lives_; }
    int lives() const { return lives_; }
    Form form() const { return form_; }
    double jolt_left() const { return jolt_left_; }
    double flash() const { return flash_; }
    // Burst strength per heart slot (1 fresh, 0 done); empty before the first setup.
    const std::vector<double>& bursts() const { return bursts_; }
    // The row form's width for a maximum.
    static double row_width(int max_lives) { return 38.0 + HEART_SPACING * max_lives; }

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    bool motion() const;
    void refit();
    void draw_heart(engine::Canvas& canvas, engine::Vec2 centre, bool alive, int slot) const;

    int max_lives_ = 10;
    int lives_ = 10;
    double clock_ = 0.0;
    double jolt_left_ = 0.0;
    double flash_ = 0.0;
    std::vector<double> bursts_;
    Form form_ = Form::Row;
    std::vector<engine::Vec2> outline_;
    double last_width_ = -1.0;
};

}  // namespace game::battle_ui
