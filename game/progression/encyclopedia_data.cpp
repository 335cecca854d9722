/*
 * Turns the game's live tables into the chronicle's entries and writes the page text for a chosen
 * entry. entries() builds the whole index once, in chapter order; mobs and bosses leave their
 * portraits unread until portrait_frames asks for them, and tower tiers are read through
 * tower_tier_frames. Both keep what they find in the entry, so they need it mutable. details()
 * picks a page writer by the entry's kind and composes afresh on each call, which lets stage,
 * wave, tier and skill changes show at once. Whatever a source cannot supply leads to a default, a
 * null picture or an empty page.
 */
#include "game/progression/encyclopedia_data.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/sprite_frames.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/cannon_aim.h"
#include "game/battle/collision_shape.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/splash_projectile.h"
#include "game/battle/tower_report.h"
#include "game/data/id_words.h"
#include "game/data/mob_stats.h"
#include "game/progression/chronicle_text.h"
#include "game/progression/encyclopedia_guides.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"

namespace game::encyclopedia_data {

using chronicle_text::bold;
using chronicle_text::fill;
using chronicle_text::join;
using chronicle_text::printf_text;
using chronicle_text::safe;

namespace {

// The patterns with a lone %s go through fill. TOWER_TIER_FRAMES also takes a tier number, so it
// goes through printf_text and its placeholders must keep the order stem, then tier.
constexpr std::string_view BOSS_FRAMES = "assets/characters/boss_pack/%s_frames";
constexpr std::string_view BOSS_STILL = "assets/characters/boss_pack/%s.png";
constexpr std::string_view MOB_FRAMES = "assets/characters/mob_pack/%s";
constexpr std::string_view TOWER_FRAMES = "assets/towers/%s_frames";
constexpr std::string_view TOWER_TIER_FRAMES = "assets/towers/%s_frames_t%d";

// One picture (or one region of it) as a one-animation frame set.
FramesPtr one_frame_set(const engine::TexturePtr& picture, const std::string& animation, engine::Rect2 region = {}) {
    auto frames = std::make_shared<engine::SpriteFrames>();
    frames->add_animation(animation);
    frames->add_frame(animation, engine::TextureRegion{picture, region});
    return frames;
}

// A source that was left empty cannot be called, since an empty std::function throws, so it is
// answered with null here. Callers then handle "no source" and "nothing found" alike.
FramesPtr load_frames(const ChronicleSources& from, const std::string& path) {
    return from.load_frames ? from.load_frames(path) : nullptr;
}

engine::TexturePtr load_picture(const ChronicleSources& from, const std::string& path) {
    return from.load_picture ? from.load_picture(path) : nullptr;
}

// A tower scene opened and read as authored, its battle set-up never run (it enters no tree),
// and freed when this goes.
struct OpenedTower {
    // Owns the whole scene; tower points into it and must not be used after node is gone. frames
    // is shared, so it may be kept longer.
    std::unique_ptr<engine::Node> node;
    BasicTower* tower = nullptr;
    TowerScene facts;
    FramesPtr frames;
};

// Opens a scene and gathers what the pages need from the tower and its direct children. On failure
// tower stays null, which is what callers test before they read facts or frames. A missing
// open_scene is quiet; a scene that yields no BasicTower is logged.
OpenedTower open_tower(const ChronicleSources& from, const std::string& path) {
    OpenedTower out;
    if (!from.open_scene) return out;
    const SceneMaker make = from.open_scene(path);
    if (make) out.node = make();
    out.tower = dynamic_cast<BasicTower*>(out.node.get());
    if (!out.tower) {
        spdlog::warn("Chronicle: the tower scene {} could not be read.", path);
        return out;
    }
    const BasicTower& t = *out.tower;
    // Radius 0 and range scale 1 stand until a collision shape is found, so a tower without one
    // shows a range of 0.
    out.facts = {t.tower_id, t.damage, t.attack_interval, t.projectile_speed, t.target_mode, 0.0, 1.0, t.scale().x};
    bool shape_seen = false;
    for (const auto& child : t.children()) {
        // The first sprite that has frames wins; a sprite with none does not end the search.
        if (!out.frames)
            if (const auto* sprite = dynamic_cast<const engine::AnimatedSprite*>(child.get()))
                out.frames = sprite->frames();
        if (!shape_seen)
            if (const auto* shape = dynamic_cast<const CollisionShape*>(child.get())) {
                // Only the first collision shape counts as the range. A shape that is not a circle
                // gives half its width: a box 300 px wide reads as a radius of 150.
                shape_seen = true;
                out.facts.radius = shape->shape().kind == engine::ShapeKind::Circle ? shape->shape().radius_px
                                                                                    : shape->shape().size_px.x * 0.5;
                out.facts.range_scale = shape->scale().x;
            }
    }
    return out;
}

// Names the owner shown after a skill in the index: "Player" for an ability, otherwise the tree's
// name without its ending, so "Frost Tower" becomes "Frost". A tower id that no tree has is shown
// as it is.
std::string owner_of(const skills::SkillRecord& row) {
    if (row.is_ability()) return "Player";
    for (const auto& tree : skills::TOWERS)
        if (tree.id == row.tower) {
            std::string name(tree.name);
            constexpr std::string_view suffix = " Tower";
            // The strict size test keeps a name that is nothing but the suffix from becoming
            // empty.
            if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
            return name;
        }
    return row.tower;
}

// An id with no skill record is printed in place of the name, so the requirement still shows.
std::string requirement_text(const skills::Requirement& r) {
    const skills::SkillRecord* row = skills::find_skill(r.id);
    return printf_text("%s rank %d", safe(row ? row->name : r.id).c_str(), r.rank);
}

// Requirements that must all be met are separated by commas, and the alternatives form one last
// item joined by "or": "A rank 2, B rank 1 or C rank 1". With with_any false the alternatives are
// left out.
std::string requirements_text(const skills::SkillRecord& row, bool with_any) {
    std::vector<std::string> items;
    for (const auto& r : row.requires_all) items.push_back(requirement_text(r));
    if (with_any && !row.requires_any.empty()) {
        std::vector<std::string> any;
        for (const auto& r : row.requires_any) any.push_back(requirement_text(r));
        items.push_back(join(any, " or "));
    }
    return items.empty() ? std::string("None") : join(items, ", ");
}

// Writes a tower's page from a freshly opened scene, so the figures follow what the scene holds
// now. An unreadable scene gives an empty page.
std::string tower_page(const ChronicleEntry& entry, int stage, int tier, bool with_skills,
                       const ChronicleSources& from) {
    OpenedTower opened = open_tower(from, entry.scene);
    if (!opened.tower) return {};
    const BasicTower& tower = *opened.tower;
    constexpr int top = BasicTower::MAX_UPGRADE_LEVEL;
    const int t = std::clamp(tier, 1, top);
    // A null skill manager is how tower_figures is told to leave the player's ranks out.
    const TowerFigures f = tower_figures(opened.facts, entry.cost, stage, t, with_skills ? from.skills : nullptr);

    std::vector<std::string> lines;
    lines.push_back(bold(
        printf_text("STAGE %d  /  TIER %d OF %d  /  %s", stage, t, top, with_skills ? "YOUR SKILLS" : "NO SKILLS")));
    lines.push_back(printf_text("Damage per hit     [b]%.2f[/b]", f.damage));
    lines.push_back(printf_text("Attack interval     [b]%.2f seconds[/b]", f.interval));
    lines.push_back(printf_text("Shots per second     [b]%.2f[/b]", f.arrows / f.interval));
    lines.push_back(printf_text("Single-target DPS     [b]%.2f[/b]", f.damage * f.arrows / f.interval));
    lines.push_back(printf_text("Range     [b]%.0f px[/b]", f.range));
    lines.push_back(printf_text("Projectile speed     [b]%.0f px/s[/b]", f.projectile_speed));
    lines.push_back(printf_text("Targeting     [b]%s[/b]", TowerReport::target_mode_name(opened.facts.target_mode)));

    lines.emplace_back();
    lines.push_back(bold("GOLD & UPGRADES"));
    std::string build;
    // UPGRADE_COSTS starts with the price of reaching tier 2, hence the index step - 2.
    for (int step = 2; step <= top; ++step)
        build += printf_text("  ·  Tier %d: +%d", step, BasicTower::UPGRADE_COSTS[step - 2]);
    lines.push_back(printf_text("Build: %d gold%s", entry.cost, build.c_str()));
    lines.push_back(printf_text("Invested at this tier: %d  ·  Sell refund: %d", f.invested, f.refund));
    // The steps are multipliers, so their distance from 1 is what gets printed: a damage step of
    // 1.25 would read +25%, an interval step of 0.9 would read 10% shorter.
    lines.push_back(printf_text("Each upgrade: +%.0f%% damage, %.0f%% shorter interval, +%.0f%% range.",
                                (BasicTower::UPGRADE_DAMAGE_STEP - 1.0) * 100.0,
                                (1.0 - BasicTower::UPGRADE_INTERVAL_STEP) * 100.0,
                                (BasicTower::UPGRADE_RANGE_STEP - 1.0) * 100.0));
    lines.push_back(printf_text("Every tier is drawn differently. Step the plate with ‹ and › to see all %d.", top));

    lines.emplace_back();
    // One projectile is made just to read its type and fields. It enters no tree, and its type,
    // not the tower's id, decides which description follows.
    std::unique_ptr<engine::Node> shot = tower.projectile_scene ? tower.projectile_scene.make() : nullptr;
    if (const auto* frost = dynamic_cast<const FrostProjectile*>(shot.get())) {
        lines.push_back(bold("FROST BOLT"));
        // slow_factor is the share of speed an enemy keeps, so a factor of 0.6 is printed as
        // slowed by 40%.
        lines.push_back(printf_text("On impact, every enemy within %.0f px is slowed by %.0f%% for %.1f seconds.",
                                    frost->chill_radius, (1.0 - frost->slow_factor) * 100.0, frost->slow_duration));
        lines.push_back(
            "A fresh hit keeps the strongest slow and the longest time left on an enemy; the slows of several frost "
            "towers do not stack.");
    } else if (const auto* splash = dynamic_cast<const SplashProjectile*>(shot.get())) {
        lines.push_back(bold("EXPLOSIVE SHELL"));
        lines.push_back(
            printf_text("The target takes the full hit; every other enemy within %.0f px of impact takes %.0f%% of it.",
                        splash->splash_radius, SplashProjectile::SPLASH_SHARE * 100.0));
        lines.push_back("The DPS above is for the one target; a crowd takes more in all.");
    } else {
        lines.push_back(bold("HOMING SHOT"));
        lines.push_back(
            "Each shot follows its one target to the end. The DPS above assumes the tower fires without pause and "
            "every shot lands.");
    }
    shot.reset();

    lines.emplace_back();
    lines.push_back(bold(std::string("RANK 5 ABILITY") + (t == top ? " — ACTIVE" : "")));
    lines.push_back(safe(TowerReport(tower).mastery()) + ".");
    // The seconds and shares in this text and the cannon's below are written out, not read from
    // the battle's constants, so a change to those rules has to be made here too.
    if (opened.facts.id == "frost_tower")
        lines.push_back(
            "Two rank-5 hits within 4 seconds freeze for 2 seconds. Frozen enemies are skipped until thawed; hits from "
            "multiple rank-5 towers combine.");
    if (opened.facts.id == "cannon_tower")
        lines.push_back(
            "Clusters land after 0.42 seconds, each with 65% of the shell blast radius. Extra area damage depends on "
            "enemy positions and is excluded from listed DPS.");

    lines.emplace_back();
    lines.push_back(bold("TRAINING"));
    // The talent count comes from the skill table and follows it, while the tiers and branches in
    // the sentence are fixed words.
    int talents = 0;
    for (const auto& row : skills::SKILLS())
        if (row.tower == opened.facts.id) ++talents;
    const int spent = from.skills ? from.skills->tower_points(opened.facts.id) : 0;
    lines.push_back(printf_text(
        "This tower has its own talent tree in Skills: %d talents over 5 tiers and 3 branches, at most %d points "
        "invested. Spent so far: %d.",
        talents, SkillManager::TOWER_POINT_CAP, spent));
    lines.push_back("Tick \"Apply my skills\" above to fold your trained ranks into every number on this page.");
    return join(lines, "\n");
}

// Writes a creature's page by taking the stage's wave plan and applying the creature's own traits
// to it. The plan needs the stage's plots, gold and pressure, so without stage facts the page is
// empty.
std::string mob_page(const ChronicleEntry& entry, int stage, int wave, const std::optional<StageFacts>& info,
                     const ChronicleSources& from) {
    if (!info) return {};
    const int waves = balance::waves_in_level(stage);
    // A stage without a measured road is planned with the reference length.
    const double path = info->path > 0.0 ? info->path : balance::PATH_PX_REF;
    // Starting gold is passed as the number of basic towers it buys. The cast keeps the fraction:
    // 125 gold at a cost of 50 counts as 2.5 towers.
    const balance::WavePlan plan =
        balance::wave_plan(stage, wave, waves, info->plots, static_cast<double>(info->gold) / balance::BASIC_TOWER_COST,
                           difficulty_of(from), path, info->pressure);
    const mob_stats::Profile traits = mob_stats::profile(entry.id);
    // A creature outside the stage's roster still gets full figures, as if it walked in this wave;
    // only the heading tells the two cases apart.
    const bool here = std::find(entry.stages.begin(), entry.stages.end(), stage) != entry.stages.end();
    std::vector<std::string> stage_list;
    for (int s : entry.stages) stage_list.push_back(std::to_string(s));
    std::string kind = plan.archetype;
    // Raises ASCII letters only and leaves other bytes alone, so the result does not depend on the
    // locale.
    std::transform(kind.begin(), kind.end(), kind.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });

    std::vector<std::string> lines;
    lines.push_back(bold(here ? "IN THIS STAGE'S ROSTER" : "NOT IN THIS STAGE — TRAIT PREVIEW"));
    lines.push_back("Stages: " + join(stage_list, ", "));
    lines.emplace_back();
    lines.push_back(bold(printf_text("STAGE %d  /  WAVE %d  /  %s", stage, wave, safe(kind).c_str())));
    // Traits multiply health and speed only: a plan of 200 HP and a multiplier of 1.5 shows 300.
    // Reward, count and spawn interval are the plan's own.
    lines.push_back(printf_text("Health     [b]%.0f HP[/b]", plan.hp * traits.health_multiplier));
    lines.push_back(printf_text("Movement     [b]%.0f px/s[/b]", plan.speed * traits.speed_multiplier));
    lines.push_back(printf_text("Kill reward     [b]%d gold[/b]", plan.reward));
    lines.push_back(printf_text("Total enemies in wave     [b]%d[/b]", plan.count));
    lines.push_back(printf_text("Spawn interval     [b]%.2f seconds[/b]", plan.spawn_interval));
    lines.push_back("Gate damage     [b]1 life[/b]");
    lines.push_back(printf_text("Damage resistance     [b]%.0f%%[/b]", traits.damage_resistance * 100.0));
    lines.emplace_back();
    lines.push_back(bold("FIELD NOTES"));
    lines.push_back(safe(mob_stats::describe(entry.id)));
    lines.emplace_back();
    lines.push_back(
        "A stage sends the kinds of its roster in turn. A kind's traits change the wave's base health and pace, while "
        "its kill reward stays the wave's own. Every creature keeps to the road and can be slowed or frozen.");
    lines.emplace_back();
    lines.push_back(
        "Change Stage and Wave above to see how the numbers grow. Health also depends on the stage's build plots, its "
        "starting gold and the length of its road.");
    return join(lines, "\n");
}

// Writes a boss's page from its catalog row. Stage, wave and tier play no part, because the boss
// belongs to the one stage stored in the entry.
std::string boss_page(const ChronicleEntry& entry) {
    const auto* const* row = std::get_if<const boss_catalog::Boss*>(&entry.data);
    if (!row || !*row) return {};
    const boss_catalog::Boss& boss = **row;
    std::vector<std::string> lines;
    lines.push_back(bold(printf_text("ZONE FINALE / STAGE %d", entry.boss_stage)));
    lines.push_back(safe(boss.name));
    // Escaping comes before bold; the other way round the tags themselves would be escaped and
    // shown as text.
    lines.push_back(bold(safe(boss.ability)));
    lines.push_back(safe(boss.hint));
    lines.emplace_back();
    lines.push_back(
        "The boss arrives once the stage's last regular wave is cleared. The boss and every servant it leaves alive "
        "must fall to win; a boss that reaches the exit ends the battle in defeat.");
    lines.emplace_back();
    lines.push_back(
        "Every tower, slow and freeze works on it, and a freeze also holds its ability timers. Servants it summons pay "
        "no gold.");
    lines.emplace_back();
    // The reward formula is repeated here: a boss on stage 10 shows 50 + 5 * 10 = 100 gold.
    lines.push_back(printf_text("Boss kill reward: %d gold before replay scaling.", 50 + 5 * entry.boss_stage));
    lines.push_back("Later zone bosses carry more health: build overlapping coverage along the whole road.");
    lines.emplace_back();
    lines.push_back("A nuclear bomb cannot be used on a boss stage, not even before the boss arrives.");
    return join(lines, "\n");
}

std::string ability_page(const skills::SkillRecord& row, const ChronicleSources& from) {
    std::vector<std::string> lines;
    lines.push_back(bold("PLAYER ABILITY"));
    lines.push_back(safe(row.description));
    lines.emplace_back();
    lines.push_back(printf_text("Current rank: %d / 3", from.skills ? from.skills->get_rank(row.id) : 0));
    // All three ranks are listed even when the record has fewer effects; a missing one leaves its
    // text blank instead of reading past the end.
    for (std::size_t r = 0; r < 3; ++r)
        lines.push_back(printf_text("Rank %d: %s", static_cast<int>(r + 1),
                                    r < row.effects.size() ? safe(row.effects[r]).c_str() : ""));
    lines.push_back("Rank costs: 1 / 2 / 3 stars");
    lines.push_back("Requires: " + requirements_text(row, false));
    lines.emplace_back();
    lines.push_back(
        "Equip up to three abilities in Skills at camp. During a wave open Abilities, choose one and tap a target: it "
        "is cast at once (Last Stand acts at once, with no target). Cooldowns run only while a wave is under way, and "
        "Last Stand can be used once per stage.");
    return join(lines, "\n");
}

// Writes the page of a tower talent. Without a skill manager the rank reads 0 and the heading
// falls back to the tower's id.
std::string talent_page(const skills::SkillRecord& row, const ChronicleSources& from) {
    const SkillManager* skills = from.skills;
    std::vector<std::string> lines;
    lines.push_back(bold(safe(skills ? skills->tower_name(row.tower) : row.tower)));
    lines.push_back(printf_text("Current rank     %d / %d", skills ? skills->get_rank(row.id) : 0, row.max_rank));
    lines.push_back("Stat     " + safe(skills::stat_label(row.stat)));
    // A MULT bonus is stored as a fraction and shown as a percentage, any other as a plain amount.
    // The + flag prints the sign either way: 0.05 gives +5%, -0.04 gives -4%.
    if (row.effect == skills::Effect::MULT)
        lines.push_back(printf_text("Per rank     %+.0f%%", row.per_rank * 100.0));
    else
        lines.push_back(printf_text("Per rank     %+.0f", row.per_rank));
    std::vector<std::string> costs;
    // Ranks are counted from 1, so the list has one price for each rank up to max_rank.
    for (int r = 1; r <= row.max_rank; ++r) costs.push_back(std::to_string(game::skills::rank_cost(row, r)));
    lines.push_back("Rank costs     " + join(costs, " / ") + " stars");
    lines.push_back("Requires     " + requirements_text(row, true));
    lines.emplace_back();
    lines.push_back(
        "Trained ranks are permanent and apply to every tower of this kind built from now on. Bonuses to the same stat "
        "are added together before they multiply the base value, upgrades within a stage stack on top, and every "
        "campaign star gives one skill point.");
    return join(lines, "\n");
}

std::string item_page(const shop::ShopItem& item, const ChronicleSources& from) {
    std::vector<std::string> lines;
    lines.push_back(bold("QUARTERMASTER SUPPLY"));
    // An empty currency in the table means gold.
    lines.push_back(
        printf_text("Price     %d %s", item.cost, item.currency.empty() ? "gold" : safe(item.currency).c_str()));
    lines.push_back(printf_text("Owned     %d", from.shop ? from.shop->owned_count(item.id) : 0));
    lines.emplace_back();
    lines.push_back(safe(item.description));
    lines.push_back("Unused supplies remain in your inventory between stages.");
    lines.emplace_back();
    lines.push_back(
        "A supply is spent when it is used. Targeted supplies let you pick the area first, and the nuclear bomb asks "
        "you to confirm. Supplies are bought in the Shop.");
    lines.emplace_back();
    lines.push_back(bold("NOT IN THE MAELSTROM"));
    lines.push_back(
        "The Maelstrom is ranked, so its battle has no supply drawer: no diamond supply, the nuclear bomb included, "
        "can be carried into a descent. See the Maelstrom chapter.");
    return join(lines, "\n");
}

}  // namespace

// Without a chosen difficulty the normal preset is used. The result is a reference, so a preset
// supplied by the source must outlive its use.
const balance::Preset& difficulty_of(const ChronicleSources& from) {
    return from.difficulty ? *from.difficulty : balance::preset_of("normal");
}

// Works out a tower's figures in a fixed order: trained skills on the scene's base values, then
// stage scale and tier upgrades, then the top tier's bonus. The order matters for the interval,
// which is held to its floor along the way, and for the range, which is rounded after each
// product.
TowerFigures tower_figures(const TowerScene& scene, int cost, int stage, int tier, const SkillManager* skills) {
    constexpr int top = BasicTower::MAX_UPGRADE_LEVEL;
    const int t = std::clamp(tier, 1, top);
    double damage = scene.damage;
    double interval = scene.attack_interval;
    double speed = scene.projectile_speed;
    // The range scale is held at single precision after every multiplication.
    double range_scale = static_cast<float>(scene.range_scale);
    if (skills) {
        damage = skills->apply_stat(scene.id, "damage", damage);
        // The floor is applied here and again after each upgrade, so skills and tiers together
        // cannot push the interval below it.
        interval = std::max(BasicTower::MIN_INTERVAL, skills->apply_stat(scene.id, "attack_interval", interval));
        // The range skill is applied to 1.0 to get a bare multiplier, because the scale, not the
        // radius, is what grows.
        range_scale = static_cast<float>(range_scale * skills->apply_stat(scene.id, "range", 1.0));
        speed = skills->apply_stat(scene.id, "projectile_speed", speed);
    }
    // Tier 1 has no upgrade, so the exponent is t - 1: tier 3 multiplies by the damage step twice,
    // just as the loop below runs twice.
    damage *= balance::tower_damage_scale(stage) * std::pow(BasicTower::UPGRADE_DAMAGE_STEP, t - 1);
    for (int i = 1; i < t; ++i) {
        interval = std::max(BasicTower::MIN_INTERVAL, interval * BasicTower::UPGRADE_INTERVAL_STEP);
        range_scale = static_cast<float>(range_scale * BasicTower::UPGRADE_RANGE_STEP);
    }
    TowerFigures f;
    // The extra arrow is counted by its share of damage, so a share of 0.5 would make 1.5 arrows.
    // Damage per hit stays that of the main arrow, and the page multiplies by arrows for the DPS.
    f.arrows = scene.id == "basic_tower" && t == top ? 1.0 + BasicTower::BASIC_MASTERY_ARROW_DAMAGE : 1.0;
    if (scene.id == "sniper_tower" && t == top) {
        damage *= BasicTower::SNIPER_MASTERY_DAMAGE;
        range_scale = static_cast<float>(range_scale * BasicTower::SNIPER_MASTERY_RANGE);
    }
    f.damage = damage;
    f.interval = interval;
    // A tower mirrored by a negative x scale reaches just as far, hence the absolute value.
    f.range = scene.radius * range_scale * std::abs(scene.x_scale);
    f.projectile_speed = speed;
    constexpr int last = static_cast<int>(std::size(BasicTower::UPGRADE_COSTS)) - 1;
    f.invested = cost;
    // Reaching tier t takes t - 1 upgrades, so tier 3 adds the costs at index 0 and 1 and tier 1
    // adds none. Capping the index reuses the last price if there are more tiers than listed
    // costs.
    for (int step = 0; step <= t - 2; ++step) f.invested += BasicTower::UPGRADE_COSTS[std::min(step, last)];
    // Rounded down: 125 gold invested at a ratio of 0.7 would refund 87, not 87.5.
    f.refund = static_cast<int>(std::floor(f.invested * TowerReport::SELL_REFUND_RATIO));
    return f;
}

// Builds the entries of all six chapters. Towers have to come first, since the skills below borrow
// their portraits from the entries already in the list.
std::vector<ChronicleEntry> entries(const ChronicleSources& from) {
    std::vector<ChronicleEntry> out;
    const std::vector<TowerOption> options = Battle::default_tower_options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        ChronicleEntry e;
        e.name = options[i].name;
        e.category = "Towers";
        e.kind = "tower";
        e.animation = "idle";
        // Roles are matched to towers by position, so both lists must keep the same order; a tower
        // beyond the roles gets an empty summary.
        e.summary = i < ROLES.size() ? std::string(ROLES[i]) : std::string();
        e.scene = options[i].scene;
        e.cost = options[i].cost;
        // The scene is opened for its id and frames and freed at the end of this pass. If it
        // cannot be read, the entry is still added, with an empty id and no frames.
        OpenedTower opened = open_tower(from, e.scene);
        if (opened.tower) {
            e.id = opened.facts.id;
            e.frames = opened.frames;
        }
        // Art folders use the id without its ending: "frost_tower" gives the stem "frost", and its
        // tier 3 set is read from "assets/towers/frost_frames_t3".
        e.art_stem = e.id.ends_with("_tower") ? e.id.substr(0, e.id.size() - 6) : e.id;
        e.matte = e.id == "cannon_tower";
        if (e.matte) {
            // The scene's own frames must already be in the entry, because the tier lookup falls
            // back to them when the turntable picture is missing. The animation is asked for
            // afterwards, as the picture's set has "default" and not "idle".
            e.frames = tower_tier_frames(e, 1, from);
            e.animation = tower_tier_animation(e, 1, from);
        }
        out.push_back(std::move(e));
    }

    for (std::string_view id : MOB_IDS) {
        ChronicleEntry e;
        e.id = std::string(id);
        e.name = capitalised_words(id);
        e.category = "Bestiary";
        e.kind = "mob";
        e.animation = "walk";
        const auto stages = stages_of_kind(id);
        e.stages.assign(stages.begin(), stages.end());
        e.summary = printf_text(
            "First encountered in stage %d. Health, pace and resistance vary by creature. See Field Notes for traits.",
            e.stages.empty() ? 1 : e.stages.front());
        // frames is left unset here, so the set is loaded when portrait_frames is first called for
        // this entry.
        e.portrait_path = fill(MOB_FRAMES, id);
        out.push_back(std::move(e));
    }

    for (std::size_t i = 0; i < boss_catalog::BOSSES.size(); ++i) {
        const boss_catalog::Boss& boss = boss_catalog::BOSSES[i];
        ChronicleEntry e;
        e.id = std::string(boss.id);
        e.name = std::string(boss.name);
        e.category = "Bestiary";
        e.kind = "boss";
        e.animation = "walk";
        e.summary = printf_text("%s zone boss. %s", std::string(boss.zone).c_str(), std::string(boss.hint).c_str());
        e.data = &boss;
        // Each boss closes its zone, so the first stands on the last stage of zone one and the
        // table's order decides the stage.
        e.boss_stage = boss_catalog::STAGES_PER_ZONE * static_cast<int>(i + 1);
        e.portrait_path = fill(BOSS_STILL, boss.id);
        out.push_back(std::move(e));
    }

    // Each tower option added exactly one entry, readable or not, so the towers fill the places
    // from 0 up to this count.
    const std::size_t towers_end = options.size();
    for (const skills::SkillRecord& row : skills::SKILLS()) {
        ChronicleEntry e;
        e.name = row.name;
        e.index_name = row.name + " · " + owner_of(row);
        e.category = "Skills";
        e.kind = "skill";
        e.summary = row.description;
        e.data = &row;
        e.animation = "idle";
        // A null pointer is not the same as an unset value: it says there is no picture, so
        // portrait_frames does not go looking for one.
        e.frames = FramesPtr{};
        for (std::size_t i = 0; i < towers_end; ++i)
            if (out[i].id == row.tower) {
                e.frames = out[i].frames;
                // The animation name and the matte flag belong to the borrowed frames and have to
                // be copied along with them.
                e.animation = out[i].animation;
                e.matte = out[i].matte;
                break;
            }
        out.push_back(std::move(e));
    }

    // The supply picture is loaded once and shared; each item shows its own region of it. Without
    // the picture or a region the item has no portrait.
    const engine::TexturePtr atlas = load_picture(from, std::string(shop::SUPPLY_ART));
    for (const shop::ShopItem& item : shop::SHOP_ITEMS) {
        ChronicleEntry e;
        e.id = std::string(item.id);
        e.name = std::string(item.name);
        e.category = "Supplies";
        e.kind = "item";
        e.animation = "default";
        e.summary = std::string(item.description);
        e.data = &item;
        const shop::SupplyRegion* region = shop::find_supply_region(item.id);
        e.frames = atlas && region ? one_frame_set(atlas, "default", {{region->x, region->y}, {region->w, region->h}})
                                   : FramesPtr{};
        out.push_back(std::move(e));
    }

    // A guide entry carries no id or data. Its name is what guide_page receives to tell the topics
    // apart, so renaming a topic affects more than the index.
    const auto guides = [&out](const auto& topics, std::string_view chapter, std::string_view summary) {
        for (std::string_view topic : topics) {
            ChronicleEntry e;
            e.name = std::string(topic);
            e.category = std::string(chapter);
            e.kind = "guide";
            e.summary = std::string(summary);
            e.frames = FramesPtr{};
            out.push_back(std::move(e));
        }
    };
    guides(FIELDCRAFT_TOPICS, "Fieldcraft", FIELDCRAFT_SUMMARY);
    guides(MAELSTROM_TOPICS, "Maelstrom", MAELSTROM_SUMMARY);
    return out;
}

// Returns the entry's portrait and remembers the outcome, a failure included, so a missing file is
// not looked up at every selection.
FramesPtr portrait_frames(ChronicleEntry& entry, const ChronicleSources& from) {
    if (entry.frames) return *entry.frames;
    FramesPtr found;
    if (!entry.portrait_path.empty()) {
        // A boss is tried as an animated set first; its still picture serves only when that set is
        // missing.
        if (entry.kind == "boss") found = load_frames(from, fill(BOSS_FRAMES, entry.id));
        if (!found) {
            // The path's ending tells a single picture from a frame set. The still is stored under
            // "walk" because that is the animation mob and boss entries ask for.
            if (entry.portrait_path.ends_with(".png")) {
                if (engine::TexturePtr still = load_picture(from, entry.portrait_path))
                    found = one_frame_set(still, "walk");
            } else {
                found = load_frames(from, entry.portrait_path);
            }
        }
    }
    entry.frames = found;
    return found;
}

// Returns the frames for a tier, falling back to the tier below until one is found, and at tier 1
// to the entry's own frames. If tier 4 is missing and tier 3 exists, the tier 3 set is stored
// under both numbers, so the search is not repeated.
FramesPtr tower_tier_frames(ChronicleEntry& entry, int tier, const ChronicleSources& from) {
    if (auto cached = entry.tier_frames.find(tier); cached != entry.tier_frames.end()) return cached->second;
    FramesPtr found;
    if (entry.id == "cannon_tower") {
        const std::string path = tier <= 1 ? std::string(CannonAim::TURNTABLE) + ".png"
                                           : printf_text(CannonAim::TIER_TURNTABLE, tier) + ".png";
        if (engine::TexturePtr atlas = load_picture(from, path)) {
            const double cell = CannonAim::CELL;
            // The turntable has three cells to a row, so the remainder gives the column and the
            // quotient the row: facing 5 would be column 2, row 1, both counted from 0.
            const engine::Rect2 region{{(CANNON_PORTRAIT_FACING % 3) * cell, (CANNON_PORTRAIT_FACING / 3) * cell},
                                       {cell, cell}};
            found = one_frame_set(atlas, "default", region);
        }
    } else if (!entry.art_stem.empty()) {
        const std::string stem(entry.art_stem);
        found = load_frames(from, tier <= 1 ? fill(TOWER_FRAMES, stem)
                                            : printf_text(std::string(TOWER_TIER_FRAMES).c_str(), stem.c_str(), tier));
    }
    if (!found) found = tier > 1 ? tower_tier_frames(entry, tier - 1, from) : entry.frames.value_or(nullptr);
    entry.tier_frames[tier] = found;
    return found;
}

// Must be asked for each tier, since a tier drawn from a frame set may have "idle" while one cut
// from a picture has only "default".
std::string tower_tier_animation(ChronicleEntry& entry, int tier, const ChronicleSources& from) {
    const FramesPtr frames = tower_tier_frames(entry, tier, from);
    return frames && frames->has_animation("idle") ? "idle" : "default";
}

// A stage without facts gives nullopt, which leaves a creature's page empty.
std::optional<StageFacts> stage_data(int stage) {
    if (const StageFacts* facts = stage_facts(stage)) return *facts;
    return std::nullopt;
}

// Chooses the page writer by kind. The parameters are shared by all kinds, and each writer takes
// only those it needs; an unknown kind gives an empty page.
std::string details(const ChronicleEntry& entry, int stage, int wave, int tier, bool skills,
                    const std::optional<StageFacts>& stage_info, const ChronicleSources& from) {
    if (entry.kind == "boss") return boss_page(entry);
    if (entry.kind == "tower") return tower_page(entry, stage, tier, skills, from);
    if (entry.kind == "mob") return mob_page(entry, stage, wave, stage_info, from);
    if (entry.kind == "skill") {
        // Two tests are needed: get_if is null when the entry holds another type, and the stored
        // pointer may itself be null.
        const auto* const* row = std::get_if<const skills::SkillRecord*>(&entry.data);
        if (!row || !*row) return {};
        return (*row)->is_ability() ? ability_page(**row, from) : talent_page(**row, from);
    }
    if (entry.kind == "item") {
        const auto* const* item = std::get_if<const shop::ShopItem*>(&entry.data);
        return item && *item ? item_page(**item, from) : std::string();
    }
    if (entry.kind == "guide") return encyclopedia_guides::guide_page(entry.name, stage, stage_info, from);
    return {};
}

}  // namespace game::encyclopedia_data
