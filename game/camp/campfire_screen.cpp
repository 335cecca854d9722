/*
 * Builds the campfire scene once, in a fixed 1920 by 1080 space that layout() scales to the
 * window, and then animates it frame by frame. The companions met so far are seated as groups of
 * shadow, figure, button and captions, recorded in seated_. Pressing a figure opens the
 * conversation, which is built last so that it lies over the scene. refresh_guests and
 * refresh_footer reread the player's progress, while process() works from the flags they leave
 * behind and from the settings.
 */
#include "game/camp/campfire_screen.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/runtime_context.h"
#include "engine/render/particles.h"
#include "engine/render/radial_gradient_texture.h"
#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/camp/campfire_conversation.h"
#include "game/camp/campfire_data.h"
#include "game/camp/campfire_jukebox.h"
#include "game/camp/campfire_looks.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

using campfire::DESIGN;
using campfire::FIGURE_HEIGHT;
using campfire::FIRE;
using engine::Color;
using engine::Vec2;

// These positions and sizes are in design space. The jukebox is 420 wide and so ends at x 468, and
// the centred footer starts at (1920 - 960) / 2 = 480, which leaves 12 between them; widening
// either one makes them overlap.
constexpr double HEADER_HEIGHT = 265;
constexpr Vec2 BACK_POSITION{1580, 48};
constexpr Vec2 BACK_SIZE{276, 64};
constexpr Vec2 FOOTER_SIZE{960, 52};
constexpr double FOOTER_TOP = 1011;
constexpr Vec2 JUKEBOX_POSITION{48, 926};
constexpr Vec2 GLOW_SIZE{700, 480};
constexpr const char* INTRO_TIP = "Tap a guide to talk. Ask a favour before a hard march.";

// Null when the context has no texture cache, so callers must be ready to go without a picture.
engine::TexturePtr load_picture(const engine::Node& node, std::string_view path) {
    engine::TextureCache* cache = engine::context_of(node).textures;
    return cache ? cache->load(path) : nullptr;
}

// A dark figure sitting on a log, drawn when a companion's own picture is missing, so the
// companion can still be found and clicked.
engine::TexturePtr placeholder_silhouette() {
    // The drawing is 248 by 400, so a silhouette is 0.62 times as wide as it is high.
    static const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="248" height="400" viewBox="0 0 248 400">)"
        R"(<ellipse cx="124" cy="84" rx="44" ry="50" fill="#1a1e24"/>)"
        R"(<path d="M52 170 Q124 118 196 170 L214 330 L34 330 Z" fill="#1a1e24"/>)"
        R"(<rect x="14" y="330" width="220" height="54" rx="22" fill="#2a2118"/></svg>)";
    auto image = engine::load_svg_from_memory(svg);
    // Null if the drawing cannot be turned into an image; seat() then sizes the group from
    // PLACEHOLDER_ASPECT, which keeps the companion clickable.
    return image ? std::make_shared<engine::Texture>(std::move(*image), "campfire_placeholder") : nullptr;
}

// A box that draws nothing in any state, for the talk buttons laid over the figures.
void invisible_looks(engine::Button& b) {
    // One empty box serves all six states, as there is nothing in it to tell them apart. The focus
    // state is blanked too, so keyboard focus has to show through the highlight and caption that
    // process() sets.
    auto empty = std::make_shared<engine::StyleBoxEmpty>();
    for (const char* state : {"normal", "hover", "pressed", "focus", "disabled", "hover_pressed"})
        b.add_theme_stylebox_override(state, empty);
    b.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

engine::Label& add_label(engine::Control& parent, const char* name, const std::string& text, int size,
                         Color color = campfire::TEXT) {
    auto& label = parent.add_child<engine::Label>(text, name);
    campfire::label_look(label, size, color);
    return label;
}

}  // namespace

CampfireScreen::CampfireScreen(const ScreenContext& context, Sources sources)
    : engine::Control(std::string(NAME)), Screen(*this, context), sources_(std::move(sources)) {
    set_anchors_preset(engine::LayoutPreset::FullRect);
}

CampfireScreen::~CampfireScreen() = default;

LevelManager* CampfireScreen::levels() const { return context().levels.get(); }

// Guards against a second build if the node becomes ready again: the children and the entries in
// seated_ would otherwise be doubled.
void CampfireScreen::on_ready() {
    if (!built_) build();
}

void CampfireScreen::build() {
    built_ = true;
    add_child<engine::ColorRect>(BACKING, "Backing").set_anchors_preset(engine::LayoutPreset::FullRect);
    // Everything laid out in design coordinates hangs below this node, so layout() has to scale
    // and move just this one. The backing stays outside it and fills the window, including the
    // margins beside the scaled scene.
    world_ = &add_child<engine::Control>("World");
    world_->set_size(DESIGN);
    world_->set_mouse_filter(engine::MouseFilter::Ignore);

    auto& backdrop = world_->add_child<engine::Sprite>("Backdrop");
    backdrop.set_centered(false);
    if (auto picture = load_picture(*this, BACKDROP)) {
        backdrop.set_texture(picture);
        const Vec2 size = picture->size();
        // Stretches the picture over the whole design area whatever its own size: one of 960 by
        // 540 gets a scale of 2 both ways. An empty size is skipped, as it would divide by zero.
        if (size.x > 0 && size.y > 0) backdrop.set_scale({DESIGN.x / size.x, DESIGN.y / size.y});
    } else {
        spdlog::warn("Campfire: the backdrop {} is missing; the night stays dark.", BACKDROP);
    }
    backdrop.set_material(engine::material_for(*this, AMBIENCE_SHADER));

    build_fire();

    const LevelManager* progress = levels();
    // One seen briefing among a companion's stages is enough, so Rowan counts as met after any of
    // stages 1 to 5. Without progress nobody is met and the seats stay empty.
    auto met = [progress](const campfire::Guest& g) {
        if (!progress) return false;
        return std::any_of(g.stages.begin(), g.stages.end(),
                           [progress](int stage) { return progress->has_seen_stage_tutorial(stage); });
    };
    // Placements arrive back row first and must be added in that order, so that nearer figures
    // cover farther ones. The fire is added before them and the header, footer and panels after
    // them for the same reason.
    for (const campfire::Placement& place : campfire::seat_guests(met)) seat(place);

    build_header();

    auto& footer_panel = world_->add_child<engine::PanelContainer>("Footer");
    footer_panel.add_theme_stylebox_override("panel",
                                             field_guide_style::box(campfire::GLASS, campfire::GLASS_RIM, 1, 16));
    footer_panel.set_rect({{(DESIGN.x - FOOTER_SIZE.x) / 2, FOOTER_TOP}, FOOTER_SIZE});
    footer_panel.set_mouse_filter(engine::MouseFilter::Ignore);
    footer_ = &add_label(footer_panel, "FooterText", "", 23, campfire::FOOTER);
    footer_->set_horizontal_alignment(engine::HAlign::Center);
    footer_->set_vertical_alignment(engine::VAlign::Center);
    // Has to wait until the guests are seated, because the line counts the entries in seated_.
    refresh_footer();

    jukebox_ = &world_->add_child<CampfireJukebox>(context().music.get());
    jukebox_->set_position(JUKEBOX_POSITION);

    CampfireConversation::Hooks hooks;
    hooks.briefing_pages = sources_.briefing_pages;
    hooks.tide_now = sources_.tide_now;
    // Added last to the world, so that it covers the figures, the footer and the jukebox.
    conversation_ = &world_->add_child<CampfireConversation>(*this, std::move(hooks));

    add_child<EscapeBack>().back = [this] { request_back(); };
    resized.connect([this] { layout(); }, this);
    // Called once directly, because the screen may already have its size and the resize signal
    // would then not come.
    layout();
    back_->grab_focus();

    // With nobody seated there is no button for the tip to point at. The first entry belongs to
    // the farthest row: with three guests met, it is the third, whose seat at y 845 sorts before
    // the two at 925.
    if (!seated_.empty())
        if (TutorialManager* tips = context().tutorials.get())
            tips->tip_later("campfire_intro", TipTarget::control(*seated_.front().button), INTRO_TIP);
}

void CampfireScreen::build_fire() {
    engine::RadialGradientParams glow_params;
    glow_params.width_px = 256;
    glow_params.height_px = 256;
    // Both ends have the same colour and differ in alpha alone, so the glow fades out without
    // changing its tint.
    glow_params.gradient = engine::Gradient{{{0.0, Color{1.0, 0.46, 0.12, 0.18}}, {1.0, Color{1.0, 0.46, 0.12, 0.0}}}};
    glow_ = &world_->add_child<engine::Sprite>("FireGlow");
    glow_->set_texture(engine::make_radial_gradient_texture(glow_params));
    glow_->set_position(FIRE);
    // The round 256 pixel texture becomes an ellipse of 700 by 480, with scales of about 2.73 and
    // 1.88.
    glow_->set_scale({GLOW_SIZE.x / 256.0, GLOW_SIZE.y / 256.0});
    glow_->set_blend_mode(engine::BlendMode::Add);

    embers_ = &world_->add_child<engine::Particles>("Embers");
    engine::Particles& e = *embers_;
    e.set_position(FIRE);
    e.amount = 34;
    e.lifetime_sec = 4.0;
    e.shape = engine::Particles::Shape::Box;
    e.box_extents = {46, 10};
    // Negative y is up. The gravity points up as well, so embers keep gaining lift as they rise,
    // with a slight drift to the right.
    e.direction = {0, -1};
    e.spread_deg = 28;
    e.gravity = {8, -14};
    e.initial_velocity = {25, 64};
    e.scale = {1.2, 2.8};
    e.quad_size_px = 2.0;
    // An ember fades in over the first fifth of its life, 0.8 of its 4 seconds, and then dims and
    // reddens until it is clear, so none pops in or out.
    e.color_ramp =
        engine::Gradient{{{0.0, campfire::EMBER_BORN}, {0.2, campfire::EMBER}, {1.0, campfire::EMBER_DYING}}};
    e.blend = engine::BlendMode::Add;
}

void CampfireScreen::build_header() {
    auto& veil = world_->add_child<engine::GradientRect>(true, campfire::VEIL, campfire::VEIL_CLEAR, "HeaderVeil");
    veil.set_rect({{0, 0}, {DESIGN.x, HEADER_HEIGHT}});
    veil.set_mouse_filter(engine::MouseFilter::Ignore);

    // The label spans the full design width, so centring its text also centres it on the screen.
    auto centred = [this](const char* name, const std::string& text, int size, double y, double height,
                          Color color = campfire::TEXT) -> engine::Label& {
        engine::Label& label = add_label(*world_, name, text, size, color);
        label.set_rect({{0, y}, {DESIGN.x, height}});
        label.set_horizontal_alignment(engine::HAlign::Center);
        return label;
    };
    centred("Kicker", "B E T W E E N   T H E   M A R C H E S", 20, 48, 28, campfire::KICKER);
    engine::Label& title = centred("Title", "The Campfire", 64, 76, 84);
    fantasy_ui::heading(title, 64);
    centred("Tagline", "A little warmth. A familiar voice.", 26, 162, 36);

    back_ = &world_->add_child<engine::Button>("Return to map  →", "BackButton");
    campfire::button_look(*back_, 24);
    back_->set_rect({BACK_POSITION, BACK_SIZE});
    back_->pressed.connect([this] { request_back(); }, this);
}

// Builds one companion's group in coordinates relative to the group's top left corner, then files
// it in seated_ and connects the button. The shadow is added before the figure so that it lies
// beneath it.
void CampfireScreen::seat(const campfire::Placement& place) {
    const campfire::Guest& guest = *place.guest;
    const double scale = place.seat.scale;
    engine::TexturePtr picture = load_picture(*this, std::string(SEATED_DIR) + std::string(guest.art));
    if (!picture) {
        spdlog::warn("Campfire: the seated figure of {} is missing; drawing a silhouette in its place.", guest.art);
        picture = placeholder_silhouette();
    }
    const Vec2 picture_size = picture ? picture->size() : Vec2{PLACEHOLDER_ASPECT * FIGURE_HEIGHT, FIGURE_HEIGHT};
    // The seat fixes the height and the picture's proportions give the width. At scale 0.9 the
    // height is 328.5, and a silhouette of 248 by 400 comes out about 203.7 wide. A picture
    // without height falls back to the fixed aspect instead of dividing by zero.
    const double height = FIGURE_HEIGHT * scale;
    const double width = picture_size.y > 0 ? height * picture_size.x / picture_size.y : height * PLACEHOLDER_ASPECT;

    Seated entry;
    entry.place = place;
    entry.warmth = campfire::seat_warmth(place.seat);

    auto& group = world_->add_child<engine::Control>(campfire::group_name(guest.art));
    // The foot is the bottom centre, so the corner lies half a width to the left and a full height
    // up: on the first seat the top is at 925 - 365 = 560.
    group.set_rect({{place.seat.foot.x - width / 2, place.seat.foot.y - height}, {width, height}});
    group.set_mouse_filter(engine::MouseFilter::Ignore);
    entry.group = &group;

    engine::RadialGradientParams shadow_params;
    shadow_params.gradient =
        engine::Gradient{{{0.0, Color{0.015, 0.012, 0.01, 0.85}}, {1.0, Color{0.015, 0.012, 0.01, 0.0}}}};
    auto& shadow = group.add_child<engine::Sprite>("Shadow");
    shadow.set_texture(engine::make_radial_gradient_texture(shadow_params));
    const double shadow_w = width * 1.15;
    const double shadow_h = 62 * scale;
    // The sprite is placed by its centre, which ends up a twentieth of the shadow's height above
    // the feet: 3.1 at scale 1, where the shadow is 62 high.
    shadow.set_position({width / 2, height - shadow_h * 0.55 + shadow_h / 2});
    shadow.set_scale({shadow_w / shadow_params.width_px, shadow_h / shadow_params.height_px});

    auto& figure = group.add_child<engine::Sprite>("Figure");
    figure.set_texture(picture);
    figure.set_centered(true);
    figure.set_position({width / 2, height / 2});
    if (picture_size.y > 0) figure.set_scale({height / picture_size.y, height / picture_size.y});
    figure.set_flip_h(campfire::mirrored(place));
    entry.light = engine::material_for(*this, GUEST_SHADER);
    // Which side the fire is on is settled here for good, since the seat does not change. The
    // warmth is set anew by refresh_guest_state, and flicker and highlight by process() on each
    // frame.
    entry.light->set("fire_on_right", campfire::fire_on_right(place));
    entry.light->set("warmth", entry.warmth);
    entry.light->set("flicker", 1.0);
    entry.light->set("highlight", 0.0);
    figure.set_material(entry.light);
    entry.figure = &figure;

    auto& button = group.add_child<engine::Button>("", "TalkButton");
    invisible_looks(button);
    button.set_rect({{0, 0}, {width, height}});
    button.set_tooltip_text("Talk to " + std::string(guest.name));
    entry.button = &button;

    auto& caption = add_label(group, "Caption", std::string(guest.name) + "  ·  Talk", 23);
    // Reaches 70 beyond the figure on both sides, so a long name has room even over the narrow
    // back seats. It starts clear and is faded in by process().
    caption.set_rect({{-70, height + 6}, {width + 140, 35}});
    caption.set_horizontal_alignment(engine::HAlign::Center);
    caption.set_modulate(Color{1, 1, 1, 0});
    entry.caption = &caption;

    // Shares its row with the caption, which is why process() hides it as soon as the caption is
    // due.
    auto& marker = add_label(group, "Marker", "◇", 24, MARKER_IDLE);
    marker.set_rect({{0, height + 6}, {width, 35}});
    marker.set_horizontal_alignment(engine::HAlign::Center);
    entry.marker = &marker;

    seated_.push_back(std::move(entry));
    // The handlers keep an index, not a reference: seating the next guest may move the entries in
    // memory, while their positions stay the same. conversation_ is still null at this point and
    // is read only when the button is pressed.
    const std::size_t index = seated_.size() - 1;
    button.mouse_entered.connect([this, index] { seated_[index].hovered = true; }, this);
    button.mouse_exited.connect([this, index] { seated_[index].hovered = false; }, this);
    button.pressed.connect(
        [this, index] { conversation_->open_guest(*seated_[index].place.guest, *seated_[index].button); }, this);
    // Must use the stored entry, because the local one has been moved from.
    refresh_guest_state(seated_.back());
}

// Turns the player's progress into the flags that process() reads, so it has to run again whenever
// a favour is taken up or a rest changes. Without progress the companion counts as neither resting
// nor marching.
void CampfireScreen::refresh_guest_state(Seated& entry) {
    const LevelManager* progress = levels();
    const campfire::Guest& guest = *entry.place.guest;
    entry.resting = progress && progress->rest_left(guest.art) > 0;
    const campfire_data::Favour* favour = campfire_data::favour_for(guest.art);
    entry.marching = progress && favour && favour->id == progress->favour_carried();
    // Resting alone decides the light, while the caption puts marching first: a companion who is
    // both reads "Marching" but gets no warmth.
    entry.light->set("warmth", entry.resting ? 0.0 : entry.warmth);
    entry.marker->set_text(entry.marching ? "◆" : "◇");
    const char* word = entry.marching ? "Marching" : entry.resting ? "Resting" : "Talk";
    entry.caption->set_text(std::string(guest.name) + "  ·  " + word);
}

void CampfireScreen::refresh_guests() {
    for (Seated& entry : seated_) refresh_guest_state(entry);
}

void CampfireScreen::refresh_footer() {
    std::string carried;
    // An id that matches no favour leaves the name empty, and the footer falls back to its
    // invitation.
    if (const LevelManager* progress = levels())
        if (const campfire_data::Favour* favour = campfire_data::favour_by_id(progress->favour_carried()))
            carried = std::string(favour->name);
    footer_->set_text(campfire::footer_text(carried, static_cast<int>(seated_.size())));
}

// Takes the scene's own buttons out of keyboard focus, or puts them back, so that focus cannot
// wander to something lying under a panel. The conversation's buttons are not touched.
void CampfireScreen::set_world_keyboard_reachable(bool on) {
    const auto mode = on ? engine::FocusMode::All : engine::FocusMode::None;
    for (Seated& entry : seated_) entry.button->set_focus_mode(mode);
    back_->set_focus_mode(mode);
    jukebox_->set_keyboard_reachable(on);
}

void CampfireScreen::layout() {
    const Vec2 area = size();
    // Before the screen has a size, the scale would come out as 0 or negative; the world keeps its
    // last one until a real size arrives.
    if (area.x <= 0 || area.y <= 0) return;
    // The smaller ratio keeps the whole scene in view. A window of 1920 by 1200 gives min(1, 1.11)
    // = 1 and a margin of 60 above and below.
    const double scale = std::min(area.x / DESIGN.x, area.y / DESIGN.y);
    world_->set_scale({scale, scale});
    world_->set_position({(area.x - DESIGN.x * scale) / 2, (area.y - DESIGN.y * scale) / 2});
}

void CampfireScreen::process(double dt_sec) {
    const SettingsManager* settings = context().settings.get();
    const bool motion = settings ? settings->motion_effects_enabled : true;
    // Without settings, motion counts as on but its time stands at 0, which gives a steady 0.98.
    flicker_ = campfire::flicker(settings ? settings->motion_time : 0.0, motion);
    Color glow = glow_->modulate();
    glow.a = flicker_;
    glow_->set_modulate(glow);
    embers_->set_visible(motion);
    // Tells the emitter only about a change, not the same thing again on each frame.
    if (embers_->emitting() != motion) embers_->set_emitting(motion);

    const bool talking = conversation_->visible();
    for (Seated& entry : seated_) {
        // Keyboard focus counts like the pointer, so a figure can be picked out without a mouse.
        // While a conversation is open, no figure is lit.
        const bool active = !talking && (entry.hovered || entry.button->has_focus());
        const bool shown_resting = entry.resting && !talking;
        entry.light->set("flicker", flicker_);
        entry.light->set("highlight", active ? 1.0 : 0.0);
        Color c = entry.caption->modulate();
        const double target = active || shown_resting ? 1.0 : 0.0;
        const double step = CAPTION_FADE_PER_SEC * dt_sec;
        // Moves the alpha toward its target by at most one step and stops there: from 0.9 with a
        // step of 0.3 it lands on 1, not 1.2. An alpha already at its target stays put.
        c.a = c.a < target ? std::min(target, c.a + step) : std::max(target, c.a - step);
        entry.caption->set_modulate(c);
        entry.marker->set_visible(!active && !entry.resting && !talking);
    }
}

void CampfireScreen::on_back() {
    // Back closes an open conversation first, and it takes a second one to leave the camp. The
    // pointer is tested because it is null until build() has run.
    if (conversation_ && conversation_->visible()) {
        conversation_->close_dialog();
        return;
    }
    leave();
}

}  // namespace game
