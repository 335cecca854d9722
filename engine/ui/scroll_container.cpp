/*
 * Shifts one child behind a clipped window: scroll_ holds a non-negative offset and the child sits
 * at its negative. The wheel, touch drags and focus changes end in set_scroll, which clamps to
 * max_scroll and moves the child at once. The range and the visible bars are worked out afresh on
 * each call, from the sizes of the moment. sort therefore sizes the child before it clamps the old
 * offset again, and draw derives the thumbs from the same values.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/gui.h"

namespace engine {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Stop);
}

std::span<const std::string_view> ScrollContainer::theme_types() const {
    static constexpr std::string_view TYPES[] = {"ScrollContainer"};
    return TYPES;
}

// The first layout child is the one that scrolls; further ones are neither sized nor moved here.
// Null when there is none, which callers must check.
Control* ScrollContainer::content() const {
    const auto kids = layout_children();
    return kids.empty() ? nullptr : kids.front();
}

Vec2 ScrollContainer::minimum_size() const {
    // Along a scrolling axis the content may be any size; across a fixed one it must fit.
    Vec2 m;
    if (Control* c = content()) {
        const Vec2 cm = c->combined_minimum_size();
        if (h_mode_ == ScrollMode::Disabled) m.x = cm.x;
        if (v_mode_ == ScrollMode::Disabled) m.y = cm.y;
    }
    // A permanent bar takes room from the other axis, so the vertical one adds width. An Auto bar
    // reserves nothing.
    const double bar = theme_constant("scroll_bar_width");
    if (v_mode_ == ScrollMode::AlwaysShow) m.x += bar;
    if (h_mode_ == ScrollMode::AlwaysShow) m.y += bar;
    return m;
}

Vec2 ScrollContainer::view_size() const {
    Vec2 v = size();
    const double bar = theme_constant("scroll_bar_width");
    if (v_bar_visible()) v.x -= bar;
    if (h_bar_visible()) v.y -= bar;
    return {std::max(0.0, v.x), std::max(0.0, v.y)};
}

// Compares with size() because view_size calls this function and would recurse. It reads the
// content's minimum, as sort may have stretched the actual size to the view.
bool ScrollContainer::h_bar_visible() const {
    if (h_mode_ == ScrollMode::AlwaysShow) return true;
    if (h_mode_ != ScrollMode::Auto) return false;
    const Control* c = content();
    return c && c->combined_minimum_size().x > size().x;
}

bool ScrollContainer::v_bar_visible() const {
    if (v_mode_ == ScrollMode::AlwaysShow) return true;
    if (v_mode_ != ScrollMode::Auto) return false;
    const Control* c = content();
    return c && c->combined_minimum_size().y > size().y;
}

Vec2 ScrollContainer::max_scroll() const {
    const Control* c = content();
    if (!c) return {};
    const Vec2 v = view_size();
    Vec2 m{std::max(0.0, c->size().x - v.x), std::max(0.0, c->size().y - v.y)};
    // Disabled alone removes the range: NeverShow hides the bar but the content still scrolls.
    if (h_mode_ == ScrollMode::Disabled) m.x = 0.0;
    if (v_mode_ == ScrollMode::Disabled) m.y = 0.0;
    return m;
}

void ScrollContainer::set_scroll(Vec2 s) {
    const Vec2 m = max_scroll();
    const Vec2 clamped{clamp(s.x, 0.0, m.x), clamp(s.y, 0.0, m.y)};
    if (clamped == scroll_) return;
    scroll_ = clamped;
    if (Control* c = content()) c->set_position({-scroll_.x, -scroll_.y});
    queue_redraw();
}

void ScrollContainer::sort() {
    Control* c = content();
    if (!c) return;
    const Vec2 v = view_size();
    const Vec2 cm = c->combined_minimum_size();
    Vec2 s{std::max(cm.x, v.x), std::max(cm.y, v.y)};
    // Along a non-scrolling axis the content takes the view's size.
    if (h_mode_ == ScrollMode::Disabled) s.x = v.x;
    if (v_mode_ == ScrollMode::Disabled) s.y = v.y;
    fit_child_in_rect(*c, {{0, 0}, s});
    // Must follow the fit, since max_scroll reads the child's new size. If the range shrinks to
    // 120, an offset of 300 becomes 120.
    const Vec2 m = max_scroll();
    scroll_ = {clamp(scroll_.x, 0.0, m.x), clamp(scroll_.y, 0.0, m.y)};
    c->set_position({-scroll_.x, -scroll_.y});
}

void ScrollContainer::on_enter_tree() {
    Container::on_enter_tree();
    if (Gui* g = gui()) {
        g->focus_changed.connect(
            [this](Control* f) {
                if (follow_focus_ && f && is_ancestor_of(*f)) ensure_control_visible(*f);
            },
            this);
    }
}

void ScrollContainer::ensure_control_visible(const Control& c) {
    const Control* inner = content();
    if (!inner || !is_ancestor_of(c)) return;
    // The control's rectangle in the content's frame.
    Vec2 pos = c.position();
    // Adds up the offsets between c and the content, leaving out the content's own position, which
    // is the scroll itself.
    for (const Node* n = c.parent(); n && n != inner; n = n->parent())
        if (auto* p = dynamic_cast<const Control*>(n)) pos += p->position();
    // For the content itself the walk starts above it and never meets inner, so that sum is
    // discarded.
    if (&c == inner) pos = {};
    const Vec2 v = view_size();
    Vec2 s = scroll_;
    // An axis moves only when an edge lies outside. In a view 100 high scrolled to 50, a control
    // at 180 and 30 high ends at 210, so the scroll becomes 110.
    if (pos.y < s.y)
        s.y = pos.y;
    else if (pos.y + c.size().y > s.y + v.y)
        s.y = pos.y + c.size().y - v.y;
    if (pos.x < s.x)
        s.x = pos.x;
    else if (pos.x + c.size().x > s.x + v.x)
        s.x = pos.x + c.size().x - v.x;
    set_scroll(s);
}

bool ScrollContainer::gui_input(const GuiEvent& ev) {
    if (ev.kind == GuiEventKind::Wheel) {
        Vec2 s = scroll_;
        // Without a vertical range the wheel scrolls sideways.
        if (max_scroll().y > 0.0 || ev.wheel.x != 0.0) {
            s.y -= ev.wheel.y * wheel_step_;
            s.x -= ev.wheel.x * wheel_step_;
        } else {
            s.x -= ev.wheel.y * wheel_step_;
        }
        const Vec2 before = scroll_;
        set_scroll(s);
        // True even at the end of the range, as long as either axis can scroll at all.
        return !(before == scroll_) || max_scroll().y > 0.0 || max_scroll().x > 0.0;
    }
    if (ev.kind == GuiEventKind::MouseButton && ev.from_touch) {
        if (ev.pressed && !dragging_) {
            dragging_ = true;
            scroll_started.emit();
        } else if (!ev.pressed && dragging_) {
            dragging_ = false;
            scroll_ended.emit();
        }
        return true;
    }
    if (ev.kind == GuiEventKind::MouseMotion && dragging_) {
        set_scroll(scroll_ - ev.relative);
        return true;
    }
    return false;
}

void ScrollContainer::draw(Canvas& canvas) {
    theme_stylebox("panel")->draw(canvas, {{}, size()});
    const double bar = theme_constant("scroll_bar_width");
    const Vec2 view = view_size();
    const Vec2 max = max_scroll();
    const Color track = theme_color("scroll_track_color");
    const Color thumb = theme_color("scroll_bar_color");
    auto pill = [&](const Rect2& r, const Color& c) {
        StyleBoxFlat b;
        b.bg_color = c;
        b.set_corner_radius_all(std::min(r.size.x, r.size.y) / 2);
        b.anti_aliased = false;
        b.draw(canvas, r);
    };
    if (v_bar_visible() && view.y > 0) {
        const Rect2 t{size().x - bar, 0, bar, view.y};
        pill(t, track);
        // The thumb's share of the track is the view's share of the content, but at least two bar
        // widths. With a thin bar, a view of 200 and a range of 200 give a thumb of 100, which
        // starts at 50 when scrolled halfway.
        const double len = std::max(bar * 2, view.y * view.y / (view.y + max.y));
        const double at = max.y > 0 ? (view.y - len) * scroll_.y / max.y : 0.0;
        pill({t.position.x + 1, at + 1, bar - 2, len - 2}, thumb);
    }
    if (h_bar_visible() && view.x > 0) {
        const Rect2 t{0, size().y - bar, view.x, bar};
        pill(t, track);
        const double len = std::max(bar * 2, view.x * view.x / (view.x + max.x));
        const double at = max.x > 0 ? (view.x - len) * scroll_.x / max.x : 0.0;
        pill({at + 1, t.position.y + 1, len - 2, bar - 2}, thumb);
    }
}

}  // namespace engine
