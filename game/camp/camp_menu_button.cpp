/*
 * Builds, animates and paints one medallion of the dock. The first entry into the tree builds the
 * caption label and a badge button holding the emblem sprite, chosen by the emblem number. From
 * then on process moves one shared value, the warmth, toward 1 or 0 each frame; place_badge turns
 * it into the badge's height and draw into the plate's colour. The badge takes no input itself, so
 * the medallion passes pointer, focus and press events on to the badges that animate by them.
 */
#include "game/camp/camp_menu_button.h"

#include <algorithm>
#include <array>

#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_draw.h"
#include "game/camp/camp_art.h"
#include "game/camp/camp_look.h"
#include "game/camp/spinning_sprite.h"
#include "game/kit/back_button.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/kit/shop_icon.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// Art-specific: the medallion's self-drawn plate (its lacquer, cool and warmed, its frame,
// edges and studs) and the tints its emblem shader is given.
constexpr Color PLATE = Color::hex(0x502326);
constexpr Color PLATE_WARM = Color::hex(0x77372d);
constexpr Color PLATE_BACK = Color::hex(0x100e0d);
constexpr Color PLATE_BACK_RIM = Color::hex(0x292420);
constexpr Color PLATE_FRAME = Color::hex(0x937451);
constexpr Color PLATE_LIGHT_EDGE = Color::hex(0xbd9670);
constexpr Color PLATE_DARK_EDGE = Color::hex(0x241111);
constexpr Color STUD = Color::hex(0x201713);
constexpr Color STUD_SHINE = Color::hex(0xb79a72);
constexpr Color EMBLEM_GLOW = Color::hex(0xbd7f38);
constexpr Color EMBLEM_PARCHMENT = Color::hex(0xd0b580);
// Where the shop medallion's coins are tossed from: the pile at the sack's foot, in the
// picture's pixels from its centre.
constexpr Vec2 SHOP_COIN_PILE{10.0, 62.0};

// Indexed by emblem number, not by place in the dock: back is 5 and rankings 6, though rankings
// stands to the left of back.
const std::array<CampMenuButton::Look, 7> LOOKS{{
    {"resources/shop_glow", {142, 112}},
    {"resources/page_flip", {142, 112}},
    {"resources/page_flip", {142, 112}},
    {"", {142, 112}},
    {"resources/achievements_badge", {142, 112}},
    {"", {115, 112}},
    {"resources/rankings_podium", {112, 112}},
}};

// Draws nothing but still carries margins: 103 above and 12 below leave 33 of the 148 pixels of
// height, down at the plate.
std::shared_ptr<engine::StyleBoxEmpty> empty_face() {
    auto box = std::make_shared<engine::StyleBoxEmpty>();
    box->set_content_margin(engine::Side::Top, 103);
    box->set_content_margin(engine::Side::Bottom, 12);
    box->set_content_margin(engine::Side::Left, 18);
    box->set_content_margin(engine::Side::Right, 18);
    return box;
}

// Only the encyclopedia gets these values; the skills emblem uses the same shader without them.
// Each name has to match a parameter of the shader.
void set_encyclopedia_pages(engine::Material& m) {
    const std::pair<const char*, double> values[] = {
        {"spine_u", 0.499},         {"half_width_right", 0.203},
        {"half_width_left", 0.208}, {"page_top_spine", 0.334},
        {"page_top_outer", 0.274},  {"page_bot_spine", 0.589},
        {"page_bot_outer", 0.526},  {"lift_top", 0.035},
        {"lift_bottom", 0.012},     {"flip_period", 4.2},
        {"flip_duration", 1.15},    {"glow_strength", 0.12},
        {"paper_wash", 0.25},       {"sheen", 0.18},
    };
    for (const auto& [name, v] : values) m.set(name, v);
    m.set("glow_tint", EMBLEM_GLOW);
    m.set("parchment", EMBLEM_PARCHMENT);
}

// The emblem's picture; a number out of range reads as the last (the constructor clamps it).
const camp_art::Picture& emblem_art(int emblem) {
    // The negative case is raised to 0 before the cast, which would otherwise wrap it to a huge
    // index and pick the last picture.
    return camp_art::EMBLEMS[std::min(static_cast<std::size_t>(std::max(emblem, 0)), camp_art::EMBLEMS.size() - 1)];
}

// An animated badge hears the medallion's pointer and focus coming and going, and its press down.
template <class Badge>
void forward_to_badge(engine::Button& medallion, Badge& badge, void (Badge::*enter)(), void (Badge::*leave)(),
                      void (Badge::*press)()) {
    // The handlers hold a reference that can come up empty, not a bare pointer, so an event after
    // the badge is gone does nothing.
    engine::NodeRef<Badge> ref(badge);
    const auto call = [ref](void (Badge::*event)()) {
        return [ref, event] {
            if (Badge* b = ref.get()) (b->*event)();
        };
    };
    medallion.mouse_entered.connect(call(enter), &medallion);
    medallion.focus_entered.connect(call(enter), &medallion);
    medallion.mouse_exited.connect(call(leave), &medallion);
    medallion.focus_exited.connect(call(leave), &medallion);
    medallion.button_down.connect(call(press), &medallion);
}

}  // namespace

const CampMenuButton::Look& CampMenuButton::look_of(int emblem) {
    return LOOKS[static_cast<std::size_t>(std::clamp(emblem, 0, 6))];
}

// Clamping here, 9 to 6 for instance, lets later code compare emblem_ and index by it without
// checking again.
CampMenuButton::CampMenuButton(std::string caption, int emblem)
    : engine::Button(std::move(caption)), emblem_(std::clamp(emblem, 0, 6)) {}

void CampMenuButton::on_enter_tree() {
    engine::Button::on_enter_tree();
    // A medallion that leaves the tree and comes back keeps its children; without the flag it
    // would gain a second caption and badge.
    if (!built_) build();
}

void CampMenuButton::build() {
    built_ = true;
    field_guide_style::button(*this, 25);
    set_custom_minimum_size({0, HEIGHT});
    set_h_size_flags(engine::size_flags::EXPAND_FILL);
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
        add_theme_stylebox_override(state, empty_face());
    auto focus = engine::make_trimmed_box(Color{0, 0, 0, 0}, palette::FOCUS_GLOW, palette::FOCUS_RING, 3, 0, 0);
    add_theme_stylebox_override("focus", focus);
    // The button keeps its text, which the caption label copies once below, but its own lettering
    // is made invisible so that the words cannot show twice.
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color",
                          "font_disabled_color", "font_outline_color"})
        add_theme_color_override(c, Color{0, 0, 0, 0});

    auto& caption = add_child<engine::Label>(text(), "Caption");
    caption.set_mouse_filter(engine::MouseFilter::Ignore);
    caption.set_horizontal_alignment(engine::HAlign::Center);
    caption.set_vertical_alignment(engine::VAlign::Center);
    caption.add_theme_font_size_override("font_size", 25);
    caption.add_theme_color_override("font_color", palette::PARCHMENT);
    caption.add_theme_color_override("font_outline_color", palette::INK_DEEP);
    caption.add_theme_constant_override("outline_size", 3);
    caption.set_anchor(engine::Side::Right, 1, true);
    caption.set_anchor(engine::Side::Bottom, 1, true);
    // From 99 down to 148 - 4 = 144, which is just the plate's span of 99 + 45, so the caption
    // centres on the plate.
    caption.set_offset(engine::Side::Top, PLATE_TOP);
    caption.set_offset(engine::Side::Bottom, -4);
    caption_ = caption;

    const Look& look = look_of(emblem_);
    const camp_art::Picture& art = emblem_art(emblem_);
    std::unique_ptr<engine::Button> badge;
    if (emblem_ == camp_art::EMBLEM_BACK) {
        auto back = std::make_unique<BackButton>("AnimatedBadge");
        // Handed over once, during the build, so set_ui_settings has to be called before the
        // medallion enters the tree to reach the glint.
        back->set_settings(ui_settings_);
        badge = std::move(back);
    } else if (emblem_ == camp_art::EMBLEM_SHOP) {
        auto shop = std::make_unique<ShopIcon>("AnimatedBadge");
        shop->toss_origin = SHOP_COIN_PILE;
        badge = std::move(shop);
    } else {
        badge = std::make_unique<engine::Button>(std::string(), "AnimatedBadge");
    }
    // With the badge deaf to the mouse and out of the focus order, the whole medallion acts as one
    // button.
    badge->set_mouse_filter(engine::MouseFilter::Ignore);
    badge->set_focus_mode(engine::FocusMode::None);
    badge->set_flat(true);
    badge->set_clip_contents(true);
    // The badge is 112 high and the plate starts at 99, so the emblem's lowest 13 pixels at rest
    // are tucked behind the plate.
    badge->set_show_behind_parent(true);
    badge->set_custom_minimum_size(look.badge_size);
    badge->set_size(look.badge_size);

    auto sprite = std::make_unique<engine::Sprite>("Sprite2D");
    sprite->set_texture(engine::ui_texture(*this, art.path));
    // Fits the painted part of the picture, not its empty border, to the badge. Width and height
    // scale separately: a painted part 200 wide on a badge 142 wide gives 0.71.
    sprite->set_scale({look.badge_size.x / art.painted.w, look.badge_size.y / art.painted.h});
    if (!look.shader.empty()) {
        engine::MaterialPtr material = engine::material_for(*this, look.shader);
        if (material && emblem_ == 2) set_encyclopedia_pages(*material);
        sprite->set_material(std::move(material));
    }
    if (emblem_ == camp_art::EMBLEM_SETTINGS) {
        auto gear = std::make_unique<SpinningSprite>("GearWheel");
        gear->set_texture(engine::ui_texture(*this, camp_art::SETTINGS_GEAR.path));
        // A child's place is measured from the sprite's centre, while the gear's spot is given
        // from the picture's corner, hence the half size taken off. As a child the gear also
        // follows the sprite's scale.
        gear->set_position({camp_art::GEAR_AT_X - art.width / 2.0, camp_art::GEAR_AT_Y - art.height / 2.0});
        sprite->add_child_node(std::move(gear));
    }
    // Taken before the move: ownership passes to the badge, but the sprite itself stays where it
    // is in memory.
    sprite_ = *sprite;
    badge->add_child_node(std::move(sprite));
    engine::Button& placed = dynamic_cast<engine::Button&>(add_child_node(std::move(badge)));
    badge_ = placed;

    // A plain badge fails both casts and gets no handlers; its medallion still lifts and warms it
    // through process.
    if (auto* back = dynamic_cast<BackButton*>(&placed))
        forward_to_badge(*this, *back, &BackButton::pointer_entered, &BackButton::pointer_left,
                         &BackButton::pressed_down);
    if (auto* shop = dynamic_cast<ShopIcon*>(&placed))
        forward_to_badge(*this, *shop, &ShopIcon::hover_started, &ShopIcon::hover_ended, &ShopIcon::pressed_down);
    // Sets the first position at once, rather than leaving the badge at its default place until
    // process runs.
    place_badge(camp_look(*this).motion);
}

Color CampMenuButton::plate_color() const { return PLATE.lerp_to(PLATE_WARM, warmth_); }

void CampMenuButton::place_badge(bool motion) {
    engine::Button* badge = badge_.get();
    engine::Sprite* sprite = sprite_.get();
    if (!badge || !sprite) return;
    const Look& look = look_of(emblem_);
    // Being held wins over warmth: 3 pixels down while pressed, otherwise up to 3 pixels up, so
    // 1.5 up at warmth 0.5. With motion off the badge stays level.
    double drop = is_held() ? 3.0 : -3.0 * warmth_;
    if (!motion) drop = 0.0;
    badge->set_position({(size().x - look.badge_size.x) / 2, drop});
    const camp_art::Picture& art = emblem_art(emblem_);
    const Vec2 half_art{art.width / 2.0, art.height / 2.0};
    const Vec2 painted_centre{art.painted.x + art.painted.w / 2, art.painted.y + art.painted.h / 2};
    // Moves the painted part, not the whole picture, to the badge's centre. Say a picture 400 wide
    // is painted only from 0 to 200: the shift is 200 - 100 = 100, or 71 at scale 0.71, which puts
    // the sprite at 71 + 71 = 142.
    const Vec2 shift = half_art - painted_centre;
    sprite->set_position(look.badge_size * 0.5 + Vec2{shift.x * sprite->scale().x, shift.y * sprite->scale().y});
}

void CampMenuButton::process(double dt_sec) {
    const bool lit = is_hovered() || has_focus();
    const double step = WARM_PER_SEC * dt_sec;
    // At 5 per second a full change takes 0.2 seconds at any frame rate. The limits keep a long
    // frame in range: 0.5 seconds would add 2.5, yet warmth stops at 1.
    warmth_ = lit ? std::min(1.0, warmth_ + step) : std::max(0.0, warmth_ - step);
    place_badge(camp_look(*this).motion);
    // Only the encyclopedia's shader is told of the warmth, and the sprite may have no material if
    // none was found for it.
    if (emblem_ == 2)
        if (engine::Sprite* sprite = sprite_.get(); sprite && sprite->material())
            sprite->material()->set("hover_strength", warmth_);
    queue_redraw();
}

void CampMenuButton::draw(engine::Canvas& canvas) {
    // Not the button's own drawing: the caption is the child label, and the plate is drawn here.
    const double w = size().x;
    const engine::Rect2 plate{4, PLATE_TOP, w - 8, PLATE_HEIGHT};
    const engine::Rect2 back{plate.position - Vec2{3, 3}, plate.size + Vec2{6, 6}};
    canvas.draw_rect(back, PLATE_BACK);
    canvas.draw_rect({back.position + Vec2{1.5, 1.5}, back.size - Vec2{3, 3}}, PLATE_BACK_RIM, false, 3);
    canvas.draw_rect(plate, plate_color());
    canvas.draw_rect({plate.position + Vec2{1, 1}, plate.size - Vec2{2, 2}}, PLATE_FRAME, false, 2);
    const double top = plate.position.y, bottom = plate.end().y;
    canvas.draw_line({plate.position.x + 3, top + 3}, {plate.end().x - 3, top + 3}, PLATE_LIGHT_EDGE, 1);
    canvas.draw_line({plate.position.x + 3, bottom - 3}, {plate.end().x - 3, bottom - 3}, PLATE_DARK_EDGE, 2);
    // The floor of 1 keeps fmod from dividing by zero or less when the button is 22 pixels wide or
    // narrower.
    const double span = std::max(w - 22, 1.0);
    for (int i = 0; i < 28; ++i) {
        // Scatters the grain the same way every frame, so it does not flicker. At width 200 the
        // span is 178, and stroke 5 starts at 11 + 235 mod 178 = 68, 30 pixels below the plate's
        // top.
        const double x = 11 + std::fmod(47.0 * i, span);
        const double y = top + 5 + (i % 7) * 5;
        canvas.draw_line({x, y}, {std::min(x + 12, w - 10), y + 1}, Color{0.07, 0.02, 0.01, 0.3}, 1);
    }
    for (const double x : {12.0, w - 12}) {
        for (const double y : {top + 9, bottom - 9}) {
            canvas.draw_circle({x, y}, 3, STUD);
            canvas.draw_circle({x - 0.5, y - 0.5}, 1.6, STUD_SHINE);
        }
    }
    // The base button's draw is not called, so the focus frame has to be drawn here.
    if (has_focus()) theme_stylebox("focus")->draw(canvas, {{}, size()});
}

}  // namespace game
