/*
 * Builds the title's picture and buttons, then drives their light effects and routes each press to
 * its screen. The constructor makes the art that needs no service; on_ready adds the terms button,
 * version, banner, music, intro and crow. After that process steps the glows and the launch flash
 * each frame, and feed_shader copies their state into the background's material. PLAY reaches
 * profile selection through a short timed flash, or at once when motion effects are off. Services
 * are fetched where they are used and tested for null, so the screen also stands up without them.
 */
#include "game/front/title_screen.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "engine/core/runtime_context.h"
#include "engine/render/material.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/front/cave_intro.h"
#include "game/front/profile_select.h"
#include "game/front/terms_of_use.h"
#include "game/front/title_background.h"
#include "game/front/title_crow.h"
#include "game/front/update_banner.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/music_manager.h"
#include "game/services/patch_loader.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "game/services/update_manager.h"

namespace game {

namespace {

// Where the painted PLAY banner and plaques lie in the 1920 x 1080 title picture; the
// shader's rectangles are the same.
constexpr engine::Rect2 PLAY_RECT = {{760, 610}, {400, 120}};
// The entries run in the order of PLAQUES and PLAQUE_CAPTIONS, because one index picks all three.
// The row is centred on the 1920 wide picture: 256 wide plaques with gaps of 28 run from 548 to
// 1372, whose middle is 960.
constexpr std::array<engine::Rect2, 3> PLAQUE_RECTS = {
    {{{548, 812}, {256, 104}}, {{832, 812}, {256, 104}}, {{1116, 812}, {256, 104}}}};
constexpr std::array<const char*, 3> PLAQUE_CAPTIONS = {"ACHIEVEMENTS", "PRIVACY", "SETTINGS"};
constexpr engine::Color CAPTION = palette::CREAM;
constexpr engine::Color CAPTION_HOVER = palette::GOLD_HOVER;
constexpr engine::Color CAPTION_OUTLINE = palette::INK;
constexpr engine::Color VERSION_TEXT = {0.957, 0.91, 0.824, 0.55};

// The offsets are counted from the preset's anchors, so a control held to the right or bottom edge
// takes negative ones. The preset is set first and the four offsets then give the rectangle.
void place(engine::Control& c, engine::LayoutPreset anchors, double left, double top, double right, double bottom) {
    c.set_anchors_preset(anchors);
    c.set_offset(engine::Side::Left, left);
    c.set_offset(engine::Side::Top, top);
    c.set_offset(engine::Side::Right, right);
    c.set_offset(engine::Side::Bottom, bottom);
}

// A caption over art: no face of its own, since the picture paints the button.
void caption_button(engine::Button& b, int font_size) {
    b.set_flat(true);
    b.add_theme_font_size_override("font_size", font_size);
    b.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    b.add_theme_color_override("font_color", CAPTION);
    b.add_theme_color_override("font_hover_color", CAPTION_HOVER);
    b.add_theme_color_override("font_pressed_color", CAPTION_HOVER);
    b.add_theme_color_override("font_focus_color", CAPTION_HOVER);
    b.add_theme_color_override("font_outline_color", CAPTION_OUTLINE);
    b.add_theme_constant_override("outline_size", 6);
    b.add_theme_stylebox_override("focus", field_guide_style::focus_ring());
    b.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

}  // namespace

// background_, play_ and plaques_ are set once this returns. terms_ stays null until on_ready, and
// banner_ stays null after it too when there is no update manager.
TitleScreen::TitleScreen(const ScreenContext& context)
    : engine::Control(NAME), Screen(*this, context, screen_names::MAIN_MENU) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    add_to_group(TITLE_SCREEN_GROUP);
    build_art();
}

void TitleScreen::build_art() {
    // What the title scene holds: the picture and the four buttons painted into it.
    background_ = &add_child<TitleBackground>();
    play_ = &add_child<engine::Button>("PLAY", "Play");
    caption_button(*play_, 64);
    play_->set_rect(PLAY_RECT);
    play_->pressed.connect([this] { on_play_pressed(); }, this);
    // The index ties together a plaque's node name, caption, rectangle, slot in plaques_ and,
    // later, its glow. The three handlers below rely on the same order: 0 achievements, 1 privacy,
    // 2 settings.
    for (std::size_t i = 0; i < PLAQUES.size(); ++i) {
        auto& plaque = add_child<engine::Button>(PLAQUE_CAPTIONS[i], PLAQUES[i]);
        caption_button(plaque, 28);
        plaque.set_rect(PLAQUE_RECTS[i]);
        plaques_[i] = &plaque;
    }
    plaques_[0]->pressed.connect([this] { on_achievements_pressed(); }, this);
    plaques_[1]->pressed.connect([this] { on_privacy_policy_pressed(); }, this);
    plaques_[2]->pressed.connect([this] { on_settings_pressed(); }, this);
}

void TitleScreen::on_ready() {
    engine::Control::on_ready();
    // The terms button, bottom right.
    // The shared terms button (its name, its parchment cue and its opening), in the scroll face.
    auto terms = TermsOfUse::make_button(*this);
    // The raw pointer is taken before the move, which leaves the local handle empty; the child
    // list owns the button from then on.
    terms_ = terms.get();
    add_child_node(std::move(terms));
    field_guide_style::art_button(*terms_, "scroll", 24);
    // With a margin of 36 this makes a button 250 wide and 78 high in the bottom right corner.
    place(*terms_, engine::LayoutPreset::BottomRight, -36 - 250, -36 - 78, -36, -36);

    // The version, the patch loader's all-clear and the update banner.
    add_version_and_banner();

    SettingsManager* settings = context().settings.get();
    // The menu music: the intro decides how the menu music comes in.
    const ScreenSwitcher* screens = context().screens.get();
    // The replay request counts only if the switcher names the main menu as the current screen, so
    // options that belong to another screen are not read as ours.
    const bool replay =
        screens && screens->current_name() == screen_names::MAIN_MENU && screens->opened_with().replay_intro;
    // Without settings there is no intro, not even for a replay, as nothing tells whether it was
    // completed. With the intro due, the music is started with a crossfade of 0 instead of
    // ZONE_CROSSFADE.
    const bool intro = settings && (!settings->cave_intro_completed || replay);
    if (MusicManager* music = context().music.get()) music->play_menu(intro ? 0.0 : MusicManager::ZONE_CROSSFADE);
    // The intro covers the title and puts its buttons to sleep until it ends.
    if (intro) {
        add_child<CaveIntro>(context());
        intro_started_ = true;
    }
    // The background: a material of this visit's own, and the crow.
    if (const engine::MaterialPtr& shared = background_->material()) {
        // feed_shader writes into this material every frame. A copy keeps those values out of the
        // shared one, so a later visit does not start with this visit's flash or glow. If the
        // clean plate can't be loaded, the copy keeps whatever it had for that entry.
        auto own = std::make_shared<engine::Material>(*shared);
        if (engine::TextureCache* pictures = engine::context_of(*this).textures)
            if (engine::TexturePtr plate = pictures->load(TitleBackground::CLEAN_PLATE))
                own->set("crow_clean_plate", plate);
        background_->set_material(std::move(own));
    }
    background_->add_child<TitleCrow>();

    // Glow and glints follow the pointer and the focus.
    hook_glow(*play_, play_glow_, false);
    // The glows are hooked up only here, after the buttons exist; the feed that follows gives the
    // new material its values before the first process call.
    for (std::size_t i = 0; i < plaques_.size(); ++i) hook_glow(*plaques_[i], plaque_glow_[i], true);
    feed_shader();
}

// Each half depends on its own service: without a patch loader the version label stays empty, and
// without an update manager no banner is made.
void TitleScreen::add_version_and_banner() {
    PatchLoader* patches = context().patches.get();
    auto& version = add_child<engine::Label>("", "VersionLabel");
    version.set_auto_translate(engine::AutoTranslate::Disabled);
    place(version, engine::LayoutPreset::BottomLeft, 36, -56, 36 + 600, -24);
    version.add_theme_font_size_override("font_size", 20);
    version.add_theme_color_override("font_color", VERSION_TEXT);
    if (patches) {
        std::string text = patches->effective_version();
        if (!patches->applied_version().empty()) text += "  ·  updated";
        version.set_text(std::move(text));
        // This start reached the title: a mounted update did not break it.
        patches->boot_succeeded();
    }
    if (UpdateManager* updates = context().updates.get()) {
        banner_ = &UpdateBanner::install(*this, *updates);
        // The rectangle is 420 by 78, the banner's minimum size, and ends 16 above the version
        // label, whose top is at -56.
        place(*banner_, engine::LayoutPreset::BottomLeft, 36, -150, 36 + 420, -72);
    }
}

// The handlers keep a reference to the glow, so it must stay at its address for as long as they
// are connected. The glows are plain members and a fixed array of this screen, which is also the
// owner passed to each connection. Focus only restarts the sweep here; whether it is still held is
// asked from the button each frame in process.
void TitleScreen::hook_glow(engine::BaseButton& button, ButtonGlow& glow, bool plaque) {
    button.mouse_entered.connect(
        [&glow] {
            glow.pointer_over = true;
            glow.restart_sweep();
        },
        this);
    button.mouse_exited.connect([&glow] { glow.pointer_over = false; }, this);
    button.focus_entered.connect([&glow] { glow.restart_sweep(); }, this);
    button.button_down.connect([&glow] { glow.held = true; }, this);
    button.button_up.connect([&glow] { glow.held = false; }, this);
    if (plaque)
        button.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

void TitleScreen::process(double dt) {
    const SettingsManager* settings = context().settings.get();
    const bool motion = !settings || settings->motion_effects_enabled;
    // With motion off the clock and the glows stand still and carry on from the same values when
    // it is turned on again.
    if (motion) {
        ambience_sec_ += dt;
        play_glow_.step(dt, play_glow_.pointer_over || play_->has_focus());
        for (std::size_t i = 0; i < plaques_.size(); ++i)
            plaque_glow_[i].step(dt, plaque_glow_[i].pointer_over || plaques_[i]->has_focus());
    }
    // This runs outside the motion test, so a launch already under way still reaches profile
    // selection if motion is turned off meanwhile.
    if (launching_) {
        launch_sec_ += dt;
        // The flash climbs to 1 over 0.09 s and falls back over 0.13 s: at 0.045 s it is 0.5, at
        // 0.155 s it is 0.5 again, and at 0.22 s the profiles open. One long frame may skip both
        // slopes; the max then keeps the flash from going below 0.
        if (launch_sec_ < LAUNCH_UP_SEC)
            flash_ = launch_sec_ / LAUNCH_UP_SEC;
        else
            flash_ = std::max(0.0, 1.0 - (launch_sec_ - LAUNCH_UP_SEC) / LAUNCH_DOWN_SEC);
        if (launch_sec_ >= LAUNCH_UP_SEC + LAUNCH_DOWN_SEC) {
            flash_ = 0;
            // Cleared before the screen change, so one press opens the profiles once.
            launching_ = false;
            open_profiles();
        }
    }
    feed_shader();
}

void TitleScreen::feed_shader() {
    const engine::MaterialPtr& m = background_ ? background_->material() : nullptr;
    if (!m) return;
    const SettingsManager* settings = context().settings.get();
    const bool motion = !settings || settings->motion_effects_enabled;
    // Sent ahead of the motion test, so a launch that outlives the setting still fades out on the
    // picture.
    m->set("launch_flash", flash_);
    if (!motion) {
        m->set("sweep_progress", ButtonGlow::PARKED);
        m->set("plaque_sweep", engine::Vec3{2, 2, 2});
        m->set("hover_amount", 0.0);
        m->set("press_amount", 0.0);
        return;
    }
    m->set("ambience_time", ambience_sec_);
    m->set("hover_amount", play_glow_.hover());
    m->set("press_amount", play_glow_.press());
    m->set("sweep_progress", play_glow_.sweep());
    // The x, y and z of these vectors are the plaques in PLAQUES order.
    m->set("plaque_hover", engine::Vec3{plaque_glow_[0].hover(), plaque_glow_[1].hover(), plaque_glow_[2].hover()});
    m->set("plaque_press", engine::Vec3{plaque_glow_[0].press(), plaque_glow_[1].press(), plaque_glow_[2].press()});
    m->set("plaque_sweep", engine::Vec3{plaque_glow_[0].sweep(), plaque_glow_[1].sweep(), plaque_glow_[2].sweep()});
}

// With motion effects on, a press only starts the timer and process opens the profiles when it
// runs out.
void TitleScreen::on_play_pressed() {
    const SettingsManager* settings = context().settings.get();
    if (settings && !settings->motion_effects_enabled) {
        open_profiles();
        return;
    }
    // A second press during the flash is dropped; otherwise it would set the timer back to 0 and
    // delay the change.
    if (launching_) return;
    launching_ = true;
    launch_sec_ = 0;
    play_glow_.held = false;
}

void TitleScreen::open_profiles() {
    if (ScreenSwitcher* screens = context().screens.get()) screens->change_to<ProfileSelect>(context());
}

void TitleScreen::on_settings_pressed() {
    if (ScreenSwitcher* screens = context().screens.get())
        screens->open(screen_names::SETTINGS, {.return_to = std::string(screen_names::MAIN_MENU)});
}

void TitleScreen::on_privacy_policy_pressed() {
    if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(screen_names::PRIVACY_POLICY);
}

void TitleScreen::on_achievements_pressed() {
    // return_to names the title as the screen to go back to, as it does for the settings.
    if (ScreenSwitcher* screens = context().screens.get())
        screens->open(screen_names::ACHIEVEMENTS,
                      {.return_to = std::string(screen_names::MAIN_MENU), .catalogue_only = true});
}

void TitleScreen::on_back() {
    if (engine::SceneTree* t = tree()) t->quit();
}

}  // namespace game
