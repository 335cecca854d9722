/*
 * Turns a tower's live state into plain numbers and short phrases. stats() gathers the current
 * figures and calls the smaller methods for prices and notes, while preview() works out the next
 * rank separately. The gold invested is passed in by the caller, since the tower is not asked for
 * it. Multipliers from the run are read at call time, and a factor of about 1 leaves no phrase in
 * the attunement text.
 */
#include "game/battle/tower_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/battle/basic_tower.h"
#include "game/data/balance.h"
#include "game/data/balance_rift.h"
#include "game/data/run_modifiers.h"

namespace game {

namespace {

// The format must take exactly one int. A factor of 0.85 becomes -15, so "%+d%% damage" reads
// "-15% damage"; the plus flag keeps the sign on gains too.
std::string percent_phrase(const char* fmt, double factor) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, balance::nearest_int((factor - 1.0) * 100.0));
    return buf;
}

}  // namespace

// The numbers match the 0 to 4 range that the "basic_tower" scene type accepts for target_mode.
// The names are literals, so the pointer stays valid.
const char* TowerReport::target_mode_name(int mode) {
    switch (mode) {
        case 0:
            return "First in Range";
        case 1:
            return "Highest HP";
        case 2:
            return "First";
        case 3:
            return "Last";
        case 4:
            return "Lowest HP";
        default:
            return "\u2014";
    }
}

std::optional<TowerPreview> TowerReport::preview() const {
    const BasicTower& t = tower_;
    if (!t.can_upgrade()) return std::nullopt;
    const bool to_five = t.upgrade_level + 1 == BasicTower::MAX_UPGRADE_LEVEL;
    const bool sniper_five = to_five && t.tower_id == "sniper_tower";
    TowerPreview p;
    // The rank step goes on the tower's base damage, and the run's factor comes after it. The
    // sniper's mastery bonus joins in only on the step to the top rank.
    p.damage = t.damage * BasicTower::UPGRADE_DAMAGE_STEP * (sniper_five ? BasicTower::SNIPER_MASTERY_DAMAGE : 1.0) *
               t.tower_factor("damage");
    p.range =
        t.get_range_radius() * BasicTower::UPGRADE_RANGE_STEP * (sniper_five ? BasicTower::SNIPER_MASTERY_RANGE : 1.0);
    // The floor applies to the stepped base interval, before interval_with adds its own changes,
    // so the order matters.
    const double next =
        t.interval_with(std::max(t.attack_interval * BasicTower::UPGRADE_INTERVAL_STEP, BasicTower::MIN_INTERVAL));
    p.rate = 1.0 / next;
    // A basic tower reaching the top rank counts half a hit more in its dps, while the damage
    // figure stays per hit: 20 damage every 0.5 s previews as 60 dps, not 40.
    p.dps = p.damage * ((to_five && t.tower_id == "basic_tower") ? 1.5 : 1.0) / next;
    return p;
}

std::string TowerReport::rank_cap_note() const {
    const int level = tower_.upgrade_level;
    // Past this test the tower is below the top rank and still cannot rise, which is the case the
    // note explains.
    if (level >= BasicTower::MAX_UPGRADE_LEVEL || tower_.can_upgrade()) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "Rank %d unlocks at stage %d", level + 1, balance::rank_unlock_stage(level + 1));
    return buf;
}

int TowerReport::sell_value(int invested) const {
    // Rounds down, so 110 gold at a multiplier of 1 gives 82.5 and sells for 82. The tiny addend
    // keeps a product that should be whole from dropping a coin when floating point lands just
    // below it.
    return static_cast<int>(std::floor(invested * SELL_REFUND_RATIO * tower_.mult("economy.sell_refund") + 1e-9));
}

int TowerReport::overcharge_cost(int invested) const {
    const double scaled = invested * balance::RIFT_OVERCHARGE_COST_RATIO * tower_.mult("overcharge.cost");
    // Rounds to the nearest coin first, then lifts the result to the minimum, so a small
    // investment or a strong discount cannot go below that price.
    return std::max(balance::RIFT_OVERCHARGE_MIN_COST, balance::nearest_int(scaled));
}

// Describes the mastery of the tower's kind whatever its present rank; an unlisted id gives an
// empty text.
std::string TowerReport::mastery() const {
    const std::string& id = tower_.tower_id;
    if (id == "basic_tower") return "Third archer: +1 arrow / volley at half damage";
    if (id == "cannon_tower") return "3 clusters: 25% damage each";
    if (id == "sniper_tower") return "+25% damage, +20% range";
    if (id == "frost_tower") {
        const double seconds = 2.0 * tower_.mult("special.freeze_seconds");
        // Written as a negated test so that NaN takes this branch as well as zero and below.
        if (!(seconds > 0.0)) return "Freeze sealed in the Maelstrom";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", seconds);
        std::string s = buf;
        // Drops a bare ".0": a multiplier of 1.5 gives "3.0" and shows "3", while 1.25 gives "2.5"
        // and stays.
        if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
        return "2 hits: freeze " + s + "s, switch targets";
    }
    return {};
}

double TowerReport::attunement() const {
    const RunModifiers* m = tower_.run_mods.get();
    return m ? m->rule_tower_mult(tower_.tower_id, "damage") : 1.0;
}

// Builds the phrases in a fixed order, the effects shared by all kinds first and then those of
// this kind, and joins them with commas. Without run modifiers or rules the text is empty.
std::string TowerReport::attunement_text() const {
    const RunModifiers* m = tower_.run_mods.get();
    if (!m || !m->has_rules()) return {};
    const std::string& id = tower_.tower_id;
    const auto about_one = [](double v) { return BasicTower::about_equal(v, 1.0); };
    std::vector<std::string> parts;
    const double d = m->rule_tower_mult(id, "damage");
    if (!about_one(d)) parts.push_back(percent_phrase("%+d%% damage", d));
    const double i = m->rule_tower_mult(id, "attack_interval");
    if (!about_one(i)) {
        // An interval factor is turned into a firing rate: 0.8 gives 1 / 0.8 - 1, "fires 25%
        // faster", and 1.25 gives "fires 20% slower". The floor of 0.01 prevents a division by
        // zero. The sign picks the word, so the number is printed without it.
        const int r = balance::nearest_int((1.0 / std::max(i, 0.01) - 1.0) * 100.0);
        char buf[64];
        std::snprintf(buf, sizeof buf, "fires %d%% %s", std::abs(r), r >= 0 ? "faster" : "slower");
        parts.emplace_back(buf);
    }
    const double range = m->rule_tower_mult(id, "range");
    if (!about_one(range)) parts.push_back(percent_phrase("%+d%% range", range));
    const double s = m->rule_tower_mult(id, "projectile_speed");
    if (!about_one(s)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s fly %d%% %s", id == "cannon_tower" ? "shells" : "shots",
                      std::abs(balance::nearest_int((s - 1.0) * 100.0)), s >= 1.0 ? "faster" : "slower");
        parts.emplace_back(buf);
    }
    // Shared by the branches below; the text is copied into a string before the buffer could be
    // written again.
    char buf[64];
    if (id == "basic_tower") {
        // This rule is a sum, not a factor, and counts whole jumps: 1.9 shows as 1, and 0.9 shows
        // nothing.
        const int jumps = static_cast<int>(std::trunc(m->rule_add("special.basic_chain")));
        if (jumps > 0) {
            std::snprintf(buf, sizeof buf, "arrows jump to %d more", jumps);
            parts.emplace_back(buf);
        }
    } else if (id == "sniper_tower") {
        const int pierces = static_cast<int>(std::trunc(m->rule_add("special.sniper_pierce")));
        if (pierces > 0) {
            std::snprintf(buf, sizeof buf, "bolts pierce %d more", pierces);
            parts.emplace_back(buf);
        }
    } else if (id == "frost_tower") {
        const double strength = m->rule_mult("enemy.slow_strength");
        if (!about_one(strength)) parts.push_back(percent_phrase("slow %+d%%", strength));
        const double length = m->rule_mult("enemy.slow_duration");
        if (!about_one(length)) parts.push_back(percent_phrase("slow time %+d%%", length));
        const double reach = m->rule_mult("special.chill_radius");
        if (!about_one(reach)) parts.push_back(percent_phrase("chill reach %+d%%", reach));
        // Also a sum, starting from nothing rather than from 1, so it is tested against zero: 0.25
        // reads "burst hurts for 25%".
        const double burst = m->rule_add("special.chill_damage");
        if (burst > 0.0) {
            std::snprintf(buf, sizeof buf, "burst hurts for %d%%", balance::nearest_int(burst * 100.0));
            parts.emplace_back(buf);
        }
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The result is a snapshot holding its own strings and numbers. The overcharge timers in it stand
// still, so a card that follows them has to ask again.
TowerStats TowerReport::stats(int invested) const {
    const BasicTower& t = tower_;
    TowerStats s;
    s.name = t.tower_name();
    s.level = t.upgrade_level;
    s.max_level = BasicTower::MAX_UPGRADE_LEVEL;
    s.rank_cap = t.rank_cap;
    s.rank_cap_note = rank_cap_note();
    s.upgrade_cost = t.upgrade_cost();
    s.sell_value = sell_value(invested);
    s.damage = t.effective_damage();
    s.rate = 1.0 / t.effective_interval();
    s.dps = t.dps();
    s.range = t.get_range_radius();
    s.targeting = target_mode_name(t.target_mode);
    s.projectile_speed = t.projectile_speed;
    s.mastery = mastery();
    s.attunement = attunement();
    s.attunement_text = attunement_text();
    s.can_overcharge = t.can_overcharge();
    s.overcharge_cost = overcharge_cost(invested);
    s.overcharge_left = t.overcharge_left;
    s.overcharge_down_left = t.overcharge_down_left;
    s.auto_overcharge = t.auto_overcharge;
    return s;
}

}  // namespace game
