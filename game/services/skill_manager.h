// The active profile's training: ranks of the tower talents and player abilities bought
// with campaign stars, the ability loadout taken into battle, and the talents file "skills.json".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "game/data/skill_table.h"
#include "game/services/profile_store.h"

namespace game {

class LevelManager;

class SkillManager : public ProfileStore {
public:
    static constexpr std::string_view SAVE_PATH = "skills.json";
    // Most points one tower tree may hold, though its talents have 45 ranks.
    static constexpr int TOWER_POINT_CAP = 30;
    static constexpr int TREE_VERSION = 2;
    static constexpr std::size_t MAX_EQUIPPED = 3;
    // Points spent in a tree before each further tier opens.
    static constexpr int POINTS_PER_TIER = 6;

    SkillManager(const ProfileManager& profiles, engine::UserDir dir, const LevelManager& levels);

    // ---- lookups and sums -------------------------------------------------------------
    // The row, or an empty record for an id not in the table.
    const skills::SkillRecord& get_skill(std::string_view id) const;
    int get_rank(std::string_view id) const;
    int get_max_rank(std::string_view id) const;
    // True for an id not in the table.
    bool is_maxed(std::string_view id) const;
    // The tree's rows in table order; "player" gives the abilities.
    std::vector<const skills::SkillRecord*> skills_for_tower(std::string_view tree) const;
    std::string tower_name(std::string_view tree) const;
    // Every best star of the campaign is a point.
    int total_points() const;
    int spent_points() const;
    // May be negative when the file holds more ranks than the stars pay for.
    int available_points() const { return total_points() - spent_points(); }
    int tower_points(std::string_view tree) const;
    int cost_of_rank(std::string_view id, int rank) const;
    // 0 when maxed.
    int next_cost(std::string_view id) const;
    int skill_total_cost(std::string_view id) const;
    // Everything the trees can hold under their caps, abilities in full.
    int tree_cost() const;
    // Empty when the next rank may be bought, else the first reason it may not.
    std::string upgrade_blocker(std::string_view id) const;
    bool can_upgrade(std::string_view id) const { return upgrade_blocker(id).empty(); }

    // ---- changes ----------------------------------------------------------------------
    // Buys one rank; saves and announces only when it was bought.
    bool upgrade(std::string_view id);
    // Refunds a tree ("player" also empties the loadout); always saves and announces.
    void reset_tower(std::string_view tree);
    void reset_all();
    // Seats or unseats an owned ability; saves and announces only when the loadout changed.
    void toggle_ability(std::string_view id);

    // ---- the effect -------------------------------------------------------------------
    // The base value with the tree's talents on that stat: (base + add) x (1 + mult).
    double apply_stat(std::string_view tree, std::string_view stat, double base) const;
    // What a skill gives at a rank ("+3.0% damage", or an ability's rank text).
    static std::string describe_effect(const skills::SkillRecord& record, int rank);

    // Plain state; the developer menu edits it, then calls save_game() and announces itself.
    std::map<std::string, int, std::less<>> ranks;
    std::vector<std::string> equipped_abilities;

    engine::Signal<> skills_changed;

protected:
    void reset_state() override;
    void read_state(const nlohmann::json& file) override;
    std::string write_state() const override;

private:
    bool is_equipped(std::string_view id) const;
    void commit();

    const LevelManager& levels_;
};

}  // namespace game
