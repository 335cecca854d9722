// A small battle for the HUD tests: a node that keeps a `Battle` for its purse, with nothing
// else of a battle behind it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "game/battle/battle.h"
#include "game/battle/battle_rules.h"

namespace hud_test {

// The endless battle's purse, in Rift Shards.
struct ShardRules : game::CampaignRules {
    bool uses_rift_shards() const override { return true; }
};

class FakeLevel : public engine::Node2D {
public:
    explicit FakeLevel(int start_gold = 150, bool shards = false)
        : engine::Node2D("FakeLevel"), battle({}, shards ? std::make_unique<ShardRules>() : nullptr) {
        battle.add_gold(start_gold);
    }

    // The battle whose purse the widgets read.
    game::Battle battle;
    std::vector<game::TowerOption> options{{"Basic Tower", "scenes/towers/basic_tower", 50},
                                           {"Frost Tower", "scenes/towers/frost_tower", 75},
                                           {"Cannon Tower", "scenes/towers/cannon_tower", 100},
                                           {"Sniper Tower", "scenes/towers/sniper_tower", 120}};

    int gold() const { return battle.gold(); }
    // purse = max(0, purse + amount), then the battle's gold_changed.
    void add_gold(int amount) { battle.add_gold(amount); }
    // False for a negative amount or when the purse is short.
    bool spend_gold(int amount) { return battle.spend_gold(amount); }
};

}  // namespace hud_test
