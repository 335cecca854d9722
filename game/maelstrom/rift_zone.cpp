/*
 * Builds the panel's drawn layers, labels and two buttons on first entry, then keeps them current
 * from outside data. refresh() rewrites the texts and the tide's look from the records, the saved
 * descent and the calendar, while process() advances elapsed_, the one clock behind the portal's
 * swell, the motes and the gauge's pulse. Entering asks the screen switcher for the battle scene;
 * abandoning takes two presses, tracked by descent_. The layout uses fixed coordinates in a 1920
 * by 1080 panel.
 */
#include "game/maelstrom/rift_zone.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_draw.h"
#include "game/data/rift_tide_calendar.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/maelstrom/rift_art.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/rift_tidemarks.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

constexpr Color DARK = Color::hex(0x07030c);
constexpr Color TITLE_BLUE = Color::hex(0xdff3ff);
constexpr Color BLURB_BLUE = Color::hex(0xb7d3de);
constexpr Color LILAC = Color::hex(0xd9c8ee);
constexpr Color ENTER_TEXT = Color::hex(0xf4e9df);
constexpr Color FOCUS_LAVENDER = Color::hex(0xd5b6ff);
constexpr Color FACE_HOVER{1.15, 1.08, 1.25};
constexpr Color FACE_PRESSED{0.7, 0.65, 0.8};
constexpr Color MOTE_VIOLET{0.7, 0.4, 1.0};
constexpr Color MOTE_CYAN{0.4, 0.9, 1.0};

// The title's heading look with its shadow dropped 4 below rather than the label's 1.
class TitleLabel : public engine::Label {
public:
    using engine::Label::Label;
    void draw(engine::Canvas& canvas) override {
        const engine::FontPtr font = engine::control_font(*this, font_size());
        engine::TextStyle style;
        // The colour is still read from the theme, so the override set in build() applies here
        // too.
        style.color = theme_color("font_color");
        style.shadow_color = DARK.with_alpha(0.85);
        style.shadow_offset = {0, 4};
        const auto lines_now = lines();
        const auto at = line_positions();
        for (std::size_t i = 0; i < lines_now.size() && i < at.size(); ++i)
            engine::draw_text_line(canvas, font, lines_now[i], at[i], style);
    }
};

// The crystal button's face in one state: its picture stretched FACE_BEYOND past the button on
// each side, tinted.
class CrystalFace final : public engine::StyleBox {
public:
    explicit CrystalFace(Color tint) : tint_(tint) {}
    std::unique_ptr<engine::StyleBox> clone() const override { return std::make_unique<CrystalFace>(*this); }
    void draw(engine::Canvas& canvas, const Rect2& rect) const override {
        // The picture is looked up through the item being drawn, as a style box is not a node in
        // the tree itself. Without an item or a picture nothing is painted.
        const engine::CanvasItem* drawn = canvas.item();
        const engine::TexturePtr face = drawn ? engine::ui_texture(*drawn, RiftZone::BUTTON_PICTURE) : nullptr;
        if (!face) return;
        // Only the width grows: a button 540 wide gets a face of 540 + 2 * 70 = 680, starting 70
        // to its left, while the height stays the button's own.
        canvas.draw_texture_rect(
            face, {rect.position - Vec2{RiftZone::FACE_BEYOND, 0}, rect.size + Vec2{2 * RiftZone::FACE_BEYOND, 0}}, {},
            tint_);
    }

private:
    Color tint_;
};

engine::Label& add_label(engine::Control& parent, std::string name, Rect2 rect, int size, Color colour, int outline) {
    auto& label = parent.add_child<engine::Label>("", std::move(name));
    label.set_auto_translate(engine::AutoTranslate::Disabled);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    label.set_horizontal_alignment(engine::HAlign::Center);
    label.set_vertical_alignment(engine::VAlign::Center);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", colour);
    if (outline > 0) {
        label.add_theme_color_override("font_outline_color", DARK);
        label.add_theme_constant_override("outline_size", outline);
    }
    label.set_rect(rect);
    return label;
}

// A row centred on the panel: width wide, from top to bottom.
Rect2 row(double width, double top, double bottom) {
    // For example, row(540, 850, 944) starts at x = 960 - 270 = 690 and is 94 high.
    return {RiftZone::SIZE.x / 2 - width / 2, top, width, bottom - top};
}

void style_enter(engine::Button& enter) {
    // The shared look goes on first, so that the overrides after it have the last word.
    field_guide_style::button(enter, 34);
    enter.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    enter.add_theme_color_override("font_color", ENTER_TEXT);
    enter.add_theme_color_override("font_hover_color", Color::white());
    enter.add_theme_color_override("font_focus_color", Color::white());
    enter.add_theme_color_override("font_pressed_color", Color::white());
    enter.add_theme_color_override("font_hover_pressed_color", Color::white());
    enter.add_theme_color_override("font_disabled_color", ENTER_TEXT.with_alpha(0.6));
    enter.add_theme_color_override("font_outline_color", DARK);
    enter.add_theme_constant_override("outline_size", 5);
    enter.add_theme_stylebox_override("normal", std::make_shared<CrystalFace>(Color::white()));
    enter.add_theme_stylebox_override("hover", std::make_shared<CrystalFace>(FACE_HOVER));
    enter.add_theme_stylebox_override("pressed", std::make_shared<CrystalFace>(FACE_PRESSED));
    enter.add_theme_stylebox_override("hover_pressed", std::make_shared<CrystalFace>(FACE_PRESSED));
    enter.add_theme_stylebox_override("disabled", std::make_shared<CrystalFace>(FACE_PRESSED));
    auto focus = std::make_shared<engine::StyleBoxFlat>();
    focus->draw_center = false;
    focus->border_color = FOCUS_LAVENDER;
    focus->set_border_width_all(2);
    focus->set_corner_radius_all(4);
    enter.add_theme_stylebox_override("focus", focus);
}

}  // namespace

// The context is copied and the save moved in, but the calendar is only borrowed. The children are
// not made here, since build() looks up its shaders through the node once it is in the tree.
RiftZone::RiftZone(const ScreenContext& context, RiftRunSave save, const rift_tide::Calendar* tides)
    : engine::Control("RiftZone"), context_(context), tides_(tides), descent_(std::move(save)) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    // The map behind takes the pointer everywhere but on the two buttons.
    set_mouse_filter(engine::MouseFilter::Ignore);
}

RiftZone::~RiftZone() = default;

// The panel can enter the tree again, so the children are built once. build() has to precede
// refresh(), which uses the materials and labels it makes.
void RiftZone::on_enter_tree() {
    engine::Control::on_enter_tree();
    if (built_) return;
    built_ = true;
    build();
    refresh();
}

void RiftZone::build() {
    vortex_material_ = engine::material_for(*this, VORTEX_SHADER);
    vortex_material_->set("intensity", VORTEX_INTENSITY);
    crystal_material_ = engine::material_for(*this, CRYSTAL_SHADER);
    // This layer covers the whole panel, so it is added before everything that has to show over
    // it.
    add_child<RiftDrawnLayer>("Vortex", Rect2{{}, SIZE}, [this](engine::Canvas& c) { draw_vortex(c); });
    // Centred on the eye: its corner is at x = 960 - 225 = 735 and y = 540 - 225 = 315.
    const Rect2 portal{EYE - Vec2{PORTAL_SIZE / 2, PORTAL_SIZE / 2}, {PORTAL_SIZE, PORTAL_SIZE}};
    portal_ = add_child<RiftDrawnLayer>("Portal", portal, [this](engine::Canvas& c) { draw_portal(c); });
    motes_ = add_child<RiftDrawnLayer>("Motes", Rect2{{}, SIZE}, [this](engine::Canvas& c) { draw_motes(c); });
    gauge_ = add_child<RiftTidemarks>(context_, tides_);

    engine::Label& tide = add_label(*this, "TideLabel", row(1400, 50, 86), 24, Color::white(), 6);
    tide.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    tide_ = tide;
    omen_ = add_label(*this, "OmenLabel", row(1400, 86, 116), 20, Color::white(), 6);
    auto& title = add_child<TitleLabel>(std::string(rift_zone::TITLE), "Title");
    title.set_auto_translate(engine::AutoTranslate::Disabled);
    title.set_mouse_filter(engine::MouseFilter::Ignore);
    title.set_horizontal_alignment(engine::HAlign::Center);
    title.set_vertical_alignment(engine::VAlign::Center);
    fantasy_ui::heading(title, 64);
    title.add_theme_color_override("font_color", TITLE_BLUE);
    title.set_rect(row(1200, 120, 210));
    engine::Label& blurb = add_label(*this, "Blurb", row(1200, 214, 290), 26, BLURB_BLUE, 0);
    blurb.set_text(rift_zone::blurb());
    blurb.set_vertical_alignment(engine::VAlign::Top);
    blurb.add_theme_color_override("font_shadow_color", DARK.with_alpha(0.9));
    best_ = add_label(*this, "BestLabel", row(1120, EYE.y + 230, EYE.y + 275), 30, LILAC, 0);
    best_->add_theme_color_override("font_shadow_color", DARK.with_alpha(0.9));

    auto& enter = add_child<engine::Button>(std::string(rift_zone::ENTER_NEW), "EnterRift");
    style_enter(enter);
    enter.set_focus_mode(engine::FocusMode::All);
    enter.set_rect(row(540, EYE.y + 310, EYE.y + 404));
    enter.pressed.connect([this] { on_enter_pressed(); }, this);
    enter.mouse_entered.connect([this] { queue_redraw(); }, this);
    enter_ = enter;

    auto& abandon = add_child<engine::Button>(std::string(rift_zone::ABANDON), "AbandonDescent");
    field_guide_style::button(abandon, 24);
    abandon.set_focus_mode(engine::FocusMode::All);
    abandon.set_rect(row(460, EYE.y + 430, EYE.y + 490));
    abandon.pressed.connect([this] { on_abandon_pressed(); }, this);
    // Moving away from the button runs a refresh, which disarms a first press and resets the text.
    // The check inside skips this when focus is lost because the panel has left the tree.
    abandon.focus_exited.connect(
        [this] {
            if (is_inside_tree()) refresh();
        },
        this);
    abandon_ = abandon;
}

void RiftZone::refresh() {
    // Hiding the abandon button takes its focus, which asks for a refresh again.
    if (refreshing_) return;
    const LevelManager* levels = context_.levels.get();
    // The services are gone (the game is closing): nothing left to read.
    if (!levels || !enter_) return;
    refreshing_ = true;
    // This disarms the abandon button and drops an outdated save, so it comes before
    // abandon_text() is read below.
    const rift_zone::DescentLines lines = descent_.refresh(levels->rift_best_wave, levels->rift_best_wave_legacy);
    best_->set_text(lines.best);
    enter_->set_text(lines.enter);
    enter_->set_tooltip_text(lines.enter_tooltip);
    abandon_->set_text(descent_.abandon_text());
    abandon_->set_tooltip_text(rift_zone::ABANDON_TIP);
    abandon_->set_visible(lines.abandon_shown);

    // Without a calendar the number is 0, and the vortex still gets a look for it.
    const int number = tides_ ? tides_->current_number() : 0;
    if (RiftTidemarks* gauge = gauge_.get()) gauge->refresh();
    rift_art::apply_look(*vortex_material_, number);
    // Default lines are not shown, so a missing calendar hides both labels, as a tide with an
    // empty row does.
    const rift_zone::TideLines tide = tides_ ? rift_zone::tide_lines(*tides_) : rift_zone::TideLines{};
    tide_->set_visible(tide.shown);
    omen_->set_visible(tide.shown);
    if (tide.shown) {
        tide_->set_text(tide.tide);
        tide_->add_theme_color_override("font_color", tide.tide_color);
        omen_->set_text(tide.omen);
        omen_->add_theme_color_override("font_color", tide.omen_color);
    }
    queue_redraw();
    refreshing_ = false;
}

void RiftZone::on_enter_pressed() {
    engine::Button* enter = enter_.get();
    ScreenSwitcher* screens = context_.screens.get();
    if (!enter) return;
    // Disabled before the change is asked for, so another press cannot ask again. It stays so once
    // the change is accepted; a refusal, including a missing switcher, enables it again for
    // another try.
    enter->set_disabled(true);
    const ScreenChange change =
        screens ? screens->change_to_scene(RIFT_SCENE) : ScreenChange{ScreenRefusal::NoScreen, "no screen switcher"};
    if (change.accepted()) return;
    enter->set_disabled(false);
    spdlog::warn("Unable to open the rift: {}", change.detail);
}

void RiftZone::on_abandon_pressed() {
    if (!descent_.press_abandon()) {
        // The first press only arms and changes the text. Calling refresh() here would disarm it
        // at once.
        if (engine::Button* abandon = abandon_.get()) abandon->set_text(descent_.abandon_text());
        return;
    }
    // Focus moves on before refresh() hides the abandon button, so keyboard play is not left
    // without a focused button. The move can itself cause a refresh through focus_exited; the call
    // below covers a press made without focus.
    if (engine::Button* enter = enter_.get()) enter->grab_focus();
    refresh();
}

bool RiftZone::glowing() const {
    const SettingsManager* settings = context_.settings.get();
    // Missing settings count as effects on.
    return !settings || settings->glowing_effects;
}

bool RiftZone::on_screen() const {
    if (!is_visible_in_tree()) return false;
    // A visible panel can still lie outside the 1920 by 1080 view: one starting at x = 2000 does
    // not meet it.
    return global_rect().intersects({{}, SIZE});
}

void RiftZone::process(double dt_sec) {
    // Off screen the clock stops as well, so the motion picks up where it left off.
    if (!on_screen()) return;
    const SettingsManager* settings = context_.settings.get();
    // With motion effects off the clock stands still, yet the layers are redrawn, so the portal's
    // tint still follows hover and focus.
    if (!settings || settings->motion_effects_enabled) elapsed_ += dt_sec;
    if (engine::Control* portal = portal_.get()) portal->queue_redraw();
    if (engine::Control* motes = motes_.get()) motes->queue_redraw();
    if (RiftTidemarks* gauge = gauge_.get()) gauge->pulse(elapsed_);
}

// Swings between 0.992 and 1.008, one full swing in about 4.8 seconds of elapsed_.
double RiftZone::portal_scale() const { return 1.0 + 0.008 * std::sin(1.3 * elapsed_); }

engine::Color RiftZone::portal_tint() const {
    const engine::Button* enter = enter_.get();
    // Focus counts as well as hover, so the portal also lights up for keyboard players.
    const bool lit = enter && (enter->is_hovered() || enter->has_focus());
    return lit ? PORTAL_LIT : Color::white();
}

std::vector<Vec2> RiftZone::mote_places() const {
    std::vector<Vec2> places;
    if (!glowing()) return places;
    for (int i = 0; i < MOTES; ++i) {
        // Each mote starts 2.39996 radians on from the one before, which spreads them round the
        // ring without lining them up in order.
        const double phase = i * 2.39996;
        const double angle = phase + 0.07 * elapsed_;
        // The radius drifts between 202 and 238, and the factor 0.82 below flattens the ring. At
        // elapsed_ 0 the first mote stands at (1180, 540).
        const double r = 220 + 18 * std::sin(0.7 * elapsed_ + phase);
        places.push_back(EYE + Vec2{std::cos(angle) * r, std::sin(angle) * r * 0.82});
    }
    return places;
}

void RiftZone::draw_vortex(engine::Canvas& canvas) const {
    // The void picture is loaded when first drawn, through the cache of the tree drawing it.
    if (!vortex_material_->has_own("backdrop"))
        if (engine::TexturePtr backdrop = engine::ui_texture(*this, rift_art::BACKDROP))
            vortex_material_->set("backdrop", backdrop);
    // Not drawn here, only fetched and held for CrystalFace, which looks up the same picture.
    if (!button_picture_) button_picture_ = engine::ui_texture(*this, BUTTON_PICTURE);
    // The canvas is handed back with the material it came with, so the shader does not reach later
    // drawing.
    const engine::MaterialPtr keep = canvas.material();
    canvas.set_material(vortex_material_);
    const Vec2 corners[4] = {{0, 0}, {SIZE.x, 0}, SIZE, {0, SIZE.y}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Color fill[1] = {VOID_FILL};
    canvas.draw_polygon(corners, fill, uvs);
    canvas.set_material(keep);
}

void RiftZone::draw_portal(engine::Canvas& canvas) const {
    // A failed load leaves this null, so the next draw tries again.
    if (!portal_picture_) portal_picture_ = engine::ui_texture(*this, PORTAL_PICTURE);
    const engine::TexturePtr& picture = portal_picture_;
    if (!picture) return;
    const double s = portal_scale();
    const Vec2 half{PORTAL_SIZE / 2, PORTAL_SIZE / 2};
    // Grows about the centre, not the corner: at a scale of 1.008 the rect starts at 225 - 226.8 =
    // -1.8 and is 453.6 wide, a little past the layer's own edge.
    const Rect2 drawn{half - half * s, {PORTAL_SIZE * s, PORTAL_SIZE * s}};
    const engine::MaterialPtr keep = canvas.material();
    canvas.set_material(crystal_material_);
    canvas.draw_texture_rect(picture, drawn, {}, portal_tint());
    canvas.set_material(keep);
}

void RiftZone::draw_motes(engine::Canvas& canvas) const {
    const std::vector<Vec2> places = mote_places();
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The same phase as in mote_places(), so the motes twinkle out of step with each other,
        // between 0.3 and 0.7 opacity.
        const double phase = static_cast<double>(i) * 2.39996;
        const double opacity = 0.3 + 0.4 * (0.5 + 0.5 * std::sin(1.5 * elapsed_ + phase));
        const Color colour = (i % 2 == 0 ? MOTE_VIOLET : MOTE_CYAN).with_alpha(opacity);
        const Vec2 p = places[i];
        const Vec2 diamond[4] = {p + Vec2{0, -4}, p + Vec2{2, 0}, p + Vec2{0, 4}, p + Vec2{-2, 0}};
        canvas.draw_colored_polygon(diamond, colour);
    }
}

std::unique_ptr<engine::Control> make_rift_zone(const ScreenContext& context,
                                                const std::optional<engine::UserDir>& user_dir,
                                                const engine::OsServices* os, const rift_tide::Calendar* tides) {
    // The save passes into the panel's ownership, while tides stays a borrowed pointer.
    return std::make_unique<RiftZone>(context, RiftRunSave::for_screen(user_dir, context, os), tides);
}

}  // namespace game
