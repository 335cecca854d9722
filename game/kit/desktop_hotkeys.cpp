/*
 * Turns key presses into actions of the screen this layer hangs under, and shows a guide listing
 * those keys. On entering the tree the layer removes itself where keyboard features are off;
 * otherwise it identifies its parent, starts listening and builds its controls once. Each key then
 * passes the same gates: may the layer act now, is the key one of its own, is Shift allowed, is it
 * a fresh press. An open guide comes next, and last the battle switch or the screen's own
 * shortcut. A true result means the key is consumed, even if nothing happened.
 */
#include "game/kit/desktop_hotkeys.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/text_field.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/kit/panel_mover.h"
#include "game/kit/screen_contracts.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/services/mobile_display.h"

namespace game {

namespace {

// SDL keycodes for letters and digits equal their ASCII values, with letters in lower case: 'h' is
// 104. An upper-case letter here would never match.
constexpr std::int32_t key_of(char c) { return static_cast<std::int32_t>(c); }

}  // namespace

DesktopHotkeys::DesktopHotkeys(UiSettings& settings)
    : engine::CanvasLayer(LAYER, "DesktopHotkeys"), settings_(settings) {}

bool DesktopHotkeys::enabled(const engine::Node& from) { return MobileDisplay::keyboard_features(from); }

// This text is kept by hand, apart from the key list in is_screen_key() and the switch in
// battle_key(). A new or moved battle key has to be changed in all three.
std::string DesktopHotkeys::battle_keys(bool rift) {
    std::string text =
        "H   This guide\n"
        "Space   Start next wave\n"
        "Tab / Shift+Tab   Select next / previous plot or tower\n"
        "1 / 2 / 3 / 4   Build Basic / Frost / Cannon / Sniper\n"
        "U   Upgrade selected tower\n"
        "X   Sell selected tower\n"
        "I   Items     A   Abilities     F   Battle speed\n"
        "B   Boons held (Maelstrom)\n"
        "M   Return to map (confirmation)\n"
        "Esc   Close a tip or panel first; otherwise pause menu\n"
        "\n"
        "Select a plot first with Tab or a click.\n"
        "Battle continues while this guide is open.\n"
        "\n"
        "Drag a panel by its title to move it, or by its corner to resize it.\n"
        "Double-click either one to put it back.";
    if (rift)
        text +=
            "\n\n"
            "O   Overcharge selected tower\n"
            "Shift+O   Overcharge the picked group (or every ready tower)";
    return text;
}

std::string DesktopHotkeys::screen_keys(const std::vector<Shortcut>& shortcuts) {
    std::string text = "H   This guide";
    for (const Shortcut& s : shortcuts) text += "\n" + s.label + "   " + s.what;
    return text;
}

void DesktopHotkeys::on_enter_tree() {
    if (!enabled(*this)) {
        queue_free();
        return;
    }
    // Entering the tree again must not add a second key handler or a second set of controls. The
    // parent is also looked up on the first entry alone.
    if (built_) return;
    built_ = true;
    // The shortcuts hear keys before the controls, so a focused button cannot take Space or Tab.
    if (engine::InputRouter* router = served_context(*this).input.get()) {
        early_input_ = true;
        router->add_early_handler(*this, LAYER, [this](engine::InputEvent& ev) {
            const auto* key = ev.as<engine::KeyEvent>();
            return key && handle_key(*key);
        });
    }
    // At most one of the two pointers is set, the battle taking precedence. With neither set,
    // handle_key() lets every key pass. All of this comes before build(), which picks the button
    // and the guide's text from it.
    battle_ = dynamic_cast<BattleScreen*>(parent());
    screen_ = battle_ ? nullptr : dynamic_cast<Screen*>(parent());
    if (screen_) shortcuts_ = screen_->shortcuts();
    build();
}

void DesktopHotkeys::build() {
    // The help button.
    if (battle_) {
        auto& b = add_child<engine::Button>("H  ·  FIELD GUIDE", "HelpButton");
        field_guide_style::button(b, 22);
        b.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
        b.set_position({24, 110});
        b.hide();  // in battle the guide opens by H or the pause menu
        help_button_ = b;
    } else {
        auto& b = add_child<engine::TextureButton>("HelpButton");
        b.texture_normal = "assets/buttons/help";
        b.set_texture_size({56, 56});
        b.set_anchors_preset(engine::LayoutPreset::BottomLeft);
        b.set_offset(engine::Side::Left, 22);
        // The offsets count from the bottom left corner: 22 to 78 across and -66 to -10 down, a 56
        // by 56 square resting 10 above the lower edge.
        b.set_offset(engine::Side::Right, 22 + 56);
        b.set_offset(engine::Side::Top, -10 - 56);
        b.set_offset(engine::Side::Bottom, -10);
        b.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
        engine::TextureButton* raw = &b;
        b.mouse_entered.connect([raw] { raw->set_self_modulate({1.2, 1.2, 1.2, 1.0}); }, raw);
        b.mouse_exited.connect([raw] { raw->set_self_modulate(engine::Color::white()); }, raw);
        help_button_ = b;
    }
    help_button_->set_tooltip_text("Keyboard controls (H)");
    help_button_->pressed.connect([this] { toggle_help(); }, this);

    // The guide.
    auto& panel = add_child<engine::PanelContainer>("FieldGuide");
    auto face = field_guide_style::box(palette::GUIDE_FACE, palette::GUIDE_RIM, 2);
    face->set_content_margin_all(28);
    panel.add_theme_stylebox_override("panel", face);
    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 14);
    auto& title = column.add_child<engine::Label>("Field Guide", "Title");
    fantasy_ui::heading(title, 36);
    auto& line = column.add_child<engine::Panel>("Separator");
    line.set_custom_minimum_size({0, 2});
    line.add_theme_stylebox_override(
        "panel", field_guide_style::box(field_guide_style::GOLD.with_alpha(0.6), engine::Color::transparent(), 0, 0));
    // The text is composed once, here, so the guide does not follow later changes to the battle or
    // the shortcuts.
    auto& keys = column.add_child<engine::Label>(
        battle_ ? battle_keys(battle_->endless_battle()) : screen_keys(shortcuts_), "Keys");
    keys.add_theme_font_size_override("font_size", 28);
    keys.add_theme_color_override("font_color", palette::PARCHMENT);
    auto& close = column.add_child<engine::Button>("Close (H / Esc)", "CloseButton");
    field_guide_style::button(close, 26);
    close.set_h_size_flags(engine::size_flags::SHRINK_BEGIN);
    close.pressed.connect(
        [this] {
            if (help_panel_) help_panel_->hide();
        },
        this);
    panel.hide();
    help_panel_ = panel;

    auto mover = std::make_unique<PanelMover>(settings_);
    mover->setup(panel, std::string(PANEL_ID), PanelSpot{0, 0, 560, 210}, {.fit_content = true});
    // The reference is taken before the next line gives the mover to the panel; after that move
    // the local pointer is empty.
    mover_ = *mover;
    panel.add_child_node(std::move(mover));
    mover_->make_grip(column);
}

void DesktopHotkeys::toggle_help() {
    if (!help_panel_) return;
    help_panel_->set_visible(!help_panel_->visible());
}

// When this returns true the key is left for others to handle. Shift is not among the modifiers
// refused here because Shift+Tab and Shift+O are shortcuts; handle_key() sorts that out. The text
// field check keeps letters typed into a field from firing shortcuts.
bool DesktopHotkeys::stands_down(const engine::KeyEvent& key) const {
    const engine::KeyModifiers& m = key.modifiers;
    if (m.ctrl || m.alt || m.meta) return true;
    const auto* screen = dynamic_cast<const engine::Control*>(parent());
    const engine::Gui* gui = screen ? screen->gui() : nullptr;
    if (gui && dynamic_cast<const engine::TextField*>(gui->focus_owner())) return true;
    if (tree() && tree()->paused()) return true;
    if (battle_ && (battle_->level_over() || battle_->nuclear_pending())) return true;
    if (dev_menu_open(*this)) return true;
    return battle_ && battle_->item_confirmation_visible();
}

// Decides which keys the layer consumes, whether or not they can act at the moment. A battle key
// missing from this list never reaches battle_key().
bool DesktopHotkeys::is_screen_key(std::int32_t code) const {
    if (code == key_of('h')) return true;
    if (battle_) {
        static constexpr char BATTLE[] = {' ', '1', '2', '3', '4', 'u', 'x', 'o', 'i', 'a', 'f', 'b', 'm'};
        return code == SDLK_TAB || code == SDLK_ESCAPE ||
               std::find(std::begin(BATTLE), std::end(BATTLE), code) != std::end(BATTLE);
    }
    return shortcut_of(code) != nullptr;
}

// The first entry wins if two share a key. The pointer leads into the stored list and holds only
// while that list is unchanged.
const Shortcut* DesktopHotkeys::shortcut_of(std::int32_t code) const {
    for (const Shortcut& s : shortcuts_)
        if (s.key == code) return &s;
    return nullptr;
}

bool DesktopHotkeys::handle_key(const engine::KeyEvent& key) {
    if ((!battle_ && !screen_) || stands_down(key)) return false;
    const std::int32_t code = key.keycode;
    if (!is_screen_key(code)) return false;
    // Other keys with Shift pass on unconsumed: Shift+1 builds nothing in battle.
    if (key.modifiers.shift && code != SDLK_TAB && code != key_of('o')) return false;
    // Releases and repeats are consumed without acting. Holding a key thus acts once, and a
    // focused button does not receive the stray release of a Space whose press was taken here.
    if (!key.pressed || key.echo) return true;

    // An open tip goes before anything else. With a tip and the guide both open in battle, the
    // first Esc closes the tip, the second the guide, and the third reaches battle_key().
    if (code == SDLK_ESCAPE) {
        TutorialManager* tips = served_context(*this).tutorials.get();
        if (tips && tips->dismiss_active()) return true;
    }
    const bool guide_shown = help_panel_ && help_panel_->visible();
    if (guide_shown) {
        if (code == key_of('h') || code == SDLK_ESCAPE) help_panel_->hide();
        // While the guide is open, the layer's other keys are swallowed, so pressing 1 to 4 while
        // reading builds nothing.
        return true;
    }
    if (code == key_of('h')) {
        if (help_panel_) help_panel_->show();
        return true;
    }
    if (battle_) {
        battle_key(*battle_, key);
    } else if (const Shortcut* shortcut = shortcut_of(code); shortcut && shortcut->run) {
        // A copy: the shortcut may change the screen, and with it this layer.
        const auto run = shortcut->run;
        run();
    }
    return true;
}

void DesktopHotkeys::battle_key(BattleScreen& battle, const engine::KeyEvent& key) {
    const std::int32_t code = key.keycode;
    if (code == SDLK_ESCAPE) {
        if (auto* back = dynamic_cast<RequestsBack*>(&battle)) back->request_back();
        return;
    }
    // While a target is being picked, Esc alone still works, since it is handled above.
    if (battle.supply_targeting() || battle.ability_targeting()) return;
    engine::Node* tower = battle.selected_tower();
    switch (code) {
        case ' ':
            if (battle.start_wave_ready()) battle.on_start_wave_button_pressed();
            return;
        case SDLK_TAB:
            cycle_plots(battle, key.modifiers.shift);
            return;
        case '1':
        case '2':
        case '3':
        case '4':
            // Options count from zero, so key 3 gives '3' - '1' = 2.
            if (battle.selected_plot() && battle.tower_menu_visible()) battle.on_tower_option_pressed(code - '1');
            return;
        case 'u':
            if (tower) battle.on_upgrade_requested(*tower);
            return;
        case 'x':
            if (tower) battle.on_sell_requested(*tower);
            return;
        case 'o':
            if (key.modifiers.shift) {
                // With no group picked, an empty list is passed, which the guide's text describes
                // as every ready tower.
                if (battle.offers_surge())
                    battle.surge_all_ready(battle.roster_picked().value_or(std::vector<engine::Node*>{}));
            } else if (tower) {
                battle.on_overcharge_requested(*tower);
            }
            return;
        case 'b':
            if (battle.offers_boon_ledger()) battle.open_boon_ledger();
            return;
        case 'i':
            // Emitting the button's own signal sends the key down the same path as a click, so the
            // panel logic stays with the battle.
            if (engine::BaseButton* b = battle.battle_items_toggle()) b->pressed.emit();
            return;
        case 'a':
            if (engine::BaseButton* b = battle.ability_menu_toggle()) b->pressed.emit();
            return;
        case 'f':
            if (engine::BaseButton* b = battle.speed_button()) b->set_pressed(!b->is_pressed());
            return;
        case 'm':
            battle.back_to_map();
            return;
        default:
            return;
    }
}

// Steps through towers and open plots in the order the battle lists them, then selects by calling
// the battle's click handlers. A plot holding a tower counts as the tower, and one that is neither
// built on nor open is skipped.
void DesktopHotkeys::cycle_plots(BattleScreen& battle, bool backwards) {
    struct Choice {
        engine::Node* node;
        bool tower;
    };
    std::vector<Choice> choices;
    for (const BattlePlot& p : battle.plots()) {
        if (p.tower)
            choices.push_back({p.tower, true});
        else if (p.open && p.plot)
            choices.push_back({p.plot, false});
    }
    if (choices.empty()) return;
    engine::Node* current = battle.selected_tower() ? battle.selected_tower() : battle.selected_plot();
    const auto n = static_cast<long>(choices.size());
    // With nothing selected, these starting points make the first step land on an end: -1 + 1 = 0
    // going forwards, n - 1 going backwards.
    long at = backwards ? n : -1;
    for (long i = 0; i < n; ++i)
        if (current && choices[static_cast<std::size_t>(i)].node == current) at = i;
    // The remainder keeps the sign in C++, hence the added n. With four choices, going back from 0
    // gives -1, then 3, then 3; going on from 3 gives 4, then 0.
    const long next = ((at + (backwards ? -1 : 1)) % n + n) % n;
    const Choice& c = choices[static_cast<std::size_t>(next)];
    // A sole choice that is already selected steps onto itself and must not be clicked again.
    if (c.node == current) return;
    if (c.tower)
        battle.on_tower_clicked(*c.node);
    else
        battle.on_plot_clicked(*c.node);
}

// The path for a tree without an input router. Where the early handler is registered this returns
// at once, so a key is not handled twice.
void DesktopHotkeys::input(engine::InputEvent& ev) {
    if (early_input_) return;
    if (const auto* key = ev.as<engine::KeyEvent>(); key && handle_key(*key)) ev.set_handled();
}

}  // namespace game
