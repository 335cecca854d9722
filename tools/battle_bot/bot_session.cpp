/*
 * Runs real stage scenes in a scene tree without a window loop, stepping it by hand in fixed
 * frames. The constructor builds the tree, the services and a temporary user folder once, and each
 * play call reuses them: it opens a stage, adds a BattleBot, steps until the battle is over and
 * copies the results into a StageReport. Setup problems are kept in error_, which makes play
 * return early. The destructor takes things down in the reverse order.
 */
#include "tools/battle_bot/bot_session.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "engine/geom/path_2d.h"
#include "engine/io/command_line.h"
#include "engine/io/user_dir.h"
#include "engine/render/view_fit.h"
#include "game/app/app_runner.h"
#include "game/data/balance.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "tools/battle_bot/battle_bot.h"

namespace battle_bot {

std::filesystem::path make_temp_user_folder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The folder is made in the initialiser list, before the difficulty is checked. An early return
// still leaves a constructed object, so the destructor removes the folder in that case too.
BotSession::BotSession(std::string difficulty)
    : difficulty_(std::move(difficulty)), home_(make_temp_user_folder("gloamride-bot")), os_(engine::CommandLine{}) {
    if (!game::balance::is_difficulty(difficulty_)) {
        error_ = fmt::format("'{}' is not a difficulty", difficulty_);
        return;
    }
    if (home_.empty()) {
        error_ = "could not make a temporary user folder";
        return;
    }
    // The tree gets plain pointers to members declared before it, which are therefore destroyed
    // after it. Keep that order in the class.
    tree_.set_context({.content = &content_, .textures = &textures_, .shaders = &shaders_});
    services_ = std::make_unique<game::Services>(tree_, engine::UserDir(home_), game::Platform{os_, content_});
    game::add_input_stages(tree_, engine::DESIGN_SIZE);
    tree_.set_current_scene(std::make_unique<engine::Node>("Boot"));
    game::ProfileManager& profiles = services_->profiles();
    // Success needs both a true result and the same difficulty read back.
    if (!profiles.set_difficulty(profiles.active_profile(), difficulty_) || profiles.difficulty() != difficulty_)
        error_ = fmt::format("could not set the profile's difficulty to '{}'", difficulty_);
}

BotSession::~BotSession() {
    // Null when the constructor stopped at one of its first two checks; then there is only the
    // folder to remove.
    if (services_) {
        tree_.set_current_scene(std::make_unique<engine::Node>("Empty"));
        tree_.step(0.0);
        services_->save_on_exit();
        services_.reset();
    }
    // Comes last, because the services were built on this folder and save before they go. The
    // error_code form reports a failed removal without throwing a filesystem_error out of the
    // destructor.
    if (!home_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
}

// Takes the nearest road for each enemy, then the largest of those distances. An enemy 3 px from
// one road and 0.5 px from another counts as 0.5; a second enemy at 2 px makes the result 2.
double BotSession::worst_off_road(const game::StageScreen& level) {
    double worst = 0.0;
    for (engine::Node2D* enemy : level.battle().enemies()) {
        const engine::Vec2 at = enemy->global_position();
        // Negative means no road measured yet. If none is found it stays -1, and the max below
        // leaves worst unchanged.
        double nearest = -1.0;
        for (const auto& child : level.children()) {
            const auto* road = dynamic_cast<const engine::Path2D*>(child.get());
            const engine::Curve2D* curve = road ? road->curve() : nullptr;
            if (!curve || curve->baked_length() <= 0.0) continue;
            // The closest point is found in the road's own space, then taken back to global space,
            // where the enemy's position is given.
            const double d = road->to_global(curve->closest_point(road->to_local(at))).distance_to(at);
            nearest = nearest < 0.0 ? d : std::min(nearest, d);
        }
        worst = std::max(worst, nearest);
    }
    return worst;
}

StageReport BotSession::play(int stage) {
    StageReport report;
    report.stage = stage;
    report.difficulty = difficulty_;
    if (!ok()) return report;
    const std::string path = fmt::format("scenes/levels/stage_{}", stage);
    // A refused change returns before the bot is added, so there is nothing to clean up.
    if (!services_->screens().change_to_scene(path).accepted()) return report;
    // The bot hangs from the root, not from the stage scene, so it has to be freed separately at
    // the end.
    BattleBot& bot = tree_.root().add_child<BattleBot>();
    tree_.step(FRAME_SEC);
    auto* level = dynamic_cast<game::StageScreen*>(tree_.current_scene());
    if (level) {
        report.opened = true;
        report.gold_min = level->battle().gold();
        const auto start = std::chrono::steady_clock::now();
        // Counted in frames too, so a battle held paused for good cannot hold the bot forever.
        const long frame_limit = static_cast<long>(BATTLE_LIMIT_SEC / FRAME_SEC);
        // Four hours at 60 frames a second is about 864,000 frames.
        for (long frame = 0; !level->level_over() && frame < frame_limit; ++frame) {
            // Read before the step, so the speed set and the battle time added belong to the same
            // frame. A running frame adds 2/60 s, so 1800 of them make 60 s.
            const bool running = level->is_ready() && !tree_.paused();
            tree_.set_time_scale(running ? BATTLE_SPEED : 1.0);
            tree_.step(FRAME_SEC);
            if (running) report.battle_sec += FRAME_SEC * BATTLE_SPEED;
            report.gold_min = std::min(report.gold_min, level->battle().gold());
            const double off = worst_off_road(*level);
            if (off > ROAD_TOLERANCE_PX) {
                // Counts the frame once, however many enemies are off the road in it.
                ++report.off_road_frames;
                report.worst_off_road_px = std::max(report.worst_off_road_px, off);
            }
        }
        report.wall_sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report.outcome = level->outcome();
        if (report.outcome == game::BattleOutcome::Victory)
            report.stars = game::CampaignRules::stars_for(level->battle().state().lives_lost_this_run,
                                                          level->battle().state().starting_lives);
        report.lives_lost = level->battle().state().lives_lost_this_run;
        report.waves = level->battle().state().wave_index;
        report.total_waves = level->battle().state().total_waves;
        report.kills = level->kills();
        report.supplies_used = bot.supplies_used();
        report.abilities_cast = bot.abilities_cast();
    }
    // Also reached when the scene was not a StageScreen, so the next play starts at normal speed
    // on a plain scene either way. The bot's counters were read above, before it is freed.
    bot.queue_free();
    tree_.set_time_scale(1.0);
    tree_.set_current_scene(std::make_unique<engine::Node>("Between"));
    tree_.step(FRAME_SEC);
    return report;
}

}  // namespace battle_bot
