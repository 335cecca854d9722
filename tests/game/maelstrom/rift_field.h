// A small Maelstrom field for the rules' tests: a tree whose scene holds arm A (1200 px) and arm
// B ("PathB", 1000 px), twelve placement spots and the two timers, and a `Battle` on it with
// `RiftRules` seeded with SEED, its scenes made in memory (bare plots, towers, enemies and zone
// bosses) and the services' recording fake. Time moves only through run().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/battle.h"
#include "game/maelstrom/rift_rules.h"
#include "game/stage/stage_fixture.h"

namespace engine {
class Timer;
}

namespace rift_test {

class RiftField {
public:
    static constexpr std::uint64_t SEED = 4242;
    static constexpr int SPOTS = 12;

    // `before` runs on the battle and the fake before the battle begins.
    explicit RiftField(const std::function<void(game::Battle&, battle_test::RecordingServices&)>& before = {});
    ~RiftField();

    std::vector<std::string> log;
    engine::SceneTree tree;
    battle_test::RecordingServices services{log};
    engine::Node2D* root = nullptr;
    engine::Path2D* arm_a = nullptr;
    engine::Path2D* arm_b = nullptr;
    engine::Timer* auto_timer = nullptr;
    std::unique_ptr<game::Battle> battle;
    game::RiftRules* rules = nullptr;

    // Puts effects on the run-modifier stack as one boon.
    void apply(std::vector<game::EffectEntry> effects);
    void run(double dt_sec, int frames = 1);
    bool run_until(const std::function<bool()>& done, double max_sec = 600.0);
    void kill_all();
    // Starts the next wave and kills each enemy as it comes until the wave is over.
    void clear_wave();
    // The enemies on the field (the boss included).
    std::vector<game::BasicEnemy*> enemies() const;
    // The log lines that are not questions, from index `from` on.
    std::vector<std::string> calls(std::size_t from = 0) const { return battle_test::calls_in(log, from); }
};

// The arm an enemy walks ("A", "B" or "?").
std::string arm_of(const RiftField& field, const game::BasicEnemy& enemy);

}  // namespace rift_test
