/*
 * Exercises a SkillManager on a temporary user folder with a real LevelManager behind it, so
 * points come from campaign stars and saved training can be read back as JSON. Tests of rules and
 * sums put ranks and stars straight into the public maps. Tests of training, loadout and refunds
 * go through upgrade, toggle_ability and the resets, which also save and signal. Stars have to be
 * given before an upgrade, since it is refused without points. Loading is tested by writing a file
 * first and then calling load_game on the same manager.
 */
#include "game/services/skill_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/json_store.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

using Ranks = std::map<std::string, int>;

class SkillManagerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the count starts at 0. It tells a refused
    // change, which leaves it alone, from an accepted one, which adds one.
    void SetUp() override {
        skills.skills_changed.connect([this] { ++announced; });
    }
    // Campaign stars worth n points, three per stage as far as they go.
    void give_stars(int n) {
        // Without this, stars from an earlier table row would stay and add to the new total.
        levels.level_stars.clear();
        // Stage numbers become text keys. For 20 the loop gives stages 1 to 6 three stars and
        // stage 7 the last 2; 0 leaves the map empty, and 150 fills fifty stages.
        for (int stage = 1; n > 0; ++stage, n -= 3) levels.level_stars[std::to_string(stage)] = std::min(n, 3);
    }
    // Writes past upgrade, so no rule, save or signal takes part. That allows states an upgrade
    // would refuse, such as 3 ranks on 1 star. The loadout is left as it was.
    void set_ranks(const Ranks& r) {
        skills.ranks.clear();
        for (const auto& [id, rank] : r) skills.ranks[id] = rank;
    }
    // A missing file and text that does not parse both come back as a null value, so a comparison
    // with expected content fails as an ordinary expectation.
    json file() {
        auto text = dir.read("skills.json");
        auto parsed = text ? engine::parse_json(*text) : std::nullopt;
        return parsed.value_or(json());
    }
    // The assertion ends only this helper; the calling test runs on after a failed write.
    void write(const std::string& text) { ASSERT_TRUE(dir.write_atomic("skills.json", text)); }

    // Declaration order is construction order: the folder comes before the UserDir that takes its
    // path, and each manager after the ones passed to it. Destruction runs the other way, so the
    // folder goes last.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
    LevelManager levels{profiles, dir};
    SkillManager skills{profiles, dir, levels};
    int announced = 0;
};

// The basic tree's tiers 0 and 1 fully trained: 18 points.
const Ranks TWO_TIERS = {{"sharpened_fangs", 3}, {"quick_paws", 3}, {"keen_eyes", 3},
                         {"stone_knuckles", 3},  {"heavy_arm", 3},  {"trail_watcher", 3}};
// Ten basic talents at rank 3: the tree's 30-point cap.
const Ranks CAPPED = {{"sharpened_fangs", 3}, {"quick_paws", 3},    {"keen_eyes", 3},      {"stone_knuckles", 3},
                      {"heavy_arm", 3},       {"trail_watcher", 3}, {"troop_strength", 3}, {"swift_hands", 3},
                      {"high_perch", 3},      {"savage_throws", 3}};

// Ranks in more replace those in base, so a call can lower a rank as well as add one: TWO_TIERS
// with its second tier at 2, 1 and 2 spends 9 + 5 = 14 points instead of 18. The base is taken by
// value, which leaves the shared constants untouched.
Ranks with(Ranks base, const Ranks& more) {
    for (const auto& [id, rank] : more) base[id] = rank;
    return base;
}

// Several rules can block the same upgrade, and the table fixes which one is reported: maxed comes
// before the cap, and both the cap and the tier gate come before an unmet prerequisite.
TEST_F(SkillManagerTest, UpgradeBlockerGivesTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        Ranks ranks;
        int stars;
        const char* id;
        std::string expected;
    };
    // Rows about gates, caps and prerequisites mostly give 150 stars, far above the 30 points the
    // largest set spends, so a shortage cannot hide the rule under test. The rising cost rows sit
    // on the edge: two ranks of Rallying Cry have cost 1 + 2 = 3 and the third costs 3, so 5 stars
    // leave one too few and 6 are exactly enough.
    const Case cases[] = {
        {"unknown id", {}, 150, "no_such_skill", "Unknown skill"},
        {"no stars, tier 0", {}, 0, "sharpened_fangs", "Not enough points"},
        {"no stars, ability", {}, 0, "rallying_cry", "Not enough points"},
        {"tier gate with nothing spent", {}, 150, "stone_knuckles", "Requires 6 points in this tower (0 / 6)"},
        {"tier gate counts only its own tree",
         {{"deep_chill", 3}, {"frost_bite", 3}},
         150,
         "stone_knuckles",
         "Requires 6 points in this tower (0 / 6)"},
        {"tier 3 with 14 spent", with(TWO_TIERS, {{"stone_knuckles", 2}, {"heavy_arm", 1}, {"trail_watcher", 2}}), 150,
         "savage_throws", "Requires 18 points in this tower (14 / 18)"},
        {"gate before an unmet all-of",
         {{"sharpened_fangs", 1}, {"quick_paws", 2}},
         150,
         "stone_knuckles",
         "Requires 6 points in this tower (3 / 6)"},
        {"all-of below its rank",
         {{"sharpened_fangs", 1}, {"quick_paws", 3}, {"keen_eyes", 2}},
         150,
         "stone_knuckles",
         "Requires Sharpened Fangs 2"},
        {"any-of of three, none met", with(TWO_TIERS, {{"stone_knuckles", 1}, {"heavy_arm", 1}, {"trail_watcher", 1}}),
         150, "swift_hands", "Requires Heavy Arm 2, Stone Knuckles 2 or Trail Watcher 2"},
        {"any-of of two, none met", TWO_TIERS, 150, "savage_throws", "Requires Troop Strength 2 or Swift Hands 2"},
        {"any-of met by its second entry", with(TWO_TIERS, {{"swift_hands", 2}}), 150, "savage_throws", ""},
        {"any-of in another tree",
         {{"deep_chill", 3},
          {"frost_bite", 3},
          {"cold_front", 3},
          {"ice_needles", 1},
          {"shiver", 1},
          {"winter_reach", 1}},
         150,
         "flurry",
         "Requires Shiver 2, Ice Needles 2 or Winter Reach 2"},
        {"cap reached, points to spare", CAPPED, 150, "battle_rhythm",
         "30-point limit reached. Refund this tree to rebuild."},
        {"cap before an unmet prerequisite", CAPPED, 150, "alpha_baboon",
         "30-point limit reached. Refund this tree to rebuild."},
        {"maxed before the cap", CAPPED, 150, "sharpened_fangs", "Maxed"},
        {"maxed ability", {{"rallying_cry", 3}}, 150, "rallying_cry", "Maxed"},
        {"the cap leaves the abilities alone", CAPPED, 36, "rallying_cry", ""},
        {"ability chain, first link", {}, 150, "last_stand", "Requires Marked Prey 1"},
        {"ability chain, second link", {{"marked_prey", 1}}, 150, "last_stand", "Requires Banana Barrage 1"},
        {"ability chain met", {{"marked_prey", 1}, {"banana_barrage", 1}}, 150, "last_stand", ""},
        {"rising ability cost, one short", {{"rallying_cry", 2}}, 5, "rallying_cry", "Not enough points"},
        {"rising ability cost, exact", {{"rallying_cry", 2}}, 6, "rallying_cry", ""},
        {"more ranks than stars", {{"sharpened_fangs", 3}}, 1, "quick_paws", "Not enough points"},
    };
    for (const Case& c : cases) {
        // Both helpers replace what the previous row left, which keeps the rows independent of
        // their order.
        set_ranks(c.ranks);
        give_stars(c.stars);
        EXPECT_EQ(skills.upgrade_blocker(c.id), c.expected) << c.what;
        // The two calls have to agree: an upgrade is possible exactly when the blocker text is
        // empty.
        EXPECT_EQ(skills.can_upgrade(c.id), c.expected.empty()) << c.what;
    }
    set_ranks({{"sharpened_fangs", 3}});
    give_stars(1);
    // Three ranks at one point each against one star give 1 - 3 = -2. The result is not held at 0,
    // so callers must expect a negative number.
    EXPECT_EQ(skills.available_points(), -2) << "a file may hold more ranks than the stars pay for";
}

TEST_F(SkillManagerTest, PointSumsAndCosts) {
    give_stars(20);
    set_ranks({{"sharpened_fangs", 2}, {"deep_chill", 1}, {"rallying_cry", 3}, {"vine_snare", 1}});
    EXPECT_EQ(skills.total_points(), 20);
    // Talent ranks cost one point each, while ability ranks cost 1, 2 and 3. The terms are
    // Sharpened Fangs 2, Deep Chill 1, Rallying Cry 1 + 2 + 3 = 6 and Vine Snare 1.
    EXPECT_EQ(skills.spent_points(), 2 + 1 + 6 + 1);
    EXPECT_EQ(skills.available_points(), 10);
    EXPECT_EQ(skills.tower_points("basic_tower"), 2);
    // A tree's points are the costs paid, not the ranks held: 6 + 1 = 7, although only 4 ability
    // ranks are trained.
    EXPECT_EQ(skills.tower_points("player"), 7);
    EXPECT_EQ(skills.cost_of_rank("rallying_cry", 2), 2);
    EXPECT_EQ(skills.cost_of_rank("rallying_cry", 4), 3) << "ranks past the list cost its last element";
    EXPECT_EQ(skills.cost_of_rank("nothing", 1), 0);
    // Vine Snare is at rank 1, so this is the price of its second rank.
    EXPECT_EQ(skills.next_cost("vine_snare"), 2);
    EXPECT_EQ(skills.next_cost("rallying_cry"), 0) << "maxed";
    EXPECT_EQ(skills.skill_total_cost("marked_prey"), 6);
    EXPECT_EQ(skills.tree_cost(), 150);
    // An unknown id has a maximum rank of 0 and reads as maxed, and get_skill answers with a
    // record whose id is empty. Callers can therefore ask about a stale id and must test the id,
    // not expect an error.
    EXPECT_TRUE(skills.is_maxed("nothing"));
    EXPECT_EQ(skills.get_max_rank("nothing"), 0);
    EXPECT_TRUE(skills.get_skill("nothing").id.empty());
    EXPECT_EQ(skills.tower_name("player"), "Player Abilities");
    EXPECT_EQ(skills.tower_name("cannon_tower"), "Cannon Tower");
    // A tower without a known name is shown by its raw id.
    EXPECT_EQ(skills.tower_name("siege_engine"), "siege_engine");
    EXPECT_EQ(skills.skills_for_tower("player").size(), 5u);
    EXPECT_EQ(skills.skills_for_tower("sniper_tower").front()->id, "hollow_point");
}

TEST_F(SkillManagerTest, UpgradeSeatsAbilitiesWhileASlotIsFree) {
    give_stars(150);
    // Stars are plentiful, so the refusal comes from the tier gate: 6 points are needed in the
    // tree and none are spent.
    EXPECT_FALSE(skills.upgrade("stone_knuckles"));
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(dir.exists("skills.json")) << "a refused upgrade saves nothing";

    // The order of training is the order of the seats, which the loadout checks below rely on.
    for (const char* id : {"rallying_cry", "vine_snare", "marked_prey", "banana_barrage"})
        ASSERT_TRUE(skills.upgrade(id));
    EXPECT_EQ(skills.equipped_abilities, (std::vector<std::string>{"rallying_cry", "vine_snare", "marked_prey"}))
        << "a fourth trained ability finds no slot";
    // The fourth upgrade counts too: it trains the ability and announces it, even though no seat
    // was free.
    EXPECT_EQ(announced, 4);
    EXPECT_EQ(file()["equipped_abilities"], json({"rallying_cry", "vine_snare", "marked_prey"}));

    skills.toggle_ability("vine_snare");
    EXPECT_EQ(skills.equipped_abilities, (std::vector<std::string>{"rallying_cry", "marked_prey"}))
        << "later ones move up";
    ASSERT_TRUE(skills.upgrade("vine_snare"));
    EXPECT_EQ(skills.equipped_abilities, (std::vector<std::string>{"rallying_cry", "marked_prey", "vine_snare"}))
        << "training an unseated ability seats it again";
    // Four upgrades, one unseating and one further upgrade. Seating during an upgrade adds no
    // announcement of its own.
    EXPECT_EQ(announced, 6);

    // Refused loadout changes: no save and no signal.
    const auto saved = dir.read("skills.json");
    skills.toggle_ability("banana_barrage");   // a fourth while three are seated
    skills.toggle_ability("last_stand");       // not owned
    skills.toggle_ability("sharpened_fangs");  // not an ability
    skills.toggle_ability("nothing");
    EXPECT_EQ(announced, 6);
    // Comparing the whole text with the copy taken before shows that the four refused calls
    // changed nothing on disk.
    EXPECT_EQ(dir.read("skills.json"), saved);

    // Unseating first frees the place that the earlier attempt lacked. The two calls announce once
    // each, taking the count from 6 to 8, and the new ability joins at the end.
    skills.toggle_ability("rallying_cry");
    skills.toggle_ability("banana_barrage");
    EXPECT_EQ(skills.equipped_abilities, (std::vector<std::string>{"marked_prey", "vine_snare", "banana_barrage"}));
    EXPECT_EQ(announced, 8);
}

TEST_F(SkillManagerTest, EachRefundKeepsWhatItShould) {
    give_stars(150);
    // One talent in each of two tower trees and two abilities, so that a refund reaching too far
    // shows up in one of the others.
    for (const char* id : {"sharpened_fangs", "deep_chill", "rallying_cry", "vine_snare"})
        ASSERT_TRUE(skills.upgrade(id));
    const std::vector<std::string> loadout{"rallying_cry", "vine_snare"};

    skills.reset_tower("basic_tower");
    EXPECT_EQ(skills.get_rank("sharpened_fangs"), 0);
    EXPECT_EQ(skills.get_rank("deep_chill"), 1);
    EXPECT_EQ(skills.equipped_abilities, loadout) << "a tower tree's refund leaves the loadout";
    // The refunded talent's key is gone, not stored as 0. The JSON library reads a brace list of
    // pairs that each start with a string as an object, so the order of the pairs does not matter.
    EXPECT_EQ(file()["ranks"], json({{"deep_chill", 1}, {"rallying_cry", 1}, {"vine_snare", 1}}));

    const int before = announced;
    skills.reset_tower("basic_tower");
    EXPECT_EQ(announced, before + 1) << "a refund of an empty tree still saves and announces";

    // Abilities belong to the player tree, so refunding it has to empty the loadout as well;
    // otherwise untrained abilities would stay seated.
    skills.reset_tower("player");
    EXPECT_EQ(skills.get_rank("rallying_cry"), 0);
    EXPECT_TRUE(skills.equipped_abilities.empty());
    EXPECT_EQ(skills.get_rank("deep_chill"), 1);

    // Gives reset_all an ability and a seat to clear, next to the Deep Chill rank that is still
    // there.
    ASSERT_TRUE(skills.upgrade("rallying_cry"));
    skills.reset_all();
    EXPECT_TRUE(skills.ranks.empty());
    EXPECT_TRUE(skills.equipped_abilities.empty());
    EXPECT_EQ(skills.available_points(), 150) << "points come back because nothing is spent";
    // The whole file is compared, so an extra key would fail too. Empty ranks are saved as an
    // object and an empty loadout as an array, not as null.
    EXPECT_EQ(file(), json({{"tree_version", 2}, {"ranks", json::object()}, {"equipped_abilities", json::array()}}));
}

TEST_F(SkillManagerTest, LoadingReadsWhatTheFileMayHold) {
    struct Case {
        const char* what;
        const char* text;
        Ranks ranks;
        std::vector<std::string> loadout;
    };
    // A file without tree_version counts as version 1. In version 2 a rank of 7 is held at 3 and
    // -1 at 0, with the key kept. The long loadout is read in order: Marked Prey has rank 0, the 3
    // is no text, the second Vine Snare is a repeat and Sharpened Fangs is no ability, so three
    // seats fill before Last Stand is reached.
    const Case cases[] = {
        {"version 1 drops tower talents, keeps abilities",
         R"({"ranks": {"sharpened_fangs": 2, "rallying_cry": 1}, "equipped_abilities": ["rallying_cry"]})",
         {{"rallying_cry", 1}},
         {"rallying_cry"}},
        {"version 2 clamps ranks",
         R"({"tree_version": 2, "ranks": {"rallying_cry": 7, "keen_eyes": -1, "quick_paws": 2}})",
         {{"rallying_cry", 3}, {"keen_eyes", 0}, {"quick_paws", 2}},
         {}},
        {"ranks not an object", R"({"tree_version": 2, "ranks": [1, 2]})", {}, {}},
        {"loadout keeps owned distinct abilities, at most three",
         R"({"tree_version": 2,
             "ranks": {"rallying_cry": 1, "vine_snare": 2, "marked_prey": 0, "banana_barrage": 1, "last_stand": 1,
                       "sharpened_fangs": 1},
             "equipped_abilities": ["marked_prey", "vine_snare", 3, "vine_snare", "sharpened_fangs", "rallying_cry",
                                    "banana_barrage", "last_stand"]})",
         {{"rallying_cry", 1},
          {"vine_snare", 2},
          {"marked_prey", 0},
          {"banana_barrage", 1},
          {"last_stand", 1},
          {"sharpened_fangs", 1}},
         {"vine_snare", "rallying_cry", "banana_barrage"}},
        {"damaged file", R"({"tree_version": 2, "ranks": {"rallying_cry": 1)", {}, {}},
        {"not an object", R"([1, 2, 3])", {}, {}},
    };
    for (const Case& c : cases) {
        write(c.text);
        // The same manager loads every row, so a load has to clear what the last one left: the
        // damaged file follows a row with six ranks and a full loadout, yet must end empty.
        skills.load_game();
        EXPECT_EQ(Ranks(skills.ranks.begin(), skills.ranks.end()), c.ranks) << c.what;
        EXPECT_EQ(skills.equipped_abilities, c.loadout) << c.what;
    }
    EXPECT_EQ(announced, 0) << "loading announces nothing";

    // Capturing starts after the table, so the counts below concern only the loads that follow.
    engine::log::Capture log;
    write(R"({"tree_version": 2, "ranks": {"rallying_cry": 1, "old_talent": 2}})");
    skills.load_game();
    EXPECT_EQ(log.count("SkillManager: Dropping saved rank for unknown skill: old_talent"), 1u);
    EXPECT_EQ(skills.ranks.size(), 1u);

    write(R"({"ranks": {"old_talent": 2}})");
    log.clear();
    skills.load_game();
    EXPECT_EQ(log.warning_count(), 0u) << "an old file's talents are dropped silently";

    // Nothing is written by a load; the next save writes version 2.
    write(R"({"ranks": {"sharpened_fangs": 2, "rallying_cry": 1}})");
    skills.load_game();
    EXPECT_FALSE(file().contains("tree_version"));
    give_stars(10);
    // The old file's rank 2 was dropped on loading, so this upgrade starts from 0 and the saved
    // rank is 1, not 3.
    ASSERT_TRUE(skills.upgrade("sharpened_fangs"));
    EXPECT_EQ(file()["tree_version"], 2);
    EXPECT_EQ(file()["ranks"], json({{"rallying_cry", 1}, {"sharpened_fangs", 1}}));
}

TEST_F(SkillManagerTest, StatsAndEffectTexts) {
    EXPECT_DOUBLE_EQ(skills.apply_stat("basic_tower", "damage", 10.0), 10.0) << "a tree without ranks";
    set_ranks({{"sharpened_fangs", 3},
               {"stone_knuckles", 2},
               {"quick_paws", 3},
               {"heavy_arm", 3},
               {"keen_eyes", 1},
               {"deep_chill", 3}});
    // Percentages of one stat are added before they are applied: 9% from Sharpened Fangs and 6%
    // more make 15%, so 10 becomes 11.5. Multiplying them in turn would give 10 x 1.09 x 1.06 =
    // 11.554 and fail.
    EXPECT_NEAR(skills.apply_stat("basic_tower", "damage", 10.0), 11.5, 1e-9);
    // Reductions add up the same way: 3 x 1.5% from Heavy Arm and another 3% take 7.5% off the
    // interval.
    EXPECT_NEAR(skills.apply_stat("basic_tower", "attack_interval", 1.0), 0.925, 1e-9);
    EXPECT_NEAR(skills.apply_stat("basic_tower", "range", 1.0), 1.025, 1e-9);
    // None of the ranks set above touches projectile speed, so the value passes through unchanged.
    EXPECT_DOUBLE_EQ(skills.apply_stat("basic_tower", "projectile_speed", 400.0), 400.0);
    EXPECT_NEAR(skills.apply_stat("frost_tower", "damage", 10.0), 10.9, 1e-9) << "each tree on its own";
    EXPECT_DOUBLE_EQ(skills.apply_stat("player", "damage", 10.0), 10.0);

    struct Case {
        const char* id;
        int rank;
        const char* text;
    };
    // Talent texts multiply the step by the rank, as in 3 x 6% = 18%, and a zero reduction reads
    // +0.0%, not -0.0%. Ability ranks outside the trained range still give a text: rank 0 of
    // Rallying Cry shows +20% and rank 5 of Last Stand shows 3 escapes.
    const Case cases[] = {
        {"sharpened_fangs", 1, "+3.0% damage"},
        {"sharpened_fangs", 0, "+0.0% damage"},
        {"heavy_arm", 1, "-1.5% attack interval"},
        {"heavy_arm", 0, "+0.0% attack interval"},
        {"trail_watcher", 3, "+18.0% projectile speed"},
        {"alpha_baboon", 2, "+10.0% damage"},
        {"rallying_cry", 2, "+30% firing speed"},
        {"rallying_cry", 0, "+20% firing speed"},
        {"last_stand", 5, "Block 3 escapes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkillManager::describe_effect(skills.get_skill(c.id), c.rank), c.text) << c.id << " " << c.rank;

    // Built by hand to reach the adding effect: 2.5 x 2 = 5 is printed without a percent sign or
    // decimals, and the stat appears under its raw name.
    skills::SkillRecord plain;
    plain.tower = "basic_tower";
    plain.stat = "armour";
    plain.effect = skills::Effect::ADD;
    plain.per_rank = 2.5;
    EXPECT_EQ(SkillManager::describe_effect(plain, 2), "+5 armour") << "an added amount, and a stat without a label";
}

TEST_F(SkillManagerTest, EachProfileKeepsItsOwnTraining) {
    give_stars(9);
    ASSERT_TRUE(skills.upgrade("rallying_cry"));
    ASSERT_TRUE(profiles.select_profile(2, "Second"));
    // The test reloads after each switch, because ranks in memory belong to the profile they were
    // read for. The second profile has no file yet, so loading leaves everything empty.
    skills.load_game();
    EXPECT_TRUE(skills.ranks.empty());
    EXPECT_TRUE(skills.equipped_abilities.empty());
    // The stars live in the LevelManager, which this test does not reload, so the second profile
    // has points to spend.
    ASSERT_TRUE(skills.upgrade("vine_snare"));
    // The second profile saves under a prefixed name, which keeps its training out of the first
    // one's file.
    EXPECT_TRUE(dir.exists("profile_2_skills.json"));
    ASSERT_TRUE(profiles.select_profile(1, "First"));
    skills.load_game();
    EXPECT_EQ(skills.get_rank("rallying_cry"), 1);
    EXPECT_EQ(skills.get_rank("vine_snare"), 0);
}

}  // namespace
