/*
 * Runs test commands on a live battle and wires them to the buttons and readouts of one menu page.
 * build_towers_page is the entry: it lays out its own sections, then calls build_overcharge and
 * build_abilities. Battle buttons pass a callback through menu.on_battle, which hands it the
 * StageScreen, and the readouts are written by functions given to add_refresher. Building and
 * upgrading share one pattern: add the price, ask the battle to do the work, and spend the price
 * again if it refuses. Loops over towers and free plots walk a vector collected beforehand.
 */
#include "game/devmenu/dev_page_towers.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/option_button.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/ability_rules.h"
#include "game/battle_ui/player_abilities.h"
#include "game/data/skill_table.h"
#include "game/devmenu/dev_battle.h"
#include "game/devmenu/dev_menu.h"
#include "game/services/skill_manager.h"
#include "game/stage/rift_dev_access.h"
#include "game/stage/stage_screen.h"

namespace game::dev_towers {

namespace {

constexpr std::string_view TOWER_SUFFIX = "_tower";
constexpr std::string_view NAME_SUFFIX = " Tower";

// Cuts the suffix only at the end, so "frost_tower" becomes "frost", and a text without it comes
// back unchanged.
std::string strip(std::string text, std::string_view suffix) {
    if (text.size() >= suffix.size() && text.ends_with(suffix)) text.resize(text.size() - suffix.size());
    return text;
}

// A plot is free when it is visible and no lasting tower stands on it. A tower queued for deletion
// may still be listed in tower_plots, but it does not hold its plot here.
std::vector<TowerPlot*> free_plots(const Battle& battle) {
    std::set<const TowerPlot*> taken;
    for (const auto& [tower, plot] : battle.tower_plots())
        if (tower && !tower->is_queued_for_deletion()) taken.insert(plot);
    std::vector<TowerPlot*> out;
    for (const auto& ref : battle.plot_nodes())
        if (TowerPlot* plot = ref.get(); plot && plot->visible() && !taken.contains(plot)) out.push_back(plot);
    return out;
}

// The battle's own towers, not being removed.
std::vector<BasicTower*> standing(const Battle& battle) {
    // The pointers are copied out because callers such as clear change the field while they loop,
    // and must not be walking the battle's own container then.
    std::vector<BasicTower*> out;
    for (const auto& [tower, plot] : battle.tower_plots())
        if (tower && !tower->is_queued_for_deletion()) out.push_back(tower);
    return out;
}

}  // namespace

std::string summary(StageScreen* level) {
    if (!level) return "Not in a stage. Open one from the Nav page.";
    std::map<std::string, int> groups;
    // Id and rank form one key: two "basic_tower" at level 3 and one "frost_tower" at level 1 give
    // "basic3 x2, frost1 x1". The map sorts the keys, so the order stays the same from one refresh
    // to the next.
    for (BasicTower* tower : dev_battle::towers(level))
        ++groups[strip(tower->tower_id, TOWER_SUFFIX) + std::to_string(tower->upgrade_level)];
    std::string line;
    for (const auto& [key, count] : groups) line += fmt::format("{}{} x{}", line.empty() ? "" : ", ", key, count);
    if (line.empty()) line = "no towers";
    return line + fmt::format(" · {} free plot(s)", free_plots(level->battle()).size());
}

std::string fill_caption(StageScreen* level, int option) {
    if (level) {
        const auto& options = level->battle().tower_options();
        if (option >= 0 && option < static_cast<int>(options.size()))
            return strip(options[static_cast<std::size_t>(option)].name, NAME_SUFFIX);
    }
    // Reached without a battle or with an option number it does not have. Captions count from one,
    // so option 2 reads "Tower 3".
    return fmt::format("Tower {}", option + 1);
}

int fill(StageScreen& level, int option) {
    Battle& battle = level.battle();
    const auto& options = battle.tower_options();
    if (option < 0 || option >= static_cast<int>(options.size())) return 0;
    // One price serves every plot in this run. With 100 gold and a cost of 70, the purse goes to
    // 170 and a build that takes 70 leaves 100.
    const int cost = options[static_cast<std::size_t>(option)].cost;
    int built = 0;
    for (TowerPlot* plot : free_plots(battle)) {
        // The price goes in first and the build takes it: the purse stays where it was.
        battle.add_gold(cost);
        if (battle.build_tower(plot, option) == BuildResult::Built) {
            ++built;
        } else {
            // After a refusal the price added above is taken out again. The loop ends here, so
            // later plots are not tried and the count covers only what was built.
            battle.spend_gold(cost);
            break;
        }
    }
    return built;
}

int upgrade_all(StageScreen& level, bool to_the_cap) {
    Battle& battle = level.battle();
    int ranks = 0;
    for (BasicTower* tower : standing(battle)) {
        // The body runs once for a single rank and repeats when to_the_cap is set. The breaks
        // leave only this inner loop, so one tower's refusal does not keep the next towers from
        // their ranks.
        do {
            if (!tower->can_upgrade()) break;
            // Read again before each rank, as the price may change with the rank. The same figure
            // is added and, on refusal, spent.
            const int cost = tower->upgrade_cost();
            battle.add_gold(cost);
            if (!battle.upgrade(*tower)) {
                battle.spend_gold(cost);
                break;
            }
            ++ranks;
        } while (to_the_cap);
    }
    return ranks;
}

int clear(StageScreen& level) {
    Battle& battle = level.battle();
    int cleared = 0;
    for (BasicTower* tower : standing(battle)) {
        // A sale pays back; the refund is taken straight out again.
        const int before = battle.gold();
        if (!battle.sell(*tower)) continue;
        // The refund is measured rather than worked out: 100 gold before and 140 after means 40 is
        // spent, which returns the purse to 100.
        battle.spend_gold(battle.gold() - before);
        ++cleared;
    }
    return cleared;
}

void set_targeting(StageScreen& level, int mode) {
    // The range is checked before the cast to TargetMode. With five captions, modes 0 to 4 pass,
    // while -1 or 5 changes nothing.
    if (mode < 0 || mode >= static_cast<int>(TARGET_CAPTIONS.size())) return;
    for (BasicTower* tower : dev_battle::towers(&level)) tower->set_target_mode(static_cast<TargetMode>(mode));
}

int overcharge_all(StageScreen& level) {
    int started = 0;
    // Towers that cannot overcharge now are passed over and not counted, so the result can be
    // lower than the number standing.
    for (BasicTower* tower : standing(level.battle()))
        if (tower->can_overcharge()) {
            tower->start_overcharge();
            ++started;
        }
    return started;
}

void set_auto_all(StageScreen& level, bool on) {
    // Sets the flag without asking can_overcharge, so it also reaches towers that could not start
    // one at this moment.
    for (BasicTower* tower : standing(level.battle())) tower->auto_overcharge = on;
}

namespace {

// "Rallying Cry" gives "Rallying". Without a space, find returns npos and substr keeps the whole
// name.
std::string first_word(const std::string& name) { return name.substr(0, name.find(' ')); }

// The player's abilities are stored in the skill table as if "player" were a tower. The order of
// these rows sets the order of the readout and decides which ones learn_and_equip seats.
std::vector<const skills::SkillRecord*> ability_rows(const SkillManager& skills) {
    return skills.skills_for_tower("player");
}

}  // namespace

std::string abilities_line(const SkillManager* skills, StageScreen* level) {
    if (!skills) return "No training loaded";
    std::string line;
    for (const skills::SkillRecord* row : ability_rows(*skills)) {
        const auto& seated = skills->equipped_abilities;
        const bool equipped = std::find(seated.begin(), seated.end(), row->id) != seated.end();
        line += fmt::format("{}{}{} r{}", line.empty() ? "" : ", ", equipped ? "*" : "", first_word(row->name),
                            skills->get_rank(row->id));
    }
    line += " (* = equipped)";
    if (!level) return line;
    std::string cooling;
    for (const auto& [id, left] : level->battle().abilities().cooldowns) {
        // Entries at zero stay in the ledger after clear_cooldowns, so finished ones are filtered
        // out here rather than expected to be absent.
        if (left <= 0.0) continue;
        const skills::SkillRecord& row = skills->get_skill(id);
        // Seconds are rounded up: 11.2 left reads "12s" and 0.3 reads "1s", so a running cooldown
        // is not shown as 0s. A record without a name falls back to its id.
        cooling += fmt::format("{}{} {}s", cooling.empty() ? "" : ", ", first_word(row.name.empty() ? id : row.name),
                               static_cast<int>(std::ceil(left)));
    }
    return line + "\n" + (cooling.empty() ? std::string("all ready") : "cooling: " + cooling);
}

void learn_and_equip(SkillManager& skills, StageScreen* level) {
    std::vector<std::string> ids;
    for (const skills::SkillRecord* row : ability_rows(skills)) {
        ids.push_back(row->id);
        // operator[] adds a missing rank as 0, and the max then lifts it to 1. A rank of 3 stays
        // 3, so nothing already learned is lowered.
        int& rank = skills.ranks[row->id];
        rank = std::max(rank, 1);
    }
    // The min keeps the end iterator inside ids when there are fewer abilities than seats. The
    // previous loadout is replaced, not extended.
    skills.equipped_abilities.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                                    ids.size(), SkillManager::MAX_EQUIPPED)));
    skills.save_game();
    skills.skills_changed.emit();
    battle_ui::PlayerAbilities* caster = level ? level->player_abilities() : nullptr;
    if (!caster) return;
    // The caster keeps a loadout and ranks of its own, so a battle already running is updated
    // separately from the stored skills. It takes the full id list, without the MAX_EQUIPPED limit
    // used above.
    caster->loadout = ids;
    for (const std::string& id : ids) {
        int& rank = caster->ranks[id];
        rank = std::max(rank, 1);
        level->battle().abilities().cooldowns[id] = 0.0;
    }
}

void forget_abilities(SkillManager& skills) {
    // Only the player rows lose their ranks; other skills keep theirs. Erasing the entry, rather
    // than writing 0, leaves no trace of it in the map. A running battle's caster is not touched
    // here.
    for (const skills::SkillRecord* row : ability_rows(skills)) skills.ranks.erase(row->id);
    skills.equipped_abilities.clear();
    skills.save_game();
    skills.skills_changed.emit();
}

void clear_cooldowns(StageScreen& level) {
    AbilityLedger& ledger = level.battle().abilities();
    // The binding is by reference, so the zero lands in the ledger itself; a copy would leave the
    // cooldowns running.
    for (auto& [id, left] : ledger.cooldowns) left = 0.0;
    ledger.shield_used = false;
}

bool cast_on_road(DevMenu& menu, StageScreen& level, const std::string& id) {
    battle_ui::PlayerAbilities* caster = level.player_abilities();
    if (!caster) return false;
    // The default target, kept for the other abilities and also when there is no enemy or tower to
    // aim at.
    engine::Vec2 at = menu.map_point();
    std::string where = "the road";
    if (id == abilities::MARKED_PREY) {
        const std::vector<BasicEnemy*> enemies = dev_battle::enemies(&level);
        if (!enemies.empty()) {
            at = enemies.front()->global_position();
            where = "the first enemy";
        }
    } else if (id == abilities::RALLYING_CRY) {
        const std::vector<BasicTower*> towers = dev_battle::towers(&level);
        if (!towers.empty()) {
            at = towers.front()->global_position();
            where = "the first tower";
        }
    }
    // The caster still decides whether the cast happens. The target's description is logged only
    // on success; otherwise the log says "refused".
    const bool cast = caster->cast(id, at);
    spdlog::info("DevMenu: cast {} -> {}", id, cast ? where : "refused");
    return cast;
}

}  // namespace game::dev_towers

namespace game {

namespace {

void build_overcharge(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Overcharge (Maelstrom towers only)");
    auto& grid = kit.grid(page, 3);
    kit.button(grid, "Overcharge all", menu.on_battle([](StageScreen& l) { dev_towers::overcharge_all(l); }), true);
    kit.button(grid, "AUTO on all", menu.on_battle([](StageScreen& l) { dev_towers::set_auto_all(l, true); }), true);
    kit.button(grid, "AUTO off", menu.on_battle([](StageScreen& l) { dev_towers::set_auto_all(l, false); }), true);
    // Gives null unless the battle is endless and its screen also implements RiftDevAccess, so in
    // an ordinary stage the three buttons below do nothing. The callbacks capture it by value
    // because they run after this function has returned.
    const auto descent = [](StageScreen& l) { return l.endless_battle() ? dynamic_cast<RiftDevAccess*>(&l) : nullptr; };
    kit.button(grid, "Surge ready", menu.on_battle([descent](StageScreen& l) {
        if (RiftDevAccess* run = descent(l)) spdlog::info("DevMenu: surged {} towers", run->dev_surge_ready());
    }),
               true);
    kit.button(grid, "Group AUTO", menu.on_battle([descent](StageScreen& l) {
        if (RiftDevAccess* run = descent(l)) run->dev_group_auto();
    }),
               true);
    kit.button(grid, "Roster panel", menu.on_battle([descent](StageScreen& l) {
        if (RiftDevAccess* run = descent(l)) run->dev_flip_roster();
    }),
               true);
}

void build_abilities(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Player abilities");
    kit.readout(page, "abilities");
    // The refresher holds a reference to the menu and asks for the skills and the battle anew each
    // time, so it follows a change of either.
    menu.add_refresher([&menu] {
        menu.kit().write("abilities", dev_towers::abilities_line(menu.context().skills.get(), menu.battle_now()));
    });
    auto& grid = kit.grid(page, 3);
    // Not wrapped in on_battle, because learning also works outside a stage: battle_now may then
    // be null, and only the stored skills change.
    kit.button(grid, "Learn + equip 3", [&menu] {
        if (SkillManager* skills = menu.context().skills.get()) dev_towers::learn_and_equip(*skills, menu.battle_now());
        menu.refresh_readouts();
    });
    kit.button(grid, "Clear cooldowns", menu.on_battle(dev_towers::clear_cooldowns), true);
    kit.button(grid, "Forget ranks", [&menu] {
        if (SkillManager* skills = menu.context().skills.get()) dev_towers::forget_abilities(*skills);
        menu.refresh_readouts();
    });
    kit.section(page, "Cast on the middle of the road");
    auto& casts = kit.grid(page, 3);
    for (std::string_view id : {abilities::RALLYING_CRY, abilities::VINE_SNARE, abilities::MARKED_PREY,
                                abilities::BANANA_BARRAGE, abilities::LAST_STAND}) {
        const SkillManager* skills = menu.context().skills.get();
        // The caption is chosen once, while the page is built; without skills or a name it is the
        // raw id.
        const std::string name =
            skills && !skills->get_skill(id).name.empty() ? skills->get_skill(id).name : std::string(id);
        // Each callback owns its id as a std::string, the type cast_on_road takes.
        kit.button(casts, name, menu.on_battle([&menu, id = std::string(id)](StageScreen& l) {
            dev_towers::cast_on_road(menu, l, id);
        }),
                   true);
    }
}

}  // namespace

void build_towers_page(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.readout(page, "towers");
    menu.add_refresher([&menu] { menu.kit().write("towers", dev_towers::summary(menu.battle_now())); });

    kit.section(page, "Fill every free plot (no cost)");
    auto& fills = kit.grid(page, dev_towers::FILL_BUTTONS);
    // References instead of raw pointers: the listener below outlives this function and checks
    // each button before using it.
    std::vector<engine::NodeRef<engine::Button>> fill_buttons;
    for (int option = 0; option < dev_towers::FILL_BUTTONS; ++option) {
        auto& b = kit.button(fills, dev_towers::fill_caption(nullptr, option),
                             menu.on_battle([option](StageScreen& l) { dev_towers::fill(l, option); }), true);
        fill_buttons.emplace_back(b);
    }
    // Renames the buttons from the hooked level's own options, or back to "Tower 1" and so on when
    // the level is null. The tooltip repeats the caption.
    menu.add_hook_listener([fill_buttons](StageScreen* level) {
        for (int option = 0; option < static_cast<int>(fill_buttons.size()); ++option)
            if (engine::Button* b = fill_buttons[static_cast<std::size_t>(option)].get()) {
                b->set_text(dev_towers::fill_caption(level, option));
                b->set_tooltip_text(b->text());
            }
    });
    auto& ranks = kit.grid(page, 3);
    kit.button(ranks, "Upgrade all +1", menu.on_battle([](StageScreen& l) { dev_towers::upgrade_all(l, false); }),
               true);
    kit.button(ranks, "Max every tower", menu.on_battle([](StageScreen& l) { dev_towers::upgrade_all(l, true); }),
               true);
    kit.button(ranks, "Clear all towers", menu.on_battle([](StageScreen& l) { dev_towers::clear(l); }), true);

    kit.section(page, "Targeting");
    auto& targeting = kit.row(page);
    engine::OptionButton& modes = kit.option(targeting);
    // Items are added in caption order, so the selected index is the mode number given to
    // set_targeting. Reordering the captions alone would set the wrong modes.
    for (const std::string& caption : dev_towers::TARGET_CAPTIONS) modes.add_item(caption);
    modes.select(0);
    engine::NodeRef<engine::OptionButton> list(modes);
    kit.button(targeting, "Set on all", menu.on_battle([list](StageScreen& l) {
        if (list) dev_towers::set_targeting(l, list->selected());
    }),
               true);
    build_overcharge(menu, page);
    build_abilities(menu, page);
}

}  // namespace game
