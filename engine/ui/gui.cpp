#include "engine/ui/gui.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/text_measure.h"

namespace engine {

namespace {

void collect_controls(Node& n, std::vector<Control*>& out, bool top_level_only) {
    for (const auto& c : n.children()) {
        if (auto* ctl = dynamic_cast<Control*>(c.get())) {
            out.push_back(ctl);
            if (top_level_only) continue;
        } else if (auto* layer = dynamic_cast<CanvasLayer*>(c.get()); layer && !layer->visible()) {
            continue;
        }
        collect_controls(*c, out, top_level_only);
    }
}

bool is_usable(const Control& c) { return c.is_inside_tree() && c.is_visible_in_tree() && !c.is_queued_for_deletion(); }

bool is_disabled(const Control& c) {
    const auto* b = dynamic_cast<const BaseButton*>(&c);
    return b && b->disabled();
}

std::optional<CursorShape> cursor_named(const nlohmann::json& name) {
    static constexpr std::pair<std::string_view, CursorShape> NAMES[] = {
        {"arrow", CursorShape::Arrow},         {"pointing_hand", CursorShape::PointingHand},
        {"crosshair", CursorShape::Crosshair}, {"drag", CursorShape::Drag},
        {"move", CursorShape::Move},           {"diagonal_resize", CursorShape::ResizeDiagonal},
    };
    if (!name.is_string()) return std::nullopt;
    const auto& text = name.get_ref<const std::string&>();
    for (const auto& [n, shape] : NAMES)
        if (n == text) return shape;
    return std::nullopt;
}

}  // namespace

Gui::Gui() : Node("Gui") {
    add_to_group(GROUP);
    // The tooltip draws above every screen layer and never takes the pointer.
    auto& layer = add_child<CanvasLayer>(TOOLTIP_LAYER, "TooltipLayer");
    tooltip_panel_ = &layer.add_child<PanelContainer>("Tooltip");
    tooltip_panel_->set_theme_type_variation("TooltipPanel");
    tooltip_panel_->set_mouse_filter(MouseFilter::Ignore);
    tooltip_panel_->hide();
    tooltip_label_ = &tooltip_panel_->add_child<Label>("", "Text");
    tooltip_label_->set_theme_type_variation("TooltipLabel");
    tooltip_label_->set_auto_translate(AutoTranslate::Disabled);  // tooltip_at already gives the shown text
}

Gui::~Gui() { attach_input_router(nullptr); }

void Gui::attach_input_router(InputRouter* router) {
    if (InputRouter* old = router_.get(); old && old != router) old->set_control_stage(nullptr);
    router_ = NodeRef<InputRouter>(router);
    if (router) router->set_control_stage(this);
}

void Gui::on_enter_tree() {
    Node::on_enter_tree();
    // Before the frame's input, so a press is judged by what stood on screen a frame ago.
    if (!frame_sample_) frame_sample_ = tree()->process_frame.connect([this](double) { sample_press_guards(); }, this);
    if (router_.get()) return;
    for (const auto& c : tree()->root().children())
        if (auto* r = dynamic_cast<InputRouter*>(c.get())) {
            attach_input_router(r);
            break;
        }
}

void Gui::on_exit_tree() {
    // The router must not call into a Gui that left the tree.
    attach_input_router(nullptr);
    if (frame_sample_) tree()->process_frame.disconnect(frame_sample_);
    frame_sample_ = 0;
    Node::on_exit_tree();
}

bool Gui::route(InputEvent& ev) {
    if (auto gev = gui_event_from(ev)) {
        const bool taken = handle(*gev);
        if (gev->kind == GuiEventKind::Wheel) wheel_taken_ = taken;
        return taken;
    }
    if (const auto* b = ev.as<MouseButtonEvent>(); b && b->is_wheel()) return wheel_taken_;  // a wheel step's release
    // Fingers: the made-up mouse events do the work; the touches themselves stay out of
    // the field wherever a press would.
    if (const auto* t = ev.as<TouchEvent>()) return keeps_pointer(t->position);
    if (const auto* d = ev.as<TouchDragEvent>()) return keeps_pointer(d->position);
    if (const auto* h = ev.as<HoverEvent>(); h && !h->entered) set_hover(nullptr);
    return false;
}

bool Gui::keeps_pointer(Vec2 global) const {
    if (pressed_.get()) return press_kept_;
    if (top_modal()) return true;
    for (Control* c = control_at(global); c; c = dynamic_cast<Control*>(c->parent()))
        if (c->mouse_filter() == MouseFilter::Stop) return true;
    return false;
}

const TextMeasure& Gui::text_measure() const { return measure_ ? *measure_ : default_text_measure(); }

void Gui::set_viewport_size(Vec2 s) {
    viewport_size_ = s;
    relayout_top_level();
}

std::vector<Control*> Gui::top_level_controls() const {
    std::vector<Control*> out;
    if (tree()) collect_controls(tree()->root(), out, true);
    return out;
}

void Gui::relayout_top_level() {
    for (Control* c : top_level_controls()) c->update_rect();
}

// ---- focus ------------------------------------------------------------------------

void Gui::set_focus(Control* c) {
    Control* old = focus_.get();
    if (old == c) return;
    focus_ = NodeRef<Control>(c);
    if (old) {
        old->queue_redraw();
        old->on_focus_changed(false);
        old->focus_exited.emit();
    }
    if (c) {
        c->queue_redraw();
        c->on_focus_changed(true);
        c->focus_entered.emit();
    }
    focus_changed.emit(c);
}

std::vector<Control*> Gui::focus_chain() const {
    std::vector<Control*> all;
    // Inside an open modal layer focus stays in the layer.
    if (Control* m = top_modal()) {
        all.push_back(m);
        collect_controls(*m, all, false);
    } else if (tree()) {
        collect_controls(tree()->root(), all, false);
    }
    std::vector<Control*> out;
    for (Control* c : all)
        if (c->can_take_focus(true)) out.push_back(c);
    return out;
}

Control* Gui::focus_next_control(bool backwards) {
    Control* cur = focus_.get();
    if (cur) {
        Control* explicit_next = backwards ? cur->focus_previous() : cur->focus_next();
        if (explicit_next && explicit_next->can_take_focus(true)) {
            set_focus(explicit_next);
            return explicit_next;
        }
    }
    const auto chain = focus_chain();
    if (chain.empty()) return nullptr;
    std::size_t at = chain.size();
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (chain[i] == cur) at = i;
    Control* next = nullptr;
    if (at == chain.size())
        next = backwards ? chain.back() : chain.front();
    else
        next = chain[(at + (backwards ? chain.size() - 1 : 1)) % chain.size()];
    set_focus(next);
    return next;
}

Control* Gui::focus_neighbor_in_direction(Control& from, Side dir) const {
    if (Control* n = from.focus_neighbor(dir); n && n->can_take_focus(true)) return n;
    const Rect2 a = from.global_rect();
    const Vec2 ac = a.center();
    Control* best = nullptr;
    double best_score = std::numeric_limits<double>::max();
    for (Control* c : focus_chain()) {
        if (c == &from) continue;
        const Rect2 b = c->global_rect();
        const Vec2 bc = b.center();
        // Only candidates wholly past the edge facing the direction count.
        double along = 0.0, across = 0.0;
        switch (dir) {
            case Side::Left:
                along = a.position.x - b.end().x;
                across = bc.y - ac.y;
                break;
            case Side::Right:
                along = b.position.x - a.end().x;
                across = bc.y - ac.y;
                break;
            case Side::Top:
                along = a.position.y - b.end().y;
                across = bc.x - ac.x;
                break;
            case Side::Bottom:
                along = b.position.y - a.end().y;
                across = bc.x - ac.x;
                break;
        }
        if (along < -0.5) continue;
        // Straight ahead beats diagonal: sideways distance weighs double.
        const double score = along + 2.0 * std::abs(across);
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

// ---- modal layers --------------------------------------------------------------------

void Gui::push_modal(Control& layer, Control* restore_focus_to, bool close_on_outside_press) {
    Modal m;
    m.layer = NodeRef<Control>(&layer);
    m.restore = NodeRef<Control>(restore_focus_to ? restore_focus_to : focus_.get());
    m.close_on_outside = close_on_outside_press;
    modals_.push_back(std::move(m));
    layer.show();
    // What was hovered lies under the layer now: no hover, no tooltip.
    if (Control* h = hovered_.get(); h && h != &layer && !layer.is_ancestor_of(*h)) set_hover(nullptr);
    sync_tooltip_panel();
    if (Control* f = focus_.get(); f && !layer.is_ancestor_of(*f) && f != &layer) set_focus(nullptr);
}

bool Gui::close_modal(Control& layer) {
    for (auto it = modals_.begin(); it != modals_.end(); ++it) {
        if (it->layer.get() != &layer) continue;
        NodeRef<Control> restore = it->restore;
        modals_.erase(it);
        layer.hide();
        if (Control* f = focus_.get(); f && (f == &layer || layer.is_ancestor_of(*f))) set_focus(nullptr);
        if (Control* r = restore.get(); r && r->can_take_focus(false)) set_focus(r);
        modal_closed.emit(layer);
        return true;
    }
    return false;
}

Control* Gui::top_modal() const {
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
        if (Control* c = it->layer.get(); c && is_usable(*c)) return c;
    return nullptr;
}

void Gui::forget(Control& c) {
    if (focus_.get() == &c) set_focus(nullptr);
    if (hovered_.get() == &c) hovered_ = {};
    if (pressed_.get() == &c) pressed_ = {};
    std::erase_if(modals_, [&](const Modal& m) { return m.layer.get() == &c; });
}

// ---- routing ------------------------------------------------------------------------

bool Gui::handle(const GuiEvent& ev) {
    if (!ev.is_pointer()) return handle_key(ev);
    const bool taken = handle_pointer(ev);
    sync_tooltip_panel();
    return taken;
}

double Gui::now_sec() const { return tree() ? tree()->real_time_sec() : 0.0; }

void Gui::sample_press_guards() {
    const double now = now_sec();
    for (Node* n : tree()->nodes_in_group(Control::PRESS_GUARD_GROUP))
        if (auto* c = dynamic_cast<Control*>(n)) c->sample_press_guard(now);
}

Control* Gui::control_at_in(Control& c, Vec2 global) const {
    if (!c.visible() || c.is_queued_for_deletion()) return nullptr;
    // Not there yet for the pointer: what lies beneath takes it.
    if (c.press_guard() == PressGuard::PassThrough && !c.press_guard_settled(now_sec())) return nullptr;
    // A canvas layer inside the control draws above all of it, unclipped: its controls come first.
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* layer = dynamic_cast<CanvasLayer*>(it->get());
        if (!layer || !layer->visible()) continue;
        const auto& layer_kids = layer->children();
        for (auto lt = layer_kids.rbegin(); lt != layer_kids.rend(); ++lt)
            if (auto* lc = dynamic_cast<Control*>(lt->get()))
                if (Control* hit = control_at_in(*lc, global)) return hit;
    }
    const bool inside = c.has_global_point(global);
    if (c.clip_contents() && !inside) return nullptr;
    // Children drawn later lie on top; those drawn behind the parent come last.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            auto* cc = dynamic_cast<Control*>(it->get());
            if (!cc || cc->show_behind_parent() != (pass == 1)) continue;
            if (Control* hit = control_at_in(*cc, global)) return hit;
        }
        if (pass == 0 && inside && c.mouse_filter() != MouseFilter::Ignore) return &c;
    }
    return nullptr;
}

Control* Gui::control_at(Vec2 global) const {
    if (Control* m = top_modal()) return control_at_in(*m, global);
    std::vector<Control*> roots = top_level_controls();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (!(*it)->is_visible_in_tree()) continue;
        if (Control* hit = control_at_in(**it, global)) return hit;
    }
    return nullptr;
}

bool Gui::deliver(Control* target, const GuiEvent& ev, bool pass_up) {
    bool stopped = false;
    for (Control* c = target; c; c = dynamic_cast<Control*>(c->parent())) {
        if (c != target && c->mouse_filter() == MouseFilter::Ignore) continue;
        GuiEvent local = ev;
        if (ev.is_pointer()) local.position = c->to_local(ev.global_position);
        c->gui_event_received.emit(local);
        if (c->gui_input(local)) return true;
        if (!pass_up) return false;
        if (c->mouse_filter() == MouseFilter::Stop) {
            // The wheel goes on up to a scroller even over a stop control (a list of
            // buttons must still scroll); it stays out of the field all the same.
            if (ev.kind != GuiEventKind::Wheel) return true;
            stopped = true;
        }
    }
    return stopped;
}

void Gui::set_hover(Control* c) {
    Control* old = hovered_.get();
    if (old == c) return;
    hovered_ = NodeRef<Control>(c);
    if (old) old->set_hovered(false);
    if (c) c->set_hovered(true);
    hover_rest_sec_ = 0.0;
    tooltip_visible_ = false;
}

bool Gui::handle_pointer(const GuiEvent& ev) {
    pointer_ = ev.global_position;
    Control* under = control_at(ev.global_position);
    Control* modal = top_modal();

    if (ev.kind == GuiEventKind::MouseMotion) {
        tooltip_waits_for_motion_ = false;
        set_hover(under);
        // Over the same control the tooltip stays up and follows the pointer.
        if (tooltip_visible_) refresh_tooltip();
        // A held press keeps talking to the control it went down on (drags, sliders).
        if (Control* p = pressed_.get()) return deliver(p, ev, false) || press_kept_;
        if (under) return deliver(under, ev, true);
        return modal != nullptr;
    }

    if (ev.kind == GuiEventKind::MouseButton && ev.pressed) {
        tooltip_visible_ = false;
        if (modal && !under) {
            for (auto& m : modals_)
                if (m.layer.get() == modal && m.close_on_outside) {
                    close_modal(*modal);
                    break;
                }
            return true;  // a modal layer eats presses outside it
        }
        if (!under) {
            if (Control* f = focus_.get()) (void)f, set_focus(nullptr);
            return false;
        }
        // A press on a guarded control that has only just come up or is still moving was
        // meant for what stood there before: dropped, with its release.
        // Other buttons (a right press that cancels) act at once.
        for (Control* c = ev.button == GuiMouseButton::Left ? under : nullptr; c;
             c = dynamic_cast<Control*>(c->parent()))
            if (c->press_guard() == PressGuard::Swallow && !c->press_guard_settled(now_sec())) {
                pressed_ = {};
                press_kept_ = true;
                return true;
            }
        // Clicking a focusable control focuses it before it sees the press.
        for (Control* c = under; c; c = dynamic_cast<Control*>(c->parent())) {
            if (c->can_take_focus(false)) {
                set_focus(c);
                break;
            }
            if (c->mouse_filter() == MouseFilter::Stop) break;
        }
        pressed_ = NodeRef<Control>(under);
        press_kept_ = deliver(under, ev, true);
        return press_kept_;
    }

    if (ev.kind == GuiEventKind::MouseButton && !ev.pressed) {
        if (Control* p = pressed_.get()) {
            pressed_ = {};
            // The release goes where its press went: a press that passed on to the field
            // ends there too.
            return deliver(p, ev, false) || press_kept_;
        }
        if (under) return deliver(under, ev, true);
        return modal != nullptr;
    }

    // Wheel: the control under the pointer, passing up to a scroller.
    if (under) return deliver(under, ev, true);
    return modal != nullptr;
}

bool Gui::handle_shortcut(Node& n, const GuiEvent& ev) {
    // Last drawn first, as the player sees it.
    const auto& kids = n.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Node& c = **it;
        auto* ctl = dynamic_cast<Control*>(&c);
        if (ctl && !ctl->visible()) continue;
        if (auto* layer = dynamic_cast<CanvasLayer*>(&c); layer && !layer->visible()) continue;
        if (handle_shortcut(c, ev)) return true;
        if (ctl && ctl->shortcut_input(ev)) return true;
    }
    return false;
}

bool Gui::handle_key(const GuiEvent& ev) {
    Control* f = focus_.get();
    if (f && !is_usable(*f)) {
        set_focus(nullptr);
        f = nullptr;
    }
    if (f && deliver(f, ev, false)) return true;
    if (ev.kind == GuiEventKind::Key && ev.pressed) {
        Node* scope = top_modal();
        if (!scope && tree()) scope = &tree()->root();
        if (scope && handle_shortcut(*scope, ev)) return true;
        if (ev.key == SDLK_TAB) {
            focus_next_control(ev.shift);
            return true;
        }
        if (f) {
            Side dir = Side::Left;
            bool arrow = true;
            switch (ev.key) {
                case SDLK_LEFT:
                    dir = Side::Left;
                    break;
                case SDLK_RIGHT:
                    dir = Side::Right;
                    break;
                case SDLK_UP:
                    dir = Side::Top;
                    break;
                case SDLK_DOWN:
                    dir = Side::Bottom;
                    break;
                default:
                    arrow = false;
            }
            if (arrow) {
                if (Control* n = focus_neighbor_in_direction(*f, dir)) set_focus(n);
                return true;
            }
        }
        if (ev.key == SDLK_ESCAPE) {
            if (Control* m = top_modal()) {
                close_modal(*m);
                return true;
            }
        }
    }
    return false;
}

// ---- tooltip --------------------------------------------------------------------------

void Gui::process(double dt_sec) {
    recheck_hover();
    Control* h = hovered_.get();
    if (!h || pressed_.get()) {
        tooltip_visible_ = false;
        sync_tooltip_panel();
        return;
    }
    hover_rest_sec_ += dt_sec;
    if (tooltip_visible_) {
        // A control that changed state under its tooltip (a price now paid, a card now
        // disabled) says something new: the old words go, and come back only when asked.
        Control* owner = tooltip_owner_.get();
        if (!owner || !is_usable(*owner) || is_disabled(*owner) != tooltip_owner_disabled_) {
            tooltip_visible_ = false;
            tooltip_waits_for_motion_ = true;
        } else {
            refresh_tooltip();  // the words follow the control's own
        }
    } else if (!tooltip_waits_for_motion_ && hover_rest_sec_ >= tooltip_delay_sec_) {
        refresh_tooltip();
    }
    sync_tooltip_panel();
}

void Gui::recheck_hover() {
    Control* h = hovered_.get();
    if (!h) return;
    if (!is_usable(*h)) {
        set_hover(nullptr);
        return;
    }
    if (Control* under = control_at(pointer_); under != h) set_hover(under);
}

void Gui::sync_tooltip_panel() {
    if (!tooltip_panel_) return;
    if (!tooltip_visible_) {
        tooltip_panel_->hide();
        return;
    }
    tooltip_label_->set_text(tooltip_text_);
    tooltip_panel_->set_size(tooltip_panel_->combined_minimum_size());
    tooltip_panel_->set_position(tooltip_position());
    tooltip_panel_->show();
}

void Gui::refresh_tooltip() {
    const bool was_visible = tooltip_visible_;
    tooltip_visible_ = false;
    // The nearest control up the chain with a tooltip speaks for the spot.
    for (Control* c = hovered_.get(); c; c = dynamic_cast<Control*>(c->parent())) {
        std::string t = c->tooltip_at(c->to_local(pointer_));
        if (!t.empty()) {
            if (!was_visible || tooltip_owner_.get() != c) tooltip_owner_disabled_ = is_disabled(*c);
            tooltip_owner_ = NodeRef<Control>(c);
            tooltip_text_ = std::move(t);
            tooltip_visible_ = true;
            return;
        }
    }
}

Vec2 Gui::tooltip_position() const {
    // Sized as the tooltip panel lays the text out (every line, unwrapped).
    tooltip_label_->set_text(tooltip_text_);
    const Vec2 size = tooltip_panel_->combined_minimum_size();
    Vec2 p = pointer_ + Vec2{16.0, 20.0};
    if (viewport_size_.x > 0 && p.x + size.x > viewport_size_.x) p.x = std::max(0.0, viewport_size_.x - size.x);
    if (viewport_size_.y > 0 && p.y + size.y > viewport_size_.y) p.y = std::max(0.0, pointer_.y - size.y - 4.0);
    return p;
}

// ---- cursor -----------------------------------------------------------------------

CursorShape Gui::cursor_for(const Control* c) {
    for (; c; c = dynamic_cast<const Control*>(c->parent())) {
        if (c->has_meta(CURSOR_META)) return cursor_named(c->get_meta(CURSOR_META)).value_or(CursorShape::Arrow);
        // Only a control that lets the pointer through leaves the choice to its parent.
        if (c->mouse_filter() != MouseFilter::Pass) break;
    }
    return CursorShape::Arrow;
}

CursorShape Gui::pointer_cursor() const {
    if (const Control* p = pressed_.get()) return cursor_for(p);
    return cursor_for(hovered_.get());
}

}  // namespace engine
