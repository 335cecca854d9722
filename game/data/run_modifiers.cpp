/*
 * Folds effect entries into four layers and answers queries by combining them: factors multiply,
 * amounts add and flags are ORed. Boons pile up in their layer, while the setters for mutations,
 * rules and tide empty theirs and refill it whole. Live changes emit changed once the new state is
 * in place, so listeners can query at once. The summaries merge chosen layers into a temporary one
 * and list what is left.
 */
#include "game/data/run_modifiers.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace game {

namespace {
constexpr double NEUTRAL_EPSILON = 0.00001;

// Entries with an empty key or an "instant." key never enter a layer, so no query or summary shows
// them. Listeners of boon_applied still see them, as that signal carries the whole record.
bool folds(const std::string& key) { return !key.empty() && !key.starts_with("instant."); }

// Only the last part gets a dot put before it; the first must bring its own, as "tower." does.
std::string joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size() + 1);
    s.append(a).append(b);
    if (!c.empty()) s.append(".").append(c);
    return s;
}
}  // namespace

template <class T>
const T* RunModifiers::OrderedMap<T>::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
}

// The reference holds only until the next new key, which may move the vector's storage. The index
// stores positions rather than pointers for the same reason.
template <class T>
T& RunModifiers::OrderedMap<T>::at_or(const std::string& key, T neutral) {
    auto it = index_.find(key);
    if (it != index_.end()) return items_[it->second].second;
    // Must come before the push: the size at this moment is the position the new item will take.
    index_.emplace(key, items_.size());
    items_.emplace_back(key, neutral);
    return items_.back().second;
}

void RunModifiers::Layer::fold(const EffectEntry& e) {
    if (!folds(e.key)) return;
    // Stacks compound: two entries of 1.5 on one key leave 2.25.
    if (e.mult) mults.at_or(e.key, 1.0) *= *e.mult;
    if (e.add) adds.at_or(e.key, 0.0) += *e.add;
    if (e.flag) {
        bool& f = flags.at_or(e.key, false);
        f = f || *e.flag;
    }
}

RunModifiers::RunModifiers() : engine::Node("RunModifiers") {}

// A boon at 0.9 and a tide at 0.85 on the same key give 0.765.
double RunModifiers::mult(std::string_view key) const {
    double m = 1.0;
    for (const Layer* l : {&boons_, &mutations_, &rules_, &tide_})
        if (const double* v = l->mults.find(key)) m *= *v;
    return m;
}

double RunModifiers::add(std::string_view key) const {
    double a = 0.0;
    for (const Layer* l : {&boons_, &mutations_, &rules_, &tide_})
        if (const double* v = l->adds.find(key)) a += *v;
    return a;
}

// A stored false counts as unset, so it cannot override a true in another layer.
bool RunModifiers::flag(std::string_view key) const {
    for (const Layer* l : {&boons_, &mutations_, &rules_, &tide_})
        if (const bool* v = l->flags.find(key); v && *v) return true;
    return false;
}

// The factor for all towers times the one for this tower: 1.1 on "tower.range" and 1.2 on the
// tower's own range key give 1.32.
double RunModifiers::tower_mult(std::string_view tower_id, std::string_view stat) const {
    return mult(joined("tower.", stat)) * mult(joined("tower.", tower_id, stat));
}

double RunModifiers::rule_mult(std::string_view key) const {
    const double* v = rules_.mults.find(key);
    return v ? *v : 1.0;
}

double RunModifiers::rule_add(std::string_view key) const {
    const double* v = rules_.adds.find(key);
    return v ? *v : 0.0;
}

double RunModifiers::rule_tower_mult(std::string_view tower_id, std::string_view stat) const {
    return rule_mult(joined("tower.", stat)) * rule_mult(joined("tower.", tower_id, stat));
}

bool RunModifiers::has_boon(std::string_view id) const {
    for (const auto& b : boons_taken_)
        if (b == id) return true;
    return false;
}

int RunModifiers::stacks(std::string_view id) const {
    auto it = boon_stacks_.find(id);
    return it == boon_stacks_.end() ? 0 : it->second;
}

// The list keeps each id once, in the order first taken, while the map counts the stacks.
void RunModifiers::note_boon(const std::string& id, int count) {
    if (!has_boon(id)) boons_taken_.push_back(id);
    boon_stacks_[id] += count;
}

void RunModifiers::apply_boon(const ModifierRecord& boon) {
    if (boon.id.empty()) {
        spdlog::warn("RunModifiers.apply_boon: boon without an id ignored.");
        return;
    }
    note_boon(boon.id, 1);
    for (const auto& e : boon.effects) boons_.fold(e);
    boon_applied.emit(boon);
    changed.emit();
}

void RunModifiers::restore_boon(const ModifierRecord& boon, int count) {
    if (boon.id.empty() || count <= 0) return;
    note_boon(boon.id, count);
    for (int i = 0; i < count; ++i)
        for (const auto& e : boon.effects) boons_.fold(e);
}

void RunModifiers::set_mutations(const std::vector<ModifierRecord>& mutations, int cycle_start) {
    mutations_.clear();
    active_mutations_.clear();
    for (const auto& m : mutations) {
        active_mutations_.push_back(m.id);
        for (const auto& e : m.effects) mutations_.fold(e);
    }
    mutation_cycle_start_ = cycle_start;
    changed.emit();
}

void RunModifiers::clear_mutations() {
    // Avoids a needless changed signal. The cycle start is tested too, since it can be set with an
    // empty list of mutations.
    if (active_mutations_.empty() && mutation_cycle_start_ == 0) return;
    set_mutations({}, 0);
}

void RunModifiers::set_rules(const std::vector<EffectEntry>& effects, const std::string& label,
                             const ModifierAsker* asker) {
    // A refusal leaves the present layer and its name as they were and emits nothing.
    if (asker == nullptr || !asker->endless_battle()) {
        spdlog::warn("RunModifiers.set_rules: refused, only the Maelstrom sets rules.");
        return;
    }
    rules_.clear();
    for (const auto& e : effects) rules_.fold(e);
    // The label is kept only if something was folded, so an empty list clears both layer and name.
    rules_name_ = has_rules() ? label : std::string();
    changed.emit();
}

void RunModifiers::set_tide(const std::vector<EffectEntry>& effects, const std::string& label,
                            const ModifierAsker* asker) {
    if (asker == nullptr || !asker->endless_battle()) {
        spdlog::warn("RunModifiers.set_tide: refused, only the Maelstrom has Tides.");
        return;
    }
    tide_.clear();
    for (const auto& e : effects) tide_.fold(e);
    tide_name_ = has_tide() ? label : std::string();
    changed.emit();
}

// Lists factors first, then amounts, then flags, each in the order its key first appeared across
// the given layers.
std::vector<EffectEntry> RunModifiers::net_of(const std::vector<const Layer*>& layers) {
    Layer net;
    for (const Layer* l : layers) {
        for (const auto& [k, v] : l->mults.items()) net.mults.at_or(k, 1.0) *= v;
        for (const auto& [k, v] : l->adds.items()) net.adds.at_or(k, 0.0) += v;
        for (const auto& [k, v] : l->flags.items()) {
            bool& f = net.flags.at_or(k, false);
            f = f || v;
        }
    }
    std::vector<EffectEntry> out;
    // Compared with a tolerance because products of doubles seldom land exactly on 1. Factors of
    // 2.0 and 0.5 cancel and are left out.
    for (const auto& [k, v] : net.mults.items())
        if (std::abs(v - 1.0) > NEUTRAL_EPSILON) out.push_back(EffectEntry::factor(k, v));
    for (const auto& [k, v] : net.adds.items())
        if (std::abs(v) > NEUTRAL_EPSILON) out.push_back(EffectEntry::amount(k, v));
    for (const auto& [k, v] : net.flags.items())
        if (v) out.push_back(EffectEntry::switch_on(k));
    return out;
}

std::vector<EffectEntry> RunModifiers::summary() const { return net_of({&boons_, &mutations_}); }
std::vector<EffectEntry> RunModifiers::rules_summary() const { return net_of({&rules_}); }
std::vector<EffectEntry> RunModifiers::tide_summary() const { return net_of({&tide_}); }

}  // namespace game
