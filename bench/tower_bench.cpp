// A busy battle field: 40 towers of the four kinds spread over 1920 x 1080 watching 500
// enemies that walk back and forth, with 300 shots in flight (arrows that chain, bolts
// that pierce, frost bolts that chill and shells that blast) and the damage numbers they
// pop. One iteration is one frame of logic, headless: target choice, firing, flights,
// hits, area queries and the numbers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "engine/io/content.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/basic_tower.h"
#include "game/battle/collision_shape.h"
#include "game/battle/combat_target.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/splash_projectile.h"
#include "game/data/run_modifiers.h"
#include "game/services/creature_library.h"

using namespace engine;

namespace {

constexpr int TOWERS = 40;
constexpr int ENEMIES = 500;
constexpr int IN_FLIGHT = 300;

// A walker that never dies: it takes every hit, slow and freeze count.
class Walker : public Area2D, public game::CombatTarget {
public:
    Walker() : Area2D("Walker") { add_circle(18.0); }
    // Large enough to outlast the run, yet a double near 1e12 still resolves steps of about
    // 0.0001, so a 5-point hit is not lost to rounding.
    double health = 1e12;
    double phase = 0.0;
    Vec2 home;
    double damage_after_resistance(double amount) const override { return amount; }
    void take_damage(double amount) override { health -= amount; }
    bool has_health() const override { return true; }
    double health_now() const override { return health; }
    double health_max() const override { return 1e12; }
    // Stays within 0 to 1 and follows the sideways swing in process(): phase 0 gives 0.5, and a
    // quarter turn gives 1.0, when the walker is 60 px right of home.
    std::optional<double> road_progress() const override { return 0.5 + 0.5 * std::sin(phase); }
    bool can_be_slowed() const override { return true; }
    // Slows and frost hits are accepted but change nothing, so the walkers' motion, and with it
    // the load, does not depend on what has hit them.
    void apply_slow(double, double) override {}
    bool takes_frost_hits() const override { return true; }
    void apply_frost_hit(double) override {}

protected:
    void process(double dt) override {
        phase += dt;
        // The position is worked out from home and phase, not added up, so a walker stays within
        // 60 px sideways and 20 px up or down of home however long the run is.
        set_position(home + Vec2{60.0 * std::sin(phase), 20.0 * std::cos(phase * 0.7)});
    }
};

std::unique_ptr<Node> make_shot(const std::string& kind) {
    if (kind == "frost_tower") return std::make_unique<game::FrostProjectile>();
    if (kind == "cannon_tower") return std::make_unique<game::SplashProjectile>();
    // Both basic_tower and sniper_tower end here. Whatever type is returned must derive from
    // game::Projectile, because top_up() casts to it unchecked.
    return std::make_unique<game::BasicProjectile>();
}

struct Field {
    // Declared before the tree, so it is destroyed after the library node that was given it.
    Content content;
    SceneTree tree;
    Node2D* scene = nullptr;
    game::RunModifiers* mods = nullptr;
    std::vector<game::BasicTower*> towers;
    std::vector<Walker*> walkers;
    Random rng{11};

    Field() {
        // The library keeps the battle's critical rolls and the count of live damage numbers.
        tree.root().add_child<game::CreatureLibrary>(content, 11);
        auto root = std::make_unique<Node2D>("Battle");
        // Taken before the move below empties root; the node itself stays at the same address.
        scene = root.get();
        scene->set_meta("level_number", 40);
        tree.set_current_scene(std::move(root));
        scene->add_child<OverlapWorld>();
        // Comes before the towers and shots, as each of them is handed this pointer.
        mods = &scene->add_child<game::RunModifiers>();
        mods->apply_boon({"bench",
                          {game::EffectEntry::amount("special.basic_chain", 2),
                           game::EffectEntry::amount("special.sniper_pierce", 1),
                           game::EffectEntry::amount("special.crit_chance", 0.1),
                           game::EffectEntry::amount("special.chill_damage", 0.2)}});
        const char* kinds[] = {"basic_tower", "frost_tower", "cannon_tower", "sniper_tower"};
        for (int i = 0; i < ENEMIES; ++i) {
            auto& w = scene->add_child<Walker>();
            w.home = {rng.range_real(40, 1880), rng.range_real(40, 1040)};
            w.phase = rng.range_real(0, 6.28);
            w.set_position(w.home);
            walkers.push_back(&w);
        }
        for (int i = 0; i < TOWERS; ++i) {
            auto t = std::make_unique<game::BasicTower>();
            const std::string kind = kinds[i % 4];
            t->tower_id = kind;
            t->attack_interval = kind == "sniper_tower" ? 1.2 : 0.5;
            t->projectile_speed = 350.0;
            // Captures kind by value, since the factory is called long after this loop's string is
            // gone.
            t->projectile_scene = {kind, [kind] { return make_shot(kind); }};
            t->run_mods = mods;
            // Eight columns by five rows: tower 39 has column 7 and row 4, so it stands at (1776,
            // 972). As 8 is a multiple of the four kinds, each column holds a single kind.
            t->set_position({96.0 + (i % 8) * 240.0, 108.0 + (i / 8) * 216.0});
            t->add_child<game::CollisionShape>(AreaShape::circle(kind == "sniper_tower" ? 260.0 : 170.0));
            // The shape and the named timer go in before the tower joins the scene, so it enters
            // the tree complete.
            t->add_child<Timer>(1.0).set_name("AttackTimer");
            towers.push_back(t.get());
            scene->add_child_node(std::move(t));
        }
        // Two seconds of game time, longer than the slowest attack interval of 1.2 s, so timing
        // starts on a field already in action.
        for (int i = 0; i < 120; ++i) step();
    }

    std::size_t flying() const {
        std::size_t n = 0;
        for (const auto& c : scene->children())
            if (dynamic_cast<game::Projectile*>(c.get()) && !c->is_queued_for_deletion()) ++n;
        return n;
    }

    // Keeps 300 shots in the air: long throws from the field's edges at random walkers.
    void top_up() {
        const char* kinds[] = {"basic_tower", "frost_tower", "cannon_tower", "sniper_tower"};
        // flying() walks all the scene's children, so it runs once and n then counts the shots
        // added. 300 is a floor, not a cap: nothing is removed when there are more.
        for (std::size_t n = flying(); n < IN_FLIGHT; ++n) {
            const std::string kind = kinds[rng.range_int(0, 3)];
            auto made = make_shot(kind);
            auto* shot = static_cast<game::Projectile*>(made.get());
            shot->target = walkers[static_cast<std::size_t>(rng.range_int(0, ENEMIES - 1))];
            shot->damage = 5.0;
            shot->speed = 250.0;
            shot->run_mods = mods;
            shot->tower_id = kind;
            // Both sides lie 400 px beyond the field (1920 + 400 = 2320), which keeps the flights
            // long.
            shot->set_position({rng.real() < 0.5 ? -400.0 : 2320.0, rng.range_real(0, 1080)});
            scene->add_child_node(std::move(made));
        }
    }

    void step() {
        // Filling up comes first, so new shots are in the tree for this frame's step. It is part
        // of the timed work.
        top_up();
        tree.step(1.0 / 60);
    }
};

void BM_TowerLogicFrame(benchmark::State& state) {
    Field f;
    for (auto _ : state) f.step();
    // Counted after the last step and before another top_up(), so it can read below 300.
    state.counters["shots_in_flight"] = static_cast<double>(f.flying());
    state.counters["enemies"] = ENEMIES;
    state.counters["towers"] = TOWERS;
}
BENCHMARK(BM_TowerLogicFrame)->Unit(benchmark::kMillisecond);

}  // namespace
