/*
 * Runs a tip card from pop-in to fade-out. Entering the tree builds the card, hooks up its input
 * and leaves it transparent; the first process() call places it and starts the pop-in. Later
 * frames test for a reason to close, then follow the target and place the card again when the
 * target or the card's size has changed. Drawing works from the rectangle and placement stored by
 * that step, so ring, tail and card agree. Each way of closing goes through dismiss(), which fades
 * the card, then reports the reason and frees the node.
 */
#include "game/kit/tip_callout.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_scale.h"
#include "game/kit/screen.h"
#include "game/kit/ui_settings.h"

namespace game {

using engine::Rect2;
using engine::Vec2;

// ---- target ----------------------------------------------------------------

TipTarget TipTarget::rect(Rect2 r) {
    TipTarget t;
    t.fixed_ = r;
    return t;
}

TipTarget TipTarget::from(RectSource fn) {
    TipTarget t;
    t.source_ = std::move(fn);
    return t;
}

TipTarget TipTarget::control(engine::Control& c) {
    TipTarget t;
    t.control_ = c;
    return t;
}

TipTarget TipTarget::object(engine::Node2D& n) {
    TipTarget t;
    t.object_ = n;
    // Stays true after the node is freed, which is how lost() tells a vanished object from a
    // target that never was one.
    t.object_was_set_ = true;
    return t;
}

// Only an object target can be lost. When a control target goes away, screen_rect() gives an empty
// rectangle and the card hides without closing.
bool TipTarget::lost() const { return object_was_set_ && (!object_ || !object_->is_inside_tree()); }

// Each factory fills one source, so the order of the tests does not matter. radius and offset
// count for objects only: a centre at (400, 300) after the offset, with radius 64, gives a square
// from (336, 236) with sides of 128.
Rect2 TipTarget::screen_rect(double radius, Vec2 offset) const {
    if (fixed_) return *fixed_;
    if (source_) return source_().value_or(Rect2{});
    if (const engine::Control* c = control_.get()) {
        if (!c->is_inside_tree() || !c->is_visible_in_tree()) return {};
        return screen_transform(*c).xform_rect({{}, c->size()});
    }
    if (const engine::Node2D* n = object_.get()) {
        if (!n->is_inside_tree() || !n->is_visible_in_tree()) return {};
        const Vec2 centre = screen_transform(*n).origin + offset;
        return {centre - Vec2{radius, radius}, {radius * 2, radius * 2}};
    }
    return {};
}

// ---- card --------------------------------------------------------------------

TipCallout::TipCallout() : engine::Control("TipCallout") {}

// Only stores its arguments. build() reads the text, title, portrait and button once, so changing
// those later does not alter a built card. settings and content are not owned; settings must live
// as long as the card, because motion() reads it again while the card animates.
void TipCallout::setup(std::string id, TipTarget target, std::string text, TipOptions options,
                       const UiSettings* settings, const engine::Content* content) {
    id_ = std::move(id);
    target_ = std::move(target);
    text_ = std::move(text);
    options_ = std::move(options);
    settings_ = settings;
    content_ = content;
}

bool TipCallout::motion() const { return !settings_ || settings_->motion_effects_enabled(); }

Vec2 TipCallout::screen_size() const { return parent_area_size(); }

// May run again if the card leaves the tree and comes back: the tests on card_ and early_input_
// keep it from building a second card or registering a second handler, while the pop-in starts
// over.
void TipCallout::on_enter_tree() {
    engine::Control::on_enter_tree();
    set_name("TipCallout");
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_process_mode(engine::ProcessMode::Always);
    if (!card_) build();
    // Presses and Esc reach the card before any control, also while the game is paused.
    if (engine::InputRouter* router = served_context(*this).input.get(); router && !early_input_) {
        // From here on input() stands aside, or the same event would be handled twice. Without a
        // router the flag stays false and input() does the work.
        early_input_ = true;
        router->add_early_handler(*this, options_.layer, [this](engine::InputEvent& ev) { return handle_input(ev); });
    }
    // Has no fill because draw() uses only its rounded outline.
    ring_box_ = field_guide_style::box(engine::Color::transparent(), RING, 3, 10);
    set_appear(0.0);
    waiting_first_frame_ = true;
}

void TipCallout::build() {
    auto& card = add_child<engine::PanelContainer>("Card");
    card.set_mouse_filter(engine::MouseFilter::Stop);
    // A card that pops up where the player is pressing is not there yet for that press: it
    // reaches what lies beneath.
    card.set_press_guard(engine::PressGuard::PassThrough);
    auto face = field_guide_style::box(LEATHER, LEATHER_RIM, 3, TIP_CORNER);
    face->set_content_margin(engine::Side::Left, PAD);
    face->set_content_margin(engine::Side::Right, PAD);
    face->set_content_margin(engine::Side::Top, 16);
    face->set_content_margin(engine::Side::Bottom, 16);
    face->shadow_color = {0, 0, 0, 0.5};
    face->shadow_size = 12;
    card.add_theme_stylebox_override("panel", face);
    card_ = card;

    auto& column = card.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 10);

    // With no portrait to show and no title, the head row is left out, so the column gets no empty
    // gap above the text.
    const bool has_portrait = !options_.portrait.empty() && content_ && content_->exists(options_.portrait);
    if (has_portrait || !options_.title.empty()) {
        auto& head = column.add_child<engine::HBoxContainer>("Head");
        head.add_theme_constant_override("separation", 12);
        if (has_portrait) {
            auto& portrait = head.add_child<engine::TextureRect>("Portrait");
            portrait.set_texture(options_.portrait, {64, 64});
            portrait.set_ignore_texture_size(true);
            portrait.set_custom_minimum_size({64, 64});
            portrait.set_stretch_mode(engine::TextureStretch::KeepAspectCentered);
            portrait.set_mouse_filter(engine::MouseFilter::Ignore);
        }
        if (!options_.title.empty()) {
            auto& title = head.add_child<engine::Label>(options_.title, "Title");
            fantasy_ui::heading(title, 26);
            title.set_vertical_alignment(engine::VAlign::Center);
            title.set_v_size_flags(engine::size_flags::SHRINK_CENTER);
        }
    }

    auto& body = column.add_child<engine::RichText>(text_, "Body");
    // The body grows to the full height of its text instead of scrolling, so the card's minimum
    // size, which follow() reads, covers the whole tip.
    body.set_fit_content(true);
    body.set_scroll_active(false);
    // Takes off the left and right PAD of 20 each: the default width of 440 leaves 400 for the
    // text.
    body.set_custom_minimum_size({options_.width - 40, 0});
    body.add_theme_font_size_override("normal_font_size", 26);
    body.add_theme_font_size_override("bold_font_size", 26);
    body.add_theme_color_override("default_color", CREAM);
    body.set_mouse_filter(engine::MouseFilter::Ignore);
    body_ = body;

    if (!options_.button.empty()) {
        auto& row = column.add_child<engine::HBoxContainer>("ButtonRow");
        auto& spacer = row.add_child<engine::Control>("Spacer");
        spacer.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        spacer.set_mouse_filter(engine::MouseFilter::Ignore);
        auto& button = row.add_child<engine::Button>(options_.button, "GotIt");
        button.set_custom_minimum_size({150, 48});
        field_guide_style::button(button, 24);
        button.pressed.connect([this] { dismiss("got_it"); }, this);
        got_it_ = button;
    }
}

void TipCallout::set_appear(double a) {
    appear_ = a;
    if (card_) {
        const double s = motion() ? 0.86 + 0.14 * a : 1.0;
        card_->set_scale({s, s});
    }
    set_modulate(modulate().with_alpha(std::clamp(a, 0.0, 1.0)));
    queue_redraw();
}

void TipCallout::process(double dt_sec) {
    // While closing, the fade alone drives the card, and it stays where it last stood.
    if (closing_) return;
    if (waiting_first_frame_) {
        // One frame after entering, so the card has measured its text.
        waiting_first_frame_ = false;
        // Placed while still transparent, so the pop-in starts from the right position and pivot.
        follow(true);
        auto& tween = create_tween();
        tween.set_ignore_time_scale(true).set_pause_mode(engine::TweenPauseMode::Process);
        tween
            .tween_method<double>(
                this, [this](double a) { set_appear(a); }, 0.0, 1.0, motion() ? 0.2 : 0.12)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::Out);
        // Kept so that dismiss() can stop a pop-in still under way.
        tween_ = &tween;
        return;
    }
    // Tested before follow(), which would only hide the card for a lost target.
    if (target_.lost()) {
        dismiss("lost_target");
        return;
    }
    if (options_.until && options_.until()) {
        dismiss("completed");
        return;
    }
    pulse_sec_ += dt_sec;
    follow(false);
}

// Brings the card in line with the target: sizes it to its content, hides it while the target is
// empty or off screen, and calls place() only when something changed or forced is set.
void TipCallout::follow(bool forced) {
    if (!card_) return;
    const Rect2 rect = target_rect();
    const Vec2 size = card_->combined_minimum_size();
    if (size != last_size_) {
        card_->set_size(size);
        last_size_ = size;
        // The position depends on the card's size, so a new size needs a new placement even when
        // the target stands still.
        forced = true;
    }
    const Vec2 screen = screen_size();
    const bool off_screen = !rect.intersects({{}, screen});
    if (rect.size.x <= 0 || rect.size.y <= 0 || off_screen) {
        card_->hide();
        return;
    }
    if (!card_->visible()) {
        card_->show();
        // A size change while hidden was already noted in last_size_ without a placement, so
        // showing the card again always places it.
        forced = true;
    }
    if (forced || rect != last_rect_) {
        last_rect_ = rect;
        place();
    }
    // Needed even when nothing moved, because the ring's alpha changes with time.
    queue_redraw();
}

void TipCallout::place() {
    TipPlacementInput in;
    in.target = last_rect_;
    in.card_size = card_->size();
    in.screen_size = screen_size();
    in.sides.assign(options_.side.begin(), options_.side.end());
    in.gap = options_.gap;
    if (options_.avoid) in.avoid = options_.avoid();
    placement_ = place_tip(in);
    card_->set_position(placement_.position);
    // The card scales around this point, and tail_shape() uses the same one.
    card_->set_pivot_offset(placement_.pivot);
}

bool TipCallout::card_shown() const { return card_ && card_->visible() && !waiting_first_frame_; }

std::optional<TipCallout::RingShape> TipCallout::ring_shape() const {
    // Once a fade has reached 0 there is nothing left to draw.
    if (!options_.ring || !card_shown() || (closing_ && appear_ <= 0.0)) return std::nullopt;
    RingShape ring;
    ring.circle = target_.is_object();
    // Uses the stored rectangle, not a fresh one, so the ring matches the card's placement and
    // stays put during the fade.
    ring.rect = last_rect_.grow(RING_GROW);
    // Swings between 0.35 and 0.95 about every two seconds (TAU / 3.2); without motion it holds at
    // 0.9.
    const double alpha = motion() ? 0.65 + 0.3 * std::sin(3.2 * pulse_sec_) : 0.9;
    ring.colour = RING.with_alpha(alpha);
    return ring;
}

std::optional<std::array<Vec2, 3>> TipCallout::tail_shape() const {
    if (!card_shown() || (closing_ && appear_ <= 0.0)) return std::nullopt;
    const Vec2 size = card_->size();
    const double half = TIP_TAIL_WIDTH / 2, h = TIP_TAIL_HEIGHT, t = placement_.tail;
    std::array<Vec2, 3> local;
    // The corners are first laid out in the card's own unscaled coordinates. The placement's tail
    // value runs along the edge facing the target: it is an x for Above and Below, a y for Left
    // and Right.
    switch (placement_.side) {
        case TipSide::Above:
            local = {Vec2{t - half, size.y}, Vec2{t + half, size.y}, Vec2{t, size.y + h}};
            break;
        case TipSide::Below:
            local = {Vec2{t - half, 0}, Vec2{t + half, 0}, Vec2{t, -h}};
            break;
        case TipSide::Right:
            local = {Vec2{0, t - half}, Vec2{0, t + half}, Vec2{-h, t}};
            break;
        case TipSide::Left:
            local = {Vec2{size.x, t - half}, Vec2{size.x, t + half}, Vec2{size.x + h, t}};
            break;
    }
    const Vec2 pivot = card_->position() + placement_.pivot;
    const double s = card_->scale().x;
    // The tail is drawn by this node and not by the card, so the card's scale must be applied by
    // hand. With the pivot at y 200 and a scale of 0.9, a point at y 220 moves to 218.
    for (Vec2& p : local) p = pivot + (card_->position() + p - pivot) * s;
    return local;
}

void TipCallout::draw(engine::Canvas& canvas) {
    if (const auto ring = ring_shape()) {
        if (ring->circle) {
            const double radius = std::max(ring->rect.size.x, ring->rect.size.y) / 2;
            canvas.draw_arc(ring->rect.center(), radius, 0.0, engine::TAU, 64, ring->colour, 3.0, true);
        } else {
            const auto outline = ring_box_->outline(ring->rect);
            canvas.draw_polyline(outline, ring->colour, 3.0, true, true);
        }
    }
    if (const auto tail = tail_shape()) {
        const auto& t = *tail;
        canvas.draw_colored_polygon(t, LEATHER);
        // Only the two slanted edges get a rim; a line along the base would cut the tail off from
        // the card.
        canvas.draw_line(t[0], t[2], LEATHER_RIM, 3.0);
        canvas.draw_line(t[1], t[2], LEATHER_RIM, 3.0);
    }
}

bool TipCallout::handle_input(const engine::InputEvent& ev) {
    if (closing_) return false;
    if (const auto* key = ev.as<engine::KeyEvent>()) {
        // Key repeats and releases are passed on; only the first press of Esc closes the tip and
        // is consumed.
        if (key->keycode != SDLK_ESCAPE || !key->pressed || key->echo) return false;
        dismiss("escape");
        return true;
    }
    if (const auto* press = ev.as<engine::MouseButtonEvent>()) {
        if (press->button != engine::MouseButton::Left || !press->pressed || !options_.tap_dismiss) return false;
        // A press on the visible card is no tap outside it and goes on to the card. While the card
        // is hidden this test is skipped, so a tap anywhere dismisses the tip.
        if (card_ && card_->visible() &&
            Rect2(card_->position(), card_->size() * card_->scale().x).has_point(press->position))
            return false;
        dismiss("tap");
        return false;  // the press goes on to what lies beneath
    }
    return false;
}

void TipCallout::input(engine::InputEvent& ev) {
    if (!early_input_ && handle_input(ev)) ev.set_handled();
}

void TipCallout::dismiss(const std::string& reason) {
    if (closing_) return;
    // Set before anything else, so that process(), handle_input() and further calls to dismiss()
    // stop at once.
    closing_ = true;
    if (got_it_) got_it_->set_disabled(true);
    // Otherwise the pop-in and the fade would both drive set_appear().
    if (tween_) tween_->kill();
    // Outside the tree there is no fade to wait for, so listeners hear of it before dismiss()
    // returns.
    if (!is_inside_tree()) {
        finish(reason);
        return;
    }
    auto& fade = create_tween();
    fade.set_ignore_time_scale(true).set_pause_mode(engine::TweenPauseMode::Process);
    // Starts from the present value: a card closed at 0.4 of its pop-in fades from 0.4, without a
    // jump to full opacity.
    fade.tween_method<double>(
        this, [this](double a) { set_appear(a); }, appear_, 0.0, 0.12);
    // reason is captured by value, because the caller's string may be gone when the fade ends.
    fade.tween_callback([this, reason] { finish(reason); }, this);
    tween_ = &fade;
}

// Reached only through dismiss(), past its guard, so the signal goes out once. It is emitted
// before the card is queued for deletion, while id_ and the node still exist for the listeners.
void TipCallout::finish(const std::string& reason) {
    dismissed.emit(id_, reason);
    queue_free();
}

}  // namespace game
