#include "game/devmenu/dev_page_towers.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <string_view>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/option_button.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/tower_plot.h"
#include "game/devmenu/dev_battle.h"
#include "game/devmenu/dev_menu.h"
#include "game/stage/stage_screen.h"

namespace game::dev_towers {

namespace {

constexpr std::string_view TOWER_SUFFIX = "_tower";
constexpr std::string_view NAME_SUFFIX = " Tower";

std::string strip(std::string text, std::string_view suffix) {
    if (text.size() >= suffix.size() && text.ends_with(suffix)) text.resize(text.size() - suffix.size());
    return text;
}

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
    std::vector<BasicTower*> out;
    for (const auto& [tower, plot] : battle.tower_plots())
        if (tower && !tower->is_queued_for_deletion()) out.push_back(tower);
    return out;
}

}  // namespace

std::string summary(StageScreen* level) {
    if (!level) return "Not in a stage. Open one from the Nav page.";
    std::map<std::string, int> groups;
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
    return fmt::format("Tower {}", option + 1);
}

int fill(StageScreen& level, int option) {
    Battle& battle = level.battle();
    const auto& options = battle.tower_options();
    if (option < 0 || option >= static_cast<int>(options.size())) return 0;
    const int cost = options[static_cast<std::size_t>(option)].cost;
    int built = 0;
    for (TowerPlot* plot : free_plots(battle)) {
        // The price goes in first and the build takes it: the purse stays where it was.
        battle.add_gold(cost);
        if (battle.build_tower(plot, option) == BuildResult::Built) {
            ++built;
        } else {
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
        do {
            if (!tower->can_upgrade()) break;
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
        battle.spend_gold(battle.gold() - before);
        ++cleared;
    }
    return cleared;
}

void set_targeting(StageScreen& level, int mode) {
    if (mode < 0 || mode >= static_cast<int>(TARGET_CAPTIONS.size())) return;
    for (BasicTower* tower : dev_battle::towers(&level)) tower->set_target_mode(static_cast<TargetMode>(mode));
}

}  // namespace game::dev_towers

namespace game {

void build_towers_page(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.readout(page, "towers");
    menu.add_refresher([&menu] { menu.kit().write("towers", dev_towers::summary(menu.battle_now())); });

    kit.section(page, "Fill every free plot (no cost)");
    auto& fills = kit.grid(page, dev_towers::FILL_BUTTONS);
    std::vector<engine::NodeRef<engine::Button>> fill_buttons;
    for (int option = 0; option < dev_towers::FILL_BUTTONS; ++option) {
        auto& b = kit.button(fills, dev_towers::fill_caption(nullptr, option),
                             menu.on_battle([option](StageScreen& l) { dev_towers::fill(l, option); }), true);
        fill_buttons.emplace_back(b);
    }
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
    for (const std::string& caption : dev_towers::TARGET_CAPTIONS) modes.add_item(caption);
    modes.select(0);
    engine::NodeRef<engine::OptionButton> list(modes);
    kit.button(targeting, "Set on all", menu.on_battle([list](StageScreen& l) {
        if (list) dev_towers::set_targeting(l, list->selected());
    }),
               true);
}

}  // namespace game
