// The descent's towers as the roster, the hotkeys and the tower card overcharge them: the roster
// in plot order, groups of it, surging the strongest the purse covers, and AUTO.
#include <algorithm>

#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/tower_plot.h"
#include "game/battle/tower_report.h"
#include "game/maelstrom/rift_rules.h"

namespace game {

namespace {

bool standing(const BasicTower* tower) { return tower && !tower->is_queued_for_deletion() && tower->is_inside_tree(); }

// A tower the Maelstrom can overcharge at all: it reads the run's modifier stack.
bool surges(const BasicTower& tower) { return tower.run_mods.get() != nullptr; }

// Strongest first; equals keep their order.
std::vector<BasicTower*> by_dps(std::vector<BasicTower*> towers) {
    std::stable_sort(towers.begin(), towers.end(),
                     [](const BasicTower* a, const BasicTower* b) { return a->dps() > b->dps(); });
    return towers;
}

bool creature_in_reach(const BasicTower& tower) {
    for (const auto& ref : tower.enemies_in_range) {
        const auto* enemy = dynamic_cast<const BasicEnemy*>(ref.get());
        if (enemy && !enemy->resolved && !enemy->is_queued_for_deletion() && enemy->current_health > 0.0) return true;
    }
    return false;
}

}  // namespace

int RiftRules::overcharge_price(const Battle& battle, const BasicTower& tower) {
    return TowerReport(tower).overcharge_cost(battle.invested_in(tower));
}

std::vector<BasicTower*> RiftRules::roster_towers(const Battle& battle) const {
    const std::vector<std::pair<BasicTower*, TowerPlot*>> built = battle.tower_plots();
    std::vector<BasicTower*> out;
    for (const auto& plot : battle.plot_nodes())
        for (const auto& [tower, on] : built)
            if (plot && on == plot.get() && standing(tower) && surges(*tower)) out.push_back(tower);
    return out;
}

std::vector<BasicTower*> RiftRules::group_towers(const Battle& battle, const std::vector<BasicTower*>& group) const {
    if (group.empty()) return roster_towers(battle);
    const std::vector<std::pair<BasicTower*, TowerPlot*>> built = battle.tower_plots();
    std::vector<BasicTower*> out;
    for (BasicTower* tower : group) {
        const bool still_built =
            std::any_of(built.begin(), built.end(), [tower](const auto& line) { return line.first == tower; });
        if (still_built && standing(tower)) out.push_back(tower);
    }
    return out;
}

int RiftRules::ready_surge_count(const Battle& battle, const std::vector<BasicTower*>& group) const {
    long long purse = battle.gold();
    int count = 0;
    for (BasicTower* tower : by_dps(group_towers(battle, group))) {
        if (!tower->can_overcharge()) continue;
        const int price = overcharge_price(battle, *tower);
        if (price > purse) continue;
        purse -= price;
        ++count;
    }
    return count;
}

int RiftRules::surge_all_ready(Battle& battle, const std::vector<BasicTower*>& group) {
    if (battle.state().level_over || battle.state().nuclear_pending) return 0;
    int started = 0;
    for (BasicTower* tower : by_dps(group_towers(battle, group))) {
        if (!tower->can_overcharge() || overcharge_price(battle, *tower) > battle.gold()) continue;
        if (battle.overcharge(*tower)) ++started;
    }
    return started;
}

bool RiftRules::all_towers_auto(const Battle& battle, const std::vector<BasicTower*>& group) const {
    if (group.empty()) return auto_overcharge_all;
    const std::vector<BasicTower*> towers = group_towers(battle, group);
    return std::all_of(towers.begin(), towers.end(), [](const BasicTower* t) { return t->auto_overcharge; });
}

void RiftRules::toggle_auto_all(Battle& battle, const std::vector<BasicTower*>& group) {
    const std::vector<BasicTower*> towers = group_towers(battle, group);
    const bool all_on = all_towers_auto(battle, group);
    for (BasicTower* tower : towers) tower->auto_overcharge = !all_on;
    auto_overcharge_all = group.empty() ? !all_on : all_towers_auto(battle, roster_towers(battle));
}

void RiftRules::on_auto_overcharge_toggled(Battle& battle, BasicTower& tower) {
    if (battle.state().level_over || !standing(&tower)) return;
    tower.auto_overcharge = !tower.auto_overcharge;
    auto_overcharge_all = all_towers_auto(battle, roster_towers(battle));
}

void RiftRules::auto_overcharge(Battle& battle) {
    if (battle.state().level_over) return;
    for (const auto& [tower, plot] : battle.tower_plots()) {
        if (!standing(tower) || !tower->auto_overcharge || !tower->can_overcharge()) continue;
        if (overcharge_price(battle, *tower) > battle.gold() || !creature_in_reach(*tower)) continue;
        battle.overcharge(*tower);
    }
}

}  // namespace game
