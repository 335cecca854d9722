/*
 * Holds a number between two bounds and builds sliders, spin boxes and progress bars on it.
 * Changes to the value pass clamp_snap(), and set_value() signals only a real change; the controls
 * turn presses, wheel steps and keys into set_value() calls, while sliders and bars draw from
 * ratio(). Sliders use one mapping between ratio and track position for input and drawing, so that
 * the two agree. TextureProgressBar turns the ratio into a polygon that cuts its texture to the
 * filled part.
 */
#include "engine/ui/range.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

// The grid starts at min_, not at 0: with a minimum of 1 and a step of 5 the values are 1, 6, 11,
// and 7 becomes 6. Snapping comes before clamping, so a result past the maximum falls back to it
// even where that is off the grid: 0 to 10 by 4 turns 11 into 12 and then 10. NaN becomes the
// minimum, since no comparison would catch it later.
double Range::clamp_snap(double v) const {
    if (std::isnan(v)) v = min_;
    if (step_ > 0.0) v = min_ + snap_half_up(v - min_, step_);
    return clamp(v, min_, std::max(min_, max_));
}

void Range::set_value(double v) {
    const double next = clamp_snap(v);
    // Compared after snapping, so a drag within one step stays silent. value_ is stored before the
    // signal, so listeners read the new value, and one that sets it again ends here.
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
    // The other bound gives way first, as set_value() needs a valid range. On 0 to 100 with the
    // value 20, a minimum of 150 moves both the maximum and the value to 150 and emits
    // value_changed. A new minimum also shifts the snapping grid.
    if (max_ < min_) max_ = min_;
    set_value(value_);
}

void Range::set_max(double v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    set_value(value_);
}

double Range::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

// ---- sliders ------------------------------------------------------------------------

Slider::Slider(std::string name, Axis axis) : Range(std::move(name)), axis_(axis) { set_focus_mode(FocusMode::All); }

std::span<const std::string_view> HSlider::theme_types() const {
    static constexpr std::string_view TYPES[] = {"HSlider"};
    return TYPES;
}

std::span<const std::string_view> VSlider::theme_types() const {
    static constexpr std::string_view TYPES[] = {"VSlider", "HSlider"};
    return TYPES;
}

Vec2 Slider::minimum_size() const {
    const double g = theme_constant("grabber_size");
    const Vec2 track = theme_stylebox("slider")->minimum_size();
    return vertical() ? Vec2{std::max(g, track.x), g} : Vec2{g, std::max(g, track.y)};
}

double Slider::track_fraction(double r) const {
    if (vertical()) return 1.0 - r;  // the minimum sits at the bottom
    return is_layout_rtl() ? 1.0 - r : r;
}

double Slider::ratio_at(Vec2 local) const {
    const double g = theme_constant("grabber_size");
    const double length = vertical() ? size().y : size().x;
    const double along = vertical() ? local.y : local.x;
    // The grabber's centre travels only from g / 2 to length - g / 2, so points beyond clamp to
    // the ends. On 220 px with a 20 px grabber, x 60 gives 50 / 200 = 0.25, or 0.75 once mirrored
    // right to left. The floor of 1 covers a control no longer than its grabber.
    const double f = clamp((along - g / 2) / std::max(1.0, length - g), 0.0, 1.0);
    return track_fraction(f);  // the mapping is its own inverse
}

double Slider::value_at_point(Vec2 local) const { return min_value() + ratio_at(local) * (max_value() - min_value()); }

Vec2 Slider::grabber_center() const {
    const double g = theme_constant("grabber_size");
    const double length = vertical() ? size().y : size().x;
    // Undoes ratio_at(): a ratio of 0.25 on 220 px with a 20 px grabber gives 10 + 0.25 * 200 =
    // 60.
    const double along = g / 2 + track_fraction(ratio()) * std::max(0.0, length - g);
    return vertical() ? Vec2{size().x / 2, along} : Vec2{along, size().y / 2};
}

bool Slider::gui_input(const GuiEvent& ev) {
    if (!editable_) return false;
    if (ev.kind == GuiEventKind::MouseButton && ev.button == GuiMouseButton::Left) {
        if (ev.pressed) {
            dragging_ = true;
            // Recorded before the press moves the value, so a click that jumps the grabber ends
            // with drag_ended(true), and a drag brought back to its start with false.
            drag_start_value_ = value();
            drag_started.emit();
            set_value(value_at_point(ev.position));
        } else if (dragging_) {
            dragging_ = false;
            drag_ended.emit(value() != drag_start_value_);
        }
        return true;
    }
    if (ev.kind == GuiEventKind::MouseMotion && dragging_) {
        set_value(value_at_point(ev.position));
        return true;
    }
    if (ev.kind == GuiEventKind::Wheel) {
        set_value(value() + (ev.wheel.y > 0 ? step() : -step()));
        return true;
    }
    if (ev.kind == GuiEventKind::Key && ev.pressed) {
        // One step per key; a step of 0 moves a hundredth of the range. The other axis's
        // arrows are left to the focus moves.
        const double s = step() > 0.0 ? step() : (max_value() - min_value()) / 100.0;
        // Right to left the minimum lies on the right, so the Right arrow has to lower the value
        // to move the grabber right. Home and End go to the bounds by value and need no flip.
        const double dir = !vertical() && is_layout_rtl() ? -1.0 : 1.0;
        const SDL_Keycode up = vertical() ? SDLK_UP : SDLK_RIGHT;
        const SDL_Keycode down = vertical() ? SDLK_DOWN : SDLK_LEFT;
        if (ev.key == up) return set_value(value() + s * dir), true;
        if (ev.key == down) return set_value(value() - s * dir), true;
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
    // A whole-number step prints without decimals, 20 for a step of 5; with a step of 0.25 or 0
    // the double is printed as it is, such as 1.5.
    std::string num = step() > 0.0 && step() == std::floor(step())
                          ? fmt::format("{}", static_cast<long long>(std::llround(value())))
                          : fmt::format("{}", value());
    return prefix_ + num + suffix_;
}

Vec2 SpinBox::minimum_size() const {
    const TextMeasure& m = text_measure();
    const int fs = theme_font_size("font_size");
    // The 24 px are the arrows' strip, which gui_input() and draw() also assume; change the three
    // together.
    return Vec2{m.text_width(display_text(), fs) + 24.0, m.line_height(fs)} + theme_stylebox("normal")->minimum_size();
}

bool SpinBox::gui_input(const GuiEvent& ev) {
    const double s = step() > 0.0 ? step() : 1.0;
    if (ev.kind == GuiEventKind::Key && ev.pressed) {
        if (ev.key == SDLK_UP) return set_value(value() + s), true;
        if (ev.key == SDLK_DOWN) return set_value(value() - s), true;
    }
    if (ev.kind == GuiEventKind::Wheel) return set_value(value() + (ev.wheel.y > 0 ? s : -s)), true;
    // A press outside the strip changes nothing but is still consumed. At a width of 120 the strip
    // begins at x 96.
    if (ev.is_left_press()) {
        // The upper half of the arrows' strip steps up, the lower half down.
        if (ev.position.x >= size().x - 24.0) set_value(value() + (ev.position.y < size().y / 2 ? s : -s));
        return true;
    }
    return ev.kind == GuiEventKind::MouseButton;
}

// ---- ProgressBar ---------------------------------------------------------------------------

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) {
    // A step of 0 turns snapping off, so the bar can show any value in its range.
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
    if (is_layout_rtl() && mode == FillMode::LeftToRight)
        mode = FillMode::RightToLeft;
    else if (is_layout_rtl() && mode == FillMode::RightToLeft)
        mode = FillMode::LeftToRight;
    switch (mode) {
        case FillMode::LeftToRight:
            return {0, 0, s.x * r, s.y};
        case FillMode::RightToLeft:
            return {s.x * (1 - r), 0, s.x * r, s.y};
        case FillMode::TopToBottom:
            return {0, 0, s.x, s.y * r};
        case FillMode::BottomToTop:
            return {0, s.y * (1 - r), s.x, s.y * r};
        case FillMode::Clockwise:
        case FillMode::CounterClockwise:
            break;
    }
    return {{}, s};
}

std::pair<double, double> ProgressBar::radial_sweep(double start_deg, double range_deg) const {
    // The sign carries the direction: a quarter of 360 degrees is PI / 2 clockwise and -PI / 2
    // counter-clockwise.
    const double sweep = deg_to_rad(range_deg) * ratio();
    return {deg_to_rad(start_deg), fill_ == FillMode::CounterClockwise ? -sweep : sweep};
}

}  // namespace engine

namespace engine {

// ---- drawing ---------------------------------------------------------------------------

void Slider::draw(Canvas& canvas) {
    const double g = theme_constant("grabber_size");
    const auto track_box = theme_stylebox("slider");
    const Vec2 s = size();
    const double thick = std::max(6.0, vertical() ? track_box->minimum_size().x : track_box->minimum_size().y);
    // The track reaches 3 px past both end positions of the grabber's centre: on 220 px with a 20
    // px grabber, centres run from 10 to 210 and the track from 7 to 213.
    const Rect2 track = vertical() ? Rect2{std::floor((s.x - thick) / 2), g / 2 - 3, thick, std::max(0.0, s.y - g + 6)}
                                   : Rect2{g / 2 - 3, std::floor((s.y - thick) / 2), std::max(0.0, s.x - g + 6), thick};
    // The modulate belongs to the canvas, so it has to be put back after the grabber. The focus
    // box comes after that and is not dimmed.
    const Color saved = canvas.modulate();
    if (!editable_) canvas.set_modulate(saved * Color{1, 1, 1, 0.45});
    track_box->draw(canvas, track);
    const Vec2 c = grabber_center();
    // The filled part runs from the minimum's end to the grabber.
    const auto area = theme_stylebox(is_hovered() || has_focus() ? "grabber_area_highlight" : "grabber_area");
    Rect2 filled;
    if (vertical())
        filled = {track.position.x, c.y, thick, track.end().y - c.y};
    else if (is_layout_rtl())
        filled = {c.x, track.position.y, track.end().x - c.x, thick};
    else
        filled = {track.position.x, track.position.y, c.x - track.position.x, thick};
    if ((vertical() ? filled.size.y : filled.size.x) > 1.0) area->draw(canvas, filled);
    // A single tick would divide by zero below. Ticks spread over the grabber's travel, so they
    // mark positions of its centre: five on 220 px with a 20 px grabber fall at 10, 60, 110, 160
    // and 210, plus the half pixel that keeps the lines sharp.
    if (ticks_ > 1) {
        const Color tc = theme_color("tick_color");
        const double length = vertical() ? s.y : s.x;
        for (int i = 0; i < ticks_; ++i) {
            const double at = std::floor(g / 2 + (length - g) * i / (ticks_ - 1)) + 0.5;
            if (vertical())
                canvas.draw_line({track.end().x + 3, at}, {track.end().x + 7, at}, tc, 1.0);
            else
                canvas.draw_line({at, track.end().y + 3}, {at, track.end().y + 7}, tc, 1.0);
        }
    }
    const double rad = g / 2;
    // A state without its own icon falls back to the plain one; when that gives no texture, the
    // knob is drawn from circles.
    const std::string& icon = !editable_ && !grabber_icon_disabled.empty() ? grabber_icon_disabled
                              : (is_hovered() || has_focus()) && !grabber_icon_highlight.empty()
                                  ? grabber_icon_highlight
                                  : grabber_icon;
    if (TexturePtr tex = ui_texture(*this, icon)) {
        canvas.draw_texture_rect(tex, {c - tex->size() * 0.5, tex->size()});
    } else {
        Color knob = theme_color("grabber_color");
        if (is_hovered()) knob = knob.lightened(0.2);
        canvas.draw_circle(c + Vec2{0, 1.5}, rad, Color{0, 0, 0, 0.4});
        canvas.draw_circle(c, rad, theme_color("grabber_rim_color"));
        canvas.draw_circle(c, rad - 2.0, knob);
        canvas.draw_circle(c + Vec2{0, -rad * 0.3}, rad * 0.35, knob.lightened(0.35));
    }
    canvas.set_modulate(saved);
    if (has_focus()) theme_stylebox("focus")->draw(canvas, {{}, size()});
}

void SpinBox::draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    const auto box = theme_stylebox("normal");
    box->draw(canvas, whole);
    const Rect2 inner = box->content_rect(whole);
    const int fs = theme_font_size("font_size");
    const TextMeasure& m = text_measure();
    TextStyle st;
    st.color = theme_color("font_color");
    const std::string t = display_text();
    const double y = inner.position.y + std::floor((inner.size.y - m.line_height(fs)) / 2);
    draw_text_line(canvas, control_font(*this, fs), t, {inner.position.x, y}, st);
    // The up and down arrows share the strip at the end.
    const double x = size().x - 24.0;
    const Color a = theme_color("arrow_color");
    canvas.draw_line({x, 4}, {x, size().y - 4}, a * Color{1, 1, 1, 0.35}, 1.0);
    draw_arrow(canvas, {x + 4, 2, 16, size().y / 2 - 2}, a, true);
    draw_arrow(canvas, {x + 4, size().y / 2, 16, size().y / 2 - 2}, a, false);
    if (has_focus()) theme_stylebox("focus")->draw(canvas, whole);
}

void ProgressBar::draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    theme_stylebox("background")->draw(canvas, whole);
    if (fill_ == FillMode::Clockwise || fill_ == FillMode::CounterClockwise) {
        // A radial bar without textures: a wedge around the centre.
        const auto [start, sweep] = radial_sweep();
        if (std::abs(sweep) > 1e-6) {
            const Vec2 c = whole.center();
            const double rad = std::min(size().x, size().y) / 2 - 2;
            // The sweep counts from straight up, the ring's angles from the right, hence the
            // quarter turn taken off both ends.
            canvas.draw_ring(c, rad * 0.55, rad, start - PI / 2, start - PI / 2 + sweep, 48, theme_color("fill_color"));
        }
    } else {
        const Rect2 f = fill_rect();
        const auto fill = theme_stylebox("fill");
        // A fill thinner than its rounded corners is clipped instead of squashed.
        if (f.size.x > 0.5 && f.size.y > 0.5) {
            canvas.push_clip(f);
            // A horizontal fill is drawn at least as wide as the bar is high, and the clip cuts
            // it: on a 200 by 20 bar at 5 percent a 20 px box is drawn and 10 px show. Filled from
            // the right, that box starts at min(190, 180) = 180, so its end stays at the bar's
            // edge.
            fill->draw(canvas, fill_ == FillMode::LeftToRight || fill_ == FillMode::RightToLeft
                                   ? Rect2{std::min(f.position.x, std::max(0.0, f.end().x - size().y)), 0,
                                           std::max(f.size.x, std::min(size().y, size().x)), size().y}
                                   : f);
            canvas.pop_clip();
        }
    }
    if (show_percent_) {
        const int fs = theme_font_size("font_size");
        const TextMeasure& m = text_measure();
        const std::string t = percentage_text();
        TextStyle st;
        st.color = theme_color("font_color");
        st.outline_px = 2;
        st.outline_color = theme_color("font_outline_color");
        draw_text_line(
            canvas, control_font(*this, fs), t,
            {std::floor((size().x - m.text_width(t, fs)) / 2), std::floor((size().y - m.line_height(fs)) / 2)}, st);
    }
}

}  // namespace engine

// ---- TextureProgressBar -------------------------------------------------------------------

namespace engine {

std::span<const std::string_view> TextureProgressBar::theme_types() const {
    static constexpr std::string_view TYPES[] = {"TextureProgressBar", "ProgressBar"};
    return TYPES;
}

namespace {

// Angles run clockwise from straight up, as on a clock face (y grows downwards).
Vec2 clock_dir(double a) { return {std::sin(a), -std::cos(a)}; }
double clock_angle(Vec2 d) { return std::atan2(d.x, -d.y); }

// Where a ray from c (inside the box) leaves the box of size s.
Vec2 box_exit(Vec2 c, Vec2 s, double a) {
    const Vec2 d = clock_dir(a);
    // Each side the ray heads for gives a distance, and the nearest wins: from (50, 50) in a 100
    // by 100 box, straight up gives 50 and the point (50, 0). The direction has length 1, so at
    // least one test passes and t is replaced; the 1e-12 avoids dividing by almost zero for a side
    // the ray runs along.
    double t = std::numeric_limits<double>::max();
    if (d.x > 1e-12) t = std::min(t, (s.x - c.x) / d.x);
    if (d.x < -1e-12) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-12) t = std::min(t, (s.y - c.y) / d.y);
    if (d.y < -1e-12) t = std::min(t, -c.y / d.y);
    return c + d * t;
}

}  // namespace

// Gives the filled part as a polygon in local coordinates, empty when there is nothing to fill,
// which is why draw() tests for three points. Half of a full clockwise circle from the top in a
// 100 by 100 box gives the centre, (50, 0), (100, 0), (100, 100) and (50, 100): the right half.
std::vector<Vec2> TextureProgressBar::fill_polygon() const {
    const Vec2 s = size();
    const double r = ratio();
    if (r <= 0.0 || s.x <= 0.0 || s.y <= 0.0) return {};
    const FillMode mode = fill_mode();
    const std::vector<Vec2> corners{{0, 0}, {s.x, 0}, s, {0, s.y}};
    if (mode != FillMode::Clockwise && mode != FillMode::CounterClockwise) {
        const Rect2 f = fill_rect();
        return {f.position, {f.end().x, f.position.y}, f.end(), {f.position.x, f.end().y}};
    }
    const auto [start, sweep] = radial_sweep(initial_deg_, fill_deg_);
    // A full turn would leave and return at the same point, so the whole box replaces the wedge.
    if (std::abs(sweep) >= 2 * PI - 1e-9) return corners;
    // box_exit() needs a point inside the box, so a large offset stops at the edge.
    const Vec2 c{std::clamp(s.x / 2 + centre_offset_.x, 0.0, s.x), std::clamp(s.y / 2 + centre_offset_.y, 0.0, s.y)};
    const double dir = sweep < 0 ? -1.0 : 1.0;
    // The corners passed on the way, in sweep order.
    std::vector<std::pair<double, Vec2>> passed;
    for (Vec2 k : corners) {
        if ((k - c).length() < 1e-9) continue;
        // The angle from the start to the corner, counted in the sweep's direction. fmod keeps the
        // sign of its first operand, so 4 PI is added to lift it above zero, enough for starts
        // within 540 degrees either way. Clockwise from 0 in a square, the upper left corner has
        // -PI / 4 and becomes 7 PI / 4.
        const double along = std::fmod(dir * (clock_angle(k - c) - start) + 4 * PI, 2 * PI);
        // Corners right at either end are left out, because box_exit() supplies those points
        // itself.
        if (along > 1e-9 && along < std::abs(sweep) - 1e-9) passed.emplace_back(along, k);
    }
    // corners begins at the top left whatever the start angle, so without sorting the outline
    // could cross itself.
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> out{c, box_exit(c, s, start)};
    for (const auto& p : passed) out.push_back(p.second);
    out.push_back(box_exit(c, s, start + sweep));
    return out;
}

void TextureProgressBar::draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    const TexturePtr under = ui_texture(*this, texture_under), progress = ui_texture(*this, texture_progress),
                     over = ui_texture(*this, texture_over);
    const auto poly = fill_polygon();
    if (under) canvas.draw_texture_rect(under, whole);
    if (!under && !progress) {
        // No art: a dial (radial modes) or a trough with a bar, from the theme.
        const FillMode mode = fill_mode();
        if (mode == FillMode::Clockwise || mode == FillMode::CounterClockwise) {
            const Vec2 c = whole.center() + centre_offset_;
            const double rad = std::min(size().x, size().y) / 2 - 1;
            canvas.draw_circle(c, rad, theme_color("dial_color"));
            const auto [start, sweep] = radial_sweep(initial_deg_, fill_deg_);
            if (std::abs(sweep) > 1e-6)
                canvas.draw_ring(c, rad * 0.55, rad - 2, start - PI / 2, start - PI / 2 + sweep, 48,
                                 theme_color("fill_color"));
        } else {
            theme_stylebox("background")->draw(canvas, whole);
            if (poly.size() >= 3) canvas.draw_colored_polygon(poly, theme_color("fill_color"));
        }
    } else if (progress && poly.size() >= 3) {
        std::vector<Vec2> uvs;
        uvs.reserve(poly.size());
        // Texture coordinates follow the position in the whole control, so the fill uncovers the
        // picture instead of squeezing it: (50, 50) in 200 by 50 is (0.25, 1).
        for (Vec2 p : poly) uvs.push_back({size().x > 0 ? p.x / size().x : 0.0, size().y > 0 ? p.y / size().y : 0.0});
        const std::vector<Color> white{Color::white()};
        canvas.draw_polygon(poly, white, uvs, progress);
    }
    if (over) canvas.draw_texture_rect(over, whole);
}

}  // namespace engine
