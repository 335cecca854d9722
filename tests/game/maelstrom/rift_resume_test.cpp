// A descent saved and resumed: the round trip of everything it holds, the wave left while it ran
// and its one life, the countdown a resume gives, the guards and the break-time poll, a file
// that is damaged, outdated or holds nonsense, a scripted run, and an offer left open. The
// rules' cases run on the small rift field over a temp user folder; the offer and the notice
// run on the Maelstrom scene with its real screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/timer.h"
#include "engine/ui/label.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/lives_meter.h"
#include "game/data/rift_boon_data.h"
#include "game/data/run_modifiers.h"
#include "game/maelstrom/resume_notice.h"
#include "game/maelstrom/rift_boon_picker.h"
#include "game/maelstrom/rift_field.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/warning_log.h"
#include "game/stage/stage_fixture.h"
#include "support/temp_dir.h"

using game::RiftRules;
using game::RiftRunSave;
using rift_test::RiftField;
using rift_test::WarningLog;

namespace {

// Plays a descent over a temp folder, lets the rules write their save, and opens a second descent
// on the same folder to see what comes back. `Descent` supplies the file's place and a hand-moved
// clock for the poll; the helpers write, read or mark the file directly, so a test can tell
// whether anything touched it. Later cases load the Maelstrom scene, where the resume happens as
// the stage starts and the screen shows the offer and the notice.
constexpr double FRAME = 1.0 / 60.0;

// A descent on the small field whose file lives in dir; its poll's clock is `msec`.
struct Descent {
    // The save and the clock are swapped in through the field's `before` hook, so the battle never
    // begins with the default ones. The clock's lambda keeps a pointer to this object, which
    // therefore has to stay where it was built. With `enabled` false the save belongs to a
    // scripted run.
    Descent(const test_support::TempDir& dir, bool enabled = true)
        : field([&](game::Battle& battle, battle_test::RecordingServices&) {
              auto& rules = static_cast<RiftRules&>(battle.rules());
              rules.run_save = RiftRunSave(engine::UserDir(dir.path()), {}, enabled);
              rules.real_msec = [this] { return msec; };
          }) {
        field.rules->install_run_layers(*field.battle);
        // A deep stage's rank cap: every tower may rise to its last rank.
        field.root->set_meta("level_number", 50);
    }
    game::Battle& battle() { return *field.battle; }
    RiftRules& rules() { return *field.rules; }
    // The index must be one of the field's spots, 0 to 11.
    game::TowerPlot* plot(int index) { return battle().plot_nodes()[static_cast<std::size_t>(index)].get(); }
    // The battle maps towers to plots, so the search runs backwards over that map. Null means that
    // nothing stands on the plot.
    game::BasicTower* tower_on(int index) {
        for (const auto& [tower, on] : battle().tower_plots())
            if (on == plot(index)) return tower;
        return nullptr;
    }
    // Clears waves until `wave` is done.
    void clear_through(int wave) {
        while (battle().state().wave_index < wave) field.clear_wave();
    }
    // One poll, half a second of real time after the last.
    void poll() {
        // 600 ms is safely over the half second between polls. Running frames does not move this
        // clock, so a frame run without this step finds the poll not yet due.
        msec += 600;
        field.run(FRAME);
    }

    // Declared before `field` so that it is already set while the field is being built, when the
    // hook hands out a clock that reads it.
    std::int64_t msec = 0;
    RiftField field;
};

std::filesystem::path file_in(const test_support::TempDir& dir) { return dir.path() / "rift_run.json"; }

// Parses without exceptions: a missing or broken file gives a discarded value instead of a throw.
// Callers should expect a sound file before asking it for keys.
RiftRunSave::Saved saved_in(const test_support::TempDir& dir) {
    std::ifstream in(file_in(dir));
    return RiftRunSave::Saved::parse(in, nullptr, false);
}

// The stream is a temporary that closes at the end of the statement, so the text is fully on disk
// before the next line reads it. Anything already in the file is replaced.
void put(const test_support::TempDir& dir, const std::string& text) { std::ofstream(file_in(dir)) << text; }

// Reads the bytes unchanged, so a test can compare the file exactly. A missing file reads as an
// empty string.
std::string contents(const test_support::TempDir& dir) {
    std::ifstream in(file_in(dir), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A minimal break save of the current version, with these keys over it.
void put_state(const test_support::TempDir& dir, const RiftRunSave::Saved& over) {
    RiftRunSave::Saved state = {{"wave", 5},        {"waves_survived", 5}, {"lives", 4},  {"shards", 420},
                                {"rng_seed", "77"}, {"rng_state", "99"},   {"version", 3}};
    // An empty `{}` arrives as null and not as an object, and `update` would throw on it. Keys in
    // `over` replace those above or are added to them; `break_left`, for one, is absent unless a
    // case names it.
    if (over.is_object()) state.update(over);
    put(dir, state.dump());
}

}  // namespace

TEST(RiftResumeTest, EverythingADescentHoldsComesBackAndTheNextDrawIsTheSame) {
    test_support::TempDir dir;
    Descent left(dir);
    // A seed that uses the top of its 64 bits. Passed through a double or a signed number it would
    // come back changed.
    left.rules().rift_rng.set_seed(0xfedcba9876543210ULL);
    left.clear_through(6);
    game::Battle& battle = left.battle();
    game::RunModifiers& mods = *battle.run_mods();
    // The same boon is taken twice with another between. The restored list must name it once, in
    // its first place, with the count of two kept as stacks.
    mods.apply_boon(game::rift_boon_data::by_id("keen_arrows").record());
    mods.apply_boon(game::rift_boon_data::by_id("bulwark").record());
    mods.apply_boon(game::rift_boon_data::by_id("keen_arrows").record());
    left.rules().set_mutations_by_id(battle, {"ironhide"});
    battle.add_gold(5000);
    ASSERT_EQ(battle.build_tower(left.plot(3), 2), game::BuildResult::Built);
    game::BasicTower& cannon = *left.tower_on(3);
    // Three upgrades take the tower from level 1 to level 4, the level expected after the resume.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(battle.upgrade(cannon));
    cannon.target_mode = 3;
    cannon.auto_overcharge = true;
    ASSERT_EQ(battle.build_tower(left.plot(0), 1), game::BuildResult::Built);
    battle.abilities().cooldowns["meteor"] = 12.5;
    ASSERT_TRUE(left.rules().save_run(battle));

    // These values are read after the save, with no frame in between, so they are exactly what the
    // file should hold.
    const int lives = battle.state().lives;
    const int purse = battle.gold();
    const int invested = battle.invested_in(cannon);
    const int serial = left.rules().spawn_serial;
    const auto cycle = mods.mutation_cycle_start();
    const auto active = mods.active_mutations();
    // A copy, so that taking the next number for the comparison does not advance the generator of
    // the first descent.
    engine::Random next = left.rules().rift_rng;

    Descent back(dir);
    // Cleared first, so the 12.5 found later can only have come from the file.
    back.battle().abilities().cooldowns["meteor"] = 0.0;
    // The log also holds what building the field called. Starting at this index limits the check
    // to calls made by the resume.
    const std::size_t from = back.field.log.size();
    ASSERT_TRUE(back.rules().resume_saved_descent(back.battle()));
    const game::BattleState& state = back.battle().state();
    EXPECT_EQ(state.wave_index, 6);
    EXPECT_EQ(back.rules().waves_survived, 6);
    // The boon was taken before the save, so its lives are already in the saved number. Applying
    // it again on resume would add them twice.
    EXPECT_EQ(state.lives, lives) << "Bulwark's lives are not granted again";
    EXPECT_EQ(back.battle().gold(), purse);
    const game::RunModifiers& restored = *back.battle().run_mods();
    EXPECT_EQ(restored.boons_taken(), (std::vector<std::string>{"keen_arrows", "bulwark"}));
    EXPECT_EQ(restored.stacks("keen_arrows"), 2);
    EXPECT_EQ(restored.active_mutations(), active);
    EXPECT_EQ(restored.mutation_cycle_start(), cycle);
    game::BasicTower* tower = back.tower_on(3);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->tower_id, "cannon_tower");
    EXPECT_EQ(tower->upgrade_level, 4);
    EXPECT_EQ(back.battle().invested_in(*tower), invested) << "a sale refunds what it cost";
    EXPECT_EQ(tower->target_mode, 3);
    EXPECT_TRUE(tower->auto_overcharge);
    EXPECT_FALSE(back.plot(3)->visible()) << "its plot is built";
    ASSERT_NE(back.tower_on(0), nullptr);
    EXPECT_EQ(back.tower_on(0)->tower_id, "frost_tower");
    EXPECT_FALSE(back.tower_on(0)->auto_overcharge);
    EXPECT_DOUBLE_EQ(back.battle().abilities().cooldowns["meteor"], 12.5);
    EXPECT_EQ(back.rules().spawn_serial, serial);
    EXPECT_EQ(back.rules().rift_rng.seed(), 0xfedcba9876543210ULL);
    // The same next number shows that the generator's position was restored and not only its seed.
    EXPECT_EQ(back.rules().rift_rng.next_u32(), next.next_u32());
    // A resume puts towers and lives back without the steps of play that earn them. Counting them
    // again would swell the player's statistics with each resume.
    for (const std::string& call : back.field.calls(from)) {
        EXPECT_FALSE(call.starts_with("add_stat towers_built")) << "restored towers are not built again";
        EXPECT_FALSE(call.starts_with("add_stat lives_lost")) << "a break save costs nothing";
    }
    EXPECT_NEAR(back.field.auto_timer->wait_time_sec(), RiftRules::RIFT_WAVE_BREAK_SECONDS, 0.5)
        << "the break goes on where it was left";
}

TEST(RiftResumeTest, AWaveLeftWhileItRanStartsOverAfterTwentyFiveSecondsForOneLifeOnce) {
    test_support::TempDir dir;
    int lives = 0;
    {
        Descent left(dir);
        left.clear_through(6);
        lives = left.battle().state().lives;
        ASSERT_TRUE(left.battle().start_wave_now());
        left.field.run(FRAME, 30);
        ASSERT_TRUE(left.battle().state().wave_in_progress);
        // Where a flag is expected to be true, the fallback for a missing key is false, and
        // further down it is the other way round. A file without the key therefore fails either
        // check.
        EXPECT_TRUE(saved_in(dir).value("wave_started", false));
        EXPECT_EQ(saved_in(dir).value("wave", 0), 6) << "the wave-start save holds the break before wave 7";
        // Had leaving written a break save here, it would clear the flag, and abandoning a lost
        // wave would cost nothing.
        left.battle().leave();
        EXPECT_TRUE(saved_in(dir).value("wave_started", false)) << "leaving in a wave writes nothing";
    }
    {
        Descent back(dir);
        const std::size_t from = back.field.log.size();
        ASSERT_TRUE(back.rules().resume_saved_descent(back.battle()));
        EXPECT_EQ(back.battle().state().wave_index, 6);
        EXPECT_EQ(back.battle().state().lives, lives - 1);
        EXPECT_DOUBLE_EQ(back.field.auto_timer->wait_time_sec(), RiftRules::RIFT_WAVE_BREAK_SECONDS);
        const auto calls = back.field.calls(from);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "add_stat lives_lost 1"), calls.end());
        // The resume itself writes the file again, so the cost is settled even if the game closes
        // before the next save.
        EXPECT_FALSE(saved_in(dir).value("wave_started", true)) << "the penalty is paid once";
        back.battle().leave();
    }
    // The third descent resumes from the break in which the second one left. Its lives equal the
    // second one's, so one interrupted wave costs one life however often the player leaves
    // afterwards.
    Descent again(dir);
    ASSERT_TRUE(again.rules().resume_saved_descent(again.battle()));
    EXPECT_EQ(again.battle().state().lives, lives - 1) << "leaving again in that break costs nothing";
}

TEST(RiftResumeTest, TheLivesAndTheCountdownAResumeGives) {
    struct Case {
        const char* what;
        RiftRunSave::Saved over;
        int lives;
        double countdown;
    };
    // The base save has four lives. A started wave takes one, but never the last: 4 becomes 3 and
    // 1 stays 1. It also gives the full 25 s whatever `break_left` says. A break keeps its
    // remaining time within 15 to 25 s, so 20 stays 20, 3 becomes 15 and 1e300 becomes 25; with no
    // time saved it gives 15. Lives stop at 9,999.
    const std::vector<Case> cases = {
        {"a wave started with one life left", {{"wave_started", true}, {"lives", 1}}, 1, 25.0},
        {"a wave started with four lives", {{"wave_started", true}}, 3, 25.0},
        {"a break with 20 s left", {{"break_left", 20.0}}, 4, 20.0},
        {"a break with 3 s left", {{"break_left", 3.0}}, 4, 15.0},
        {"a wave started ignores the break left", {{"wave_started", true}, {"break_left", 3.0}}, 3, 25.0},
        {"lives past any descent's", {{"lives", 2'000'000'000}}, 9'999, 15.0},
        {"a break longer than a whole one", {{"break_left", 1e300}}, 4, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        put_state(dir, c.over);
        Descent back(dir);
        ASSERT_TRUE(back.rules().resume_saved_descent(back.battle()));
        EXPECT_EQ(back.battle().state().lives, c.lives);
        EXPECT_DOUBLE_EQ(back.field.auto_timer->wait_time_sec(), c.countdown);
    }
}

TEST(RiftResumeTest, TheGuardsDecideWhenASaveIsWritten) {
    struct Case {
        const char* what;
        std::function<void(Descent&)> set_up;
        bool wave_started;
        bool only_if_changed;
        bool writes;
    };
    // Clearing waves makes the rules save by themselves, so a file already exists when this set-up
    // ends.
    const auto at_wave_two = [](Descent& d) { d.clear_through(2); };
    const auto over = [&](Descent& d) {
        at_wave_two(d);
        d.battle().edit_state().level_over = true;
    };
    const std::vector<Case> cases = {
        {"a break", at_wave_two, false, false, true},
        {"before the first wave without a file", [](Descent&) {}, false, false, false},
        {"before the first wave at a wave start", [](Descent&) {}, true, false, true},
        {"over", over, false, false, false},
        {"over, at a wave start", over, true, false, false},
        {"a blast pending",
         [&](Descent& d) {
             at_wave_two(d);
             d.battle().edit_state().nuclear_pending = true;
         },
         false, false, false},
        {"during a wave",
         [&](Descent& d) {
             at_wave_two(d);
             d.battle().edit_state().wave_in_progress = true;
         },
         false, false, false},
        {"the offer open",
         [&](Descent& d) {
             at_wave_two(d);
             // The hook is answered on the spot: true blocks the save, while false in the next
             // case lets it through although an offer hook is set.
             d.rules().offer_showing = [] { return true; };
         },
         false, false, false},
        {"the offer closing",
         [&](Descent& d) {
             at_wave_two(d);
             d.rules().offer_showing = [] { return false; };
         },
         false, false, true},
        {"unchanged since the last write", at_wave_two, false, true, false},
        {"unchanged but the file is gone",
         [&](Descent& d) {
             at_wave_two(d);
             d.rules().run_save.clear();
         },
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        Descent descent(dir);
        c.set_up(descent);
        const std::string what = c.what;
        // Set-up leaves a file behind, so it is removed to make a write visible by the file's
        // return. The one exception has already cleared its save in set-up. Removing a file that
        // was never there does no harm.
        if (what != "unchanged but the file is gone") std::filesystem::remove(file_in(dir));
        if (what == "unchanged since the last write") {
            // Puts the current state on file first, so the guarded call below has nothing new to
            // write.
            ASSERT_TRUE(descent.rules().save_run(descent.battle()));
        }
        EXPECT_EQ(descent.rules().save_run(descent.battle(), c.wave_started, c.only_if_changed), c.writes);
        // A file may be there although this call wrote nothing: in the unchanged case it is the
        // one saved just before. In the other cases it exists only if the call wrote it.
        EXPECT_EQ(std::filesystem::exists(file_in(dir)), c.writes || c.only_if_changed);
    }
}

TEST(RiftResumeTest, AnIdleBreakWritesNothingAStartingCooldownDoesAndAFailedWriteIsTriedAgain) {
    test_support::TempDir dir;
    Descent descent(dir);
    descent.clear_through(2);
    game::Battle& battle = descent.battle();
    // Gives the ability a known cooldown, and the poll after it settles that state on file before
    // the marker goes in.
    battle.abilities().cooldowns["meteor"] = 0.0;
    descent.poll();
    // A mark in the file shows whether anything wrote it since.
    put(dir, "marked");
    // Ten polls of 600 ms each are due, so the marker survives because nothing counts as changed
    // and not because the clock held them back.
    for (int i = 0; i < 10; ++i) descent.poll();
    EXPECT_EQ(contents(dir), "marked") << "the countdown running and the clock never write";

    battle.abilities().cooldowns["meteor"] = 30.0;
    // This frame runs without moving the poll's clock, so the new cooldown must wait for the next
    // due poll.
    descent.field.run(FRAME);
    EXPECT_EQ(contents(dir), "marked") << "at most once per half second";
    descent.poll();
    EXPECT_DOUBLE_EQ(saved_in(dir).value("cooldowns", RiftRunSave::Saved::object()).value("meteor", 0.0), 30.0);

    std::filesystem::remove(file_in(dir));
    // A folder at the file's own path makes the write fail. The entry inside keeps it from being
    // empty, so it cannot simply be removed or replaced by the new file.
    std::filesystem::create_directories(file_in(dir) / "held");
    // Without a change the poll would not try to write, and there would be no failure to see.
    battle.add_gold(5);
    {
        WarningLog warnings;
        descent.poll();
        EXPECT_TRUE(warnings.holds("Could not save the rift run: "));
        // An empty signature matches no state, so the following poll writes again although nothing
        // has changed since the failure. Keeping the new signature would count the failed save as
        // done.
        EXPECT_TRUE(descent.rules().saved_signature.empty());
    }
    std::filesystem::remove_all(file_in(dir));
    descent.poll();
    EXPECT_EQ(saved_in(dir).value("shards", 0), battle.gold()) << "the next poll writes it";
}

TEST(RiftResumeTest, AnUpgradeASaleOrAnOverchargeInABreakIsSavedAtOnceButNotInAWave) {
    struct Case {
        const char* what;
        std::function<bool(game::Battle&, game::BasicTower&)> act;
    };
    // Each action returns whether the battle accepted it, so a refused upgrade, sale or overcharge
    // stops the test instead of passing as one that was not saved.
    const std::vector<Case> cases = {
        {"an upgrade", [](game::Battle& b, game::BasicTower& t) { return b.upgrade(t); }},
        {"a sale", [](game::Battle& b, game::BasicTower& t) { return b.sell(t); }},
        {"an overcharge", [](game::Battle& b, game::BasicTower& t) { return b.overcharge(t); }},
    };
    for (const Case& c : cases) {
        for (const bool in_wave : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (in_wave ? " in a wave" : " in a break"));
            test_support::TempDir dir;
            Descent descent(dir);
            descent.clear_through(1);
            game::Battle& battle = descent.battle();
            battle.add_gold(2000);
            ASSERT_EQ(battle.build_tower(descent.plot(1), 0), game::BuildResult::Built);
            if (in_wave) {
                ASSERT_TRUE(battle.start_wave_now());
                descent.field.run(FRAME);
            }
            // The marker goes in after the tower is built, so that a save made by the building
            // cannot be taken for the one under test. No frame or poll runs between the action and
            // the reading of the file, so only a save made at once can replace it.
            put(dir, "marked");
            ASSERT_TRUE(c.act(battle, *descent.tower_on(1)));
            if (in_wave) {
                // During a wave the file must keep the break before it, because a resume starts
                // the whole wave over.
                EXPECT_EQ(contents(dir), "marked");
                continue;
            }
            const RiftRunSave::Saved saved = saved_in(dir);
            EXPECT_EQ(saved.value("shards", 0), battle.gold());
            // The sold tower must be gone from the file, while an upgraded or overcharged one is
            // still its single entry.
            EXPECT_EQ(saved.value("towers", RiftRunSave::Saved::array()).size(),
                      c.what == std::string("a sale") ? 0u : 1u);
        }
    }
}

TEST(RiftResumeTest, ADamagedOutdatedOrNonsenseFileNeverBreaksTheNewDescent) {
    {
        SCOPED_TRACE("garbage");
        test_support::TempDir dir;
        put(dir, "{\"wave\": 9, oops");
        Descent fresh(dir);
        WarningLog warnings;
        // An unreadable file is reported and set aside under a `.bad` name, and the descent starts
        // as new with wave 0 and 300 shards. Nothing is thrown and nothing is half restored.
        EXPECT_FALSE(fresh.rules().resume_saved_descent(fresh.battle()));
        EXPECT_TRUE(warnings.holds("Rift run save is unreadable; ignoring it."));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "rift_run.json.bad"));
        EXPECT_EQ(fresh.battle().state().wave_index, 0);
        EXPECT_EQ(fresh.battle().gold(), 300);
    }
    {
        SCOPED_TRACE("version 2");
        test_support::TempDir dir;
        put_state(dir, {{"version", 2}});
        Descent fresh(dir);
        EXPECT_FALSE(fresh.rules().resume_saved_descent(fresh.battle()));
        // An older version is sound JSON but is not resumed. It is flagged as outdated, so it can
        // be told apart from a damaged file.
        EXPECT_TRUE(fresh.rules().run_save.outdated());
        EXPECT_EQ(fresh.battle().gold(), 300);
    }
    SCOPED_TRACE("nonsense");
    test_support::TempDir dir;
    // The version stays the current one, so the file is accepted and each value has to be mended
    // by itself. Of the towers only the entry for plot 2 with option 1 is sound: the others are
    // not an object, name an unknown plot or option, lack a plot, or come second for plot 2.
    put_state(dir, RiftRunSave::Saved::parse(R"({
        "wave": -3, "lives": -5, "lives_lost": -2, "shards": -10, "spawn_serial": "x", "rng_seed": "seven",
        "boons_taken": ["keen_arrows", "no_such_boon", 12, "keen_arrows"], "boon_stacks": {"keen_arrows": 99},
        "mutations": ["no_such_mutation", "ironhide"], "mutation_cycle_start": -6, "tide": -1,
        "towers": [7, {"plot": 99, "option": 0}, {"plot": 2, "option": 7}, {"plot": -1, "option": 0},
                   {"plot": 2, "option": 1, "level": 99, "target_mode": 9, "build_cost": -40, "upgrade_spent": -1},
                   {"plot": 2, "option": 0}, {"option": 0}],
        "cooldowns": {"meteor": -4}, "kills": -1, "run": 5})"));
    Descent back(dir);
    // A running cooldown is set first, so the 0 expected below shows that the saved -4 was applied
    // and raised to 0, not passed over.
    back.battle().abilities().cooldowns["meteor"] = 8.0;
    ASSERT_TRUE(back.rules().resume_saved_descent(back.battle()));
    const game::BattleState& state = back.battle().state();
    EXPECT_EQ(state.wave_index, 0);
    // Lives are raised to 1 and not 0, so a resumed descent is never already lost. Shards do stop
    // at 0 and do not fall back to the starting 300.
    EXPECT_EQ(state.lives, 1);
    EXPECT_EQ(state.lives_lost_this_run, 0);
    EXPECT_EQ(back.battle().gold(), 0);
    EXPECT_EQ(back.rules().spawn_serial, 0);
    EXPECT_EQ(back.rules().rift_rng.seed(), 0u);
    const game::RunModifiers& mods = *back.battle().run_mods();
    EXPECT_EQ(mods.boons_taken(), std::vector<std::string>{"keen_arrows"});
    // The file asks for 99 stacks, and the boon's own cap limits them. The repeated id adds no
    // second entry, and the unknown id and the bare number are dropped.
    EXPECT_EQ(mods.stacks("keen_arrows"), game::rift_boon_data::by_id("keen_arrows").stack_cap());
    EXPECT_EQ(mods.active_mutations(), std::vector<std::string>{"ironhide"});
    EXPECT_EQ(back.rules().tide_number, 0);
    ASSERT_EQ(back.battle().tower_plots().size(), 1u) << "only the one sound entry";
    game::BasicTower* tower = back.tower_on(2);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->tower_id, "frost_tower") << "the second tower for plot 2 finds it taken";
    // Level 99 is cut to the highest rank, target mode 9 to 4, and the negative costs to 0, so a
    // later sale cannot pay out or take away on the strength of bad numbers.
    EXPECT_EQ(tower->upgrade_level, game::BasicTower::MAX_UPGRADE_LEVEL);
    EXPECT_EQ(tower->target_mode, 4);
    EXPECT_EQ(back.battle().invested_in(*tower), 0);
    EXPECT_DOUBLE_EQ(back.battle().abilities().cooldowns["meteor"], 0.0);
    EXPECT_EQ(state.leaderboard_run.kills, 0);

    SCOPED_TRACE("deeper than any descent");
    test_support::TempDir deep_dir;
    put_state(deep_dir, {{"wave", 2'000'000'000}, {"waves_survived", 2'000'000'000}});
    Descent deep(deep_dir);
    ASSERT_TRUE(deep.rules().resume_saved_descent(deep.battle()));
    // Both counters stop at a million, which leaves plenty of room before further waves could
    // overflow an int.
    EXPECT_EQ(deep.battle().state().wave_index, 1'000'000);
    EXPECT_EQ(deep.rules().waves_survived, 1'000'000);
}

TEST(RiftResumeTest, AScriptedRunCreatesReadsAndRemovesNothingAndADefeatDeletesTheFile) {
    test_support::TempDir dir;
    put_state(dir, {});
    const std::string before = contents(dir);
    {
        // The file is valid and could be resumed, so the refusal comes from the disabled save
        // alone. Playing two waves, a poll and a defeat must then leave it byte for byte as it
        // was.
        Descent scripted(dir, false);
        EXPECT_FALSE(scripted.rules().resume_saved_descent(scripted.battle()));
        scripted.clear_through(2);
        scripted.poll();
        scripted.battle().lose();
        EXPECT_EQ(contents(dir), before) << "untouched";
        std::filesystem::remove(file_in(dir));
        // The same again with no file present: a scripted run must not create one either, neither
        // at a wave's end nor on leaving.
        Descent scripted_new(dir, false);
        scripted_new.clear_through(1);
        scripted_new.battle().leave();
        EXPECT_FALSE(std::filesystem::exists(file_in(dir)));
    }
    put_state(dir, {});
    Descent lost(dir);
    ASSERT_TRUE(lost.rules().resume_saved_descent(lost.battle()));
    // Resuming does not use the file up. It stays until the defeat, so closing the game straight
    // after a resume loses nothing.
    EXPECT_TRUE(std::filesystem::exists(file_in(dir)));
    lost.battle().lose();
    EXPECT_FALSE(std::filesystem::exists(file_in(dir))) << "a lost descent cannot be resumed";
}

// ---- on the Maelstrom's own screen ---------------------------------------------------------

namespace {

game::RiftScreen& rift(const battle_test::Stage& stage) { return *dynamic_cast<game::RiftScreen*>(stage.level); }

// The Maelstrom scene whose descent keeps its file in dir.
std::unique_ptr<battle_test::Stage> maelstrom(const test_support::TempDir& dir) {
    // The save is put in place by the stage's set-up hook, before the screen looks for a descent
    // to resume. The test therefore never reads or writes the real user folder.
    return std::make_unique<battle_test::Stage>(
        "scenes/levels/rift", [&dir](game::StageScreen& level, battle_test::RecordingServices&) {
            dynamic_cast<game::RiftScreen&>(level).rift().run_save = RiftRunSave(engine::UserDir(dir.path()), {}, true);
        });
}

std::vector<std::string> card_ids(const game::RiftBoonPicker& picker) {
    // The ids are copied, so the list outlives the picker and its stage and can be compared with
    // the cards of the next one. Their order counts too.
    std::vector<std::string> ids;
    for (const game::Boon& boon : picker.offer()) ids.push_back(boon.id);
    return ids;
}

}  // namespace

TEST(RiftResumeTest, ClosingWithTheOfferOpenReopensTheSameCardsWithTheShardsOfThatMoment) {
    test_support::TempDir dir;
    std::vector<std::string> cards;
    int shards = 0;
    {
        auto stage = maelstrom(dir);
        stage->run(FRAME);
        game::RiftScreen& level = rift(*stage);
        // Clearing one wave from here ends wave 4, and the next frame opens the boon offer.
        level.battle().edit_state().wave_index = 3;
        stage->clear_wave();
        stage->run(FRAME);
        game::RiftBoonPicker* picker = level.boon_picker();
        ASSERT_NE(picker, nullptr);
        cards = card_ids(*picker);
        shards = level.battle().gold();
        // The window closes over the open offer: the wave-end save stands.
        EXPECT_FALSE(level.rift().save_run(level.battle()));
        EXPECT_TRUE(saved_in(dir).value("boon_offer_due", false));
    }
    auto stage = maelstrom(dir);
    // The second stage resumes on its own while it starts; the test calls nothing for it.
    stage->run(FRAME, 2);
    game::RiftScreen& level = rift(*stage);
    EXPECT_EQ(level.battle().state().wave_index, 4);
    game::RiftBoonPicker* picker = level.boon_picker();
    ASSERT_NE(picker, nullptr) << "the owed offer opens again";
    EXPECT_EQ(card_ids(*picker), cards);
    EXPECT_EQ(level.battle().gold(), shards);
    auto* notice = level.hud_layer()->find<game::ResumeNotice>(game::ResumeNotice::NAME);
    ASSERT_NE(notice, nullptr);
    // The heading names the wave to be played next: four are done, so it says 05.
    EXPECT_EQ(notice->find<engine::Label>("Heading")->text(), "DESCENT RESUMED  \u00b7  WAVE 05");
    EXPECT_EQ(notice->find<engine::Label>("Penalty"), nullptr);
    picker->dismiss();
    // Closing the offer allows saving again, and one frame is enough for the file to stop owing
    // it. Otherwise another resume would hand out the same offer twice.
    stage->run(FRAME);
    EXPECT_FALSE(saved_in(dir).value("boon_offer_due", true)) << "the closed offer is saved";
    stage->run(FRAME, 60 * 5);
    EXPECT_EQ(level.hud_layer()->find<game::ResumeNotice>(game::ResumeNotice::NAME), nullptr)
        << "the notice fades and is freed";
}

TEST(RiftResumeTest, TheNoticeSaysWhatARestartedWaveCost) {
    // The argument is the number of waves done, and the text shows the next one with two digits.
    EXPECT_EQ(game::ResumeNotice::heading_text(6), "DESCENT RESUMED  \u00b7  WAVE 07");
    // No lives lost gives an empty text, which goes with the resume from a break above, where the
    // notice has no penalty label at all.
    EXPECT_EQ(game::ResumeNotice::penalty_text(0), "");
    EXPECT_EQ(game::ResumeNotice::penalty_text(1), "The wave you left starts over  \u00b7  1 life lost");
    EXPECT_EQ(game::ResumeNotice::penalty_text(2), "The wave you left starts over  \u00b7  2 lives lost");
    test_support::TempDir dir;
    // Wave 6 was done and the one after it had begun, so the resume takes one of the five lives
    // and the notice has a cost to name.
    put_state(dir, {{"wave_started", true}, {"wave", 6}, {"lives", 5}});
    auto stage = maelstrom(dir);
    stage->run(FRAME);
    game::RiftScreen& level = rift(*stage);
    auto* notice = level.hud_layer()->find<game::ResumeNotice>(game::ResumeNotice::NAME);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->find<engine::Label>("Penalty"), nullptr);
    EXPECT_EQ(notice->find<engine::Label>("Penalty")->text(), game::ResumeNotice::penalty_text(1));
    // The label still shows the last wave done, while the notice speaks of the one to come. The
    // meter must already show the four lives left after the penalty.
    EXPECT_EQ(level.wave_label()->text(), "Wave 06");
    EXPECT_EQ(level.lives_meter()->lives(), 4);
}
