/*
 * Styles buttons by building one face and one caption colour per state and handing both sets to
 * apply(), which writes them as overrides. The menu style draws flat boxes, while the plank and
 * art styles cut one picture in nine and tell the states apart by tint alone. Each styling call
 * makes new style boxes, so changing one button's face does not reach another's.
 */
#include "game/kit/field_guide_style.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/io/content.h"
#include "engine/ui/button.h"
#include "game/kit/palette.h"

namespace game::field_guide_style {

using engine::Color;

namespace {

constexpr Color TRANSPARENT = Color::transparent();
constexpr double TAB_ICON_GAP = 8;

// Art-specific: the plank's caption colours are matched to its painted wood.
constexpr Color PLANK_CAPTION = Color::hex(0xf0a44a);
constexpr Color PLANK_CAPTION_HOVER = Color::hex(0xffc76a);
// The colour for a push button held down, which darkens; a toggle that is held takes the brighter
// ON pair instead.
constexpr Color PLANK_CAPTION_PRESSED = Color::hex(0xc97f2e);
constexpr Color PLANK_CAPTION_ON = Color::hex(0xffd27a);
constexpr Color PLANK_CAPTION_ON_HOVER = Color::hex(0xffe29a);

// Art-specific: each skin's text colours are matched to its painted button picture, so they
// stay with the table rather than in the palette.
const std::array<ArtSkin, 6> SKINS = {{
    {"scroll",
     {40, 24, 6, 6},
     {46, 30},
     Color::hex(0x4a2f1e),
     Color::hex(0x7a1c1c),
     Color::hex(0x2c190f),
     Color::hex(0x9a8a72),
     TRANSPARENT},
    {"strap",
     {118, 50, 10, 10},
     {124, 56},
     Color::hex(0xf6e3b8),
     Color::hex(0xfff3d2),
     Color::hex(0xfff3d2),
     Color::hex(0xa89a80),
     Color::hex(0x2a1608)},
    {"gem_plaque",
     {66, 66, 8, 8},
     {72, 72},
     Color::hex(0xc8ecff),
     Color::hex(0xf0fbff),
     Color::hex(0xf0fbff),
     Color::hex(0x7f8f99),
     Color::hex(0x06111a)},
    {"royal_plate",
     {66, 66, 8, 8},
     {72, 72},
     Color::hex(0xffd98a),
     Color::hex(0xffeab3),
     Color::hex(0xd9a95a),
     Color::hex(0xa08e70),
     Color::hex(0x2a0a0a)},
    {"ledger",
     {52, 50, 12, 12},
     {58, 56},
     Color::hex(0xecd9b4),
     Color::hex(0xfff0cc),
     Color::hex(0xc9b48f),
     Color::hex(0x9c8c7a),
     Color::hex(0x1f0a0c)},
    {"coin_bar",
     {72, 62, 10, 10},
     {78, 68},
     Color::hex(0xffd98a),
     Color::hex(0xffeab3),
     Color::hex(0xd9a95a),
     Color::hex(0x958a72),
     Color::hex(0x1a1206)},
}};

// Builds a stretchable picture face. The tint multiplies the picture, so factors below 1 darken it
// and factors above 1 brighten it.
std::shared_ptr<engine::StyleBoxTexture> nine_slice(std::string_view path, const std::array<double, 4>& lrtb,
                                                    double content_left, double content_right, Color tint) {
    auto b = std::make_shared<engine::StyleBoxTexture>();
    // The margins arrive as left, right, top, bottom and are stored by Side, so the enum's own
    // order does not matter.
    b->texture_path = std::string(path);
    b->patch_margin[static_cast<int>(engine::Side::Left)] = lrtb[0];
    b->patch_margin[static_cast<int>(engine::Side::Right)] = lrtb[1];
    b->patch_margin[static_cast<int>(engine::Side::Top)] = lrtb[2];
    b->patch_margin[static_cast<int>(engine::Side::Bottom)] = lrtb[3];
    // Only the side insets are set here; top and bottom keep the style box's own values.
    b->set_content_margin(engine::Side::Left, content_left);
    b->set_content_margin(engine::Side::Right, content_right);
    b->modulate = tint;
    return b;
}

// hover_pressed and disabled may be null, meaning no override for that state; apply() passes the
// other three on unchecked, so they must be set.
struct FaceSet {
    engine::Theme::StyleBoxPtr normal, hover, pressed, hover_pressed, disabled;
};

struct TextSet {
    Color normal, hover, pressed, hover_pressed, disabled;
};

// The common last step of the three button styles. It writes or clears every state it knows, so a
// button can be moved from one style to another.
void apply(engine::Button& t, int font_size, const FaceSet& faces, const TextSet& text) {
    t.add_theme_font_size_override("font_size", font_size);
    t.add_theme_stylebox_override("normal", faces.normal);
    t.add_theme_stylebox_override("hover", faces.hover);
    t.add_theme_stylebox_override("pressed", faces.pressed);
    // A null face removes the earlier override: a plank button restyled as a menu button would
    // otherwise still show wood when hovered while pressed.
    if (faces.hover_pressed)
        t.add_theme_stylebox_override("hover_pressed", faces.hover_pressed);
    else
        t.remove_theme_override("hover_pressed");
    if (faces.disabled)
        t.add_theme_stylebox_override("disabled", faces.disabled);
    else
        t.remove_theme_override("disabled");
    t.add_theme_stylebox_override("focus", focus_ring());
    t.add_theme_color_override("font_color", text.normal);
    // Focus is shown by the ring alone, so the caption keeps its resting colour.
    t.add_theme_color_override("font_focus_color", text.normal);
    t.add_theme_color_override("font_hover_color", text.hover);
    t.add_theme_color_override("font_pressed_color", text.pressed);
    t.add_theme_color_override("font_hover_pressed_color", text.hover_pressed);
    t.add_theme_color_override("font_disabled_color", text.disabled);
    t.set_meta(std::string(CURSOR_META), std::string(POINTING_HAND));
}

void outline(engine::Button& t, Color colour, int width) {
    t.add_theme_color_override("font_outline_color", colour);
    t.add_theme_constant_override("outline_size", width);
}

}  // namespace

const std::array<ArtSkin, 6>& art_skins() { return SKINS; }

// Ids are compared exactly, case included. The returned pointer leads into the static table, so it
// stays valid and must not be deleted.
const ArtSkin* art_skin(std::string_view id) {
    for (const ArtSkin& s : SKINS)
        if (s.id == id) return &s;
    return nullptr;
}

// For a push button's 0.72 this gives 0.72 + 0.28 * 0.08 = 0.7424, slightly lighter; for a held
// toggle's 1.3 it gives 1.3 - 0.3 * 0.08 = 1.276, slightly darker.
Color lighten_pressed(Color tint) { return tint.lightened(0.08); }

std::shared_ptr<engine::StyleBoxFlat> box(Color fill, Color rim, double width, double radius) {
    auto b = std::make_shared<engine::StyleBoxFlat>();
    b->bg_color = fill;
    b->border_color = rim;
    b->set_border_width_all(width);
    b->set_corner_radius_all(radius);
    // Starting values only: the box is new on each call, so chip_frame() can replace all four
    // margins without changing another control.
    b->set_content_margin(engine::Side::Left, 18);
    b->set_content_margin(engine::Side::Right, 18);
    b->set_content_margin(engine::Side::Top, 12);
    b->set_content_margin(engine::Side::Bottom, 12);
    return b;
}

// The transparent fill lets the button's face show through. The radius stays at the default 8,
// matching the corners of the menu button, with a rim 1 px wider than its 2.
std::shared_ptr<engine::StyleBoxFlat> focus_ring() { return box(TRANSPARENT, FOCUS_RIM, 3); }

// Each text inset is the side slice plus 8 (54 + 8 = 62, 50 + 8 = 58), which keeps the caption off
// the end pieces that do not stretch. The art skins do the same with 6.
std::shared_ptr<engine::StyleBoxTexture> plank(Color tint) { return nine_slice(PLANK, {54, 50, 8, 8}, 62, 58, tint); }

std::shared_ptr<engine::StyleBoxTexture> art(std::string_view id, Color tint) {
    const ArtSkin* s = art_skin(id);
    if (!s) return nullptr;
    // The id is also part of the picture's path: "strap" leads to "assets/buttons/strap_button".
    // Renaming a skin therefore means renaming its picture.
    return nine_slice("assets/buttons/" + std::string(id) + "_button", s->slice, s->content[0], s->content[1], tint);
}

void button(engine::Button& target, int font_size) {
    const Color text = palette::PARCHMENT, lit = palette::CREAM_LIT;
    apply(target, font_size,
          {box(palette::MENU_FACE, palette::MENU_RIM), box(palette::MENU_FACE_HOVER, GOLD),
           box(palette::MENU_FACE_PRESSED, GOLD), nullptr, nullptr},
          {text, lit, lit, lit, text});
    // apply() has just written all five caption colours. These two are taken off again so the
    // theme decides them, which means the last two entries of the text set above have no lasting
    // effect.
    target.remove_theme_override("font_disabled_color");
    target.remove_theme_override("font_hover_pressed_color");
}

void plank_button(engine::Button& target, int font_size, bool toggle) {
    // A held toggle glows warm to read as switched on, while a push button darkens as if pushed
    // in. The same choice picks the caption colours below.
    const Color pressed_tint = toggle ? Color(1.3, 1.12, 0.85) : Color(0.72, 0.66, 0.6);
    apply(target, font_size,
          {plank(), plank({1.18, 1.12, 1.0}), plank(pressed_tint), plank(lighten_pressed(pressed_tint)),
           plank({0.55, 0.5, 0.45})},
          {PLANK_CAPTION, PLANK_CAPTION_HOVER, toggle ? PLANK_CAPTION_ON : PLANK_CAPTION_PRESSED,
           toggle ? PLANK_CAPTION_ON_HOVER : PLANK_CAPTION_PRESSED, palette::DISABLED_TEXT});
    outline(target, palette::INK, palette::CAPTION_OUTLINE);
}

void art_button(engine::Button& target, std::string_view id, int font_size, bool toggle) {
    const ArtSkin* s = art_skin(id);
    // Leaves before any override is written, so an unknown id keeps the button's present look;
    // going on would hand apply() null faces.
    if (!s) return;
    // A toggle rests dimmed at 0.66 and brightens to 1.22 when held. A push button rests at the
    // picture's own colours and darkens to 0.72, so the two kinds move in opposite directions.
    const Color normal = toggle ? Color(0.66, 0.66, 0.66) : Color::white();
    const Color hover = toggle ? Color(0.86, 0.86, 0.86) : Color(1.15, 1.12, 1.05);
    const Color pressed = toggle ? Color(1.22, 1.18, 1.08) : Color(0.72, 0.68, 0.64);
    const Color disabled(0.5, 0.48, 0.46);
    // The caption follows the face: a lit toggle takes the skin's hover colour, a darkened push
    // button its pressed colour.
    const Color held_text = toggle ? s->hover : s->pressed;
    apply(target, font_size,
          {art(id, normal), art(id, hover), art(id, pressed), art(id, lighten_pressed(pressed)), art(id, disabled)},
          {s->text, s->hover, held_text, held_text, s->disabled});
    // A skin with a fully transparent outline, such as scroll, gets width 0. The width is written
    // even then, so a button changed from strap to scroll loses its 6 px outline.
    outline(target, s->outline, s->outline.a == 0.0 ? 0 : 6);
}

void tab_icon(engine::Button& target, std::string_view texture, double max_width) {
    target.set_icon(std::string(texture));
    target.set_icon_size({max_width, max_width});
    target.set_icon_separation(TAB_ICON_GAP);
}

void difficulty_icon(engine::Button& target, const engine::Content& content, std::string_view id, double max_width) {
    const std::string path = "assets/buttons/difficulty_" + std::string(id);
    // Checked before tab_icon() touches the button, so an icon set earlier stays in place when the
    // picture is missing.
    if (!content.exists(path)) {
        spdlog::warn("FieldGuideStyle: no difficulty icon at {}", path);
        return;
    }
    tab_icon(target, path, max_width);
}

}  // namespace game::field_guide_style
