/*
 * Builds the fixed node tree of the settings screen and nothing else: no signal is connected and
 * no saved value is read here. build_settings_layout adds the backdrop and shade, then one centred
 * column holding the title, two side-by-side sections, the links row and the back button. Small
 * helpers make the labels, sections, volume rows and toggles, so that each kind looks alike. The
 * node names are a contract with SettingsScreen, which looks the nodes up by path and then fills,
 * styles and connects them, so renaming or moving a node here means changing the paths there.
 */
#include "game/front/settings_layout.h"

#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/ui_draw.h"
#include "game/front/terms_of_use.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"

namespace game {

namespace {

constexpr engine::Color CREAM = palette::CREAM;
constexpr engine::Color MUTED = palette::NOTE_TEXT;

// The parent owns the label. The returned reference lets a caller chain one more setting, as the
// rows do with size flags and auto-translation.
engine::Label& label(engine::Control& parent, const std::string& text, const std::string& name, int size,
                     engine::Color color) {
    auto& l = parent.add_child<engine::Label>(text, name);
    l.add_theme_font_size_override("font_size", size);
    l.add_theme_color_override("font_color", color);
    return l;
}

// Both sections ask for EXPAND_FILL, so they share the width of the Columns row rather than
// shrinking to their contents.
engine::VBoxContainer& section(engine::Control& parent, const std::string& name, const std::string& heading) {
    auto& column = parent.add_child<engine::VBoxContainer>(name);
    column.add_theme_constant_override("separation", 16);
    column.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    label(column, heading, "Heading", 36, fantasy_ui::GOLD);
    return column;
}

// The row name is used twice, for the row and, with "Slider" appended, for its slider.
// "MusicVolume" therefore gives "MusicVolume/MusicVolumeSlider", which is the path
// SettingsScreen::volume_slider puts together.
void volume_row(engine::VBoxContainer& sound, const std::string& name, const std::string& caption,
                const std::string& hint) {
    auto& row = sound.add_child<engine::VBoxContainer>(name);
    row.add_theme_constant_override("separation", 4);
    auto& header = row.add_child<engine::HBoxContainer>("Header");
    // The caption takes the spare width, which pushes the percentage to the right end of the
    // header.
    label(header, caption, "Name", 30, CREAM).set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // "100%" only holds the place until build_volume writes the real figure. It is a number rather
    // than a caption, so it stays out of translation.
    label(header, "100%", "Value", 30, CREAM).set_auto_translate(engine::AutoTranslate::Disabled);
    label(row, hint, "Hint", 22, MUTED);
    auto& slider = row.add_child<engine::HSlider>(name + "Slider");
    // The slider works in whole percent from 0 to 100, the same scale the value label prints.
    slider.set_min(0);
    slider.set_max(100);
    slider.set_step(1);
    // A width of 0 sets no minimum, so the column decides the width and only the height is forced.
    slider.set_custom_minimum_size({0, 44});
    slider.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

// SettingsScreen::on_ready copies these four font colours, the three styleboxes, the font size and
// the minimum size from the motion toggle to the tips toggle. An override added here under another
// name has to be added to that copy too.
engine::CheckButton& toggle(engine::Control& parent, const std::string& caption, const std::string& name) {
    auto& t = parent.add_child<engine::CheckButton>(caption, name);
    t.add_theme_font_size_override("font_size", 30);
    t.add_theme_color_override("font_color", CREAM);
    t.add_theme_color_override("font_hover_color", field_guide_style::GOLD);
    t.add_theme_color_override("font_pressed_color", CREAM);
    t.add_theme_color_override("font_focus_color", field_guide_style::GOLD);
    t.add_theme_stylebox_override("normal", std::make_shared<engine::StyleBoxEmpty>());
    t.add_theme_stylebox_override("hover", std::make_shared<engine::StyleBoxEmpty>());
    t.add_theme_stylebox_override("pressed", std::make_shared<engine::StyleBoxEmpty>());
    t.set_custom_minimum_size({0, 56});
    return t;
}

}  // namespace

void build_settings_layout(engine::Control& screen) {
    auto& backdrop = screen.add_child<engine::TextureRect>("Backdrop");
    backdrop.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    backdrop.set_ignore_texture_size(true);
    backdrop.set_stretch_mode(engine::TextureStretch::KeepAspectCovered);
    // The backdrop and the shade cover the whole screen, so both ignore the mouse and leave it to
    // the controls.
    backdrop.set_mouse_filter(engine::MouseFilter::Ignore);
    backdrop.set_texture(std::string(TermsOfUse::BACKDROP), {1920, 1080});
    auto& shade = screen.add_child<engine::ColorRect>(engine::Color{0.03, 0.02, 0.02, 0.45}, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    shade.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& main = screen.add_child<engine::VBoxContainer>("VBoxContainer");
    // Left and right are both anchored to the middle, so the column keeps a width of 1560 and
    // stays centred. On a 1920 by 1080 screen it runs from 960 - 780 = 180 to 1740 across, and
    // from 112 to 980 down.
    main.set_anchor(engine::Side::Left, 0.5);
    main.set_anchor(engine::Side::Right, 0.5);
    main.set_anchor(engine::Side::Top, 0.0);
    main.set_anchor(engine::Side::Bottom, 1.0);
    main.set_offset(engine::Side::Left, -780);
    main.set_offset(engine::Side::Right, 780);
    main.set_offset(engine::Side::Top, 112);
    main.set_offset(engine::Side::Bottom, -100);
    main.add_theme_constant_override("separation", 22);
    auto& title = label(main, "SETTINGS", "Title", 56, fantasy_ui::GOLD);
    title.set_horizontal_alignment(engine::HAlign::Center);

    auto& columns = main.add_child<engine::HBoxContainer>("Columns");
    columns.add_theme_constant_override("separation", 40);
    // The sections take the leftover height, which keeps the links row and the back button at the
    // bottom of the column.
    columns.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    auto& sound = section(columns, "Sound", "SOUND");
    volume_row(sound, "MasterVolume", "Master Volume", "Overall game volume");
    volume_row(sound, "MusicVolume", "Music Volume", "Music and atmosphere");
    volume_row(sound, "SFXVolume", "SFX Volume", "Combat and interface sounds");

    auto& display = section(columns, "Display", "DISPLAY & LANGUAGE");
    auto& language = display.add_child<engine::HBoxContainer>("LanguageRow");
    language.add_theme_constant_override("separation", 20);
    label(language, "Language", "Caption", 30, CREAM).set_h_size_flags(engine::size_flags::EXPAND_FILL);
    // The picker starts without entries; SettingsScreen::fill_languages adds them.
    auto& picker = language.add_child<engine::OptionButton>("LanguagePicker");
    field_guide_style::button(picker, 26);
    picker.set_custom_minimum_size({380, 60});
    label(display, "Turn these off on weaker machines", "EffectsHint", 22, MUTED);
    toggle(display, "Glowing effects", "GlowToggle");
    toggle(display, "Motion effects", "MotionEffects");

    // Only the feedback button is made here. SettingsScreen::build_links appends the others, so
    // they follow it in the row.
    auto& links = main.add_child<engine::HBoxContainer>("LibraryLinks");
    links.add_theme_constant_override("separation", 20);
    links.set_alignment(engine::BoxAlignment::Center);
    auto& feedback = links.add_child<engine::Button>("SEND FEEDBACK", "FeedbackButton");
    feedback.set_custom_minimum_size({0, 58});

    auto& back = main.add_child<engine::Button>("BACK", "BackButton");
    back.set_custom_minimum_size({320, 64});
    back.set_h_size_flags(engine::size_flags::SHRINK_CENTER);
}

}  // namespace game
