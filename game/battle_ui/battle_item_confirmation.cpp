/*
 * Builds the card once, hidden, and reuses it. open() writes the texts and moves the focus in;
 * both buttons and Esc end in dismiss(), which hides the card and hands the focus back. Only the
 * use button goes on to emit `confirmed`, and the spending itself is left to the listener.
 * Controls are held through weak handles, which is why they are tested before use.
 */
#include "game/battle_ui/battle_item_confirmation.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_event.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/kit/shop_emblem.h"

namespace game::battle_ui {

namespace {

constexpr engine::Color CARD = palette::CONFIRM_CARD;
constexpr engine::Color RIM = palette::GUIDE_RIM;
constexpr engine::Color AMBER = palette::LAST_RESORT_AMBER;
constexpr engine::Color PALE_GOLD = palette::CONFIRM_TITLE;
constexpr engine::Color GOLD = palette::CONFIRM_RESTRICTION;
constexpr engine::Color MUTED = palette::CONFIRM_NOTE;
constexpr engine::Color TEXT = palette::CONFIRM_TEXT;
// Adds one centred, word-wrapped text line to the column and returns it, so the constructor can
// keep handles to the two lines that open() fills.
engine::Label& line(engine::VBoxContainer& box, const char* name, std::string text, int size, engine::Color colour) {
    auto& l = box.add_child<engine::Label>(std::move(text));
    l.set_name(name);
    l.add_theme_font_size_override("font_size", size);
    l.add_theme_color_override("font_color", colour);
    l.set_horizontal_alignment(engine::HAlign::Center);
    l.set_autowrap(engine::Autowrap::Word);
    return l;
}

// Derives the button's states from one face colour: hover goes 15% towards white, pressed is
// darkened to 70%, and hover while pressed to 78%, so the pointer still makes a visible
// difference.
void card_button(engine::Button& b, engine::Color face) {
    const auto box = [&](engine::Color fill, engine::Color rim) { return field_guide_style::box(fill, rim, 2, 8); };
    b.add_theme_stylebox_override("normal", box(face, RIM));
    b.add_theme_stylebox_override("hover", box(face.lerp_to(engine::Color::white(), 0.15), RIM));
    b.add_theme_stylebox_override("pressed", box(face * engine::Color{0.7, 0.7, 0.7, 1}, RIM));
    b.add_theme_stylebox_override("hover_pressed", box(face * engine::Color{0.78, 0.78, 0.78, 1}, RIM));
    // The fill is transparent, so the focus style adds a rim without hiding the face.
    b.add_theme_stylebox_override("focus", box(engine::Color{0, 0, 0, 0}, palette::HUD_FOCUS));
    b.add_theme_font_size_override("font_size", 24);
    b.add_theme_color_override("font_color", TEXT);
    b.add_theme_color_override("font_hover_color", engine::Color::white());
    // No minimum width together with the expand flag lets the two buttons share the row.
    b.set_custom_minimum_size({0, 68});
    b.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    b.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

}  // namespace

BattleItemConfirmation::BattleItemConfirmation() : engine::Control(std::string(NAME)) {
    set_anchors_preset(engine::LayoutPreset::FullRect);
    // Stops the pointer over the whole area, so a click beside the card does not reach the HUD
    // beneath while the question is open.
    set_mouse_filter(engine::MouseFilter::Stop);
    auto& shade = add_child<engine::ColorRect>(engine::Color{0.02, 0.02, 0.03, 0.78});
    shade.set_name("Shade");
    shade.set_anchors_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Stop);
    auto& centre = add_child<engine::CenterContainer>("Centre");
    centre.set_anchors_preset(engine::LayoutPreset::FullRect);
    // The centring container spans everything as well; ignoring the pointer leaves clicks beside
    // the card to the shade behind it.
    centre.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& card = centre.add_child<engine::PanelContainer>("Card");
    auto style = field_guide_style::box(CARD, RIM, 2, 8);
    style->set_content_margin_all(36);
    card.add_theme_stylebox_override("panel", style);
    // Only the width is fixed; the height follows from the content.
    card.set_custom_minimum_size({760, 0});
    auto& column = card.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 20);
    auto& emblem = column.add_child<ShopEmblem>();
    emblem.set_name("Emblem");
    emblem.set_item_id("nuclear_bomb");
    emblem.set_custom_minimum_size({120, 120});
    emblem.set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    line(column, "Kicker", "LAST RESORT", 22, AMBER);
    line(column, "Title", "Unleash the Nuclear Bomb?", 36, PALE_GOLD);
    // Created empty because open() writes this line and the restriction each time.
    effect_label_ = line(column, "Effect", "", 26, TEXT);
    restriction_label_ = line(column, "Restriction", "", 26, GOLD);
    line(column, "Note", "This supply is only spent when you confirm.", 22, MUTED);
    auto& row = column.add_child<engine::HBoxContainer>("Buttons");
    row.add_theme_constant_override("separation", 16);
    auto& keep = row.add_child<engine::Button>("KEEP SUPPLY", "KeepSupply");
    card_button(keep, palette::CONFIRM_KEEP);
    auto& use = row.add_child<engine::Button>("USE NUCLEAR BOMB", "UseNuclearBomb");
    card_button(use, palette::CONFIRM_USE);
    use.set_press_guard(engine::PressGuard::Swallow);  // the question comes up under the pointer
    // Links the two buttons into a ring in both directions, so stepping the focus stays on the
    // card and does not wander into the covered HUD.
    keep.set_focus_next(&use);
    keep.set_focus_previous(&use);
    use.set_focus_next(&keep);
    use.set_focus_previous(&keep);
    keep.pressed.connect([this] { dismiss(); }, this);
    use.pressed.connect(
        [this] {
            // Closing comes first: listeners then run with the card hidden and the focus restored,
            // and a focus change they make is not undone by dismiss().
            dismiss();
            confirmed.emit();
        },
        this);
    cancel_button_ = keep;
    use_button_ = use;
    hide();
}

void BattleItemConfirmation::open() {
    if (engine::Label* l = effect_label_.get())
        l->set_text("Clear the battlefield and win this stage.\nOne Nuclear Bomb will be spent from your supplies.");
    if (engine::Label* l = restriction_label_.get())
        l->set_text("All nukes are single-use.\nCannot be used on boss stages.");
    const engine::Gui* g = gui();
    // Has to be read before KEEP SUPPLY takes the focus, or the card would remember its own
    // button. Outside a Gui there is nothing to remember.
    previous_focus_ = g ? g->focus_owner() : nullptr;
    show();
    if (engine::Button* keep = cancel_button_.get()) keep->grab_focus();
}

void BattleItemConfirmation::dismiss() {
    hide();
    // The remembered control may have been deleted or hidden while the card was open. In that case
    // the focus is cleared if it still lies inside the card, so that a key press cannot act on a
    // hidden button.
    engine::Control* back = previous_focus_.get();
    if (back && back->is_visible_in_tree())
        back->grab_focus();
    else if (engine::Gui* g = gui(); g && g->focus_owner() && is_ancestor_of(*g->focus_owner()))
        g->set_focus(nullptr);
}

bool BattleItemConfirmation::shortcut_input(const engine::GuiEvent& ev) {
    // While hidden, the card leaves Esc to other handlers, such as the supplies drawer.
    if (!visible() || !ev.is_key_down(SDLK_ESCAPE)) return false;
    dismiss();
    return true;
}

}  // namespace game::battle_ui
