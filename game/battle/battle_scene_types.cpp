#include "game/battle/battle_scene_types.h"

#include <charconv>
#include <cmath>

#include "engine/io/json_store.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/collision_shape.h"
#include "game/battle/filled_rect.h"
#include "game/battle/frame_sets.h"

namespace game {

namespace {

using engine::SceneLoadReport;
using nlohmann::json;

void skip(SceneLoadReport& report, const std::string& where, std::string_view why) {
    report.problems.push_back(where + ": " + std::string(why));
}

std::optional<engine::Vec2> read_vec2(const json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    const engine::Vec2 r{v[0].get<double>(), v[1].get<double>()};
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return std::nullopt;
    return r;
}

std::optional<engine::Color> read_color(const json& v) {
    if (!v.is_string()) return std::nullopt;
    std::string_view s = v.get_ref<const std::string&>();
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    std::uint32_t bits = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return engine::Color::hex(bits, s.size() == 8);
}

void number(const json& props, const char* key, double& out, double lo, double hi, SceneLoadReport& report,
            const std::string& where) {
    if (props.contains(key) && !engine::take_double(props, key, out, lo, hi))
        skip(report, where + "." + key, "not a number in range");
}

std::unique_ptr<engine::Node> make_enemy(const json& props, SceneLoadReport& report, const std::string& where) {
    auto e = std::make_unique<BasicEnemy>();
    number(props, "max_health", e->max_health, 0.0, 1e12, report, where);
    number(props, "speed", e->speed, 0.0, 1e6, report, where);
    if (props.contains("damage_resistance")) {
        double r = e->damage_resistance;
        if (engine::take_double(props, "damage_resistance", r, 0.0, 0.9))
            e->damage_resistance = std::round(r * 100.0) / 100.0;  // steps of 0.01
        else
            skip(report, where + ".damage_resistance", "not a number from 0 to 0.9");
    }
    if (props.contains("appearance_variant") &&
        !engine::take_int(props, "appearance_variant", e->appearance_variant, -1, 5))
        skip(report, where + ".appearance_variant", "not a whole number from -1 to 5");
    if (props.contains("reward_currency") &&
        !engine::take_int(props, "reward_currency", e->reward_currency, 0, 1000000))
        skip(report, where + ".reward_currency", "not a whole number from 0 to 1000000");
    if (props.contains("mob_id") && !engine::take_string(props, "mob_id", e->mob_id))
        skip(report, where + ".mob_id", "not a text");
    if (props.contains("always_show_health_bar") &&
        !engine::take_bool(props, "always_show_health_bar", e->always_show_health_bar))
        skip(report, where + ".always_show_health_bar", "not a bool");
    return e;
}

std::unique_ptr<engine::Node> make_sprite(const json& props, SceneLoadReport& report, const std::string& where) {
    auto s = std::make_unique<engine::AnimatedSprite>();
    std::string path;
    if (engine::take_string(props, "frames", path)) {
        if (auto frames = frame_sets::load(path))
            s->set_frames(std::move(frames));
        else
            skip(report, where + ".frames", "no frame set at " + path);
    } else if (props.contains("frames")) {
        skip(report, where + ".frames", "not a text");
    }
    if (props.contains("scale")) {
        if (auto sc = read_vec2(props["scale"]))
            s->set_scale(*sc);
        else
            skip(report, where + ".scale", "not [x, y]");
    }
    std::string animation;
    if (engine::take_string(props, "animation", animation) && s->frames() && s->frames()->has_animation(animation))
        s->play(animation);
    bool centered = true;
    if (engine::take_bool(props, "centered", centered)) s->set_centered(centered);
    return s;
}

std::unique_ptr<engine::Node> make_shape(const json& props, SceneLoadReport& report, const std::string& where) {
    auto shape = std::make_unique<CollisionShape>();
    double radius = 0.0;
    if (props.contains("radius")) {
        if (engine::take_double(props, "radius", radius, 0.0, 1e5))
            shape->set_shape(engine::AreaShape::circle(radius));
        else
            skip(report, where + ".radius", "not a number of px from 0 to 1e5");
    } else if (props.contains("size")) {
        if (auto sz = read_vec2(props["size"]); sz && sz->x >= 0 && sz->y >= 0)
            shape->set_shape(engine::AreaShape::rect(*sz));
        else
            skip(report, where + ".size", "not [width, height]");
    }
    return shape;
}

std::unique_ptr<engine::Node> make_rect(const json& props, SceneLoadReport& report, const std::string& where) {
    auto r = std::make_unique<FilledRect>();
    if (props.contains("size")) {
        if (auto sz = read_vec2(props["size"]); sz && sz->x >= 0 && sz->y >= 0)
            r->set_size(*sz);
        else
            skip(report, where + ".size", "not [width, height]");
    }
    if (props.contains("color")) {
        if (auto c = read_color(props["color"]))
            r->set_color(*c);
        else
            skip(report, where + ".color", "not a colour rrggbb or rrggbbaa");
    }
    return r;
}

}  // namespace

void register_enemy_types(engine::SceneLoader& loader) {
    loader.register_type("basic_enemy", make_enemy);
    if (!loader.has_type("AnimatedSprite2D")) loader.register_type("AnimatedSprite2D", make_sprite);
    if (!loader.has_type("CollisionShape2D")) loader.register_type("CollisionShape2D", make_shape);
    if (!loader.has_type("FilledRect")) loader.register_type("FilledRect", make_rect);
}

}  // namespace game
