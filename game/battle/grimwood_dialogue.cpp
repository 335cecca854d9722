/*
 * Keeps the lesson texts in a fixed table and turns them into dialogue pages, adding a voice path
 * to each. A line's place in the table decides its stage and page number. The pages are built on
 * the first call of LESSONS, and pages_for copies out of that one set.
 */
#include "game/battle/grimwood_dialogue.h"

#include "game/battle/briefing_speakers.h"

namespace game::grimwood_dialogue {

namespace {

// Only the words are written by hand. The voice path is left out on purpose of this type, since
// make_lessons derives it from the line's position. The pointers refer to string literals, which
// live as long as the program.
struct Line {
    const char* text;
    const char* tip;
};

// Stage by stage, one lesson a page.
const std::array<std::vector<Line>, LESSON_STAGES> LINES{{
    {
        {"Well met, traveller. I am Rowan Thorn, warden of these woods, and this is the Grimwood Frontier: the "
         "last green road before the dark. Something stirs beyond the treeline, and it is coming down that road.",
         "GRIMWOOD FRONTIER"},
        {"See the bare plots of earth beside the road? Towers are raised there and nowhere else. A Basic Tower is "
         "cheap and steady, a fine first stone for any defence.",
         "BUILD ON THE BARE PLOTS"},
        {"Whatever slips past the road's end costs us lives, and we have few to spare. So build first, then start "
         "the wave. Once we stop talking, the clock runs.",
         "BUILD FIRST, THEN START THE WAVE"},
    },
    {
        {"A Frost Tower bites with cold. Whatever it strikes slows down, and a slow enemy stays in reach of your "
         "other towers, so they strike it more often.",
         "FROST SLOWS THE ENEMY"},
        {"Cannons hit hardest where enemies bunch together; snipers reach far down the road. No single tower "
         "answers every foe. Mix your tower types and let each cover the others.",
         "MIX YOUR TOWER TYPES"},
    },
    {
        {"Gold is short on the frontier, so make it count. Upgrading a tower you have already built often does more "
         "than raising another beside it. Click a tower to see what its next rank brings.",
         "UPGRADE BEFORE YOU BUILD AGAIN"},
        {"Watch the bends. An enemy rounding a curve stays in reach far longer than one on a straight stretch. Put "
         "your towers where the road turns and they will strike again and again.",
         "COVER THE BENDS"},
    },
    {
        {"Between waves the woods fall quiet. Use that breath to build and upgrade. Call the next wave early only "
         "when your line is ready for it.",
         "CATCH YOUR BREATH BETWEEN WAVES"},
        {"Open Items and read what each supply does; the right one can save a wave that is slipping away. But keep "
         "something back. The worst wave is always the one you did not see coming.",
         "KNOW YOUR ITEMS, KEEP ONE BACK"},
    },
    {
        {"This is the heart of the Grimwood, and its lord walks here: the Thorn-Crowned Hart. When it lowers its "
         "antlers, it charges down the road. Frost slows the charge, so have it waiting.",
         "BOSS: THE THORN-CROWNED HART"},
        {"Do not spend everything on the Hart alone. Smaller enemies march with it and slip past while your towers "
         "are busy. Build for them too, keep your best spots upgraded, and the woods will hold.",
         "BUILD FOR THE SMALL ONES TOO"},
    },
}};

// Indexes count from 0 but voice paths count from 1: the second page of the third stage has s = 2
// and p = 1 and asks for stage 3, page 2. Inserting or moving a line therefore changes the voice
// path of the lines after it in that stage.
std::array<std::vector<DialoguePage>, LESSON_STAGES> make_lessons() {
    std::array<std::vector<DialoguePage>, LESSON_STAGES> lessons;
    for (int s = 0; s < LESSON_STAGES; ++s) {
        // A stage without a group in the table would still compile and simply yield no pages, so
        // the table must be kept in step with LESSON_STAGES.
        const auto& lines = LINES[static_cast<std::size_t>(s)];
        for (std::size_t p = 0; p < lines.size(); ++p)
            lessons[static_cast<std::size_t>(s)].push_back(
                {lines[p].text, lines[p].tip,
                 briefing_voice_path(std::string(briefing_speakers::GUIDE.id), s + 1, static_cast<int>(p) + 1)});
    }
    return lessons;
}

}  // namespace

const std::array<std::vector<DialoguePage>, LESSON_STAGES>& LESSONS() {
    // Built once, on first use, and valid until the program ends. LINES holds vectors that are
    // filled during static initialisation, so calling this from another file's static initialiser
    // could run too early and keep empty lessons for good.
    static const auto lessons = make_lessons();
    return lessons;
}

std::vector<DialoguePage> pages_for(int stage) {
    // Stages count from 1, so stage 1 reads index 0 and stage 5 reads index 4. The test has to
    // come before the cast, which would turn a negative index into a huge one.
    if (stage < 1 || stage > LESSON_STAGES) return {};
    return LESSONS()[static_cast<std::size_t>(stage - 1)];
}

}  // namespace game::grimwood_dialogue
