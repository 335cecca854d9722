// The chronicle's content: the list of its entries, built afresh from the live tables (the
// battle's tower options and scenes, the creature roster, the zone bosses, the talent and
// ability tables, the supplies) each time the chronicle opens, their portraits, and the page
// of each unit composed in bracket mark-up ("[b]" ... "[/b]" only). Nothing here keeps state:
// the portrait caches live in the entries, and every number on a page is read again each time
// the page is composed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/texture.h"
#include "game/battle/battle_types.h"
#include "game/data/balance.h"
#include "game/data/boss_catalog.h"
#include "game/data/chronicle_stage_catalog.h"
#include "game/data/shop_items.h"
#include "game/data/skill_table.h"
#include "game/services/frame_sets.h"

namespace game {

class ShopManager;
class SkillManager;

namespace encyclopedia_data {

// The creature kinds in chronicle order.
inline constexpr std::array<std::string_view, 18> MOB_IDS{
    "goblin_scout", "orc_brute", "skeleton_soldier", "grave_zombie",    "dire_wolf",     "cave_spider",
    "swamp_slime",  "bat_fiend", "mushroom_creep",   "kobold_spearman", "bandit_raider", "cultist_acolyte",
    "stone_golem",  "ice_imp",   "ember_imp",        "bog_troll",       "scarab_guard",  "wraith"};

// The summary of each tower option, by option index.
inline constexpr std::array<std::string_view, 4> ROLES{
    "A dependable single-target defender. Build a foundation of overlapping fire.",
    "Slows advancing enemies, giving nearby towers more time to attack.",
    "Explosive area damage rewards placement beside crowded stretches of path.",
    "Heavy single-target hits. Prioritizes the enemy with the most current health."};

// The cell of the cannon's turntable atlas its portrait shows (column = facing mod 3, row = facing div 3).
inline constexpr int CANNON_PORTRAIT_FACING = 2;

inline constexpr std::string_view FIELDCRAFT_SUMMARY = "Know the battlefield. Prepare your defence.";
inline constexpr std::string_view MAELSTROM_SUMMARY =
    "Beyond World's End the road does not end. Descend as far as you can.";
inline constexpr std::array<std::string_view, 5> FIELDCRAFT_TOPICS{
    "Campaign & stars", "Gold & rebuilding", "Waves & scaling", "Slows & freezing", "Diamonds & supplies"};
inline constexpr std::array<std::string_view, 6> MAELSTROM_TOPICS{"The Maelstrom", "Shards & depth", "Boons",
                                                                  "Mutations",     "Caches & wisps", "Overcharge"};

// The row an entry was made from: a zone boss, a talent or ability, or a supply.
using EntryData =
    std::variant<std::monostate, const boss_catalog::Boss*, const skills::SkillRecord*, const shop::ShopItem*>;

// One line of the chronicle.
struct ChronicleEntry {
    std::string name;
    std::string category;  // "Towers", "Bestiary", "Skills", "Supplies", "Fieldcraft" or "Maelstrom"
    std::string kind;      // "tower", "mob", "boss", "skill", "item" or "guide"
    std::string summary;
    std::string animation;
    std::string index_name;  // skills: the list label
    // The portrait: unset until looked up; once set (a set, or none) it is the answer.
    std::optional<FramesPtr> frames;
    bool matte = false;

    // Towers.
    std::string scene;
    int cost = 0;
    // Towers, creatures and bosses.
    std::string id;
    std::string art_stem;
    std::map<int, FramesPtr> tier_frames;  // a cache: tier -> frame set (or none)

    // Creatures and bosses.
    std::vector<int> stages;
    std::string portrait_path;

    // Bosses, skills and supplies.
    EntryData data;
    int boss_stage = 0;
};

// What the chronicle reads beyond the constant tables. Every member may be left empty: a
// missing scene gives no tower facts, missing art no portrait, a missing service zero ranks,
// no talents and no owned supplies, and a missing difficulty the Normal one.
struct ChronicleSources {
    SceneOpener open_scene;  // tower and projectile scenes
    // A packaged frame set, or none (quietly) when the path holds none.
    std::function<FramesPtr(std::string_view path)> load_frames;
    // A packaged picture, or none (quietly) when the path holds none.
    std::function<engine::TexturePtr(std::string_view path)> load_picture;
    const SkillManager* skills = nullptr;
    const ShopManager* shop = nullptr;
    const balance::Preset* difficulty = nullptr;
};

// The difficulty the pages read: the one handed in, else Normal.
const balance::Preset& difficulty_of(const ChronicleSources& from);

// Every entry in chronicle order.
std::vector<ChronicleEntry> entries(const ChronicleSources& from);

// The entry's portrait, looked up once and kept in the entry's `frames`.
FramesPtr portrait_frames(ChronicleEntry& entry, const ChronicleSources& from);

// A tower entry's frame set at tier 1 to 5; a missing tier falls back to the one below it and
// at last to the scene's own set. Cached under the asked tier.
FramesPtr tower_tier_frames(ChronicleEntry& entry, int tier, const ChronicleSources& from);
// "idle" when the tier's set has that animation, else "default".
std::string tower_tier_animation(ChronicleEntry& entry, int tier, const ChronicleSources& from);

// A copy of the stage's facts; none for a stage the table lacks.
std::optional<StageFacts> stage_data(int stage);

// The page of an entry. `tier` and `skills` are read by tower pages only; a guide entry gives
// the guide page of its name (encyclopedia_guides.h), which reads only `stage` and `stage_info`.
std::string details(const ChronicleEntry& entry, int stage, int wave, int tier, bool skills,
                    const std::optional<StageFacts>& stage_info, const ChronicleSources& from);

// The numbers a tower page shows.
struct TowerFigures {
    double damage = 0.0;
    double interval = 0.0;
    double arrows = 1.0;
    double range = 0.0;
    double projectile_speed = 0.0;
    int invested = 0;
    int refund = 0;
};

// What a tower scene holds as authored.
struct TowerScene {
    std::string id;
    double damage = 0.0;
    double attack_interval = 1.0;
    double projectile_speed = 0.0;
    int target_mode = 0;
    double radius = 0.0;       // the range circle's radius
    double range_scale = 1.0;  // the range shape's x scale
    double x_scale = 1.0;      // the tower's own x scale
};

// The scene's numbers at a stage and tier, with the talent factors of `skills` folded in.
TowerFigures tower_figures(const TowerScene& scene, int cost, int stage, int tier, const SkillManager* skills);

}  // namespace encyclopedia_data
}  // namespace game
