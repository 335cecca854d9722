// The animated back button: a glint sweeps over its picture now and then, on hover and
// on press, and the picture pops in scale. With motion effects off it rests still and
// shows only the hover brightening. Also the badge of the camp dock's back medallion,
// whose owner raises the three pointer events on it.
#pragma once

#include <memory>

#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"

namespace engine {
class Material;
class Node2D;
}  // namespace engine

namespace game {

class UiSettings;

class BackButton : public engine::Button {
public:
    static constexpr double PARKED = 2.0;
    static constexpr double LIFT_FADE_SEC = 0.15;
    static constexpr std::string_view GLINT_SHADER = "resources/button_glint";

    // The glint shader's three parameters as last handed to the picture's material.
    struct Glint {
        double sweep_progress = PARKED;
        double sweep_strength = 0.0;
        double hover_lift = 0.0;
    };

    explicit BackButton(std::string name = "BackButton");

    // Motion effects come from here (on when none is given).
    void set_settings(const UiSettings* settings) { settings_ = settings; }
    void set_seed(std::uint64_t seed) { random_.set_seed(seed); }

    engine::Vec2 idle_interval{4.5, 8.0};
    double sweep_seconds = 0.55;
    double sweep_strength = 0.7;
    double hover_scale = 1.05;
    double hover_lift = 0.12;

    // The owner of a badge raises these from its own hover, focus and press.
    void pointer_entered();
    void pointer_left();
    void pressed_down();

    // False when the button found no picture to animate.
    bool animated() const { return sprite_.get() != nullptr; }
    const Glint& glint() const { return glint_; }
    double sweep() const { return sweep_; }
    double idle_left_sec() const { return idle_left_sec_; }
    engine::Vec2 resting_scale() const { return resting_scale_; }
    engine::Node2D* sprite() const { return sprite_.get(); }

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    bool motion() const;
    void start_sweep();
    void tween_scale(double factor, double duration_sec);
    void stop_scale_tween();
    // Hands the glint values to the picture's material, when it has one.
    void push_glint();

    const UiSettings* settings_ = nullptr;
    engine::Random random_;
    engine::NodeRef<engine::Node2D> sprite_;
    std::shared_ptr<engine::Material> material_;
    engine::NodeRef<engine::Tween> scale_tween_;
    engine::Vec2 resting_scale_{1, 1};
    Glint glint_;
    double sweep_ = -1.0;
    double idle_left_sec_ = 0.0;
    double lift_ = 0.0;
    bool hovered_ = false;
    bool started_ = false;
};

}  // namespace game
