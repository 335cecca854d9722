// What varies between kinds of battle, and nothing else: the plan of each wave, what a kill
// pays and what an escape or a breach costs, the zone boss's wave, what the battle offers
// (supplies, salvage, stars, the Nuclear Bomb, overcharge, the briefing), how it ends and what
// it records. A `Battle` asks its rules at each of these points; `CampaignRules` answers for a
// campaign stage. Each hook has the battle it works on, which it reads and commands.
#pragma once

#include <string>

#include "game/data/balance.h"

namespace game {

class BasicEnemy;
class Battle;
class ZoneBoss;

namespace boss_catalog {
struct Boss;
}

// What the purse holds.
enum class BattleCurrency { Gold, RiftShards };

// What a spawn is: one of the running wave's, the zone boss, a boss's reinforcement, or a child
// of a creature that split.
enum class SpawnKind { Wave, Boss, Reinforcement, Split };

// Gives an enemy a plan's health, speed and reward, each only when the plan sets it (above 0).
void apply_plan(const balance::WavePlan& plan, BasicEnemy& enemy);

class BattleRules {
public:
    virtual ~BattleRules() = default;

    // ---- what the battle offers ----
    // The purse holds Rift Shards rather than gold.
    virtual bool uses_rift_shards() const = 0;
    BattleCurrency currency() const { return uses_rift_shards() ? BattleCurrency::RiftShards : BattleCurrency::Gold; }
    virtual bool offers_supplies() const = 0;
    virtual bool offers_overcharge() const = 0;
    // The stage's briefing, the first-battle tips and a carried campfire favour.
    virtual bool offers_briefing() const = 0;
    virtual bool carries_favour() const = 0;
    // A defeat leaves salvage and a replay of the stage reads it back.
    virtual bool keeps_salvage() const = 0;
    // The fastest battle speed the speed button offers.
    virtual int max_speed() const = 0;

    // ---- the waves ----
    // Waves in the battle; 0 means an endless one.
    virtual int total_waves(const Battle& battle) const = 0;
    virtual balance::WavePlan plan_for_wave(Battle& battle, int wave) const = 0;
    virtual const balance::Preset& difficulty_preset(Battle& battle) const = 0;
    virtual std::string difficulty_label(Battle& battle) const = 0;
    // Gives a fresh enemy its numbers (its follower is on its road already).
    virtual void set_up_creature(Battle& battle, BasicEnemy& enemy, SpawnKind kind) = 0;
    // The road (an index into the battle's roads) the next spawn of that kind walks.
    virtual int spawn_road(const Battle& battle, SpawnKind kind) = 0;
    // Whether the running wave ends with the zone boss.
    virtual bool is_boss_wave(Battle& battle) const = 0;
    // The boss the running boss wave brings; null for none.
    virtual const boss_catalog::Boss* boss_for_wave(Battle& battle) const = 0;
    // Gives the boss of that row its speed, health and reward before it enters.
    virtual void set_up_boss(Battle& battle, ZoneBoss& boss, const boss_catalog::Boss& row) = 0;
    // Whether the Nuclear Bomb may be used now.
    virtual bool nuclear_blocked(Battle& battle) const = 0;

    // ---- what happens ----
    // Once per frame of a running battle, after the battle's own step.
    virtual void frame(Battle& battle, double dt_sec) = 0;
    virtual void kill_paid(Battle& battle, int reward) = 0;
    // An enemy reached the end of its road (after Last Stand had its say).
    virtual void escape(Battle& battle) = 0;
    // The zone boss reached the end.
    virtual void breach(Battle& battle) = 0;
    // A wave is over: what it records and what comes next.
    virtual void wave_cleared(Battle& battle) = 0;
    virtual void play_level_music(Battle& battle) = 0;
    virtual void play_boss_music(Battle& battle) = 0;
    // The battle's ends: what each records and pays.
    virtual void victory(Battle& battle) = 0;
    virtual void defeat(Battle& battle) = 0;

    // ---- points most kinds of battle leave alone ----
    // Whether the battle can be won at all (false: a call to win ends nothing).
    virtual bool has_victory() const { return true; }
    // The battle has begun: its purse, lives and run are set.
    virtual void began(Battle&) {}
    // Right before a wave starts, and right after it started (its plan set, its spawns timed).
    virtual void wave_starting(Battle&) {}
    virtual void wave_began(Battle&) {}
    // The zone boss was killed, after its kill was paid.
    virtual void boss_killed(Battle&) {}
    // The player leaves; the battle ends right after.
    virtual void leaving(Battle&) {}
};

// A campaign stage: gold, supplies, stars and salvage; the zone boss ends the zone's last stage.
class CampaignRules : public BattleRules {
public:
    static constexpr double DEFEAT_REFUND_RATIO = 0.4;

    // 3 with no life lost, 2 while twice the losses stay under the starting lives, else 1.
    static int stars_for(int lives_lost, int starting_lives);

    bool uses_rift_shards() const override { return false; }
    bool offers_supplies() const override { return true; }
    bool offers_overcharge() const override { return false; }
    bool offers_briefing() const override { return true; }
    bool carries_favour() const override { return true; }
    bool keeps_salvage() const override { return true; }
    int max_speed() const override { return 2; }

    int total_waves(const Battle& battle) const override;
    balance::WavePlan plan_for_wave(Battle& battle, int wave) const override;
    const balance::Preset& difficulty_preset(Battle& battle) const override;
    std::string difficulty_label(Battle& battle) const override;
    void set_up_creature(Battle& battle, BasicEnemy& enemy, SpawnKind kind) override;
    int spawn_road(const Battle&, SpawnKind) override { return 0; }
    bool is_boss_wave(Battle& battle) const override;
    const boss_catalog::Boss* boss_for_wave(Battle& battle) const override;
    void set_up_boss(Battle& battle, ZoneBoss& boss, const boss_catalog::Boss& row) override;
    bool nuclear_blocked(Battle& battle) const override;

    void frame(Battle&, double) override {}
    void kill_paid(Battle& battle, int reward) override;
    void escape(Battle& battle) override;
    void breach(Battle& battle) override;
    void wave_cleared(Battle& battle) override;
    void play_level_music(Battle& battle) override;
    void play_boss_music(Battle& battle) override;
    void victory(Battle& battle) override;
    void defeat(Battle& battle) override;
};

}  // namespace game
