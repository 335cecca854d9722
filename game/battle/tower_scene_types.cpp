/*
 * Teaches the scene registry to build towers, plots, pictures and shots from JSON properties. Each
 * factory starts from a default-built node and overlays the properties it knows, noting many
 * unusable values in the load report instead of stopping the load. A tower's shot scene is parsed
 * while the tower is built, and the nodes for it are made later, when its maker is called. The
 * maker goes through the same registry, so shots use the types registered here.
 */
#include "game/battle/tower_scene_types.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <map>
#include <optional>

#include "engine/io/content.h"
#include "engine/io/json_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/splash_projectile.h"
#include "game/battle/tower_plot.h"

namespace game {

namespace {

using engine::SceneLoadReport;
using nlohmann::json;

// An absent key is normal and leaves the node's default in silence; a key that is there but
// refused is reported under its full name, such as the tower's path followed by ".damage".
void number(const json& props, const char* key, double& out, double lo, double hi, SceneLoadReport& report,
            const std::string& where) {
    if (props.contains(key) && !engine::take_double(props, key, out, lo, hi))
        report.skip(where + "." + key, "not a number in range");
}

void text(const json& props, const char* key, std::string& out, SceneLoadReport& report, const std::string& where) {
    if (props.contains(key) && !engine::take_string(props, key, out)) report.skip(where + "." + key, "not a text");
}

// The fields shared by the three projectile types; their factories read their own extras
// afterwards.
void projectile_fields(Projectile& p, const json& props, SceneLoadReport& report, const std::string& where) {
    number(props, "speed", p.speed, 0.0, 1e6, report, where);
    number(props, "damage", p.damage, 0.0, 1e12, report, where);
}

std::optional<engine::Vec2> read_vec2(const json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    const engine::Vec2 r{v[0].get<double>(), v[1].get<double>()};
    // A NaN or infinite offset would make the picture's position meaningless, so it is refused
    // like a malformed pair.
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) return std::nullopt;
    return r;
}

// A tower's, plot's or shot's picture: a frame set drawn about an offset (the art's foot
// or centre), optionally mirrored.
std::unique_ptr<engine::Node> make_picture(const FrameSetSource& frame_sets, const json& props, SceneLoadReport& report,
                                           const std::string& where) {
    auto s = std::make_unique<engine::AnimatedSprite>();
    std::string path;
    if (engine::take_string(props, "frames", path)) {
        // An empty source function must not be called, so it is tested first. A missing source and
        // an unknown path end in the same report, and the sprite is still returned, without
        // frames.
        if (auto frames = frame_sets ? frame_sets(path) : nullptr)
            s->set_frames(std::move(frames));
        else
            report.skip(where + ".frames", "no frame set at " + path);
    } else if (props.contains("frames")) {
        // Reached when the key exists but holds something other than text; no key at all is
        // accepted quietly.
        report.skip(where + ".frames", "not a text");
    }
    if (props.contains("offset")) {
        if (auto o = read_vec2(props["offset"]))
            s->set_offset(*o);
        else
            report.skip(where + ".offset", "not [x, y]");
    }
    bool flag = false;
    if (engine::take_bool(props, "flip_h", flag)) s->set_flip_h(flag);
    std::string animation;
    // Has to come after the frames are set, because the name is looked up in them. An animation
    // the set does not have is not started, and nothing is reported.
    if (engine::take_string(props, "animation", animation) && s->frames() && s->frames()->has_animation(animation))
        s->play(animation);
    return s;
}

}  // namespace

// Reads and parses now, and hands back a maker that can be called once per shot without touching
// the content again.
ProjectileScene projectile_scene_at(engine::SceneTypeRegistry& types, const engine::Content& content,
                                    const std::string& path) {
    ProjectileScene scene;
    scene.path = path;
    static const std::vector<std::string> exts = {".json"};
    const auto where = content.resolve(path, exts);
    std::optional<std::string> bytes = where ? content.read(*where) : std::nullopt;
    // A path that does not resolve, bytes that cannot be read and text that does not parse all end
    // as a null json, so the single object test below covers every one of them, along with valid
    // JSON of another kind.
    json parsed = bytes ? engine::parse_json(*bytes).value_or(json()) : json();
    if (!parsed.is_object()) {
        spdlog::warn("Towers: no projectile scene at {}", path);
        // The path is kept even here, but make stays empty, so callers must test it before use.
        return scene;
    }
    // The maker outlives this call and may be copied, so the document is shared and const: copies
    // of the maker use one parsed tree, and building a shot cannot alter it for the next.
    auto doc = std::make_shared<const json>(std::move(parsed));
    engine::SceneTypeRegistry* registry = &types;
    // Captures the registry as a bare pointer, which is why the registry must live as long as any
    // maker. Types are looked up when a shot is built, not when the tower is read.
    scene.make = [registry, doc, path] {
        const engine::SceneLoader loader(*registry);
        return loader.load_json(*doc, path);
    };
    return scene;
}

void register_tower_types(engine::SceneTypeRegistry& types, TowerTypeSources sources) {
    register_enemy_types(types, sources.frame_sets);
    // The factory keeps its own copy of the frame source, since sources is a parameter that ends
    // with this call.
    types.register_type("TowerPicture", [frame_sets = sources.frame_sets](const json& props, SceneLoadReport& report,
                                                                          const std::string& where) {
        return make_picture(frame_sets, props, report, where);
    });
    engine::SceneTypeRegistry* registry = &types;
    const engine::Content* content = sources.content;
    // It does not matter that the projectile types are registered further down: building a tower
    // only parses its shot scene, and the types are needed when the maker runs.
    types.register_type(
        "basic_tower", [registry, content](const json& props, SceneLoadReport& report, const std::string& where) {
            auto t = std::make_unique<BasicTower>();
            text(props, "tower_id", t->tower_id, report, where);
            number(props, "damage", t->damage, 0.0, 1e12, report, where);
            // The lower bound is the same floor that the rank preview uses, so a scene cannot
            // bring in an interval of zero.
            number(props, "attack_interval", t->attack_interval, BasicTower::MIN_INTERVAL, 1e4, report, where);
            number(props, "projectile_speed", t->projectile_speed, 0.0, 1e6, report, where);
            number(props, "click_radius", t->click_radius, 0.0, 1e5, report, where);
            number(props, "badge_drop", t->badge_drop, -1e5, 1e5, report, where);
            text(props, "display_name", t->display_name, report, where);
            // Limited to the modes that TowerReport::target_mode_name can name.
            if (props.contains("target_mode") && !engine::take_int(props, "target_mode", t->target_mode, 0, 4))
                report.skip(where + ".target_mode", "not a whole number from 0 to 4");
            if (props.contains("show_stat_badge") && !engine::take_bool(props, "show_stat_badge", t->show_stat_badge))
                report.skip(where + ".show_stat_badge", "not a bool");
            std::string projectile;
            if (engine::take_string(props, "projectile_scene", projectile)) {
                // Without a content source the property is passed over without a report, and the
                // tower keeps its default projectile scene.
                if (content) t->projectile_scene = projectile_scene_at(*registry, *content, projectile);
            } else if (props.contains("projectile_scene"))
                report.skip(where + ".projectile_scene", "not a text");
            return t;
        });
    // A plot takes no properties of its own; it sizes its pick circle from its collision shape on
    // entry.
    types.register_type(
        "tower_plot", [](const json&, SceneLoadReport&, const std::string&) { return std::make_unique<TowerPlot>(); });
    types.register_type("basic_projectile", [](const json& props, SceneLoadReport& report, const std::string& where) {
        auto p = std::make_unique<BasicProjectile>();
        projectile_fields(*p, props, report, where);
        return p;
    });
    types.register_type("frost_projectile", [](const json& props, SceneLoadReport& report, const std::string& where) {
        auto p = std::make_unique<FrostProjectile>();
        projectile_fields(*p, props, report, where);
        // Bounded to 0..1, so an authored factor above 1 is reported instead of accepted.
        number(props, "slow_factor", p->slow_factor, 0.0, 1.0, report, where);
        number(props, "slow_duration", p->slow_duration, 0.0, 1e4, report, where);
        number(props, "chill_radius", p->chill_radius, 0.0, 1e5, report, where);
        return p;
    });
    types.register_type("splash_projectile", [](const json& props, SceneLoadReport& report, const std::string& where) {
        auto p = std::make_unique<SplashProjectile>();
        projectile_fields(*p, props, report, where);
        number(props, "splash_radius", p->splash_radius, 0.0, 1e5, report, where);
        return p;
    });
}

}  // namespace game
