/*
 * Keeps the battle's gold accounts and its ability timers. Each tower bought gets a line that
 * grows with upgrades and disappears on sale, while purse changes pass through one clamped
 * addition. The purse and the spending are separate: spend only takes gold out, and the booking
 * call after it records what the gold was for. The ability part counts cooldowns and the shield
 * down to zero and spends shield blocks on request.
 */
#include "game/battle/battle_ledger.h"

#include <algorithm>
#include <limits>

#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/services/skill_manager.h"

namespace game {

// ---- the gold ledger -----------------------------------------------------------------------

int GoldLedger::clamped(long long amount) {
    return static_cast<int>(std::clamp<long long>(amount, 0, std::numeric_limits<int>::max()));
}

// Widened to 64 bits before adding, so a nearly full purse stops at the largest int instead of
// overflowing.
void GoldLedger::add(long long amount) { purse_ = clamped(static_cast<long long>(purse_) + amount); }

bool GoldLedger::spend(int amount) {
    // A negative amount would otherwise add gold. Zero succeeds, even with an empty purse.
    if (amount < 0 || purse_ < amount) return false;
    add(-static_cast<long long>(amount));
    return true;
}

void GoldLedger::book_build(BasicTower& tower, TowerPlot& plot, int cost) {
    spent_ += cost;
    lines_.push_back({engine::NodeRef<BasicTower>(tower), engine::NodeRef<TowerPlot>(plot), cost});
}

void GoldLedger::book_upgrade(const BasicTower& tower, int cost) {
    spent_ += cost;
    for (Line& l : lines_)
        if (l.tower.get() == &tower) l.invested += cost;
}

bool GoldLedger::book_sale(const BasicTower& tower, int refund) {
    const auto entry =
        std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.tower.get() == &tower; });
    if (entry == lines_.end()) return false;
    lines_.erase(entry);
    // Spending stays net: 50 to build and 40 to upgrade, then a refund of 60, leaves 30 spent.
    spent_ -= refund;
    add(refund);
    return true;
}

void GoldLedger::forfeit_towers() {
    // The lines stay, so single towers can still be looked up with their investment; only the
    // totals read 0.
    spent_ = 0;
    forfeited_ = true;
}

int GoldLedger::invested() const {
    if (forfeited_) return 0;
    long long sum = 0;
    for (const Line& l : lines_) sum += l.invested;
    return clamped(sum);
}

// The pointer is into lines_, so it holds only until the next build or sale.
const GoldLedger::Line* GoldLedger::line(const BasicTower& tower) const {
    for (const Line& l : lines_)
        if (l.tower.get() == &tower) return &l;
    return nullptr;
}

// ---- the abilities' ledger -----------------------------------------------------------------

AbilityLoadout AbilityLoadout::from(const SkillManager& skills) {
    AbilityLoadout l;
    for (const std::string& id : skills.equipped_abilities) {
        // Abilities past the limit are dropped in equipped order, along with their ranks.
        if (l.ids.size() >= MAX) break;
        l.ids.push_back(id);
        l.ranks[id] = skills.get_rank(id);
    }
    return l;
}

int AbilityLoadout::rank_of(std::string_view id) const {
    const auto it = ranks.find(id);
    return it == ranks.end() ? 0 : it->second;
}

void AbilityLedger::reset(const AbilityLoadout& loadout) {
    cooldowns.clear();
    for (const std::string& id : loadout.ids) cooldowns[id] = 0.0;
}

bool AbilityLedger::ready(std::string_view id) const {
    const auto cd = cooldowns.find(id);
    if (cd != cooldowns.end() && cd->second > 0.0) return false;
    // An id with no cooldown entry counts as ready. Last Stand is the exception: once raised, it
    // stays unready even when its cooldown has run out.
    return !(id == LAST_STAND && shield_used);
}

void AbilityLedger::book_cast(std::string_view id, double cooldown_sec) { cooldowns[std::string(id)] = cooldown_sec; }

void AbilityLedger::raise_shield(double seconds, int charges) {
    shield_used = true;
    shield_left = seconds;
    // A negative count never leaves the shield owing blocks.
    shield_charges = std::max(0, charges);
}

void AbilityLedger::tick_cooldowns(double dt_sec) {
    for (auto& [id, left] : cooldowns) left = std::max(0.0, left - dt_sec);
}

void AbilityLedger::tick_shield(double dt_sec) { shield_left = std::max(0.0, shield_left - dt_sec); }

bool AbilityLedger::absorb() {
    // Both time and charges are needed: two charges with no time left block nothing.
    if (shield_left <= 0.0 || shield_charges <= 0) return false;
    // Counted down before the signal, so listeners see the blocks that remain.
    --shield_charges;
    absorbed.emit();
    return true;
}

}  // namespace game
