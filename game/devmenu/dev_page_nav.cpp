/*
 * Turns tables of screens and companions, and a scan of the stage files, into buttons that ask the
 * menu to change scene, then adds buttons that wipe single pieces of "already seen" state.
 * Handlers copy what they need from the tables and look services up in the menu's context at the
 * press, doing nothing to a service that is absent. The forget buttons change a service's data and
 * have it stored or reset at once. Replaying a briefing is the one delayed path: it changes scene,
 * waits two frames and then speaks to the stage that has appeared.
 */
#include "game/devmenu/dev_page_nav.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "game/devmenu/dev_menu.h"
#include "game/devmenu/dev_report.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/stage/stage_screen.h"

namespace game::dev_nav {

namespace {

namespace names = screen_names;

// The whole caption must be a number. "12" gives 12; "12b" parses but stops early, and an empty
// caption fails outright, so both give NOT_A_STAGE.
int sort_key(const std::string& caption) {
    int number = 0;
    const auto [end, error] = std::from_chars(caption.data(), caption.data() + caption.size(), number);
    if (error != std::errc() || end != caption.data() + caption.size()) return NOT_A_STAGE;
    return number;
}

// Leaves the extension off, as in "scenes/levels/stage_6": go_to_scene takes it bare, and
// replay_npc adds ".json" only to test that the file exists.
std::string stage_path(int stage) { return fmt::format("{}/stage_{}", LEVELS_DIR, stage); }

void go_to(DevMenu& menu, const ScreenJump& jump) {
    OpenOptions options;
    // Left unset for the other screens, which then open with default options.
    if (jump.returns_to_camp) options.return_to = std::string(names::HOME_BASE);
    menu.go_to_screen(jump.screen, options);
}

}  // namespace

const std::vector<ScreenJump>& screen_jumps() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The entries hold views, so their text must live as long.
    static const std::vector<ScreenJump> JUMPS{
        {"Main Menu", names::MAIN_MENU},
        {"Home Base", names::HOME_BASE},
        {"Settings", names::SETTINGS, true},
        {"Achievements", names::ACHIEVEMENTS, true},
        {"Shop", names::SHOP, true},
        {"Skills", names::SKILLS, true},
        {"Encyclopedia", names::ENCYCLOPEDIA, true},
        {"Leaderboards", names::LEADERBOARDS},
        {"Campfire", names::CAMPFIRE, true},
        {"Profiles", names::PROFILE_SELECT},
        {"Language pick", names::LANGUAGE_WELCOME},
        {"Defender intro", names::DEFENDER_TRANSITION},
        // The feedback form keeps a way back of its own: the camp map too.
        {"Feedback", names::FEEDBACK, true},
        {"Privacy", names::PRIVACY_POLICY},
    };
    return JUMPS;
}

const std::vector<NpcStage>& npc_dialogue() {
    static const std::vector<NpcStage> NPCS{{"Silas", 6},   {"Eira", 11},   {"Garran", 16},
                                            {"Merrik", 21}, {"Aldren", 26}, {"Rovan", 31},
                                            {"Dorian", 36}, {"Vael", 41},   {"Caelan", 46}};
    return NPCS;
}

std::vector<StageEntry> stage_entries(const std::vector<std::string>& scene_files) {
    std::vector<StageEntry> entries;
    for (const std::string& file : scene_files) {
        std::string path = file;
        // The length test keeps a file named just ".json" from becoming an empty path.
        // "scenes/levels/stage_2.json" becomes the path "scenes/levels/stage_2" and, below, the
        // caption "2".
        if (path.size() > 5 && path.ends_with(".json")) path.resize(path.size() - 5);
        // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
        std::string base = path.substr(path.rfind('/') + 1);
        if (base.starts_with("stage_")) base.erase(0, 6);
        entries.push_back({base, path});
    }
    // Compared as numbers, so stage 2 comes before stage 10. Captions that are no number share one
    // key, and the stable sort leaves them in the order they were listed.
    std::stable_sort(entries.begin(), entries.end(), [](const StageEntry& a, const StageEntry& b) {
        return sort_key(a.caption) < sort_key(b.caption);
    });
    return entries;
}

void replay_npc(DevMenu& menu, int stage) {
    const std::string path = stage_path(stage);
    // Tested before anything is changed, so a missing stage leaves the seen mark and the panel as
    // they were.
    if (!menu.content() || !menu.content()->exists(path + ".json")) {
        spdlog::warn("DevMenu: no stage scene for NPC stage {}", stage);
        return;
    }
    // Forgotten for this visit only: the file keeps the mark until the briefing is seen again.
    if (LevelManager* levels = menu.context().levels.get()) levels->seen_stage_tutorials.erase(std::to_string(stage));
    // toggle flips the panel, so calling it while hidden would open it.
    if (menu.panel_visible()) menu.toggle();
    if (!menu.go_to_scene(path)) return;
    // The new scene is looked up only after the wait, never kept from before it. If another screen
    // is showing by then, the cast gives null and the replay ends with a warning.
    menu.after_frames(2, [&menu, stage] {
        auto* level = menu.tree() ? dynamic_cast<StageScreen*>(menu.tree()->current_scene()) : nullptr;
        if (!level) {
            spdlog::warn("DevMenu: stage {} has no dialogue hook", stage);
            return;
        }
        level->show_stage_dialogue();
    });
}

}  // namespace game::dev_nav

namespace game {

void build_nav_page(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.readout(page, "scene");

    kit.section(page, "Screens");
    engine::GridContainer& screens = kit.grid(page, 2);
    // The jump is captured by value, so the handler does not depend on the loop's reference.
    for (const dev_nav::ScreenJump& jump : dev_nav::screen_jumps())
        kit.button(screens, std::string(jump.caption), [&menu, jump] { dev_nav::go_to(menu, jump); });

    kit.section(page, "NPC dialogue (opens the stage with their intro playing)");
    engine::GridContainer& npcs = kit.grid(page, 3);
    for (const dev_nav::NpcStage& npc : dev_nav::npc_dialogue())
        kit.button(npcs, std::string(npc.name), [&menu, stage = npc.stage] { dev_nav::replay_npc(menu, stage); });
    engine::HBoxContainer& rowan = kit.row(page);
    kit.small_label(rowan, "Rowan");
    for (int stage : dev_nav::ROWAN_STAGES)
        kit.button(rowan, std::to_string(stage), [&menu, stage] { dev_nav::replay_npc(menu, stage); });

    kit.section(page, "Stages (scanned from scenes/levels)");
    engine::GridContainer& stages = kit.grid(page, 6);
    // Without content the list is empty and the grid simply gets no buttons.
    const auto files = menu.content() ? menu.content()->list_scenes(dev_nav::LEVELS_DIR) : std::vector<std::string>{};
    // The entries are a temporary that dies with the loop, so each handler copies its path.
    for (const dev_nav::StageEntry& entry : dev_nav::stage_entries(files))
        kit.button(stages, entry.caption, [&menu, path = entry.path] { menu.go_to_scene(path); });

    kit.section(page, "Intros");
    engine::GridContainer& intros = kit.grid(page, 2);
    // Asks for the intro through the open options and leaves the saved cave_intro_completed mark
    // alone, unlike the next button.
    kit.button(intros, "Replay cave intro",
               [&menu] { menu.go_to_screen(screen_names::MAIN_MENU, {.replay_intro = true}); });
    kit.button(intros, "Forget cave intro", [&menu] {
        if (SettingsManager* settings = menu.context().settings.get()) {
            settings->cave_intro_completed = false;
            settings->save_settings();
        }
        menu.refresh_readouts();
    });
    kit.button(intros, "Forget stage intros", [&menu] {
        if (LevelManager* levels = menu.context().levels.get()) {
            // Saved right after, so these marks are gone for good, while replay_npc forgets a mark
            // in memory only.
            levels->seen_stage_tutorials.clear();
            levels->save_game();
        }
        menu.refresh_readouts();
    });
    kit.button(intros, "Clear favours & rest", [&menu] {
        if (LevelManager* levels = menu.context().levels.get()) {
            levels->campfire_favour.clear();
            levels->companion_rest.clear();
            levels->heard_tales.clear();
            levels->save_game();
        }
        menu.refresh_readouts();
    });
    kit.button(intros, "Forget shop dialogue", [&menu] {
        if (ShopManager* shop = menu.context().shop.get()) {
            shop->state.shop_intro_played = false;
            shop->state.shop_farewell_played = false;
            shop->state.shop_opener_index = 0;
            shop->state.shop_farewell_index = 0;
            shop->save_game();
        }
    });
    kit.button(intros, "Forget tips", [&menu] {
        if (TutorialManager* tips = menu.context().tutorials.get()) tips->reset();
        menu.refresh_readouts();
    });

    engine::HBoxContainer& last = kit.row(page);
    kit.button(last, "Reload scene", [&menu] {
        engine::SceneTree* tree = menu.tree();
        if (!tree || !tree->current_scene()) return;
        // A battle is tested for first because it is reopened by its scene file, not by a switcher
        // name.
        if (const auto* level = dynamic_cast<const StageScreen*>(tree->current_scene())) {
            menu.go_to_scene(fmt::format("{}/{}", dev_nav::LEVELS_DIR, dev_report::battle_scene_name(*level)));
            return;
        }
        const ScreenSwitcher* switcher = menu.context().screens.get();
        // Passing the same options again keeps details such as the screen to return to. With no
        // name known there is nothing to reopen, so only a warning is logged.
        if (switcher && !switcher->current_name().empty())
            menu.go_to_screen(switcher->current_name(), switcher->opened_with());
        else
            spdlog::warn("DevMenu: no scene at {}", tree->current_scene()->name());
    });
    kit.button(last, "Quit game", [&menu] {
        if (menu.tree()) menu.tree()->quit(0);
    });
}

}  // namespace game
