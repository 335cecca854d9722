/*
 * Builds a battle scene in memory and moves it on by hand, so that tests decide how much time
 * passes. The constructor sets up the tree's context, the creature library, the scene, the overlap
 * world and the modifiers, and the later calls rely on them. A tower comes either from tower(),
 * which puts it together in code and adds it to the scene, or from load(), which reads a packaged
 * scene and leaves adding it to the caller. The tree owns the nodes; the field's plain pointers
 * only refer to them.
 */
#include "game/battle/tower_field.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/collision_shape.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/projectile.h"
#include "game/battle/splash_projectile.h"
#include "game/battle/tower_scene_types.h"

namespace tower_test {

// A kind it does not know gets a BasicProjectile, so made-up kinds such as "odd_tower" can still
// shoot.
game::ProjectileScene projectile_for(const std::string& kind) {
    game::ProjectileScene s;
    s.path = "test/" + kind;
    if (kind == "frost_tower")
        s.make = [] { return std::make_unique<game::FrostProjectile>(); };
    else if (kind == "cannon_tower")
        s.make = [] { return std::make_unique<game::SplashProjectile>(); };
    else
        s.make = [] { return std::make_unique<game::BasicProjectile>(); };
    return s;
}

Field::Field(int stage) {
    // Comes first so that nodes added afterwards find the content and caches in the tree's
    // context.
    tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
    library = &tree.root().add_child<game::CreatureLibrary>(content, 7);
    auto root = std::make_unique<engine::Node2D>("Battle");
    scene = root.get();
    // Written before the scene joins the tree, so the stage is there for whatever is added to it.
    scene->set_meta("level_number", stage);
    tree.set_current_scene(std::move(root));
    world = &scene->add_child<engine::OverlapWorld>();
    mods = &scene->add_child<game::RunModifiers>();
}

void Field::boon(std::vector<game::EffectEntry> effects) {
    // Shared by all fields in the run, so boons get ids test_boon_1, test_boon_2 and so on, with
    // no repeat.
    static int n = 0;
    mods->apply_boon({"test_boon_" + std::to_string(++n), std::move(effects)});
}

game::BasicTower& Field::tower(const std::string& kind, engine::Vec2 at, double range,
                               const std::function<void(game::BasicTower&)>& setup) {
    auto t = std::make_unique<game::BasicTower>();
    t->tower_id = kind;
    t->set_position(at);
    t->run_mods = mods;
    t->projectile_scene = projectile_for(kind);
    t->add_child<game::CollisionShape>(engine::AreaShape::circle(range));
    t->add_child<engine::Timer>(1.0).set_name("AttackTimer");
    // Runs after the defaults and before the tower joins the scene, so a test can replace them or
    // add a picture in time.
    if (setup) setup(*t);
    auto& ref = *t;
    scene->add_child_node(std::move(t));
    return ref;
}

Dummy& Field::dummy(engine::Vec2 at, double health) {
    auto& d = scene->add_child<Dummy>(health);
    d.set_position(at);
    return d;
}

void Field::run(double dt_sec, int frames) {
    for (int i = 0; i < frames; ++i) tree.step(dt_sec);
}

std::size_t Field::projectiles() const {
    std::size_t n = 0;
    // Looks only at the scene's direct children and leaves out spent shots still waiting to be
    // removed.
    for (const auto& c : scene->children())
        if (dynamic_cast<game::Projectile*>(c.get()) && !c->is_queued_for_deletion()) ++n;
    return n;
}

engine::SceneTypeRegistry& Field::types() {
    if (!types_) {
        types_ = std::make_unique<engine::SceneTypeRegistry>();
        game::register_tower_types(
            *types_, {.frame_sets = [this](std::string_view path) { return library->frame_sets().load(path); },
                      .content = &content});
    }
    return *types_;
}

std::unique_ptr<engine::Node> Field::load(const std::string& path) {
    static const std::vector<std::string> json_only{".json"};
    const auto where = content.resolve(path, json_only);
    // An EXPECT, as the ASSERT macros return nothing and cannot be used in a function that returns
    // a pointer.
    EXPECT_TRUE(where.has_value()) << path;
    if (!where) return nullptr;
    const engine::SceneLoader loader(types());
    engine::SceneLoadReport report;
    auto node = loader.load_file(where->file.string(), &report);
    EXPECT_TRUE(report.ok()) << path << ": " << (report.problems.empty() ? "" : report.problems.front());
    return node;
}

}  // namespace tower_test
