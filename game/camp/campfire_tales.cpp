// The tales the companions tell at the campfire, two pages each, in each companion's voice.
#include "game/camp/campfire_tales.h"

namespace game::campfire_data {

namespace {

// Builds one tale from eight arguments in reading order: id, title, unlock, tide, then text and
// tip of the first page, then text and tip of the second. Seven of the eight are strings, so the
// compiler cannot catch two that have changed places: a tip passed before its text would still
// build and show in the wrong slot. Leaving one out does fail to build, since no parameter has a
// default. The strings come in by value, so each literal is made into a string once and then moved
// into place.
Tale tale(std::string id, std::string title, TaleUnlock unlock, std::string tide, std::string first_text,
          std::string first_tip, std::string second_text, std::string second_tip) {
    // Default-constructed first and then filled field by field, so a member of Tale that is not
    // assigned below keeps whatever its own definition gives it. A new field that should differ
    // from tale to tale needs a parameter here as well as a member there.
    Tale made;
    made.id = std::move(id);
    made.title = std::move(title);
    // A plain copy, unlike the string fields around it: an unlock condition is a small constant
    // with no storage worth moving.
    made.unlock = unlock;
    // The key of the tide that a TIDE tale belongs to, such as "drowned" for the ferry tale. It is
    // a lower-case key, not the wording shown to the player, which writes "the Drowned tide"
    // inside the page text.
    made.tide = std::move(tide);
    // Indexing does not add an element, so both page slots must already exist in a freshly made
    // Tale. The braces fill a page in the order text, tip, and a third part that tales leave
    // empty. A change to the order of the members of DialoguePage would therefore reach these two
    // lines.
    made.pages[0] = DialoguePage{std::move(first_text), std::move(first_tip), {}};
    // The second page is the end of the tale. A longer tale would need more than another line
    // here: the parameters and each call in the table are laid out for exactly two pages.
    made.pages[1] = DialoguePage{std::move(second_text), std::move(second_tip), {}};
    // Returned by its plain name, which lets the compiler build the tale directly in the caller's
    // place or else move it. Wrapping it in std::move would only prevent the first.
    return made;
}

// Short names that keep the table below readable, private to this source file. The opening lines
// of a CLEARED tale thank the player for a region won back, so a tale moved to another condition
// needs its first page rewritten too.
constexpr TaleUnlock CLEARED = TaleUnlock::ZoneCleared;
// The first pages of these tales praise a defence without a loss ("Not one creature through, not
// one life lost"). The words take the condition as already met, so they would ring false if the
// tale were told after an ordinary win.
constexpr TaleUnlock PERFECT = TaleUnlock::ZonePerfect;
// For tales about a tide in the Maelstrom. Such a tale is bound to one particular tide, so it must
// pass that tide's key in the fourth argument; the condition alone does not say which of them is
// meant.
constexpr TaleUnlock TIDE = TaleUnlock::Tide;

}  // namespace

// Builds the whole table afresh on each call and hands it to the caller, with no state kept
// between calls. It makes 24 tales for ten companions: ten CLEARED, ten PERFECT and four TIDE. As
// each call constructs every string again, a caller that needs the tales often does better to hold
// on to the result.
std::vector<CompanionTales> make_tales() {
    // Entries stay in the order they are pushed. Within each entry the tales also keep one order:
    // CLEARED first, PERFECT second, and the TIDE tale last where there is one. A new tale should
    // follow it.
    std::vector<CompanionTales> table;
    // Each entry pairs a companion's key with that companion's tales, and each tale id starts with
    // the first part of the key, here "rowan_". That keeps ids distinct across the table even if
    // two companions had tales of the same name. Page texts are split over several literals that
    // the compiler joins without adding anything, so each piece but the last ends in a space:
    // "never tell. The " followed by "Thorn-Crowned Hart". Drop that space and two words run
    // together on screen.
    table.push_back(
        {"rowan_thorn",
         {
             tale("rowan_harts_first_winter", "The Hart's First Winter", CLEARED, "",
                  "You held my Grimwood, and the road is quiet again. So I owe you the story I never tell. The "
                  "Thorn-Crowned Hart was not always a terror. I found it as a fawn, half frozen in a bramble, the "
                  "winter my brother died.",
                  "A FAWN IN THE BRAMBLE",
                  "I fed it from my own hand until spring. Then the blight in the old roots found it, and the thorns "
                  "grew through its crown. When you brought it down, you freed the creature I failed to save. Thank "
                  "you for that.",
                  "WHAT THE THORNS TOOK"),
             tale("rowan_why_the_beard_went_gray", "Why the Beard Went Gray", PERFECT, "",
                  "Not one creature through, not one life lost. I have not seen the Grimwood held like that since I "
                  "was young and foolish. Sit, then. You have earned the truth about this gray beard of mine.",
                  "A FLAWLESS WATCH",
                  "It went gray in one night. I was the warden who fell asleep at his post, and the wolves came down "
                  "the road while I dreamed. My village paid for it. I have not closed both eyes on watch since. "
                  "Neither should you.",
                  "ONE EYE OPEN"),
         }});
    // The first entry with a third tale. Its second page doubles as battle advice: strike the
    // Drowned herald early, before it reaches the middle of the road, and keep frost towers close.
    // If the way that herald fights is changed, this text has to change with it.
    table.push_back({"silas_reed",
                     {
                         tale("silas_the_empty_boats", "The Empty Boats", CLEARED, "",
                              "The fen is still tonight, because of you. I will tell you something I have only told "
                              "the reeds. Before the Bellkeeper rose, the boats began coming back empty. Oars shipped "
                              "neatly, lanterns lit, and no one aboard.",
                              "BOATS WITH NO ONE",
                              "I rowed out to follow one. Under the water I heard a bell, tolling slow, the way we "
                              "ring for funerals. The Bellkeeper was counting the drowned. You silenced that bell. The "
                              "boats come home with their fishermen now.",
                              "THE BELL UNDER WATER"),
                         tale("silas_a_lantern_in_the_reeds", "A Lantern in the Reeds", PERFECT, "",
                              "Every causeway held and every crossing kept. I have ferried a great many soldiers, and "
                              "few of them could promise that. You may have noticed the lantern I keep lit on the far "
                              "post, even on quiet nights.",
                              "THE LANTERN ON THE POST",
                              "It is for my daughter. She poled out into the mist to fetch a lost goat and never poled "
                              "back. I light it so she can find the landing. Foolish, I know. But tonight I think she "
                              "would be proud of you.",
                              "A LIGHT LEFT BURNING"),
                         tale("silas_the_ferry_with_no_far_bank", "The Ferry With No Far Bank", TIDE, "drowned",
                              "You have been out on the Drowned tide, past the edge of any map of mine. Out there my "
                              "old ferry drifts still, they say, looking for a far bank that sank long ago. Its herald "
                              "walks in front of the water.",
                              "THE DROWNED TIDE",
                              "The Drowned herald carries the flood with it. Kill it slowly and the water drags your "
                              "towers under. Strike it hard and early, before it reaches the middle of the road. Its "
                              "relic is worth taking, but keep frost towers close.",
                              "STRIKE THE HERALD EARLY"),
                     }});
    table.push_back(
        {"eira_frostward",
         {
             tale("eira_voices_on_the_wind", "Voices on the Wind", CLEARED, "",
                  "You cleared the pass, and the wind off the peaks sounds different already. Up here we say the wind "
                  "carries voices. Mostly it is only the rock singing. But the winter the Warden woke, the voices "
                  "started calling names.",
                  "THE WIND THAT CALLS",
                  "They called the names of every keeper who had died in the snow. Mine was the last name on that "
                  "list, though I still breathe. The Glacier Warden wanted me. You answered for me. The wind only "
                  "sings again.",
                  "NAMES IN THE SNOW"),
             tale("eira_what_sleeps_under_the_ice", "What Sleeps Under the Ice", PERFECT, "",
                  "Not a single crack in your line, all the way up Ironspine. My mother kept this pass for forty years "
                  "and never managed it. Since you are so steady, I will trust you with the thing we keepers never say "
                  "aloud.",
                  "A KEEPER'S SECRET",
                  "The Warden was never the worst of it. Under the glacier something far older is sleeping, and the "
                  "Warden was only its guard. I go up every week to listen at the ice. So far it still only breathes.",
                  "LISTEN AT THE ICE"),
             tale("eira_the_winter_from_below", "The Winter That Came From Below", TIDE, "hoarfrost",
                  "The Hoarfrost tide. You have seen it now. I told you something sleeps under our ice, and that tide "
                  "is its breath, leaking up into the Maelstrom. It freezes from the ground, not the sky, and creeps "
                  "toward your plots.",
                  "THE HOARFROST TIDE",
                  "Its herald wears armour of rime that thickens as it walks. Fire and cannon shells crack it faster "
                  "than arrows ever will. Bring it down before the frost reaches your towers. Take its relic, and your "
                  "cold towers grow colder.",
                  "CRACK THE RIME"),
         }});
    // The tide key is "ash", matching "the Ash tide" in the text, although the companion's own
    // region is called the Marches. The advice on the last page, to keep cannons back and freeze
    // the herald before it reaches them, describes how that herald behaves and must stay true to
    // it.
    table.push_back(
        {"garran_cinderwatch",
         {
             tale(
                 "garran_the_night_the_fires_came", "The Night the Fires Came", CLEARED, "",
                 "Ha! The Marches are ours again, and the smoke is only my pipe! You have earned the tale of the night "
                 "the fires came. We were a watch of twelve, and we had buckets, shovels and far too much pride.",
                 "TWELVE AND A BUCKET",
                 "The Cinder Marshal walked out of the burning wheat with an army behind him marching in step. We dug "
                 "a firebreak all night long. Nine of us lived to see morning. I still dig that ditch in my dreams, "
                 "every single night.",
                 "DIG THE FIREBREAK"),
             tale("garran_the_hearth_that_would_not_die", "The Hearth That Would Not Die", PERFECT, "",
                  "A perfect defence of the Marches! Not one spark got past you! Sit down, sit down. You see this "
                  "little iron box I carry everywhere? Inside there is an ember, and it has been burning for two "
                  "hundred years.",
                  "AN EMBER IN A BOX",
                  "My grandmother lit it in the first hearth of our village. When the Marshal burned the village, I "
                  "saved the ember and nothing else. One day I will build that hearth again. You have made that day "
                  "come closer, friend.",
                  "THE HEARTH WILL BURN AGAIN"),
             tale("garran_when_the_ash_walked_upriver", "When the Ash Walked Upriver", TIDE, "ash",
                  "So you have marched the Ash tide. I know that smell on your cloak. Out in the Maelstrom the ash of "
                  "my Marches still drifts, and it walks upriver against the wind. Its herald leads the whole column.",
                  "THE ASH TIDE",
                  "The Ash herald leaves embers where it treads, and they flare up again behind it. Keep your cannons "
                  "back from the road, and freeze the herald before it reaches them. Its relic is hot to hold, but it "
                  "is worth the burn.",
                  "KEEP CANNONS BACK"),
         }});
    // Two tales and no tide tale, which is a valid entry: the number of tales may differ from one
    // companion to the next. The id "merrik_a_cure_that_wasnt" leaves out the apostrophe of its
    // title, as ids in this table use only lower-case letters and underscores.
    table.push_back(
        {"merrik_sporeveil",
         {
             tale("merrik_the_first_spore", "The First Spore", CLEARED, "",
                  "The Blightlands are clear. Remarkable. I shall write it in my notes, in ink for once. You deserve "
                  "the truth about how the blight began. Brace yourself. It is not a flattering tale, and I am the "
                  "villain of it.",
                  "NOTES IN INK",
                  "I was trying to grow a cure for the grey cough. One spore, in one jar, fed on one bad idea. The jar "
                  "cracked. The Spore Matriarch grew from what leaked out. Every creep you burned was, in a sense, "
                  "mine.",
                  "ONE JAR CRACKED"),
             tale("merrik_a_cure_that_wasnt", "A Cure That Wasn't", PERFECT, "",
                  "A flawless march through the Blightlands. Do you know how rare that is? I have the figures. It is "
                  "very rare. So rare that I feel I owe you a confession, the last one I have left to give anyone.",
                  "A FLAWLESS MARCH",
                  "My cure worked, once. It saved my sister. Then the blight took the village she lived in anyway. I "
                  "keep brewing, because stopping feels like admitting the jar was for nothing. Your victory helps, "
                  "more than my draughts do.",
                  "KEEP BREWING"),
         }});
    // The tips pick up figures from their own page: "THE FIFTH STROKE" rests on the four strokes
    // of custom and the one never rung, and "THIRTY YEARS OF BELLS" on the years of service.
    // Change a number in the text and its tip must follow.
    table.push_back(
        {"aldren_bellgrave",
         {
             tale("aldren_the_last_toll", "The Last Toll", CLEARED, "",
                  "You have brought the Dead Kingdom to rest. I shall ring the small bell for you tonight, the one for "
                  "honoured guests. It is fitting that you should hear how the great bell rang its very last toll.",
                  "THE BELL FOR GUESTS",
                  "I rang it for the old king's funeral. Four strokes, as custom demands. On the fifth stroke, which I "
                  "never rang, the king sat up in his coffin. I cut the rope that night. The Kingdom has been silent "
                  "since.",
                  "THE FIFTH STROKE"),
             tale("aldren_the_king_who_would_not_stay_buried", "The King Who Would Not Stay Buried", PERFECT, "",
                  "Not one grave disturbed, not one soldier fallen. The Kingdom has not been kept so well since its "
                  "crown was still upon a living head. I served that king, you know. I was his bell-ringer for thirty "
                  "years, man and boy.",
                  "THIRTY YEARS OF BELLS",
                  "He was a frightened man who feared the dark more than he loved his people. He made a bargain to "
                  "never truly die. The Hollow King you fought was that bargain, kept. I am glad, truly glad, that "
                  "someone finally broke it.",
                  "A BARGAIN BROKEN"),
         }});
    // This key starts with "rovan" and the first entry's with "rowan", one letter apart. Take care
    // when searching or copying, because a tale id with the wrong prefix would still compile. The
    // count of forty-one names stands in both the text and the tip of the last page.
    table.push_back(
        {"rovan_saltgrave",
         {
             tale("rovan_red_tide", "Red Tide", CLEARED, "",
                  "The coast is ours again! Drink, drink, and I will tell you why the sea turned red. It was not "
                  "blood, whatever the taverns say. It was rust, from a thousand wrecks the Wreckmaw had dragged down "
                  "to its nest.",
                  "NOT BLOOD, RUST",
                  "I went down once, on a rope, to fetch my old ship's bell. The nest was a mountain of hulls, all of "
                  "them humming. I got the bell and half my crew back. You got the crab. I call that a fair trade.",
                  "A MOUNTAIN OF HULLS"),
             tale("rovan_the_captains_ledger", "The Captain's Ledger", PERFECT, "",
                  "Not a single life lost on my coast! You would have made a fine captain. Every captain keeps a "
                  "ledger, you know. Cargo, wages, debts. Mine has one page nobody sees, and I reckon you have earned "
                  "a look at it.",
                  "A PAGE NOBODY SEES",
                  "It lists every sailor I ever lost. Forty-one names, in my own bad hand. I read it every night "
                  "before I sleep. Tonight I will write your victory at the bottom, so the page ends on something good "
                  "for once.",
                  "FORTY-ONE NAMES"),
         }});
    // The second tale relies on the first: "after the seal was set" means the nightly sealing of
    // the gate that the first tale explains. The three knocks are told twice on the last page, so
    // both mentions must agree.
    table.push_back(
        {"dorian_ashseal",
         {
             tale("dorian_sealing_the_gate", "Sealing the Gate", CLEARED, "",
                  "At ease. The Hellscar road is held, and you held it well. Now you should know why they call me "
                  "Ashseal. There is a gate at the bottom of the scar, and for twenty years I was the man who kept it "
                  "shut.",
                  "THE GATE AT THE BOTTOM",
                  "Keeping it shut meant sealing it every dusk with ash and iron and my own blood. One dusk I was "
                  "late. The Furnace Tyrant came through that crack. I have been late for nothing since. You sealed it "
                  "properly this time.",
                  "NEVER LATE AGAIN"),
             tale("dorian_what_knocked_from_the_other_side", "What Knocked From the Other Side", PERFECT, "",
                  "A perfect defence of the scar. My old gate guard could not have done better, and they were the best "
                  "I ever drilled. I will tell you the one thing I never reported to my commanders in all my years of "
                  "service.",
                  "NEVER REPORTED",
                  "Some nights, after the seal was set, something knocked from the other side. Three knocks, polite "
                  "and patient. It never shouted or clawed. It only knocked. I never answered it. If you ever hear "
                  "three knocks, soldier, do not answer either.",
                  "DO NOT ANSWER"),
         }});
    // One thread runs through all three tales, from the door left open to the stars that go
    // missing and then to where they went. The starless tale opens on "my missing stars", which
    // leans on the second tale. Its closing advice, to overlap the reach of the towers at the
    // middle of the road, assumes that this tide shortens how far towers see, as its first page
    // says.
    table.push_back(
        {"vael_duskwatch",
         {
             tale(
                 "vael_the_threshold", "The Threshold", CLEARED, "",
                 "The edge of the Abyss is quiet. You have done what the Duskwatch could not do for a hundred years. I "
                 "will tell you what the threshold truly is. It is not a cliff. It is a door that was left half open.",
                 "A DOOR LEFT OPEN",
                 "My order was sworn to stand in that doorway, neither in nor out. The Leviathan swam up to the gap "
                 "and could not pass us. Then we grew few, and it squeezed through. You pushed it back. I will close "
                 "the door.",
                 "NEITHER IN NOR OUT"),
             tale("vael_counting_the_stars_out", "Counting the Stars Out", PERFECT, "",
                  "Flawless. The Abyss did not touch you. Every night I climb the watchtower and count the stars. When "
                  "I was a girl there were seven thousand above the threshold. My teacher made me count them all until "
                  "I knew them.",
                  "SEVEN THOUSAND STARS",
                  "Each year there were fewer. The dark was eating them, one by one. Last night I counted eleven more "
                  "than the night before. The first new stars in my life. I think you put them there, by holding the "
                  "line.",
                  "ELEVEN NEW STARS"),
             tale("vael_the_night_the_stars_went_out", "The Night the Stars Went Out", TIDE, "starless",
                  "You have walked the Starless tide. Then you have seen where my missing stars went: into the "
                  "Maelstrom, falling like ash. On that tide the sky is empty, and your towers cannot see as far as "
                  "they should.",
                  "THE STARLESS TIDE",
                  "Its herald is hidden in the dark until it is close. Build your towers so that their reach overlaps "
                  "at the middle of the road, and it cannot slip between them. Its relic gives back a little of the "
                  "light.",
                  "OVERLAP YOUR REACH"),
         }});
    // The last entry, whose tales speak of the end of the whole campaign ("at the very end of
    // everything"). A companion added after this one would follow that farewell in the table, so
    // consider the order before appending.
    table.push_back({"caelan_dawnscar",
                     {
                         tale("caelan_the_standard", "The Standard", CLEARED, "",
                              "You held the End of the World! Look at me, grinning like a fool. This standard I carry "
                              "was sewn by the first defenders, and every bearer before me died holding it aloft. I "
                              "was supposed to be the last of them.",
                              "THE LAST BEARER",
                              "When the Last Eclipse rose, I planted the standard in the rock and waited to die. "
                              "Instead you came marching up the road. Now I think there will be another bearer after "
                              "me, and another. You gave us a future.",
                              "ANOTHER BEARER AFTER"),
                         tale("caelan_the_morning_after", "The Morning After", PERFECT, "",
                              "A perfect victory, at the very end of everything. Not one life lost. I have fought at "
                              "dawn my whole life, and this is the first morning after that I have lived to see in "
                              "peace. Will you watch the sunrise with me?",
                              "THE FIRST PEACEFUL DAWN",
                              "That scar on my face came from the dragon's first breath. I used to hate it. This "
                              "morning I think it is only a reminder of the night, and that the night ends. Thank you, "
                              "Commander. Truly. Rest now, you have earned it.",
                              "THE NIGHT ENDS"),
                     }});
    // The caller receives its own table and may keep or change it freely, since nothing here holds
    // on to it.
    return table;
}

}  // namespace game::campfire_data
