/*
 * Paints a build-menu card from back to front: the button's own face, the portrait fitted to its
 * box, the name, the plaque and then the price over it. Name and price share one helper that
 * centres the text and lays its shadow first. The card stores no tint: the button's disabled flag
 * decides the portrait's and the price's colour at each draw.
 */
#include "game/battle_ui/build_card.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/gui.h"
#include "game/battle_ui/hud_paint.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/kit/palette.h"

namespace game::battle_ui {

using engine::Color;
using engine::Vec2;

namespace {

constexpr Color LABEL_SHADOW = palette::BUILD_LABEL_SHADOW;

// A label's text centred in its box, with its shadow 2 px below.
void centred_label(engine::Canvas& canvas, const engine::FontPtr& font, const std::string& text,
                   const engine::Rect2& box, Color colour) {
    if (!font) return;
    // Centres ascent plus descent in the box: 26 px of height with ascent 16 and descent 4 put the
    // baseline 19 px down, leaving 3 px above and below.
    const double base = box.position.y + (box.size.y + font->ascent_px() - font->descent_px()) / 2.0;
    const Vec2 at{box.position.x + box.size.x / 2.0, base};
    hud_paint::text_centred(canvas, font, text, at + Vec2{0, 2}, LABEL_SHADOW);
    hud_paint::text_centred(canvas, font, text, at, colour);
}

}  // namespace

BuildCard::BuildCard(std::string name, std::string tower_name, Color accent, engine::TextureRegion portrait)
    : engine::Button("", std::move(name)),
      tower_name_(std::move(tower_name)),
      accent_(accent),
      portrait_(std::move(portrait)) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_meta(engine::Gui::CURSOR_META, "pointing_hand");
}

Color BuildCard::price_tint() const { return disabled() ? TowerBuyMenu::MUTED : Color::white(); }

void BuildCard::draw(engine::Canvas& canvas) {
    engine::Button::draw(canvas);
    if (const auto& tex = portrait_.texture; tex && portrait_.size().x > 0 && portrait_.size().y > 0) {
        const engine::Rect2 src = portrait_.rect();
        const Vec2 s = src.size;
        // The smaller ratio fits the whole picture without stretching it: a 220×448 region gives
        // min(0.5, 0.25) = 0.25, so it is shown 55×112 with 27.5 px free on either side.
        const double k = std::min(PORTRAIT.size.x / s.x, PORTRAIT.size.y / s.y);
        const Vec2 shown = s * k;
        const engine::Rect2 dst{PORTRAIT.position + (PORTRAIT.size - shown) / 2.0, shown};
        canvas.draw_texture_rect(tex, dst, src, portrait_tint());
    }
    centred_label(canvas, hud_paint::font(*this, 21), tower_name_, NAME, accent_);
    hud_paint::rounded_box(canvas, PLAQUE, palette::PRICE_PLAQUE, palette::PRICE_PLAQUE_RIM, 1, 3);
    const Color gold = TowerBuyMenu::GOLD;
    const Color tint = price_tint();
    centred_label(canvas, hud_paint::font(*this, 23), price_, PRICE,
                  {gold.r * tint.r, gold.g * tint.g, gold.b * tint.b, gold.a});
}

}  // namespace game::battle_ui
