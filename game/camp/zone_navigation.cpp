/*
 * Moves the camp map sideways from one panel edge to the next. An arrow press calls step(), which
 * picks a target from stops() and either sets the scroll at once or starts a glide that process()
 * advances frame by frame. The stops are worked out afresh from the row's panels each time, so
 * layout changes need no notice here. The view, row and arrows are held by reference and tested
 * before use.
 */
#include "game/camp/zone_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/easing.h"
#include "engine/render/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_draw.h"
#include "game/camp/camp_art.h"
#include "game/camp/camp_look.h"
#include "game/camp/camp_map_view.h"

namespace game {

namespace {

// Centres the arrow vertically and keeps it 16 px from its screen edge. With a side of 96 the left
// arrow spans 16 to 112 from the left edge, and the right one -112 to -16 from the right edge.
void anchor_arrow(ZoneArrowButton& arrow, bool right) {
    const double s = ZoneArrowButton::SIDE;
    arrow.set_anchor(engine::Side::Top, 0.5, true);
    arrow.set_anchor(engine::Side::Bottom, 0.5, true);
    arrow.set_anchor(engine::Side::Left, right ? 1.0 : 0.0, true);
    arrow.set_anchor(engine::Side::Right, right ? 1.0 : 0.0, true);
    arrow.set_offset(engine::Side::Top, -s / 2);
    arrow.set_offset(engine::Side::Bottom, s / 2);
    arrow.set_offset(engine::Side::Left, right ? -16 - s : 16);
    arrow.set_offset(engine::Side::Right, right ? -16 : 16 + s);
}

}  // namespace

ZoneArrowButton::ZoneArrowButton(std::string name, bool backwards)
    : engine::Button(std::string(), std::move(name)), backwards_(backwards) {}

void ZoneArrowButton::on_enter_tree() {
    engine::Button::on_enter_tree();
    set_flat(true);
    set_focus_mode(engine::FocusMode::All);
    set_tooltip_text(backwards_ ? "Previous zone" : "Next zone");
    set_meta(engine::Gui::CURSOR_META, "pointing_hand");
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        add_theme_stylebox_override(state, std::make_shared<engine::StyleBoxEmpty>());
}

double ZoneArrowButton::glow_opacity() const {
    if (!glow_) return 0.0;
    if (is_hovered() || has_focus()) return 0.4;
    // Breathes between 0.09 and 0.23, one cycle in about 2.5 seconds. With motion off t_ stands
    // still, so the glow holds one level.
    return 0.16 + 0.07 * std::sin(2.5 * t_);
}

void ZoneArrowButton::process(double dt_sec) {
    // The look is read every frame, so a changed setting shows at once.
    const CampLook look = camp_look(*this);
    glow_ = look.glow;
    if (look.motion) t_ += dt_sec;
    queue_redraw();
}

void ZoneArrowButton::draw(engine::Canvas& canvas) {
    const engine::Vec2 centre = size() * 0.5;
    if (const double glow = glow_opacity(); glow > 0.0) canvas.draw_circle(centre, 48, {0.68, 0.78, 0.9, glow});
    // Only the picture sinks while the button is held; the glow disc stays put.
    const double drop = is_held() ? 2.0 : 0.0;
    const bool lit = is_hovered() || has_focus();
    const engine::Color tint = lit ? HOVER_TINT : engine::Color::white();
    if (engine::TexturePtr art = engine::ui_texture(*this, camp_art::ZONE_ARROW.path))
        canvas.draw_texture_rect(art, {{0, drop}, size()}, {}, tint, backwards_);
}

ZoneNavigation::ZoneNavigation(engine::ScrollContainer& view, engine::Control& zone_row)
    : engine::CanvasLayer(LAYER, "ZoneNavigation"), view_(view), row_(zone_row) {}

void ZoneNavigation::on_enter_tree() {
    engine::CanvasLayer::on_enter_tree();
    // Entering the tree again would otherwise add a second pair of arrows and connect the signals
    // twice.
    if (built_) return;
    built_ = true;
    auto& previous = add_child<ZoneArrowButton>("PreviousZone", true);
    anchor_arrow(previous, false);
    previous.pressed.connect([this] { step(-1); }, this);
    previous_ = previous;
    auto& next = add_child<ZoneArrowButton>("NextZone", false);
    anchor_arrow(next, true);
    next.pressed.connect([this] { step(1); }, this);
    next_ = next;
    // With a plain scroll container the arrows still work, but no player movement interrupts a
    // glide.
    if (auto* map_view = dynamic_cast<CampMapView*>(view_.get()))
        map_view->player_moved.connect([this] { stop_glide(); }, this);
    update_arrows();
}

std::vector<double> ZoneNavigation::stops() const {
    std::vector<double> out;
    const engine::ScrollContainer* view = view_.get();
    const engine::Control* row = row_.get();
    if (!view || !row) return out;
    // Keeps the upper bound from going below 0, since std::clamp needs its bounds in order.
    const double largest = std::max(0.0, view->max_scroll().x);
    for (const auto& child : row->children()) {
        const auto* panel = dynamic_cast<const engine::Control*>(child.get());
        if (!panel || !panel->visible()) continue;
        // Panels past the scroll range collapse onto its end. With a range of 2000, panels at 0,
        // 900, 1800, 2700 and 3600 give the stops 0, 900, 1800 and 2000.
        const double stop = std::clamp(panel->position().x, 0.0, largest);
        if (out.empty() || std::abs(stop - out.back()) > STOP_MERGE_PX) out.push_back(stop);
    }
    return out;
}

double ZoneNavigation::position() const {
    // A second press during a glide counts from the destination, so two quick presses move two
    // stops.
    if (gliding_) return glide_to_;
    const engine::ScrollContainer* view = view_.get();
    return view ? view->scroll().x : 0.0;
}

bool ZoneNavigation::step(int direction) {
    engine::ScrollContainer* view = view_.get();
    if (!view || direction == 0) return false;
    std::vector<double> all = stops();
    // Reversed for going back, so that the first stop that passes the test below is the nearest
    // one.
    if (direction < 0) std::reverse(all.begin(), all.end());
    const double from = position();
    for (const double stop : all) {
        // Multiplying by the direction makes distances ahead positive both ways: from 900 going
        // back, the stop at 0 gives 900 and passes, while 1800 gives -900 and is skipped.
        if ((stop - from) * direction <= STEP_MIN_PX) continue;
        gliding_ = false;
        if (!camp_look(*this).motion) {
            view->set_scroll({stop, view->scroll().y});
        } else {
            gliding_ = true;
            // Starts from the actual scroll, not the old destination, so redirecting a running
            // glide causes no jump.
            glide_from_ = view->scroll().x;
            glide_to_ = stop;
            glide_sec_ = 0.0;
        }
        update_arrows();
        return true;
    }
    return false;
}

void ZoneNavigation::process(double dt_sec) {
    if (gliding_) {
        if (engine::ScrollContainer* view = view_.get()) {
            glide_sec_ += dt_sec;
            // Capped at 1 so that a long frame lands exactly on the target.
            const double k = std::min(1.0, glide_sec_ / GLIDE_SEC);
            const double eased = engine::ease(k, engine::Trans::Cubic, engine::Ease::InOut);
            view->set_scroll({glide_from_ + (glide_to_ - glide_from_) * eased, view->scroll().y});
            if (k >= 1.0) gliding_ = false;
        } else {
            gliding_ = false;
        }
    }
    update_arrows();
}

// Uses the same threshold as step(), so a visible arrow has a stop to go to. During a glide the
// destination counts, which hides an arrow as soon as the last stop is chosen.
void ZoneNavigation::update_arrows() {
    const std::vector<double> all = stops();
    const double at = position();
    if (ZoneArrowButton* previous = previous_.get())
        previous->set_visible(!all.empty() && at > all.front() + STEP_MIN_PX);
    if (ZoneArrowButton* next = next_.get()) next->set_visible(!all.empty() && at < all.back() - STEP_MIN_PX);
}

}  // namespace game
