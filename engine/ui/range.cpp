#include "engine/ui/range.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/ui/text_measure.h"

namespace engine {

double Range::clamp_snap(double v) const {
    if (std::isnan(v)) v = min_;
    if (step_ > 0.0) v = min_ + snap_half_up(v - min_, step_);
    return clamp(v, min_, std::max(min_, max_));
}

void Range::set_value(double v) {
    const double next = clamp_snap(v);
    if (next == value_) return;
    value_ = next;
    queue_redraw();
    value_changed.emit(value_);
}

void Range::set_value_no_signal(double v) {
    value_ = clamp_snap(v);
    queue_redraw();
}

void Range::set_min(double v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    set_value(value_);
}

void Range::set_max(double v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    set_value(value_);
}

double Range::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

// ---- HSlider -----------------------------------------------------------------------

HSlider::HSlider(std::string name) : Range(std::move(name)) { set_focus_mode(FocusMode::All); }

std::span<const std::string_view> HSlider::theme_types() const {
    static constexpr std::string_view TYPES[] = {"HSlider"};
    return TYPES;
}

Vec2 HSlider::minimum_size() const {
    const double g = theme_constant("grabber_size");
    return {g, std::max(g, theme_stylebox("slider")->minimum_size().y)};
}

double HSlider::value_at(double local_x) const {
    const double g = theme_constant("grabber_size");
    const double track = std::max(1.0, size().x - g);
    double r = clamp((local_x - g / 2) / track, 0.0, 1.0);
    if (is_layout_rtl()) r = 1.0 - r;
    return min_value() + r * (max_value() - min_value());
}

bool HSlider::gui_input(const GuiEvent& ev) {
    if (!editable_) return false;
    if (ev.kind == GuiEventKind::MouseButton && ev.button == GuiMouseButton::Left) {
        if (ev.pressed) {
            dragging_ = true;
            drag_start_value_ = value();
            drag_started.emit();
            set_value(value_at(ev.position.x));
        } else if (dragging_) {
            dragging_ = false;
            drag_ended.emit(value() != drag_start_value_);
        }
        return true;
    }
    if (ev.kind == GuiEventKind::MouseMotion && dragging_) {
        set_value(value_at(ev.position.x));
        return true;
    }
    if (ev.kind == GuiEventKind::Wheel) {
        set_value(value() + (ev.wheel.y > 0 ? step() : -step()));
        return true;
    }
    if (ev.kind == GuiEventKind::Key && ev.pressed) {
        // One step per key; a step of 0 moves a hundredth of the range.
        const double s = step() > 0.0 ? step() : (max_value() - min_value()) / 100.0;
        const double dir = is_layout_rtl() ? -1.0 : 1.0;
        if (ev.key == SDLK_RIGHT) return set_value(value() + s * dir), true;
        if (ev.key == SDLK_LEFT) return set_value(value() - s * dir), true;
        if (ev.key == SDLK_HOME) return set_value(min_value()), true;
        if (ev.key == SDLK_END) return set_value(max_value()), true;
    }
    return false;
}

// ---- SpinBox ---------------------------------------------------------------------------

SpinBox::SpinBox(std::string name) : Range(std::move(name)) { set_focus_mode(FocusMode::All); }

std::span<const std::string_view> SpinBox::theme_types() const {
    static constexpr std::string_view TYPES[] = {"SpinBox", "LineEdit"};
    return TYPES;
}

std::string SpinBox::display_text() const {
    std::string num = step() > 0.0 && step() == std::floor(step()) ? fmt::format("{}", static_cast<long long>(std::llround(value())))
                                                                     : fmt::format("{}", value());
    return prefix_ + num + suffix_;
}

Vec2 SpinBox::minimum_size() const {
    const TextMeasure& m = text_measure();
    const int fs = theme_font_size("font_size");
    return Vec2{m.text_width(display_text(), fs) + 24.0, m.line_height(fs)} + theme_stylebox("normal")->minimum_size();
}

bool SpinBox::gui_input(const GuiEvent& ev) {
    const double s = step() > 0.0 ? step() : 1.0;
    if (ev.kind == GuiEventKind::Key && ev.pressed) {
        if (ev.key == SDLK_UP) return set_value(value() + s), true;
        if (ev.key == SDLK_DOWN) return set_value(value() - s), true;
    }
    if (ev.kind == GuiEventKind::Wheel) return set_value(value() + (ev.wheel.y > 0 ? s : -s)), true;
    if (ev.is_left_press()) {
        // The upper half of the arrows' strip steps up, the lower half down.
        if (ev.position.x >= size().x - 24.0) set_value(value() + (ev.position.y < size().y / 2 ? s : -s));
        return true;
    }
    return ev.kind == GuiEventKind::MouseButton;
}

// ---- ProgressBar ---------------------------------------------------------------------------

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) {
    set_step(0.0);
    set_mouse_filter(MouseFilter::Ignore);
}

std::span<const std::string_view> ProgressBar::theme_types() const {
    static constexpr std::string_view TYPES[] = {"ProgressBar"};
    return TYPES;
}

std::string ProgressBar::percentage_text() const {
    return fmt::format("{}%", static_cast<long long>(round_half_away(ratio() * 100.0)));
}

Rect2 ProgressBar::fill_rect() const {
    const double r = ratio();
    const Vec2 s = size();
    FillMode mode = fill_;
    if (is_layout_rtl() && mode == FillMode::LeftToRight) mode = FillMode::RightToLeft;
    else if (is_layout_rtl() && mode == FillMode::RightToLeft) mode = FillMode::LeftToRight;
    switch (mode) {
        case FillMode::LeftToRight: return {0, 0, s.x * r, s.y};
        case FillMode::RightToLeft: return {s.x * (1 - r), 0, s.x * r, s.y};
        case FillMode::TopToBottom: return {0, 0, s.x, s.y * r};
        case FillMode::BottomToTop: return {0, s.y * (1 - r), s.x, s.y * r};
        case FillMode::Clockwise:
        case FillMode::CounterClockwise: break;
    }
    return {{}, s};
}

std::pair<double, double> ProgressBar::radial_sweep(double start_deg, double range_deg) const {
    const double sweep = deg_to_rad(range_deg) * ratio();
    return {deg_to_rad(start_deg), fill_ == FillMode::CounterClockwise ? -sweep : sweep};
}

}  // namespace engine
