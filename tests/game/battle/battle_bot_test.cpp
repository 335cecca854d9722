// The battle bot: where it builds, when it raises towers and calls waves, which supplies it
// spends and when, how it casts what the ability drawer offers, the checks every battle it
// plays must pass, and its command line.
#include "tools/battle_bot/battle_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/geom/path_2d.h"
#include "engine/input/input_events.h"
#include "engine/ui/button.h"
#include "game/app/app_runner.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/player_abilities.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/services.h"
#include "game/services/skill_manager.h"
#include "game/stage/stage_fixture.h"
#include "support/temp_dir.h"
#include "tools/battle_bot/bot_options.h"
#include "tools/battle_bot/bot_session.h"

using battle_bot::BattleBot;
using battle_bot::StageReport;
using battle_test::RecordingServices;
using battle_test::Stage;
using game::StageScreen;

namespace {

// The plots of the stage ordered by their distance to the middle of the road.
std::vector<engine::Node*> plots_by_distance_to_middle(const StageScreen& level) {
    const engine::Path2D* road = level.battle().main_road();
    const engine::Curve2D* curve = road->curve();
    const engine::Vec2 middle = road->to_global(curve->sample_baked(curve->baked_length() / 2.0));
    std::vector<engine::Node*> plots;
    for (const game::BattlePlot& p : level.plots()) plots.push_back(p.plot);
    std::sort(plots.begin(), plots.end(), [&](engine::Node* a, engine::Node* b) {
        return static_cast<engine::Node2D*>(a)->global_position().distance_to(middle) <
               static_cast<engine::Node2D*>(b)->global_position().distance_to(middle);
    });
    return plots;
}

std::vector<engine::Node*> built_plots(const StageScreen& level) {
    std::vector<engine::Node*> out;
    for (const auto& [tower, plot] : level.battle().tower_plots()) out.push_back(plot);
    return out;
}

// Spawns n enemies into the running wave (or the next) and stands them at share of the road,
// a few px apart.
std::vector<game::BasicEnemy*> crowd_at(Stage& s, int n, double share) {
    if (!s.level->battle().state().wave_in_progress) s.level->battle().start_wave_now();
    s.level->spawn_timer()->stop();
    const double length = s.level->battle().main_road()->curve()->baked_length();
    std::vector<game::BasicEnemy*> out;
    for (int i = 0; i < n; ++i) {
        s.level->battle().spawn_enemy();
        auto* enemy = static_cast<game::BasicEnemy*>(s.level->battle().enemies().back());
        // They stand where they are put and live through whatever the towers do.
        enemy->max_health = enemy->current_health = 1e9;
        enemy->speed = 0.0;
        enemy->path_follow->set_progress_px(share * length + 4.0 * i);
        enemy->set_global_position(enemy->path_follow->global_position());
        out.push_back(enemy);
    }
    return out;
}

}  // namespace

TEST(BattleBotTest, BuildsTheCheapestUsefulTowerOnThePlotsNearestTheRoadsMiddleFirst) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    // The Basic Tower pays the most damage per gold of the four, and is the cheapest.
    EXPECT_EQ(BattleBot::cheapest_useful_option(level), 0);
    const std::vector<engine::Node*> order = plots_by_distance_to_middle(level);
    stage.tree.root().add_child<BattleBot>();
    stage.run(1.0 / 60.0, 2);
    // 150 gold: three Basic Towers, on the three plots nearest the middle, and nothing left.
    ASSERT_EQ(level.battle().tower_plots().size(), 3u);
    EXPECT_EQ(built_plots(level), std::vector<engine::Node*>(order.begin(), order.begin() + 3));
    for (const auto& [tower, plot] : level.battle().tower_plots()) EXPECT_EQ(tower->tower_name(), "Basic Tower");
    EXPECT_EQ(level.battle().gold(), 0);
    EXPECT_EQ(level.tower_menu_visible(), false);
}

TEST(BattleBotTest, RaisesTowersOnlyOnceEveryPlotIsBuilt) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    auto& bot = stage.tree.root().add_child<BattleBot>();
    stage.run(1.0 / 60.0, 2);
    ASSERT_EQ(level.battle().gold(), 0);
    // The first wave runs, but none of it comes, so no kill adds to the purse.
    ASSERT_TRUE(level.battle().state().wave_in_progress);
    level.spawn_timer()->stop();
    const std::size_t plots = level.plots().size();
    // Gold enough for a raise goes to new towers while a plot stands open.
    level.battle().add_gold(150);
    stage.run(1.0 / 60.0);
    EXPECT_EQ(bot.upgrades(), 0);
    EXPECT_EQ(level.battle().tower_plots().size(), 6u);
    level.battle().add_gold(static_cast<int>(plots - 6) * 50);
    stage.run(1.0 / 60.0);
    ASSERT_EQ(level.battle().tower_plots().size(), plots);
    // Then a raise as soon as the purse holds its price, on the tower nearest the middle.
    game::BasicTower* first = BattleBot::cheapest_upgrade(level);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, level.battle().tower_plots().front().first);
    level.battle().add_gold(first->upgrade_cost() - 1);
    stage.run(1.0 / 60.0);
    EXPECT_EQ(bot.upgrades(), 0);
    level.battle().add_gold(1);
    stage.run(1.0 / 60.0);
    EXPECT_EQ(bot.upgrades(), 1);
    EXPECT_EQ(first->upgrade_level, 2);
    EXPECT_EQ(level.battle().gold(), 0);

    // A rich purse fills every plot and raises every tower to the stage's cap, then stops.
    Stage rich(1);
    rich.level->battle().add_gold(1'000'000);
    rich.tree.root().add_child<BattleBot>();
    rich.run(1.0 / 60.0, 3);
    EXPECT_EQ(rich.level->battle().tower_plots().size(), rich.level->plots().size());
    for (const auto& [tower, plot] : rich.level->battle().tower_plots()) EXPECT_FALSE(tower->can_upgrade());
    EXPECT_EQ(BattleBot::cheapest_upgrade(*rich.level), nullptr);
}

TEST(BattleBotTest, ClosesTheBriefingAndCallsEachWaveOnlyOnceTheFieldIsClear) {
    Stage stage(1, [](StageScreen&, RecordingServices& s) { s.seen_briefing = false; });
    StageScreen& level = *stage.level;
    auto& bot = stage.tree.root().add_child<BattleBot>();
    bool early = false;
    int last_wave = 0;
    const bool ended = stage.run_until([&] {
        if (level.battle().state().wave_index > last_wave) {
            // A new wave begins with none of the last one left.
            early = early || level.battle().state().enemies_alive > 0;
            last_wave = level.battle().state().wave_index;
        }
        return level.level_over();
    });
    ASSERT_TRUE(ended);
    // The briefing was up, holding the pause, and the bot closed it to play.
    EXPECT_NE(std::find(stage.log.begin(), stage.log.end(), "mark_stage_tutorial_seen 1"), stage.log.end());
    EXPECT_FALSE(early);
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Victory);
    EXPECT_EQ(bot.waves_called(), level.battle().state().total_waves);
}

// One case a battle, so that ctest runs them side by side.
struct SupplyCase {
    const char* name;
    const char* why;
    int stage;
    std::map<std::string, int, std::less<>> stock;
    std::function<void(Stage&)> arrange;
    const char* spent;  // nullptr: nothing spent
};

void PrintTo(const SupplyCase& c, std::ostream* os) { *os << c.name; }

void set_lives(Stage& s, int n) { s.level->battle().edit_state().lives = n; }

const std::vector<SupplyCase>& supply_cases() {
    static const std::vector<SupplyCase> cases = {
        {"HeartsWhenLivesRunLow",
         "hearts when lives run low",
         1,
         {{"emergency_health", 1}},
         [](Stage& s) {
             crowd_at(s, 1, 0.1);
             set_lives(s, 3);
         },
         "emergency_health"},
        {"NoHeartsWhileLivesAreFine",
         "no hearts while lives are fine",
         1,
         {{"emergency_health", 1}},
         [](Stage& s) { crowd_at(s, 1, 0.1); },
         nullptr},
        {"TheBombAsALastResort",
         "the bomb as a last resort",
         1,
         {{"nuclear_bomb", 1}},
         [](Stage& s) {
             crowd_at(s, 1, 0.1);
             set_lives(s, 1);
         },
         "nuclear_bomb"},
        {"NoBombOnABossStage",
         "no bomb on a boss stage",
         5,
         {{"nuclear_bomb", 1}},
         [](Stage& s) {
             crowd_at(s, 1, 0.1);
             set_lives(s, 1);
         },
         nullptr},
        {"AMapFreezeWhenACrowdNearsTheEnd",
         "a map freeze when a crowd nears the end",
         1,
         {{"freeze", 1}},
         [](Stage& s) { crowd_at(s, 3, 0.8); },
         "freeze"},
        {"NoMapFreezeForACrowdFarFromTheEnd",
         "no map freeze for a crowd far from the end",
         1,
         {{"freeze", 1}},
         [](Stage& s) { crowd_at(s, 3, 0.2); },
         nullptr},
        {"AnAreaBombOnACrowd",
         "an area bomb on a crowd",
         1,
         {{"dynamite", 1}},
         [](Stage& s) { crowd_at(s, 6, 0.2); },
         "dynamite"},
        {"NoAreaBombOnAFew",
         "no area bomb on a few",
         1,
         {{"dynamite", 1}},
         [](Stage& s) { crowd_at(s, 5, 0.2); },
         nullptr},
        {"AnAreaFreezeOnACrowdPastHalfway",
         "an area freeze on a crowd past halfway",
         1,
         {{"area_freeze", 1}},
         [](Stage& s) { crowd_at(s, 4, 0.5); },
         "area_freeze"},
        {"NothingOwnedNothingSpent",
         "nothing owned, nothing spent",
         1,
         {},
         [](Stage& s) {
             crowd_at(s, 6, 0.8);
             set_lives(s, 1);
         },
         nullptr},
    };
    return cases;
}

class BattleBotSupplyTest : public testing::TestWithParam<SupplyCase> {};

TEST_P(BattleBotSupplyTest, SpendsOwnedSuppliesWhenTheyHelpAndNoneOtherwise) {
    const SupplyCase& c = GetParam();
    Stage stage(c.stage, [&](StageScreen&, RecordingServices& s) { s.stock = c.stock; });
    // Every plot built already, so no gold is spent and no wave called behind the case.
    stage.level->battle().add_gold(1'000'000);
    c.arrange(stage);
    auto& bot = stage.tree.root().add_child<BattleBot>();
    stage.run(1.0 / 60.0);
    const auto consumed = std::count_if(stage.log.begin(), stage.log.end(),
                                        [](const std::string& l) { return l.rfind("consume ", 0) == 0; });
    if (c.spent) {
        EXPECT_EQ(stage.services->stock[c.spent], 0) << c.why;
        EXPECT_EQ(bot.supplies_used(), 1) << c.why;
    } else {
        EXPECT_EQ(bot.supplies_used(), 0) << c.why;
        EXPECT_EQ(stage.services->stock, c.stock) << c.why;
    }
    EXPECT_EQ(consumed, bot.supplies_used()) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleBotSupplyTest, testing::ValuesIn(supply_cases()),
                         [](const testing::TestParamInfo<SupplyCase>& p) { return std::string(p.param.name); });

TEST(BattleBotTest, CastsWhatTheAbilityDrawerOffersWhereTheEnemiesCrowd) {
    // The battle's own drawer with one aimed ability equipped, clicked through the input stages.
    test_support::TempDir home;
    const engine::UserDir dir(home.path());
    game::ProfileManager profiles(dir);
    engine::SceneTree stores;
    auto& levels = stores.root().add_child<game::LevelManager>(profiles, dir);
    auto& skills = stores.root().add_child<game::SkillManager>(profiles, dir, levels);
    skills.ranks["vine_snare"] = 1;
    skills.equipped_abilities = {"vine_snare"};
    Stage stage(1, [&](StageScreen& level, RecordingServices&) {
        game::add_input_stages(stage.tree, engine::DESIGN_SIZE);
        level.widgets.skills = &skills;
    });
    game::battle_ui::PlayerAbilities* bar = stage.level->player_abilities();
    ASSERT_NE(bar, nullptr);
    stage.level->battle().add_gold(1'000'000);
    // With nothing on the field to aim at, the drawer is shut again and nothing is cast.
    auto& bot = stage.tree.root().add_child<BattleBot>();
    stage.run(1.0 / 60.0, 2);
    ASSERT_TRUE(stage.level->battle().state().wave_in_progress);
    EXPECT_EQ(bot.abilities_cast(), 0);
    EXPECT_FALSE(bar->ability_menu()->visible());
    EXPECT_FALSE(bar->overlay()->visible());

    const std::vector<game::BasicEnemy*> crowd = crowd_at(stage, 4, 0.5);
    // The next look comes within a second; its click on the field waits for the aim to stand.
    stage.run(1.0 / 60.0, 95);
    ASSERT_EQ(bar->patches.size(), 1u);
    EXPECT_EQ(bot.abilities_cast(), 1);
    EXPECT_LE(bar->patches[0].at.distance_to(crowd[0]->global_position()), 20.0);
    EXPECT_FALSE(bar->overlay()->visible());
}

TEST(BattleBotTest, CastsAnAbilityThePlayerHasEquippedThroughTheBattlesOwnDrawer) {
    battle_bot::BotSession session("normal");
    ASSERT_TRUE(session.ok()) << session.error();
    game::SkillManager& skills = session.services().skills();
    skills.ranks["vine_snare"] = 1;
    skills.equipped_abilities = {"vine_snare"};
    const StageReport report = session.play(2);
    EXPECT_TRUE(report.sound()) << battle_bot::report_line(report);
    EXPECT_GT(report.abilities_cast, 0) << battle_bot::report_line(report);
}

TEST(BattleBotTest, TheBattleChecksBite) {
    struct Case {
        const char* why;
        std::function<void(StageReport&)> spoil;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a stage that did not open", [](StageReport& r) { r.opened = false; }, "did not open"},
        {"a battle still running", [](StageReport& r) { r.outcome = game::BattleOutcome::Running; }, "never ended"},
        {"an enemy off the road",
         [](StageReport& r) {
             r.off_road_frames = 2;
             r.worst_off_road_px = 40.0;
         },
         "left the road in 2 frames (up to 40 px)"},
        {"a purse below zero", [](StageReport& r) { r.gold_min = -5; }, "purse fell to -5"},
    };
    StageReport fine;
    fine.stage = 3;
    fine.difficulty = "hard";
    fine.opened = true;
    fine.outcome = game::BattleOutcome::Defeat;
    EXPECT_TRUE(fine.sound());
    EXPECT_EQ(battle_bot::report_line(fine).find("FAILED"), std::string::npos);
    for (const Case& c : cases) {
        StageReport r = fine;
        c.spoil(r);
        std::string why;
        EXPECT_FALSE(r.sound(&why)) << c.why;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.why << ": " << why;
        EXPECT_NE(battle_bot::report_line(r).find("FAILED: " + why), std::string::npos) << c.why;
    }

    // The road check measures what it should: an enemy pushed off its road by 50 px.
    Stage stage(1);
    game::BasicEnemy* enemy = crowd_at(stage, 1, 0.3).front();
    EXPECT_LT(battle_bot::BotSession::worst_off_road(*stage.level), battle_bot::BotSession::ROAD_TOLERANCE_PX);
    const engine::Vec2 along = enemy->path_follow->global_position();
    const engine::Curve2D* curve = stage.level->battle().main_road()->curve();
    const engine::Vec2 tangent = curve->sample_baked_tangent(enemy->path_follow->progress_px());
    enemy->set_global_position(along + engine::Vec2{-tangent.y, tangent.x} * 50.0);
    EXPECT_NEAR(battle_bot::BotSession::worst_off_road(*stage.level), 50.0, 2.0);
}

TEST(BattleBotTest, OneStagePlayedOnAFreshProfileReportsItsBattle) {
    battle_bot::BotSession session("hard");
    ASSERT_TRUE(session.ok()) << session.error();
    const StageReport report = session.play(1);
    EXPECT_TRUE(report.sound()) << battle_bot::report_line(report);
    EXPECT_EQ(report.outcome, game::BattleOutcome::Victory);
    EXPECT_EQ(report.waves, report.total_waves);
    EXPECT_GT(report.kills, 0);
    EXPECT_GT(report.battle_sec, 0.0);
    EXPECT_EQ(report_line(report).rfind("stage  1 [hard] victory | stars ", 0), 0u) << report_line(report);

    EXPECT_FALSE(battle_bot::BotSession("brutal").ok());
}

TEST(BattleBotTest, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::vector<int> stages;  // empty: refused
        std::vector<std::string> difficulties;
    };
    const std::vector<int> all = [] {
        std::vector<int> v;
        for (int s = 1; s <= 50; ++s) v.push_back(s);
        return v;
    }();
    const std::vector<std::string> four{"easy", "normal", "hard", "insanity"};
    const std::vector<Case> cases = {
        {{}, all, four},
        {{"--stages", "1-3", "--difficulties", "normal"}, {1, 2, 3}, {"normal"}},
        {{"--stages", "7,1-2,2", "--difficulty", "hard,easy,hard"}, {7, 1, 2}, {"hard", "easy"}},
        {{"--stages", "50"}, {50}, four},
        {{"--stages", "0"}, {}, {}},
        {{"--stages", "51"}, {}, {}},
        {{"--stages", "5-3"}, {}, {}},
        {{"--stages", "1,,2"}, {}, {}},
        {{"--stages", "x"}, {}, {}},
        {{"--stages"}, {}, {}},
        {{"--difficulties", "brutal"}, {}, {}},
        {{"--difficulties"}, {}, {}},
        {{"--fast"}, {}, {}},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto options = battle_bot::parse_options(c.args, why);
        const std::string shown = c.args.empty() ? "(none)" : c.args.front() + " " + c.args.back();
        if (c.stages.empty()) {
            EXPECT_FALSE(options) << shown;
            EXPECT_FALSE(why.empty()) << shown;
            continue;
        }
        ASSERT_TRUE(options) << shown << ": " << why;
        EXPECT_EQ(options->stages, c.stages) << shown;
        EXPECT_EQ(options->difficulties, c.difficulties) << shown;
    }
}
