/*
 * Lets the player drag and resize a panel, and keeps the result in the settings under the panel's
 * id. A left press handled by panel_input() or grip_input() sets mode_, pointer motion goes
 * through follow(), and the release goes to finish(), which saves and signals the outcome. What
 * was saved is read back through record(), so place() and apply_scale() can restore it on entering
 * the tree or after a reset. setup() has to run before the mover enters the tree, because
 * on_enter_tree() connects nothing without a panel.
 */
#include "game/kit/panel_mover.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/gui.h"
#include "game/kit/hud_scale.h"
#include "game/kit/ui_settings.h"

namespace game {

using engine::GuiEvent;
using engine::GuiEventKind;
using engine::GuiMouseButton;
using engine::Rect2;
using engine::Vec2;

namespace {

// What unpin() erases. The scale "s" and the flag "min" live in the same record and survive it.
constexpr const char* SPOT_KEYS[] = {"ax", "ay", "x", "y"};

// A grip the owner puts in the panel's last row; its pointer events go to the mover.
class ResizeGrip : public engine::Control {
public:
    explicit ResizeGrip(PanelMover& mover) : engine::Control("ResizeGrip"), mover_(mover) {
        const double side = mover.grip_side();
        set_custom_minimum_size({side, side * 0.75});
        set_h_size_flags(engine::size_flags::SHRINK_END);
        set_v_size_flags(engine::size_flags::SHRINK_END);
        set_mouse_filter(engine::MouseFilter::Stop);
        set_tooltip_text("Drag to resize · double-click to reset");
        set_meta(std::string(PanelMover::CURSOR_META), "diagonal_resize");
    }
    bool gui_input(const GuiEvent& ev) override { return mover_.grip_input(ev); }
    void draw(engine::Canvas& canvas) override {
        PanelMover::draw_strokes(canvas, PanelMover::grip_strokes({{}, size()}, hot_ && !mover_.busy()));
    }

protected:
    void on_hover_changed(bool hovered) override {
        hot_ = hovered;
        mover_.grip_hover(hovered);
    }

private:
    // A plain reference, so the mover must outlive every event and redraw this grip receives.
    PanelMover& mover_;
    bool hot_ = false;
};

}  // namespace

PanelMover::PanelMover(UiSettings& settings) : engine::Node("Mover"), settings_(settings) {}

void PanelMover::setup(engine::Control& target, std::string panel_id, std::optional<PanelSpot> default_spot,
                       PanelMoverOptions options) {
    panel_ = target;
    id_ = std::move(panel_id);
    default_spot_ = default_spot;
    options_ = std::move(options);
    set_name("Mover");
    // Scaling must leave the top-left corner in place: start_resize() measures from that corner,
    // and placement takes the far edge as position plus scaled size.
    target.set_pivot_offset({});
}

void PanelMover::on_enter_tree() {
    engine::Control* panel = panel_.get();
    if (!panel) return;
    panel->gui_event_received.connect([this](const GuiEvent& ev) { panel_input(ev); }, this);
    panel->mouse_exited.connect([this] { pointer_left_panel(); }, this);
    panel->visibility_changed.connect(
        [this] {
            if (panel_ && panel_->visible()) place();
        },
        this);
    // With no handle and no drawn grip the cursor never varies, so it is set once here;
    // panel_input() skips hover work for such a panel.
    if (!options_.handle && !options_.drawn_grip) panel->set_meta(std::string(CURSOR_META), "move");
    settings_.hud_scale_changed.connect([this](double) { place_later(); }, this);
    settings_.panel_layouts_reset.connect(
        [this] {
            // Drops a gesture in progress without saving it, so the coming release cannot write a
            // layout back over the reset.
            mode_ = Mode::NONE;
            apply_scale();
            place();
            layout_changed.emit();
        },
        this);
    watched_viewport_ = viewport();
    // The scale goes first because place() measures the panel at its shown size.
    call_deferred([this] {
        apply_scale();
        place();
    });
}

void PanelMover::process(double) {
    // The size is polled and remembered before the placement is queued, so one change queues one
    // placement.
    if (viewport() != watched_viewport_) {
        watched_viewport_ = viewport();
        place_later();
    }
}

void PanelMover::place_later() {
    call_deferred([this] { place(); });
}

Vec2 PanelMover::viewport() const {
    const engine::Control* panel = panel_.get();
    const engine::Gui* g = panel ? panel->gui() : nullptr;
    return g ? g->viewport_size() : Vec2{};
}

// Anything other than an object becomes an empty one, so callers can look up and erase keys
// without a type error from the JSON library.
nlohmann::json PanelMover::record() const {
    nlohmann::json r = settings_.panel_layout(id_);
    return r.is_object() ? r : nlohmann::json::object();
}

void PanelMover::write(const nlohmann::json& rec) { settings_.set_panel_layout(id_, rec); }

// "x" alone stands for the whole spot: save_spot() writes all four keys together and unpin()
// erases them together.
bool PanelMover::pinned() const { return record().contains("x"); }

// Clamped on reading too, so a stored value outside the limits never reaches the panel. A missing
// or non-numeric "s" means 1.0.
double PanelMover::user_scale() const {
    const auto r = record();
    const auto it = r.find("s");
    return it != r.end() && it->is_number()
               ? std::clamp(it->get<double>(), UiSettings::PANEL_SCALE_MIN, UiSettings::PANEL_SCALE_MAX)
               : 1.0;
}

bool PanelMover::minimized() const {
    const auto r = record();
    const auto it = r.find("min");
    return it != r.end() && it->is_boolean() && it->get<bool>();
}

// Off is stored as the absence of "min". An unchanged value returns early, with no write and no
// signal.
void PanelMover::set_minimized(bool on) {
    if (on == minimized()) return;
    nlohmann::json r = record();
    if (on)
        r["min"] = true;
    else
        r.erase("min");
    write(r);
    place_later();
    layout_changed.emit();
}

Vec2 PanelMover::to_parent(Vec2 screen) const {
    const auto* parent = dynamic_cast<const engine::CanvasItem*>(panel_->parent());
    return parent ? HudScale::to_local_point(*parent, screen) : screen;
}

// The viewport in the parent's coordinates, the space the panel's position uses. abs() keeps the
// size positive if the parent's transform flips an axis.
Rect2 PanelMover::bounds() const {
    const Vec2 a = to_parent({}), b = to_parent(viewport());
    return Rect2{a, b - a}.abs();
}

Vec2 PanelMover::shown_size() const { return panel_->size() * panel_->scale().x; }

// The inner max() keeps the upper limit from falling below the lower, which std::clamp requires. A
// panel 120 wide in bounds 100 wide therefore rests at the left margin and overflows to the right.
Vec2 PanelMover::clamp_position(Vec2 p) const {
    const Rect2 b = bounds();
    const Vec2 s = shown_size();
    const auto axis = [](double v, double lo, double hi, double size) {
        return std::clamp(v, lo + MARGIN, std::max(lo + MARGIN, hi - size - MARGIN));
    };
    return {axis(p.x, b.position.x, b.end().x, s.x), axis(p.y, b.position.y, b.end().y, s.y)};
}

// A stored spot wins over the default; with neither, the panel stays where its owner put it.
void PanelMover::place() {
    engine::Control* panel = panel_.get();
    if (!panel || !panel->is_inside_tree() || busy()) return;
    std::optional<PanelSpot> spot = default_spot_;
    const nlohmann::json r = record();
    if (r.contains("x")) {
        PanelSpot stored;
        stored.ax = r.value("ax", 0);
        stored.ay = r.value("ay", 0);
        stored.x = r.value("x", 0.0);
        stored.y = r.value("y", 0.0);
        spot = stored;
    }
    if (!spot) return;
    // Must come before shown_size(), since right and bottom anchors depend on the final size.
    if (options_.fit_content) panel->set_size(panel->combined_minimum_size());
    const Rect2 b = bounds();
    const Vec2 s = shown_size();
    const double x = spot->ax == 1 ? b.end().x - s.x - spot->x : b.position.x + spot->x;
    const double y = spot->ay == 1 ? b.end().y - s.y - spot->y : b.position.y + spot->y;
    panel->set_position(clamp_position({x, y}));
}

// Stores the distance to the nearer edge on each axis, judged by the panel's centre. In bounds
// 1000 wide, a panel 200 wide at 700 has its centre at 800, so ax is 1 and x is 100. If the bounds
// grow to 1200, place() puts it at 900, still 100 from the right edge. A centre exactly in the
// middle counts as left or top.
void PanelMover::save_spot() {
    const Rect2 b = bounds();
    const Vec2 s = shown_size();
    const Vec2 p = panel_->position();
    const Vec2 centre = p + s * 0.5;
    nlohmann::json r = record();
    const int ax = centre.x > b.center().x ? 1 : 0;
    const int ay = centre.y > b.center().y ? 1 : 0;
    r["ax"] = ax;
    r["ay"] = ay;
    r["x"] = ax == 1 ? b.end().x - (p.x + s.x) : p.x - b.position.x;
    r["y"] = ay == 1 ? b.end().y - (p.y + s.y) : p.y - b.position.y;
    write(r);
}

// Without a default spot, place() has nothing to apply and the panel stays put, merely no longer
// pinned.
void PanelMover::unpin() {
    nlohmann::json r = record();
    for (const char* k : SPOT_KEYS) r.erase(k);
    write(r);
    place();
    layout_changed.emit();
}

void PanelMover::reset_scale() {
    nlohmann::json r = record();
    r.erase("s");
    write(r);
    apply_scale();
    place();
    layout_changed.emit();
}

void PanelMover::apply_scale() {
    if (!panel_) return;
    const double s = user_scale();
    panel_->set_scale({s, s});
    for (auto& g : grips_)
        if (g) g->queue_redraw();
}

void PanelMover::start_resize(Vec2 screen) {
    mode_ = Mode::GRIP;
    press_ = screen;
    start_scale_ = panel_->scale().x;
    fixed_ = HudScale::to_screen_point(*panel_, {});
}

// In the panel's own unscaled coordinates, matching the event positions tested against it.
Rect2 PanelMover::grip_rect() const {
    const double side = grip_side();
    const Vec2 size = panel_ ? panel_->size() : Vec2{};
    return {size - Vec2{side, side}, {side, side}};
}

bool PanelMover::panel_input(const GuiEvent& ev) {
    if (!panel_) return false;
    if (ev.kind == GuiEventKind::MouseMotion) {
        if (mode_ == Mode::NONE) {
            if (!options_.handle && !options_.drawn_grip) return false;
            const bool hot = options_.drawn_grip && grip_enabled && grip_rect().has_point(ev.position);
            if (hot != grip_hot_) {
                grip_hot_ = hot;
                panel_->queue_redraw();
            }
            const char* cursor = hot                                                  ? "diagonal_resize"
                                 : (!options_.handle || options_.handle(ev.position)) ? "move"
                                                                                      : "arrow";
            panel_->set_meta(std::string(CURSOR_META), cursor);
            return false;
        }
        follow(ev.global_position);
        return true;
    }
    if (ev.kind != GuiEventKind::MouseButton || ev.button != GuiMouseButton::Left) return false;
    if (!ev.pressed) {
        if (mode_ == Mode::NONE) return false;
        finish();
        return true;
    }
    if (mode_ != Mode::NONE) return false;
    // Tested before the handle, so the corner resizes even where the handle would refuse the
    // press.
    if (options_.drawn_grip && grip_enabled && grip_rect().has_point(ev.position)) {
        if (ev.double_click)
            reset_scale();
        else
            start_resize(ev.global_position);
        return true;
    }
    if (options_.handle && !options_.handle(ev.position)) return false;
    // Comes before grab_ is taken, because unpinning can move the panel and the grab offset must
    // match its new position.
    if (ev.double_click && pinned()) unpin();
    mode_ = Mode::ARMED;
    press_ = ev.global_position;
    grab_ = to_parent(ev.global_position) - panel_->position();
    return true;
}

bool PanelMover::grip_input(const GuiEvent& ev) {
    if (!panel_) return false;
    if (ev.kind == GuiEventKind::MouseMotion) {
        if (mode_ != Mode::GRIP) return false;
        follow(ev.global_position);
        return true;
    }
    if (ev.kind != GuiEventKind::MouseButton || ev.button != GuiMouseButton::Left) return false;
    if (ev.pressed) {
        if (ev.double_click)
            reset_scale();
        else if (mode_ == Mode::NONE)
            start_resize(ev.global_position);
    } else if (mode_ != Mode::NONE) {
        finish();
    }
    return true;
}

void PanelMover::grip_hover(bool inside) {
    for (auto& g : grips_)
        if (g) g->queue_redraw();
    grip_hot_ = inside && mode_ != Mode::DRAG;
}

void PanelMover::pointer_left_panel() {
    if (options_.drawn_grip && grip_hot_ && mode_ != Mode::GRIP) {
        grip_hot_ = false;
        if (panel_) panel_->queue_redraw();
    }
}

void PanelMover::follow(Vec2 screen) {
    switch (mode_) {
        case Mode::NONE:
            return;
        case Mode::ARMED:
            // Until the pointer has travelled this far the press still counts as a tap, and
            // finish() emits tapped without saving anything.
            if (screen.distance_to(press_) < DRAG_THRESHOLD) return;
            mode_ = Mode::DRAG;
            panel_->queue_redraw();
            // The motion that crosses the threshold already moves the panel.
            [[fallthrough]];
        case Mode::DRAG:
            panel_->set_position(clamp_position(to_parent(screen) - grab_));
            return;
        case Mode::GRIP: {
            // The scale follows the pointer's distance from the fixed top-left corner. Pressed 200
            // away at scale 1.0 and dragged to 300 away, it asks for 1.5, then is clamped. The
            // floor of 1 prevents division by zero.
            const double reach = std::max(1.0, press_.distance_to(fixed_));
            const double wanted = start_scale_ * screen.distance_to(fixed_) / reach;
            const double s = std::clamp(wanted, UiSettings::PANEL_SCALE_MIN, UiSettings::PANEL_SCALE_MAX);
            panel_->set_scale({s, s});
            return;
        }
    }
}

void PanelMover::finish() {
    const Mode was = mode_;
    // Cleared before the work below, since place() does nothing while the mover is busy.
    mode_ = Mode::NONE;
    switch (was) {
        case Mode::NONE:
            return;
        case Mode::ARMED:
            tapped.emit();
            return;
        case Mode::DRAG:
            save_spot();
            panel_->queue_redraw();
            layout_changed.emit();
            return;
        case Mode::GRIP: {
            nlohmann::json r = record();
            r["s"] = engine::snap_half_up(panel_->scale().x, 0.01);
            // Written before save_spot(), which reads the record afresh and adds to it; the other
            // way round, this older copy would overwrite the new spot.
            write(r);
            // Resizing moves the far edges, so the anchored distances are taken again. A panel
            // with neither a default nor a pinned spot gets only its scale saved.
            if (default_spot_ || pinned()) save_spot();
            place();
            layout_changed.emit();
            return;
        }
    }
}

engine::Control& PanelMover::make_grip(engine::Node& row) {
    auto& grip = row.add_child<ResizeGrip>(*this);
    grips_.emplace_back(grip);
    return grip;
}

// Three parallel diagonals set 6 in from the corner. For a box ending at (100, 40) the corner is
// (94, 34), and the shortest runs from (88, 34) to (94, 28).
PanelMover::GripStrokes PanelMover::grip_strokes(const Rect2& box, bool hot) {
    GripStrokes g;
    g.colour = hot ? GRIP_HOT : GRIP_COLOUR;
    const Vec2 corner = box.end() - Vec2{6, 6};
    const double ds[] = {6, 11, 16};
    for (int i = 0; i < 3; ++i) g.lines[i] = {corner + Vec2{-ds[i], 0}, corner + Vec2{0, -ds[i]}};
    return g;
}

void PanelMover::draw_strokes(engine::Canvas& canvas, const GripStrokes& strokes) {
    for (const auto& [a, b] : strokes.lines) canvas.draw_line(a, b, strokes.colour, 2.0, true);
}

// Draws in the panel's local space, and stays lit throughout a resize even if the pointer leaves
// the corner.
void PanelMover::draw_grip(engine::Canvas& canvas) const {
    if (!panel_ || !options_.drawn_grip || !grip_enabled) return;
    draw_strokes(canvas, grip_strokes({{}, panel_->size()}, grip_hot_ || mode_ == Mode::GRIP));
}

}  // namespace game
