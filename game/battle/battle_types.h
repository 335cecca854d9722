// The plain types a battle is set up with and answers in: the scene makers it is handed, the
// towers it offers, what a stage scene sets on it, and what its commands and its end come to.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace game {

// Makes a fresh node of one packaged scene; empty when the scene could not be read.
using SceneMaker = std::function<std::unique_ptr<engine::Node>()>;
// Opens a packaged scene by path ("scenes/enemies/basic_enemy").
using SceneOpener = std::function<SceneMaker(const std::string& path)>;

// One tower a battle offers: its build slot is its index in Battle::tower_options().
struct TowerOption {
    std::string name;
    // The packaged tower scene ("scenes/towers/basic_tower").
    std::string scene;
    int cost = 0;
};

// What a stage scene sets on its battle; the defaults stand where it sets nothing.
struct StageSettings {
    int level_number = 1;
    std::string enemy_scene;
    // Creature frame sets by packaged path, handed to spawns in rotation.
    std::vector<std::string> enemy_skins;
    std::string tower_plot_scene;
    bool use_balance_curve = true;
    int enemies_per_wave = 15;
    int starting_gold = 150;
    int starting_lives = 10;
    double wave_pressure = 1.0;  // 0.5..1.5
    bool zone_boss_enabled = true;
    double boss_health_multiplier = 2.5;  // 0.1..4.0
};

// How a battle ended.
enum class BattleOutcome { Running, Victory, Defeat, Left };

// What a build request came to.
enum class BuildResult { Built, NoPlot, TooPoor, NoScene };

// What the end of a battle recorded, for the card that shows it.
struct BattleResult {
    int stars = 0;
    int best_stars = 0;
    int stars_gained = 0;
    int salvage = 0;
};

}  // namespace game
