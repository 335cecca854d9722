// Value controls over a range: the shared min/max/step/value logic, the horizontal
// and vertical sliders, the spin box and the progress bar.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/ui/control.h"

namespace engine {

class Range : public Control {
public:
    explicit Range(std::string name) : Control(std::move(name)) {}

    double min_value() const { return min_; }
    double max_value() const { return max_; }
    double step() const { return step_; }
    double value() const { return value_; }
    // Changing a bound re-clamps the value (emitting value_changed when it moves).
    void set_min(double v);
    void set_max(double v);
    void set_step(double s) {
        step_ = s < 0.0 ? 0.0 : s;
        set_value(value_);
    }
    // Snapped to the step from the minimum and clamped; emits value_changed when it changes.
    void set_value(double v);
    // The same without the signal (a screen filling itself in).
    void set_value_no_signal(double v);
    // 0..1 of the way from min to max.
    double ratio() const;
    void set_ratio(double r) { set_value(min_ + r * (max_ - min_)); }

    Signal<double> value_changed;

private:
    double clamp_snap(double v) const;

    double min_ = 0.0;
    double max_ = 100.0;
    double step_ = 1.0;
    double value_ = 0.0;
};

// A slider along one axis: a track with a grabber, moved by a left press and drag, the
// wheel and the arrow keys of its axis (Home and End go to the ends). The horizontal one
// runs from the start side (mirrored right to left); the vertical one has its minimum at
// the bottom.
class Slider : public Range {
public:
    enum class Axis { Horizontal, Vertical };
    Axis axis() const { return axis_; }
    // Tick marks drawn beside the track, evenly spaced.
    void set_tick_count(int n) {
        ticks_ = n < 0 ? 0 : n;
        queue_redraw();
    }
    int tick_count() const { return ticks_; }
    void set_editable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }
    // Grabber icons per state (packaged content paths).
    std::string grabber_icon, grabber_icon_highlight, grabber_icon_disabled;
    // The value a pointer at this local point would pick.
    double value_at_point(Vec2 local) const;
    // The grabber's centre, local to the slider.
    Vec2 grabber_center() const;

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;
    Signal<> drag_started;
    Signal<bool> drag_ended;  // whether the value changed

protected:
    Slider(std::string name, Axis axis);
    Vec2 minimum_size() const override;
    void on_hover_changed(bool) override { queue_redraw(); }

private:
    bool vertical() const { return axis_ == Axis::Vertical; }
    // 0..1 along the track from the minimum's end, for a local point.
    double ratio_at(Vec2 local) const;
    // 0..1 of the track's length from its top or left end, for the value's ratio.
    double track_fraction(double r) const;

    Axis axis_;
    int ticks_ = 0;
    bool editable_ = true;
    bool dragging_ = false;
    double drag_start_value_ = 0.0;
};

class HSlider : public Slider {
public:
    explicit HSlider(std::string name = "HSlider") : Slider(std::move(name), Axis::Horizontal) {}
    // The value a pointer at local x would pick.
    double value_at(double local_x) const { return value_at_point({local_x, size().y / 2}); }

protected:
    std::span<const std::string_view> theme_types() const override;
};

// Up raises the value, Left and Right are left to focus moves; looks fall back to the
// horizontal slider's theme items.
class VSlider : public Slider {
public:
    explicit VSlider(std::string name = "VSlider") : Slider(std::move(name), Axis::Vertical) {}
    // The value a pointer at local y would pick.
    double value_at(double local_y) const { return value_at_point({size().x / 2, local_y}); }

protected:
    std::span<const std::string_view> theme_types() const override;
};

// A number with up/down steps; typing is left to a line edit beside it.
class SpinBox : public Range {
public:
    explicit SpinBox(std::string name = "SpinBox");
    void set_prefix(std::string p) {
        prefix_ = std::move(p);
        queue_redraw();
    }
    void set_suffix(std::string s) {
        suffix_ = std::move(s);
        queue_redraw();
    }
    // What the field shows, e.g. "x3".
    std::string display_text() const;
    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override;
    std::span<const std::string_view> theme_types() const override;

private:
    std::string prefix_, suffix_;
};

enum class FillMode { LeftToRight, RightToLeft, TopToBottom, BottomToTop, Clockwise, CounterClockwise };

// A bar filling with the value; texture progress bars use the same fill modes, radial ones included.
class ProgressBar : public Range {
public:
    explicit ProgressBar(std::string name = "ProgressBar");
    void set_fill_mode(FillMode m) {
        fill_ = m;
        queue_redraw();
    }
    FillMode fill_mode() const { return fill_; }
    void set_show_percentage(bool on) {
        show_percent_ = on;
        queue_redraw();
    }
    // "42%", rounded half away from zero.
    std::string percentage_text() const;
    // The filled rectangle for the straight modes.
    Rect2 fill_rect() const;
    // The filled sweep for the radial modes: start angle (radians, 0 = up) and signed sweep.
    std::pair<double, double> radial_sweep(double start_deg = 0.0, double range_deg = 360.0) const;

    // Texture paths for a textured bar (under, progress, over); empty for a style-box bar.
    std::string texture_under, texture_progress, texture_over;
    void draw(Canvas& canvas) override;

protected:
    std::span<const std::string_view> theme_types() const override;

private:
    FillMode fill_ = FillMode::LeftToRight;
    bool show_percent_ = false;
};

// A progress bar drawn from textures: the progress texture is cut by the fill mode; the
// radial modes sweep it around a centre from a start angle (0 = up) through a range.
class TextureProgressBar : public ProgressBar {
public:
    explicit TextureProgressBar(std::string name = "TextureProgressBar") : ProgressBar(std::move(name)) {}
    void set_texture_size(Vec2 s) {
        texture_size_ = s;
        update_minimum_size();
    }
    void set_radial_initial_angle(double deg) {
        initial_deg_ = deg;
        queue_redraw();
    }
    void set_radial_fill_degrees(double deg) {
        fill_deg_ = std::clamp(deg, 0.0, 360.0);
        queue_redraw();
    }
    // Moves the sweep's centre away from the middle of the bar.
    void set_radial_center_offset(Vec2 o) {
        centre_offset_ = o;
        queue_redraw();
    }
    // The shown part of the progress texture as a polygon local to the bar (empty at 0).
    std::vector<Vec2> fill_polygon() const;
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override { return texture_size_; }
    std::span<const std::string_view> theme_types() const override;

private:
    Vec2 texture_size_;
    double initial_deg_ = 0.0;
    double fill_deg_ = 360.0;
    Vec2 centre_offset_;
};

}  // namespace engine
