/*
 * Turns anchors, offsets and minimum size into a control's rectangle and carries changes to
 * whatever depends on it. The placement setters change anchors_, offsets_ or the grow directions
 * and end in update_rect, which writes position_ and size_ and passes size changes down to child
 * controls. Changes of minimum size, size flags or visibility go up through notify_parent_layout,
 * so a parent container can sort again. Theme items, text direction and translation are resolved
 * on request by walking up the parents. The Gui and the translation server are found through
 * groups of the tree, so outside a tree there is neither.
 */
#include "engine/ui/control.h"

#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/translation_server.h"

namespace engine {

namespace {
// Null for a root and also when the parent is some other kind of node. Such a node therefore cuts
// a control off from layout reports and inherited direction.
Control* parent_control(const Node& n) { return dynamic_cast<Control*>(n.parent()); }
}  // namespace

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    // A hidden child takes no part in its container's layout, so showing or hiding it has to reach
    // the parent.
    visibility_changed.connect([this] { notify_parent_layout(); }, this);
}

Control::~Control() = default;

// ---- placement ------------------------------------------------------------

void Control::set_anchor(Side s, double v, bool keep_offset) {
    const int i = idx(s);
    if (!keep_offset) {
        // Keep the edge where it is: move the offset by what the anchor moved.
        const double extent = (i % 2 == 0) ? parent_area_size().x : parent_area_size().y;
        // Moving the anchor from 0 to 1 in a parent 200 wide turns an offset of 10 into 10 + (0 -
        // 1) * 200 = -190, and the edge stays at 200 - 190 = 10. This must run before anchors_[i]
        // is overwritten.
        offsets_[i] += (anchors_[i] - v) * extent;
    }
    anchors_[i] = v;
    update_rect();
}

void Control::set_offset(Side s, double v) {
    offsets_[idx(s)] = v;
    update_rect();
}

void Control::set_anchors_preset(LayoutPreset p, bool keep_offsets) {
    // The anchors start at the top left corner, so each case sets just the ones that differ from
    // 0.
    double l = 0, t = 0, r = 0, b = 0;
    switch (p) {
        case LayoutPreset::TopLeft:
            break;
        case LayoutPreset::TopRight:
            l = r = 1;
            break;
        case LayoutPreset::BottomLeft:
            t = b = 1;
            break;
        case LayoutPreset::BottomRight:
            l = r = t = b = 1;
            break;
        case LayoutPreset::CenterLeft:
            t = b = 0.5;
            break;
        case LayoutPreset::CenterTop:
            l = r = 0.5;
            break;
        case LayoutPreset::CenterRight:
            l = r = 1;
            t = b = 0.5;
            break;
        case LayoutPreset::CenterBottom:
            l = r = 0.5;
            t = b = 1;
            break;
        case LayoutPreset::Center:
            l = r = t = b = 0.5;
            break;
        case LayoutPreset::LeftWide:
            b = 1;
            break;
        case LayoutPreset::TopWide:
            r = 1;
            break;
        case LayoutPreset::RightWide:
            l = r = 1;
            b = 1;
            break;
        case LayoutPreset::BottomWide:
            t = b = 1;
            r = 1;
            break;
        case LayoutPreset::VCenterWide:
            t = b = 0.5;
            r = 1;
            break;
        case LayoutPreset::HCenterWide:
            l = r = 0.5;
            b = 1;
            break;
        case LayoutPreset::FullRect:
            r = b = 1;
            break;
    }
    updating_rect_ = true;  // one layout at the end, not four
    set_anchor(Side::Left, l, keep_offsets);
    set_anchor(Side::Top, t, keep_offsets);
    set_anchor(Side::Right, r, keep_offsets);
    set_anchor(Side::Bottom, b, keep_offsets);
    updating_rect_ = false;
    update_rect();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset p, double margin) {
    set_anchors_preset(p, true);
    // Read after the anchors are set and before the offsets are worked out, because axis builds
    // the offsets around this size.
    const Vec2 min = combined_minimum_size();
    const auto axis = [&](double a0, double a1, double extent, double& o0, double& o1) {
        // Exact comparison of doubles works here because the preset has just stored literal 0, 0.5
        // and 1 values.
        if (a0 != a1) {  // stretched: the margin on both sides
            o0 = margin;
            o1 = -margin;
        } else if (a0 == 0.0) {
            o0 = margin;
            o1 = margin + extent;
        } else if (a0 == 1.0) {
            // At the far edge both offsets are negative: a minimum width of 100 with margin 8
            // gives -108 and -8, a box 100 wide that ends 8 before the edge.
            o0 = -margin - extent;
            o1 = -margin;
        } else {
            // A centred axis ignores the margin and puts half the minimum on each side of the
            // anchor, such as -50 and 50 for 100.
            o0 = -extent / 2;
            o1 = extent / 2;
        }
    };
    axis(anchors_[0], anchors_[2], min.x, offsets_[0], offsets_[2]);
    axis(anchors_[1], anchors_[3], min.y, offsets_[1], offsets_[3]);
    // If the minimum grows later, the control then widens equally to both sides and stays centred.
    // The default direction, End, would push it off centre.
    if (anchors_[0] == 0.5 && anchors_[2] == 0.5) h_grow_ = GrowDirection::Both;
    if (anchors_[1] == 0.5 && anchors_[3] == 0.5) v_grow_ = GrowDirection::Both;
    update_rect();
}

void Control::set_h_grow(GrowDirection g) {
    h_grow_ = g;
    update_rect();
}

void Control::set_v_grow(GrowDirection g) {
    v_grow_ = g;
    update_rect();
}

Vec2 Control::parent_area_size() const {
    // The parent control comes first, then the viewport. With neither, the area is zero, so the
    // anchors add nothing and the offsets alone place the control.
    if (auto* p = parent_control(*this)) return p->size();
    if (auto* g = gui()) return g->viewport_size();
    return {};
}

void Control::update_rect() {
    // The flag lets set_anchors_preset change four anchors with one layout, and keeps this control
    // from recomputing its own rectangle while its children are being updated.
    if (updating_rect_) return;
    const Vec2 ps = parent_area_size();
    Vec2 pos{anchors_[0] * ps.x + offsets_[0], anchors_[1] * ps.y + offsets_[1]};
    Vec2 sz{anchors_[2] * ps.x + offsets_[2] - pos.x, anchors_[3] * ps.y + offsets_[3] - pos.y};
    const Vec2 min = combined_minimum_size();
    const auto grow = [](double& p, double& s, double m, GrowDirection g) {
        if (s >= m) return;
        // With a width of 60 and a minimum of 100, diff is 40: Begin moves the near edge back by
        // 40, Both by 20, and End leaves it so that the far edge moves.
        const double diff = m - s;
        if (g == GrowDirection::Begin)
            p -= diff;
        else if (g == GrowDirection::Both)
            p -= diff / 2;
        s = m;
    };
    grow(pos.x, sz.x, min.x, h_grow_);
    grow(pos.y, sz.y, min.y, v_grow_);
    const bool size_changed = !(sz == size_);
    const bool moved = !(pos == position_);
    position_ = pos;
    size_ = sz;
    if (!size_changed && !moved) return;
    queue_redraw();
    // Children are placed relative to this control and depend on its size, so a pure move needs a
    // redraw but no new layout below.
    if (!size_changed) return;
    // Children follow their anchors first and on_resized comes after, so a container's sort has
    // the last word on where they stand. Listeners of resized run last and see the finished
    // layout.
    updating_rect_ = true;
    for (const auto& c : children())
        if (auto* cc = dynamic_cast<Control*>(c.get())) cc->update_rect();
    updating_rect_ = false;
    on_resized();
    resized.emit();
}

void Control::set_position(Vec2 p) {
    const Vec2 ps = parent_area_size();
    // Solves edge = anchor * parent size + offset for the offset, on all four edges. The anchors
    // stay as they are, so the control still follows later changes of the parent's size.
    offsets_[0] = p.x - anchors_[0] * ps.x;
    offsets_[1] = p.y - anchors_[1] * ps.y;
    offsets_[2] = p.x + size_.x - anchors_[2] * ps.x;
    offsets_[3] = p.y + size_.y - anchors_[3] * ps.y;
    update_rect();
}

void Control::set_size(Vec2 s) {
    const Vec2 ps = parent_area_size();
    offsets_[0] = position_.x - anchors_[0] * ps.x;
    offsets_[1] = position_.y - anchors_[1] * ps.y;
    // A size below the combined minimum is stored in the offsets as asked, but update_rect grows
    // the rectangle back. With a grow direction other than End that also shifts the position.
    offsets_[2] = position_.x + s.x - anchors_[2] * ps.x;
    offsets_[3] = position_.y + s.y - anchors_[3] * ps.y;
    update_rect();
}

void Control::set_rect(const Rect2& r) {
    const Vec2 ps = parent_area_size();
    offsets_[0] = r.position.x - anchors_[0] * ps.x;
    offsets_[1] = r.position.y - anchors_[1] * ps.y;
    offsets_[2] = r.end().x - anchors_[2] * ps.x;
    offsets_[3] = r.end().y - anchors_[3] * ps.y;
    update_rect();
}

Vec2 Control::global_position() const { return global_transform().xform(Vec2{}); }

void Control::set_global_position(Vec2 p) {
    if (auto* item = dynamic_cast<const CanvasItem*>(parent()))
        set_position(item->to_local(p));
    else
        set_position(p);
}

Transform2D Control::local_transform() const {
    Transform2D t = Transform2D::make(position_ + pivot_, rotation_, scale_);
    // Moves the origin so that the pivot stays put under rotation and scale. At position 10 with
    // pivot 5 and scale 2 the origin becomes 15 - 2 * 5 = 5, and local point 5 still lands on 15.
    t.origin = t.xform(-pivot_);
    return t;
}

// The point is brought into local space, where the rectangle is upright and starts at zero, so
// rotation and scale need no separate handling.
bool Control::has_global_point(Vec2 global) const { return Rect2{{}, size_}.has_point(to_local(global)); }

// ---- minimum size -----------------------------------------------------------

void Control::set_custom_minimum_size(Vec2 s) {
    if (s == custom_min_) return;
    custom_min_ = s;
    update_minimum_size();
}

Vec2 Control::combined_minimum_size() const {
    const Vec2 m = minimum_size();
    return {std::max(m.x, custom_min_.x), std::max(m.y, custom_min_.y)};
}

void Control::update_minimum_size() {
    // The control's own rectangle is brought up to date before anyone is told. A parent container
    // answers by calling this same method on itself, so a change climbs through nested containers
    // until a parent that does not react. There is no check for an unchanged minimum, so each call
    // emits and reports.
    update_rect();
    minimum_size_changed.emit();
    notify_parent_layout();
}

void Control::notify_parent_layout() {
    if (auto* p = parent_control(*this)) p->on_child_layout_changed();
}

void Control::set_h_size_flags(int f) {
    h_flags_ = f;
    notify_parent_layout();
}

void Control::set_v_size_flags(int f) {
    v_flags_ = f;
    notify_parent_layout();
}

void Control::set_stretch_ratio(double r) {
    // A negative ratio is stored as 0.
    stretch_ratio_ = r < 0.0 ? 0.0 : r;
    notify_parent_layout();
}

// ---- focus and hover --------------------------------------------------------

void Control::set_press_guard(PressGuard mode, double settle_sec) {
    press_guard_ = mode;
    press_guard_sec_ = settle_sec;
    // Setting the guard, even to the same mode, forgets the earlier samples, so the control has to
    // settle again.
    guard_shown_sec_ = -1.0;
    if (mode == PressGuard::Off)
        remove_from_group(PRESS_GUARD_GROUP);
    else
        add_to_group(PRESS_GUARD_GROUP);
}

void Control::sample_press_guard(double now_sec) {
    if (!is_inside_tree() || !is_visible_in_tree()) {
        // Leaving the screen restarts the wait: the next sample that finds the control visible
        // counts as a new appearance.
        guard_shown_sec_ = -1.0;
        return;
    }
    const Rect2 rect = global_rect();
    // Must run before the two fields below are updated, since it compares with the previous
    // sample. The first sample after appearing is thus never still; it takes a second one with the
    // same rectangle.
    guard_still_ = guard_shown_sec_ >= 0.0 && rect == guard_rect_;
    if (guard_shown_sec_ < 0.0) guard_shown_sec_ = now_sec;
    guard_rect_ = rect;
}

bool Control::press_guard_settled(double now_sec) const {
    if (press_guard_ == PressGuard::Off) return true;
    // Not seen on screen yet (it came up this very frame), moving between the last two looks,
    // or moved since.
    if (guard_shown_sec_ < 0.0 || !guard_still_ || global_rect() != guard_rect_) return false;
    // The time counts from the first sample on screen, and movement does not restart it. First
    // seen at 1.00 with a wait of 0.25, a still control settles at 1.25, while one that flies
    // until 2.00 settles as soon as two samples match.
    return now_sec - guard_shown_sec_ >= press_guard_sec_;
}

void Control::set_focus_mode(FocusMode m) {
    focus_mode_ = m;
    // A control that may no longer take focus must not go on holding it.
    if (m == FocusMode::None) release_focus();
}

bool Control::has_focus() const {
    const Gui* g = gui();
    return g && g->focus_owner() == this;
}

void Control::grab_focus() {
    if (focus_mode_ == FocusMode::None) return;
    if (Gui* g = gui()) g->set_focus(this);
}

void Control::release_focus() {
    // Without this check, a control that is not the owner would take the focus away from another
    // one.
    if (!has_focus()) return;
    if (Gui* g = gui()) g->set_focus(nullptr);
}

bool Control::can_take_focus(bool by_keyboard) const {
    if (focus_mode_ == FocusMode::None) return false;
    if (by_keyboard && focus_mode_ != FocusMode::All) return false;
    return is_inside_tree() && is_visible_in_tree();
}

// Translated on each request, so a change of locale needs no refresh of the stored text.
std::string Control::tooltip_at(Vec2) const { return translate(tooltip_); }

bool Control::has_hover_in_tree() const {
    const Gui* g = gui();
    const Control* h = g ? g->hovered() : nullptr;
    return h && (h == this || is_ancestor_of(*h));
}

void Control::set_hovered(bool on) {
    if (hovered_ == on) return;
    // Stored before the hook and the signals, so handlers that ask is_hovered get the new state.
    hovered_ = on;
    queue_redraw();
    on_hover_changed(on);
    if (on)
        mouse_entered.emit();
    else
        mouse_exited.emit();
}

// ---- direction and translation ------------------------------------------------

void Control::set_layout_direction(LayoutDirection d) {
    layout_dir_ = d;
    notify_parent_layout();
    // Called on the control itself, as if a child had changed, so that a container sorts its own
    // children again for the new direction.
    on_child_layout_changed();
    queue_redraw();
}

bool Control::is_layout_rtl() const {
    switch (layout_dir_) {
        case LayoutDirection::Ltr:
            return false;
        case LayoutDirection::Rtl:
            return true;
        case LayoutDirection::Locale: {
            const TranslationServer* ts = translation_server();
            return ts && ts->is_locale_rtl();
        }
        case LayoutDirection::Inherited:
            break;
    }
    // Inherited asks the next control up. When no ancestor control decides, the result is left to
    // right.
    const Control* p = parent_control(*this);
    return p && p->is_layout_rtl();
}

void Control::set_auto_translate(AutoTranslate m) {
    if (m == auto_translate_) return;
    auto_translate_ = m;
    propagate_translation_changed();
}

bool Control::can_auto_translate() const {
    // The nearest control with a setting other than Inherit decides, starting with this one. If
    // none has one, texts are translated.
    for (const Node* n = this; n; n = n->parent()) {
        const auto* c = dynamic_cast<const Control*>(n);
        if (!c) break;
        if (c->auto_translate_ == AutoTranslate::Always) return true;
        if (c->auto_translate_ == AutoTranslate::Disabled) return false;
    }
    return true;
}

std::string Control::translate(std::string_view source) const {
    if (source.empty() || !can_auto_translate()) return std::string(source);
    const TranslationServer* ts = translation_server();
    return ts ? ts->tr(source) : std::string(source);
}

void Control::propagate_translation_changed() {
    // Texts are refreshed before they are measured. The children come after their parent, and each
    // one's update_minimum_size reports back up, so containers end up sized for the new texts.
    on_translation_changed();
    update_minimum_size();
    queue_redraw();
    for (const auto& c : children())
        if (auto* cc = dynamic_cast<Control*>(c.get())) cc->propagate_translation_changed();
}

// ---- theme ----------------------------------------------------------------------

void Control::set_theme(std::shared_ptr<const Theme> t) {
    theme_ = std::move(t);
    propagate_theme_changed();
}

void Control::propagate_theme_changed() {
    on_theme_changed();
    update_minimum_size();
    queue_redraw();
    // Descendants look their items up through this control's theme, so they have to measure and
    // draw again too.
    for (const auto& c : children())
        if (auto* cc = dynamic_cast<Control*>(c.get())) cc->propagate_theme_changed();
}

void Control::add_theme_color_override(const std::string& name, Color c) {
    // Colours do not affect measuring, so a redraw is enough. The other kinds of override can
    // change the minimum size and go through propagate_theme_changed.
    color_ovr_[name] = c;
    queue_redraw();
}
void Control::add_theme_constant_override(const std::string& name, int v) {
    constant_ovr_[name] = v;
    propagate_theme_changed();
}
void Control::add_theme_font_size_override(const std::string& name, int px) {
    font_size_ovr_[name] = px;
    propagate_theme_changed();
}
void Control::add_theme_font_override(const std::string& name, std::string font) {
    font_ovr_[name] = std::move(font);
    propagate_theme_changed();
}
void Control::add_theme_stylebox_override(const std::string& name, Theme::StyleBoxPtr box) {
    stylebox_ovr_[name] = std::move(box);
    propagate_theme_changed();
}
void Control::remove_theme_override(const std::string& name) {
    // The name is dropped from all five maps, so a colour and a constant that share it both go.
    color_ovr_.erase(name);
    constant_ovr_.erase(name);
    font_size_ovr_.erase(name);
    font_ovr_.erase(name);
    stylebox_ovr_.erase(name);
    propagate_theme_changed();
}

std::span<const std::string_view> Control::theme_types() const {
    // The returned span does not own its array, so the array has to be static. An override must
    // likewise return storage that outlives the call.
    static constexpr std::string_view TYPES[] = {"Control"};
    return TYPES;
}

namespace {

// Walks the themes from the control up to the fallback, trying every type at each.
template <class F>
auto lookup(const Control& self, const std::string& variation, std::span<const std::string_view> types, F&& get)
    -> decltype(get(std::declval<const Theme&>(), std::string_view{})) {
    // An empty result means not found, so get has to return something that tests false when empty,
    // such as an optional or a shared pointer.
    auto try_theme = [&](const Theme& t) -> decltype(get(t, std::string_view{})) {
        if (!variation.empty())
            if (auto v = get(t, variation)) return v;
        for (auto type : types)
            if (auto v = get(t, type)) return v;
        return {};
    };
    // Nearness beats type: with types Button and Control, a near theme that has the item just for
    // Control wins over a farther one that has it for Button.
    for (const Node* n = &self; n; n = n->parent()) {
        const auto* c = dynamic_cast<const Control*>(n);
        if (!c) break;
        if (c->theme())
            if (auto v = try_theme(*c->theme())) return v;
    }
    if (const Gui* g = self.gui(); g && g->theme())
        if (auto v = try_theme(*g->theme())) return v;
    return try_theme(*Theme::fallback());
}

}  // namespace

Color Control::theme_color(std::string_view name) const {
    if (auto it = color_ovr_.find(std::string(name)); it != color_ovr_.end()) return it->second;
    auto v = lookup(*this, theme_variation_, theme_types(),
                    [&](const Theme& t, std::string_view type) { return t.color(type, name); });
    return v.value_or(Color{1, 1, 1, 1});
}

int Control::theme_constant(std::string_view name) const {
    if (auto it = constant_ovr_.find(std::string(name)); it != constant_ovr_.end()) return it->second;
    auto v = lookup(*this, theme_variation_, theme_types(),
                    [&](const Theme& t, std::string_view type) { return t.constant(type, name); });
    // The optional tells a missing item from a zero, so a theme that sets 0 ends the search with
    // 0.
    return v.value_or(0);
}

int Control::theme_font_size(std::string_view name) const {
    if (auto it = font_size_ovr_.find(std::string(name)); it != font_size_ovr_.end()) return it->second;
    auto v = lookup(*this, theme_variation_, theme_types(),
                    [&](const Theme& t, std::string_view type) { return t.font_size(type, name); });
    if (v) return *v;
    // Reached only when no theme on the way names the size, the fallback included. Then the
    // nearest theme's default size applies.
    for (const Node* n = this; n; n = n->parent()) {
        const auto* c = dynamic_cast<const Control*>(n);
        if (!c) break;
        if (c->theme()) return c->theme()->default_font_size();
    }
    if (const Gui* g = gui(); g && g->theme()) return g->theme()->default_font_size();
    return Theme::fallback()->default_font_size();
}

std::string Control::theme_font(std::string_view name) const {
    if (auto it = font_ovr_.find(std::string(name)); it != font_ovr_.end()) return it->second;
    auto v = lookup(*this, theme_variation_, theme_types(),
                    [&](const Theme& t, std::string_view type) { return t.font(type, name); });
    // An empty string means that no font was named, and text_measure relies on this to keep the
    // base measure.
    return v.value_or(std::string());
}

Theme::StyleBoxPtr Control::theme_stylebox(std::string_view name) const {
    // A null box stored as an override is passed over here, and the search goes on in the themes.
    if (auto it = stylebox_ovr_.find(std::string(name)); it != stylebox_ovr_.end() && it->second) return it->second;
    auto v = lookup(*this, theme_variation_, theme_types(),
                    [&](const Theme& t, std::string_view type) { return t.stylebox(type, name); });
    if (v) return v;
    static const Theme::StyleBoxPtr EMPTY = std::make_shared<StyleBoxEmpty>();
    return EMPTY;
}

bool Control::has_theme_stylebox(std::string_view name) const {
    if (stylebox_ovr_.contains(std::string(name))) return true;
    return lookup(*this, theme_variation_, theme_types(),
                  [&](const Theme& t, std::string_view type) { return t.stylebox(type, name); }) != nullptr;
}

// ---- services ---------------------------------------------------------------------

Gui* Control::gui() const {
    // Both service lookups give null outside a tree, so callers have to check the result.
    if (!tree()) return nullptr;
    return dynamic_cast<Gui*>(tree()->first_node_in_group(Gui::GROUP));
}

TranslationServer* Control::translation_server() const {
    if (!tree()) return nullptr;
    return dynamic_cast<TranslationServer*>(tree()->first_node_in_group(TranslationServer::GROUP));
}

const TextMeasure& Control::text_measure() const {
    const TextMeasure& base = gui() ? gui()->text_measure() : default_text_measure();
    // Text is measured in the font it is drawn in: a heading serif is not as wide as the body face.
    const std::string font = theme_font("font");
    return font.empty() ? base : base.with_font(font, context_of(*this).content);
}

bool Control::gui_input(const GuiEvent&) { return false; }

// ---- tree hooks ---------------------------------------------------------------------

void Control::on_enter_tree() {
    if (TranslationServer* ts = translation_server()) {
        // Remembers which server locale_conn_ belongs to, so that on_exit_tree disconnects from
        // that one without looking the server up again.
        locale_source_ = NodeRef<Node>(ts);
        locale_conn_ = ts->locale_changed.connect(
            [this](const std::string&) {
                on_translation_changed();
                update_minimum_size();
                queue_redraw();
            },
            this);
    }
    // The locale may have changed while this control was out of the tree.
    on_translation_changed();
    update_minimum_size();
}

void Control::on_ready() { update_minimum_size(); }

void Control::on_exit_tree() {
    if (auto* ts = dynamic_cast<TranslationServer*>(locale_source_.get())) ts->locale_changed.disconnect(locale_conn_);
    locale_source_ = {};
    // Has to happen while tree() is still set, because gui() finds the Gui through it.
    if (Gui* g = gui()) g->forget(*this);
    hovered_ = false;
    // The parent lays out again once this control has really gone.
    if (auto* p = parent_control(*this); p && tree()) {
        // The parent may be gone by the time the deferred call runs. A NodeRef is asked again at
        // that moment, where a raw pointer could dangle.
        NodeRef<Control> pref(p);
        tree()->call_deferred([pref] {
            if (Control* c = pref.get()) c->on_child_layout_changed();
        });
    }
}

}  // namespace engine
