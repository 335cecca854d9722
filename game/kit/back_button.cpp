/*
 * Animates a button through its first Node2D child: a glint that sweeps across at random intervals
 * and on hover or press, a brightness lift while hovered, and scale tweens. Entering the tree
 * finds the child and connects the pointer signals; the handlers start sweeps and tweens, and
 * process() advances the sweep and lift and pushes them to the material. With motion effects off,
 * process() holds the resting state instead.
 */
#include "game/kit/back_button.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"
#include "game/kit/ui_settings.h"

namespace game {

BackButton::BackButton(std::string name) : engine::Button({}, std::move(name)) {}

// Without settings, motion counts as enabled.
bool BackButton::motion() const { return !settings_ || settings_->motion_effects_enabled(); }

void BackButton::on_enter_tree() {
    engine::Button::on_enter_tree();
    // A second entry must not connect the signals again or take a scale in mid-tween as the
    // resting one.
    if (started_) return;
    for (const auto& child : children())
        if (auto* s = dynamic_cast<engine::Node2D*>(child.get())) {
            sprite_ = *s;
            break;
        }
    if (!sprite_) {
        spdlog::warn("BackButton: {} has no sprite child; the glint is disabled", name());
        set_processing(false);
        return;
    }
    started_ = true;
    resting_scale_ = sprite_->scale();
    glint_ = {PARKED, sweep_strength, 0.0};
    // The glint needs a Sprite. Another kind of Node2D still scales, but material_ stays null and
    // push_glint() does nothing.
    if (auto* picture = dynamic_cast<engine::Sprite*>(sprite_.get())) {
        material_ = engine::material_for(*this, GLINT_SHADER);
        material_->set("sweep_strength", sweep_strength);
        picture->set_material(material_);
    }
    push_glint();
    idle_left_sec_ = random_.range_real(idle_interval.x, idle_interval.y);
    mouse_entered.connect([this] { pointer_entered(); }, this);
    mouse_exited.connect([this] { pointer_left(); }, this);
    button_down.connect([this] { pressed_down(); }, this);
}

void BackButton::push_glint() {
    if (!material_) return;
    material_->set("sweep_progress", glint_.sweep_progress);
    material_->set("hover_lift", glint_.hover_lift);
}

void BackButton::start_sweep() {
    if (!motion()) return;
    sweep_ = 0.0;
    glint_.sweep_progress = 0.0;
    // Also restarts the idle wait, so a hover or press puts off the next idle glint.
    idle_left_sec_ = random_.range_real(idle_interval.x, idle_interval.y);
    push_glint();
}

void BackButton::stop_scale_tween() {
    if (scale_tween_) scale_tween_->kill();
    scale_tween_.reset();
}

void BackButton::tween_scale(double factor, double duration_sec) {
    // Two tweens on the same scale would fight. The target is a multiple of the resting scale, so
    // interrupted tweens do not add up.
    stop_scale_tween();
    if (!sprite_ || !is_inside_tree()) return;
    engine::Node2D* s = sprite_.get();
    auto& tween = create_tween();
    tween
        .tween_property<engine::Vec2>(
            s, [s] { return s->scale(); }, [s](engine::Vec2 v) { s->set_scale(v); }, resting_scale_ * factor,
            duration_sec)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    scale_tween_ = &tween;
}

void BackButton::pointer_entered() {
    if (!sprite_) return;
    hovered_ = true;
    start_sweep();
    if (motion()) tween_scale(hover_scale, 0.18);
}

void BackButton::pointer_left() {
    if (!sprite_) return;
    hovered_ = false;
    if (motion()) tween_scale(1.0, 0.25);
}

void BackButton::pressed_down() {
    if (!sprite_ || !motion() || !is_inside_tree()) return;
    start_sweep();
    stop_scale_tween();
    engine::Node2D* s = sprite_.get();
    auto set = [s](engine::Vec2 v) { s->set_scale(v); };
    auto get = [s] { return s->scale(); };
    auto& tween = create_tween();
    tween.tween_property<engine::Vec2>(s, get, set, resting_scale_ * 0.94, 0.07).set_trans(engine::Trans::Sine);
    // The return size is chosen at the moment of the press. If the pointer leaves before the end,
    // pointer_left() replaces this tween with its own.
    tween.tween_property<engine::Vec2>(s, get, set, resting_scale_ * (hovered_ ? hover_scale : 1.0), 0.22)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    scale_tween_ = &tween;
}

void BackButton::process(double dt_sec) {
    engine::Node2D* s = sprite_.get();
    if (!s) return;
    // Checked each frame, so switching motion off takes effect in mid-animation. The hover lift
    // still applies, but jumps to its value without a fade.
    if (!motion()) {
        stop_scale_tween();
        s->set_scale(resting_scale_);
        sweep_ = -1.0;
        glint_.sweep_progress = PARKED;
        lift_ = hovered_ ? hover_lift : 0.0;
        glint_.hover_lift = lift_;
        push_glint();
        return;
    }
    if (sweep_ >= 0.0) {
        // Progress is a fraction of the sweep: with 0.5 s, a frame of 0.1 s adds 0.2. The minimum
        // prevents a division by zero.
        sweep_ += dt_sec / std::max(sweep_seconds, 0.01);
        if (sweep_ >= 1.0) {
            sweep_ = -1.0;
            glint_.sweep_progress = PARKED;
        } else {
            glint_.sweep_progress = sweep_;
        }
    } else {
        idle_left_sec_ -= dt_sec;
        if (idle_left_sec_ <= 0.0) start_sweep();
    }
    const double target = hovered_ ? hover_lift : 0.0;
    if (lift_ != target) {
        // A full fade takes LIFT_FADE_SEC whatever hover_lift is. The clamp on the next line lands
        // exactly on the target, which is what lets the comparison above end the fade.
        const double step = dt_sec * std::max(hover_lift, 0.001) / LIFT_FADE_SEC;
        lift_ = lift_ < target ? std::min(target, lift_ + step) : std::max(target, lift_ - step);
        glint_.hover_lift = lift_;
    }
    push_glint();
}

}  // namespace game
