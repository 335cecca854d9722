// The abilities' controls in the HUD: the ABILITIES toggle, the drawer of cast buttons,
// the aiming overlay with its hint and ring, and what a press or tap on them does.
#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle_ui/ability_rules.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/lines_button.h"
#include "game/battle_ui/player_abilities.h"
#include "game/data/skill_table.h"
#include "game/kit/battle_hud_style.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_scale.h"
#include "game/kit/palette.h"
#include "game/kit/panel_mover.h"

namespace game::battle_ui {

using namespace abilities;

namespace {

constexpr const char* TOGGLE_CLOSED = "ABILITIES  +";
constexpr const char* TOGGLE_OPEN = "ABILITIES  \u2212";
// Art-specific: the aiming rings of the barrage and the rally.
constexpr engine::Color BARRAGE_RED = engine::Color::hex(0xbd4c3f);
constexpr engine::Color RING_GOLD = engine::Color::hex(0xffda68);
constexpr engine::Color WARM_YELLOW = engine::Color::hex(0xffd24a);

// Places a control at the bottom-left of the HUD: from `left` to `right` px from the left
// edge and from `top` to `bottom` px above the bottom edge.
void bottom_left(engine::Control& c, double left, double right, double top, double bottom) {
    c.set_anchor(engine::Side::Left, 0.0);
    c.set_anchor(engine::Side::Right, 0.0);
    c.set_anchor(engine::Side::Top, 1.0);
    c.set_anchor(engine::Side::Bottom, 1.0);
    c.set_offset(engine::Side::Left, left);
    c.set_offset(engine::Side::Right, right);
    // Anchored to the bottom edge with y growing downward, so the distances above it go in
    // negated. `bottom_left(c, 24, 244, 88, 24)` gives a box 220 px wide and 64 px tall whose
    // lower edge is 24 px above the HUD's.
    c.set_offset(engine::Side::Top, -top);
    c.set_offset(engine::Side::Bottom, -bottom);
}

// Every face of the cast button keeps 6 px above and below the text; disabled is dimmer.
void cast_button_look(engine::Button& b) {
    // Comes first: the loop below starts from the style boxes this call leaves on the button.
    field_guide_style::button(b, 22);
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "focus"}) {
        if (!b.has_theme_stylebox(state)) continue;
        auto box = b.theme_stylebox(state);
        if (auto* flat = dynamic_cast<const engine::StyleBoxFlat*>(box.get())) {
            // The looked-up box is const and may be shared through the theme, so the margins go on
            // a copy set as this button's own override. Boxes that are not flat keep the margins
            // they have.
            auto copy = std::make_shared<engine::StyleBoxFlat>(*flat);
            copy->set_content_margin(engine::Side::Top, 6);
            copy->set_content_margin(engine::Side::Bottom, 6);
            b.add_theme_stylebox_override(state, copy);
        }
    }
    auto dim = field_guide_style::box(engine::Color{0.1, 0.09, 0.08, 0.85}, palette::ABILITY_DISABLED_RIM);
    dim->set_content_margin(engine::Side::Top, 6);
    dim->set_content_margin(engine::Side::Bottom, 6);
    b.add_theme_stylebox_override("disabled", dim);
    b.add_theme_color_override("font_disabled_color", palette::ABILITY_DISABLED_TEXT);
}

}  // namespace

// Needs `hooks_.hud` and the final `loadout` in place: the HUD is dereferenced at once, and one
// cast button is made per id, so later edits to `loadout` add no buttons here.
void PlayerAbilities::build_controls() {
    engine::Control& hud = *hooks_.hud;

    auto& toggle = hud.add_child<engine::Button>(TOGGLE_CLOSED, "AbilitiesToggle");
    bottom_left(toggle, 24, 244, 88, 24);
    battle_hud_style::button(toggle, 24);
    toggle.pressed.connect([this] { toggle_menu(); }, this);
    menu_toggle_ = toggle;

    auto& menu = hud.add_child<engine::PanelContainer>("AbilityMenu");
    menu.set_custom_minimum_size({300, 0});
    menu.add_theme_stylebox_override(
        "panel", field_guide_style::box(engine::Color{0.07, 0.06, 0.05, 0.94}, field_guide_style::GOLD));
    ability_menu_ = menu;
    auto& bar = menu.add_child<engine::VBoxContainer>("AbilityBar");
    bar.add_theme_constant_override("separation", 8);
    ability_bar_ = bar;
    auto& heading = bar.add_child<engine::Label>("PLAYER ABILITIES");
    heading.set_name("Heading");
    fantasy_ui::heading(heading, 22);
    if (loadout.empty()) {
        auto& empty = bar.add_child<engine::Label>("Unlock abilities in Skills at camp");
        empty.set_name("EmptyLoadout");
        empty.add_theme_font_size_override("font_size", 24);
        empty.set_autowrap(engine::Autowrap::Word);
        empty.set_custom_minimum_size({260, 0});
    }
    for (const std::string& id : loadout) {
        // An id missing from the skill table still gets a button, captioned with the raw id and
        // without a tooltip.
        const skills::SkillRecord* row = skills::find_skill(id);
        auto& b = bar.add_child<LinesButton>(row ? row->name : id, "Cast_" + id, true);
        b.set_custom_minimum_size({260, 64});
        cast_button_look(b);
        b.set_press_guard(engine::PressGuard::Swallow);  // the drawer opens under the pointer
        if (row) b.set_tooltip_text(row->description);
        // The id is captured by value, because the loop variable refers into `loadout`, which is
        // public and can change while the button lives.
        b.pressed.connect([this, id] { select_ability(id); }, this);
        buttons_[id] = b;
    }
    auto mover = std::make_unique<PanelMover>(settings_);
    mover->setup(menu, "abilities", PanelSpot{0, 1, 24, 108}, {.fit_content = true});
    // The handle is taken before the move below, which leaves `mover` empty.
    ability_mover_ = *mover;
    menu.add_child_node(std::move(mover));
    ability_mover_->make_grip(bar);
    // The drawer's size follows its content, and `refresh_buttons` rewrites captions while it may
    // be open, so it is placed again whenever its minimum size changes.
    menu.minimum_size_changed.connect(
        [this] {
            if (PanelMover* m = ability_mover_.get()) m->place();
        },
        this);

    auto& overlay = hud.add_child<AimOverlay>("AbilityTarget");
    // Aiming only moves the target, while committing moves it and then tries the cast. All four
    // callbacks capture `this`, so the overlay must not call them after this node is gone.
    overlay.aimed = [this](engine::Vec2 p) { choose_target(p); };
    overlay.committed = [this](engine::Vec2 p) { try_cast(p); };
    overlay.cancelled = [this] { cancel_target(); };
    overlay.drawn = [this](engine::Canvas& c) { draw_ring(c); };
    overlay_ = overlay;
    auto& hint = overlay.add_child<engine::Label>("");
    hint.set_name("Hint");
    hint.set_position({32, 120});
    hint.add_theme_font_size_override("font_size", 30);
    hint.add_theme_constant_override("outline_size", 8);
    hint.add_theme_color_override("font_outline_color", engine::Color{0, 0, 0, 1});
    // Lets the pointer through, so a tap on the hint text still aims or casts.
    hint.set_mouse_filter(engine::MouseFilter::Ignore);
    hint_ = hint;
    auto& cancel = overlay.add_child<engine::Button>("CANCEL TARGET", "CancelTarget");
    // Same offsets as the ABILITIES toggle, measured from the overlay's edges instead of the
    // HUD's.
    bottom_left(cancel, 24, 244, 88, 24);
    field_guide_style::button(cancel, 24);
    cancel.pressed.connect([this] { cancel_target(); }, this);
    cancel_button_ = cancel;

    // The other half of `close_supplies`: pressing the supplies toggle folds this drawer, so the
    // two are not left open together. `supplies` has to be set by now, or the link is not made.
    if (BattleItems* items = supplies.get())
        if (engine::BaseButton* t = items->toggle_button()) t->pressed.connect([this] { close_menu(); }, this);
}

void PlayerAbilities::close_supplies() {
    BattleItems* items = supplies.get();
    if (!items) return;
    // Aiming an item is cancelled first. The list is toggled only while visible, since
    // `toggle_items` on a hidden list would open it.
    if (items->targeting()) items->cancel_target();
    if (engine::Control* list = items->item_list(); list && list->visible()) items->toggle_items();
}

// Folds the drawer and resets the caption only; an ability being aimed stays aimed. Does nothing
// for controls that do not exist yet.
void PlayerAbilities::close_menu() {
    if (auto* menu = ability_menu_.get()) menu->hide();
    if (auto* t = menu_toggle_.get()) t->set_text(TOGGLE_CLOSED);
}

void PlayerAbilities::toggle_menu() {
    engine::PanelContainer* menu = ability_menu_.get();
    if (!menu || !battle_) return;
    if (menu->visible()) {
        close_menu();
        return;
    }
    // Whatever else may cover the field is closed before the drawer shows. Folding the drawer,
    // above, leaves those panels alone.
    close_supplies();
    close_field_panels(hooks_);
    menu->show();
    if (auto* t = menu_toggle_.get()) t->set_text(TOGGLE_OPEN);
}

// Handles one layer per press. Aiming is tested first, by the overlay's visibility, and returns
// before the drawer is looked at; false leaves the key to someone else.
bool PlayerAbilities::handle_escape() {
    if (AimOverlay* o = overlay_.get(); o && o->visible()) {
        cancel_target();
        return true;
    }
    if (auto* menu = ability_menu_.get(); menu && menu->visible()) {
        close_menu();
        return true;
    }
    return false;
}

// Rebuilds each caption from the ledger and the wave state: the name on the first line, the state
// on the second. Whether the button can be pressed comes from `available`, not from the caption.
void PlayerAbilities::refresh_buttons() {
    if (!battle_) return;
    for (auto& [id, ref] : buttons_) {
        engine::Button* b = ref.get();
        if (!b) continue;
        const skills::SkillRecord* row = skills::find_skill(id);
        ButtonState s;
        const AbilityLedger& book = *ledger_;
        s.last_stand_used = book.shield_used;
        s.shield_left = book.shield_left;
        s.shield_charges = book.shield_charges;
        const auto cd = book.cooldowns.find(id);
        // An ability with no entry in the ledger counts as having no cooldown left.
        s.cooldown = cd == book.cooldowns.end() ? 0.0 : cd->second;
        s.wave_in_progress = battle_->state().wave_in_progress;
        const std::string text = (row ? row->name : id) + "\n" + button_state_text(id, s);
        // Writes the text only when it differs, so repeated calls do not disturb a caption that is
        // still right.
        if (b->text() != text) b->set_text(text);
        b->set_disabled(!available(id));
    }
}

// A non-empty `target_id` is what marks aiming for `choose_target`, `try_cast` and `draw_ring`.
// Clearing `has_target` keeps the ring hidden until the first point is chosen, so the last aim's
// position does not flash up.
void PlayerAbilities::start_aiming(std::string_view id) {
    target_id = std::string(id);
    has_target = false;
    target_node.reset();
    const skills::SkillRecord* row = skills::find_skill(id);
    if (engine::Label* h = hint_.get())
        h->set_text(aim_hint(id, row ? std::string_view(row->name) : id, DesktopHotkeys::enabled(*this)));
    if (AimOverlay* o = overlay_.get()) {
        o->show();
        o->queue_redraw();
    }
}

engine::Vec2 PlayerAbilities::overlay_to_world(engine::Vec2 overlay_point) const {
    const AimOverlay* o = overlay_.get();
    if (!o || !battle_) return overlay_point;
    const engine::Vec2 screen = HudScale::to_screen_point(*o, overlay_point);
    // Two steps: the overlay point goes to the screen through the HUD scale, then to the world
    // through the inverse of the view. `world_to_overlay` undoes them in reverse order, so a
    // change to one needs the same change in the other.
    return screen_transform(*hooks_.world).affine_inverse().xform(screen);
}

engine::Vec2 PlayerAbilities::world_to_overlay(engine::Vec2 world_point) const {
    const AimOverlay* o = overlay_.get();
    if (!o || !battle_) return world_point;
    return HudScale::to_local_point(*o, screen_transform(*hooks_.world).xform(world_point));
}

// Starts from the raw world point and snaps it by ability: Marked Prey to an enemy, the vines and
// the barrage to a road. Other abilities keep the point as given.
void PlayerAbilities::choose_target(engine::Vec2 overlay_point) {
    if (target_id.empty() || !battle_) return;
    target_at = overlay_to_world(overlay_point);
    target_node.reset();
    engine::Node2D& world = *hooks_.world;
    // With no enemy picked, `target_node` stays empty and the ring follows the pointer; `try_cast`
    // is where the missing prey is refused.
    if (target_id == MARKED_PREY) {
        if (BasicEnemy* e = pick_enemy(world, field_enemies(*battle_), target_at)) {
            target_node = e;
            target_at = world_position(world, *e);
        }
    } else if (target_id == VINE_SNARE || target_id == BANANA_BARRAGE) {
        // A road point exactly `ROAD_SNAP` away still snaps. Farther off, the target stays where
        // the player pointed.
        if (const auto p = nearest_road_point(world, roads(), target_at); p && p->distance_to(target_at) <= ROAD_SNAP)
            target_at = *p;
    }
    has_target = true;
    if (AimOverlay* o = overlay_.get()) o->queue_redraw();
}

void PlayerAbilities::try_cast(engine::Vec2 overlay_point) {
    if (target_id.empty() || !battle_) return;
    // Aims again at the committed point, so a tap with no hover before it works and the cast uses
    // the newest position.
    choose_target(overlay_point);
    // A copy, so the id stays usable for `cast` and `refused_hint` even if `target_id` changes on
    // the way.
    const std::string id = target_id;
    if (id == MARKED_PREY) {
        BasicEnemy* prey = target_node.get();
        // The prey may be freed, waiting for deletion or already resolved. Each case changes the
        // hint and leaves aiming on, so another enemy can be picked.
        if (!prey || prey->is_queued_for_deletion() || prey->resolved) {
            if (engine::Label* h = hint_.get()) h->set_text(std::string(TARGET_UNAVAILABLE));
            return;
        }
        target_at = world_position(*hooks_.world, *prey);
    }
    if (has_target && cast(id, target_at)) {
        cancel_target();
        return;
    }
    // A refused cast keeps the overlay and the target, and only the hint tells why; aiming ends
    // here only after a successful cast.
    if (engine::Label* h = hint_.get()) h->set_text(refused_hint(id));
}

double PlayerAbilities::ring_radius() const {
    const AimOverlay* o = overlay_.get();
    const skills::SkillRecord* row = skills::find_skill(target_id);
    if (!o || !battle_ || !row) return 0.0;
    // Converts world lengths to overlay lengths. With a world factor of 1.5 and an overlay factor
    // of 0.75 the zoom is 2, so a `radius_px` of 200 draws as 400.
    const double zoom = HudScale::factor_of(*hooks_.world) / HudScale::factor_of(*o);
    double r = row->radius_px * zoom;
    // Only these two abilities grow with the run's radius modifier: at 1.25, a radius of 200
    // becomes 250 before the zoom.
    if (target_id == RALLYING_CRY || target_id == VINE_SNARE) r *= mod_mult("ability.radius");
    return r;
}

// Called back by the overlay when it draws, in overlay coordinates. The target is kept in world
// coordinates and converted on each draw, so the ring stays on its spot if the view moves.
void PlayerAbilities::draw_ring(engine::Canvas& canvas) const {
    if (target_id.empty() || !has_target || !battle_) return;
    const engine::Vec2 c = world_to_overlay(target_at);
    const double r = ring_radius();
    if (target_id == BANANA_BARRAGE) {
        canvas.draw_circle(c, r, engine::Color{BARRAGE_RED.r, BARRAGE_RED.g, BARRAGE_RED.b, 0.12}, true, 1.0, 64);
        canvas.draw_circle(c, r, BARRAGE_RED, false, 3.0, 64);
    } else {
        canvas.draw_circle(c, r, engine::Color{WARM_YELLOW.r, WARM_YELLOW.g, WARM_YELLOW.b, 0.18}, true, 1.0, 64);
        canvas.draw_circle(c, r, RING_GOLD, false, 4.0, 64);
    }
    if (target_id == RALLYING_CRY) {
        const AimOverlay* o = overlay_.get();
        const double zoom = HudScale::factor_of(*hooks_.world) / HudScale::factor_of(*o);
        // Rings the towers the rally would reach. The big ring is sized from the skill table and
        // this search from `RALLY_RADIUS`, so the two values must agree for the preview to be
        // true.
        for (BasicTower* t : towers_near(target_at, RALLY_RADIUS * mod_mult("ability.radius")))
            canvas.draw_circle(world_to_overlay(world_position(*hooks_.world, *t)), 46.0 * zoom, RING_GOLD, false, 3.0,
                               32);
    }
}

// These read weak handles, so they give null before the node is made and after it is gone.
engine::Button* PlayerAbilities::menu_toggle() const { return menu_toggle_.get(); }
engine::PanelContainer* PlayerAbilities::ability_menu() const { return ability_menu_.get(); }
AimOverlay* PlayerAbilities::overlay() const { return overlay_.get(); }
engine::Label* PlayerAbilities::hint() const { return hint_.get(); }
LastStandFx* PlayerAbilities::shield_fx() const { return shield_fx_.get(); }
VinePatches* PlayerAbilities::vine_ground() const { return vine_ground_.get(); }
WorldDrawing* PlayerAbilities::effects() const { return effects_.get(); }

// Null for an id that got no button as well as for a button already destroyed.
engine::Button* PlayerAbilities::cast_button(std::string_view id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second.get();
}

}  // namespace game::battle_ui
