// A packaged stage scene run with its real driver, enemies, towers and plots, the widget
// stand-ins and a recording fake of the services, for the driver's tests. Time moves only
// through run(); the fake answers the progress and stock questions from its own fields.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_type_registry.h"
#include "game/battle/battle_services.h"
#include "game/kit/ui_settings.h"
#include "game/services/creature_library.h"
#include "game/stage/stage_screen.h"

namespace battle_test {

// Logs every call as one line ("add_stat enemies_killed 1"); questions are logged with a "?".
struct RecordingServices : game::BattleServices {
    explicit RecordingServices(std::vector<std::string>& log) : log_(log) {}

    int get_stage_salvage(int stage) override;
    void set_stage_salvage(int stage, int gold) override;
    bool is_level_completed(int stage) override;
    bool has_seen_stage_tutorial(int stage) override;
    void mark_stage_tutorial_seen(int stage) override;
    int get_stars(int stage) override;
    void complete_level(int stage, int stars) override;
    std::string favour_carried() override;
    void carry_favour(std::string_view id) override;
    void consume_favour(std::string_view companion, int rest_battles) override;
    void tick_rest() override;
    std::optional<game::BattleFavour> favour_by_id(std::string_view id) override;
    int favour_rest_battles() override { return 3; }
    void add_stat(std::string_view key, std::int64_t amount) override;
    game::LeaderboardRun begin_run(bool endless) override;
    void checkpoint(game::LeaderboardRun& run, int depth) override;
    void resume_run(game::LeaderboardRun& run, std::string_view saved_id) override;
    bool record_rift_wave(int wave) override;
    bool record_tide_wave(int tide, int wave) override;
    int rift_best_wave() override;
    int rift_best_wave_legacy() override;
    int tide_best(int tide) override;
    int current_tide() override;
    void raise_stat(std::string_view key, std::int64_t value) override;
    void play_rift(int wave) override;
    void record_kill(game::LeaderboardRun& run) override;
    void count_boss(game::LeaderboardRun& run) override;
    void finish_run(game::LeaderboardRun& run, std::string_view outcome, std::int64_t net_gold, bool flawless) override;
    bool is_owned(std::string_view id) override;
    bool consume(std::string_view id) override;
    bool dismiss_active_tip() override;
    void play_stage_music(int stage) override;
    void start_boss_music(double lead) override;
    void end_boss_music() override;
    bool auto_start_waves() override { return auto_waves; }
    bool motion_effects_enabled() override { return motion; }
    const game::balance::Preset& preset() override;
    std::string difficulty() override { return "normal"; }
    game::UiSettings* ui_settings() override { return &ui; }

    int salvage = 0;
    bool completed = false;
    bool seen_briefing = true;
    std::map<int, int> stars;
    std::string favour;
    std::optional<game::BattleFavour> known_favour;
    std::map<std::string, int, std::less<>> stock;
    bool consume_fails = false;
    bool tip_showing = false;
    // The Maelstrom's records as the fake keeps them: record_rift_wave raises rift_best.
    int rift_best = 0;
    int rift_legacy = 0;
    int tide = 0;
    std::map<int, int> tide_bests;
    bool auto_waves = false;
    bool motion = false;
    game::MemoryUiSettings ui;

private:
    void note(std::string line) { log_.push_back(std::move(line)); }
    std::vector<std::string>& log_;
};

// The lines of a services log that are not questions, from index `from` on.
std::vector<std::string> calls_in(const std::vector<std::string>& log, std::size_t from = 0);

class Stage {
public:
    // Loads "scenes/levels/stage_<number>"; `before` runs on the driver before it enters.
    explicit Stage(int number = 1, const std::function<void(game::StageScreen&, RecordingServices&)>& before = {});
    // Loads the scene at `path` ("scenes/levels/rift").
    explicit Stage(const std::string& path,
                   const std::function<void(game::StageScreen&, RecordingServices&)>& before = {});
    ~Stage();

    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    engine::SceneTypeRegistry types;
    game::CreatureLibrary* library = nullptr;
    game::StageScreen* level = nullptr;
    RecordingServices* services = nullptr;
    std::vector<std::string> log;

    // Steps n frames of dt seconds (real time; the battle speed scales game time).
    void run(double dt_sec, int frames = 1);
    // Steps 1/60 s frames until done() or max_sec of real time; true when done() held.
    bool run_until(const std::function<bool()>& done, double max_sec = 600.0);
    // Kills every enemy on the field now (they leave at the end of the frame).
    void kill_all();
    // Starts the next wave and kills each enemy as it comes until the wave is over.
    void clear_wave();
    // Builds option `slot` on plot `plot` through the driver's requests.
    game::BasicTower* build(int plot, int slot = 0);
    // The log lines that are not questions, from index `from` on.
    std::vector<std::string> calls(std::size_t from = 0) const;

    template <class T>
    T* widget(std::string_view name) const {
        return level->find<T>(name);
    }
};

}  // namespace battle_test
