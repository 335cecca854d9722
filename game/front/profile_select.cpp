/*
 * Lays out three profile cards over a backdrop and acts on their buttons. PLAY saves the slot's
 * name and difficulty and then switches to DefenderTransition; RESET PROFILE opens a question
 * whose answer arrives through the dialog's signals. Two members guard the flow: opening_ blocks
 * further presses while a screen change is under way, and pending_reset_ holds the slot the
 * question is about, zero meaning none. Failures are reported in the message line and leave the
 * player on this screen.
 */
#include "game/front/profile_select.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/runtime_context.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/front/defender_transition.h"
#include "game/front/profile_card.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/music_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"

namespace game {

namespace {
constexpr engine::Color SHADE = {0.0, 0.0, 0.0, 0.78};
constexpr engine::Color BODY = palette::PAGE_TEXT;
constexpr engine::Vec2 HALL_SIZE = {1920, 1080};
// The slots are filled in order, first the profile's name and then its number.
constexpr const char* RESET_QUESTION =
    "Restart {} (slot {})?\n\nThis permanently clears stages, stars, achievements,\ncurrency, inventory and skills "
    "for this profile.\nYour profile name and shared settings stay the same.\nYou can pick a new difficulty "
    "afterwards.\nOther profiles are not affected.\n\nThis cannot be undone.";
}  // namespace

ProfileSelect::ProfileSelect(const ScreenContext& context) : engine::Control(NAME), Screen(*this, context) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

void ProfileSelect::on_ready() {
    engine::Control::on_ready();
    if (MusicManager* music = context().music.get()) music->play_menu();
    // Esc and the BACK button share go_back, so both close an open question before they leave the
    // screen.
    add_child<EscapeBack>().back = [this] { go_back(); };
    build();
}

void ProfileSelect::build() {
    ProfileManager* profiles = context().profiles.get();
    const engine::Content* content = engine::context_of(*this).content;

    auto& hall = add_child<engine::TextureRect>("Hall");
    hall.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    hall.set_texture(BACKDROP, HALL_SIZE);
    hall.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    hall.set_ignore_texture_size(true);
    hall.set_mouse_filter(engine::MouseFilter::Ignore);
    add_child<engine::ColorRect>(SHADE, "Shade").set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);

    // The column is filled before it joins the screen, so it is laid out once.
    auto built = std::make_unique<engine::CenterContainer>("Center");
    auto& center = *built;
    center.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    center.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& column = center.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 16);
    auto& heading = column.add_child<engine::Label>("CHOOSE YOUR DEFENDER", "Heading");
    heading.set_horizontal_alignment(engine::HAlign::Center);
    fantasy_ui::heading(heading, 54);
    auto& line = column.add_child<engine::Label>("Three local profiles. Separate progress. Shared settings.", "Line");
    line.set_horizontal_alignment(engine::HAlign::Center);
    line.add_theme_font_size_override("font_size", 24);
    line.add_theme_color_override("font_color", BODY);

    auto& row = column.add_child<engine::HBoxContainer>("Profiles");
    row.add_theme_constant_override("separation", 28);
    row.set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    // Without a profile service the loop makes no card, and the screen still offers its heading,
    // message and BACK. The later loops over cards_ test for null for that reason.
    for (int slot = 1; slot <= 3 && profiles; ++slot) {
        auto& card = row.add_child<ProfileCard>(slot, *profiles, content);
        // slot is captured by value, so each card's handler keeps its own number after the loop
        // has moved on.
        card.play_button().pressed.connect([this, slot] { play(slot); }, this);
        card.reset_button().pressed.connect([this, slot] { ask_reset(slot); }, this);
        cards_[static_cast<std::size_t>(slot - 1)] = &card;
    }

    message_ = &column.add_child<engine::Label>(START_MESSAGE, "Message");
    message_->set_horizontal_alignment(engine::HAlign::Center);
    message_->add_theme_font_size_override("font_size", 22);
    message_->add_theme_color_override("font_color", BODY);
    // It names profiles the player typed: shown as typed.
    message_->set_auto_translate(engine::AutoTranslate::Disabled);

    back_ = &column.add_child<engine::Button>("BACK", "BackButton");
    field_guide_style::plank_button(*back_, 28);
    back_->set_custom_minimum_size({260, 78});
    back_->set_h_size_flags(engine::size_flags::SHRINK_CENTER);
    back_->pressed.connect([this] { go_back(); }, this);

    // Has to come before the tip is placed below: refresh decides which pickers are visible, and
    // the tip looks at that.
    for (auto* card : cards_)
        if (card) card->refresh();
    add_child_node(std::move(built));

    confirm_ = &add_child<engine::ConfirmationDialog>("ResetConfirmation");
    confirm_->set_title("Reset profile?");
    confirm_->set_ok_button_text("Reset profile");
    confirm_->set_cancel_button_text("Keep progress");
    field_guide_style::plank_button(confirm_->ok_button(), 24);
    field_guide_style::plank_button(confirm_->cancel_button(), 24);
    confirm_->ok_button().set_custom_minimum_size({260, 72});
    confirm_->cancel_button().set_custom_minimum_size({260, 72});
    confirm_->panel().set_custom_minimum_size({920, 460});
    // The question contains a name the player typed, so it is kept out of translation like the
    // message line.
    confirm_->text_label().set_auto_translate(engine::AutoTranslate::Disabled);
    confirm_->confirmed.connect([this] { confirm_reset(); }, this);
    confirm_->canceled.connect([this] { keep_progress(); }, this);

    if (TutorialManager* tips = context().tutorials.get()) {
        for (auto* card : cards_) {
            // The tip goes to the first card that can still choose a difficulty, and the break
            // keeps it to one. If slot 1 is locked and slot 2 is not, it points at slot 2; with
            // all three locked there is no tip.
            if (!card || !card->picker().visible()) continue;
            TipOptions options;
            options.width = 480;
            tips->tip_later(TIP_ID, TipTarget::control(card->picker()), TIP_TEXT, options);
            break;
        }
    }
    fantasy_ui::polish_headings(*this);
}

// The profile is saved before the screen changes, so a failed save stops here and camp is never
// opened with an unsaved choice. If only the screen change fails, the save stands and the player
// can press PLAY again.
void ProfileSelect::play(int slot) {
    if (opening_ || question_open()) return;
    ProfileManager* profiles = context().profiles.get();
    if (!profiles) return;
    const ProfileCard& c = card(slot);
    if (!profiles->select_profile(slot, c.typed_name(), c.chosen_difficulty())) {
        message_->set_text("Could not save your profile. Please try again.");
        return;
    }
    // Set before the switch is asked for, so a second press during it is ignored. It goes back to
    // false only when the switch is refused or there is no switcher; after an accepted one it
    // stays true, which also keeps ask_reset shut.
    opening_ = true;
    ScreenSwitcher* screens = context().screens.get();
    if (!screens || !screens->change_to<DefenderTransition>(context()).accepted()) {
        opening_ = false;
        message_->set_text("Could not open camp. Please try again.");
    }
}

// Only asks; nothing is cleared until the dialog's confirmed signal runs confirm_reset. The
// question_open test keeps a second card from replacing pending_reset_ while the first question is
// still up.
void ProfileSelect::ask_reset(int slot) {
    if (opening_ || question_open()) return;
    ProfileManager* profiles = context().profiles.get();
    if (!profiles) return;
    pending_reset_ = slot;
    confirm_->set_text(
        fmt::format(fmt::runtime(RESET_QUESTION), profiles->names()[static_cast<std::size_t>(slot - 1)], slot));
    confirm_->popup_centered();
    // Focus starts on "Keep progress", so accepting by key straight away does not wipe the
    // profile.
    confirm_->cancel_button().grab_focus();
}

void ProfileSelect::keep_progress() {
    // Cleared before the dialog is hidden. Hiding sends canceled, which calls this method again,
    // and that inner call then finds nothing pending.
    pending_reset_ = 0;
    // Hiding it counts as Cancel; the dialog's own Esc comes back here the same way.
    if (confirm_ && confirm_->is_open()) confirm_->hide();
}

void ProfileSelect::confirm_reset() {
    // The slot is copied out and the member cleared first, so every way out of this method,
    // failures included, leaves no reset pending. A confirmation with nothing pending carries zero
    // and is stopped by the slot test.
    const int slot = pending_reset_;
    pending_reset_ = 0;
    ProfileManager* profiles = context().profiles.get();
    if (!ProfileManager::is_valid_slot(slot) || !profiles) return;
    if (!profiles->reset_profile(slot)) {
        message_->set_text("Could not reset this profile. Please try again.");
        return;
    }
    // Reads the cleared profile again, which updates the summary and, with the progress gone,
    // swaps the locked badge for the picker. The name field is not rewritten, so text typed there
    // but not yet saved stays; the message uses the saved name.
    card(slot).refresh();
    message_->set_text(fmt::format("{} has been reset. A new adventure awaits!",
                                   profiles->names()[static_cast<std::size_t>(slot - 1)]));
}

// With a question open, the first back only answers it with "Keep progress", and a second one
// leaves for the main menu.
void ProfileSelect::go_back() {
    if (question_open()) {
        keep_progress();
        return;
    }
    if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(screen_names::MAIN_MENU);
}

}  // namespace game
