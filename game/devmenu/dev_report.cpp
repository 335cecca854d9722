/*
 * Turns live battle, scene and store data into text for the developer menu. Gathering and
 * formatting are kept apart: read_stats fills a StatsInput, with count_field supplying the field
 * counts, and stats_lines formats it. state_report joins such prepared texts from its ReportInput
 * with the stores' records, which pass through map_text. Absent battles, scenes, statistics and
 * stores are accepted and give a fixed text, zeros or an empty record.
 */
#include "game/devmenu/dev_report.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene_tree.h"
#include "engine/geom/path_2d.h"
#include "engine/render/frame_stats.h"
#include "game/devmenu/dev_battle.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_context.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/stage/stage_screen.h"

namespace game::dev_report {

namespace {

constexpr double BYTES_PER_MB = 1048576.0;

}  // namespace

std::string battle_scene_name(const StageScreen& battle) {
    // Endless comes first, so such a battle is named "rift" whatever its level number is.
    if (battle.endless_battle()) return "rift";
    return fmt::format("stage_{}", battle.level_number());
}

std::string level_summary(StageScreen* battle) {
    if (!battle) return NO_BATTLE;
    const BattleState& s = battle->battle().state();
    const std::string wave =
        fmt::format(" · wave {}/{}{}", s.wave_index, s.total_waves, s.wave_in_progress ? " (in progress)" : " (break)");
    std::string text =
        fmt::format("{} · level {}{}\nlives {}/{} · gold {} · alive {} · towers {} · spawned {}/{}",
                    battle_scene_name(*battle), battle->level_number(), wave, s.lives, s.starting_lives,
                    battle->battle().gold(), dev_battle::enemies(battle).size(), dev_battle::towers(battle).size(),
                    s.enemies_spawned_this_wave, s.enemies_to_spawn_this_wave);
    // A plan is set once the first wave is planned; before then the record is the default one.
    if (s.current_plan != balance::WavePlan{}) text += "\nplan: " + balance::describe(s.current_plan);
    return text;
}

FieldCounts count_field(const engine::Node* scene) {
    FieldCounts counts;
    if (!scene) return counts;
    // Each child is counted once, under the first kind that matches. A path is not counted itself
    // but adds its children: one with 12 followers adds 12. Nothing deeper in the tree is
    // searched.
    for (const auto& child : scene->children()) {
        if (dev_battle::enemy(*child))
            ++counts.enemies;
        else if (dev_battle::tower(*child))
            ++counts.towers;
        else if (dev_battle::projectile(*child))
            ++counts.projectiles;
        else if (dynamic_cast<const engine::Path2D*>(child.get()))
            counts.followers += static_cast<int>(child->children().size());
    }
    return counts;
}

StatsInput read_stats(const engine::FrameStats* stats, const engine::SceneTree& tree) {
    StatsInput in;
    in.time_scale = tree.time_scale();
    in.paused = tree.paused();
    in.field = count_field(tree.current_scene());
    // Without frame statistics the time scale, the pause and the field counts are still filled,
    // and the rest keep their zero defaults.
    if (!stats) return in;
    in.fps = stats->fps();
    in.frame_ms = stats->frame_time_ms();
    in.nodes = stats->node_count();
    in.draw_calls = stats->draw_calls();
    // An unavailable memory reading becomes 0 and is shown as "mem 0.0 MB".
    in.resident_bytes = stats->resident_bytes().value_or(0);
    return in;
}

std::array<std::string, 4> stats_lines(const StatsInput& in) {
    // Adding 0.5 before the cast rounds to the nearest whole frame: 59.6 reads 60, where the cast
    // alone would give 59. For memory, 52428800 bytes read "50.0 MB".
    return {
        fmt::format("FPS {} · {:.1f} ms · time x{:.2f}{}", static_cast<int>(in.fps + 0.5), in.frame_ms, in.time_scale,
                    in.paused ? " · PAUSED" : ""),
        // The runtime counts the nodes in the tree; it keeps no count of nodes outside it.
        fmt::format("nodes {} · draw calls {}", in.nodes, in.draw_calls),
        fmt::format("enemies {} · towers {} · projectiles {} · road followers {}", in.field.enemies, in.field.towers,
                    in.field.projectiles, in.field.followers),
        fmt::format("mem {:.1f} MB", static_cast<double>(in.resident_bytes) / BYTES_PER_MB),
    };
}

// Recurses through objects and arrays to put a space after each colon and comma, which a plain
// dump() leaves out: {"a":[1,2]} becomes {"a": [1, 2]}. Empty ones give "{}" and "[]".
std::string map_text(const nlohmann::json& value) {
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) text += ", ";
            first = false;
            // The key goes through dump() as well, so it is quoted and its special characters are
            // escaped.
            text += nlohmann::json(key).dump() + ": " + map_text(item);
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + map_text(value[i]);
        return text + "]";
    }
    // Plain values end the recursion; strings keep their quotes.
    return value.dump();
}

std::string state_report(const ReportInput& in, const ScreenContext& stores) {
    using nlohmann::json;
    // Each record starts as an empty object, so a store that is not there prints as "{}" instead
    // of null.
    json levels = json::object();
    if (const LevelManager* l = stores.levels.get())
        levels = {{"highest", l->highest_unlocked_level}, {"stars", l->level_stars}};
    json shop = json::object();
    if (const ShopManager* s = stores.shop.get()) {
        // The profile number comes from another store; 0 stands in when that one is absent.
        shop["profile"] = stores.profiles ? stores.profiles->active_profile() : 0;
        shop["diamonds"] = s->state.diamonds;
        shop["owned"] = json(s->state.owned);
    }
    json skills = json::object();
    if (const SkillManager* s = stores.skills.get()) skills = json(s->ranks);
    json honours = json::object();
    if (const AchievementManager* a = stores.achievements.get()) {
        json stats = json::object();
        // Key and counter are paired by index, so STAT_KEYS must keep the order of the stats
        // array; otherwise values would appear under the wrong names.
        for (std::size_t i = 0; i < achievement_table::STAT_KEYS.size(); ++i)
            stats[std::string(achievement_table::STAT_KEYS[i])] = a->stats[i];
        // A list of pairs that each begin with a string is read by the JSON library as an object,
        // not as an array of arrays.
        honours = {{"stats", stats}, {"unlocked", json(a->unlocked)}};
    }
    std::string text = fmt::format("=== Tarnwick dev report {} ===\n", in.when);
    text += fmt::format("{} · {}\n", in.engine_version, in.os_name);
    text += in.scene_line + "\n";
    text += in.summary + "\n";
    for (const auto& line : in.stats) text += line + "\n";
    text += "LevelManager: " + map_text(levels) + "\n";
    text += "ShopManager: " + map_text(shop) + "\n";
    text += "SkillManager: " + map_text(skills) + "\n";
    text += "AchievementManager: " + map_text(honours) + "\n";
    // The closing line has no newline, unlike the ones before it. The multipliers show two
    // decimals, so 1.5 reads "x1.50".
    text += fmt::format("Cheats: god {} · gold {} · hp x{:.2f} · speed x{:.2f} · dmg x{:.2f}", in.cheats.god_mode,
                        in.cheats.infinite_gold, in.cheats.hp, in.cheats.speed, in.cheats.damage);
    return text;
}

}  // namespace game::dev_report
