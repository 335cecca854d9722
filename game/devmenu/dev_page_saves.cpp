/*
 * Shows, prints, reloads and wipes the save files of the active profile, and prints the
 * leaderboard records. File names come from ProfileManager::save_path, so the same list of files
 * serves whichever profile is active. After a reload or a wipe the managers' memory is changed
 * first, then their signals are emitted, then the readouts and the screen are rebuilt from the new
 * values. Save and leaderboard text passes through mask_secrets before it reaches the log.
 */
#include "game/devmenu/dev_page_saves.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "game/devmenu/dev_menu.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/achievement_manager.h"
#include "game/services/leaderboard_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/stage/rift_dev_access.h"

namespace game::dev_saves {

namespace {

constexpr double FULL_VOLUME = 100.0;

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for the bytes of non-ASCII text.
bool id_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Loading or editing fields directly does not by itself tell listeners, so the signals are emitted
// here by hand. Call it after the new values are in place, as the diamond count is read at that
// moment.
void announce(const ScreenContext& c) {
    if (ShopManager* shop = c.shop.get()) {
        shop->diamonds_changed.emit(shop->diamonds());
        shop->inventory_changed.emit();
    }
    if (SkillManager* skills = c.skills.get()) skills->skills_changed.emit();
}

// A file that cannot be read is logged as missing with its full path, so a printout still accounts
// for it.
void log_file(const engine::UserDir& dir, const std::string& name) {
    const std::string path = (dir.root() / name).string();
    if (std::optional<std::string> text = dir.read(name)) {
        spdlog::info("{}: {}", path, mask_secrets(*text));
    } else {
        spdlog::info("{}: (missing)", path);
    }
}

}  // namespace

// Splits the text into runs of letters and digits and copies everything between them unchanged. A
// run of SECRET_RUN characters or more keeps its first MASK_KEEP and ends in an ellipsis; shorter
// ones pass whole. Punctuation ends a run, so JSON keeps its shape, and long numbers are cut like
// any other run.
std::string mask_secrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!id_char(text[i])) {
            out += text[i++];
            continue;
        }
        // The character at i is already known to belong to the run, so end moves at least one past
        // it and the outer loop cannot stall.
        std::size_t end = i;
        while (end < text.size() && id_char(text[end])) ++end;
        const std::string_view run = text.substr(i, end - i);
        if (run.size() >= SECRET_RUN) {
            out += run.substr(0, MASK_KEEP);
            out += "…";
        } else {
            out += run;
        }
        i = end;
    }
    return out;
}

std::string saves_line(const DevMenu& menu) {
    const ProfileManager* profiles = menu.context().profiles.get();
    if (!profiles) return "No profiles.";
    std::string out = menu.data_folder().string();
    for (std::string_view file : SAVE_FILES) {
        // Maps the general file name to the active profile's own, which is the name to look up in
        // the user folder.
        const std::string name = profiles->save_path(file);
        out += fmt::format("\n{}: {}", name, profiles->user_dir().exists(name) ? "ok" : "missing");
    }
    return out;
}

void print_saves(const DevMenu& menu) {
    const ProfileManager* profiles = menu.context().profiles.get();
    if (!profiles) return;
    for (std::string_view file : SAVE_FILES) log_file(profiles->user_dir(), profiles->save_path(file));
    // Shared files do not belong to a profile, so their names are used as they are, without
    // save_path.
    for (std::string_view file : SHARED_SAVE_FILES) log_file(profiles->user_dir(), std::string(file));
}

// The order matters: all managers load before announce, so a listener that reads a second manager
// does not meet old values. The screen is reloaded last, once everything it may read is current.
void reload_saves(DevMenu& menu) {
    const ScreenContext& c = menu.context();
    if (c.levels) c.levels->load_game();
    if (c.shop) c.shop->load_game();
    if (c.achievements) c.achievements->load_game();
    if (c.skills) c.skills->load_game();
    if (c.tutorials) c.tutorials->load_game();
    if (SettingsManager* settings = c.settings.get()) {
        // Loading only fills the settings; apply_all puts them into effect.
        settings->load_settings();
        settings->apply_all();
    }
    announce(c);
    menu.refresh_readouts();
    menu.reload_screen();
}

// Works in three steps: push out pending saves, remove the files, then reset the managers in
// memory. The last step is needed because the managers live on, and their next save would
// otherwise write the old progress back.
void wipe_saves(DevMenu& menu) {
    const ScreenContext& c = menu.context();
    // A save still on its way would bring a removed file back.
    for (ProfileStore* store : std::initializer_list<ProfileStore*>{c.levels.get(), c.shop.get(), c.achievements.get(),
                                                                    c.skills.get(), c.tutorials.get()})
        if (store) store->flush_save();
    if (SettingsManager* settings = c.settings.get()) settings->save_on_exit();
    if (const ProfileManager* profiles = c.profiles.get()) {
        // The profile list and the leaderboard records are the device's, not the profile's.
        for (std::string_view file : SAVE_FILES) {
            const std::string name = profiles->save_path(file);
            // Files that do not exist are skipped without a warning. A failed removal is only
            // logged, and the rest of the wipe goes on.
            if (profiles->user_dir().exists(name) && !profiles->user_dir().remove(name))
                spdlog::warn("DevMenu: could not remove {}", name);
        }
    }
    if (LevelManager* levels = c.levels.get()) {
        // Stage 1 is the starting point, so the lowest value here is 1 and not 0.
        levels->highest_unlocked_level = 1;
        levels->level_stars.clear();
    }
    if (ShopManager* shop = c.shop.get()) {
        shop->state.diamonds = 0;
        shop->state.owned.clear();
    }
    if (AchievementManager* achievements = c.achievements.get()) {
        achievements->reset_stats();
        achievements->unlocked.clear();
    }
    if (SkillManager* skills = c.skills.get()) skills->ranks.clear();
    if (TutorialManager* tutorials = c.tutorials.get()) tutorials->seen.clear();
    if (SettingsManager* settings = c.settings.get()) {
        settings->seen_device_tips.clear();
        // An explicit empty object, since a default json value would be null and not an object.
        settings->hud_layout = nlohmann::json::object();
        settings->master_volume = FULL_VOLUME;
        settings->music_volume = FULL_VOLUME;
        settings->sfx_volume = FULL_VOLUME;
        settings->apply_all();
    }
    announce(c);
    spdlog::info("DevMenu: wiped all saves");
    menu.refresh_readouts();
    menu.reload_screen();
}

std::string leaderboards_line(const DevMenu& menu) {
    const LeaderboardManager* boards = menu.context().leaderboards.get();
    if (!boards) return "No leaderboard records.";
    return fmt::format("Account {} · {}", boards->account(), boards->status_text());
}

void print_leaderboards(const DevMenu& menu) {
    const LeaderboardManager* boards = menu.context().leaderboards.get();
    if (!boards) return;
    // The records are dumped to text first, so the masking sees ids inside nested values too.
    spdlog::info("DevMenu leaderboards: {}", mask_secrets(boards->data().dump()));
}

}  // namespace game::dev_saves

namespace game {

// Creates the controls once and registers two refreshers: one keeps the switch in step with the
// real saving state, the other rewrites both readouts.
void build_saves_page(DevMenu& menu, engine::VBoxContainer& page) {
    using namespace dev_saves;
    DevMenuKit& kit = menu.kit();
    kit.readout(page, "saves");
    auto& grid = kit.grid(page, 2);
    kit.button(grid, "Open save folder", [&menu] {
        if (engine::OsServices* os = menu.os()) os->open_folder(menu.data_folder());
    });
    kit.button(grid, "Print save files", [&menu] { print_saves(menu); });
    kit.button(grid, "Reload all from disk", [&menu] { reload_saves(menu); });
    // The wipe runs only on the confirming press; the first one just changes the caption to the
    // question.
    kit.armed_button(
        grid, WIPE_CAPTION, [] { return std::string("Really wipe? (click again)"); }, [&menu] { wipe_saves(menu); });
    // The game hands the saved descent's tools over after the pages are built: the refresh shows the state.
    engine::CheckButton& writes = kit.check(page, "Write rift run saves (off under -s)", false, [&menu](bool on) {
        // If the tool is not set, nothing changes, and the refresh that follows puts the switch
        // back to the actual state.
        if (menu.rift_tools.saved.set_saving) menu.rift_tools.saved.set_saving(on);
        menu.refresh_readouts();
    });
    // Holds a NodeRef and tests it, so a refresh after the switch is gone does nothing. Without a
    // saving_on callback the switch shows off.
    menu.add_refresher([&menu, switch_ref = engine::NodeRef<engine::CheckButton>(writes)] {
        const SavedDescentTools& saved = menu.rift_tools.saved;
        if (switch_ref) switch_ref->set_pressed(saved.saving_on && saved.saving_on(), false);
    });
    kit.readout(page, "leaderboards");
    kit.button(page, "Print leaderboard totals", [&menu] { print_leaderboards(menu); });
    menu.add_refresher([&menu] {
        menu.kit().write("saves", saves_line(menu));
        menu.kit().write("leaderboards", leaderboards_line(menu));
    });
}

}  // namespace game
