/*
 * Builds the nodes of an enemy scene from JSON properties and registers the builders by type name.
 * Each builder starts from a default node and overwrites only what the properties give, so an
 * absent key keeps the node's own default. A bad value is left out and the node is still returned.
 * Such values are reported under the node's place plus the key, except for a sprite's animation
 * and centered, which are passed over silently.
 */
#include "game/battle/battle_scene_types.h"

#include <cmath>

#include "engine/io/json_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/collision_shape.h"
#include "game/battle/filled_rect.h"
#include "game/services/material_file.h"

namespace game {

namespace {

using engine::SceneLoadReport;
using nlohmann::json;

void skip(SceneLoadReport& report, const std::string& where, std::string_view why) { report.skip(where, why); }

void number(const json& props, const char* key, double& out, double lo, double hi, SceneLoadReport& report,
            const std::string& where) {
    // The test for the key comes first so that an absent one is no error: out then keeps its value
    // and nothing is reported.
    if (props.contains(key) && !engine::take_double(props, key, out, lo, hi))
        skip(report, where + "." + key, "not a number in range");
}

std::unique_ptr<engine::Node> make_enemy(const json& props, SceneLoadReport& report, const std::string& where) {
    auto e = std::make_unique<BasicEnemy>();
    number(props, "max_health", e->max_health, 0.0, 1e12, report, where);
    number(props, "speed", e->speed, 0.0, 1e6, report, where);
    if (props.contains("damage_resistance")) {
        // Read into a local so that only the rounded value reaches the enemy: 0.237 becomes 23.7,
        // then 24, then 0.24. A value outside 0 to 0.9 is reported, not clamped.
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

std::unique_ptr<engine::Node> make_sprite(const FrameSetSource& frame_sets, const json& props, SceneLoadReport& report,
                                          const std::string& where) {
    auto s = std::make_unique<engine::AnimatedSprite>();
    std::string path;
    // Three cases: a text is looked up, a value of another type is reported, and an absent key
    // leaves the sprite without frames and without a report.
    if (engine::take_string(props, "frames", path)) {
        // The source may be an empty std::function, and calling one throws. The test turns that
        // into the same report as a set that cannot be loaded.
        if (auto frames = frame_sets ? frame_sets(path) : nullptr)
            s->set_frames(std::move(frames));
        else
            skip(report, where + ".frames", "no frame set at " + path);
    } else if (props.contains("frames")) {
        skip(report, where + ".frames", "not a text");
    }
    if (props.contains("scale")) {
        // Indexing const JSON with a missing key is not allowed in nlohmann::json, so the contains
        // test around this must stay.
        if (auto sc = engine::SceneLoader::parse_vec2(props["scale"]))
            s->set_scale(*sc);
        else
            skip(report, where + ".scale", "not [x, y]");
    }
    std::string animation;
    // Has to follow the frames above, since the name is checked against the set just given.
    // Without frames, or with an unknown name, nothing is played.
    if (engine::take_string(props, "animation", animation) && s->frames() && s->frames()->has_animation(animation))
        s->play(animation);
    bool centered = true;
    // Applied only when the key holds a bool. The local's true is never passed on by itself, so
    // the sprite's own default stands.
    if (engine::take_bool(props, "centered", centered)) s->set_centered(centered);
    return s;
}

std::unique_ptr<engine::Node> make_shape(const json& props, SceneLoadReport& report, const std::string& where) {
    auto shape = std::make_unique<CollisionShape>();
    double radius = 0.0;
    // A radius wins over a size. If the radius is bad, the size is not tried and the shape stays
    // as constructed, as it does when neither key is given.
    if (props.contains("radius")) {
        if (engine::take_double(props, "radius", radius, 0.0, 1e5))
            shape->set_shape(engine::AreaShape::circle(radius));
        else
            skip(report, where + ".radius", "not a number of px from 0 to 1e5");
    } else if (props.contains("size")) {
        // Zero is allowed on either side, but one negative side rejects the whole size.
        if (auto sz = engine::SceneLoader::parse_vec2(props["size"]); sz && sz->x >= 0 && sz->y >= 0)
            shape->set_shape(engine::AreaShape::rect(*sz));
        else
            skip(report, where + ".size", "not [width, height]");
    }
    return shape;
}

std::unique_ptr<engine::Node> make_rect(const json& props, SceneLoadReport& report, const std::string& where) {
    auto r = std::make_unique<FilledRect>();
    if (props.contains("size")) {
        if (auto sz = engine::SceneLoader::parse_vec2(props["size"]); sz && sz->x >= 0 && sz->y >= 0)
            r->set_size(*sz);
        else
            skip(report, where + ".size", "not [width, height]");
    }
    if (props.contains("color")) {
        // The type is tested before get, which throws on a value that is not a string. A wrong
        // type and an unreadable colour both end as nullopt and share one report.
        if (auto c = props["color"].is_string() ? parse_color(props["color"].get<std::string>()) : std::nullopt)
            r->set_color(*c);
        else
            skip(report, where + ".color", "not a colour rrggbb or rrggbbaa");
    }
    return r;
}

}  // namespace

void register_enemy_types(engine::SceneTypeRegistry& types, FrameSetSource frame_sets) {
    // Registered without a check, unlike the part types below, which leave an earlier registration
    // of the same name in place.
    types.register_type("basic_enemy", make_enemy);
    // The frame source moves into the builder, which then owns it for as long as the registry
    // keeps the builder. If the type is known already, the source passed in goes unused.
    if (!types.has_type("AnimatedSprite2D"))
        types.register_type(
            "AnimatedSprite2D",
            [frame_sets = std::move(frame_sets)](const json& props, SceneLoadReport& report, const std::string& where) {
                return make_sprite(frame_sets, props, report, where);
            });
    if (!types.has_type("CollisionShape2D")) types.register_type("CollisionShape2D", make_shape);
    if (!types.has_type("FilledRect")) types.register_type("FilledRect", make_rect);
}

}  // namespace game
