// The chronicle's guide pages: each page's sections in order and its quoted lines with today's
// tables, the two pages that follow the Stage and the difficulty, and the text builders' edge
// cases (the rank-cap sentence, the attunement lines and the sums).
#include "game/progression/encyclopedia_guides.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/data/rift_mutation_data.h"
#include "game/progression/encyclopedia_data.h"
#include "game/support/chronicle_profile.h"
#include "game/support/page_lines.h"

namespace ed = game::encyclopedia_data;
namespace eg = game::encyclopedia_guides;
namespace b = game::balance;

namespace {

// Keeps empty pieces, so a text that starts with the separator gives an empty first piece, and an
// empty text gives one empty piece. The result therefore has at least one element, which
// headings_of relies on when it takes the first line. The separator must not be empty, or the
// search would match at the same place without end.
std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(by, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + by.size();
    }
}

// The headings of a page, checking its shape on the way: blocks parted by one blank line, each
// a bold heading alone on its first line, then its text.
::testing::AssertionResult headings_of(const std::string& page, std::vector<std::string>& out) {
    // Cleared first, so a reused vector holds only this page's headings. After a failure it holds
    // those read up to the faulty section.
    out.clear();
    // A third newline in a row lands at the start of the next block, whose first line is then
    // empty and fails the heading check.
    for (const std::string& block : split(page, "\n\n")) {
        const auto lines = split(block, "\n");
        const std::string& head = lines.front();
        // A heading without text and an empty block both split into a single line, so both are
        // caught here.
        if (lines.size() < 2 || block.empty())
            return ::testing::AssertionFailure() << "a section without text: \"" << block << "\"";
        // The search starts after the opening tag, at 3, to refuse a line such as "[b]A[/b]
        // [b]B[/b]", which begins and ends correctly but holds two headings.
        if (!head.starts_with("[b]") || !head.ends_with("[/b]") || head.find("[b]", 3) != std::string::npos)
            return ::testing::AssertionFailure() << "a section that opens without its bold heading: \"" << head << "\"";
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].empty()) return ::testing::AssertionFailure() << "an empty line inside \"" << head << "\"";
        // The tags take 3 and 4 characters, so 7 come off the length: "[b]BOSSES[/b]" has 13 and
        // leaves the 6 of BOSSES.
        out.push_back(head.substr(3, head.size() - 7));
    }
    return ::testing::AssertionSuccess();
}

using test_support::has_lines_in_order;

// Needs no battle field, since guide pages are built from the tables and the profile alone. page()
// makes new sources and looks up the stage's facts on each call, so a test can change the profile
// first and read the result straight away.
class EncyclopediaGuidesTest : public ::testing::Test, protected test_support::ChronicleProfile {
protected:
    ed::ChronicleSources sources() const { return profile_sources(); }
    std::string page(const std::string& name, int stage = 1) const {
        return eg::guide_page(name, stage, ed::stage_data(stage), sources());
    }
};

// The headings are the page's complete list and are compared exactly, while the lines are a
// selection.
struct PageCase {
    std::string name;
    int stage;
    std::vector<std::string> headings;
    std::vector<std::string> lines;  // quoted lines, in page order
};

const std::vector<PageCase>& page_cases() {
    // Several quoted figures are derived, so they move with their tables. Stage 50 growth is
    // 1.05^49 = 10.92. At wave 24 boon prices are 7 times the base, as 1 + 24 × 0.25 = 7, so 195
    // becomes 1365. A cache there pays 40 + 12 × 24 = 328 and a wisp 150 + 25 × 24 = 750.
    // Overcharging the 1520 gold sniper costs 35% of it, 532.
    static const std::vector<PageCase> cases{
        {"Campaign & stars",
         1,
         {"THE CAMPAIGN", "STAR RATINGS", "SELECTED STAGE 1"},
         {"3 stars: lose no lives.", "2 stars: lose fewer than half your starting lives.", "1 star: win the stage.",
          "Build slots: 11", "Starting gold: 150", "Starting lives: 10", "Waves: 3",
          "Difficulty: Normal (chosen when the profile was created)"}},
        {"Gold & rebuilding",
         1,
         {"ONE STAGE, ONE PURSE", "SALVAGE", "BUILD · UPGRADE · SELL", "RANK CAPS"},
         {"Lose a stage and 40% of what you had on the field and in your purse waits for your next attempt at that "
          "stage, on top of its starting gold.",
          "Towers have 5 tiers.",
          "Selling returns 75% of build and upgrade spending, rounded down, and reopens the plot.",
          "Early stages cap how far a tower can be upgraded, so a wide field beats one tall tower: rank 2 through "
          "stage 5, rank 3 through stage 15, rank 4 through stage 35, all 5 from stage 36. The Maelstrom is never "
          "capped."}},
        {"Waves & scaling",
         50,
         {"GROWING NUMBERS, CHANGING PRESSURE"},
         {"Tower damage and enemy HP share a 5% compound growth factor per stage: 10.92× at stage 50.",
          "Normal: standard pace.", "Swarm: more frequent, lighter enemies.", "Rush: faster movement.",
          "Tank: slower, heavier enemies.", "Waves grow from 3 at stage 1 to 11 at stage 50.",
          "Between waves: 60 seconds; Start Wave skips the countdown."}},
        {"Slows & freezing",
         1,
         {"CONTROL THE ADVANCE"},
         {"Freeze stops movement for 8 seconds.", "Area Freeze affects enemies inside a 180 px radius at activation.",
          "Area Bomb deals 250 damage within 180 px."}},
        {"Diamonds & supplies",
         1,
         {"THE SECOND PURSE", "EARNING THEM", "WHAT THEY BUY"},
         {"You hold 0.",
          "Every 5 achievements unlocked pays one milestone of 25 diamonds. There are 205 achievements in all, so the "
          "campaign alone pays 1025 diamonds without spending anything.",
          "Magical Hearts — 350 diamonds", "Area Freeze — 50 diamonds", "Area Bomb — 50 diamonds",
          "Nuclear Bomb — 999 diamonds", "Map Freeze — 250 diamonds"}},
        {"The Maelstrom",
         1,
         {"BEYOND WORLD'S END", "ONE DIFFICULTY", "ATTUNEMENT", "THE DESCENT", "BOSSES", "WHEN IT ENDS",
          "LEAVING AND RETURNING"},
         {"The Maelstrom opens once stage 50 is cleared, and it is the only battle with no last wave.",
          "Towers fight at stage 50 strength from wave 1, so a maxed tower here hits as hard as it does at World's "
          "End.",
          "6 lives, and waves, speeds and bosses at Insanity's strength.", "Basic Tower: +200% damage",
          "Cannon Tower: +120% damage", "Cannon Tower: +50% projectile speed", "Frost Tower: +200% damage",
          "Frost bolt: slows by 15% instead of 50%", "Frost bolt: the slow lasts 1.2 seconds instead of 2",
          "Frost bolt: the chill reaches 41 px instead of 90", "Frost tower at rank 5: no longer freezes",
          "Sniper Tower: +90% damage",
          "Enemies start at 138 px/s and gain 0.86 px/s per wave, to a ceiling of 218 px/s. Spawns tighten from 1.2 "
          "to 0.5 seconds apart over 30 waves, and a wave holds at most 60 enemies (96 under a swarm mutation). The "
          "expected defence is fully funded by wave 12; after that each wave pays about 6% of that field.",
          "Every 10 waves one of the ten campaign finales closes the wave, cycling through them. A boss that reaches "
          "the eye costs 5 lives instead of ending the run.",
          "A descent is saved between waves. Quitting mid-wave replays that wave on resume and costs 1 life — never "
          "below 1. Your best depth is safe either way."}},
        {"Shards & depth",
         1,
         {"SHARDS, NOT GOLD", "WHAT SHARDS BUY", "WHEN IT ENDS"},
         {"Towers and their 5 tiers, at the same gold prices the campaign uses.", "Boons, every 4 waves.",
          "Overcharge, on any built tower.", "Rerolling a boon offer."}},
        {"Boons",
         1,
         {"A CHOICE EVERY 4 WAVES", "RARITY & PRICE", "CURSED CARDS", "STACKING", "REROLL"},
         {"103 boons exist. After waves 4, 8, 12 and so on you are shown 3 cards and may buy as many as your shards "
          "allow, or none.",
          "BOON     195 shards base", "RARE BOON     415 shards base", "EPIC BOON     830 shards base",
          "Prices rise with depth: base × (1 + wave × 0.25). At wave 24 that is 1365 / 2905 / 5810 shards. Rarity is "
          "weighted 60 / 30 / 10, and epic weight grows by 0.5 every wave, so deep runs see better cards.",
          "About 30% of offers hold one crimson card: a strong effect with a real cost. Never more than one per "
          "offer.",
          "Rerolling an offer costs 25% of that wave's common price and doubles with each reroll inside the same "
          "offer."}},
        {"Mutations",
         1,
         {"THE MAP TURNS AGAINST YOU", "WHAT THEY TOUCH"},
         {"A mutation is rolled at wave 6 and every 5 waves after, and it replaces the one before it. From wave 31 "
          "two run at once. 15 exist; contradictory pairs never roll together.",
          "Fog — Every tower loses a quarter of its range."}},
        {"Caches & wisps",
         1,
         {"THINGS TO TAP", "SHARD CACHE", "WISP"},
         {"About 6% of kills drop one, and every boss does. It is worth 40 + 12 × wave shards — 328 at wave 24 — and "
          "fades after 4 seconds.",
          "Every 3 waves a wisp crosses one arm of the map at 260 px/s. Enemies walk at 138–218 px/s and a rush wave "
          "runs faster still, so it will not always be out in front. Catching it pays 150 + 25 × wave shards, 750 at "
          "wave 24."}},
        {"Overcharge",
         1,
         {"BURN A TOWER HOT", "THE ROSTER"},
         {"Any built tower in the Maelstrom can be overcharged. It costs 35% of what you paid to build and upgrade it, "
          "never less than 60 shards — a maxed sniper at 1520 gold spent runs about 532 shards.",
          "Fires at [b]2× rate[/b] for [b]6 seconds[/b].",
          "Then goes dark for [b]8 seconds[/b] and cannot shoot at all."}},
    };
    return cases;
}

TEST_F(EncyclopediaGuidesTest, EveryPageHasItsSectionsInOrderAndItsQuotedLines) {
    for (const PageCase& c : page_cases()) {
        SCOPED_TRACE(c.name);
        const std::string text = page(c.name, c.stage);
        std::vector<std::string> headings;
        // The shape is asserted first, because a malformed page would leave the heading list cut
        // short and the comparison after it misleading.
        ASSERT_TRUE(headings_of(text, headings)) << text;
        EXPECT_EQ(headings, c.headings);
        EXPECT_TRUE(has_lines_in_order(text, c.lines));
        // Looks for format marks such as %d or %.2f that reached the page. A real percentage like
        // "40% of" passes, because the space after the sign is not part of the pattern.
        EXPECT_FALSE(std::regex_search(text, std::regex("%[-+.0-9]*[dfs]"))) << "a placeholder left unfilled";
    }
}

// Follows the route the chronicle itself takes, through the entry list and details(), and expects
// exactly the text that guide_page gives for the same name.
TEST_F(EncyclopediaGuidesTest, TheChroniclesGuideEntriesGetTheirPagesThroughDetails) {
    std::size_t guides = 0;
    for (const ed::ChronicleEntry& e : ed::entries(sources())) {
        if (e.kind != "guide") continue;
        ++guides;
        const std::string text = ed::details(e, 1, 1, 1, false, ed::stage_data(1), sources());
        EXPECT_EQ(text, page(e.name)) << e.name;
        EXPECT_TRUE(text.starts_with("[b]")) << e.name;
    }
    // Ties the entry list to the case table: a guide added to the chronicle without a case here
    // fails the count, so no page goes without its checks.
    EXPECT_EQ(guides, page_cases().size());
    // An unknown topic gives an empty text and not an error.
    EXPECT_EQ(eg::guide_page("No Such Topic", 1, ed::stage_data(1), sources()), "");
}

TEST_F(EncyclopediaGuidesTest, TheStagePagesFollowTheStageAndTheDifficulty) {
    // The growth counts from stage 1, so the factor there is 1.05^0 = 1.00.
    EXPECT_TRUE(has_lines_in_order(page("Waves & scaling", 1), {"Tower damage and enemy HP share a 5% compound growth "
                                                                "factor per stage: 1.00× at stage 1."}));
    // Each difficulty is checked by its starting lives and its displayed name together, so a page
    // that took one of them from another preset would fail.
    const struct {
        std::string_view difficulty;
        std::string lives;
        std::string name;
    } rows[]{{"easy", "15", "Easy"}, {"normal", "10", "Normal"}, {"hard", "6", "Hard"}, {"insanity", "3", "Insanity"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.difficulty));
        ed::ChronicleSources s = sources();
        // Only the difficulty is replaced. The stage and its facts stay the same, so a change in
        // lives can come from nothing else.
        s.difficulty = &b::preset_of(row.difficulty);
        const std::string text = eg::guide_page("Campaign & stars", 1, ed::stage_data(1), s);
        EXPECT_TRUE(has_lines_in_order(text, {"Starting lives: " + row.lives,
                                              "Difficulty: " + row.name + " (chosen when the profile was created)"}));
    }
    // Without the stage's facts the page keeps its rules and leaves the selected stage out.
    const std::string bare = eg::guide_page("Campaign & stars", 99, std::nullopt, sources());
    std::vector<std::string> headings;
    ASSERT_TRUE(headings_of(bare, headings));
    EXPECT_EQ(headings, (std::vector<std::string>{"THE CAMPAIGN", "STAR RATINGS"}));
}

TEST_F(EncyclopediaGuidesTest, TheDiamondsPageReadsThePurseEachTime) {
    // The purse is set before the page is built. The page case above expects 0 for a new profile,
    // so the two together rule out a fixed or remembered amount.
    shop.state.diamonds = 1234;
    EXPECT_TRUE(has_lines_in_order(page("Diamonds & supplies"), {"You hold 1234."}));
}

TEST_F(EncyclopediaGuidesTest, TheRankCapSentenceListsEveryBandThenTheUncappedRest) {
    // Called without arguments, the function reads the live bands. The uncapped part starts one
    // stage after the last band ends: 35 + 1 = 36.
    EXPECT_EQ(eg::rank_cap_text(),
              "rank 2 through stage 5, rank 3 through stage 15, rank 4 through stage 35, all 5 from stage 36");
    // A single band, rank 3 through stage 9, shows that the closing part follows the bands it is
    // given, here from stage 10. With no bands at all it starts at stage 1.
    const b::RankBand one[]{{9, 3}};
    EXPECT_EQ(eg::rank_cap_text(one), "rank 3 through stage 9, all 5 from stage 10");
    EXPECT_EQ(eg::rank_cap_text({}), "all 5 from stage 1");
}

TEST_F(EncyclopediaGuidesTest, AttunementLinesTellOnlyTheKeysTheyKnow) {
    const std::string today = eg::attunement_text();
    const auto lines = split(today, "\n");
    // Two empty lines, the heading and one line of introduction come before the nine rules, which
    // therefore take indices 4 to 12.
    ASSERT_EQ(lines.size(), 4u + 9u) << today;
    // The text begins with its own blank line, so it can be joined to a page as a further section
    // and simply disappear when it is empty.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "[b]ATTUNEMENT[/b]");
    EXPECT_EQ(lines[4], "Basic Tower: +200% damage");
    EXPECT_EQ(lines[12], "Sniper Tower: +90% damage");

    // The campaign's frost values are the figures after "instead of": a 2 second freeze, a 50%
    // slow lasting 2 seconds and a 90 px chill. Each rule's factor is applied to them.
    const eg::FrostBaseline frost = eg::campaign_frost();
    // A factor of 0.5 on the 2 second freeze gives 1 second, and zero or less means no freeze at
    // all. Halves round away from zero here: 90 × 0.45 = 40.5 shows as 41, and 12.5% as 13% with
    // either sign. Talent pages differ, rounding halves to the even digit. The last four keys must
    // be ignored, among them one that names no tower and one with a part too many.
    const struct {
        b::RuleEffect rule;
        std::string line;  // empty: no line
    } cases[]{
        {{"special.freeze_seconds", 0.0}, "Frost tower at rank 5: no longer freezes"},
        {{"special.freeze_seconds", -1.0}, "Frost tower at rank 5: no longer freezes"},
        {{"special.freeze_seconds", 0.5}, "Frost tower at rank 5: freezes for 1 seconds instead of 2"},
        {{"special.freeze_seconds", 1.25}, "Frost tower at rank 5: freezes for 2.5 seconds instead of 2"},
        {{"enemy.slow_duration", 1.0}, "Frost bolt: the slow lasts 2 seconds instead of 2"},
        {{"enemy.slow_strength", 0.5}, "Frost bolt: slows by 25% instead of 50%"},
        {{"special.chill_radius", 0.45}, "Frost bolt: the chill reaches 41 px instead of 90"},
        {{"tower.frost_tower.attack_interval", 0.8}, "Frost Tower: -20% attack interval"},
        {{"tower.cannon_tower.damage", 1.125}, "Cannon Tower: +13% damage"},
        {{"tower.cannon_tower.damage", 0.875}, "Cannon Tower: -13% damage"},
        {{"tower.damage", 2.0}, ""},
        {{"tower.basic_tower.range.extra", 2.0}, ""},
        {{"economy.kill_reward", 2.0}, ""},
        {{"enemy.speed", 1.2}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule.key));
        // One rule at a time, so the line found can only have come from that rule.
        const b::RuleEffect one[]{c.rule};
        const std::string text = eg::attunement_text(one, frost);
        if (c.line.empty()) {
            EXPECT_EQ(text, "") << "a key the page does not know adds nothing, and no line leaves no heading";
        } else {
            const auto got = split(text, "\n");
            // The four fixed lines plus the one rule.
            ASSERT_EQ(got.size(), 5u) << text;
            EXPECT_EQ(got[4], c.line);
        }
    }
    // No rules at all end the same way as only unknown ones: neither heading nor introduction.
    EXPECT_EQ(eg::attunement_text({}, frost), "");
}

TEST_F(EncyclopediaGuidesTest, TheSumsAndListsComeFromTheirTables) {
    // 205 / 5 = 41 milestones, and 41 × 25 = 1025. Only full groups of five pay.
    EXPECT_EQ(eg::free_diamonds(), 1025) << "205 achievements, 25 diamonds for every 5";
    EXPECT_EQ(eg::maxed_sniper_cost(), 1520) << "120 + 150 + 250 + 400 + 600";
    const auto prices = split(eg::supply_price_list(), "\n");
    // One line for each supply, matching the five supply entries of the chronicle.
    ASSERT_EQ(prices.size(), 5u);
    EXPECT_EQ(prices.front(), "Magical Hearts — 350 diamonds");
    const auto mutations = split(eg::mutation_list(), "\n");
    // The table is indexed by the same position below, so the number of lines is settled first.
    ASSERT_EQ(mutations.size(), 15u);
    for (std::size_t i = 0; i < mutations.size(); ++i) {
        const auto& row = game::rift_mutation_data::MUTATIONS()[i];
        // Taken from the table row by row, so the page must keep the table's order and wording,
        // while a changed blurb needs no edit here.
        EXPECT_EQ(mutations[i], row.name + " — " + row.blurb);
    }
}

}  // namespace
