// A small battle for the enemy and effect tests: a tree with the packaged content and its
// picture and shader caches, a creature library under its root, a scene with an overlap
// world and one straight road 1000 px long, enemies loaded from the packaged enemy scene,
// and frame sets made in memory so the tests do not depend on the generated art.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "engine/geom/path_2d.h"
#include "engine/io/content.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "game/battle/basic_enemy.h"
#include "game/services/creature_library.h"

namespace battle_test {

class Battle {
public:
    static constexpr double ROAD_LENGTH = 1000.0;
    static constexpr std::uint64_t SEED = 7;

    Battle();

    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    game::CreatureLibrary* library = nullptr;
    engine::Node2D* scene = nullptr;
    engine::OverlapWorld* world = nullptr;
    engine::Path2D* road = nullptr;

    // An enemy of the packaged scene on the road, skinned with the kind's frames; `setup`
    // runs before it enters the battle. Kind "" gives no skin at all.
    game::BasicEnemy& spawn(const std::string& kind = "bandit_raider",
                            const std::function<void(game::BasicEnemy&)>& setup = {});
    // A frame set with a 6-frame "walk" of 100 x 80 pictures, painted only in the rectangle
    // (30, 20)..(70, 80), marked with the kind in the library (no mark when `mark` is false;
    // its path then ends in the kind's name).
    game::FramesPtr creature_frames(const std::string& kind, bool mark = true, bool walk = true);
    // Steps the tree n frames of dt seconds.
    void run(double dt_sec, int frames = 1);
};

}  // namespace battle_test
