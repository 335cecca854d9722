/*
 * Builds one profile's card as a fixed column of controls and keeps pointers to those that change
 * later. The constructor leaves the summary, the badge and the blurb empty; refresh fills them
 * from the ProfileManager and must run before the card is shown and again after the profile
 * changes. Presses on the difficulty buttons end in choose, which only records the choice in the
 * card. The card holds the manager by const reference, so saving is left to the screen, which
 * reads typed_name and chosen_difficulty.
 */
#include "game/front/profile_card.h"

#include <fmt/format.h>

#include <cctype>
#include <memory>

#include "engine/io/content.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "game/data/balance.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/profile_manager.h"

namespace game {

namespace {
// 0xe8 is 232, so the leather is about 0.91 opaque and a little of the backdrop shows through.
constexpr engine::Color CARD_FILL = palette::LEATHER.with_alpha(0xe8 / 255.0);
constexpr engine::Color CARD_RIM = palette::LEATHER_RIM;
constexpr engine::Color BODY = palette::PAGE_TEXT;
constexpr engine::Color FAINT = palette::FAINT_TEXT;
constexpr engine::Color CHOSEN_FILL = palette::GOLD_RIM;
constexpr engine::Color CHOSEN_TEXT = palette::INK;

engine::Label& text_line(engine::Control& parent, std::string text, std::string name, int size, engine::Color colour) {
    auto& label = parent.add_child<engine::Label>(std::move(text), std::move(name));
    label.set_horizontal_alignment(engine::HAlign::Center);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", colour);
    return label;
}

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values other than EOF, which a plain char can hold for bytes outside ASCII.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

ProfileCard::ProfileCard(int slot, const ProfileManager& profiles, const engine::Content* content)
    : engine::PanelContainer("Profile" + std::to_string(slot)), slot_(slot), profiles_(profiles) {
    set_custom_minimum_size({MIN_WIDTH, MIN_HEIGHT});
    add_theme_stylebox_override("panel", field_guide_style::box(CARD_FILL, CARD_RIM, 3, 14));
    // Filled before it joins the card: each change inside a placed column re-measures all of it.
    auto built = std::make_unique<engine::VBoxContainer>("Column");
    auto& column = *built;
    column.add_theme_constant_override("separation", 10);

    // The slot is padded to two digits: slot 1 reads "—  01  —".
    fantasy_ui::heading(text_line(column, fmt::format("—  {:02d}  —", slot), "SlotNumber", 40, field_guide_style::GOLD),
                        40);
    name_ = &column.add_child<engine::LineEdit>("PlayerName");
    name_->set_max_length(NAME_MAX_CHARS);
    // Slots count from 1 and the names from 0, so slot 3 reads names()[2]. A slot below 1 would
    // index out of range.
    name_->set_text(profiles.names()[static_cast<std::size_t>(slot - 1)]);
    name_->set_tooltip_text("Tap to name this profile");
    name_->add_theme_font_size_override("font_size", 30);
    name_->set_custom_minimum_size({0, 60});
    name_->set_alignment(engine::HAlign::Center);
    // The name shown is selected as the field takes focus, so a typed name replaces it.
    name_->focus_entered.connect([this] { name_->select_all(); }, this);
    // A typed name is shown as typed, whatever language is on.
    name_->set_auto_translate(engine::AutoTranslate::Disabled);
    text_line(column, "Tap the name to make it yours", "NameHint", 18, FAINT);
    summary_ = &text_line(column, "", "Summary", 22, BODY);
    summary_->set_auto_translate(engine::AutoTranslate::Disabled);

    build_picker(column, content);
    locked_ = &text_line(column, "", "DifficultyLocked", 22, field_guide_style::GOLD);
    locked_->set_autowrap(engine::Autowrap::Word);
    locked_->set_auto_translate(engine::AutoTranslate::Disabled);

    auto& space = column.add_child<engine::Control>("Space");
    // The empty control takes the spare height, which pushes the two buttons to the bottom of the
    // card.
    space.set_v_size_flags(engine::size_flags::EXPAND_FILL);

    play_ = &column.add_child<engine::Button>("PLAY", "Play");
    field_guide_style::plank_button(*play_, 30);
    play_->set_custom_minimum_size({0, 78});
    reset_ = &column.add_child<engine::Button>("RESET PROFILE", "ResetProfile");
    field_guide_style::plank_button(*reset_, 20);
    reset_->set_custom_minimum_size({0, 78});
    // Ownership moves to the card here. The name_, summary_ and button pointers stay good because
    // the controls themselves do not move.
    add_child_node(std::move(built));
}

// Makes one column per id in DIFFICULTY_ORDER. The id is also the key for the names: "normal"
// gives the button "Difficulty_normal", which difficulty_button looks up, and the icon
// "assets/buttons/difficulty_normal".
void ProfileCard::build_picker(engine::VBoxContainer& column, const engine::Content* content) {
    auto& picker = column.add_child<engine::VBoxContainer>("DifficultyPicker");
    picker_ = &picker;
    text_line(picker, "CHOOSE DIFFICULTY", "Caption", 18, FAINT);
    auto& row = picker.add_child<engine::HBoxContainer>("Difficulties");
    row.add_theme_constant_override("separation", 8);
    for (std::string_view id : balance::DIFFICULTY_ORDER) {
        const std::string key(id);
        const std::string name = balance::difficulty_name(id);
        auto& col = row.add_child<engine::VBoxContainer>("DifficultyColumn_" + key);
        col.set_h_size_flags(engine::size_flags::EXPAND_FILL);
        auto& button = col.add_child<engine::Button>("", "Difficulty_" + key);
        field_guide_style::button(button, 20);
        button.set_toggle_mode(true);
        // The group is a member of the card, so each card has a choice of its own and a press in
        // one slot leaves the other slots alone.
        button.set_button_group(&difficulty_group_);
        button.set_custom_minimum_size({0, 72});
        button.set_tooltip_text(name);
        // The chosen one is filled gold with dark text.
        button.add_theme_stylebox_override("pressed", field_guide_style::box(CHOSEN_FILL, CHOSEN_FILL, 2, 8));
        button.add_theme_color_override("font_pressed_color", CHOSEN_TEXT);
        const std::string icon = "assets/buttons/difficulty_" + key;
        if (content && content->exists(icon)) {
            button.set_icon(icon);
            button.set_icon_size({56, 56});
        } else {
            // Says which icon is missing, and shows the name instead.
            if (content) field_guide_style::difficulty_icon(button, *content, id);
            button.set_text(upper(name));
        }
        // key is captured by value, because the loop's string is gone by the time the button is
        // pressed.
        button.pressed.connect([this, key] { choose(key); }, this);
        text_line(col, upper(name), "DifficultyCaption", 16, BODY);
    }
    blurb_ = &picker.add_child<engine::Label>("", "DifficultyBlurb");
    blurb_->set_autowrap(engine::Autowrap::Word);
    blurb_->set_vertical_alignment(engine::VAlign::Top);
    blurb_->set_custom_minimum_size({380, 58});
    blurb_->add_theme_font_size_override("font_size", 18);
    blurb_->add_theme_color_override("font_color", BODY);
}

std::string ProfileCard::typed_name() const { return name_->text(); }

engine::Button* ProfileCard::difficulty_button(std::string_view id) const {
    return find<engine::Button>("Difficulty_" + std::string(id));
}

// An unknown id changes nothing, so chosen_ and the blurb keep describing the same difficulty. The
// button's pressed look is not touched here; refresh sets that itself.
void ProfileCard::choose(const std::string& id) {
    const balance::Preset* preset = balance::find_difficulty(id);
    if (!preset) return;
    chosen_ = id;
    blurb_->set_text(std::string(preset->blurb));
}

// Switches between two states: with progress the badge shows and the picker is hidden, without it
// the reverse. Both branches set both controls, so the card can go from locked back to choosable
// after a reset.
void ProfileCard::refresh() {
    summary_->set_text(profiles_.summary(slot_));
    if (profiles_.has_progress(slot_)) {
        picker_->hide();
        locked_->set_text(
            fmt::format("Difficulty locked: {}\nReset the profile to choose again.", profiles_.difficulty_name(slot_)));
        locked_->show();
        // Returns before choose, so chosen_ keeps its earlier value on a locked card.
        return;
    }
    locked_->hide();
    picker_->show();
    const std::string id = profiles_.difficulty(slot_);
    if (engine::Button* button = difficulty_button(id)) button->set_pressed(true, false);
    // Called directly, so the choice and the blurb are set even when no button was found for the
    // id.
    choose(id);
}

}  // namespace game
