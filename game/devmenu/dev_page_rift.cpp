/*
 * Builds the menu page for the endless descent and holds the functions behind its controls.
 * build_rift_page lays the sections out once; after that, control comes in through button presses.
 * A press on the running descent goes through on_descent, which looks up RiftDevAccess anew, while
 * a press on the saved records goes through on_records, which edits LevelManager and then
 * refreshes the readouts. The readouts keep no state of their own: refreshers rebuild their text
 * from the level manager, menu.rift_tools and the current battle. The tools in rift_tools can be
 * unset, so they are tested where they are used.
 */
#include "game/devmenu/dev_page_rift.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <random>

#include "engine/core/random.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "game/battle/battle.h"
#include "game/data/rift_boon_data.h"
#include "game/data/rift_mutation_data.h"
#include "game/data/rift_tide.h"
#include "game/data/rift_tide_calendar.h"
#include "game/data/run_modifiers.h"
#include "game/devmenu/dev_menu.h"
#include "game/devmenu/dev_page_saves.h"
#include "game/services/level_manager.h"
#include "game/stage/rift_dev_access.h"
#include "game/stage/stage_screen.h"

namespace game::dev_rift {

namespace {

// The separator depends on whether anything has been written yet, so {"a", "b"} gives "a, b" and
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

// An empty title stands for no tide, so a number without a title still gives readable text.
std::string tide_name(int number) {
    const std::string title = rift_tide::title(number);
    return title.empty() ? "no Tide" : title;
}

// Counts the tides with a mark above 0; an entry holding wave 0 is in the map but is not a
// tidemark.
int tidemarks(const LevelManager& levels) {
    return static_cast<int>(std::count_if(levels.rift_tide_best.begin(), levels.rift_tide_best.end(),
                                          [](const auto& mark) { return mark.second > 0; }));
}

}  // namespace

// Two tests in order: the battle must be endless, and the screen must also implement
// RiftDevAccess. The cast gives null if it does not, so callers need just one null check for no
// battle, a campaign battle and a screen without the interface.
RiftDevAccess* descent(StageScreen* level) {
    return level && level->endless_battle() ? dynamic_cast<RiftDevAccess*>(level) : nullptr;
}

// Builds the text from the outside in: records first, then the tide of the next descent, then the
// running descent. Each part is added only if its source exists, so the line works from the main
// menu as well as in a battle.
std::string summary(const LevelManager* levels, const RiftDevTools& tools, StageScreen* level) {
    std::string text;
    if (levels) {
        const std::string state = levels->is_rift_unlocked()
                                      ? std::string("unlocked")
                                      : fmt::format("locked (clear stage {})", LevelManager::FINAL_LEVEL);
        text = fmt::format("The Maelstrom is {} · best wave {}", state, levels->rift_best_wave);
    } else {
        text = "No progress loaded";
    }
    if (tools.tides) {
        // A forced value of 0 means no Tide and still counts as forced; only a negative value
        // follows the calendar. That is why the test below is >= 0 and not > 0.
        const int forced = tools.tides->forced();
        text += fmt::format("\nnext descent: {}{} · tidemarks {}", tide_name(tools.tides->current_number()),
                            forced >= 0 ? "  (forced)" : "", levels ? tidemarks(*levels) : 0);
    }
    RiftDevAccess* run = descent(level);
    // Past this point level is not null, because descent returns a run only for a screen it was
    // given. The battle is read below without another check on the strength of that.
    if (!run) return text + "\nNot in the rift: these buttons do nothing elsewhere.";
    const std::string title = run->dev_tide_title();
    text += fmt::format("\nthis descent: {}{}", title.empty() ? "no Tide" : title,
                        run->dev_relic_due() ? "  · relic due" : "");
    const Battle& battle = level->battle();
    // The modifiers can be null, in which case the boon count is shown as 0.
    const RunModifiers* mods = battle.run_mods();
    text += fmt::format("\nwave {} · shards {} · boons {}", battle.state().wave_index, battle.gold(),
                        mods ? mods->boons_taken().size() : 0);
    const std::vector<std::string> mutations = run->dev_mutation_names();
    if (!mutations.empty()) text += " · mutations: " + joined(mutations);
    return text;
}

// The path callback decides whether the tools are there at all. The other two are optional: if
// unset, they read as "empty" and "off".
std::string saved_line(const RiftDevTools& tools) {
    const SavedDescentTools& saved = tools.saved;
    if (!saved.path) return "The saved descent is not reachable in this build.";
    return fmt::format("{}: {} · saving {}", saved.path(),
                       saved.waiting && saved.waiting() ? "a descent is waiting" : "empty",
                       saved.saving_on && saved.saving_on() ? "on" : "off");
}

// The position in this list is the value: "Set" forces the index minus 1. The calendar is item 0
// (-1), no Tide is item 1 (0), and the first tide row is item 2, which forces 1. An entry added in
// front, or rows out of tide number order, would make the list force the wrong tide.
std::vector<std::string> tide_items() {
    std::vector<std::string> items{"Follow the calendar", "No Tide"};
    for (const rift_tide::TideRow& row : rift_tide::TIDES()) items.push_back(fmt::format("{} ({})", row.name, row.id));
    return items;
}

// The inverse of the "Set" button's index minus 1: forced 3 selects item 4, forced 0 selects item
// 1, and a negative value selects item 0.
int tide_item_for(int forced) { return forced >= 0 ? forced + 1 : 0; }

// The three cases follow the sign of the forced value. The calendar's own number appears only when
// nothing is forced, since a forced tide overrides it.
std::string tide_set_line(int forced, int calendar_number) {
    const std::string what = forced < 0    ? fmt::format("calendar ({})", calendar_number)
                             : forced == 0 ? std::string("no Tide")
                                           : tide_name(forced);
    return fmt::format("DevMenu: Tide for the next descent: {}", what);
}

// "(clear)" takes index 0, so each mutation sits one place after its row in MUTATIONS; the "Apply"
// button subtracts that 1 again.
std::vector<std::string> mutation_items() {
    std::vector<std::string> items{"(clear)"};
    for (const rift_mutation_data::Mutation& m : rift_mutation_data::MUTATIONS())
        items.push_back(fmt::format("{} ({})", m.name, m.id));
    return items;
}

// Keeps the order of BOONS with no extra entry, because "Grant" uses the selected index directly
// as the row in BOONS. Sorting or filtering here would grant a different boon from the one shown.
std::vector<std::string> boon_items() {
    std::vector<std::string> items;
    for (const Boon& boon : rift_boon_data::BOONS()) items.push_back(boon.name + (boon.cursed ? "  (cursed)" : ""));
    return items;
}

// Only moves the stage across the border, never further than needed. Unlocking turns 30 into 51
// and leaves 60 alone; locking turns 51 into 50 and leaves 30 alone. Unlocking from 30 and then
// locking therefore ends at 50, not back at 30.
void set_unlocked(LevelManager& levels, bool unlocked) {
    levels.highest_unlocked_level = unlocked ? std::max(levels.highest_unlocked_level, UNLOCKED_STAGE)
                                             : std::min(levels.highest_unlocked_level, LOCKED_STAGE);
    levels.save_game();
}

// Overwrites the sampled tides even where the stored mark is deeper: a 60 under key "1" becomes
// 23. Marks under other keys stay as they are.
void carve_sample_tidemarks(LevelManager& levels) {
    for (const auto& [tide, wave] : SAMPLE_TIDEMARKS) levels.rift_tide_best[tide] = wave;
    levels.save_game();
}

void clear_tidemarks(LevelManager& levels) {
    levels.rift_tide_best.clear();
    levels.save_game();
}

// Sets the record outright, so it can also lower it; a negative wave is stored as 0.
void set_best_wave(LevelManager& levels, int wave) {
    levels.rift_best_wave = std::max(0, wave);
    levels.save_game();
}

// Waves below 1 are raised to 1 before the descent sees them. The descent itself decides whether
// the jump is possible, and its refusal comes back as false, the same as having no descent.
bool jump_to_wave(StageScreen& level, int wave) {
    RiftDevAccess* run = descent(&level);
    return run && run->dev_jump_to_wave(std::max(1, wave));
}

// Does its own descent check, which lets the "Random" button use the plain battle wrapper. The
// roll takes the modifiers of the running battle and the result goes through dev_grant_boon, the
// same call as a boon picked from the list.
bool grant_random_boon(StageScreen& level) {
    RiftDevAccess* run = descent(&level);
    if (!run) return false;
    // Seeded for this one press, so the draw takes no numbers from any other generator.
    engine::Random gen(std::random_device{}());
    const Battle& battle = level.battle();
    // The wave is raised to at least 1, so a press before the first wave, with an index of 0,
    // rolls as if for wave 1.
    const std::vector<const Boon*> drawn =
        rift_boon_data::roll(battle.run_mods(), std::max(1, battle.state().wave_index), gen, 1, {});
    // Both an empty draw and a null entry end here, before front() is dereferenced.
    if (drawn.empty() || !drawn.front()) return false;
    run->dev_grant_boon(*drawn.front());
    spdlog::info("DevMenu: granted boon {}", drawn.front()->id);
    return true;
}

}  // namespace game::dev_rift

namespace game {

namespace {

using dev_rift::descent;

// A press that acts on the running descent; nothing in a campaign battle or without one.
std::function<void()> on_descent(DevMenu& menu, std::function<void(StageScreen&, RiftDevAccess&)> act) {
    // The descent is looked up at press time and not when the page is built, since the page
    // outlives single battles. The action receives both the screen and the interface, as some
    // buttons need the battle and others the descent's own calls.
    return menu.on_battle([act = std::move(act)](StageScreen& level) {
        if (RiftDevAccess* run = descent(&level)) act(level, *run);
    });
}

// A press that edits the records, then refreshes.
std::function<void()> on_records(DevMenu& menu, std::function<void(LevelManager&)> act) {
    // The menu is captured by reference and must outlive the button. Without a level manager the
    // action is skipped, but the readouts are still refreshed.
    return [&menu, act = std::move(act)] {
        if (LevelManager* levels = menu.context().levels.get()) act(*levels);
        menu.refresh_readouts();
    };
}

void build_run(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Run");
    auto& grid = kit.grid(page, 3);
    kit.button(grid, fmt::format("+{} shards", dev_rift::SHARD_GRANT),
               on_descent(menu, [](StageScreen& l, RiftDevAccess&) { l.battle().add_gold(dev_rift::SHARD_GRANT); }),
               true);
    kit.button(grid, "Offer boons now",
               on_descent(menu, [](StageScreen&, RiftDevAccess& run) { run.dev_offer_boons(); }), true);
    kit.button(grid, "Boon ledger",
               on_descent(menu,
                          [&menu](StageScreen&, RiftDevAccess& run) {
                              // The menu panel is hidden first so that it does not cover the
                              // ledger. toggle() would open a closed panel, hence the check for
                              // visibility.
                              if (menu.panel_visible()) menu.toggle();
                              run.dev_open_ledger();
                          }),
               true);
    kit.button(grid, "Spawn cache",
               on_descent(menu,
                          [](StageScreen&, RiftDevAccess& run) {
                              if (!run.dev_spawn_cache({dev_rift::CACHE_X, dev_rift::CACHE_Y}))
                                  spdlog::info("DevMenu: this descent has no shard caches");
                          }),
               true);
    kit.button(grid, "Spawn wisp",
               on_descent(menu,
                          [](StageScreen&, RiftDevAccess& run) {
                              if (!run.dev_spawn_wisp()) spdlog::info("DevMenu: this descent has no wisps");
                          }),
               true);
    kit.button(grid, fmt::format("Grant {} lives", dev_rift::LIFE_GRANT),
               on_descent(menu,
                          [](StageScreen& l, RiftDevAccess&) {
                              // Lives are written straight into the battle state, so the screen is
                              // asked to show them afterwards; without that call the display could
                              // keep the old number.
                              l.battle().edit_state().lives += dev_rift::LIFE_GRANT;
                              l.show_lives();
                          }),
               true);

    auto& wave = kit.row(page);
    kit.small_label(wave, "Wave");
    kit.spin(wave, 1, 999, 1, 24, dev_rift::WAVE_BOX);
    kit.button(wave, "Jump (in a break)",
               on_descent(menu,
                          [&menu](StageScreen& l, RiftDevAccess&) {
                              // The box is found by its key at press time, so a value put there
                              // from elsewhere in the menu is used too. If it is missing, the jump
                              // asks for wave 1.
                              engine::SpinBox* box = menu.kit().box(dev_rift::WAVE_BOX);
                              dev_rift::jump_to_wave(l, box ? static_cast<int>(box->value()) : 1);
                          }),
               true);
}

void build_mutation(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Mutation");
    auto& row = kit.row(page);
    engine::OptionButton& list = kit.option(row, dev_rift::LIST_WIDTH);
    for (const std::string& item : dev_rift::mutation_items()) list.add_item(item);
    list.select(0);
    engine::NodeRef<engine::OptionButton> chosen(list);
    kit.button(row, "Apply",
               on_descent(menu,
                          [chosen](StageScreen&, RiftDevAccess& run) {
                              if (!chosen) return;
                              // Undoes the shift made by "(clear)": item 0 gives -1, which fails
                              // the range test and passes an empty id to clear the mutation. Item
                              // 3 gives index 2, the third row.
                              const int index = chosen->selected() - 1;
                              const auto& rows = rift_mutation_data::MUTATIONS();
                              run.dev_set_mutation(index >= 0 && index < static_cast<int>(rows.size())
                                                       ? rows[static_cast<std::size_t>(index)].id
                                                       : std::string());
                          }),
               true);
}

void build_tide(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Tide (read by the NEXT new descent; a saved one keeps its own)");
    auto& row = kit.row(page);
    engine::OptionButton& list = kit.option(row, dev_rift::LIST_WIDTH);
    for (const std::string& item : dev_rift::tide_items()) list.add_item(item);
    rift_tide::Calendar* tides = menu.rift_tools.tides;
    // Shows the forced tide as it stands when the page is built; without a calendar, -1 selects
    // "Follow the calendar". The selection is not updated by later refreshes.
    list.select(dev_rift::tide_item_for(tides ? tides->forced() : -1));
    engine::NodeRef<engine::OptionButton> chosen(list);
    kit.button(row, "Set", [&menu, chosen] {
        // Read again at each press, because the calendar may be set or replaced after the page is
        // built.
        rift_tide::Calendar* calendar = menu.rift_tools.tides;
        if (!chosen || !calendar) return;
        calendar->set_forced(chosen->selected() - 1);
        // Logs the value read back from the calendar, not the selected one, so the line shows what
        // is really in force.
        spdlog::info("{}", dev_rift::tide_set_line(calendar->forced(), calendar->calendar_number()));
        menu.refresh_readouts();
    });
    auto& grid = kit.grid(page, 3);
    kit.button(
        grid, "Relic offer now",
        on_descent(menu,
                   [](StageScreen&, RiftDevAccess& run) {
                       if (!run.dev_offer_relic())
                           spdlog::info("DevMenu: no Relic to offer (no Tide on this descent, or it is already held)");
                   }),
        true);
    kit.button(grid, "Carve sample Tidemarks", on_records(menu, dev_rift::carve_sample_tidemarks));
    kit.button(grid, "Clear Tidemarks", on_records(menu, dev_rift::clear_tidemarks));
}

void build_boons(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Boons (granted free, exactly as the picker applies them)");
    auto& row = kit.row(page);
    engine::OptionButton& list = kit.option(row, dev_rift::LIST_WIDTH);
    for (const std::string& item : dev_rift::boon_items()) list.add_item(item);
    list.select(0);
    engine::NodeRef<engine::OptionButton> chosen(list);
    kit.button(
        row, "Grant",
        on_descent(menu,
                   [chosen](StageScreen&, RiftDevAccess& run) {
                       const auto& boons = rift_boon_data::BOONS();
                       // The upper bound also covers an empty boon table, where the initial
                       // selection of 0 is already out of range.
                       if (!chosen || chosen->selected() < 0 || chosen->selected() >= static_cast<int>(boons.size()))
                           return;
                       const Boon& boon = boons[static_cast<std::size_t>(chosen->selected())];
                       run.dev_grant_boon(boon);
                       spdlog::info("DevMenu: granted boon {}", boon.id);
                   }),
        true);
    kit.button(row, "Random", menu.on_battle([](StageScreen& l) { dev_rift::grant_random_boon(l); }), true);
}

void build_saved(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Saved descent (rift_run.json)");
    kit.readout(page, "rift_save");
    // Passes menu.rift_tools at each refresh instead of a copy, so tools set after the page was
    // built show up here.
    menu.add_refresher([&menu] { menu.kit().write("rift_save", dev_rift::saved_line(menu.rift_tools)); });
    auto& grid = kit.grid(page, 3);
    kit.button(grid, "Save run now",
               on_descent(menu,
                          [](StageScreen&, RiftDevAccess& run) {
                              if (!run.dev_save_now()) spdlog::info("DevMenu: the descent refused to save now");
                          }),
               true);
    kit.button(grid, "Delete save", [&menu] {
        // A missing erase callback makes the press a plain refresh; otherwise the refresh after it
        // shows the new state of the file.
        if (menu.rift_tools.saved.erase) menu.rift_tools.saved.erase();
        menu.refresh_readouts();
    });
    kit.button(grid, "Print save", [&menu] {
        // The run's id and seeds are cut as the Saves page cuts every long token it prints.
        if (menu.rift_tools.saved.print)
            spdlog::info("DevMenu: {}", dev_saves::mask_secrets(menu.rift_tools.saved.print()));
    });
}

void build_records(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Unlocking");
    auto& unlock = kit.grid(page, 2);
    kit.button(unlock, "Unlock the Maelstrom",
               on_records(menu, [](LevelManager& l) { dev_rift::set_unlocked(l, true); }));
    kit.button(unlock, "Lock it again", on_records(menu, [](LevelManager& l) { dev_rift::set_unlocked(l, false); }));
    kit.section(page, "Best wave");
    auto& best = kit.row(page);
    kit.spin(best, 0, 999, 1, 0, dev_rift::BEST_WAVE_BOX);
    kit.button(best, "Set record", on_records(menu, [&menu](LevelManager& l) {
                   engine::SpinBox* box = menu.kit().box(dev_rift::BEST_WAVE_BOX);
                   // A missing box counts as 0, which would clear the record.
                   dev_rift::set_best_wave(l, box ? static_cast<int>(box->value()) : 0);
               }));
}

}  // namespace

// The order of the build calls is the order of the sections on the page. The summary refresher
// asks for the level manager, the tools and the battle each time it runs, so it follows the player
// in and out of a descent.
void build_rift_page(DevMenu& menu, engine::VBoxContainer& page) {
    menu.kit().readout(page, "rift");
    menu.add_refresher([&menu] {
        menu.kit().write("rift", dev_rift::summary(menu.context().levels.get(), menu.rift_tools, menu.battle_now()));
    });
    build_run(menu, page);
    build_mutation(menu, page);
    build_tide(menu, page);
    build_boons(menu, page);
    build_saved(menu, page);
    build_records(menu, page);
}

}  // namespace game
