/*
 * Builds a small battle in memory and lets a test decide what is on the road and how much time
 * passes. The constructor hangs the creature library, the overlap world and a straight road in one
 * scene tree, and the other methods work on those shared nodes. An enemy is loaded, skinned and
 * adjusted by the test while still outside the tree; only then does it join the scene, where each
 * step of the tree can move it on.
 */
#include "game/battle/battle_fixture.h"

#include <gtest/gtest.h>

#include "engine/io/content.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/battle_scene_types.h"

namespace battle_test {

game::FramesPtr Battle::creature_frames(const std::string& kind, bool mark, bool walk) {
    engine::Image sheet(600, 80);
    for (int f = 0; f < 6; ++f)
        for (int y = 20; y < 80; ++y)
            for (int x = 30; x < 70; ++x) sheet.set_color(f * 100 + x, y, engine::Color(0.5, 0.4, 0.3, 1.0));
    auto texture = std::make_shared<engine::Texture>(std::move(sheet), "test/" + kind);
    auto frames = std::make_shared<engine::SpriteFrames>();
    const std::string anim = walk ? "walk" : "idle";
    frames->add_animation(anim, 10.0, true);
    // Frame f starts at x = f * 100, so frame 2 is the region (200, 0, 100, 80) and its painted
    // part is x 230 to 269 of the sheet.
    for (int f = 0; f < 6; ++f)
        frames->add_frame(anim, engine::TextureRegion{texture, engine::Rect2(f * 100, 0, 100, 80)});
    library->frame_sets().tag(frames, "assets/characters/mob_pack/" + kind + ".json", mark ? kind : "");
    return frames;
}

Battle::Battle() {
    tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
    library = &tree.root().add_child<game::CreatureLibrary>(content, SEED);
    auto root = std::make_unique<engine::Node2D>("Battle");
    // The plain pointer is taken first, because root is null once it has been moved into the tree.
    scene = root.get();
    tree.set_current_scene(std::move(root));
    world = &scene->add_child<engine::OverlapWorld>();
    road = &scene->add_child<engine::Path2D>("Road");
    engine::Curve2D& curve = road->ensure_curve();
    curve.add_point({0.0, 0.0});
    curve.add_point({ROAD_LENGTH, 0.0});
}

game::BasicEnemy& Battle::spawn(const std::string& kind, const std::function<void(game::BasicEnemy&)>& setup) {
    engine::SceneTypeRegistry types;
    game::register_enemy_types(types, [this](std::string_view path) { return library->frame_sets().load(path); });
    const engine::SceneLoader loader(types);
    static const std::vector<std::string> json_only{".json"};
    const auto where = content.resolve("scenes/enemies/basic_enemy", json_only);
    EXPECT_TRUE(where.has_value());
    engine::SceneLoadReport report;
    std::unique_ptr<engine::Node> node = loader.load_file(where->file.string(), &report);
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
    auto* enemy = dynamic_cast<game::BasicEnemy*>(node.get());
    EXPECT_NE(enemy, nullptr);
    auto& follower = road->add_child<engine::PathFollower>();
    follower.set_loop(false);
    follower.set_rotates(false);
    // The road owns the follower and the scene will own the enemy, so this is a plain link between
    // them. It is set before setup runs, which can then already use it.
    enemy->path_follow = &follower;
    if (!kind.empty()) enemy->apply_appearance(creature_frames(kind));
    if (setup) setup(*enemy);
    scene->add_child_node(std::move(node));
    return *enemy;
}

void Battle::run(double dt_sec, int frames) {
    for (int i = 0; i < frames; ++i) tree.step(dt_sec);
}

}  // namespace battle_test
