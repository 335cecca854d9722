/*
 * Checks the campfire's written tables: the favours, the scout tips and the companions' tales. One
 * test looks rows up by key and expects a null pointer, an empty text or an empty list for a miss,
 * and another turns a favour into a boon and compares it field by field. The last walks whole
 * tables for the rules that tie them together, collecting ids, guests and voice paths in sets to
 * catch repeats. Two small helpers measure the texts for it, and no scene or service is set up.
 */
#include "game/camp/campfire_data.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>

using namespace game;
using namespace game::campfire_data;

namespace {

// Counts runs of text between whitespace, so "bend," is one word, and a dash standing alone
// between spaces counts as one too.
std::size_t words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::size_t n = 0;
    for (std::string w; in >> w;) ++n;
    return n;
}

bool upper_case(std::string_view text) {
    // Looks only for lower-case letters, so digits, punctuation and an empty text pass. The cast
    // is needed because std::islower is undefined for negative values, which a plain char can hold
    // for bytes beyond ASCII.
    for (char c : text)
        if (std::islower(static_cast<unsigned char>(c))) return false;
    return true;
}

TEST(CampfireData, LookupsFindTheirRowsAndAnswerAMissWithNothing) {
    ASSERT_NE(favour_for("rowan_thorn"), nullptr);
    EXPECT_EQ(favour_for("rowan_thorn")->name, "Old Warden's Trick");
    EXPECT_EQ(favour_for("nobody"), nullptr);
    EXPECT_EQ(favour_for(""), nullptr);
    ASSERT_NE(favour_by_id("gatekeepers_drill"), nullptr);
    EXPECT_EQ(favour_by_id("gatekeepers_drill")->guest, "dorian_ashseal");
    EXPECT_EQ(favour_by_id(""), nullptr);

    // Zones count from 1 to 10, so 0 and 11 are the nearest misses on either side, and a negative
    // zone must not be used as an index.
    EXPECT_EQ(scout_tip(0), "");
    EXPECT_EQ(scout_tip(11), "");
    EXPECT_EQ(scout_tip(-3), "");
    EXPECT_EQ(scout_tip(10),
              "At the End of the World everything comes at once. Hold the last bend with all you have left.");

    // The size is asserted before row 2 is read, so a shorter list ends the test instead of
    // reading past its end.
    ASSERT_EQ(tales_for("vael_duskwatch").size(), 3u);
    EXPECT_EQ(tales_for("vael_duskwatch")[2].unlock, TaleUnlock::Tide);
    EXPECT_EQ(tales_for("vael_duskwatch")[2].tide, "starless");
    EXPECT_EQ(tales_for("merrik_sporeveil").size(), 2u);
    EXPECT_TRUE(tales_for("nobody").empty());
    ASSERT_NE(tale_by_id("eira_the_winter_from_below"), nullptr);
    EXPECT_EQ(tale_by_id("eira_the_winter_from_below")->title, "The Winter That Came From Below");
    EXPECT_EQ(tale_by_id("no_such_tale"), nullptr);
}

TEST(CampfireData, AFavourBecomesAOneBattleBoonWithItsOwnEffect) {
    const Boon boon = as_boon("apothecarys_draught");
    EXPECT_EQ(boon.id, "apothecarys_draught");
    EXPECT_EQ(boon.name, "Apothecary's Draught");
    EXPECT_EQ(boon.description, "One extra life on the next march.");
    EXPECT_EQ(boon.rarity, "common");
    EXPECT_EQ(boon.tags, std::vector<std::string>{"favour"});
    EXPECT_FALSE(boon.stackable);
    EXPECT_EQ(boon.max_stacks, 1);
    EXPECT_FALSE(boon.cursed);
    EXPECT_FALSE(boon.relic);
    EXPECT_TRUE(boon.requires_boons.empty());
    EXPECT_EQ(boon.effects, std::vector<EffectEntry>{EffectEntry::amount("instant.lives", 1)});
    // An empty id and an unknown one both give an empty boon, so callers can test empty() and need
    // no error path.
    EXPECT_TRUE(as_boon("").empty());
    EXPECT_TRUE(as_boon("no_such_favour").empty());
}

TEST(CampfireData, TheTablesKeepTheirShape) {
    std::set<std::string_view> guests;
    for (const Favour& f : favours()) {
        // Repeats collapse in the set, so ten favours with ten distinct guests means that no
        // companion has two.
        guests.insert(f.guest);
        EXPECT_TRUE(f.description.ends_with("on the next march.")) << f.id;
        EXPECT_GE(words(f.offer), 22u) << f.id;
        EXPECT_LE(words(f.offer), 29u) << f.id;
    }
    EXPECT_EQ(favours().size(), 10u);
    EXPECT_EQ(guests.size(), 10u) << "one favour per companion";

    // A companion's words promise no more than the favour gives: a factor under 2 is not
    // "twice" or "double" anything.
    for (const Favour& f : favours()) {
        // Favours without a factor are skipped, as are those of 2 or more, which may rightly say
        // "twice". A factor of 1.5, for one, is checked. The optional is tested before it is read.
        if (!f.effect.mult || *f.effect.mult >= 2.0) continue;
        for (const char* overclaim : {"twice", "double", "two times"})
            EXPECT_EQ(f.offer.find(overclaim), std::string_view::npos) << f.id << " promises " << overclaim;
    }

    for (int zone = 1; zone <= ZONE_COUNT; ++zone) {
        EXPECT_GE(words(scout_tip(zone)), 15u) << zone;
        EXPECT_LE(words(scout_tip(zone)), 21u) << zone;
    }

    std::set<std::string> ids;
    std::set<std::string> voices;
    int zone_tales = 0;
    int total = 0;
    for (const auto& companion : tales()) {
        EXPECT_NE(favour_for(companion.companion), nullptr) << companion.companion;
        // The part before the first underscore: "rowan_thorn" gives "rowan", so each of that
        // companion's tale ids has to begin with "rowan_".
        const std::string first_name(companion.companion.substr(0, companion.companion.find('_')));
        for (const Tale& tale : companion.tales) {
            ++total;
            // Adds 1 for each tale not tied to a tide. With 24 tales in all and 20 of these, 4 are
            // left that a tide unlocks.
            zone_tales += tale.unlock != TaleUnlock::Tide;
            EXPECT_TRUE(ids.insert(tale.id).second) << tale.id << " is unique";
            EXPECT_TRUE(tale.id.starts_with(first_name + "_")) << tale.id;
            // Holds in both directions: a tide tale must name its tide, and a tale of another kind
            // must not.
            EXPECT_EQ(tale.unlock == TaleUnlock::Tide, !tale.tide.empty()) << tale.id;
            for (const DialoguePage& page : tale.pages) {
                EXPECT_GE(words(page.text), 34u) << tale.id;
                EXPECT_LE(words(page.text), 53u) << tale.id;
                EXPECT_GE(words(page.tip), 2u) << tale.id;
                EXPECT_LE(words(page.tip), 8u) << tale.id;
                EXPECT_TRUE(upper_case(page.tip)) << tale.id;
                // The set spans all companions, so no two pages anywhere may share a recording.
                EXPECT_TRUE(voices.insert(page.voice).second) << page.voice;
            }
        }
    }
    EXPECT_EQ(total, 24);
    EXPECT_EQ(zone_tales, 20);
    // The file's numbers count from 1 while the indices count from 0: tale 0, page 1 is
    // "tale_1_2". Only the path's text is compared; no file is opened.
    EXPECT_EQ(tales_for("rowan_thorn")[0].pages[1].voice, "assets/audio/npcs/rowan/tale_1_2.mp3");
    EXPECT_EQ(tales_for("silas_reed")[2].pages[0].voice, "assets/audio/npcs/silas/tale_3_1.mp3");
}

}  // namespace
