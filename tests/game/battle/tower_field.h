// A small field for the tower and projectile tests: a scene with an overlap world and a
// run-modifier stack, towers built in code with a circular range, and stand-in targets
// that record what hits them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "engine/io/content.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_type_registry.h"
#include "game/battle/basic_tower.h"
#include "game/battle/combat_target.h"
#include "game/data/run_modifiers.h"
#include "game/services/creature_library.h"

namespace tower_test {

// A target with health, a road fraction and the frost members; records every hit.
class Dummy : public engine::Area2D, public game::CombatTarget {
public:
    explicit Dummy(double start_health = 100.0, double resist = 0.0)
        : engine::Area2D("Dummy"), health(start_health), max(start_health), resistance(resist) {
        add_circle(10.0);
    }

    double health;
    double max;
    double resistance;
    std::optional<double> progress;
    bool frozen = false;
    bool boss = false;
    std::vector<double> hits;
    std::vector<std::pair<double, double>> slows;
    std::vector<double> frost_hits;

    double damage_after_resistance(double amount) const override {
        return health > 0 ? amount * (1.0 - resistance) : 0.0;
    }
    void take_damage(double amount) override {
        hits.push_back(amount);
        health -= amount * (1.0 - resistance);
    }
    bool has_health() const override { return true; }
    double health_now() const override { return health; }
    double health_max() const override { return max; }
    std::optional<double> road_progress() const override { return progress; }
    bool can_be_slowed() const override { return true; }
    void apply_slow(double f, double d) override { slows.emplace_back(f, d); }
    bool is_frozen() const override { return frozen; }
    bool takes_frost_hits() const override { return true; }
    void apply_frost_hit(double s) override { frost_hits.push_back(s); }
    bool is_boss() const override { return boss; }
    double total_taken() const {
        double t = 0;
        for (double h : hits) t += h;
        return t;
    }
};

class Field {
public:
    explicit Field(int stage = 50);

    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    game::CreatureLibrary* library = nullptr;
    engine::Node2D* scene = nullptr;
    engine::OverlapWorld* world = nullptr;
    game::RunModifiers* mods = nullptr;

    void boon(std::vector<game::EffectEntry> effects);
    // A tower of the kind at a point with a range circle of `range` px; `setup` runs before
    // it enters the battle. Shots are real projectiles of the kind's module.
    game::BasicTower& tower(const std::string& kind, engine::Vec2 at = {}, double range = 200.0,
                            const std::function<void(game::BasicTower&)>& setup = {});
    Dummy& dummy(engine::Vec2 at, double health = 100.0);
    // Steps the tree n frames of dt seconds.
    void run(double dt_sec, int frames = 1);
    // Every projectile now in the scene.
    std::size_t projectiles() const;
    // A registry with the tower and enemy types, reading through this field's content and
    // library (kept alive by the field: towers' shots are built from it).
    engine::SceneTypeRegistry& types();
    // A packaged scene loaded through types(); null (and a test failure) when it is missing.
    std::unique_ptr<engine::Node> load(const std::string& path);

private:
    std::unique_ptr<engine::SceneTypeRegistry> types_;
};

// The projectile scene of a kind, built in code.
game::ProjectileScene projectile_for(const std::string& kind);

}  // namespace tower_test
