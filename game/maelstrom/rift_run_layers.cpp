// The descent's run layers: the Maelstrom's rules and its tide on the run-modifier stack, a
// bought boon's one-off lives and shards, the mutation cycle, the heralds and their relics, the
// tidemark, Stormside's site factor and the leave warning.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/zone_boss.h"
#include "game/data/balance_rift.h"
#include "game/data/boss_catalog.h"
#include "game/data/rift_tide.h"
#include "game/maelstrom/rift_rules.h"

namespace game {

namespace {

namespace mutations = rift_mutation_data;

std::vector<ModifierRecord> records_of(const std::vector<mutations::Mutation>& rows) {
    std::vector<ModifierRecord> out;
    out.reserve(rows.size());
    for (const mutations::Mutation& row : rows) out.push_back(row.record());
    return out;
}

// The separator goes in only once out holds something, so one row gives its bare id and no rows
// give an empty string.
std::string ids_of(const std::vector<mutations::Mutation>& rows) {
    std::string out;
    for (const mutations::Mutation& row : rows) out += (out.empty() ? "" : ", ") + row.id;
    return out;
}

// A tower listed in the plots may be null, waiting for deletion or outside the tree;
// apply_site_mults needs one whose global position still means something.
bool standing(const BasicTower* tower) { return tower && !tower->is_queued_for_deletion() && tower->is_inside_tree(); }

// A boss as a herald's affix sees it: the fields a herald may raise.
class BossAffix : public rift_tide::AffixTarget {
public:
    explicit BossAffix(ZoneBoss& boss) : boss_(boss) {}

    // The answer carries the field's own type: a bool for slow_immune, a double for the three
    // numbers. A name outside these four gives nullopt.
    std::optional<rift_tide::AffixValue> affix_field(std::string_view field) const override {
        if (field == "slow_immune") return rift_tide::AffixValue(boss_.slow_immune);
        if (const double* value = number(field)) return rift_tide::AffixValue(*value);
        return std::nullopt;
    }

    // Writes only when both the name and the held type fit. A number sent to slow_immune, a bool
    // sent to shield_ratio or an unknown name leaves the boss as it was.
    void set_affix_field(std::string_view field, const rift_tide::AffixValue& value) override {
        if (field == "slow_immune" && std::holds_alternative<bool>(value)) boss_.slow_immune = std::get<bool>(value);
        if (double* target = number(field); target && std::holds_alternative<double>(value))
            *target = std::get<double>(value);
    }

private:
    // The one list of number fields, shared by the getter and the setter so that both accept the
    // same names. It can be const and still hand out a writable pointer, because the pointer leads
    // into the boss and not into this adapter.
    double* number(std::string_view field) const {
        if (field == "shield_ratio") return &boss_.shield_ratio;
        if (field == "damage_resistance") return &boss_.damage_resistance;
        if (field == "regen_near_end") return &boss_.regen_near_end;
        return nullptr;
    }

    // Borrowed, so the adapter must not outlive the boss; crown_herald keeps one on its stack for
    // a single call.
    ZoneBoss& boss_;
};

}  // namespace

// ---- the rules and the tide ----------------------------------------------------------------

void RiftRules::install_run_layers(Battle& battle) {
    RunModifiers* mods = battle.run_mods();
    // With no modifier stack neither the attunement nor the tide is set, and tide_set is not
    // emitted from here.
    if (!mods) return;
    std::vector<EffectEntry> attunement;
    for (const balance::RuleEffect& rule : balance::RIFT_ATTUNEMENT)
        attunement.push_back(EffectEntry::factor(std::string(rule.key), rule.mult));
    // The rules and the tide go in before the two handlers below are connected, so these first
    // changes do not reach on_boon_applied or apply_site_mults through them. Call this once for a
    // battle: a second call would connect both handlers again, and a boon's lives and shards would
    // be paid twice.
    mods->set_rules(attunement, std::string(balance::RIFT_ATTUNEMENT_NAME), this);
    set_tide(battle, battle.services().current_tide());
    mods->boon_applied.connect([this, &battle](const ModifierRecord& boon) { on_boon_applied(battle, boon); }, mods);
    // The stormside flag comes and goes with the stack, so each change works out the towers' site
    // factors afresh. The handlers hold references to the battle and these rules, and both must
    // live as long as the signals can fire.
    mods->changed.connect([this, &battle] { apply_site_mults(battle); }, mods);
}

// Switches the whole descent to a tide. A negative number counts as 0, and it is this raised
// number that the stack's caption, the leaderboard run and the listeners get.
void RiftRules::set_tide(Battle& battle, int number) {
    tide_number = std::max(number, 0);
    const rift_tide::TideRow& row = rift_tide::tide(tide_number);
    // An empty row is passed on too, with an empty caption, so that going to no tide also goes
    // through the stack.
    if (RunModifiers* mods = battle.run_mods())
        mods->set_tide(row.effects,
                       row.empty() ? std::string() : rift_tide::title(tide_number) + "  \u00b7  " + row.omen, this);
    battle.edit_state().leaderboard_run.tide = tide_number;
    if (!row.empty()) spdlog::info("RIFT TIDE {}: {} ({})", tide_number, row.id, row.omen);
    // Emitted last: a listener reading tide_number, the stack or the leaderboard run finds the new
    // tide already in place.
    tide_set.emit(tide_number);
}

// The relic this tide can still give. It comes back empty when the tide has none or the run
// already holds it, which is how on_herald_slain and the boon offer know there is nothing to add.
const Boon& RiftRules::tide_relic(const Battle& battle) const {
    // Static because the function returns a reference; a plain local would be gone before the
    // caller could test it.
    static const Boon none;
    const rift_tide::TideRow& row = rift_tide::tide(tide_number);
    if (row.empty() || row.relic.empty()) return none;
    const RunModifiers* mods = battle.run_mods();
    if (mods && mods->has_boon(row.relic.id)) return none;
    return row.relic;
}

std::string RiftRules::relic_accent() const {
    const rift_tide::TideRow& row = rift_tide::tide(tide_number);
    return row.accent.empty() ? std::string(RELIC_ACCENT) : row.accent;
}

// Pays the one-off part of a boon at the moment it is applied. Entries without an additive amount
// are passed over, and the cast cuts a fraction toward zero: 2.9 gives 2.
void RiftRules::on_boon_applied(Battle& battle, const ModifierRecord& boon) {
    for (const EffectEntry& effect : boon.effects) {
        if (!effect.add) continue;
        const int amount = static_cast<int>(*effect.add);
        if (effect.key == "instant.lives") battle.grant_lives(amount);
        // An amount cut to 0, such as 0.5, makes no gold call, while lives are granted whatever
        // the amount.
        if (effect.key == "instant.shards" && amount != 0) battle.add_gold(amount);
    }
}

// ---- the mutation cycle --------------------------------------------------------------------

void RiftRules::roll_mutations(Battle& battle) {
    // Rolls for the wave about to open: at wave_index 4 it asks for wave 5. The result is
    // overwritten each time, so it is empty when nothing new was rolled, and the screen's banner
    // depends on that.
    rolled_this_wave = sync_mutations_for_wave(battle, battle.state().wave_index + 1);
}

// Brings the stack in line with the cycle a wave belongs to and returns only rows rolled by this
// call. Outside any cycle the mutations are cleared; inside the cycle already held nothing
// happens; a new cycle start rolls and replaces them.
std::vector<mutations::Mutation> RiftRules::sync_mutations_for_wave(Battle& battle, int wave) {
    RunModifiers* mods = battle.run_mods();
    if (!mods) return {};
    const int start = balance::rift_mutation_cycle_start(wave);
    if (start == 0) {
        mods->clear_mutations();
        return {};
    }
    // Makes repeated calls harmless: a second call for the same cycle neither changes the
    // mutations nor draws from rift_rng, which would shift every later draw of the descent.
    if (start == mods->mutation_cycle_start()) return {};
    const int count = wave >= balance::RIFT_MUTATION_DOUBLE_FROM ? 2 : 1;
    // The avoid list is taken before set_mutations below, while the stack still holds the last
    // cycle's mutations; taken afterwards it would name the new ones.
    std::vector<mutations::Mutation> rows = mutations::roll(count, rift_rng, mutation_avoid(battle));
    mods->set_mutations(records_of(rows), start);
    spdlog::info("RIFT MUTATION wave {}: {}", wave, ids_of(rows));
    return rows;
}

// Ids the next roll is asked to leave out: those active now, and the tide's twin when its row
// names one.
std::vector<std::string> RiftRules::mutation_avoid(const Battle& battle) const {
    std::vector<std::string> avoid;
    if (const RunModifiers* mods = battle.run_mods()) avoid = mods->active_mutations();
    const rift_tide::TideRow& row = rift_tide::tide(tide_number);
    if (!row.twin.empty()) avoid.push_back(row.twin);
    return avoid;
}

// Replaces the active mutations with the named ones, in the order given and with repeats kept.
// Unknown ids are skipped with a warning, so a list of only unknown ids sets an empty list.
std::vector<mutations::Mutation> RiftRules::set_mutations_by_id(Battle& battle, const std::vector<std::string>& ids) {
    std::vector<mutations::Mutation> rows;
    for (const std::string& id : ids) {
        const mutations::Mutation& row = mutations::by_id(id);
        if (row.empty())
            spdlog::warn("RiftRules: no mutation '{}'; skipped", id);
        else
            rows.push_back(row);
    }
    RunModifiers* mods = battle.run_mods();
    if (!mods) return {};
    // Uses the cycle start of the coming wave, so the next sync for that cycle finds it held and
    // does not roll over the chosen rows. Before the first cycle the start is 0, and it is raised
    // to RIFT_MUTATION_FIRST.
    const int start =
        std::max(balance::rift_mutation_cycle_start(battle.state().wave_index + 1), balance::RIFT_MUTATION_FIRST);
    mods->set_mutations(records_of(rows), start);
    return rows;
}

// Turns the stack's ids back into rows, dropping an id the table does not know.
std::vector<mutations::Mutation> RiftRules::active_mutations(const Battle& battle) const {
    std::vector<mutations::Mutation> rows;
    if (const RunModifiers* mods = battle.run_mods())
        for (const std::string& id : mods->active_mutations())
            if (const mutations::Mutation& row = mutations::by_id(id); !row.empty()) rows.push_back(row);
    return rows;
}

// Counts the wave being fought, or the coming one in a break. With a cycle from wave 10 and, say,
// RIFT_MUTATION_EVERY at 5, wave 12 in progress gives 10 + 5 - 12 = 3; in the break after it next
// is 13 and gives 2. Past the cycle's end the result stays at 0.
int RiftRules::mutation_waves_left(const Battle& battle) const {
    const RunModifiers* mods = battle.run_mods();
    if (!mods || mods->active_mutations().empty()) return 0;
    const BattleState& state = battle.state();
    const int next = state.wave_in_progress ? state.wave_index : state.wave_index + 1;
    return std::max(0, mods->mutation_cycle_start() + balance::RIFT_MUTATION_EVERY - next);
}

// ---- heralds, relics and the tidemark ------------------------------------------------------

const boss_catalog::Boss* RiftRules::herald_for_wave(const Battle& battle, const boss_catalog::Boss* cycle_boss) const {
    return herald_boss(rift_tide::herald_for(tide_number, battle.state().wave_index), cycle_boss);
}

// Falls back to the cycle's own boss both for no herald and for an id the catalogue lacks, so a
// bad id changes the boss but does not lose it.
const boss_catalog::Boss* RiftRules::herald_boss(const rift_tide::Herald& herald,
                                                 const boss_catalog::Boss* cycle_boss) {
    if (herald.empty()) return cycle_boss;
    const int row = boss_catalog::index_of(herald.boss);
    // Tested before the cast below, which would turn a negative row into a huge index.
    if (row < 0) {
        spdlog::warn("RiftTide: unknown Herald boss {}", herald.boss);
        return cycle_boss;
    }
    return &boss_catalog::BOSSES[static_cast<std::size_t>(row)];
}

std::string RiftRules::crown_herald(ZoneBoss& boss, const boss_catalog::Boss& row, int wave) {
    const rift_tide::Herald herald = rift_tide::herald_for(tide_number, wave);
    // The boss must be the one the herald names. When herald_boss fell back to another cycle boss
    // the ids differ, and that boss gets no affix, title or relic.
    if (herald.empty() || herald.boss != row.id) return {};
    BossAffix target(boss);
    rift_tide::apply_affix(target, herald);
    boss.set_meta("rift_title", herald.title);
    // Read by herald_step, which decides by it whether this boss's fall can bring a relic.
    boss_is_herald = true;
    return herald.title;
}

void RiftRules::herald_step(Battle& battle) {
    if (boss_is_herald) on_herald_slain(battle);
}

void RiftRules::on_herald_slain(Battle& battle) {
    // Nothing is marked due when the tide has no relic or the run holds it already; otherwise the
    // flag stays up until the boon picker closes.
    if (tide_relic(battle).empty()) return;
    relic_due = true;
    spdlog::info("RIFT HERALD slain wave {}: relic due", battle.state().wave_index);
}

void RiftRules::record_tidemark(Battle& battle) {
    // Without a tide the service is not asked at all. The flag is only ever raised here, so a
    // later call that sets no record does not take it back.
    if (tide_number > 0 && battle.services().record_tide_wave(tide_number, waves_survived)) new_tidemark = true;
}

// ---- Stormside -----------------------------------------------------------------------------

void RiftRules::apply_site_mults(Battle& battle) {
    const RunModifiers* mods = battle.run_mods();
    // A second arm counts only when it is a different path object from the first; two entries
    // sharing one path leave arm_b null and Stormside without effect.
    engine::Path2D* arm_b =
        battle_paths.size() > 1 && battle_paths[1].get() != battle_paths[0].get() ? battle_paths[1].get() : nullptr;
    const engine::Curve2D* curve = arm_b ? arm_b->curve() : nullptr;
    const bool stormside = mods && mods->flag("mutation.stormside") && curve && curve->point_count() >= 2;
    // Every standing tower is written, those at 1.0 too, so a tower loses the factor again once
    // the mutation ends.
    for (const auto& [tower, plot] : battle.tower_plots()) {
        if (!standing(tower)) continue;
        double factor = 1.0;
        if (stormside) {
            // The curve's points are in the arm's own space, so the tower's position is brought
            // there before the distance is measured.
            const engine::Vec2 at = arm_b->to_local(tower->global_position());
            if (at.distance_to(curve->closest_point(at)) <= STORMSIDE_REACH) factor = STORMSIDE_INTERVAL;
        }
        tower->set_site_interval_mult(factor);
    }
}

// ---- leaving -------------------------------------------------------------------------------

std::string RiftRules::leave_warning(const Battle& battle) const {
    const BattleState& state = battle.state();
    // Mid-wave the save dates from the wave's start, so the text names the wave to be replayed and
    // the price in lives; in a break it mentions neither.
    if (state.wave_in_progress)
        return fmt::format("Your descent is saved at the start of wave {}. Leaving now replays that wave and costs {}.",
                           state.wave_index, balance::lives_text(balance::RIFT_RESUME_PENALTY_LIVES));
    return "Your descent is saved. Continue it from the Maelstrom in camp.";
}

}  // namespace game
