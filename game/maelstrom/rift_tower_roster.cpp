/*
 * Turns the current tower list into a clickable panel: each frame the towers are fetched, dead
 * picks are dropped, and one RosterLayout is computed that both drawing and hit-testing read, so
 * what is seen and what is pressed agree. Pointer events become a HIT_ code or a tile index, which
 * `press` turns into a call on the rules, the screen or the panel's own group. The picked group
 * outlives picking mode; the mode decides only whether its rings show and whether a plain click
 * picks. `setup` has to run before frames or presses do anything. Folding goes through the mover,
 * which keeps the minimised state, while `collapsed` is the copy the layout uses.
 */
#include "game/maelstrom/rift_tower_roster.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/sprite_frames.h"
#include "game/battle/basic_tower.h"
#include "game/battle_ui/hud_paint.h"
#include "game/data/balance_rift.h"
#include "game/data/run_modifiers.h"
#include "game/kit/panel_mover.h"
#include "game/maelstrom/rift_screen.h"

namespace game {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
namespace paint = battle_ui::hud_paint;

namespace {

// A tower counts only while it is non-null, not queued for deletion and in the tree. A freed tower
// must not reach this test as a raw pointer, which is why picks are kept as weak references.
bool standing(const BasicTower* tower) { return tower && !tower->is_queued_for_deletion() && tower->is_inside_tree(); }

constexpr double CORNER = 12;
constexpr double TILE_CORNER = 7;
constexpr double BUTTON_CORNER = 9;

}  // namespace

// ---- the layout ----------------------------------------------------------------------------

RosterLayout RosterLayout::make(int towers, double hud_height, double scale, bool group, bool folded,
                                double hide_width) {
    // Pure arithmetic with no access to the panel, so the same inputs give the same rectangles. A
    // negative tower count is taken as zero.
    RosterLayout l;
    l.towers = std::max(towers, 0);
    l.folded = folded;
    // The tab is one single fold target. The other rectangles stay empty and `columns` keeps its
    // default, so a folded layout has no tile area to draw or hit.
    if (folded) {
        l.size = {TAB_WIDTH, TAB_HEIGHT};
        l.fold = {{0, 0}, l.size};
        l.rows = 0;
        return l;
    }
    // The HUD height and the two clearances are in HUD units, so they are divided by the panel's
    // scale before the panel's own lengths come off. With a HUD of 1080 and scale 1, 790 - 208 -
    // 14 leaves 568 for tiles; at scale 2 only 173 is left. The floor on the scale prevents a
    // division by zero.
    const double room = (hud_height - TOP - BOTTOM_CLEARANCE) / std::max(scale, 1e-6) - BUTTONS_END - PAD;
    // The added GAP makes up for the last row, which has no gap below it: (568 + 8) / 80 gives 7
    // rows. At least one row is assumed even when the room is negative, since the next line
    // divides by this number.
    const int rows_fit = std::max(1, static_cast<int>(std::floor((room + GAP) / (TILE + GAP))));
    // The panel grows sideways once three columns would run too low. With 7 rows fitting, 21
    // towers keep 3 columns, while 22 give (22 + 6) / 7 = 4 columns and then (22 + 3) / 4 = 6
    // rows.
    l.columns = std::max(COLUMNS, (l.towers + rows_fit - 1) / rows_fit);
    l.rows = (l.towers + l.columns - 1) / l.columns;
    const double inner = TILE * l.columns + GAP * (l.columns - 1);
    const double width = inner + 2 * PAD;
    double height = BUTTONS_END + 2;
    // The 12 joins the 2 above to make one PAD under the last row. Two rows give 210 + 12 + 152 =
    // 374, while the tiles end at 208 + 152 = 360.
    if (l.rows > 0) height += 12 + TILE * l.rows + GAP * (l.rows - 1);
    l.size = {width, height};
    l.header = {{0, 0}, {width, HEADER_BAND}};
    const double fold_width = hide_width + 2 * PAD;
    // The fold button lies inside the header band at its right end, so whoever tests the header
    // has to rule out this rectangle first.
    l.fold = {{width - fold_width, 0}, {fold_width, HEADER_BAND}};
    l.surge = {{PAD, 42}, {inner, BUTTON_HEIGHT}};
    l.auto_button = {{PAD, 96}, {inner, BUTTON_HEIGHT}};
    l.clear_shown = group;
    // With a group, the pick button gives up room for CLEAR on the same line. At three columns the
    // inner width is 232, so it shrinks to 146 and CLEAR starts at x = 168.
    l.pick = {{PAD, 150}, {group ? inner - CLEAR_WIDTH - GAP : inner, BUTTON_HEIGHT}};
    l.clear = group ? Rect2{{PAD + inner - CLEAR_WIDTH, 150}, {CLEAR_WIDTH, BUTTON_HEIGHT}} : Rect2{};
    return l;
}

// Tiles fill row by row: with 3 columns, index 4 is column 1, row 1, at (94, 288). The floor of 1
// on the columns guards the division.
Rect2 RosterLayout::tile(int index) const {
    const int column = index % std::max(columns, 1);
    const int row = index / std::max(columns, 1);
    return {{PAD + (TILE + GAP) * column, BUTTONS_END + (TILE + GAP) * row}, {TILE, TILE}};
}

// Tile indices are zero or more and the HIT_ codes are negative, so one int carries both without a
// clash.
int RosterLayout::hit(Vec2 p) const {
    if (!Rect2{{0, 0}, size}.has_point(p)) return HIT_NONE;
    if (folded) return HIT_FOLD;
    // Has to come before the header test, because the fold button is part of the same band and
    // would otherwise read as HIT_HEADER.
    if (fold.has_point(p)) return HIT_FOLD;
    if (surge.has_point(p)) return HIT_SURGE;
    if (auto_button.has_point(p)) return HIT_AUTO;
    if (pick.has_point(p)) return HIT_PICK;
    if (clear_shown && clear.has_point(p)) return HIT_CLEAR;
    if (p.y < HEADER_BAND) return HIT_HEADER;
    // Points in the gaps between tiles match nothing and fall through to HIT_NONE.
    for (int i = 0; i < towers; ++i)
        if (tile(i).has_point(p)) return i;
    return HIT_NONE;
}

// ---- the panel -----------------------------------------------------------------------------

TowerRoster::TowerRoster(UiSettings& settings, bool touch) : engine::Control("TowerRoster"), settings_(settings) {
    set_mouse_filter(engine::MouseFilter::Stop);
    // It stops with the battle, whatever its HUD does while paused.
    set_process_mode(engine::ProcessMode::Pausable);
    // Stays hidden until a refresh finds towers in a battle that is not over.
    hide();
    auto mover = std::make_unique<PanelMover>(settings_);
    PanelMoverOptions options;
    // The whole tab is a handle when folded. When open, only the header carries the panel, minus
    // the fold button, so that a press there reaches `press` instead of starting a drag. The
    // lambda reads `layout_` at call time and so follows each new layout.
    options.handle = [this](Vec2 p) {
        if (layout_.folded) return true;
        return layout_.header.has_point(p) && !layout_.fold.has_point(p);
    };
    options.drawn_grip = true;
    options.touch = touch;
    mover->setup(*this, PANEL_ID, PanelSpot{1, 0, RosterLayout::MARGIN_RIGHT, RosterLayout::TOP}, std::move(options));
    // The raw pointer is taken before ownership moves to the child list; the mover then lives as
    // long as it remains this panel's child.
    mover_ = mover.get();
    add_child_node(std::move(mover));
    collapsed = mover_->minimized();
}

void TowerRoster::setup(RiftScreen& level) { level_ = &level; }

void TowerRoster::on_enter_tree() {
    engine::Control::on_enter_tree();
    // Entering the tree again must not connect the signals a second time, or one tap would run its
    // handler twice.
    if (entered_) return;
    entered_ = true;
    collapsed = mover_->minimized();
    // This is how the tab opens: the mover owns presses on its handle and reports a tap. An open
    // panel ignores taps on its header.
    mover_->tapped.connect(
        [this] {
            if (layout_.folded) unfold();
        },
        this);
    // Any layout change on the mover's side can alter the minimised state, so `collapsed` is read
    // again; the next relayout applies it.
    mover_->layout_changed.connect([this] { collapsed = mover_->minimized(); }, this);
}

BasicTower* TowerRoster::card_tower() const { return level_ ? level_->selected_tower_node() : nullptr; }

// Filters at every call, because a picked tower may be sold or freed between two refreshes. The
// pointers are meant for immediate use, not for keeping.
std::vector<BasicTower*> TowerRoster::picked_towers() const {
    std::vector<BasicTower*> out;
    for (const auto& ref : picked_)
        if (BasicTower* tower = ref.get(); standing(tower)) out.push_back(tower);
    return out;
}

// What the AUTO texts count over: the group if it has a living member, otherwise every tower on
// the roster.
std::vector<BasicTower*> TowerRoster::scope() const {
    std::vector<BasicTower*> group = picked_towers();
    return group.empty() ? towers_ : group;
}

// The tower whose card is open is skipped, so changing the group never takes away or sets the
// selection that belongs to the card.
void TowerRoster::set_ring(BasicTower& tower, bool on) const {
    if (&tower != card_tower()) tower.set_selected(on);
}

// The ring changes only in picking mode. A ctrl or shift click outside it still alters the group,
// which then shows on the tile alone.
void TowerRoster::toggle_pick(BasicTower& tower) {
    if (!standing(&tower)) return;
    const auto found =
        std::find_if(picked_.begin(), picked_.end(), [&tower](const auto& ref) { return ref.get() == &tower; });
    if (found != picked_.end()) {
        picked_.erase(found);
        if (picking_) set_ring(tower, false);
    } else {
        picked_.emplace_back(tower);
        if (picking_) set_ring(tower, true);
    }
    queue_redraw();
}

// Leaving the mode keeps the group and only turns its rings off, so the group buttons go on
// working on it.
void TowerRoster::set_picking(bool on) {
    if (on == picking_) return;
    picking_ = on;
    if (on) {
        if (collapsed) unfold();
        // Card and menu are closed before the rings are set, because `set_ring` asks for the
        // selected tower at that moment and skips it.
        if (level_) {
            level_->close_tower_stats();
            level_->close_tower_menu();
        }
    }
    for (BasicTower* tower : picked_towers()) set_ring(*tower, on);
    queue_redraw();
}

void TowerRoster::clear_picks() {
    // Rings go first, while the list still names the towers. Picking mode itself is left as it is.
    for (BasicTower* tower : picked_towers()) set_ring(*tower, false);
    picked_.clear();
    queue_redraw();
}

void TowerRoster::fold() {
    collapsed = true;
    // Folding ends picking, since a tab has no tiles to pick from; the group survives and is there
    // again after unfolding.
    set_picking(false);
    set_hot(RosterLayout::HIT_NONE);
    mover_->set_minimized(true);
    relayout();
}

void TowerRoster::unfold() {
    collapsed = false;
    mover_->set_minimized(false);
    relayout();
}

// ---- each frame ----------------------------------------------------------------------------

void TowerRoster::process(double) {
    if (!level_) return;
    refresh();
}

// Relies on `level_`, which `process` has checked. `towers_` holds raw pointers, so it is replaced
// every frame rather than kept up to date.
void TowerRoster::refresh() {
    const Battle& battle = level_->battle();
    towers_ = level_->rift().roster_towers(battle);
    // Drops picks that are gone and also those still standing but no longer on the roster, so the
    // group stays a subset of `towers_` after each refresh.
    std::erase_if(picked_, [this](const engine::NodeRef<BasicTower>& ref) {
        BasicTower* tower = ref.get();
        return !standing(tower) || std::find(towers_.begin(), towers_.end(), tower) == towers_.end();
    });
    const bool shown = !towers_.empty() && !battle.state().level_over;
    if (!shown) {
        // The hot target and the rings are cleared once, on the frame the panel goes away, not on
        // each hidden frame.
        if (visible()) {
            set_hot(RosterLayout::HIT_NONE);
            set_picking(false);
            hide();
        }
        return;
    }
    if (!visible()) show();
    relayout();
    // Bars, counts and gold change without any signal to this panel, so it redraws each frame
    // while shown.
    queue_redraw();
}

// Runs each frame and on folding or unfolding, so a new group, HUD height or scale is picked up
// without a separate notice. The width of "HIDE" is measured here because the layout has no font.
void TowerRoster::relayout() {
    const double hud_height = parent_area_size().y;
    const double hide_width = paint::text_width(paint::font(*this, HIDE_SIZE), "HIDE");
    layout_ = RosterLayout::make(static_cast<int>(towers_.size()), hud_height, scale().x, !picked_towers().empty(),
                                 collapsed, hide_width);
    if (size() != layout_.size) {
        set_custom_minimum_size(layout_.size);
        set_size(layout_.size);
    }
    // The tab cannot be resized. Placing comes last, after the new size is set, so the panel is
    // placed with the size it will be drawn at.
    mover_->grip_enabled = !layout_.folded;
    mover_->place();
}

// ---- the pointer ---------------------------------------------------------------------------

void TowerRoster::set_hot(int target) {
    if (target == hot_) return;
    hot_ = target;
    queue_redraw();
}

// No motion event arrives from outside the panel, so without this the last target would stay
// highlighted.
void TowerRoster::on_hover_changed(bool hovered) {
    if (!hovered) set_hot(RosterLayout::HIT_NONE);
}

// Answers true for every pointer event, even those it does nothing with, and false for anything
// else.
bool TowerRoster::gui_input(const engine::GuiEvent& ev) {
    if (!ev.is_pointer()) return false;
    if (!level_) return true;
    // The mover has seen the event first: a drag, a resize or a press on the handle is its.
    if (mover_->mode() != PanelMover::Mode::NONE) return true;
    if (ev.kind == engine::GuiEventKind::MouseMotion) {
        set_hot(layout_.hit(ev.position));
        return true;
    }
    if (!ev.is_left_press()) return true;
    // The grip lies over the panel's own area, so a press on it must not also press what is
    // underneath.
    if (mover_->grip_enabled && mover_->grip_rect().has_point(ev.position)) return true;
    const int target = layout_.hit(ev.position);
    // A folded tab is opened by the mover's tap; passing the press on would call `fold` instead.
    // The double-click press is ignored on the fold button as well, so a quick second click does
    // not fold the panel.
    if (target == RosterLayout::HIT_FOLD && (layout_.folded || ev.double_click)) return true;
    press(target, ev.ctrl || ev.shift);
    return true;
}

// Dereferences `level_` unchecked, so callers must make sure that `setup` has run.
void TowerRoster::press(int target, bool ctrl_or_shift) {
    Battle& battle = level_->battle();
    RiftRules& rift = level_->rift();
    switch (target) {
        case RosterLayout::HIT_SURGE:
            // The group is handed over even when empty, the case in which the button's text speaks
            // of all towers.
            rift.surge_all_ready(battle, picked_towers());
            break;
        case RosterLayout::HIT_AUTO:
            rift.toggle_auto_all(battle, picked_towers());
            // An open card shows one tower's own state, so it is refreshed after the switch.
            if (battle_ui::TowerStatsPanel* card = level_->tower_stats_panel()) card->refresh();
            break;
        case RosterLayout::HIT_PICK:
            set_picking(!picking_);
            break;
        case RosterLayout::HIT_CLEAR:
            clear_picks();
            break;
        case RosterLayout::HIT_FOLD:
            fold();
            break;
        case RosterLayout::HIT_HEADER:
        case RosterLayout::HIT_NONE:
            break;
        default:
            // Only tile indices get here. The bound is tested again because the index comes from
            // the layout, while the pointer comes from the list.
            if (target >= 0 && target < static_cast<int>(towers_.size())) {
                BasicTower* tower = towers_[static_cast<std::size_t>(target)];
                if (!standing(tower)) break;
                if (picking_ || ctrl_or_shift)
                    toggle_pick(*tower);
                else
                    level_->on_tower_clicked(*tower);
            }
            break;
    }
    queue_redraw();
}

// ---- what the buttons say ------------------------------------------------------------------

std::string TowerRoster::surge_text() const {
    if (!level_) return {};
    const std::vector<BasicTower*> group = picked_towers();
    const int count = level_->rift().ready_surge_count(level_->battle(), group);
    return group.empty() ? fmt::format("SURGE ALL READY  ({})", count) : fmt::format("SURGE GROUP  ({})", count);
}

bool TowerRoster::surge_lit() const {
    return level_ && level_->rift().ready_surge_count(level_->battle(), picked_towers()) > 0;
}

std::string TowerRoster::auto_text() const {
    // With five towers in scope, two of them on, this reads "2 ON"; with five on, "ALL ON". An
    // empty scope reads "OFF", because zero out of zero would otherwise count as all.
    const std::vector<BasicTower*> in = scope();
    const auto on = std::count_if(in.begin(), in.end(), [](const BasicTower* t) { return t->auto_overcharge; });
    const std::string state = !in.empty() && on == static_cast<long>(in.size()) ? std::string("ALL ON")
                              : on > 0                                          ? fmt::format("{} ON", on)
                                                                                : std::string("OFF");
    return picked_towers().empty() ? fmt::format("AUTO SURGE:  {}", state) : fmt::format("GROUP AUTO:  {}", state);
}

bool TowerRoster::auto_lit() const {
    const std::vector<BasicTower*> in = scope();
    // The emptiness test is needed, as `all_of` is true for an empty range and would light the
    // button with no towers.
    return !in.empty() && std::all_of(in.begin(), in.end(), [](const BasicTower* t) { return t->auto_overcharge; });
}

std::string TowerRoster::pick_text() const {
    const std::size_t group = picked_towers().size();
    // While picking, the button is the way out and says so, with the group's size even at zero.
    if (picking_) return fmt::format("DONE  ({})", group);
    return group > 0 ? fmt::format("EDIT GROUP  ({})", group) : std::string("PICK A GROUP");
}

// The first state that holds wins: overcharged, then cooling down, then ready by price.
TowerRoster::Bar TowerRoster::bar_for(const BasicTower& tower) const {
    if (tower.overcharge_left > 0.0) return {BAR_OVERCHARGED, 1.0};
    if (tower.overcharge_down_left > 0.0) {
        const RunModifiers* mods = level_ ? level_->battle().run_mods() : nullptr;
        // The total is never less than what is left. With a nominal 10 seconds and 4 left, the bar
        // is 0.6 full; with 12 left, as when a modifier shortens the downtime midway, the total
        // becomes 12 and the bar starts at 0 instead of going negative.
        const double total = std::max(tower.overcharge_down_left, balance::RIFT_OVERCHARGE_DOWNTIME *
                                                                      (mods ? mods->mult("overcharge.downtime") : 1.0));
        return {BAR_COOLING, std::clamp(1.0 - tower.overcharge_down_left / std::max(total, 1e-6), 0.0, 1.0)};
    }
    // Gold equal to the price is enough. Without a screen the tile shows the poor colour.
    const bool covered = level_ && RiftRules::overcharge_price(level_->battle(), tower) <= level_->battle().gold();
    return {covered ? BAR_READY : BAR_POOR, 1.0};
}

// ---- drawing -------------------------------------------------------------------------------

engine::TextureRegion TowerRoster::portrait(const BasicTower& tower) const {
    const auto found = portraits_.find(tower.tower_id);
    if (found != portraits_.end()) return found->second;
    engine::TextureRegion frame;
    if (const engine::AnimatedSprite* picture = tower.picture(); picture && picture->frames())
        if (const auto* idle = picture->frames()->animation("idle"); idle && !idle->frames.empty())
            frame = idle->frames.front();
    portraits_[tower.tower_id] = frame;
    return frame;
}

void TowerRoster::draw_button(engine::Canvas& canvas, const Rect2& r, const std::string& text, bool lit, bool hot,
                              bool dim_unlit) const {
    // `dim_unlit` is for a button with nothing to do: unlit, it shows no hover face and its text
    // is dimmed.
    Color face = lit ? (hot ? LIT_HOT : LIT_FACE) : (hot && !dim_unlit ? DARK_HOT : DARK_FACE);
    const Color rim = lit ? LIT_RIM : DARK_RIM;
    const Color ink = lit ? LIT_TEXT : dim_unlit ? DIM_TEXT : DARK_TEXT;
    paint::rounded_box(canvas, r, face, rim, 2, BUTTON_CORNER, {0, 0, 0, 0.35}, 3, {0, 2});
    // A lit button catches a soft sheen on its upper half.
    const Rect2 sheen{r.position + Vec2{4, 3}, {r.size.x - 8, r.size.y * 0.38}};
    if (lit) paint::rounded_box(canvas, sheen, {1, 1, 1, 0.07}, {0, 0, 0, 0}, 0, BUTTON_CORNER - 3);
    const auto font = paint::font(*this, RosterLayout::BUTTON_SIZE);
    if (!font) return;
    // Centres the text's nominal size in the button, then adds the ascent, since text is placed by
    // its baseline.
    const double base = r.position.y + (r.size.y - RosterLayout::BUTTON_SIZE) / 2.0 + font->ascent_px() - 1;
    paint::text_centred(canvas, font, text, {r.center().x, base}, ink, 4, OUTLINE);
}

void TowerRoster::draw_tile(engine::Canvas& canvas, int index, BasicTower& tower) const {
    const Rect2 r = layout_.tile(index);
    const std::vector<BasicTower*> group = picked_towers();
    const bool member = std::find(group.begin(), group.end(), &tower) == group.end() ? false : true;
    const bool carded = &tower == card_tower();
    // Works for tiles alone: the other targets are negative and can never equal an index.
    const bool hot = hot_ == index;
    // The open card's gold rim outranks the group's; a tower that is both still shows its
    // membership by the tint and the tick.
    const Color rim = carded ? GOLD : member ? LIT_RIM : BRONZE;
    const double rim_px = carded || member ? 3 : 2;
    paint::rounded_box(canvas, r, hot ? TILE_HOT : TILE_FACE, rim, rim_px, TILE_CORNER);
    if (member)
        paint::rounded_box(canvas, r.grow(-rim_px), paint::with_alpha(TEAL, 0.22), {0, 0, 0, 0}, 0, TILE_CORNER - 2);

    const double bar_top = r.end().y - 4 - RosterLayout::BAR_HEIGHT;
    if (const engine::TextureRegion frame = portrait(tower); frame.texture) {
        const Rect2 room{r.position + Vec2{4, 4}, {r.size.x - 8, r.size.y - 8 - RosterLayout::BAR_HEIGHT}};
        const Vec2 source = frame.size();
        if (source.x > 0 && source.y > 0) {
            // The smaller ratio keeps the whole picture in view without distortion, and small
            // pictures are enlarged. The room is 64 by 55, so a 100 by 50 frame takes 0.64 and is
            // drawn at 64 by 32.
            const double fit = std::min(room.size.x / source.x, room.size.y / source.y);
            const Vec2 shown = source * fit;
            canvas.draw_region(frame, {room.center() - shown * 0.5, shown});
        }
    }
    if (const auto font = paint::font(*this, RANK_SIZE))
        paint::text(canvas, font, std::to_string(tower.upgrade_level), r.position + Vec2{6.0, 4.0 + font->ascent_px()},
                    TITLE, 4, OUTLINE);
    if (tower.auto_overcharge) {
        const Vec2 c{r.end().x - 12, r.position.y + 12};
        canvas.draw_circle(c, 8, TEAL);
        canvas.draw_circle(c, 8, OUTLINE, false, 1.5, 24);
        if (const auto font = paint::font(*this, AUTO_MARK_SIZE))
            paint::text_centred(canvas, font, "A", {c.x, c.y - AUTO_MARK_SIZE / 2.0 + font->ascent_px() - 1}, OUTLINE);
    }
    if (member) {
        // The group's tick: a short check stroke with a dark edge under it.
        const Vec2 o{r.end().x - 22, bar_top - 13};
        const Vec2 tick[] = {o, o + Vec2{5, 5}, o + Vec2{14, -5}};
        // Drawn twice along the same points, wide and dark first, so the narrower bright stroke
        // keeps an edge on any portrait.
        canvas.draw_polyline(tick, OUTLINE, 5.0, true, false);
        canvas.draw_polyline(tick, LIT_RIM, 2.5, true, false);
    }
    const Rect2 ground{{r.position.x + 5, bar_top}, {r.size.x - 10, RosterLayout::BAR_HEIGHT}};
    canvas.draw_rect(ground, {0, 0, 0, 0.55});
    const Bar bar = bar_for(tower);
    if (bar.fill > 0) canvas.draw_rect({ground.position, {ground.size.x * bar.fill, ground.size.y}}, bar.colour);
}

void TowerRoster::draw(engine::Canvas& canvas) {
    if (towers_.empty()) return;
    // The tab is a single button; no grip or tiles are drawn for it.
    if (layout_.folded) {
        draw_button(canvas, layout_.fold, "SHOW", false, hot_ == RosterLayout::HIT_FOLD, false);
        return;
    }
    const Vec2 s = layout_.size;
    paint::rounded_box(canvas, {{0, 0}, s}, LEATHER, BRONZE, 3, CORNER, {0, 0, 0, 0.45}, 6, {0, 4});
    // The header band is the darker strip the panel is carried by; a stitched seam runs inside the rim.
    paint::rounded_box(canvas, {{3, 3}, {s.x - 6, RosterLayout::HEADER_BAND - 4}}, LEATHER_DEEP, {0, 0, 0, 0}, 0,
                       CORNER - 3);
    const Color seam = paint::with_alpha(BRONZE, 0.45);
    // Dashes of 6 with gaps of 5, stopping before the right inset: at a width of 260 they run from
    // x = 12 to 238.
    for (double x = 12; x + 6 < s.x - 12; x += 11) {
        canvas.draw_line({x, s.y - 8}, {x + 6, s.y - 8}, seam, 1.5, true);
    }
    if (const auto font = paint::font(*this, RosterLayout::HEADER_SIZE))
        paint::text(
            canvas, font, fmt::format("TOWERS  \u00b7  {}", towers_.size()),
            {RosterLayout::PAD, (RosterLayout::HEADER_BAND - RosterLayout::HEADER_SIZE) / 2.0 + font->ascent_px()},
            TITLE, 5, OUTLINE);
    if (const auto font = paint::font(*this, HIDE_SIZE)) {
        const Rect2 f = layout_.fold;
        paint::text_centred(canvas, font, "HIDE",
                            {f.center().x, (RosterLayout::HEADER_BAND - HIDE_SIZE) / 2.0 + font->ascent_px()},
                            hot_ == RosterLayout::HIT_FOLD ? TITLE : DIM, 3, OUTLINE);
    }
    // Hover counts only while some tower is ready, in step with the dimmed look.
    draw_button(canvas, layout_.surge, surge_text(), surge_lit(), hot_ == RosterLayout::HIT_SURGE && surge_lit(), true);
    draw_button(canvas, layout_.auto_button, auto_text(), auto_lit(), hot_ == RosterLayout::HIT_AUTO, false);
    draw_button(canvas, layout_.pick, pick_text(), picking_, hot_ == RosterLayout::HIT_PICK, false);
    if (layout_.clear_shown) draw_button(canvas, layout_.clear, "CLEAR", false, hot_ == RosterLayout::HIT_CLEAR, false);
    // A tower on its way out is skipped but keeps its index, so the remaining tiles stay where
    // `hit` expects them until the next refresh.
    for (std::size_t i = 0; i < towers_.size(); ++i)
        if (standing(towers_[i])) draw_tile(canvas, static_cast<int>(i), *towers_[i]);
    // Last, so the grip lies on top of the tiles, as it also comes first for presses.
    mover_->draw_grip(canvas);
}

}  // namespace game
