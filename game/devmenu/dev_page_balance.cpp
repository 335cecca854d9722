/*
 * Prints the wave plans that the balance model gives for a level, a number of plots and a starting
 * purse. The three number boxes are the page's only input and are found again by key at each
 * press, and the difficulty comes from the profile service. A press on "Show level" or "Use
 * current stage" builds the text with balance_lines and puts it in the scrolling label, while
 * "Print all levels" sends the same text for each level to the log.
 */
#include "game/devmenu/dev_page_balance.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "engine/ui/scroll_container.h"
#include "game/battle/battle.h"
#include "game/data/balance.h"
#include "game/devmenu/dev_menu.h"
#include "game/services/profile_manager.h"
#include "game/stage/stage_screen.h"

namespace game::dev_balance {

// Each wave's line begins with its own newline, so the result has none at the end. The number is
// padded to two places to line the plans up: "w3 " and "w12" take the same width.
std::string balance_lines(int level, int plots, int gold, const balance::Preset& difficulty) {
    const int waves = balance::waves_in_level(level);
    // The purse counted in basic towers; the same figure goes into the plan of each wave.
    const double start_towers = gold / balance::BASIC_TOWER_COST;
    std::string out = fmt::format("Level {} · {} waves · {} plots · {} gold · dmg x{:.2f}", level, waves, plots, gold,
                                  balance::tower_damage_scale(level));
    for (int wave = 1; wave <= waves; ++wave)
        out += fmt::format("\nw{:<2} {}", wave,
                           balance::describe(balance::wave_plan(level, wave, waves, plots, start_towers, difficulty)));
    return out;
}

}  // namespace game::dev_balance

namespace game {

namespace {

using namespace dev_balance;

// The cast drops any fraction. The fallback is used only when the kit has no box under the key.
int box_int(DevMenu& menu, const char* key, int fallback) {
    engine::SpinBox* box = menu.kit().box(key);
    return box ? static_cast<int>(box->value()) : fallback;
}

// Without a profile service the plans are made for the default difficulty.
const balance::Preset& difficulty(DevMenu& menu) {
    const ProfileManager* profiles = menu.context().profiles.get();
    return profiles ? profiles->preset() : balance::preset_of(balance::DEFAULT_DIFFICULTY);
}

std::string lines_for(DevMenu& menu, int level) {
    // The fallbacks 11 and 150 repeat the starting values of the Plots and Gold boxes below;
    // change them together.
    return balance_lines(level, box_int(menu, PLOTS_BOX, 11), box_int(menu, GOLD_BOX, 150), difficulty(menu));
}

// Sets the box without its change signal; the caller refreshes the output itself once all boxes
// are filled.
void set_box(DevMenu& menu, const char* key, double value) {
    if (engine::SpinBox* box = menu.kit().box(key)) box->set_value_no_signal(value);
}

}  // namespace

void build_balance_page(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.readout(page, "balance_hint").set_text(HINT);
    auto& boxes = kit.grid(page, 2);
    kit.small_label(boxes, "Level");
    kit.spin(boxes, 1, LEVELS, 1, 1, LEVEL_BOX);
    kit.small_label(boxes, "Plots");
    kit.spin(boxes, 1, 40, 1, 11, PLOTS_BOX);
    kit.small_label(boxes, "Gold");
    kit.spin(boxes, 0, 5000, 10, 150, GOLD_BOX);

    // The actions above the output; the grid is filled once the output exists.
    auto& buttons = kit.grid(page, 3);
    auto& scroll = page.add_child<engine::ScrollContainer>("BalanceOutput");
    scroll.set_custom_minimum_size({0, OUTPUT_MIN_HEIGHT});
    scroll.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    scroll.set_horizontal_mode(engine::ScrollMode::Auto);
    auto& output = scroll.add_child<engine::Label>("", "Text");
    // The text is generated, so it must not be looked up as a translation key.
    output.set_auto_translate(engine::AutoTranslate::Disabled);
    output.add_theme_font_size_override("font_size", OUTPUT_SIZE);
    engine::NodeRef<engine::Label> text(output);

    // Copied into two buttons, so it holds the label through a NodeRef and checks that it still
    // exists.
    const auto show = [&menu, text] {
        if (text) text->set_text(lines_for(menu, box_int(menu, LEVEL_BOX, 1)));
    };
    kit.button(buttons, "Show level", show);
    // Without a running battle the boxes keep their values and the plan is still shown. The plot
    // count is the number of children under the placement spots, and stays as it was when the
    // stage has none.
    kit.button(buttons, "Use current stage", [&menu, show] {
        if (StageScreen* level = menu.battle_now()) {
            set_box(menu, LEVEL_BOX, level->level_number());
            if (const engine::Node* spots = level->placement_spots())
                set_box(menu, PLOTS_BOX, static_cast<double>(spots->children().size()));
            set_box(menu, GOLD_BOX, level->battle().settings().starting_gold);
        }
        show();
    });
    kit.button(buttons, "Print all levels", [&menu, text] {
        // Plots, gold and difficulty are the same for all levels here; only the level box is
        // passed over.
        for (int level = 1; level <= LEVELS; ++level) spdlog::info("{}\n", lines_for(menu, level));
        if (text) text->set_text(fmt::format("Printed levels 1..{} to the log.", LEVELS));
    });
}

}  // namespace game
