/*
 * Shows a stage's briefing over the battle and holds the game paused until it closes. setup fills
 * the texts, entering the tree takes the pause and builds the view, and show_page loads one page
 * whose text process then reveals at a steady pace. Keys and buttons meet in advance and dismiss.
 * closing_ is the shared guard: once set, typing, keys and further closing do nothing. The pause
 * is given back on dismissal or, failing that, on leaving the tree.
 */
#include "game/battle/stage_dialogue.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/content.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/text_measure.h"
#include "game/battle/briefing_speakers.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/music_manager.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

// Everything inside Content is placed in these units; layout scales the whole to the real screen.
constexpr engine::Vec2 DESIGN{1920.0, 1080.0};
// The portrait: 1000 design pixels tall, centred on x = 330, standing 40 px below the
// screen's bottom edge so the figure is cut by it.
constexpr double PORTRAIT_HEIGHT = 1000.0;
constexpr double PORTRAIT_CENTRE_X = 330.0;
constexpr double PORTRAIT_SINK = 40.0;
// The aspect of the portrait art, used for the empty box when the picture is missing.
constexpr engine::Vec2 PORTRAIT_ART{620.0, 930.0};
constexpr engine::Rect2 PANEL{580.0, 558.0, 1270.0, 452.0};
// The panel's margins of 26 leave 1218 by 400. This box, the button row and four gaps of 6 take
// 254 of the height, which leaves 146 for name, role and tip.
constexpr engine::Vec2 BODY_BOX{1178.0, 166.0};
constexpr double BUTTON_ROW_HEIGHT = 64.0;

const engine::Color PANEL_FILL = palette::DIALOGUE_FACE;
const engine::Color PANEL_RIM = palette::DIALOGUE_RIM;
const engine::Color CREAM = palette::CREAM;
const engine::Color ROLE = palette::DIALOGUE_ROLE;
const engine::Color TIP = palette::HUD_GOLD;

engine::Label& text_label(engine::Node& parent, const char* name, int size, engine::Color color) {
    auto& label = parent.add_child<engine::Label>("", name);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    // Labels let the mouse through, so the panel beneath them receives it.
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    return label;
}

}  // namespace

StageDialogue::StageDialogue() : engine::Node(NODE_NAME) {
    // The briefing pauses the tree itself, so without this mode it would stop its own typing.
    set_process_mode(engine::ProcessMode::Always);
    // The typing keeps real time: the same pace at every battle speed, and it runs while the game is paused.
    set_real_time(true);
    // Stage 0 gives the fields a first filling; call setup again with the real stage before adding
    // the node.
    setup(0);
}

StageDialogue::~StageDialogue() = default;

// Has to run before the node enters the tree. The labels, font size and portrait are read once
// while the view is built, so a later call would change the pages but not the speaker on screen.
void StageDialogue::setup(int stage) {
    pages = briefing_pages(stage);
    const briefing_speakers::Speaker& speaker = briefing_speakers::speaker_for_stage(stage);
    speaker_name = speaker.name;
    role_line = speaker.role_line;
    portrait = briefing_speakers::portrait_path(speaker.id);
    last_button = speaker.last_button;
    body_font_size = speaker.body_font_size;
}

// An index outside the pages has length 0 and so counts as typed.
bool StageDialogue::page_typed() const { return typed_ >= static_cast<double>(page_length()); }

int StageDialogue::page_length() const {
    if (page_index < 0 || page_index >= static_cast<int>(pages.size())) return 0;
    // Counted in characters, not bytes, to match set_visible_characters; a byte count would keep
    // the page untyped after its last accented letter is shown.
    return static_cast<int>(engine::utf8::length(pages[static_cast<std::size_t>(page_index)].text));
}

void StageDialogue::on_enter_tree() {
    engine::Node::on_enter_tree();
    // Entering a tree a second time neither builds a second view nor takes another hold.
    if (entered_) return;
    entered_ = true;
    set_name(NODE_NAME);
    engine::SceneTree* t = tree();
    // Nothing to say, or someone else holds the pause: go without having shown, pausing nothing.
    if (pages.empty() || !t || t->paused()) {
        // Marked closed so that a later advance or dismiss does nothing. The dismissed signal is
        // not sent on this path, so a listener must not count on it.
        closing_ = true;
        queue_free();
        return;
    }
    // Taken only after the paused() test above, which would otherwise see this very hold.
    hold_ = t->hold_pause();
    show();
}

void StageDialogue::on_exit_tree() {
    // Leaving in any other way than dismiss (the battle itself leaves) still gives the pause back.
    if (voice_) voice_->stop();
    release_pause();
    engine::Node::on_exit_tree();
}

// A normal close comes through here twice, first from dismiss and then from on_exit_tree when the
// queued deletion removes the node.
void StageDialogue::release_pause() { hold_.release(); }

// The order matters: layout and show_page work on the controls that build_view creates, and layout
// needs the portrait's size from there.
void StageDialogue::show() {
    build_view();
    layout();
    page_index = 0;
    show_page();
    // With focus here, Continue is the starting point for moving among the buttons.
    if (continue_) continue_->grab_focus();
    if (auto* router = find_service<engine::InputRouter>(*this)) {
        // Ahead of the controls and the battle's shortcuts: a focused button must not take Space or Enter,
        // and the battle's Esc must not see a press meant for the briefing.
        router->add_early_handler(*this, LAYER, [this](engine::InputEvent& ev) {
            const auto* key = ev.as<engine::KeyEvent>();
            return key && handle_key(*key);
        });
    }
    if (motion_effects_on()) {
        content_->set_modulate(content_->modulate().with_alpha(0.0));
        auto& tween = create_tween();
        // The tree is paused and battle speed may differ, so the tween ignores both; otherwise the
        // content could stay at alpha 0. The shade lies outside the content and is dark from the
        // start.
        tween.set_ignore_time_scale(true).set_pause_mode(engine::TweenPauseMode::Process);
        engine::Control* content = content_;
        tween.tween_method<double>(
            content, [content](double a) { content->set_modulate(content->modulate().with_alpha(a)); }, 0.0, 1.0,
            FADE_IN_SEC);
    }
}

void StageDialogue::build_view() {
    auto& layer = add_child<engine::CanvasLayer>(LAYER, "Layer");
    layer_ = &layer;
    auto& shade = layer.add_child<engine::ColorRect>(engine::Color(0, 0, 0, SHADE_OPACITY), "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // Nothing in the battle below can be clicked while the briefing is open.
    shade.set_mouse_filter(engine::MouseFilter::Stop);
    shade_ = &shade;

    auto& content = layer.add_child<engine::Control>("Content");
    content.set_mouse_filter(engine::MouseFilter::Ignore);
    // Fixed at the design size, unlike the shade, which fills the real screen; this keeps the
    // dimming whole when the content is letterboxed.
    content.set_size(DESIGN);
    content_ = &content;

    auto& figure = content.add_child<engine::TextureRect>("Portrait");
    figure.set_mouse_filter(engine::MouseFilter::Ignore);
    figure.set_ignore_texture_size(true);
    figure.set_stretch_mode(engine::TextureStretch::Scale);
    const engine::RuntimeContext& context = engine::context_of(*this);
    // The fallback gives way only to a picture that loads with a height above 0, since the height
    // divides below. With 620 by 930 the box is 1000 * 620 / 930, about 667 wide and 1000 tall.
    engine::Vec2 art = PORTRAIT_ART;
    if (context.textures && context.textures->exists(portrait)) {
        if (const engine::TexturePtr picture = context.textures->load(portrait); picture && picture->height() > 0) {
            art = {static_cast<double>(picture->width()), static_cast<double>(picture->height())};
            figure.set_texture(portrait, art);
        }
    }
    // A missing picture leaves an empty box of the art's aspect.
    figure.set_custom_minimum_size({PORTRAIT_HEIGHT * art.x / art.y, PORTRAIT_HEIGHT});
    portrait_rect_ = &figure;

    build_panel(content);

    auto& voice = add_child<engine::AudioPlayer>("Voice");
    voice.set_bus("SFX");
    // The voice must sound while the tree is paused.
    voice.set_process_mode(engine::ProcessMode::Always);
    voice_ = &voice;
}

// Controls are added in reading order, since the column and row place them in that order. Pointers
// are kept only for those that change later; the name and role line stay as built.
void StageDialogue::build_panel(engine::Control& content) {
    auto& panel = content.add_child<engine::PanelContainer>("Panel");
    panel.set_position(PANEL.position);
    panel.set_size(PANEL.size);
    panel.set_custom_minimum_size(PANEL.size);
    auto face = field_guide_style::box(PANEL_FILL, PANEL_RIM, 3, 12);
    face->set_content_margin_all(26);
    face->shadow_color = {0, 0, 0, 0.5};
    face->shadow_size = 14;
    panel.add_theme_stylebox_override("panel", face);
    panel.set_mouse_filter(engine::MouseFilter::Stop);

    auto& column = panel.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 6);

    auto& name = column.add_child<engine::Label>(speaker_name, "SpeakerName");
    fantasy_ui::heading(name, 42);
    name.set_mouse_filter(engine::MouseFilter::Ignore);
    text_label(column, "RoleLine", 20, ROLE).set_text(role_line);

    auto& body = text_label(column, "Body", body_font_size, CREAM);
    body.set_autowrap(engine::Autowrap::Word);
    body.set_custom_minimum_size(BODY_BOX);
    body.set_clip_contents(true);
    body_ = &body;

    auto& tip = text_label(column, "Tip", 23, TIP);
    // The tip takes the spare height, which keeps the button row at the panel's foot even on a
    // page with an empty tip.
    tip.set_v_size_flags(engine::size_flags::EXPAND_FILL);
    tip.set_vertical_alignment(engine::VAlign::Bottom);
    tip_ = &tip;

    auto& row = column.add_child<engine::HBoxContainer>("ButtonRow");
    row.set_custom_minimum_size({0, BUTTON_ROW_HEIGHT});
    row.add_theme_constant_override("separation", 14);
    auto& counter = text_label(row, "PageCounter", 24, ROLE);
    counter.set_vertical_alignment(engine::VAlign::Center);
    // The counter takes the spare width and pushes the buttons to the right: they need 670 plus
    // three gaps of 14, so 506 of 1218 remain for it.
    counter.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    counter_ = &counter;

    auto make_button = [&row](const char* text, const char* node_name, double width) -> engine::Button& {
        auto& b = row.add_child<engine::Button>(text, node_name);
        field_guide_style::button(b, 24);
        b.set_custom_minimum_size({width, BUTTON_ROW_HEIGHT});
        return b;
    };
    voice_button_ = &make_button(muted ? "Voice: Off" : "Voice: On", "VoiceButton", 190);
    voice_button_->pressed.connect([this] { toggle_voice(); }, this);
    skip_ = &make_button("Skip", "SkipButton", 150);
    skip_->pressed.connect([this] { dismiss(); }, this);
    continue_ = &make_button(CONTINUE_TEXT, "ContinueButton", 330);
    continue_->pressed.connect([this] { advance(); }, this);
}

// Fits the design area into the screen at one scale and centres it. At 1920 by 1200 fit is 1 and
// the offset is (0, 60).
void StageDialogue::layout() {
    if (!content_) return;
    const engine::Gui* gui = content_->gui();
    // Before the viewport has a size, the design size stands in, which also keeps fit above 0.
    const engine::Vec2 screen = gui && gui->viewport_size().x > 0 ? gui->viewport_size() : DESIGN;
    laid_out_for_ = screen;
    const double fit = std::min(screen.x / DESIGN.x, screen.y / DESIGN.y);
    const engine::Vec2 offset{(screen.x - DESIGN.x * fit) / 2.0, (screen.y - DESIGN.y * fit) / 2.0};
    content_->set_scale({fit, fit});
    content_->set_position(offset);
    // The figure stands on the real screen's bottom edge, also when the content is letterboxed.
    const engine::Vec2 size = portrait_rect_->custom_minimum_size();
    // The screen's bottom edge in content units: at 1920 by 1200 it is 1140, so a portrait 1000
    // tall gets y = 1140 + 40 - 1000 = 180.
    const double screen_bottom = (screen.y - offset.y) / fit;
    portrait_rect_->set_size(size);
    portrait_rect_->set_position({PORTRAIT_CENTRE_X - size.x / 2.0, screen_bottom + PORTRAIT_SINK - size.y});
}

// Starts the page at page_index from its first character; an index out of range leaves the view as
// it was.
void StageDialogue::show_page() {
    if (page_index < 0 || page_index >= static_cast<int>(pages.size())) return;
    const DialoguePage& page = pages[static_cast<std::size_t>(page_index)];
    typed_ = 0.0;
    if (body_) {
        // The whole text is set at once and only the visible count grows in process. The tip below
        // is shown in full straight away.
        body_->set_text(page.text);
        body_->set_visible_characters(0);
    }
    if (tip_) tip_->set_text(page.tip);
    const int count = static_cast<int>(pages.size());
    if (counter_) counter_->set_text(std::to_string(page_index + 1) + " / " + std::to_string(count));
    // Of three pages, index 1 shows "2 / 3" with the usual button text and index 2 shows the
    // speaker's closing words.
    if (continue_) continue_->set_text(page_index + 1 >= count ? last_button : CONTINUE_TEXT);
    // The voice button stands only on a page that has a voice to turn on or off.
    std::optional<engine::AudioStream> clip = current_clip();
    if (voice_button_) voice_button_->set_visible(clip.has_value());
    play_voice(std::move(clip));
}

void StageDialogue::process(double dt_sec) {
    if (!content_) return;
    // Checked before the typing test, so a resized window is followed even when the page is fully
    // typed.
    if (engine::Gui* gui = content_->gui(); gui && gui->viewport_size() != laid_out_for_) layout();
    if (closing_ || page_typed()) return;
    // The fraction is kept between frames, so the pace does not depend on frame rate: 12.7 shows
    // 12 characters. The cap lets page_typed become true exactly at the end.
    typed_ = std::min(typed_ + dt_sec * CHARS_PER_SEC, static_cast<double>(page_length()));
    if (body_) body_->set_visible_characters(static_cast<int>(std::floor(typed_)));
}

// One press does one thing: finish the typing, turn the page or close. Three pages take three
// presses if each is left to type out, and at most six otherwise. Finishing the text early does
// not stop the voice.
void StageDialogue::advance() {
    if (closing_) return;
    if (!page_typed()) {
        typed_ = static_cast<double>(page_length());
        if (body_) body_->set_visible_characters(page_length());
        return;
    }
    if (page_index + 1 < static_cast<int>(pages.size())) {
        ++page_index;
        show_page();
        return;
    }
    dismiss();
}

// Closes from whatever page is open. closing_ is set first so that a call made by a listener
// returns at once, and the signal goes out last, when the voice is stopped and the hold released.
void StageDialogue::dismiss() {
    if (closing_) return;
    closing_ = true;
    if (voice_) voice_->stop();
    release_pause();
    queue_free();
    dismissed.emit();
}

void StageDialogue::toggle_voice() {
    muted = !muted;
    if (voice_button_) voice_button_->set_text(muted ? "Voice: Off" : "Voice: On");
    if (voice_) voice_->stop();
    // Turning the voice on plays the current page's clip from its start; the typing is not
    // affected.
    if (!muted) play_voice(current_clip());
}

std::optional<engine::AudioStream> StageDialogue::current_clip() const {
    if (page_index < 0 || page_index >= static_cast<int>(pages.size())) return std::nullopt;
    return find_voice(pages[static_cast<std::size_t>(page_index)].voice);
}

// Takes the clip by value so it can be moved into the player. It stops the old clip before any
// test, so a muted or voiceless page also silences the one before it.
void StageDialogue::play_voice(std::optional<engine::AudioStream> clip) {
    if (!voice_) return;
    voice_->stop();
    if (muted || !clip) return;
    voice_->set_stream(std::move(*clip));
    // The player is prepared after it has its stream and before it plays; without a music manager
    // the clip plays unprepared.
    if (auto* music = find_service<MusicManager>(*this)) music->prepare_voice(*voice_);
    voice_->play();
}

std::optional<engine::AudioStream> StageDialogue::find_voice(std::string_view clip) const {
    if (clip.empty()) return std::nullopt;
    // A set source replaces the content entirely: when it finds nothing, the content is not tried.
    if (voice_source_) return voice_source_(clip);
    const engine::Content* content = engine::context_of(*this).content;
    // A clip that is absent gives silence without a warning; only one that exists but cannot be
    // read is logged.
    if (!content || !content->exists(clip)) return std::nullopt;
    std::optional<engine::AudioStream> stream = engine::AudioStream::from_content(*content, clip);
    if (!stream) spdlog::warn("StageDialogue: the voice clip {} could not be read; the page stays silent", clip);
    return stream;
}

// True means the key is taken and goes no further. Releases, other keys and anything pressed after
// closing are passed on.
bool StageDialogue::handle_key(const engine::KeyEvent& key) {
    if (!key.pressed || closing_) return false;
    const bool escape = key.keycode == SDLK_ESCAPE;
    const bool go_on = key.keycode == SDLK_SPACE || key.keycode == SDLK_RETURN || key.keycode == SDLK_KP_ENTER;
    if (!escape && !go_on) return false;
    // A held key acts once: its repeats are taken and do nothing.
    if (key.echo) return true;
    if (escape)
        dismiss();
    else
        advance();
    return true;
}

bool StageDialogue::motion_effects_on() const {
    const auto* settings = find_service<SettingsManager>(*this);
    // Without a settings service the effects count as on.
    return !settings || settings->motion_effects_enabled;
}

}  // namespace game
