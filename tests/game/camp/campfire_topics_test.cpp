// What the campfire conversation offers and says, worked out from a profile's progress.
#include "game/camp/campfire_topics.h"

#include <gtest/gtest.h>

#include "game/data/balance.h"
#include "game/data/boss_catalog.h"
#include "game/data/rift_tide.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "support/temp_dir.h"

using namespace game;
using namespace game::campfire;

namespace {

// The members are built in the order they are declared, and that order matters: the user directory
// takes its path from the temporary one, and both managers take that directory. Tests go through
// the real LevelManager rather than a double, so a topic's text is checked against progress made
// by the same calls the game has.
class CampfireTopicsTest : public ::testing::Test {
protected:
    // The lookup's result is dereferenced unchecked, so the art name must be one the guest table
    // holds.
    const Guest& guest(std::string_view art) { return *guest_by_art(art); }
    // Both ends are included and the stages are cleared in ascending order with the same stars, so
    // complete(15, 15, 3) replays just stage 15.
    void complete(int from, int to, int stars = 3) {
        for (int stage = from; stage <= to; ++stage) levels.complete_level(stage, stars);
    }
    const campfire_data::Tale& tale(std::string_view id) { return *campfire_data::tale_by_id(id); }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
    LevelManager levels{profiles, dir};
    const balance::Preset& normal = balance::preset_of("normal");
};

// One favour is taken through its states in order: nothing carried, carried, then resting after it
// is spent.
TEST_F(CampfireTopicsTest, TheFavourTopicFollowsRestAndTheCarriedFavour) {
    EXPECT_EQ(favour_topic(levels, guest("rowan_thorn")).caption, "Ask a favour");
    levels.carry_favour("old_wardens_trick");
    const Topic carried = favour_topic(levels, guest("rowan_thorn"));
    EXPECT_EQ(carried.caption, "Old Warden's Trick  ·  carrying");
    EXPECT_TRUE(carried.enabled);

    // The second argument is the rest in battles. Two ticks then leave 3 - 2 = 1, which also
    // checks that the caption drops the plural.
    levels.consume_favour("rowan_thorn", 3);
    EXPECT_EQ(favour_topic(levels, guest("rowan_thorn")).caption, "Resting  ·  3 more battles");
    levels.tick_rest();
    levels.tick_rest();
    const Topic resting = favour_topic(levels, guest("rowan_thorn"));
    EXPECT_EQ(resting.caption, "Resting  ·  1 more battle");
    // A resting topic is still listed but cannot be chosen, whereas the carried one above stays
    // enabled.
    EXPECT_FALSE(resting.enabled);
}

// The same offer is read against four carried states, as its closing lines depend on what the
// profile holds at that moment.
TEST_F(CampfireTopicsTest, AnOfferSaysWhatItSwapsOrThatItIsCarriedAlready) {
    const campfire_data::Favour& captains = *campfire_data::favour_for("rovan_saltgrave");
    const Offer plain = favour_offer(captains, levels);
    EXPECT_TRUE(plain.offered);
    EXPECT_NE(plain.text.find("[b]Captain's Mark[/b]\nBasic and sniper hits gain 5% critical chance on the next "
                              "march.\n\nThey rest for 3 battles after the march."),
              std::string::npos);
    // Both the swap sentence and the "already" sentence begin with these words, so one search
    // rules out the two of them.
    EXPECT_EQ(plain.text.find("You carry"), std::string::npos);

    levels.carry_favour("gatekeepers_drill");
    const Offer swap = favour_offer(captains, levels);
    EXPECT_TRUE(swap.offered);
    EXPECT_NE(swap.text.find("You carry Gatekeeper's Drill from Dorian Ashseal. Accepting swaps it; a favour never "
                             "marched costs no rest."),
              std::string::npos);

    // Carrying another favour replaces the one before it, so the offer now meets itself and must
    // not be offered again.
    levels.carry_favour("captains_mark");
    const Offer again = favour_offer(captains, levels);
    EXPECT_FALSE(again.offered);
    EXPECT_TRUE(again.text.ends_with("\n\nYou carry this favour already. March, and it is spent."));

    levels.carry_favour("no_such_favour");
    EXPECT_EQ(favour_offer(captains, levels).text.find("You carry"), std::string::npos)
        << "a favour no row has counts as none";
}

// Progress only grows in this test, so the locks are checked from the tightest state to the
// loosest; moving a completion up would open a tale before its lock is read.
TEST_F(CampfireTopicsTest, TaleLocksFollowTheZoneTheStarsAndTheTides) {
    const Guest& eira = guest("eira_frostward");
    EXPECT_EQ(tale_lock_text(tale("eira_voices_on_the_wind"), eira, levels, 0), "A tale for later  ·  clear Ironspine");
    EXPECT_EQ(tale_lock_text(tale("eira_what_sleeps_under_the_ice"), eira, levels, 0),
              "A tale for later  ·  three stars across Ironspine");
    // The tide passed is 4, yet the text asks for the Maelstrom: until the campaign is finished
    // the tide has no say in the lock.
    EXPECT_EQ(tale_lock_text(tale("eira_the_winter_from_below"), eira, levels, 4),
              "A tale for later  ·  reach the Maelstrom");

    complete(1, 10);
    // Ironspine is stages 11 to 15. Four stages at three stars and one at two give 14 of 15 stars,
    // enough to clear the zone but not for the tale that wants three stars on every stage.
    complete(11, 14, 3);
    complete(15, 15, 2);
    EXPECT_EQ(tale_lock_text(tale("eira_voices_on_the_wind"), eira, levels, 0), "");
    EXPECT_EQ(tale_lock_text(tale("eira_what_sleeps_under_the_ice"), eira, levels, 0),
              "A tale for later  ·  three stars across Ironspine");
    // Replaying stage 15 with a better result raises its stars, and that alone opens the second
    // tale.
    complete(15, 15, 3);
    EXPECT_EQ(tale_lock_text(tale("eira_what_sleeps_under_the_ice"), eira, levels, 0), "");

    // With stage 50 cleared the Maelstrom is reached, so what still holds these tales back is the
    // tide.
    complete(16, 50);
    // An empty lock means the tale can be told. The field is a std::string because the expected
    // text is joined from the tide's name.
    struct Case {
        const char* tale;
        const char* art;
        int tide_now;
        std::string lock;
    } cases[] = {
        {"eira_the_winter_from_below", "eira_frostward", 0,
         "A tale for later  ·  when " + game::rift_tide::tide(2).name + " rises"},
        {"eira_the_winter_from_below", "eira_frostward", 1,
         "A tale for later  ·  when " + game::rift_tide::tide(2).name + " rises"},
        {"eira_the_winter_from_below", "eira_frostward", 2, ""},
        {"garran_when_the_ash_walked_upriver", "garran_cinderwatch", 2, ""},
        {"vael_the_night_the_stars_went_out", "vael_duskwatch", 3,
         "A tale for later  ·  when " + game::rift_tide::tide(4).name + " rises"},
        {"vael_the_night_the_stars_went_out", "vael_duskwatch", 4, ""},
    };
    // The text names the tide a tale waits for, not the present one: the winter tale names tide 2
    // both at tide 0 and at tide 1, and opens at 2.
    for (const Case& c : cases)
        EXPECT_EQ(tale_lock_text(tale(c.tale), guest(c.art), levels, c.tide_now), c.lock)
            << c.tale << " " << c.tide_now;
}

// The report is read three times as the zone advances: one stage cleared, salvage left on the next
// stage, and the whole zone cleared.
TEST_F(CampfireTopicsTest, TheScoutingReportTargetsTheZonesNextStage) {
    levels.complete_level(1, 3);
    const Scouting first = scouting_report(guest("rowan_thorn"), levels, normal);
    EXPECT_EQ(first.stage, 2) << "after only stage 1, the report is for stage 2";
    // This has to stop the test on failure, because both pages are indexed below.
    ASSERT_EQ(first.pages.size(), 2u);
    EXPECT_TRUE(first.pages[0].text.starts_with("[b]STAGE 2  ·  Grimwood Frontier[/b]\n"));
    EXPECT_EQ(first.pages[0].text.find("held this road before"), std::string::npos);
    EXPECT_EQ(first.pages[0].text.find("Salvage"), std::string::npos) << "no salvage, no line";
    EXPECT_TRUE(first.pages[0].text.ends_with(std::string(game::campfire_data::scout_tip(1))));
    EXPECT_TRUE(first.pages[1].text.starts_with("[b]WHO MARCHES[/b]\n"));
    EXPECT_NE(first.pages[1].text.find("Goblin Scout"), std::string::npos);
    EXPECT_FALSE(first.roster.empty());
    EXPECT_LE(first.roster.size(), 7u);

    // The salvage is put on stage 2, the stage the report is about, and the report is asked for
    // again because the earlier one is a finished value.
    levels.set_stage_salvage(2, 48);
    EXPECT_NE(scouting_report(guest("rowan_thorn"), levels, normal)
                  .pages[0]
                  .text.find("\nSalvage from your last stand waits there: 48 gold."),
              std::string::npos);

    // Stages 1 to 5 are now done, so the zone has no next stage and the report falls back to its
    // last.
    complete(2, 5);
    const Scouting cleared = scouting_report(guest("rowan_thorn"), levels, normal);
    EXPECT_EQ(cleared.stage, 5) << "a cleared zone's report is for its boss stage";
    EXPECT_NE(cleared.pages[0].text.find("[/b]\nYou have held this road before. "), std::string::npos);
    // The hint is taken from the boss catalogue, so rewording it there does not break this test;
    // the boss's name and the move's name are spelled out here.
    EXPECT_TRUE(cleared.pages[1].text.ends_with("\n[b]The Thorn-Crowned Hart[/b] closes the road. Thorn Rush: " +
                                                std::string(game::boss_catalog::BOSSES[0].hint)));
}

// Stage 1 and the boss stage 5 have captions of their own, while 6 and 46, the first stages of
// zones 2 and 10, share the general one.
TEST_F(CampfireTopicsTest, RecallCaptions) {
    EXPECT_EQ(recall_caption(1), "Our first meeting");
    EXPECT_EQ(recall_caption(5), "The Thorn-Crowned Hart");
    EXPECT_EQ(recall_caption(6), "Tell me your warning again");
    EXPECT_EQ(recall_caption(46), "Tell me your warning again");
}

}  // namespace
