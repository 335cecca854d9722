// What each campaign stage holds (its road, plots, gold, lives, pressure, stock enemy) and
// which creature kinds march on which stages: read by the camp and the encyclopedia.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace game {

struct StockEnemy {
    double hp = 10.0;
    int reward = 25;
    double speed = 100.0;
};

struct StageFacts {
    int stage = 0;
    bool balanced = true;
    int count = 15;
    int gold = 150;
    int lives = 10;
    double path = 0.0;  // baked length of the road, px
    int plots = 0;
    double pressure = 1.0;
    StockEnemy stock;
};

struct RosterEntry {
    std::string_view kind;
    std::vector<int> stages;  // ascending
};

inline constexpr int STAGE_COUNT = 50;

// The 50 stages in ascending order.
extern const std::array<StageFacts, STAGE_COUNT> STAGES;
// The 18 creature kinds in alphabetical order, each with the stages that bring it.
extern const std::vector<RosterEntry> ROSTER;

// The stage's record, or nullptr outside 1 to 50.
const StageFacts* stage_facts(int stage);
// The kinds that march on a stage, in ROSTER order; empty for an unknown stage.
std::vector<std::string_view> kinds_on_stage(int stage);
// The stages that bring a kind; empty for an unknown kind.
std::span<const int> stages_of_kind(std::string_view kind);
// Zone of a campaign stage, 1 to 10.
constexpr int zone_of_stage(int stage) { return (stage - 1) / 5 + 1; }

}  // namespace game
