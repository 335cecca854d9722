/*
 * Passes each battle request on to a service looked up from one node of the scene tree. Progress
 * goes to the level manager, stats to the achievements, runs to the leaderboard, supplies to the
 * shop, and music, tips, settings and difficulty to their own managers. Services are not cached,
 * so one that enters or leaves the tree in mid-battle is noticed at the next call. A few answers
 * need no service: favours come from the campfire table, the boss count is kept in the run itself,
 * and the UI settings have a stand-by in memory.
 */
#include "game/battle/battle_services.h"

#include "engine/core/node.h"
#include "engine/core/weak_handle.h"
#include "game/data/favour_table.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"

namespace game {

namespace {

class TreeBattleServices : public BattleServices {
public:
    // Keeps a reference, not a copy, so the node must outlive this object.
    explicit TreeBattleServices(const engine::Node& from) : from_(from) {}

    int get_stage_salvage(int stage) override { return levels() ? levels()->get_stage_salvage(stage) : 0; }
    void set_stage_salvage(int stage, int gold) override {
        if (levels()) levels()->set_stage_salvage(stage, gold);
    }
    // Without progress a stage counts as not completed, the opposite of the tutorial answer below.
    bool is_level_completed(int stage) override { return levels() && levels()->is_level_completed(stage); }
    bool has_seen_stage_tutorial(int stage) override {
        // Without progress there is nobody to brief: treat it as seen.
        return !levels() || levels()->has_seen_stage_tutorial(stage);
    }
    void mark_stage_tutorial_seen(int stage) override {
        if (levels()) levels()->mark_stage_tutorial_seen(stage);
    }
    int get_stars(int stage) override { return levels() ? levels()->get_stars(stage) : 0; }
    void complete_level(int stage, int stars) override {
        if (levels()) levels()->complete_level(stage, stars);
    }
    std::string favour_carried() override { return levels() ? levels()->favour_carried() : std::string(); }
    void carry_favour(std::string_view id) override {
        if (levels()) levels()->carry_favour(id);
    }
    void consume_favour(std::string_view companion, int rest_battles) override {
        if (levels()) levels()->consume_favour(companion, rest_battles);
    }
    void tick_rest() override {
        if (levels()) levels()->tick_rest();
    }
    std::optional<BattleFavour> favour_by_id(std::string_view id) override {
        // The row's texts are copied into strings below, so the favour handed out does not depend
        // on the table's storage.
        const campfire_data::Favour* row = campfire_data::favour_by_id(id);
        if (!row) return std::nullopt;
        BattleFavour favour{.id = std::string(row->id),
                            .guest = std::string(row->guest),
                            .name = std::string(row->name),
                            .description = std::string(row->description),
                            .boon = campfire_data::as_boon(id)};
        // Only effects that carry an add amount count. Each is rounded before it is summed, so two
        // of 0.6 give 1 + 1 = 2 and not the 1 that rounding 1.2 would give. The effects also stay
        // in the boon.
        for (const EffectEntry& effect : favour.boon.effects)
            if (effect.key == "instant.lives" && effect.add) favour.instant_lives += balance::nearest_int(*effect.add);
        return favour;
    }
    int favour_rest_battles() override { return campfire_data::REST_BATTLES; }

    void add_stat(std::string_view key, std::int64_t amount) override {
        if (auto* a = find_service<AchievementManager>(from_)) a->add_stat(key, amount);
    }

    LeaderboardRun begin_run(bool endless) override {
        // Without a leaderboard the caller still gets a run, a default one, which it can pass to
        // the calls below.
        auto* board = leaderboard();
        return board ? board->begin_run(endless) : LeaderboardRun{};
    }
    void checkpoint(LeaderboardRun& run, int depth) override {
        if (auto* board = leaderboard()) board->checkpoint(run, depth);
    }
    void resume_run(LeaderboardRun& run, std::string_view saved_id) override {
        if (auto* board = leaderboard()) board->resume_run(run, saved_id);
    }
    void record_kill(LeaderboardRun& run) override {
        if (auto* board = leaderboard()) board->record_kill(run);
    }
    void count_boss(LeaderboardRun& run) override {
        // Changes the run directly and needs no leaderboard. An empty or finished run is left as
        // it is, so a boss counted after finish_run has no effect.
        if (!run.empty() && !run.finished) ++run.bosses;
    }
    void finish_run(LeaderboardRun& run, std::string_view outcome, std::int64_t net_gold, bool flawless) override {
        if (auto* board = leaderboard()) board->finish_run(run, outcome, net_gold, flawless);
    }

    // Without progress no wave is ever reported as a new record, here and for the tides.
    bool record_rift_wave(int wave) override { return levels() && levels()->record_rift_wave(wave); }
    bool record_tide_wave(int tide, int wave) override { return levels() && levels()->record_tide_wave(tide, wave); }
    int rift_best_wave() override { return levels() ? levels()->rift_best_wave : 0; }
    int rift_best_wave_legacy() override { return levels() ? levels()->rift_best_wave_legacy : 0; }
    int tide_best(int tide) override { return levels() ? levels()->tide_best(tide) : 0; }
    // With no leaderboard the answer is 0, the same as when no tide runs.
    int current_tide() override { return leaderboard() ? leaderboard()->current_tide_number() : 0; }
    void raise_stat(std::string_view key, std::int64_t value) override {
        if (auto* a = find_service<AchievementManager>(from_)) a->raise_stat(key, value);
    }
    void play_rift(int wave) override {
        if (auto* music = find_service<MusicManager>(from_)) music->play_rift(wave);
    }

    bool is_owned(std::string_view id) override {
        auto* shop = find_service<ShopManager>(from_);
        // A missing shop reads as nothing owned here and as nothing consumed below, so the two
        // answers agree.
        return shop && shop->owned_count(id) > 0;
    }
    bool consume(std::string_view id) override {
        auto* shop = find_service<ShopManager>(from_);
        return shop && shop->consume(id);
    }

    bool dismiss_active_tip() override {
        auto* tips = find_service<TutorialManager>(from_);
        return tips && tips->dismiss_active();
    }
    void play_stage_music(int stage) override {
        // The music is chosen by zone, so stages that map to the same zone ask for the same music.
        if (auto* music = find_service<MusicManager>(from_)) music->play_zone(MusicManager::zone_for_stage(stage));
    }
    void start_boss_music(double lead) override {
        if (auto* music = find_service<MusicManager>(from_)) music->start_boss(lead);
    }
    void end_boss_music() override {
        if (auto* music = find_service<MusicManager>(from_)) music->end_boss();
    }
    bool auto_start_waves() override {
        auto* settings = find_service<SettingsManager>(from_);
        // Without settings waves do not start by themselves, whereas motion effects below stay on:
        // the two defaults are opposite on purpose of their tests, one requiring the service and
        // the other excusing its absence.
        return settings && settings->auto_start_waves;
    }
    bool motion_effects_enabled() override {
        auto* settings = find_service<SettingsManager>(from_);
        return !settings || settings->motion_effects_enabled;
    }
    const balance::Preset& preset() override {
        auto* profiles = find_service<ProfileManager>(from_);
        // Falls back on the same default difficulty as difficulty() below, so the numbers and the
        // label match when there are no profiles.
        return profiles ? profiles->preset() : balance::preset_of(balance::DEFAULT_DIFFICULTY);
    }
    std::string difficulty() override {
        auto* profiles = find_service<ProfileManager>(from_);
        return profiles ? profiles->difficulty() : std::string(balance::DEFAULT_DIFFICULTY);
    }
    UiSettings* ui_settings() override {
        auto* settings = find_service<SettingsManager>(from_);
        // Never null in this form: without the service the caller gets the in-memory settings.
        // Either pointer belongs to this object and must not be used after it is gone.
        if (!settings) return &memory_;
        // Made once: the HUD scale and the hotkeys keep a reference for the whole battle.
        if (!settings_ui_) settings_ui_ = std::make_unique<SettingsUi>(*settings);
        return settings_ui_.get();
    }

private:
    // Searches the tree at each call, so a method that tests levels() and then uses it looks it up
    // twice. Null means the service is not there.
    LevelManager* levels() const { return find_service<LevelManager>(from_); }
    LeaderboardManager* leaderboard() const { return find_service<LeaderboardManager>(from_); }

    const engine::Node& from_;
    // Held by value so that its address stays the same for this object's whole life.
    MemoryUiSettings memory_;
    std::unique_ptr<SettingsUi> settings_ui_;
};

}  // namespace

// Looks up no service yet, so the services may join the tree after this call. The caller owns the
// result and sees only the interface.
std::unique_ptr<BattleServices> tree_battle_services(const engine::Node& from) {
    return std::make_unique<TreeBattleServices>(from);
}

}  // namespace game
