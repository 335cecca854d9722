/*
 * Connects the prebuilt settings nodes to the settings manager and adds the controls that depend
 * on the platform, the update state or how the screen was opened. The constructor builds the bare
 * layout; on_ready then loads the saved values, connects the handlers and lets the build helpers
 * append more buttons. From there a change runs from a control's signal straight to a
 * SettingsManager setter. Handlers use settings_ without a check, because those that need it are
 * connected only after on_ready has found it non-null. The video panel and the libraries open as
 * side screens, while feedback does so only over a battle.
 */
#include "game/front/settings_screen.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "game/front/feedback_screen.h"
#include "game/front/image_library.h"
#include "game/front/settings_layout.h"
#include "game/front/sound_library.h"
#include "game/front/terms_of_use.h"
#include "game/front/video_settings.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/side_screen.h"
#include "game/services/front_platform.h"
#include "game/services/patch_loader.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_translations.h"
#include "game/services/update_manager.h"

namespace game {

namespace {

// The trailing slash is part of the prefix: the lookups append the rest of the path directly
// behind it.
constexpr std::string_view MAIN = "VBoxContainer/";

// Makes a button that looks like the feedback button (the plank face) but shares none of
// its connections.
engine::Button& plank_like(engine::Control& parent, const std::string& text, const std::string& name, int font_size,
                           double min_height = 0) {
    // The button belongs to the parent, so the returned reference is good for as long as the
    // parent keeps that child.
    auto& b = parent.add_child<engine::Button>(text, name);
    b.set_auto_translate(engine::AutoTranslate::Disabled);
    field_guide_style::plank_button(b, font_size);
    // Runs after plank_button because it reads back the width set so far and replaces only the
    // height. A min_height of 0 leaves the size as the style made it.
    if (min_height > 0) b.set_custom_minimum_size({b.custom_minimum_size().x, min_height});
    return b;
}

}  // namespace

// The layout is built here rather than in on_ready, so the path lookups already find its nodes
// when on_ready starts.
SettingsScreen::SettingsScreen(const ScreenContext& context)
    : engine::Control(std::string(screen_names::SETTINGS)), Screen(*this, context) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_layout_direction(engine::LayoutDirection::Locale);
    build_settings_layout(*this);
}

// The row name fills two places in the path: "SFXVolume" becomes
// "VBoxContainer/Columns/Sound/SFXVolume/SFXVolumeSlider".
engine::HSlider* SettingsScreen::volume_slider(std::string_view row) const {
    return get_node_as<engine::HSlider>(fmt::format("{}Columns/Sound/{}/{}Slider", MAIN, row, row));
}
engine::Label* SettingsScreen::volume_value(std::string_view row) const {
    return get_node_as<engine::Label>(fmt::format("{}Columns/Sound/{}/Header/Value", MAIN, row));
}
engine::OptionButton* SettingsScreen::language_picker() const {
    return get_node_as<engine::OptionButton>(fmt::format("{}Columns/Display/LanguageRow/LanguagePicker", MAIN));
}
engine::CheckButton* SettingsScreen::glow_toggle() const {
    return get_node_as<engine::CheckButton>(fmt::format("{}Columns/Display/GlowToggle", MAIN));
}
engine::CheckButton* SettingsScreen::motion_toggle() const {
    return get_node_as<engine::CheckButton>(fmt::format("{}Columns/Display/MotionEffects", MAIN));
}
// Unlike the other two toggles this node is not part of the layout. on_ready adds it, and only
// when there is a settings manager.
engine::CheckButton* SettingsScreen::tips_toggle() const {
    return get_node_as<engine::CheckButton>(fmt::format("{}Columns/Display/TipsToggle", MAIN));
}
// The search goes by name alone, so button names have to stay unique across the whole screen,
// including those added while it is being built.
engine::Button* SettingsScreen::button(std::string_view name) const { return find<engine::Button>(name); }

// Feedback and back are connected before the settings check, so a screen without a settings
// manager can still be left. Everything after the check reads settings_ and is skipped in that
// case.
void SettingsScreen::on_ready() {
    settings_ = context().settings.get();
    auto* feedback = get_node_as<engine::Button>(fmt::format("{}LibraryLinks/FeedbackButton", MAIN));
    auto* back = get_node_as<engine::Button>(fmt::format("{}BackButton", MAIN));
    feedback->pressed.connect([this] { on_feedback_pressed(); }, this);
    back->pressed.connect([this] { request_back(); }, this);
    if (!settings_) return;

    engine::CheckButton* motion = motion_toggle();
    engine::CheckButton* glow = glow_toggle();
    // The saved states go in before the handlers are connected, so showing a value cannot write it
    // back through its setter.
    motion->set_pressed(settings_->motion_effects_enabled, false);
    glow->set_pressed(settings_->glowing_effects, false);
    motion->toggled.connect([this](bool on) { settings_->set_motion_effects_enabled(on); }, this);
    glow->toggled.connect([this](bool on) { settings_->set_glowing_effects(on); }, this);

    // The tips toggle wears the motion toggle's look and sits right after it.
    auto& display = dynamic_cast<engine::Control&>(*motion->parent());
    auto& tips = display.add_child<engine::CheckButton>("Show tips", "TipsToggle");
    tips.set_auto_translate(engine::AutoTranslate::Disabled);
    // The look is read from the motion toggle at run time, so a restyled motion toggle changes
    // this one as well.
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        tips.add_theme_color_override(c, motion->theme_color(c));
    tips.add_theme_font_size_override("font_size", motion->theme_font_size("font_size"));
    for (const char* s : {"normal", "hover", "pressed"}) tips.add_theme_stylebox_override(s, motion->theme_stylebox(s));
    tips.set_custom_minimum_size(motion->custom_minimum_size());
    tips.set_tooltip_text(
        "One-time hints the first time you meet a button or a rule. Turn off if you already know the game.");
    // The heading, language row, effects hint and glow toggle come before the motion toggle, which
    // puts it at index 4 and the tips at 5. build_display_buttons runs later, so its buttons land
    // below.
    display.move_child(tips, motion->index_in_parent() + 1);
    tips.set_pressed(settings_->show_tips, false);
    tips.toggled.connect([this](bool on) { settings_->set_show_tips(on); }, this);

    build_links();
    build_display_buttons();
    field_guide_style::plank_button(*back, 28);
    build_replay_button();
    add_child<EscapeBack>().back = [this] { request_back(); };
    fill_languages();
    // The setters are lambdas without captures because VolumeSetter is a plain function pointer.
    // One that captured anything would not convert to it.
    build_volume("MasterVolume", settings_->master_volume,
                 [](SettingsManager& s, double v) { s.set_master_volume(v); });
    build_volume("MusicVolume", settings_->music_volume, [](SettingsManager& s, double v) { s.set_music_volume(v); });
    build_volume("SFXVolume", settings_->sfx_volume, [](SettingsManager& s, double v) { s.set_sfx_volume(v); });
    fantasy_ui::polish_headings(*this);
}

// Appends to the row that already holds the feedback button, giving the order feedback, sound,
// image, terms and, when there is an update to remove, the removal button.
void SettingsScreen::build_links() {
    auto* feedback = get_node_as<engine::Button>(fmt::format("{}LibraryLinks/FeedbackButton", MAIN));
    auto& links = dynamic_cast<engine::Control&>(*feedback->parent());
    auto& sound = plank_like(links, "SOUND LIBRARY", "SoundLibraryButton", 20, 58);
    sound.pressed.connect([this] { open_sound_library(); }, this);
    auto& image = plank_like(links, "IMAGE LIBRARY", "ImageLibraryButton", 20, 58);
    image.pressed.connect([this] { open_image_library(); }, this);
    field_guide_style::plank_button(*feedback, 20);

    // The cast is unchecked and relies on make_button handing over an engine::Button. The row owns
    // the node from here on.
    auto& terms = static_cast<engine::Button&>(links.add_child_node(TermsOfUse::make_button(*this)));
    field_guide_style::plank_button(terms, 20);
    terms.set_custom_minimum_size({terms.custom_minimum_size().x, 58});

    const PatchLoader* patches = context().patches.get();
    const UpdateManager* updates = context().updates.get();
    // Either sign of an update is enough: a pack already applied, or a download that is ready but
    // not yet applied. With neither, or with both services absent, the button is not made.
    const bool mounted = patches && !patches->applied_version().empty();
    const bool waiting = updates && updates->state() == UpdateManager::State::READY;
    if (mounted || waiting) {
        auto& remove = plank_like(links, "REMOVE UPDATE", "RemoveUpdateButton", 20, 58);
        // Capturing the button by reference works because the handler hangs on that button's own
        // signal and the links row keeps the button.
        remove.pressed.connect(
            [this, &remove] {
                // The manager is fetched again at the press instead of being kept from build time.
                // If it is gone by then, the press counts as a failure.
                UpdateManager* manager = context().updates.get();
                // The caption says what happened: a pack that could not be deleted may
                // still be mounted at the next start.
                if (manager && manager->remove_update()) {
                    remove.set_text("RESTART TO FINISH");
                    // Success disables the button, so the removal cannot be asked for twice. After
                    // a failure it stays enabled and can be pressed again.
                    remove.set_disabled(true);
                } else {
                    remove.set_text("COULD NOT REMOVE");
                }
            },
            this);
    }
}

void SettingsScreen::build_display_buttons() {
    auto& display = dynamic_cast<engine::Control&>(*motion_toggle()->parent());
    const FrontPlatform* platform = context().platform.get();
    // The running platform's answer takes precedence, and the build's own features are the
    // fallback when there is no platform service.
    const bool pc = platform ? platform->os().features().pc : engine::BuildFeatures::from_build().pc;
    if (pc) {
        auto& video = plank_like(display, "VIDEO SETTINGS", "VideoButton", 24, 58);
        video.pressed.connect([this] { open_video_settings(); }, this);
    }
    auto& reset = plank_like(display, "RESET MENU LAYOUT", "ResetLayoutButton", 24, 58);
    reset.set_tooltip_text("Put every battle panel you moved or resized back where it started.");
    // One press is final for this visit: the caption confirms it and the button goes dead. A newly
    // built screen has a working button again.
    reset.pressed.connect(
        [this, &reset] {
            settings_->reset_panel_layouts();
            reset.set_text("MENUS PUT BACK");
            reset.set_disabled(true);
        },
        this);
}

// The replay is offered only when the settings fill the screen and were reached from the main
// menu. Over a battle, or with another screen to return to, the method adds nothing.
void SettingsScreen::build_replay_button() {
    const ScreenSwitcher* screens = context().screens.get();
    if (overlay_mode() || !screens || screens->return_of(screen_names::SETTINGS) != screen_names::MAIN_MENU) return;
    // This is a child of the screen itself, not of the main column, so it sits in the corner
    // without taking room in the layout.
    auto& replay = add_child<engine::Button>("REPLAY OPENING", "ReplayOpening");
    replay.set_auto_translate(engine::AutoTranslate::Disabled);
    field_guide_style::plank_button(replay, 24);
    // All four offsets count from the top right corner: -360 to -40 makes it 320 wide with a
    // margin of 40, and 40 to 98 makes it 58 high.
    replay.set_anchors_preset(engine::LayoutPreset::TopRight);
    replay.set_offset(engine::Side::Left, -360);
    replay.set_offset(engine::Side::Right, -40);
    replay.set_offset(engine::Side::Top, 40);
    replay.set_offset(engine::Side::Bottom, 98);
    replay.pressed.connect(
        [this] {
            if (ScreenSwitcher* switcher = context().screens.get())
                switcher->open(screen_names::MAIN_MENU, {.replay_intro = true});
        },
        this);
}

// CODES and NAMES are parallel tables. The loop runs over CODES and uses the same index in NAMES,
// so a language has to be added at the same position in both.
void SettingsScreen::fill_languages() {
    engine::OptionButton* picker = language_picker();
    // Language names are shown as the table writes them, whatever language is active, so both the
    // picker and its popup opt out of translation.
    picker->set_auto_translate(engine::AutoTranslate::Disabled);
    picker->set_text_overrun(engine::Overrun::Ellipsis);
    picker->popup().set_auto_translate(engine::AutoTranslate::Disabled);
    picker->popup().add_theme_font_size_override("font_size", 28);
    picker->popup().add_theme_constant_override("v_separation", 12);
    picker->popup().set_max_size({780, 600});
    for (std::size_t i = 0; i < settings_translations::CODES.size(); ++i)
        picker->add_item(std::string(settings_translations::NAMES[i]), static_cast<int>(i));
    const auto current = settings_translations::index_of(settings_->language);
    // Items are added in table order, so the table index is also the item index. A saved language
    // that is not in the table selects -1, which is no entry.
    picker->select(current ? static_cast<int>(*current) : -1);
    picker->item_selected.connect(
        [this, picker](int index) {
            const int id = picker->item_id(index);
            // The handler goes from the item index to the id given in add_item, which is the
            // position in CODES. The range check keeps an id outside the table from indexing it.
            if (id >= 0 && id < static_cast<int>(settings_translations::CODES.size()))
                settings_->set_language(std::string(settings_translations::CODES[static_cast<std::size_t>(id)]));
        },
        this);
}

// Shared by the three volume rows, which differ only in row name, starting value and setter. The
// row must be one that the layout made, since both lookups are used without a check.
void SettingsScreen::build_volume(std::string_view row, double value, VolumeSetter setter) {
    engine::HSlider* slider = volume_slider(row);
    engine::Label* label = volume_value(row);
    // Set without a signal, so opening the screen does not count as a change by the player.
    slider->set_value_no_signal(value);
    // Rounds down before printing, so 72.9 shows as 72%. The label pointer is captured by value
    // because the handler below keeps its own copy of this lambda after the method has returned.
    const auto show = [label](double v) { label->set_text(fmt::format("{}%", static_cast<int>(std::floor(v)))); };
    // Reads the value back from the slider instead of printing the argument, so the label agrees
    // with what the slider holds after its range and step.
    show(slider->value());
    slider->value_changed.connect(
        [this, setter, show](double v) {
            setter(*settings_, v);
            show(v);
        },
        this);
}

void SettingsScreen::on_feedback_pressed() {
    auto* feedback_button = button("FeedbackButton");
    if (overlay_mode()) {
        // Over a battle the battle is not left: the form opens beside the settings.
        auto form = std::make_unique<FeedbackScreen>(context());
        // Taken before the form is moved away. Moving the unique_ptr does not move the form
        // itself, so the reference still holds when the form was opened. Focus is given only on
        // success, because a form that was not taken over may already be destroyed.
        engine::Button& back = form->back_button();
        if (open_side_screen(std::move(form), *feedback_button, this)) back.grab_focus();
        return;
    }
    // Settings is named as the return screen, so the feedback screen knows where its own back
    // leads.
    if (ScreenSwitcher* screens = context().screens.get())
        screens->open(screen_names::FEEDBACK, {.return_to = std::string(screen_names::SETTINGS)});
}

// Ownership of the sub-screen passes to open_side_screen. If no button has the given name, the
// settings screen itself stands in as the opener.
void SettingsScreen::open_sub_screen(std::unique_ptr<engine::Control> screen, std::string_view opener_name) {
    engine::Button* opener = button(opener_name);
    open_side_screen(std::move(screen), opener ? static_cast<engine::Control&>(*opener) : *this, this);
}

void SettingsScreen::open_video_settings() {
    auto panel = std::make_unique<VideoSettings>(context());
    // Has to be set before the move below, which leaves panel empty. The panel only borrows the
    // slider, which stays owned by the settings layout.
    panel->slider_template = volume_slider("MasterVolume");
    open_sub_screen(std::move(panel), "VideoButton");
}

void SettingsScreen::open_sound_library() {
    open_sub_screen(std::make_unique<SoundLibrary>(context()), "SoundLibraryButton");
}

void SettingsScreen::open_image_library() {
    open_sub_screen(std::make_unique<ImageLibrary>(context()), "ImageLibraryButton");
}

}  // namespace game
