/*
 * Shows the card of one tower. show_for takes the tower, rebuild turns its report into text and
 * boxes held by the model, and place_over sets the card beside the tower or leaves it to the mover
 * when it is pinned. Drawing, hovering and pressing read the same model, so what is painted and
 * what is hit agree. Pointer points go through unpop first, because the card is drawn scaled
 * around a pivot while it opens. Money matters leave as signals; the targeting mode is changed on
 * the tower directly. Drawing and input test tower_alive before they touch the tower.
 */
#include "game/battle_ui/tower_stats_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/easing.h"
#include "engine/render/canvas.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_report.h"
#include "game/battle_ui/hud_paint.h"
#include "game/kit/hud_scale.h"
#include "game/kit/panel_mover.h"
#include "game/kit/ui_settings.h"

namespace game::battle_ui {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using Hit = TowerCardModel::Hit;

// The mover is handed over as a child node, so the raw pointer is taken before the move, which
// empties the unique_ptr.
TowerStatsPanel::TowerStatsPanel(UiSettings& settings, bool touch)
    : engine::Control("TowerStatsPanel"), settings_(settings) {
    set_mouse_filter(engine::MouseFilter::Stop);
    // The card opens under the pointer that tapped the tower: that tap's second press upgrades
    // and sells nothing.
    set_press_guard(engine::PressGuard::Swallow);
    hide();
    auto mover = std::make_unique<PanelMover>(settings_);
    PanelMoverOptions options;
    // The model's boxes are in the full-size frame, so the mover's point is mapped back through
    // the pop-in before the title test.
    options.handle = [this](Vec2 p) { return model_.is_title(unpop(p)); };
    options.drawn_grip = true;
    options.touch = touch;
    mover->setup(*this, std::string(PANEL_ID), std::nullopt, std::move(options));
    mover_ = mover.get();
    add_child_node(std::move(mover));
}

// Connects once only: a second entry into the tree would add the same handlers again and rebuild
// twice per change. A battle set after the first entry is read by gold() but its gold_changed is
// not followed.
void TowerStatsPanel::on_enter_tree() {
    engine::Control::on_enter_tree();
    if (entered_) return;
    entered_ = true;
    // A press on the fold box does no rebuild itself; the card is laid out again here, when the
    // mover reports the change.
    mover_->layout_changed.connect(
        [this] {
            if (visible() && tower_alive()) rebuild();
        },
        this);
    // A redraw is enough for new gold, since draw asks the model which buttons are enabled with
    // the purse of that moment.
    if (battle) battle->gold_changed.connect([this](int) { queue_redraw(); }, this);
}

BasicTower* TowerStatsPanel::tower() const { return tower_.get(); }

// A tower queued for deletion can still be reached through the handle, yet counts as gone from
// that moment.
bool TowerStatsPanel::tower_alive() const {
    const BasicTower* t = tower_.get();
    return t && !t->is_queued_for_deletion();
}

// Without a battle the purse counts as 0.
int TowerStatsPanel::gold() const { return battle ? battle->gold() : 0; }

bool TowerStatsPanel::minimized() const { return mover_->minimized(); }

// The model's note doubles as the flag: an empty text means no cap holds the tower back.
bool TowerStatsPanel::rank_capped() const { return visible() && tower_alive() && !model_.rank_cap_note().empty(); }

// Filled by position, so the order must follow the fields of ButtonRects. The boxes are those of
// the full-size card, without the pop-in scale.
TowerStatsPanel::ButtonRects TowerStatsPanel::button_rects() const {
    return {model_.target_bar(), model_.upgrade_button(), model_.sell_button(), model_.overcharge_button(),
            model_.auto_button()};
}

// Inverse of the scaling in draw, so both must use the same grow formula. At appear_ 0 grow is
// 0.86: with the pivot at x 100, a point drawn at x 14 maps to (14 - 100) / 0.86 + 100 = 0. At
// appear_ 1 the point comes back unchanged.
Vec2 TowerStatsPanel::unpop(Vec2 local) const {
    const double grow = 0.86 + 0.14 * appear_;
    return (local - pivot_) / std::max(grow, 1e-6) + pivot_;
}

void TowerStatsPanel::show_for(BasicTower* t) {
    if (!t || t->is_queued_for_deletion()) {
        hide_panel();
        return;
    }
    // The handle is set first because rebuild reads it, and rebuild runs before show so that the
    // card appears with this tower's figures and place. The clock at 0 starts the pop-in that
    // process carries on.
    tower_ = t;
    rebuild();
    show();
    appear_ = 0.0;
    appear_clock_ = 0.0;
    queue_redraw();
}

void TowerStatsPanel::refresh() {
    if (!visible() || !tower_alive()) return;
    rebuild();
}

// Puts the pop-in into its finished state as well, so a half-run opening does not carry over.
void TowerStatsPanel::hide_panel() {
    appear_clock_ = -1.0;
    appear_ = 1.0;
    tower_ = nullptr;
    clear_hover();
    hide();
}

void TowerStatsPanel::rebuild() {
    BasicTower* t = tower_.get();
    if (!t) return;
    const TowerStats stats = TowerReport(*t).stats(battle ? battle->invested_in(*t) : 0);
    const bool shards = battle && battle->rules().currency() == BattleCurrency::RiftShards;
    // The model measures its texts through this callback, with the same font lookup draw uses, so
    // its columns fit what is painted.
    const auto measure = [this](std::string_view text, int size) {
        return hud_paint::text_width(hud_paint::font(*this, size), text);
    };
    model_.rebuild(stats, TowerReport(*t).preview(), shards, mover_->minimized(), measure);
    // The new size has to be set before placing, which works from it. The bottom centre is the
    // pivot to fall back on when place_over returns early: a 300 by 200 card gets (150, 200).
    set_custom_minimum_size(model_.size());
    set_size(model_.size());
    pivot_ = {model_.size().x / 2.0, model_.size().y};
    mover_->grip_enabled = !model_.folded();
    place_over();
    queue_redraw();
}

// Chooses between three cases: a busy mover keeps the card where it is, a pinned card goes to the
// mover's place, and otherwise the card follows its tower.
void TowerStatsPanel::place_over() {
    // A refresh during a drag would otherwise pull the card back over the tower.
    if (mover_->busy()) return;
    if (mover_->pinned()) {
        // A pinned card has no tail to grow out of, so it pops from its middle.
        tail_shown_ = false;
        pivot_ = model_.size() / 2.0;
        mover_->place();
        return;
    }
    BasicTower* t = tower_.get();
    // Positions are given in the parent's frame, so without a canvas parent the card stays where
    // it was.
    const auto* holder = dynamic_cast<const engine::CanvasItem*>(parent());
    if (!t || !holder) return;
    // Tower and card may sit under different transforms, so the tower's origin goes by way of the
    // screen into the parent's frame.
    const Vec2 anchor = HudScale::to_local_point(*holder, HudScale::to_screen_point(*t, {}));
    std::optional<engine::Rect2> bar;
    // A hidden bar takes up no room: bar then stays empty.
    if (const BattleStatusBar* b = top_bar.get(); b && b->is_visible_in_tree()) {
        const engine::Rect2 face = b->face_rect();
        // Both corners are converted, not one corner and the size, so the bar's scale on screen is
        // counted in.
        const Vec2 from = HudScale::to_local_point(*holder, HudScale::to_screen_point(*b, face.position));
        const Vec2 to = HudScale::to_local_point(*holder, HudScale::to_screen_point(*b, face.end()));
        bar = engine::Rect2{from, to - from};
    }
    const auto placed =
        TowerCardModel::place(anchor, parent_area_size(), model_.size(), std::max(scale().x, 1e-6), tower_gap, bar);
    // Tail and pivot come from the same placement as the position and are stored together, or the
    // tail would point beside the tower.
    set_position(placed.position);
    tail_shown_ = true;
    tail_down_ = placed.tail_down;
    tail_x_ = placed.tail_x;
    pivot_ = placed.pivot;
}

// Runs the pop-in first and watches the overcharge timers only once it is over; a change made
// meanwhile is picked up on the next frame.
void TowerStatsPanel::process(double dt_sec) {
    if (!visible()) return;
    if (appear_clock_ >= 0.0) {
        appear_clock_ += dt_sec;
        // Halfway through the default 0.14 s, at 0.07 s, t is 0.5. An appear_time of 0 or less
        // finishes at once.
        const double t = appear_time > 0.0 ? std::min(appear_clock_ / appear_time, 1.0) : 1.0;
        // Back easing swings past 1 before it settles, so the card is briefly larger than full
        // size; the end below sets exactly 1.
        appear_ = engine::ease(t, engine::Trans::Back, engine::Ease::Out);
        if (t >= 1.0) {
            appear_ = 1.0;
            appear_clock_ = -1.0;
        }
        queue_redraw();
        return;
    }
    if (!model_.overcharge_row() || !tower_alive()) return;
    const BasicTower& t = *tower_.get();
    // Exact comparison is right here: the model holds plain copies, so a difference means the
    // tower changed, and a resting row costs no redraw.
    if (t.overcharge_left == model_.overcharge_left && t.overcharge_down_left == model_.overcharge_down_left &&
        t.auto_overcharge == model_.auto_overcharge)
        return;
    model_.overcharge_left = t.overcharge_left;
    model_.overcharge_down_left = t.overcharge_down_left;
    model_.auto_overcharge = t.auto_overcharge;
    model_.can_overcharge = t.can_overcharge();
    queue_redraw();
}

// Hover is otherwise updated by motion over the card alone, so the last lit button would stay lit
// after the pointer left.
void TowerStatsPanel::on_hover_changed(bool hovered) {
    if (!hovered) clear_hover();
}

void TowerStatsPanel::clear_hover() {
    const bool any = hot_fold_ || hot_upgrade_ || hot_sell_ || hot_overcharge_ || hot_auto_ || hot_end_ != 0;
    hot_fold_ = hot_upgrade_ = hot_sell_ = hot_overcharge_ = hot_auto_ = false;
    hot_end_ = 0;
    if (any) queue_redraw();
}

// Upgrade and overcharge light up only when affordable, the other parts on any hit. hot_end_ is -1
// for the left end of the targeting bar, 1 for the right and 0 for neither, the same numbers draw
// uses for its chevrons.
bool TowerStatsPanel::hover_pointer(Vec2 p) {
    const Hit h = model_.hit(p);
    const int gold_now = gold();
    const bool fold = h == Hit::Fold;
    const int end = h == Hit::TargetLeft ? -1 : h == Hit::TargetRight ? 1 : 0;
    const bool sell = h == Hit::Sell;
    const bool over = h == Hit::Overcharge && model_.overcharge_enabled(gold_now);
    const bool pip = h == Hit::Auto;
    const bool up = h == Hit::Upgrade && model_.upgrade_enabled(gold_now);
    const bool changed = fold != hot_fold_ || end != hot_end_ || sell != hot_sell_ || over != hot_overcharge_ ||
                         pip != hot_auto_ || up != hot_upgrade_;
    hot_fold_ = fold;
    hot_end_ = end;
    hot_sell_ = sell;
    hot_overcharge_ = over;
    hot_auto_ = pip;
    hot_upgrade_ = up;
    if (changed) queue_redraw();
    return changed;
}

// Needs a live tower and a point already passed through unpop; gui_input sees to both. A press on
// a bare part or a disabled button is still taken, it just emits nothing.
bool TowerStatsPanel::press(Vec2 p) {
    BasicTower& t = *tower_.get();
    switch (model_.hit(p)) {
        case Hit::Fold:
            mover_->set_minimized(!mover_->minimized());
            return true;
        case Hit::TargetLeft:
        case Hit::TargetRight:
            t.cycle_target_mode(model_.hit(p) == Hit::TargetLeft ? -1 : 1);
            // The targeting label is part of the model, so it has to be rebuilt after the change.
            refresh();
            return true;
        case Hit::Sell:
            // Listeners get the tower itself, and nothing here touches it after the signal.
            sell_requested.emit(t);
            return true;
        case Hit::Overcharge:
            if (model_.overcharge_enabled(gold())) overcharge_requested.emit(t);
            return true;
        case Hit::Auto:
            auto_overcharge_toggled.emit(t);
            return true;
        case Hit::Upgrade:
            if (model_.upgrade_enabled(gold())) upgrade_requested.emit(t);
            return true;
        case Hit::None:
            return true;
    }
    return true;
}

bool TowerStatsPanel::gui_input(const engine::GuiEvent& ev) {
    if (!ev.is_pointer()) return false;
    // The card still takes pointer events without a live tower, but goes no further, since press
    // dereferences the handle.
    if (!tower_alive()) return true;
    // The mover has already seen the event: a drag, a resize or a press on the handle is its.
    if (mover_->mode() != PanelMover::Mode::NONE) return true;
    const Vec2 p = unpop(ev.position);
    if (ev.kind == engine::GuiEventKind::MouseMotion) {
        hover_pointer(p);
        return true;
    }
    // The fold box goes before title and grip. The grip is tested with the raw point because draw
    // paints it outside the pop-in scale.
    if (ev.is_left_press()) {
        // A press the mover took as its handle or grip is not a button press.
        if (!model_.fold_box().has_point(p) && (model_.is_title(p) || mover_->grip_rect().has_point(ev.position)))
            return true;
        return press(p);
    }
    return true;
}

void TowerStatsPanel::draw_button(engine::Canvas& canvas, const Rect2& r, Color fill, Color rim) const {
    hud_paint::rounded_box(canvas, r, fill, rim, 3, 10);
}

void TowerStatsPanel::draw_button_text(engine::Canvas& canvas, const Rect2& r, const std::string& text, Color colour,
                                       bool outline) const {
    const auto font = hud_paint::font(*this, TowerCardModel::BUTTON_SIZE);
    if (!font) return;
    // Centres the line by font size: with a height of 40 and a size of 20 it would start 10 px
    // below the top, and the ascent leads on to the baseline.
    const double base =
        r.position.y + (TowerCardModel::BUTTON_HEIGHT - TowerCardModel::BUTTON_SIZE) / 2.0 + font->ascent_px();
    hud_paint::text_centred(canvas, font, text, {r.position.x + r.size.x / 2.0, base}, colour, outline ? 5 : 0,
                            OUTLINE);
}

void TowerStatsPanel::draw(engine::Canvas& canvas) {
    if (!tower_alive()) return;
    const engine::Transform2D saved = canvas.transform();
    const double grow = 0.86 + 0.14 * appear_;
    // Read from the right: the pivot goes to the origin, the card is scaled, and the pivot goes
    // back, all within the frame the canvas already had.
    canvas.set_transform(saved * engine::Transform2D::translation(pivot_) *
                         engine::Transform2D::make({}, 0.0, {grow, grow}) *
                         engine::Transform2D::translation(-1.0 * pivot_));
    const Vec2 s = model_.size();
    using M = TowerCardModel;
    // Painted before the body, whose rim then covers the joint. A card being moved shows no tail,
    // as place_over does not update it meanwhile.
    if (tail_shown_ && !mover_->busy()) {
        const double edge = tail_down_ ? s.y : 0.0;
        const double tip = tail_down_ ? s.y + M::TAIL_HEIGHT : -M::TAIL_HEIGHT;
        const Vec2 a{tail_x_ - M::TAIL_WIDTH / 2, edge}, b{tail_x_ + M::TAIL_WIDTH / 2, edge}, c{tail_x_, tip};
        const Vec2 tail[] = {a, b, c};
        canvas.draw_colored_polygon(tail, LEATHER);
        canvas.draw_line(a, c, LEATHER_RIM, 3.0, true);
        canvas.draw_line(b, c, LEATHER_RIM, 3.0, true);
    }
    hud_paint::rounded_box(canvas, {{0, 0}, s}, LEATHER, LEATHER_RIM, 3, M::CORNER, SHADOW, 6, {0, 4});

    const auto title_font = hud_paint::font(*this, M::TITLE_SIZE);
    if (title_font)
        hud_paint::text(canvas, title_font, model_.title(), {M::PAD_X, M::PAD_Y + title_font->ascent_px()}, TITLE, 6,
                        OUTLINE);
    const Rect2 fold = model_.fold_box();
    draw_button(canvas, fold, hot_fold_ ? DEAD_HOT : DEAD_FILL, LEATHER_RIM);
    const Color sign = hot_fold_ ? Color::white() : TITLE;
    const Vec2 fc = fold.center();
    // This stroke alone is a minus, for folding; a folded card adds the upright one and shows a
    // plus.
    canvas.draw_line(fc - Vec2{7, 0}, fc + Vec2{7, 0}, sign, 3.0, true);
    if (model_.folded()) {
        canvas.draw_line(fc - Vec2{0, 7}, fc + Vec2{0, 7}, sign, 3.0, true);
    } else {
        canvas.draw_line({M::PAD_X, M::TITLE_BAND}, {s.x - M::PAD_X, M::TITLE_BAND}, DIVIDER, 2.0, true);
        const auto row_font = hud_paint::font(*this, M::ROW_SIZE);
        // One width for all rows keeps the values in a straight column: with the right edge at
        // 280, a widest preview of 50 and a gap of 10 they would end at 220.
        const double widest = model_.widest_preview();
        for (std::size_t i = 0; i < model_.rows().size() && row_font; ++i) {
            const auto& row = model_.rows()[i];
            const double base = M::PAD_Y + M::TITLE_SIZE + M::TITLE_GAP + M::ROW_HEIGHT * static_cast<double>(i) +
                                (M::ROW_HEIGHT - M::ROW_SIZE) / 2.0 + row_font->ascent_px();
            hud_paint::text(canvas, row_font, row.label, {M::PAD_X, base}, LABEL);
            const double right = s.x - M::PAD_X;
            if (!row.preview.empty())
                hud_paint::text(canvas, row_font, row.preview,
                                {right - hud_paint::text_width(row_font, row.preview), base}, NEXT, 4, OUTLINE);
            // Values stand clear of the preview column whenever the card shows one.
            const double value_end = widest > 0 ? right - widest - M::COLUMN_GAP : right;
            hud_paint::text(canvas, row_font, row.value, {value_end - hud_paint::text_width(row_font, row.value), base},
                            VALUE, 4, OUTLINE);
        }
        // Read once, so upgrade and overcharge are judged by the same purse within a drawing.
        const int gold_now = gold();
        const Rect2 bar = model_.target_bar();
        draw_button(canvas, bar, DEAD_FILL, LEATHER_RIM);
        draw_button_text(canvas, bar, model_.target_label(), TITLE, false);
        for (int d : {-1, 1}) {
            const double cx = d < 0 ? bar.position.x + 24 : bar.end().x - 24;
            const Vec2 c{cx, bar.center().y};
            // Multiplying by d mirrors the chevron, so its tip points outwards at either end.
            const Vec2 chevron[] = {c + Vec2{-5.0 * d, -9}, c + Vec2{5.0 * d, 0}, c + Vec2{-5.0 * d, 9}};
            canvas.draw_polyline(chevron, hot_end_ == d ? Color::white() : TITLE, 3.0, true, false);
            const double lx = d < 0 ? bar.position.x + M::BUTTON_HEIGHT : bar.end().x - M::BUTTON_HEIGHT;
            canvas.draw_line({lx, bar.position.y + 8}, {lx, bar.end().y - 8}, DIVIDER, 2.0, true);
        }
        const Rect2 up = model_.upgrade_button();
        // Asked again here, so a hover flag left from before gold fell cannot light a button that
        // is now out of reach.
        if (model_.upgrade_enabled(gold_now)) {
            draw_button(canvas, up, hot_upgrade_ ? BUY_HOT : BUY_FILL, BUY_RIM);
            draw_button_text(canvas, up, model_.upgrade_label(), BUY_TEXT, true);
        } else {
            draw_button(canvas, up, DEAD_FILL, DEAD_RIM);
            draw_button_text(canvas, up, model_.upgrade_label(), DEAD_TEXT, true);
        }
        const Rect2 sell = model_.sell_button();
        draw_button(canvas, sell, hot_sell_ ? SELL_HOT : SELL_FILL, LEATHER_RIM);
        draw_button_text(canvas, sell, model_.sell_label(), TITLE, true);
        if (model_.overcharge_row()) {
            const Rect2 oc = model_.overcharge_button();
            // A running overcharge comes first: it shows its active face whatever the purse holds.
            if (model_.overcharge_left > 0.0) {
                draw_button(canvas, oc, SURGE_ACTIVE, SURGE_ACTIVE_RIM);
                draw_button_text(canvas, oc, model_.overcharge_label(), SURGE_TEXT, true);
            } else if (model_.overcharge_enabled(gold_now)) {
                draw_button(canvas, oc, hot_overcharge_ ? SURGE_HOT : SURGE_FILL, SURGE_RIM);
                draw_button_text(canvas, oc, model_.overcharge_label(), SURGE_TEXT, true);
            } else {
                draw_button(canvas, oc, DEAD_FILL, DEAD_RIM);
                draw_button_text(canvas, oc, model_.overcharge_label(), DEAD_TEXT, true);
            }
            const Rect2 pip = model_.auto_button();
            const bool on = model_.auto_overcharge;
            draw_button(canvas, pip, on ? (hot_auto_ ? SURGE_HOT : SURGE_FILL) : (hot_auto_ ? DEAD_HOT : DEAD_FILL),
                        on ? SURGE_RIM : DEAD_RIM);
            const Vec2 dot{pip.position.x + 22, pip.center().y};
            if (on)
                canvas.draw_circle(dot, 7, PIP_ON);
            else
                canvas.draw_circle(dot, 7, DEAD_TEXT, false, 2.0, 20);
            if (const auto font = hud_paint::font(*this, M::BUTTON_SIZE)) {
                const double base = pip.position.y + (M::BUTTON_HEIGHT - M::BUTTON_SIZE) / 2.0 + font->ascent_px();
                hud_paint::text(canvas, font, "AUTO", {dot.x + 16, base}, on ? SURGE_TEXT : DEAD_TEXT, 5, OUTLINE);
            }
        }
    }
    // The grip is painted at full size, so the pop-in scale must be taken off first; gui_input
    // tests it the same way.
    canvas.set_transform(saved);
    mover_->draw_grip(canvas);
}

}  // namespace game::battle_ui
