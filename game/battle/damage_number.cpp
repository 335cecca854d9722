#include "game/battle/damage_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/ui/ui_draw.h"
#include "game/services/creature_library.h"
#include "game/services/services.h"

namespace game {

namespace {

// Art-specific: the hues of critical hits and of shards, told apart from the plain numbers.
constexpr engine::Color CRIT = engine::Color::hex(0xffb347);
constexpr engine::Color SHARDS = engine::Color::hex(0xf594cd);

std::string format_one(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

}  // namespace

DamageNumber::DamageNumber() : engine::Node2D("DamageNumber") {
    set_z_index(DRAW_LAYER);
    set_z_as_relative(false);
}

std::string DamageNumber::text_for(double amount) {
    if (amount >= 1e9) return format_one("%.1fB", amount / 1e9);
    if (amount >= 1e6) return format_one("%.1fM", amount / 1e6);
    if (amount >= 1000.0) return format_one("%.1fk", amount / 1000.0);
    const double whole = std::round(amount);
    if (std::abs(amount - whole) <= 0.05) return format_one("%.0f", whole);
    return format_one("%.1f", amount);
}

int DamageNumber::font_size_for(double amount) {
    const double t = std::clamp(amount / FULL_SIZE_DAMAGE, 0.0, 1.0);
    return static_cast<int>(std::lround(FONT_SIZE_MIN + (FONT_SIZE_MAX - FONT_SIZE_MIN) * t));
}

engine::Color DamageNumber::color_for(Kind kind) {
    switch (kind) {
        case Kind::Normal:
            return {1.0, 0.93, 0.72};
        case Kind::Frost:
            return {0.62, 0.86, 1.0};
        case Kind::Splash:
            return {1.0, 0.63, 0.28};
        case Kind::Crit:
            return CRIT;
        case Kind::Shards:
            return SHARDS;
    }
    return engine::Color::white();
}

DamageNumber* DamageNumber::pop(const engine::Node* source, engine::Vec2 world_position, double amount, Kind kind) {
    if (!(amount > 0.0) || !source || !source->is_inside_tree()) return nullptr;
    CreatureLibrary* library = find_service<CreatureLibrary>(*source);
    engine::Node* scene = source->tree()->current_scene();
    if (!library || !scene) return nullptr;
    BattleEffects& effects = library->battle_effects();
    if (!effects.damage_number_room(MAX_LIVE)) return nullptr;
    auto& n = scene->add_child<DamageNumber>();
    effects.keep_damage_number(n);
    n.setup(amount, kind);
    n.set_global_position(world_position - engine::Vec2{0.0, HIT_LIFT});
    n.start(effects.drift_random().range_real(-DRIFT, DRIFT));
    return &n;
}

void DamageNumber::setup(double amount, Kind kind) {
    text_ = text_for(amount);
    font_size_ = font_size_for(amount);
    color_ = color_for(kind);
    queue_redraw();
}

void DamageNumber::start(double drift) {
    origin_ = position();
    drift_ = drift;
    age_ = 0.0;
    started_ = true;
    set_scale({0.45, 0.45});
    if (!is_inside_tree()) return;
    auto& tween = create_tween();
    auto get = [this] { return scale(); };
    auto set = [this](engine::Vec2 s) { set_scale(s); };
    tween.tween_property<engine::Vec2>(this, get, set, {1.18, 1.18}, 0.1)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    tween.tween_property<engine::Vec2>(this, get, set, {1.0, 1.0}, 0.16).set_trans(engine::Trans::Sine);
}

void DamageNumber::process(double dt_sec) {
    if (!started_) return;
    age_ += dt_sec;
    if (age_ >= LIFETIME) {
        if (!is_queued_for_deletion()) queue_free();
        return;
    }
    const double t = age_ / LIFETIME;
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    set_position(origin_ + engine::Vec2{drift_ * t, -RISE * eased});
    engine::Color m = modulate();
    m.a = t < HOLD ? 1.0 : std::max(0.0, 1.0 - (t - HOLD) / (1.0 - HOLD));
    set_modulate(m);
}

void DamageNumber::draw(engine::Canvas& canvas) {
    auto font = engine::Font::default_font(font_size_);
    if (!font) return;
    const engine::Vec2 size = engine::TextLayout::measure(font, text_);
    // Centred, with the baseline on the number's position.
    const engine::Vec2 top_left{-size.x * 0.5, -static_cast<double>(font->ascent_px())};
    engine::TextStyle style;
    style.color = color_;
    style.outline_px = OUTLINE_SIZE;
    style.outline_color = OUTLINE_COLOR;
    engine::draw_text_line(canvas, font, text_, top_left, style);
}

}  // namespace game
