// The chronicle's entries and unit pages: the entry list's order and fields as the live tables
// give them, the page lines of each family at representative inputs, the numeric rules of the
// tower page, and the portrait lookups with their fallbacks, each made at most once.
#include "game/progression/encyclopedia_data.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_field.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/support/chronicle_profile.h"
#include "game/support/page_lines.h"
#include "support/temp_dir.h"

namespace ed = game::encyclopedia_data;
using ed::ChronicleEntry;

namespace {

// The base profile supplies the skill, shop and profile state, and this class adds a battle field
// that can load tower scenes. sources() joins the two into what entries() and details() read. Page
// tests go through page(), which rebuilds the list on each call, while portrait tests take
// sources() and replace its two art loaders with CountingArt before building a list. The tests
// share the list positions that the first test pins down, so a new or moved entry shifts the
// indices used further on.
class EncyclopediaDataTest : public ::testing::Test, protected test_support::ChronicleProfile {
protected:
    // The returned sources point back at this fixture through the captured this, so they must not
    // be used after the test that made them has ended.
    ed::ChronicleSources sources() {
        ed::ChronicleSources s = profile_sources();
        // Opening happens in two steps: this call only hands back a maker, and the scene loads
        // when the maker runs. The inner lambda copies the path because the caller's string may be
        // gone by then.
        s.open_scene = [this](const std::string& path) -> game::SceneMaker {
            return [this, path] { return field.load(path); };
        };
        return s;
    }

    // Gives back a reference into the caller's list, so the list has to stay alive while the entry
    // is in use. The first entry with the name wins.
    const ChronicleEntry& entry_named(const std::vector<ChronicleEntry>& list, const std::string& name) {
        for (const auto& e : list)
            if (e.name == name) return e;
        // An ASSERT macro cannot be used in a function that returns a value, so a missing name is
        // recorded as a failure and the test runs on with a blank entry.
        ADD_FAILURE() << "no entry " << name;
        // Static, so that the reference is still valid after the return.
        static const ChronicleEntry none;
        return none;
    }

    // Builds the page from a fresh list and fresh sources, so a rank or purse changed earlier in
    // the test is seen. The defaults give the plainest page: stage 1, wave 1, tier 1 and no
    // skills.
    std::string page(const std::string& name, int stage = 1, int wave = 1, int tier = 1, bool with_skills = false) {
        const auto list = ed::entries(sources());
        return ed::details(entry_named(list, name), stage, wave, tier, with_skills, ed::stage_data(stage), sources());
    }

    tower_test::Field field{1};
};

using test_support::has_lines_in_order;

// Fixes the positions that other tests index by number: towers 0 to 3, creatures 4 to 21, bosses
// 22 to 31, skills 32 to 96, supplies 97 to 101 and guides 102 to 112.
TEST_F(EncyclopediaDataTest, TheListHoldsEveryFamilyInChronicleOrder) {
    const auto list = ed::entries(sources());
    // 4 + 18 + 10 + 65 + 5 + 11 = 113. A wrong size stops the test here, before the fixed indices
    // up to 112 could read past the end.
    ASSERT_EQ(list.size(), 113u);
    const std::vector<std::pair<std::string, std::size_t>> runs{{"tower", 4},  {"mob", 18}, {"boss", 10},
                                                                {"skill", 65}, {"item", 5}, {"guide", 11}};
    // The position runs on across the families instead of starting again at each, so one entry too
    // many or too few in a family shows up at the next family's border.
    std::size_t at = 0;
    for (const auto& [kind, count] : runs)
        for (std::size_t i = 0; i < count; ++i, ++at) EXPECT_EQ(list[at].kind, kind) << "entry " << at;

    const std::vector<std::string> towers{"Basic Tower", "Frost Tower", "Cannon Tower", "Sniper Tower"};
    const std::vector<std::string> stems{"basic", "frost", "cannon", "sniper"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(towers[i]);
        EXPECT_EQ(list[i].name, towers[i]);
        EXPECT_EQ(list[i].category, "Towers");
        // The roles are matched by position, so that table must keep the same tower order as the
        // list.
        EXPECT_EQ(list[i].summary, ed::ROLES[i]);
        EXPECT_EQ(list[i].art_stem, stems[i]);
        // The id is the art stem plus "_tower", the same key by which the skill table names its
        // owners.
        EXPECT_EQ(list[i].id, stems[i] + "_tower");
        EXPECT_EQ(list[i].matte, stems[i] == "cannon");
        // Only the cannon may already carry tier frames when the list is built. For the others
        // they must still be empty, because their tier art is looked up when a tier is asked for.
        EXPECT_TRUE(list[i].tier_frames.empty() || stems[i] == "cannon");
    }
    EXPECT_EQ(list[0].cost, 50);
    EXPECT_EQ(list[0].animation, "idle");

    EXPECT_EQ(list[4].name, "Goblin Scout");
    EXPECT_EQ(
        list[4].summary,
        "First encountered in stage 1. Health, pace and resistance vary by creature. See Field Notes for traits.");
    // Other tests rely on this roster: stage 2 serves as a stage with the goblin in it and stage 3
    // as one without it.
    EXPECT_EQ((list[4].stages), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(list[4].portrait_path, "assets/characters/mob_pack/goblin_scout");
    EXPECT_EQ(list[4].animation, "walk");
    EXPECT_EQ(list[6].name, "Skeleton Soldier");
    EXPECT_EQ(list[21].name, "Wraith");
    // The summary names the stage of the first encounter, so a creature without any stage would
    // have nothing to put there.
    for (std::size_t i = 4; i < 22; ++i) EXPECT_FALSE(list[i].stages.empty()) << list[i].id;

    EXPECT_EQ(list[22].name, "The Thorn-Crowned Hart");
    EXPECT_EQ(list[22].summary, "Grimwood Frontier zone boss. Charges after a warning. Frost slows the rush.");
    // The first and last boss are checked as the two ends of the run, stage 5 and stage 50.
    EXPECT_EQ(list[22].boss_stage, 5);
    EXPECT_EQ(list[31].boss_stage, 50);
    // A boss's path is a still picture with its extension, while a creature's, as above, names a
    // frame set without one. The portrait lookup handles the two differently.
    EXPECT_EQ(list[22].portrait_path, "assets/characters/boss_pack/grimwood_hart.png");

    EXPECT_EQ(list[32].category, "Skills");
    EXPECT_EQ(list[97].name, "Magical Hearts");
    EXPECT_EQ(list[97].category, "Supplies");
    EXPECT_EQ(list[102].name, "Campaign & stars");
    EXPECT_EQ(list[102].category, "Fieldcraft");
    EXPECT_EQ(list[102].summary, "Know the battlefield. Prepare your defence.");
    EXPECT_EQ(list[107].name, "The Maelstrom");
    // The guides form two groups within one run: the first opens at 102 and the second has begun
    // by 107.
    EXPECT_EQ(list[107].category, "Maelstrom");
    EXPECT_EQ(list[112].name, "Overcharge");
    EXPECT_EQ(list[112].summary, "Beyond World's End the road does not end. Descend as far as you can.");
}

TEST_F(EncyclopediaDataTest, SkillEntriesNameTheirOwnerAndTakeTheOwnersPortrait) {
    const auto list = ed::entries(sources());
    const auto& rows = game::skills::SKILLS();
    // Rows and entries are walked in step below, so the count has to agree before any index is
    // used.
    ASSERT_EQ(rows.size(), 65u);
    // Maps the table's owner key to the label shown after the skill's name. With " Tower" added,
    // the label is also the owner's entry name. An owner missing here makes at() throw, which
    // fails the test.
    const std::map<std::string, std::string> owners{{"basic_tower", "Basic"},
                                                    {"frost_tower", "Frost"},
                                                    {"cannon_tower", "Cannon"},
                                                    {"sniper_tower", "Sniper"},
                                                    {"player", "Player"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Skills start after 4 towers, 18 creatures and 10 bosses, so row 0 is entry 32.
        const ChronicleEntry& e = list[32 + i];
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(e.name, rows[i].name);
        EXPECT_EQ(e.index_name, rows[i].name + " · " + owners.at(rows[i].tower));
        EXPECT_EQ(e.summary, rows[i].description);
        // Compared for every row, this checks both directions: rows 60 to 64 are all abilities,
        // and none of the rows before them is.
        EXPECT_EQ(i >= 60, rows[i].is_ability());
        // The optional holds a pointer, so "set but null" differs from "not set". Every skill
        // entry is settled when the list is built, and an ability is settled on having no
        // portrait.
        ASSERT_TRUE(e.frames.has_value());
        if (rows[i].is_ability()) {
            EXPECT_EQ(*e.frames, nullptr);
            EXPECT_EQ(e.animation, "idle");
            EXPECT_FALSE(e.matte);
        } else {
            const auto& owner = entry_named(list, owners.at(rows[i].tower) + " Tower");
            // The pointers are compared, so a talent must share its owner's frame set and not hold
            // an equal copy.
            EXPECT_EQ(*e.frames, owner.frames.value_or(nullptr));
            EXPECT_EQ(e.animation, owner.animation);
            EXPECT_EQ(e.matte, owner.matte);
        }
    }
    // The towers' own sets come from their scenes.
    EXPECT_NE(list[0].frames.value_or(nullptr), nullptr);
}

// Each case quotes only the page lines that its tower, stage and tier make interesting, in page
// order, with the figures as the page rounds them.
TEST_F(EncyclopediaDataTest, TowerPagesFollowTierStageAndMastery) {
    struct Case {
        std::string tower;
        int stage;
        int tier;
        std::vector<std::string> lines;
    };
    // Basic Tower at tier 5 takes four upgrades: damage 6 × 1.35^4 = 19.93, interval 1 × 0.88^4 =
    // 0.60 and range 170 × 1.12^4 = 267. A volley is 1.5 arrows, giving 1.5 / 0.5997 = 2.50 shots
    // and 49.85 DPS. The rates use the unrounded interval. Gold spent is 50 + 150 + 250 + 400 +
    // 600 = 1450, and 75% of it is 1087.5, shown as 1087.
    const std::vector<Case> cases{
        {"Basic Tower",
         1,
         1,
         {"[b]STAGE 1  /  TIER 1 OF 5  /  NO SKILLS[/b]", "Damage per hit     [b]6.00[/b]",
          "Attack interval     [b]1.00 seconds[/b]", "Shots per second     [b]1.00[/b]",
          "Single-target DPS     [b]6.00[/b]", "Range     [b]170 px[/b]", "Projectile speed     [b]420 px/s[/b]",
          "Targeting     [b]First[/b]", "[b]GOLD & UPGRADES[/b]",
          "Build: 50 gold  ·  Tier 2: +150  ·  Tier 3: +250  ·  Tier 4: +400  ·  Tier 5: +600",
          "Invested at this tier: 50  ·  Sell refund: 37",
          "Each upgrade: +35% damage, 12% shorter interval, +12% range.",
          "Every tier is drawn differently. Step the plate with ‹ and › to see all 5.", "[b]HOMING SHOT[/b]",
          "[b]RANK 5 ABILITY[/b]", "Third archer: +1 arrow / volley at half damage.", "[b]TRAINING[/b]",
          "This tower has its own talent tree in Skills: 15 talents over 5 tiers and 3 branches, at most 30 points "
          "invested. Spent so far: 0."}},
        // Rank 5: the third archer's half arrow counts in the shots and the DPS.
        {"Basic Tower",
         1,
         5,
         {"[b]STAGE 1  /  TIER 5 OF 5  /  NO SKILLS[/b]", "Damage per hit     [b]19.93[/b]",
          "Attack interval     [b]0.60 seconds[/b]", "Shots per second     [b]2.50[/b]",
          "Single-target DPS     [b]49.85[/b]", "Range     [b]267 px[/b]",
          "Invested at this tier: 1450  ·  Sell refund: 1087", "[b]RANK 5 ABILITY — ACTIVE[/b]"}},
        {"Sniper Tower",
         1,
         5,
         {"Damage per hit     [b]62.28[/b]", "Attack interval     [b]1.50 seconds[/b]",
          "Shots per second     [b]0.67[/b]", "Single-target DPS     [b]41.54[/b]", "Range     [b]491 px[/b]",
          "Invested at this tier: 1520  ·  Sell refund: 1140", "[b]RANK 5 ABILITY — ACTIVE[/b]"}},
        // The stage's damage growth, 1.05 a stage: 1.05^9 at stage 10.
        {"Sniper Tower", 10, 1, {"[b]STAGE 10  /  TIER 1 OF 5  /  NO SKILLS[/b]", "Damage per hit     [b]23.27[/b]"}},
        {"Frost Tower",
         1,
         3,
         {"Range     [b]188 px[/b]", "[b]FROST BOLT[/b]", "[b]RANK 5 ABILITY[/b]", "2 hits: freeze 2s, switch targets.",
          "Two rank-5 hits within 4 seconds freeze for 2 seconds. Frozen enemies are skipped until thawed; hits from "
          "multiple rank-5 towers combine."}},
        {"Cannon Tower",
         1,
         2,
         {"Invested at this tier: 250  ·  Sell refund: 187", "[b]EXPLOSIVE SHELL[/b]", "3 clusters: 25% damage each.",
          "Clusters land after 0.42 seconds, each with 65% of the shell blast radius. Extra area damage depends on "
          "enemy positions and is excluded from listed DPS."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tower + " stage " + std::to_string(c.stage) + " tier " + std::to_string(c.tier));
        EXPECT_TRUE(has_lines_in_order(page(c.tower, c.stage, 1, c.tier), c.lines));
    }
    // The shot sections say what the shells do, with the numbers of their scenes.
    const std::string frost = page("Frost Tower");
    // The text is cut before the radius, so a retuned frost shell does not break this check. The
    // cannon check below does pin its 20%.
    EXPECT_NE(frost.find("On impact, every enemy within "), std::string::npos) << frost;
    const std::string cannon = page("Cannon Tower");
    EXPECT_NE(cannon.find("of impact takes 20% of it."), std::string::npos) << cannon;
}

// Compares the ticked page with what the skill manager itself makes of the base damage, so
// retuning the talent leaves the test valid.
TEST_F(EncyclopediaDataTest, ApplyMySkillsFoldsTheTrainedRanksIn) {
    const game::skills::SkillRecord* damage_talent = nullptr;
    // Takes the first damage talent without prerequisites, because rank 1 in such a talent is a
    // state a player can reach with nothing else trained.
    for (const auto& row : game::skills::SKILLS())
        if (row.tower == "basic_tower" && row.stat == "damage" && row.requires_all.empty() &&
            row.requires_any.empty()) {
            damage_talent = &row;
            break;
        }
    ASSERT_NE(damage_talent, nullptr);
    // The rank is written straight into the profile, without paying for it. page() reads the same
    // profile, so it sees the change.
    skills.ranks[damage_talent->id] = 1;
    // 6.0 is the tower's damage at stage 1 and tier 1, the figure the unticked page shows.
    const double with = skills.apply_stat("basic_tower", "damage", 6.0);
    // If the rank changed nothing, the ticked and unticked pages would show the same damage and
    // the checks below would prove nothing.
    ASSERT_NE(with, 6.0);
    char want[64];
    // Two decimals, as the page prints damage. Comparing the raw number would fail on the digits
    // the page drops.
    std::snprintf(want, sizeof want, "Damage per hit     [b]%.2f[/b]", with);
    const std::string mine = page("Basic Tower", 1, 1, 1, true);
    EXPECT_TRUE(has_lines_in_order(mine, {"[b]STAGE 1  /  TIER 1 OF 5  /  YOUR SKILLS[/b]", want}));
    EXPECT_NE(mine.find("Spent so far: " + std::to_string(skills.tower_points("basic_tower")) + "."),
              std::string::npos);
    // Unticked, the ranks stay out.
    EXPECT_TRUE(has_lines_in_order(page("Basic Tower", 1, 1, 1, false), {"Damage per hit     [b]6.00[/b]"}));
}

TEST_F(EncyclopediaDataTest, TowerFiguresKeepTheRangeScaleAtSinglePrecisionAndTheIntervalFloor) {
    // A scale of 1.1 is not a float: each step rounds it, as the battle tower's stored scale is.
    const ed::TowerScene scene{"basic_tower", 10.0, 0.06, 400.0, 0, 100.0, 1.1, -1.0};
    const ed::TowerFigures f = ed::tower_figures(scene, 50, 1, 3, nullptr);
    // Tier 3 means two range steps, each multiplied in double and rounded back to float. Working
    // out 1.1 × 1.12² in double alone would differ in the last digits, and EXPECT_EQ allows no
    // difference.
    float s = static_cast<float>(1.1);
    s = static_cast<float>(static_cast<double>(s) * 1.12);
    s = static_cast<float>(static_cast<double>(s) * 1.12);
    EXPECT_EQ(f.range, 100.0 * static_cast<double>(s));  // the mirrored tower's scale counts by its size
    EXPECT_EQ(f.interval, game::BasicTower::MIN_INTERVAL);
    EXPECT_EQ(f.invested, 50 + 150 + 250);
    EXPECT_EQ(f.refund, 337);  // 450 x 0.75 = 337.5, rounded down
    // Past the last upgrade cost the last one repeats; the tier is held to 1..5.
    EXPECT_EQ(ed::tower_figures(scene, 50, 1, 9, nullptr).invested, 1450);
    // Tier 0 counts as tier 1, so only the build cost of 50 is invested.
    EXPECT_EQ(ed::tower_figures(scene, 50, 1, 0, nullptr).invested, 50);
}

// Stage 3 is chosen because the goblin is not in its roster: the page then shows the stage's wave
// with the goblin's traits applied, under the preview heading.
TEST_F(EncyclopediaDataTest, CreaturePagesReadTheWavePlanWithTheKindsTraits) {
    const auto list = ed::entries(sources());
    const ChronicleEntry& goblin = entry_named(list, "Goblin Scout");
    const auto facts = ed::stage_data(3);
    ASSERT_TRUE(facts.has_value());
    const std::string text = ed::details(goblin, 3, 2, 1, false, facts, sources());
    // These arguments have to match the ones the page passes, or the figures drift apart. A stage
    // whose path length is not above zero falls back to the reference length.
    const game::balance::WavePlan plan = game::balance::wave_plan(
        3, 2, game::balance::waves_in_level(3), facts->plots, facts->gold / 50.0, profiles.preset(),
        facts->path > 0 ? facts->path : game::balance::PATH_PX_REF, facts->pressure);
    char health[64], speed[64], reward[64], count[64];
    // The goblin has 0.9 of the wave's health and, on the next line, 1.1 of its speed. Reward and
    // count come from the plan unchanged.
    std::snprintf(health, sizeof health, "Health     [b]%.0f HP[/b]", plan.hp * 0.9);
    std::snprintf(speed, sizeof speed, "Movement     [b]%.0f px/s[/b]", plan.speed * 1.1);
    std::snprintf(reward, sizeof reward, "Kill reward     [b]%d gold[/b]", plan.reward);
    std::snprintf(count, sizeof count, "Total enemies in wave     [b]%d[/b]", plan.count);
    std::string kind = plan.archetype;
    // The cast matters because toupper is undefined for a negative value, and a plain char may be
    // signed.
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(has_lines_in_order(
        text, {"[b]NOT IN THIS STAGE — TRAIT PREVIEW[/b]", "Stages: 1, 2, 5",
               "[b]STAGE 3  /  WAVE 2  /  " + kind + "[/b]", health, speed, reward, count,
               "Gate damage     [b]1 life[/b]", "Damage resistance     [b]0%[/b]", "[b]FIELD NOTES[/b]"}));
    // Stage 2 has the goblin in its roster, so the heading changes from preview to member.
    EXPECT_TRUE(has_lines_in_order(ed::details(goblin, 2, 1, 1, false, ed::stage_data(2), sources()),
                                   {"[b]IN THIS STAGE'S ROSTER[/b]"}));
    // A second creature shows that resistance follows the kind and not the stage: 25% here against
    // the goblin's 0% in the same stage.
    EXPECT_TRUE(has_lines_in_order(ed::details(entry_named(list, "Stone Golem"), 3, 1, 1, false, facts, sources()),
                                   {"Damage resistance     [b]25%[/b]"}));
    // Without stage facts there is no page.
    EXPECT_EQ(ed::details(goblin, 51, 1, 1, false, ed::stage_data(51), sources()), "");
    // Stages count from 1, so 0 has no facts either.
    EXPECT_FALSE(ed::stage_data(0).has_value());
}

// The pages are built with stage 1 selected, so the finale headings for stages 5 and 50 must come
// from the boss entry and not from the selection.
TEST_F(EncyclopediaDataTest, BossAbilityTalentAndSupplyPagesCarryTheirLines) {
    struct Case {
        std::string entry;
        std::vector<std::string> lines;
    };
    // Requirements appear in three forms: a comma list for Last Stand, an "or" list for Flurry,
    // and None. Ability pages write "Requires:" with a colon, while talent pages part label and
    // value with five spaces, so the two cannot share an expected line.
    const std::vector<Case> cases{
        {"The Thorn-Crowned Hart",
         {"[b]ZONE FINALE / STAGE 5[/b]", "The Thorn-Crowned Hart", "[b]Thorn Rush[/b]",
          "Charges after a warning. Frost slows the rush.", "Boss kill reward: 75 gold before replay scaling."}},
        {"The Last Eclipse", {"[b]ZONE FINALE / STAGE 50[/b]", "Boss kill reward: 300 gold before replay scaling."}},
        {"Last Stand",
         {"[b]PLAYER ABILITY[/b]", "Current rank: 0 / 3", "Rank costs: 1 / 2 / 3 stars",
          "Requires: Marked Prey rank 1, Banana Barrage rank 1"}},
        {"Rallying Cry", {"[b]PLAYER ABILITY[/b]", "Requires: None"}},
        {"Flurry", {"[b]Frost Tower[/b]", "Requires     Shiver rank 2 or Ice Needles rank 2 or Winter Reach rank 2"}},
        {"Magical Hearts",
         {"[b]QUARTERMASTER SUPPLY[/b]", "Price     350 diamonds", "Owned     0",
          "Add 5 extra lives for this level, even above starting health.",
          "Unused supplies remain in your inventory between stages.", "[b]NOT IN THE MAELSTROM[/b]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_TRUE(has_lines_in_order(page(c.entry), c.lines));
    }
    // An ability lists its three ranks' effects.
    const auto* rally = game::skills::find_skill("rallying_cry");
    ASSERT_NE(rally, nullptr);
    // The three effects are indexed below, so their number is settled first. The expected text
    // comes from the table, which lets the wording change freely.
    ASSERT_EQ(rally->effects.size(), 3u);
    EXPECT_TRUE(has_lines_in_order(
        page("Rallying Cry"),
        {"Rank 1: " + rally->effects[0], "Rank 2: " + rally->effects[1], "Rank 3: " + rally->effects[2]}));
}

// Uses altered copies of a real talent, so rounding and sign can be tested with values the live
// table need not contain.
TEST_F(EncyclopediaDataTest, TalentPagesShowRankCostsAndSignedPercents) {
    struct Case {
        game::skills::Effect effect;
        double per_rank;
        std::string line;
    };
    // Whole percents round an exact half to the even digit, with the sign always shown.
    const std::vector<Case> cases{{game::skills::Effect::MULT, 0.025, "Per rank     +2%"},
                                  {game::skills::Effect::MULT, -0.015, "Per rank     -2%"},
                                  {game::skills::Effect::MULT, 0.035, "Per rank     +4%"},
                                  {game::skills::Effect::ADD, 12.0, "Per rank     +12"}};
    for (const Case& c : cases) {
        // This is a copy, so the edits below stay out of the shared table. The id and highest rank
        // remain those of the real talent, which the cost lookup needs.
        game::skills::SkillRecord row = *game::skills::find_skill("sharpened_fangs");
        row.effect = c.effect;
        row.per_rank = c.per_rank;
        // A stat name the game does not use must still appear on the page as it is written in the
        // row.
        row.stat = "mystery";
        ChronicleEntry e;
        e.kind = "skill";
        // The entry only points at the row, so the row has to live until details() has returned.
        e.data = &row;
        SCOPED_TRACE(c.line);
        const std::string text = ed::details(e, 1, 1, 1, false, ed::stage_data(1), sources());
        std::string costs;
        // Ranks count from 1, and the separator goes before each rank but the first, so the list
        // has no stray slash at either end.
        for (int r = 1; r <= row.max_rank; ++r)
            costs += (r > 1 ? " / " : "") + std::to_string(skills.cost_of_rank(row.id, r));
        EXPECT_TRUE(has_lines_in_order(
            text, {"[b]Basic Tower[/b]", "Current rank     0 / " + std::to_string(row.max_rank), "Stat     mystery",
                   c.line, "Rank costs     " + costs + " stars", "Requires     None"}));
    }
    EXPECT_TRUE(has_lines_in_order(page("Sharpened Fangs"), {"Stat     damage"}));
}

TEST_F(EncyclopediaDataTest, NamesFromTablesAreEscapedInTheMarkUp) {
    // Only the opening bracket needs replacing: "[b]" becomes "[lb]b]", which no longer reads as a
    // tag, and the closing bracket stays as it is.
    game::shop::ShopItem odd{"odd", "Odd", 5, "Deals [b]double[/b] damage.", ""};
    ChronicleEntry e;
    e.kind = "item";
    e.data = &odd;
    EXPECT_TRUE(has_lines_in_order(ed::details(e, 1, 1, 1, false, ed::stage_data(1), sources()),
                                   {"Price     5 gold", "Deals [lb]b]double[lb]/b] damage."}));
}

// Counts every frame-set and picture load, and answers only for the paths it holds.
struct CountingArt {
    // Frame sets and pictures share one tally by path, and misses count as well, so the tests can
    // show that missing art is not asked for again.
    std::map<std::string, int> loads;
    std::map<std::string, game::FramesPtr> sets;
    std::map<std::string, engine::TexturePtr> pictures;

    // With idle false the set has only a "default" animation, which is how the tests reach the
    // other choice of animation name.
    void add_set(const std::string& path, bool idle = true) {
        auto frames = std::make_shared<engine::SpriteFrames>();
        frames->add_animation(idle ? "idle" : "default");
        sets[path] = frames;
    }
    void add_picture(const std::string& path) {
        // The picture is only 4 by 4, far smaller than the cells cut from it. The tests compare
        // the region numbers and never draw them.
        pictures[path] = std::make_shared<engine::Texture>(engine::Image(4, 4), path);
    }
    // Must run before entries(), which already loads the cannon and supply art. The loaders keep a
    // pointer to this object, so it has to outlive the sources.
    void wire(ed::ChronicleSources& s) {
        s.load_frames = [this](std::string_view path) -> game::FramesPtr {
            // Counted before the lookup, so a path with no art behind it is tallied too.
            ++loads[std::string(path)];
            auto it = sets.find(std::string(path));
            return it == sets.end() ? nullptr : it->second;
        };
        s.load_picture = [this](std::string_view path) -> engine::TexturePtr {
            ++loads[std::string(path)];
            auto it = pictures.find(std::string(path));
            return it == pictures.end() ? nullptr : it->second;
        };
    }
};

TEST_F(EncyclopediaDataTest, TierArtFallsBackTierByTierAndLoadsEachPathOnce) {
    // Only tiers 3 and 5 have art, and the tier 5 set lacks "idle". That leaves tier 4 to fall
    // back one step and tiers 1 and 2 to fall through to the scene's set.
    CountingArt art;
    art.add_set("assets/towers/frost_frames_t3");
    art.add_set("assets/towers/frost_frames_t5", false);
    ed::ChronicleSources s = sources();
    art.wire(s);
    auto list = ed::entries(s);
    ChronicleEntry& frost = list[1];
    // This set cannot have come from the counting loader, which holds no such path at tier 1. It
    // comes from the tower's scene.
    const game::FramesPtr own = frost.frames.value_or(nullptr);
    ASSERT_NE(own, nullptr);

    EXPECT_EQ(ed::tower_tier_frames(frost, 4, s), art.sets["assets/towers/frost_frames_t3"]);
    EXPECT_EQ(ed::tower_tier_frames(frost, 2, s), own);  // t2 and t1 are missing: the scene's own set
    EXPECT_EQ(ed::tower_tier_frames(frost, 5, s), art.sets["assets/towers/frost_frames_t5"]);
    // The animation is "idle" where the chosen set has one and "default" otherwise, so it can
    // differ between tiers of one tower.
    EXPECT_EQ(ed::tower_tier_animation(frost, 3, s), "idle");
    EXPECT_EQ(ed::tower_tier_animation(frost, 5, s), "default");
    // Fifteen more lookups on the same entry must add no loads.
    for (int again = 0; again < 3; ++again)
        for (int tier = 1; tier <= 5; ++tier) ed::tower_tier_frames(frost, tier, s);
    // Tier 1 has no suffix in its path. Three of the five paths are misses, so a count of 1 shows
    // that failed lookups are remembered as well.
    for (const std::string path :
         {"assets/towers/frost_frames", "assets/towers/frost_frames_t2", "assets/towers/frost_frames_t3",
          "assets/towers/frost_frames_t4", "assets/towers/frost_frames_t5"})
        EXPECT_EQ(art.loads[path], 1) << path;
}

TEST_F(EncyclopediaDataTest, CannonPortraitIsTheTurntableCellAndFallsBackToTheSceneSet) {
    CountingArt art;
    art.add_picture("assets/towers/cannon_turntable.png");
    ed::ChronicleSources s = sources();
    art.wire(s);
    auto list = ed::entries(s);
    ChronicleEntry& cannon = list[2];
    ASSERT_NE(cannon.frames.value_or(nullptr), nullptr);
    const auto* still = (*cannon.frames)->animation("default");
    ASSERT_NE(still, nullptr);
    ASSERT_EQ(still->frames.size(), 1u);
    EXPECT_EQ(still->frames[0].texture, art.pictures["assets/towers/cannon_turntable.png"]);
    // 836 is twice the cell width of 418, so the portrait is the third cell of the top row.
    EXPECT_EQ(still->frames[0].region.position.x, 836.0);
    EXPECT_EQ(still->frames[0].region.position.y, 0.0);
    EXPECT_EQ(still->frames[0].region.size.x, 418.0);
    EXPECT_EQ(cannon.animation, "default");
    // No tier atlas: every tier shows the tier-1 cell.
    EXPECT_EQ(ed::tower_tier_frames(cannon, 4, s), *cannon.frames);
    EXPECT_EQ(art.loads["assets/towers/cannon_turntable_t4.png"], 1);

    // Without any turntable the scene's own set stands, so the portrait still shows.
    CountingArt none;
    ed::ChronicleSources bare = sources();
    none.wire(bare);
    auto plain = ed::entries(bare);
    EXPECT_NE(plain[2].frames.value_or(nullptr), nullptr);
}

TEST_F(EncyclopediaDataTest, PortraitsOfCreaturesBossesAndSuppliesLoadOnceAndSurviveMissingArt) {
    // One case for each outcome: the goblin has a frame set, the orc has nothing, the hart has
    // only a still and the king has only a frame set. The supply atlas must be in place before the
    // list is built, since that is when its cells are cut.
    CountingArt art;
    art.add_set("assets/characters/mob_pack/goblin_scout");
    art.add_set("assets/characters/boss_pack/dead_king_frames");
    art.add_picture("assets/characters/boss_pack/grimwood_hart.png");
    art.add_picture(std::string(game::shop::SUPPLY_ART));
    ed::ChronicleSources s = sources();
    art.wire(s);
    auto list = ed::entries(s);

    ChronicleEntry& goblin = list[4];
    ASSERT_EQ(goblin.name, "Goblin Scout");
    EXPECT_EQ(ed::portrait_frames(goblin, s), art.sets["assets/characters/mob_pack/goblin_scout"]);
    ChronicleEntry& orc = list[5];
    EXPECT_EQ(ed::portrait_frames(orc, s), nullptr);  // missing: no portrait, no stop
    ChronicleEntry& hart = list[22];
    const game::FramesPtr still = ed::portrait_frames(hart, s);
    ASSERT_NE(still, nullptr);
    // A lone still is wrapped as a one-frame "walk" animation, so it can be played like an
    // animated portrait.
    EXPECT_EQ(still->frame_count("walk"), 1);
    ChronicleEntry& king = list[27];
    ASSERT_EQ(king.id, "dead_king");
    EXPECT_EQ(ed::portrait_frames(king, s), art.sets["assets/characters/boss_pack/dead_king_frames"]);
    // The frame set was found, so the still must never be asked for. count() is used because
    // indexing the map would add the path.
    EXPECT_EQ(art.loads.count("assets/characters/boss_pack/dead_king.png"), 0u);
    // The loop goes over pointers so that each lookup gets the same entry again. Copies would not
    // show whether the entry remembers its result.
    for (int again = 0; again < 3; ++again)
        for (ChronicleEntry* e : {&goblin, &orc, &hart, &king}) ed::portrait_frames(*e, s);
    // For the hart both paths are expected: the frame set is tried first and missed, then the
    // still is loaded.
    for (const std::string path :
         {"assets/characters/mob_pack/goblin_scout", "assets/characters/mob_pack/orc_brute",
          "assets/characters/boss_pack/grimwood_hart_frames", "assets/characters/boss_pack/grimwood_hart.png",
          "assets/characters/boss_pack/dead_king_frames"})
        EXPECT_EQ(art.loads[path], 1) << path;

    // Supplies are cut from the one atlas by their regions; guides have no portrait.
    EXPECT_EQ(art.loads[std::string(game::shop::SUPPLY_ART)], 1);
    // Entries 97 to 101 are the supplies, and each id must have a region of its own in the atlas.
    for (std::size_t i = 97; i < 102; ++i) {
        const auto* region = game::shop::find_supply_region(list[i].id);
        ASSERT_NE(region, nullptr) << list[i].id;
        const auto* one = list[i].frames.value_or(nullptr)->animation("default");
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->frames.at(0).region.position.x, region->x);
        EXPECT_EQ(one->frames.at(0).region.size.y, region->h);
    }
    EXPECT_EQ(ed::portrait_frames(list[102], s), nullptr);
}

}  // namespace
