#include "game/services/skill_manager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/io/json_store.h"
#include "game/services/level_manager.h"

namespace game {

using skills::SkillRecord;

namespace {

const SkillRecord& empty_record() {
    static const SkillRecord record;
    return record;
}

bool is_met(const std::map<std::string, int, std::less<>>& ranks, const skills::Requirement& req) {
    auto it = ranks.find(req.id);
    return it != ranks.end() && it->second >= req.rank;
}

std::string requirement_text(const skills::Requirement& req) {
    const SkillRecord* row = skills::find_skill(req.id);
    return fmt::format("{} {}", row ? row->name : req.id, req.rank);
}

}  // namespace

SkillManager::SkillManager(const ProfileManager& profiles, engine::UserDir dir, const LevelManager& levels)
    : ProfileStore("SkillManager", profiles, std::move(dir), std::string(SAVE_PATH)), levels_(levels) {}

const SkillRecord& SkillManager::get_skill(std::string_view id) const {
    const SkillRecord* row = skills::find_skill(id);
    return row ? *row : empty_record();
}

int SkillManager::get_rank(std::string_view id) const {
    auto it = ranks.find(id);
    return it == ranks.end() ? 0 : it->second;
}

int SkillManager::get_max_rank(std::string_view id) const {
    const SkillRecord* row = skills::find_skill(id);
    return row ? row->max_rank : 0;
}

bool SkillManager::is_maxed(std::string_view id) const { return get_rank(id) >= get_max_rank(id); }

std::vector<const SkillRecord*> SkillManager::skills_for_tower(std::string_view tree) const {
    std::vector<const SkillRecord*> out;
    for (const SkillRecord& r : skills::SKILLS())
        if (r.tower == tree) out.push_back(&r);
    return out;
}

std::string SkillManager::tower_name(std::string_view tree) const {
    if (tree == SkillRecord::PLAYER_TREE) return std::string(skills::PLAYER_TREE_NAME);
    for (const auto& t : skills::TOWERS)
        if (t.id == tree) return std::string(t.name);
    return std::string(tree);
}

int SkillManager::total_points() const {
    int sum = 0;
    for (const auto& [stage, stars] : levels_.level_stars) sum += std::max(stars, 0);
    return sum;
}

int SkillManager::spent_points() const {
    int sum = 0;
    for (const auto& [id, rank] : ranks)
        for (int r = 1; r <= rank; ++r) sum += cost_of_rank(id, r);
    return sum;
}

int SkillManager::tower_points(std::string_view tree) const {
    int sum = 0;
    for (const SkillRecord* row : skills_for_tower(tree))
        for (int r = 1; r <= get_rank(row->id); ++r) sum += cost_of_rank(row->id, r);
    return sum;
}

int SkillManager::cost_of_rank(std::string_view id, int rank) const {
    const SkillRecord* row = skills::find_skill(id);
    return row ? skills::rank_cost(*row, rank) : 0;
}

int SkillManager::next_cost(std::string_view id) const { return is_maxed(id) ? 0 : cost_of_rank(id, get_rank(id) + 1); }

int SkillManager::skill_total_cost(std::string_view id) const {
    int sum = 0;
    for (int r = 1; r <= get_max_rank(id); ++r) sum += cost_of_rank(id, r);
    return sum;
}

int SkillManager::tree_cost() const {
    int sum = static_cast<int>(skills::TOWERS.size()) * TOWER_POINT_CAP;
    for (const SkillRecord* row : skills_for_tower(SkillRecord::PLAYER_TREE)) sum += skill_total_cost(row->id);
    return sum;
}

std::string SkillManager::upgrade_blocker(std::string_view id) const {
    const SkillRecord* row = skills::find_skill(id);
    if (!row) return "Unknown skill";
    if (is_maxed(id)) return "Maxed";
    if (!row->is_ability()) {
        const int spent = tower_points(row->tower);
        if (spent >= TOWER_POINT_CAP) return "30-point limit reached. Refund this tree to rebuild.";
        const int gate = row->tier * POINTS_PER_TIER;
        if (spent < gate) return fmt::format("Requires {} points in this tower ({} / {})", gate, spent, gate);
    }
    for (const auto& req : row->requires_all)
        if (!is_met(ranks, req)) return "Requires " + requirement_text(req);
    if (!row->requires_any.empty() &&
        std::none_of(row->requires_any.begin(), row->requires_any.end(),
                     [this](const skills::Requirement& req) { return is_met(ranks, req); })) {
        const auto& any = row->requires_any;
        std::string text = "Requires ";
        for (std::size_t i = 0; i + 1 < any.size(); ++i) {
            if (i > 0) text += ", ";
            text += requirement_text(any[i]);
        }
        if (any.size() > 1) text += " or ";
        text += requirement_text(any.back());
        return text;
    }
    if (available_points() < next_cost(id)) return "Not enough points";
    return {};
}

bool SkillManager::is_equipped(std::string_view id) const {
    return std::find(equipped_abilities.begin(), equipped_abilities.end(), id) != equipped_abilities.end();
}

void SkillManager::commit() {
    // A failed write leaves the change in force for this run; UserDir has logged why.
    save_game();
    skills_changed.emit();
}

bool SkillManager::upgrade(std::string_view id) {
    if (!upgrade_blocker(id).empty()) return false;
    const SkillRecord& row = *skills::find_skill(id);
    ranks[row.id] = get_rank(id) + 1;
    if (row.is_ability() && !is_equipped(id) && equipped_abilities.size() < MAX_EQUIPPED)
        equipped_abilities.push_back(row.id);
    commit();
    return true;
}

void SkillManager::reset_tower(std::string_view tree) {
    for (const SkillRecord* row : skills_for_tower(tree)) ranks.erase(row->id);
    if (tree == SkillRecord::PLAYER_TREE) equipped_abilities.clear();
    commit();
}

void SkillManager::reset_all() {
    ranks.clear();
    equipped_abilities.clear();
    commit();
}

void SkillManager::toggle_ability(std::string_view id) {
    const SkillRecord* row = skills::find_skill(id);
    if (!row || !row->is_ability() || get_rank(id) < 1) return;
    if (auto it = std::find(equipped_abilities.begin(), equipped_abilities.end(), id); it != equipped_abilities.end())
        equipped_abilities.erase(it);
    else if (equipped_abilities.size() < MAX_EQUIPPED)
        equipped_abilities.push_back(row->id);
    else
        return;
    commit();
}

double SkillManager::apply_stat(std::string_view tree, std::string_view stat, double base) const {
    double add = 0.0;
    double mult = 0.0;
    for (const SkillRecord* row : skills_for_tower(tree)) {
        const int rank = get_rank(row->id);
        if (row->stat != stat || rank < 1) continue;
        const double amount = row->per_rank * rank;
        (row->effect == skills::Effect::ADD ? add : mult) += amount;
    }
    return (base + add) * (1.0 + mult);
}

std::string SkillManager::describe_effect(const SkillRecord& record, int rank) {
    if (record.is_ability()) {
        if (record.effects.empty()) return {};
        const std::size_t i = static_cast<std::size_t>(std::clamp(rank - 1, 0, 2));
        return record.effects[std::min(i, record.effects.size() - 1)];
    }
    const std::string_view label = skills::stat_label(record.stat);
    // + 0.0 turns the -0.0 of a negative amount at rank 0 into a plain zero.
    const double amount = record.per_rank * rank + 0.0;
    if (record.effect == skills::Effect::ADD) return fmt::format("{:+g} {}", amount, label);
    return fmt::format("{:+.1f}% {}", amount * 100.0 + 0.0, label);
}

void SkillManager::reset_state() {
    ranks.clear();
    equipped_abilities.clear();
}

void SkillManager::read_state(const nlohmann::json& file) {
    long long version = 1;
    engine::take_int(file, "tree_version", version);
    auto stored = file.find("ranks");
    if (stored == file.end()) return;
    if (!stored->is_object()) return;
    // Unknown skills are reported in one line, however many the file names.
    std::size_t unknown = 0;
    std::string first_unknown;
    for (const auto& [id, value] : stored->items()) {
        const SkillRecord* row = skills::find_skill(id);
        // Tower trees were rebuilt in version 2: their old ranks are dropped and the points return.
        if (version < TREE_VERSION && !(row && row->is_ability())) continue;
        if (!row) {
            if (unknown++ == 0) first_unknown = id;
            continue;
        }
        long long rank = 0;
        if (!engine::take_int(*stored, id, rank)) continue;
        ranks[row->id] = static_cast<int>(std::clamp<long long>(rank, 0, row->max_rank));
    }
    if (unknown == 1) spdlog::warn("SkillManager: Dropping saved rank for unknown skill: {}", first_unknown);
    if (unknown > 1)
        spdlog::warn("SkillManager: Dropping saved ranks for {} unknown skills (the first: {})", unknown,
                     first_unknown);
    auto equipped = file.find("equipped_abilities");
    if (equipped == file.end() || !equipped->is_array()) return;
    for (const auto& entry : *equipped) {
        if (equipped_abilities.size() >= MAX_EQUIPPED) break;
        if (!entry.is_string()) continue;
        const std::string id = entry.get<std::string>();
        const SkillRecord* row = skills::find_skill(id);
        if (row && row->is_ability() && get_rank(id) >= 1 && !is_equipped(id)) equipped_abilities.push_back(id);
    }
}

std::string SkillManager::write_state() const {
    nlohmann::json out = nlohmann::json::object();
    out["tree_version"] = TREE_VERSION;
    out["ranks"] = nlohmann::json::object();
    for (const auto& [id, rank] : ranks) out["ranks"][id] = rank;
    out["equipped_abilities"] = equipped_abilities;
    return out.dump(1) + "\n";
}

}  // namespace game
