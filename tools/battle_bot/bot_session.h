// One campaign difficulty played stage by stage by the bot, headless: the content, a tree and
// the game's services on a fresh user folder of their own (removed afterwards), so the
// player's own data is never read or written and no stage inherits another run's salvage.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "tools/battle_bot/stage_report.h"

namespace game {
class Services;
}

namespace battle_bot {

// A new, empty folder "<prefix>-XXXXXX" under the system's temporary folder; empty on failure.
std::filesystem::path make_temp_user_folder(const std::string& prefix);

class BotSession {
public:
    static constexpr double FRAME_SEC = 1.0 / 60.0;
    // The fastest battle speed a campaign player can choose.
    static constexpr double BATTLE_SPEED = 2.0;
    // A battle still running after this many seconds of frames counts as one that never ends.
    static constexpr double BATTLE_LIMIT_SEC = 4.0 * 60.0 * 60.0;
    // How far from the road's line an enemy may stand (its walk keeps it on the line).
    static constexpr double ROAD_TOLERANCE_PX = 1.0;

    // A session on the difficulty id; check ok() before playing.
    explicit BotSession(std::string difficulty);
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // False, with the reason in error(), when the folder or the difficulty could not be set.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& difficulty() const { return difficulty_; }

    // Plays stage 1..50 to its end (or the time limit) and reports it.
    StageReport play(int stage);

    game::Services& services() { return *services_; }
    engine::SceneTree& tree() { return tree_; }

    // The farthest any battle enemy stands from every road of the battle.
    static double worst_off_road(const game::StageScreen& level);

private:
    std::string difficulty_;
    std::string error_;
    std::filesystem::path home_;
    engine::Content content_;
    engine::TextureCache textures_{content_};
    engine::ShaderCache shaders_{content_};
    engine::SystemOsServices os_;
    engine::SceneTree tree_;
    std::unique_ptr<game::Services> services_;
};

}  // namespace battle_bot
