// The AUTO toggle beside the start-wave plate: shows and changes the automatic wave
// start setting, and slides (in real time) between its docked spot beside the plate and
// its compact spot while the plate is hidden.
#pragma once

#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace game {
class SettingsManager;
}

namespace game::battle_ui {

class AutoWaveButton;

class AutoWaveToggle : public engine::Control {
public:
    // After the player switched it; SettingsManager.auto_start_waves is stored already.
    engine::Signal<bool> auto_changed;
    // Left and right offsets from the right edge.
    static constexpr engine::Vec2 DOCKED{-894, -684};
    static constexpr engine::Vec2 COMPACT{-420, -210};
    static constexpr double TOP = -104, BOTTOM = -24;
    static constexpr engine::Vec2 MIN_SIZE{210, 80};
    static constexpr double SLIDE_SECONDS = 0.24;
    static constexpr std::string_view TIP_ON =
        "Auto start: on \u2014 each wave begins as soon as the last one is cleared";
    static constexpr std::string_view TIP_OFF = "Auto start: off \u2014 waves wait for START WAVE or its countdown";

    AutoWaveToggle();

    // Set before it enters; none shows the toggle off and keeps no choice.
    SettingsManager* settings = nullptr;

    void set_compact(bool compact);
    bool compact() const { return compact_; }
    bool placed() const { return placed_; }
    bool sliding() const { return slide_left_ > 0.0; }
    // The left and right offsets now.
    engine::Vec2 offsets() const;
    AutoWaveButton& button() const { return *button_; }

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void apply_offsets(engine::Vec2 lr);
    void update_tooltip();
    bool motion() const;

    AutoWaveButton* button_ = nullptr;
    bool compact_ = false;
    bool placed_ = false;
    engine::Vec2 slide_from_;
    engine::Vec2 slide_to_;
    double slide_left_ = 0.0;
    bool entered_ = false;
};

}  // namespace game::battle_ui
