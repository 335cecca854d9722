// The briefings' page table: which stages speak, who speaks, and what every page holds.
#include "game/battle/briefing_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "game/battle/briefing_speakers.h"
#include "game/battle/grimwood_dialogue.h"
#include "game/data/boss_catalog.h"

using namespace game;

namespace {

// Holds the briefing pages to expected values written out in the tests. The text helpers count
// sentences and settle letter case. The first test sweeps a span of stages and compares what
// briefing_pages returns with the speaker briefing_speakers picks for the same stage, so a stage
// that must stay silent is checked like one that speaks. The other tests look at the lessons'
// wording, at the lesson table surviving a caller's edits, and at the speakers' ids and portrait
// paths.
int sentences(const std::string& text) {
    int n = 0;
    // A mark counts only at the end of the text or before a space: "3.5" gives none, and "Wait...
    // go." gives two, from the last dot of the ellipsis and the final one.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '.' || text[i] == '!' || text[i] == '?') && (i + 1 == text.size() || text[i + 1] == ' ')) ++n;
    return n;
}

// Passes when no lower-case letter is found, so digits, spaces and even an empty string count as
// upper case; the caller checks for an empty tip separately. The cast matters because islower is
// undefined for a negative char.
bool upper_case(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(BriefingPagesTest, EveryStageHasItsPagesAndSpeaker) {
    struct Row {
        int stage;
        std::size_t pages;
        const char* speaker;
        const char* last_button;
        int body_size;
    };
    // Only stages with a briefing have a row. Stages 1 to 5 share one speaker and the larger body
    // size; from 6 on there is a single page at the start of each block of five.
    const Row rows[] = {
        {1, 3, "Rowan Thorn", "To the defenses", 32},        {2, 2, "Rowan Thorn", "To the defenses", 32},
        {3, 2, "Rowan Thorn", "To the defenses", 32},        {4, 2, "Rowan Thorn", "To the defenses", 32},
        {5, 2, "Rowan Thorn", "To the defenses", 32},        {6, 1, "Silas Reed", "Enter Blackfen", 28},
        {11, 1, "Eira Frostward", "Enter Ironspine", 28},    {16, 1, "Garran Cinderwatch", "Enter the Marches", 28},
        {21, 1, "Merrik Sporeveil", "Enter the Blight", 28}, {26, 1, "Aldren Bellgrave", "Enter the Kingdom", 28},
        {31, 1, "Rovan Saltgrave", "Enter Blood Coast", 28}, {36, 1, "Dorian Ashseal", "Enter Hellscar", 28},
        {41, 1, "Vael Duskwatch", "Enter the Abyss", 28},    {46, 1, "Caelan Dawnscar", "Make the Last Stand", 28},
    };
    // Runs past both ends of the table, so zero, a negative stage and stages after the last row
    // are tried too. Stage 7, for example, finds no row and must return no pages.
    for (int stage = -1; stage <= 52; ++stage) {
        const auto* row =
            std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.stage == stage; });
        const std::vector<DialoguePage> pages = briefing_pages(stage);
        if (row == std::end(rows)) {
            EXPECT_TRUE(pages.empty()) << "stage " << stage << " has no briefing";
            continue;
        }
        // Has to stop the test on a mismatch, because pages[0] is read further down and would be
        // out of range on an empty list.
        ASSERT_EQ(pages.size(), row->pages) << "stage " << stage;
        const auto& speaker = briefing_speakers::speaker_for_stage(stage);
        EXPECT_EQ(speaker.name, row->speaker) << "stage " << stage;
        EXPECT_EQ(speaker.last_button, row->last_button) << "stage " << stage;
        EXPECT_EQ(speaker.body_font_size, row->body_size) << "stage " << stage;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const DialoguePage& page = pages[p];
            const int n = sentences(page.text);
            EXPECT_GE(n, 2) << "stage " << stage << " page " << p + 1 << ": " << page.text;
            EXPECT_LE(n, 5) << "stage " << stage << " page " << p + 1 << ": " << page.text;
            EXPECT_FALSE(page.tip.empty());
            EXPECT_TRUE(upper_case(page.tip)) << page.tip;
            EXPECT_LE(page.tip.size(), 40u) << "a short caption: " << page.tip;
            // Page numbers in voice paths start at 1, and the path carries no file extension. A
            // speaker id of dorian_ashseal on stage 36 gives a name ending in dorian_ashseal_36_1.
            EXPECT_EQ(page.voice, "assets/audio/voices/briefing/" + std::string(speaker.id) + "_" +
                                      std::to_string(stage) + "_" + std::to_string(p + 1));
        }
        if (stage > 5) {
            // Searching backwards from position 0 can match only at the very start, so a name that
            // appears later in the text yields npos and fails.
            EXPECT_EQ(pages[0].text.rfind(std::string(speaker.name), 0), 0u)
                << "a companion opens with their own name: " << pages[0].text;
        }
    }
}

TEST(BriefingPagesTest, TheLessonsTeachWhatTheirStagesNeed) {
    // The first page names the zone in its tip; the boss stage names the boss in its tip.
    EXPECT_EQ(briefing_pages(1)[0].tip, "GRIMWOOD FRONTIER");
    EXPECT_NE(briefing_pages(1)[0].text.find("Rowan Thorn"), std::string::npos);
    const auto* boss = boss_catalog::for_stage(5);
    ASSERT_NE(boss, nullptr);
    // The first four characters of the boss's name are left out of the comparison, so the tip need
    // only contain the rest. substr throws if the name is shorter than four.
    EXPECT_NE(briefing_pages(5)[0].tip.find(upper(boss->name).substr(4)), std::string::npos)
        << briefing_pages(5)[0].tip;
    EXPECT_NE(briefing_pages(2)[0].text.find("Frost Tower"), std::string::npos);
    EXPECT_NE(briefing_pages(4)[1].text.find("Items"), std::string::npos);
}

TEST(BriefingPagesTest, PagesForGivesACopyOfTheLessons) {
    std::vector<DialoguePage> pages = grimwood_dialogue::pages_for(1);
    ASSERT_EQ(pages.size(), 3u);
    // Copied as a string, not held by reference, since the next line overwrites the page it came
    // from.
    const std::string first = pages[0].text;
    pages[0].text = "changed";
    pages.clear();
    EXPECT_EQ(grimwood_dialogue::pages_for(1)[0].text, first) << "the table is untouched by a caller's edits";
    EXPECT_EQ(grimwood_dialogue::LESSONS()[0][0].text, first);
    for (int stage : {-3, 0, 6, 7, 50}) EXPECT_TRUE(grimwood_dialogue::pages_for(stage).empty()) << stage;
}

TEST(BriefingPagesTest, SpeakersNameTheirPortraits) {
    const auto ids = briefing_speakers::portrait_ids();
    EXPECT_EQ(ids.front(), "rowan_thorn");
    // A set drops duplicates, so equal sizes prove that no id is listed twice.
    EXPECT_EQ(std::set<std::string_view>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(briefing_speakers::portrait_path("dorian_ashseal"), "assets/characters/companions/dorian_ashseal");
    EXPECT_EQ(briefing_speakers::companion_for_stage(36)->id, "dorian_ashseal");
    EXPECT_EQ(briefing_speakers::companion_for_stage(7), nullptr);
    // Compares addresses: a stage without a companion must yield the GUIDE object itself, not an
    // equal copy, while companion_for_stage reports the same stage as null.
    EXPECT_EQ(&briefing_speakers::speaker_for_stage(7), &briefing_speakers::GUIDE);
}

}  // namespace
