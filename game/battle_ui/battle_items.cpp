/*
 * Builds the supplies drawer, the aiming layer and the bomb's question, and turns the player's
 * choices into Battle::use_item() calls. A pressed row enters choose(), which uses the item at
 * once, opens the question or starts aiming; aiming ends in drop() or cancel_target(). process()
 * refreshes the rows from the battle each frame. setup() has to come first: until it sets battle_,
 * the methods that act on the battle return early.
 */
#include "game/battle_ui/battle_items.h"

#include <fmt/format.h>

#include "engine/input/input_events.h"
#include "engine/render/canvas.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/battle/battle.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/battle_item_confirmation.h"
#include "game/battle_ui/lines_button.h"
#include "game/kit/battle_hud_style.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_scale.h"
#include "game/kit/palette.h"
#include "game/kit/panel_mover.h"
#include "game/services/shop_manager.h"

namespace game::battle_ui {

namespace {

constexpr engine::Color FACE = palette::SUPPLY_FACE;
constexpr engine::Color BRONZE = palette::GUIDE_RIM;
// Art-specific: the aiming rings of the freeze and the bombs, matched to their blasts.
constexpr engine::Color FREEZE_RING = Battle::FREEZE_BLAST;
constexpr engine::Color BOMB_RING = engine::Color::hex(0xffa633);

// Returns a new box per call, so a button's states can differ in colour while sharing the same
// margins.
std::shared_ptr<engine::StyleBoxFlat> face(engine::Color fill, engine::Color rim, double rim_px = 2) {
    auto box = field_guide_style::box(fill, rim, rim_px, 8);
    box->set_content_margin(engine::Side::Left, 20);
    box->set_content_margin(engine::Side::Right, 20);
    box->set_content_margin(engine::Side::Top, 6);
    box->set_content_margin(engine::Side::Bottom, 6);
    return box;
}

void supply_look(engine::Button& b, int font_size) {
    b.add_theme_stylebox_override("normal", face(FACE, BRONZE));
    b.add_theme_stylebox_override("hover", face(FACE.lerp_to(engine::Color::white(), 0.15), BRONZE));
    b.add_theme_stylebox_override("pressed", face(FACE * engine::Color{0.75, 0.75, 0.75, 1}, BRONZE));
    b.add_theme_stylebox_override("hover_pressed", face(FACE * engine::Color{0.8, 0.8, 0.8, 1}, BRONZE));
    b.add_theme_stylebox_override("disabled", face(palette::SUPPLY_FACE_DISABLED, palette::SUPPLY_RIM_DISABLED));
    // A transparent fill with a thicker rim marks the focus without covering the state's own face.
    auto focus = face(engine::Color{0, 0, 0, 0}, palette::HUD_FOCUS, 3);
    b.add_theme_stylebox_override("focus", focus);
    b.add_theme_font_size_override("font_size", font_size);
    b.add_theme_color_override("font_color", palette::CREAM);
    b.add_theme_color_override("font_hover_color", palette::SUPPLY_TEXT_HOVER);
    b.add_theme_color_override("font_pressed_color", palette::SUPPLY_TEXT_PRESSED);
    b.add_theme_color_override("font_disabled_color", palette::SUPPLY_TEXT_DISABLED);
    b.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

}  // namespace

// The shop may be null; the rows then count zero owned and stay disabled.
BattleItems::BattleItems(UiSettings& settings, ShopManager* shop)
    : engine::Control("BattleItems"), settings_(settings), shop_(shop) {}

BattleItems::~BattleItems() = default;

void BattleItems::setup(Battle& battle, DrawerHooks hooks) {
    // A second call is ignored, as it would build another drawer and connect the handlers again.
    // Requiring world and hud here lets later code dereference the hooks once battle_ is set.
    if (battle_ || !hooks.world || !hooks.hud) return;
    battle_ = &battle;
    hooks_ = std::move(hooks);
    set_name("BattleItems");
    set_mouse_filter(engine::MouseFilter::Ignore);
    // Equal left and right offsets, and equal top and bottom ones, shrink this control to a point
    // 260 px from the left and 24 px above the bottom. The toggle, placed at y -64 and 64 px high,
    // stands on that point.
    set_anchors_preset(engine::LayoutPreset::BottomLeft);
    set_offset(engine::Side::Left, 260);
    set_offset(engine::Side::Right, 260);
    set_offset(engine::Side::Top, -24);
    set_offset(engine::Side::Bottom, -24);

    auto& toggle = add_child<engine::Button>(TOGGLE_CLOSED, "ToggleButton");
    toggle.set_position({0, -64});
    toggle.set_size({220, 64});
    toggle.set_custom_minimum_size({220, 64});
    battle_hud_style::button(toggle, 26);
    toggle.pressed.connect([this] { toggle_items(); }, this);
    toggle_button_ = toggle;

    auto& panel = add_child<engine::PanelContainer>("SupplyPanel");
    auto box = field_guide_style::box(engine::Color{0.07, 0.055, 0.05, 0.96}, BRONZE, 2, 8);
    box->set_content_margin_all(22);
    box->shadow_size = 12;
    box->shadow_color = engine::Color{0, 0, 0, 0.55};
    panel.add_theme_stylebox_override("panel", box);
    panel.set_custom_minimum_size({510, 0});
    supply_panel_ = panel;
    auto& list = panel.add_child<engine::VBoxContainer>("ItemList");
    list.add_theme_constant_override("separation", 10);
    item_list_ = list;
    auto& heading = list.add_child<engine::Label>("BATTLE SUPPLIES");
    heading.set_name("Heading");
    fantasy_ui::heading(heading, 32);
    heading.add_theme_color_override("font_color", field_guide_style::GOLD);
    auto& sub = list.add_child<engine::Label>("Your reserves, ready for the front line.");
    sub.set_name("Subheading");
    sub.add_theme_font_size_override("font_size", 22);
    for (const Row& row : ROWS) {
        // The item id also serves as node name and lookup key. The caption stays empty until
        // refresh() at the end of setup() writes it.
        auto& b = list.add_child<LinesButton>("", std::string(row.id), false);
        b.set_custom_minimum_size({462, 86});
        supply_look(b, 24);
        b.set_press_guard(engine::PressGuard::Swallow);  // the list unfolds under the pointer
        if (const shop::ShopItem* item = ShopManager::get_item(row.id))
            b.set_tooltip_text(std::string(item->description));
        const std::string id(row.id);
        b.pressed.connect([this, id] { choose(id); }, this);
        buttons_[id] = b;
    }
    auto& msg = list.add_child<engine::Label>(FIRST_MESSAGE);
    msg.set_name("Message");
    msg.set_custom_minimum_size({462, 56});
    msg.set_autowrap(engine::Autowrap::Word);
    msg.add_theme_font_size_override("font_size", 24);
    message_ = msg;
    auto mover = std::make_unique<PanelMover>(settings_);
    mover->setup(panel, "supplies", PanelSpot{0, 1, 260, 100}, {.fit_content = true});
    // The handle is taken before the mover passes into the panel's ownership, because `mover` is
    // empty afterwards.
    supply_mover_ = *mover;
    panel.add_child_node(std::move(mover));
    supply_mover_->make_grip(list);
    // Changed texts can alter the panel's minimum size, so it is placed anew whenever that
    // happens.
    panel.minimum_size_changed.connect(
        [this] {
            if (PanelMover* m = supply_mover_.get()) m->place();
        },
        this);
    // Panel and list start hidden together: drawer_open() looks at the list alone, and
    // toggle_items() keeps the two in step.
    panel.hide();
    list.hide();

    // The aiming layer and the question hang under the HUD because they must cover all of it,
    // while this control is only a point.
    engine::Control& hud = *hooks_.hud;
    auto& overlay = hud.add_child<AimOverlay>("DynamiteTarget");
    overlay.aimed = [this](engine::Vec2 p) { aim(p); };
    overlay.committed = [this](engine::Vec2 p) { drop(p); };
    overlay.cancelled = [this] { cancel_target(); };
    overlay.drawn = [this](engine::Canvas& c) { draw_ring(c); };
    target_overlay_ = overlay;
    // As a child of the overlay, the button comes and goes with it and stays pressable while the
    // overlay takes the other pointer events. It gives touch players a way out without a right
    // click or Esc.
    auto& cancel = overlay.add_child<engine::Button>("CANCEL TARGET", "CancelTarget");
    cancel.set_anchors_preset(engine::LayoutPreset::BottomLeft);
    cancel.set_offset(engine::Side::Left, 260);
    cancel.set_offset(engine::Side::Right, 520);
    cancel.set_offset(engine::Side::Top, -88);
    cancel.set_offset(engine::Side::Bottom, -24);
    supply_look(cancel, 24);
    cancel.pressed.connect([this] { cancel_target(); }, this);

    auto& confirm = hud.add_child<BattleItemConfirmation>();
    // The bomb reaches use_now() only through this signal; choose() merely opens the question.
    confirm.confirmed.connect([this] { use_now("nuclear_bomb"); }, this);
    confirm_bomb_ = confirm;

    if (shop_) shop_->inventory_changed.connect([this] { refresh(); }, this);
    refresh();
}

// An id the shop does not know is shown as it is.
std::string BattleItems::name_of(std::string_view id) const {
    const shop::ShopItem* item = ShopManager::get_item(id);
    return item ? std::string(item->name) : std::string(id);
}

// Recomputes caption and availability of the rows from scratch, so a condition that has passed,
// such as a finished freeze, enables its row again without extra bookkeeping.
void BattleItems::refresh() {
    if (!battle_) return;
    const bool stopped = battle_->state().level_over || battle_->state().nuclear_pending;
    for (const Row& row : ROWS) {
        engine::Button* b = button(row.id);
        if (!b) continue;
        const int owned = shop_ ? shop_->owned_count(row.id) : 0;
        bool disabled = stopped || owned <= 0;
        std::string_view detail = row.detail;
        // Applied after the stock test, so a boss stage disables the bomb however many are owned
        // and also explains why.
        if (row.id == "nuclear_bomb" && battle_->rules().nuclear_blocked(*battle_)) {
            disabled = true;
            detail = "Cannot be used on boss stages";
        }
        // A freeze needs a running wave and cannot be stacked on one that is still active.
        if (row.id == "freeze" && (!battle_->state().wave_in_progress || battle_->state().map_freeze_left > 0.0))
            disabled = true;
        const std::string text = fmt::format("{}  \u00d7{}\n{}", name_of(row.id), owned, detail);
        // Runs every frame through process(), so an unchanged caption is not set again.
        if (b->text() != text) b->set_text(text);
        b->set_disabled(disabled);
    }
}

void BattleItems::process(double) {
    if (!battle_) return;
    refresh();
    engine::Label* msg = message_.get();
    if (!msg) return;
    // The message text doubles as the state of the countdown. While frozen it is rewritten with
    // the time left, except during aiming, where the hint must stay readable. When the freeze
    // ends, the prefix shows that a countdown is still on display; replacing it once removes the
    // prefix, so later messages are left alone.
    const double left = battle_->state().map_freeze_left;
    if (left > 0.0 && !targeting_)
        set_message(fmt::format("Enemies frozen: {:.1f}s", left));
    else if (left <= 0.0 && msg->text().starts_with("Enemies frozen:"))
        set_message("Freeze ended.");
}

void BattleItems::set_message(std::string text) {
    if (engine::Label* msg = message_.get(); msg && msg->text() != text) msg->set_text(std::move(text));
}

bool BattleItems::drawer_open() const {
    const engine::VBoxContainer* list = item_list_.get();
    return list && list->visible();
}

void BattleItems::toggle_items() {
    engine::VBoxContainer* list = item_list_.get();
    engine::PanelContainer* panel = supply_panel_.get();
    if (!list || !panel) return;
    const bool open = !list->visible();
    list->set_visible(open);
    panel->set_visible(open);
    if (engine::Button* t = toggle_button_.get()) t->set_text(open ? TOGGLE_OPEN : TOGGLE_CLOSED);
}

// Costs nothing, as use_item() is called only from drop() and use_now().
void BattleItems::cancel_target() {
    targeting_ = false;
    if (AimOverlay* o = target_overlay_.get()) o->hide();
    set_message(CANCELLED);
}

// Undoes one layer per press: aiming first, then the open drawer. False tells the caller that Esc
// was not needed here.
bool BattleItems::handle_escape() {
    if (targeting_) {
        cancel_target();
        return true;
    }
    if (drawer_open()) {
        toggle_items();
        return true;
    }
    return false;
}

void BattleItems::unhandled_input(engine::InputEvent& ev) {
    const auto* key = ev.as<engine::KeyEvent>();
    // Key repeats are ignored, or holding Esc would cancel the aim and then close the drawer as
    // well.
    if (!key || !key->pressed || key->echo || key->keycode != SDLK_ESCAPE) return;
    // Esc belongs to the question while it is shown.
    if (BattleItemConfirmation* c = confirm_bomb_.get(); c && c->visible()) return;
    if (handle_escape()) ev.set_handled();
}

void BattleItems::choose(std::string_view id) {
    if (!battle_ || battle_->state().level_over) return;
    if (id == "nuclear_bomb") {
        // Tested here as well as in refresh(), because a row's disabled state is only as recent as
        // the last refresh.
        if (battle_->rules().nuclear_blocked(*battle_)) {
            set_message("Nuclear bombs cannot be used on boss stages.");
            return;
        }
        if (BattleItemConfirmation* c = confirm_bomb_.get()) c->open();
        return;
    }
    if (id == "dynamite" || id == "area_freeze") {
        target_item = std::string(id);
        close_field_panels(hooks_);
        targeting_ = true;
        AimOverlay* o = target_overlay_.get();
        if (o) {
            // Puts the ring under the pointer before any motion arrives; otherwise it would first
            // appear where the previous aim ended.
            if (const engine::Gui* g = o->gui()) target_position = HudScale::to_local_point(*o, g->pointer_position());
        }
        set_message(
            fmt::format("Tap an area for {}. {}", name_of(id),
                        DesktopHotkeys::enabled(*this) ? "Right-click or Esc cancels." : "Cancel Target keeps it."));
        if (o) {
            o->show();
            o->queue_redraw();
        }
        return;
    }
    use_now(id);
}

void BattleItems::use_now(std::string_view id) {
    if (!battle_) return;
    // Items used this way need no target, so a default point is passed. The result picks the
    // message; the stock is not touched here.
    const bool used = battle_->use_item(id, {});
    set_message(used ? fmt::format("{} used.", name_of(id)) : std::string(CANNOT_USE));
    refresh();
}

void BattleItems::aim(engine::Vec2 overlay_point) {
    target_position = overlay_point;
    if (AimOverlay* o = target_overlay_.get()) o->queue_redraw();
}

void BattleItems::drop(engine::Vec2 overlay_point) {
    // A commit that arrives after the aim has ended is dropped, so one aim cannot use two items.
    if (!targeting_ || !battle_) return;
    AimOverlay* o = target_overlay_.get();
    target_position = overlay_point;
    engine::Vec2 world_point = overlay_point;
    if (o) {
        // HUD and battlefield have separate scales, so the point goes from overlay to screen, then
        // through the inverse of the world's screen transform.
        const engine::Vec2 screen = HudScale::to_screen_point(*o, overlay_point);
        world_point = screen_transform(*hooks_.world).affine_inverse().xform(screen);
    }
    const bool used = battle_->use_item(target_item, world_point);
    set_message(used ? fmt::format("{} used!", name_of(target_item)) : std::string(UNAVAILABLE));
    // A refused drop ends the aim too; the player has to choose the item again.
    targeting_ = false;
    if (o) o->hide();
    refresh();
}

double BattleItems::ring_radius() const {
    const AimOverlay* o = target_overlay_.get();
    if (!o || !battle_) return 0.0;
    const double reach = target_item == "area_freeze" ? Battle::AREA_FREEZE_RADIUS : Battle::DYNAMITE_RADIUS;
    // Converts the blast's reach from world units to screen size and then to overlay units, so the
    // ring matches the area hit. A reach of 100 with a world factor of 1.2 and an overlay factor
    // of 0.8 gives 150.
    return reach * HudScale::factor_of(*hooks_.world) / HudScale::factor_of(*o);
}

void BattleItems::draw_ring(engine::Canvas& canvas) const {
    if (!targeting_) return;
    const engine::Color c = target_item == "area_freeze" ? FREEZE_RING : BOMB_RING;
    const double r = ring_radius();
    // A 20% fill keeps the enemies under the ring visible; the solid outline marks the exact
    // reach.
    canvas.draw_circle(target_position, r, engine::Color{c.r, c.g, c.b, 0.2}, true, 1.0, 64);
    canvas.draw_circle(target_position, r, c, false, 4.0, 64);
}

// These accessors give null before setup() and once the node behind the weak handle is gone.
engine::Button* BattleItems::toggle_button() const { return toggle_button_.get(); }
engine::PanelContainer* BattleItems::supply_panel() const { return supply_panel_.get(); }
engine::VBoxContainer* BattleItems::item_list() const { return item_list_.get(); }
AimOverlay* BattleItems::target_overlay() const { return target_overlay_.get(); }
BattleItemConfirmation* BattleItems::confirm_bomb() const { return confirm_bomb_.get(); }
engine::Label* BattleItems::message() const { return message_.get(); }

engine::Button* BattleItems::button(std::string_view id) const {
    // Null covers both an unknown id and a button that no longer exists, so callers need a single
    // test.
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second.get();
}

}  // namespace game::battle_ui
