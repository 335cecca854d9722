// A simple player for headless battles: each frame it looks at the stage driver that is the
// tree's current scene and does what a player's clicks would, through the same requests:
// builds the cheapest useful tower on the open plot nearest the road's middle, raises towers
// when the purse is rich, starts each wave once the field is clear, casts what the ability
// drawer offers and spends the supplies the profile owns when they help. README.md beside
// this file tells the policy in full.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class BaseButton;
class Node2D;
}  // namespace engine

namespace game {
class BasicTower;
class StageScreen;
}  // namespace game

namespace battle_bot {

class BattleBot : public engine::Node {
public:
    // A tower whose damage per second per gold falls below this share of the best option's
    // is not worth its price as the first choice.
    static constexpr double USEFUL_SHARE = 0.5;
    // Battle seconds between two looks at the ability drawer, and between two aimed supplies.
    static constexpr double ABILITY_LOOK_SEC = 1.0;
    static constexpr double AIMED_SUPPLY_GAP_SEC = 3.0;
    // Enemies within a supply's reach that make an aimed supply worth it.
    static constexpr int AREA_BOMB_CROWD = 6;
    static constexpr int AREA_FREEZE_CROWD = 4;
    // Share of the road walked past which an enemy counts as close to the end.
    static constexpr double NEAR_END_SHARE = 0.7;
    // Enemies close to the end that call for the Map Freeze.
    static constexpr int MAP_FREEZE_CROWD = 3;

    BattleBot();

    // The driver it plays, when the current scene is one.
    game::StageScreen* level() const;

    // What it did in this battle.
    int builds() const { return builds_; }
    int upgrades() const { return upgrades_; }
    int waves_called() const { return waves_called_; }
    int supplies_used() const { return supplies_used_; }
    int abilities_cast() const { return abilities_cast_; }

    // ---- the policy's choices, open for tests ----
    // The build slot of the cheapest useful tower, or nothing without options.
    static std::optional<int> cheapest_useful_option(const game::StageScreen& level);
    // Index into level.plots() of the open plot nearest the middle of the road, or nothing.
    static std::optional<std::size_t> plot_nearest_road_middle(const game::StageScreen& level);
    // The tower whose raise is cheapest (the one nearest the road's middle on a tie), or null.
    static game::BasicTower* cheapest_upgrade(const game::StageScreen& level);
    // The point of a battle enemy with the most enemies within radius of it, and that count;
    // only enemies past min_share of the road count.
    struct Crowd {
        engine::Vec2 at;
        int count = 0;
    };
    static Crowd densest_crowd(const game::StageScreen& level, double radius, double min_share = 0.0);
    // How far along its road (0..1) an enemy has walked; 0 when it walks none.
    static double road_share(const engine::Node2D& enemy);

protected:
    void process(double dt_sec) override;

private:
    void play(game::StageScreen& level, double dt_sec);
    void spend_gold(game::StageScreen& level);
    bool build(game::StageScreen& level);
    bool upgrade(game::StageScreen& level);
    void call_wave(game::StageScreen& level);
    void use_supplies(game::StageScreen& level);
    bool use(game::StageScreen& level, std::string_view id, engine::Vec2 at = {});
    void cast_abilities(game::StageScreen& level);
    // An ability's aim is up, waiting for its click on the field.
    static bool aiming(const game::StageScreen& level);

    bool aim_clicked_ = false;
    std::optional<int> option_;
    bool option_chosen_ = false;
    double ability_wait_sec_ = 0.0;
    double aimed_supply_wait_sec_ = 0.0;
    int builds_ = 0;
    int upgrades_ = 0;
    int waves_called_ = 0;
    int supplies_used_ = 0;
    int abilities_cast_ = 0;
};

// Presses a button as a player does (Enter on it, down and up): what a click on it does.
void click(engine::BaseButton& button);

}  // namespace battle_bot
