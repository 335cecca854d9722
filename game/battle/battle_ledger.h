// The battle's two ledgers: the gold (the purse and every tower's standing investment) and
// the abilities' cooldowns with Last Stand's shield. The `Battle` keeps one of each; nothing
// else books gold or charges.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace game {

class BasicTower;
class SkillManager;
class TowerPlot;

// The gold: the purse, and every tower's standing investment (what was paid for it and its
// ranks). The net gold spent on towers is what was paid less what sales gave back.
class GoldLedger {
public:
    struct Line {
        engine::NodeRef<BasicTower> tower;
        engine::NodeRef<TowerPlot> plot;
        int invested = 0;
    };

    // A sum of gold held to the purse's range: never below 0 nor past the largest int.
    static int clamped(long long amount);

    int purse() const { return purse_; }
    // purse = clamp(purse + amount).
    void add(long long amount);
    // False for a negative amount or when the purse is short.
    bool spend(int amount);
    // A tower bought for cost (already spent from the purse).
    void book_build(BasicTower& tower, TowerPlot& plot, int cost);
    // A rank bought for cost (already spent).
    void book_upgrade(const BasicTower& tower, int cost);
    // The sale: the tower's line goes, the refund goes back to the purse and off the spending.
    // Nothing (and false) for a tower not in the ledger.
    bool book_sale(const BasicTower& tower, int refund);
    // After a defeat the standing towers are salvaged: nothing stays spent or invested.
    void forfeit_towers();

    int spent() const { return spent_; }
    // The standing investment of every tower.
    int invested() const;
    const Line* line(const BasicTower& tower) const;
    const std::vector<Line>& lines() const { return lines_; }

private:
    int purse_ = 0;
    int spent_ = 0;
    // Invested gold of towers already salvaged at a defeat, kept off the sum.
    bool forfeited_ = false;
    std::vector<Line> lines_;
};

// The equipped abilities in slot order (at most three) and the rank of each.
struct AbilityLoadout {
    static constexpr std::size_t MAX = 3;
    std::vector<std::string> ids;
    std::map<std::string, int, std::less<>> ranks;

    static AbilityLoadout from(const SkillManager& skills);
    int rank_of(std::string_view id) const;
};

// The abilities' cooldowns and Last Stand's shield. The abilities module advances them on its
// frame; the battle spends a block on each escape the shield stops.
struct AbilityLedger {
    static constexpr std::string_view LAST_STAND = "last_stand";

    std::map<std::string, double, std::less<>> cooldowns;
    double shield_left = 0.0;
    int shield_charges = 0;
    bool shield_used = false;

    // A fresh loadout: every cooldown at 0, no shield.
    void reset(const AbilityLoadout& loadout);
    // Not cooling down, and Last Stand not spent yet.
    bool ready(std::string_view id) const;
    void book_cast(std::string_view id, double cooldown_sec);
    void raise_shield(double seconds, int charges);
    // Cooldowns run only while a wave is on; the shield's time always runs.
    void tick_cooldowns(double dt_sec);
    void tick_shield(double dt_sec);
    // Spends one block while the shield stands.
    bool absorb();

    // After every block spent.
    engine::Signal<> absorbed;
};

}  // namespace game
