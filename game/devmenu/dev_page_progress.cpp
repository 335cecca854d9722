/*
 * Edits the saved progress of the active profile and describes it in readouts. The edits take a
 * ScreenContext or one manager, change its data directly where no method fits, then save and raise
 * the signals other views listen to. The buttons wrap these edits so that the context is read at
 * the press and the readouts are refreshed afterwards. Switching or resetting a profile goes
 * further and also reloads the screen, since what it shows belongs to the earlier state. A single
 * refresher rewrites all four readouts and skips those whose manager is absent.
 */
#include "game/devmenu/dev_page_progress.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "game/data/balance.h"
#include "game/devmenu/dev_menu.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"

namespace game::dev_progress {

namespace {

// The key must be a number from end to end: "7" gives 7, while "7a" and "" give 0. Such keys
// therefore sort ahead of the real stages.
int stage_number(const std::string& key) {
    int number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    return error == std::errc() && end == key.data() + key.size() ? number : 0;
}

// The separator goes in front of a part once there is text before it, so "1:3" and "2:2" give
// "1:3, 2:2". An empty list reads "none".
std::string joined(const std::vector<std::string>& parts) {
    if (parts.empty()) return "none";
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

// The common ending of every star edit. The data is saved before skills_changed goes out, so
// listeners run after the new stars are stored. set_highest does its own save instead, as it
// leaves the stars alone.
void stars_changed(const ScreenContext& context) {
    if (LevelManager* levels = context.levels.get()) levels->save_game();
    if (SkillManager* skills = context.skills.get()) skills->skills_changed.emit();
}

}  // namespace

std::string levels_line(const LevelManager& levels, const ProfileManager* profiles, const TutorialManager* tutorials) {
    // Stage keys are text, and in text order "10" would come before "2". Pairing each with its
    // number lets the line list stages in playing order.
    std::vector<std::pair<int, std::string>> stars;
    for (const auto& [stage, count] : levels.level_stars)
        stars.emplace_back(stage_number(stage), fmt::format("{}:{}", stage, count));
    std::stable_sort(stars.begin(), stars.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> star_parts;
    for (auto& [number, text] : stars) star_parts.push_back(std::move(text));
    std::vector<std::string> rest;
    for (const auto& [companion, battles] : levels.companion_rest)
        rest.push_back(fmt::format("{} {}", companion, battles));
    std::string tips = "0";
    // The ALL mark is one entry that stands for every tip, so the size of the set would mislead
    // when it is present. Without a tutorial manager the count stays "0".
    if (tutorials)
        tips = tutorials->seen.contains(std::string(TutorialManager::ALL)) ? "all (veteran)"
                                                                           : std::to_string(tutorials->seen.size());
    // Without a profile manager the line names the normal difficulty.
    return fmt::format(
        "Highest unlocked: {} · difficulty: {} · stars: {} · favour: {} · resting: {} · tales heard: {} · tips seen: "
        "{}",
        levels.highest_unlocked_level, profiles ? profiles->difficulty_name() : balance::difficulty_name("normal"),
        joined(star_parts), levels.campfire_favour.empty() ? "none" : levels.campfire_favour, joined(rest),
        levels.heard_tales.size(), tips);
}

std::string profiles_line(const ProfileManager& profiles) {
    std::string out;
    // Slots count from 1 but the names from 0, so slot 3 reads names()[2]. The active slot is
    // marked with "> ", and line breaks go only between slots.
    for (int slot = 1; slot <= ProfileManager::SLOT_COUNT; ++slot) {
        if (!out.empty()) out += '\n';
        out += fmt::format("{}{} {} ({}{})", slot == profiles.active_profile() ? "> " : "", slot,
                           profiles.names()[static_cast<std::size_t>(slot - 1)], profiles.difficulty_name(slot),
                           profiles.has_progress(slot) ? "" : ", empty");
    }
    return out;
}

std::string skills_line(const SkillManager& skills) {
    return fmt::format("Points: {} available ({} earned, {} spent) · full tree costs {}", skills.available_points(),
                       skills.total_points(), skills.spent_points(), skills.tree_cost());
}

std::string achievements_line(const AchievementManager& achievements) {
    std::vector<std::string> stats;
    // The keys and the values are parallel lists, so a stat must have the same index in both.
    for (std::size_t i = 0; i < AchievementManager::STAT_KEYS.size(); ++i)
        stats.push_back(fmt::format("{} {}", AchievementManager::STAT_KEYS[i], achievements.stats[i]));
    return fmt::format("{} / {} unlocked · {}", achievements.unlocked_count(),
                       AchievementManager::ACHIEVEMENTS().size(), joined(stats));
}

// Stores the number as given, so the range is the caller's concern. One past the last stage is a
// normal value, meaning that the last one has been beaten.
void set_highest(const ScreenContext& context, int highest) {
    LevelManager* levels = context.levels.get();
    if (!levels) return;
    levels->highest_unlocked_level = highest;
    levels->save_game();
}

void set_stars(const ScreenContext& context, int stage, int stars) {
    LevelManager* levels = context.levels.get();
    if (!levels) return;
    // No stars means no entry, not a stored 0, so levels_line does not list the stage at all.
    if (stars <= 0) {
        levels->level_stars.erase(std::to_string(stage));
    } else {
        // Counts above MAX_STARS are cut down to it.
        levels->level_stars[std::to_string(stage)] = std::min(stars, LevelManager::MAX_STARS);
    }
    stars_changed(context);
}

void all_three_stars(const ScreenContext& context) {
    LevelManager* levels = context.levels.get();
    if (!levels) return;
    // Stops short of the highest unlocked stage, which is open but not yet beaten. With 7
    // unlocked, stages 1 to 6 get their stars; with 1 the loop does nothing.
    for (int stage = 1; stage < levels->highest_unlocked_level; ++stage)
        levels->level_stars[std::to_string(stage)] = LevelManager::MAX_STARS;
    stars_changed(context);
}

void clear_stars(const ScreenContext& context) {
    LevelManager* levels = context.levels.get();
    if (!levels) return;
    levels->level_stars.clear();
    stars_changed(context);
}

void beat_all(const ScreenContext& context) {
    LevelManager* levels = context.levels.get();
    if (!levels) return;
    // One past the end, so a later all_three_stars, which stops before this number, still covers
    // the final stage. The save in stars_changed stores this field together with the stars.
    levels->highest_unlocked_level = LevelManager::FINAL_LEVEL + 1;
    for (int stage = 1; stage <= LevelManager::FINAL_LEVEL; ++stage)
        levels->level_stars[std::to_string(stage)] = LevelManager::MAX_STARS;
    stars_changed(context);
}

void max_ranks(SkillManager& manager) {
    // Writing the ranks directly goes round the manager's own spending rules, so the save and the
    // signal must follow by hand.
    for (const skills::SkillRecord& record : skills::SKILLS()) manager.ranks[record.id] = record.max_rank;
    manager.save_game();
    manager.skills_changed.emit();
}

void unlock_all_achievements(AchievementManager& achievements) {
    for (const auto& row : AchievementManager::ACHIEVEMENTS())
        if (row.stat_index < achievements.stats.size())
            achievements.stats[row.stat_index] = std::max(achievements.stats[row.stat_index], row.target);
    // Needs every stat raised first, and runs before the save so that stats and unlocks are stored
    // together.
    achievements.check_unlocks();
    achievements.save_game();
}

void reset_achievements(AchievementManager& achievements) {
    // The stats go along with the unlocked list; left at their targets, they would let the next
    // check_unlocks grant the honours again.
    achievements.reset_stats();
    achievements.unlocked.clear();
    achievements.save_game();
}

bool select_profile(DevMenu& menu, int slot) {
    ProfileManager* profiles = menu.context().profiles.get();
    // The order of the tests matters: the slot is known to be valid before slot - 1 is used as an
    // index, so 0 never reaches the names. Passing the slot's present name back selects it without
    // renaming it.
    const bool selected = profiles && ProfileManager::is_valid_slot(slot) &&
                          profiles->select_profile(slot, profiles->names()[static_cast<std::size_t>(slot - 1)]);
    if (!selected) {
        spdlog::warn("DevMenu: could not select profile {}", slot);
        return false;
    }
    // Reached only after a successful switch; a refused one leaves the readouts and the screen
    // untouched.
    menu.refresh_readouts();
    menu.reload_screen();
    return true;
}

void reset_profile(DevMenu& menu) {
    const ScreenContext& context = menu.context();
    ProfileManager* profiles = context.profiles.get();
    if (!profiles) return;
    // A refusal is logged but does not end the function: the signals and the reload below still
    // run, so the views show whatever the managers now hold.
    if (!profiles->reset_profile(profiles->active_profile()))
        spdlog::warn("DevMenu: could not reset profile {}", profiles->active_profile());
    if (ShopManager* shop = context.shop.get()) {
        // Raised by hand so that views of the wallet, the supplies and the skills read their
        // numbers again.
        shop->diamonds_changed.emit(shop->diamonds());
        shop->inventory_changed.emit();
    }
    if (SkillManager* skills = context.skills.get()) skills->skills_changed.emit();
    menu.refresh_readouts();
    menu.reload_screen();
}

}  // namespace game::dev_progress

namespace game {

namespace {

using namespace dev_progress;

// A press that edits through the context, then refreshes the readouts.
std::function<void()> edit(DevMenu& menu, std::function<void(const ScreenContext&)> act) {
    // The returned handler owns the action, but holds the menu by reference, so the menu must
    // outlive the button.
    return [&menu, act = std::move(act)] {
        act(menu.context());
        menu.refresh_readouts();
    };
}

// Read at the press, so "Unlock to" and the star buttons act on the number showing then. A missing
// box counts as stage 1.
int stage_box(DevMenu& menu) {
    engine::SpinBox* box = menu.kit().box(STAGE_BOX);
    return box ? static_cast<int>(box->value()) : 1;
}

void build_stages(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Stages (LevelManager)");
    kit.readout(page, "levels");
    auto& stage = kit.row(page);
    kit.small_label(stage, "Stage");
    kit.spin(stage, 1, MAX_STAGE, 1, 1, STAGE_BOX);
    kit.button(stage, "Unlock to", edit(menu, [&menu](const ScreenContext& c) { set_highest(c, stage_box(menu)); }));
    auto& stars = kit.row(page);
    kit.small_label(stars, "Stars for stage");
    // Starts at 0, which clears the stage's entry by way of set_stars.
    for (int count = 0; count <= LevelManager::MAX_STARS; ++count)
        kit.button(stars, std::to_string(count),
                   edit(menu, [&menu, count](const ScreenContext& c) { set_stars(c, stage_box(menu), count); }));
    auto& grid = kit.grid(page, 3);
    // One past the last stage, as in beat_all, so that "All 3 stars" afterwards reaches MAX_STAGE
    // itself.
    kit.button(grid, "Unlock all", edit(menu, [](const ScreenContext& c) { set_highest(c, MAX_STAGE + 1); }));
    kit.button(grid, "Unlock next", edit(menu, [](const ScreenContext& c) {
                   // Needs its own null test because the current number is read before set_highest
                   // can check.
                   if (c.levels) set_highest(c, c.levels->highest_unlocked_level + 1);
               }));
    kit.button(grid, "Lock all", edit(menu, [](const ScreenContext& c) { set_highest(c, 1); }));
    kit.button(grid, "All 3 stars", edit(menu, all_three_stars));
    kit.button(grid, "Clear all stars", edit(menu, clear_stars));
    kit.button(grid, "Home base", [&menu] { menu.go_to_screen(screen_names::HOME_BASE, {}); });
    kit.button(grid, "Beat all 50", edit(menu, beat_all));
    auto& difficulty = kit.row(page);
    kit.small_label(difficulty, "Difficulty");
    for (std::string_view id : balance::DIFFICULTY_ORDER)
        kit.button(difficulty, balance::difficulty_name(id), edit(menu, [id](const ScreenContext& c) {
                       // The slot is asked for at the press, so the change goes to the profile
                       // active then, even if the page was built under another.
                       if (ProfileManager* profiles = c.profiles.get())
                           profiles->set_difficulty(profiles->active_profile(), id, true);
                   }));
}

void build_profiles(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Profiles (ProfileManager — each has its own save files)");
    kit.readout(page, "profiles");
    auto& slots = kit.grid(page, 3);
    for (int slot = 1; slot <= ProfileManager::SLOT_COUNT; ++slot)
        kit.button(slots, fmt::format("Use profile {}", slot), [&menu, slot] { select_profile(menu, slot); });
    // The question comes from a callback and not a fixed text, so it names the slot active when
    // the button is armed.
    kit.armed_button(
        page, RESET_CAPTION,
        [&menu] {
            const ProfileManager* profiles = menu.context().profiles.get();
            return fmt::format("Really reset profile {}? (click again)", profiles ? profiles->active_profile() : 1);
        },
        [&menu] { reset_profile(menu); });
}

void build_skills_and_honours(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Skills (SkillManager)");
    kit.readout(page, "skills");
    auto& skills = kit.grid(page, 2);
    kit.button(skills, "Max ranks (bypass caps)", edit(menu, [](const ScreenContext& c) {
                   // Tested before the dereference, because max_ranks takes a reference and cannot
                   // check for an absent manager itself.
                   if (c.skills) max_ranks(*c.skills);
               }));
    kit.button(skills, "Reset ranks", edit(menu, [](const ScreenContext& c) {
                   if (c.skills) c.skills->reset_all();
               }));
    kit.section(page, "Achievements (AchievementManager)");
    kit.readout(page, "achievements");
    auto& honours = kit.grid(page, 3);
    kit.button(honours, "Unlock all", edit(menu, [](const ScreenContext& c) {
                   if (c.achievements) unlock_all_achievements(*c.achievements);
               }));
    kit.button(honours, "+10 every stat", edit(menu, [](const ScreenContext& c) {
                   if (!c.achievements) return;
                   // Goes through add_stat for each key, where unlock_all_achievements writes the
                   // values itself and must check and save afterwards.
                   for (std::string_view key : AchievementManager::STAT_KEYS) c.achievements->add_stat(key, 10);
               }));
    kit.button(honours, "Reset", edit(menu, [](const ScreenContext& c) {
                   if (c.achievements) reset_achievements(*c.achievements);
               }));
}

}  // namespace

void build_progress_page(DevMenu& menu, engine::VBoxContainer& page) {
    build_stages(menu, page);
    build_profiles(menu, page);
    build_skills_and_honours(menu, page);
    // Registered after the builders have made the readouts. The names written here must match
    // those passed to kit.readout, and an absent manager leaves its text as it was.
    menu.add_refresher([&menu] {
        const ScreenContext& c = menu.context();
        DevMenuKit& kit = menu.kit();
        if (c.levels) kit.write("levels", levels_line(*c.levels, c.profiles.get(), c.tutorials.get()));
        if (c.profiles) kit.write("profiles", profiles_line(*c.profiles));
        if (c.skills) kit.write("skills", skills_line(*c.skills));
        if (c.achievements) kit.write("achievements", achievements_line(*c.achievements));
    });
}

}  // namespace game
