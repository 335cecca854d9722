/*
 * Shows a running total as an icon with digits and animates its changes. A signal brings the new
 * total to on_total, which adds a floating tick and restarts the pop and the roll; process
 * advances those clocks and draw paints where they stand. target_ is the real total and shown_ the
 * number rolling towards it, so the two differ during a roll. The battle or shop and the press
 * handler must be set before the purse enters the tree, since on_enter_tree connects them a single
 * time.
 */
#include "game/battle_ui/gold_purse.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/easing.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_draw.h"
#include "game/battle_ui/hud_paint.h"
#include "game/services/shop_manager.h"
#include "game/services/ui_sound_manager.h"

namespace game::battle_ui {

using engine::Color;
using engine::Vec2;

GoldPurse::GoldPurse(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    // The fixed seed gives each purse the same sequence of tick drifts on every run.
    random_.set_seed(0x9e3779b9u);
}

std::string GoldPurse::digits_text() const { return std::to_string(std::llround(shown_)); }

bool GoldPurse::shards() const {
    return !show_diamonds && battle && battle->rules().currency() == BattleCurrency::RiftShards;
}

void GoldPurse::on_enter_tree() {
    engine::Control::on_enter_tree();
    // A second entry must not connect the signal again, or each change would be handled twice, nor
    // add a second button.
    if (entered_) return;
    entered_ = true;
    if (!battle && !show_diamonds) {
        spdlog::warn("GoldPurse: without a battle there is no gold to show; showing diamonds.");
        show_diamonds = true;
    }
    if (battle) {
        target_ = battle->gold();
        battle->gold_changed.connect([this](int coins) { on_total(coins); }, this);
    } else if (ShopManager* diamonds = shop.get()) {
        target_ = diamonds->diamonds();
        diamonds->diamonds_changed.connect([this](long long d) { on_total(d); }, this);
    }
    // The first total appears at once, without a roll or a tick.
    shown_ = static_cast<double>(target_);
    // The button is made only if a handler is already set. It covers the whole purse, whose own
    // mouse filter is Ignore, and its empty style boxes keep it invisible in each state.
    if (on_pressed) {
        auto& button = add_child<engine::Button>("", "PurseButton");
        button.set_flat(true);
        button.set_focus_mode(engine::FocusMode::None);
        button.set_tooltip_text(press_hint);
        button.set_meta(engine::Gui::CURSOR_META, "pointing_hand");
        button.set_meta(std::string(UISoundManager::META_KEY), std::string(PRESS_CUE));
        button.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        auto empty = std::make_shared<engine::StyleBoxEmpty>();
        for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"})
            button.add_theme_stylebox_override(state, empty);
        button.pressed.connect(
            [this] {
                if (on_pressed) on_pressed();
            },
            this);
    }
    refit();
}

void GoldPurse::on_total(long long coins) {
    // Measured against the real total, not the number on show, so a change during a roll is still
    // reported in full: 100 to 85 gives "-15" in the loss colour.
    const long long change = coins - target_;
    target_ = coins;
    if (change == 0) return;
    // At the limit the oldest tick makes room, so a burst of payments cannot grow the queue
    // without end.
    if (ticks_.size() >= MAX_TICKS) ticks_.pop_front();
    Tick tick;
    tick.text = fmt::format("{:+}", change);
    tick.color = change > 0 ? GAIN : LOSS;
    tick.drift = random_.range_real(-10.0, 10.0);
    ticks_.push_back(std::move(tick));
    spin_boost_ = SPIN_BOOST;
    // A running pop or roll is cut off and restarted from where it stands.
    pop_from_ = pop_;
    pop_clock_ = 0.0;
    roll_from_ = shown_;
    roll_left_ = roll_time;
    // process skips the roll when no time is left on it, so with a roll time of 0 the number has
    // to jump here.
    if (roll_time <= 0.0) shown_ = static_cast<double>(target_);
    refit();
}

void GoldPurse::process(double dt_sec) {
    clock_ += dt_sec;
    // Outside a container nothing else holds the purse to its fitted size, so it is set back
    // whenever it differs; inside one, the container's layout decides.
    if (!dynamic_cast<engine::Container*>(parent()) && size() != min_size_) set_size(min_size_);
    // The boost from a change runs down linearly to 0, after which the coin turns at its idle
    // speed.
    spin_boost_ = std::max(0.0, spin_boost_ - SPIN_DECAY * dt_sec);
    spin_angle_ += dt_sec * (IDLE_SPIN + spin_boost_);
    if (roll_left_ > 0.0) {
        roll_left_ = std::max(0.0, roll_left_ - dt_sec);
        // Goes from 0 to 1 over the roll, and the easing makes it start fast: halfway from 100 to
        // 85, k is 0.75 and shown_ is 88.75, displayed as 89.
        const double t = roll_time > 0.0 ? 1.0 - roll_left_ / roll_time : 1.0;
        const double k = engine::ease(t, engine::Trans::Quad, engine::Ease::Out);
        shown_ = roll_from_ + (static_cast<double>(target_) - roll_from_) * k;
    }
    // A negative clock means that no pop is running. Otherwise the icon grows from its current
    // scale to POP_SCALE, then returns to 1 with a Back ease that slightly overshoots before
    // settling.
    if (pop_clock_ >= 0.0) {
        pop_clock_ += dt_sec;
        if (pop_clock_ < POP_UP_SEC) {
            const double k = engine::ease(pop_clock_ / POP_UP_SEC, engine::Trans::Sine, engine::Ease::InOut);
            pop_ = pop_from_ + (POP_SCALE - pop_from_) * k;
        } else if (pop_clock_ < POP_UP_SEC + POP_DOWN_SEC) {
            const double k =
                engine::ease((pop_clock_ - POP_UP_SEC) / POP_DOWN_SEC, engine::Trans::Back, engine::Ease::Out);
            pop_ = POP_SCALE + (1.0 - POP_SCALE) * k;
        } else {
            pop_ = 1.0;
            pop_clock_ = -1.0;
        }
    }
    for (Tick& t : ticks_) t.age += dt_sec;
    // Ticks are removed after ageing, so draw_ticks finds none past its lifetime.
    std::erase_if(ticks_, [](const Tick& t) { return t.age >= TICK_LIFETIME; });
    queue_redraw();
}

double GoldPurse::banner_aspect() const {
    if (auto tex = engine::ui_texture(*this, BANNER_ART); tex && tex->height() > 0)
        return static_cast<double>(tex->width()) / tex->height();
    return BANNER_FALLBACK_ASPECT;
}

void GoldPurse::refit() {
    // The banner's size comes from its picture's proportions, so the digits do not change it; draw
    // shrinks the content to fit instead.
    if (banner) {
        min_size_ = {BANNER_HEIGHT * banner_aspect(), BANNER_HEIGHT};
        update_minimum_size();
        set_size(min_size_);
        return;
    }
    // Uses the final total, so the pill does not change width during a roll. Eights stand in for
    // the digits: a total of 85 with min_digits 4 reserves the width of "8888".
    const std::size_t chars = std::to_string(target_).size();
    const std::size_t count = std::max(chars, static_cast<std::size_t>(std::max(min_digits, 0)));
    const double w = hud_paint::text_width(hud_paint::font(*this, FONT_SIZE), std::string(count, '8'));
    // Totals of equal length need the same width, so a step from 120 to 985 causes no new layout.
    if (w == digit_width_) return;
    digit_width_ = w;
    min_size_ = {pill_width_for(w), pill_height};
    update_minimum_size();
    set_size(min_size_);
}

void GoldPurse::draw(engine::Canvas& canvas) {
    const auto digits_font = hud_paint::font(*this, FONT_SIZE);
    const Color digit_fill = show_diamonds ? DIAMOND_DIGITS : hud_paint::DIGITS;
    const std::string digits = digits_text();
    if (banner) {
        const Vec2 s = size();
        if (auto tex = engine::ui_texture(*this, BANNER_ART)) canvas.draw_texture_rect(tex, {{0, 0}, s});
        double scale = BANNER_CONTENT_SCALE;
        auto font = hud_paint::font(*this, static_cast<int>(std::lround(FONT_SIZE * scale)));
        double content = (2 * COIN_RADIUS + COIN_GAP) * scale + hud_paint::text_width(font, digits);
        // Too wide for the cloth: the scale drops by the ratio, so 250 px of content in 200 px of
        // room shrinks to 0.8. The font size is rounded to whole pixels, so the text is measured
        // again to centre it correctly.
        if (content > BANNER_CLOTH_WIDTH * s.x) {
            scale *= BANNER_CLOTH_WIDTH * s.x / content;
            font = hud_paint::font(*this, static_cast<int>(std::lround(FONT_SIZE * scale)));
            content = (2 * COIN_RADIUS + COIN_GAP) * scale + hud_paint::text_width(font, digits);
        }
        const Vec2 cloth{BANNER_CLOTH_CENTRE.x * s.x, BANNER_CLOTH_CENTRE.y * s.y};
        const double left = cloth.x - content / 2.0;
        draw_icon(canvas, {left + COIN_RADIUS * scale, cloth.y}, scale);
        if (font) {
            const double base = cloth.y + (font->ascent_px() - font->descent_px()) / 2.0;
            // The outline shrinks with the font: 6 px at FONT_SIZE, 3 px at half of it.
            const int outline = static_cast<int>(std::lround(6.0 * font->size_px() / FONT_SIZE));
            hud_paint::text(canvas, font, digits, {left + (2 * COIN_RADIUS + COIN_GAP) * scale, base}, digit_fill,
                            outline, hud_paint::DIGITS_OUTLINE);
        }
        // Starts the ticks half a pill's height above the cloth's centre, matching the pill
        // layout, where they start from the top edge.
        draw_ticks(canvas, {cloth.x, cloth.y - pill_height / 2.0});
        return;
    }
    const double w = size().x;
    if (show_background) hud_paint::leather_pill(canvas, {{0, 0}, {w, pill_height}});
    const double mid = pill_height / 2.0;
    draw_icon(canvas, {PAD_X + COIN_RADIUS, mid}, 1.0);
    if (digits_font) {
        const double base = mid + (digits_font->ascent_px() - digits_font->descent_px()) / 2.0;
        // Measured only when the shown number changes, not every frame.
        if (digits != measured_digits_) {
            measured_digits_ = digits;
            measured_digits_w_ = hud_paint::text_width(digits_font, digits);
        }
        const double dw = measured_digits_w_;
        // Right-aligned, so the last digit keeps its place at the edge when the number gets
        // shorter or longer.
        hud_paint::text(canvas, digits_font, digits, {w - PAD_X - dw, base}, digit_fill, 6, hud_paint::DIGITS_OUTLINE);
    }
    draw_ticks(canvas, {w - PAD_X - std::max(digit_width_, 0.0) / 2.0, 0.0});
}

void GoldPurse::draw_icon(engine::Canvas& canvas, Vec2 centre, double scale) const {
    const engine::Transform2D saved = canvas.transform();
    const double k = pop_ * scale;
    const double wobble = std::sin(clock_ * 0.8) * 0.08;
    // Moves the origin to the icon's centre, so the shapes below are drawn around {0, 0} and the
    // pop and wobble act about that point.
    canvas.set_transform(saved * engine::Transform2D::make(centre, wobble, {k, k}));
    if (shards()) {
        // The glow's alpha swings between 0.09 and 0.16.
        const double glow = 0.09 + 0.07 * (0.5 + 0.5 * std::sin(clock_ * 2.2));
        canvas.draw_circle({0, 0}, SHARD_ICON * 0.34, {0.96, 0.58, 0.8, glow});
        if (auto tex = engine::ui_texture(*this, SHARD_ART))
            canvas.draw_texture_rect(tex, {{-SHARD_ICON / 2, -SHARD_ICON / 2}, {SHARD_ICON, SHARD_ICON}});
    } else if (show_diamonds) {
        draw_diamond(canvas);
    } else {
        draw_coin(canvas);
    }
    canvas.set_transform(saved);
}

void GoldPurse::draw_coin(engine::Canvas& canvas) const {
    const engine::Transform2D saved = canvas.transform();
    // Narrowing the coin by the cosine makes it seem to turn: at 60 degrees it is half as wide.
    // The lower bound keeps it from vanishing edge-on.
    const double squash = std::max(std::abs(std::cos(spin_angle_)), MIN_SQUASH);
    canvas.set_transform(saved * engine::Transform2D::make({}, 0.0, {squash, 1.0}));
    canvas.draw_circle({0, 0}, COIN_RADIUS, COIN_RIM);
    canvas.draw_circle({0, 0}, COIN_RADIUS * 0.8, COIN_FACE);
    canvas.draw_circle({0, 0}, COIN_RADIUS * 0.58, COIN_RING, false, 2.0);
    canvas.draw_circle({-COIN_RADIUS * 0.28, -COIN_RADIUS * 0.3}, COIN_RADIUS * 0.2,
                       hud_paint::with_alpha(COIN_GLINT, 0.9));
    canvas.set_transform(saved);
}

void GoldPurse::draw_diamond(engine::Canvas& canvas) const {
    // The outline runs round the origin like the coin, so both share draw_icon's transform; the
    // light and dark facets are laid over this base and meet at {7, -7}.
    const Vec2 gem[] = {{-24, -7}, {-13, -20}, {13, -20}, {24, -7}, {0, 23}};
    canvas.draw_colored_polygon(gem, GEM_FACE);
    const Vec2 light[] = {{-24, -7}, {-13, -20}, {13, -20}, {7, -7}};
    canvas.draw_colored_polygon(light, GEM_LIGHT);
    const Vec2 dark[] = {{7, -7}, {24, -7}, {0, 23}};
    canvas.draw_colored_polygon(dark, GEM_DARK);
    canvas.draw_polyline(gem, GEM_OUTLINE, 2.5, true, true);
    const Vec2 facets[] = {{-24, -7}, {24, -7}, {0, 23}, {-7, -7}, {0, -20}, {7, -7}, {0, 23}};
    canvas.draw_polyline(facets, DIAMOND_DIGITS, 1.5, true, false);
}

void GoldPurse::draw_ticks(engine::Canvas& canvas, Vec2 origin) const {
    const auto font = hud_paint::font(*this, FLOAT_FONT_SIZE);
    for (const Tick& tick : ticks_) {
        const double t = tick.age / TICK_LIFETIME;
        // Fully opaque for the first 55% of its life, then fading evenly: t = 0.775 gives half
        // alpha and t = 1 gives none.
        const double alpha = t < 0.55 ? 1.0 : std::max(0.0, 1.0 - (t - 0.55) / 0.45);
        // Rises quickly and then slows, from 18 px above the origin to 62; at half its life it is
        // already 51 px up.
        const double rise = -18.0 - 44.0 * (1.0 - (1.0 - t) * (1.0 - t));
        hud_paint::text_centred(canvas, font, tick.text, {origin.x + tick.drift, origin.y + rise},
                                hud_paint::with_alpha(tick.color, alpha), 5,
                                hud_paint::with_alpha(hud_paint::DIGITS_OUTLINE, alpha));
    }
}

}  // namespace game::battle_ui
