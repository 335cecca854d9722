// The campfire in a real window, driven by the pointer and the keyboard as a player would:
// the companions met so far sit by the fire, a click opens one's conversation, a favour is
// asked and accepted, and Esc closes the talk and then leaves for the camp map; a favour
// accepted there rides into the next battle opened from the map.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "game/camp/campfire_conversation.h"
#include "game/camp/campfire_screen.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

// A page's button takes a press once the page has stood a moment, as it has by the time a
// player's hand gets there.
constexpr int PAGE_READ_FRAMES = 18;

// The helpers return null when what they look for is absent, so a test asserts on the result
// before using it.
class CampfireWindowTest : public test_support::GameWindowTest {
protected:
    CampfireScreen* open_campfire() {
        // As the map opens it: its way back leads to the map.
        EXPECT_TRUE(services().screens().open("campfire", {.return_to = "home_base"}).accepted());
        // The switch is given four frames before the current screen is read; if another screen is
        // showing by then, the cast gives null.
        frames(4);
        return dynamic_cast<CampfireScreen*>(screen());
    }
    // The pointer leads into the screen's own list, so its hover state and marker stay current as
    // the test goes on. It must not be used once the campfire has been left.
    const CampfireScreen::Seated* seated(std::string_view art, const CampfireScreen& fire) {
        for (const auto& s : fire.seated())
            if (s.place.guest->art == art) return &s;
        return nullptr;
    }
    // The whole button text is compared, arrow included: "Ask a favour" matches only "Ask a favour
    // →". A topic whose caption has changed, such as a favour now carried, is therefore not found
    // under its old words.
    engine::Button* topic(const CampfireConversation& talk, std::string_view caption) {
        for (engine::Button* b : talk.topic_buttons())
            if (b->text() == std::string(caption) + "  →") return b;
        return nullptr;
    }
};

// The test walks one visit from arrival to departure, and each step relies on the state the one
// before left behind.
TEST_F(CampfireWindowTest, APlayerAsksAFavourByTheFireAndLeavesForTheMap) {
    LevelManager& levels = services().levels();
    // Seats follow the briefings seen, not the stages cleared: three briefings are marked and one
    // stage is cleared, and three companions sit by the fire.
    for (int stage : {1, 6, 11}) levels.mark_stage_tutorial_seen(stage);
    levels.complete_level(1, 3);
    // A bare control stands in for the camp map, so that leaving can be recognised by the node's
    // name without building the real map.
    services().screens().add_screen("home_base", [] { return std::make_unique<engine::Control>("CampMap"); });

    CampfireScreen* fire = open_campfire();
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->seated().size(), 3u);
    EXPECT_EQ(fire->footer().text(), "Choose a companion to talk  ·  3 gathered by the fire");
    // Nobody has been chosen yet, so the keyboard starts on the way out.
    EXPECT_EQ(gui->focus_owner(), &fire->back_button());
    ASSERT_TRUE(screenshot(std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "campfire.png"));

    const CampfireScreen::Seated* silas = seated("silas_reed", *fire);
    ASSERT_NE(silas, nullptr);
    move_pointer(centre_of(*silas->button));
    // The name fades in over several frames, which is why the check below is for nearly opaque
    // rather than for an exact value.
    frames(20);
    EXPECT_TRUE(silas->hovered);
    EXPECT_GT(silas->caption->modulate().a, 0.9) << "pointing at a companion fades its name in";
    // The marker stays hidden while no favour is carried; accepting one turns it into the diamond
    // checked further down.
    EXPECT_FALSE(silas->marker->visible());

    click(centre_of(*silas->button));
    CampfireConversation& talk = fire->conversation();
    ASSERT_TRUE(talk.visible());
    EXPECT_EQ(talk.selected()->art, "silas_reed");
    // The topics and the focus are read two frames after the conversation opens.
    frames(2);
    engine::Button* ask = topic(talk, "Ask a favour");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(gui->focus_owner(), ask);
    EXPECT_NE(topic(talk, "What marches next?"), nullptr);
    engine::Button* recall = topic(talk, "Tell me your warning again");
    ASSERT_NE(recall, nullptr) << "Silas's briefing was seen";
    EXPECT_NE(topic(talk, "A tale for later  ·  clear Blackfen"), nullptr);

    click(centre_of(*recall));
    EXPECT_TRUE(talk.reading());
    EXPECT_EQ(talk.page_line().text(), "MEMORY  1 / 1") << "his one briefing page, recalled";
    EXPECT_FALSE(talk.text().plain_text().empty());
    EXPECT_TRUE(talk.again_button().visible()) << "a recall speaks";
    // A press before the page has stood this long is ignored, and the talk would still be reading
    // at the next check.
    frames(PAGE_READ_FRAMES);
    click(centre_of(talk.next_button()));
    EXPECT_FALSE(talk.reading()) << "the last page's button goes back to the topics";
    frames(2);
    // The topic is looked up again rather than reusing the earlier pointer, so the test does not
    // depend on the old buttons outliving the page.
    ask = topic(talk, "Ask a favour");
    ASSERT_NE(ask, nullptr);

    click(centre_of(*ask));
    EXPECT_TRUE(talk.reading());
    EXPECT_EQ(talk.page_line().text(), "FAVOUR  1 / 1");
    // An offer uses the same button that turns pages, relabelled, and adds a way to refuse.
    // Reading aloud again is for recalls, so that button is gone.
    EXPECT_EQ(talk.next_button().text(), "Accept  →");
    EXPECT_TRUE(talk.not_now_button().visible());
    EXPECT_FALSE(talk.again_button().visible());
    ASSERT_TRUE(screenshot(std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "campfire_conversation.png"));

    frames(PAGE_READ_FRAMES);
    click(centre_of(talk.next_button()));
    // The carried favour is kept by the LevelManager. The topic's caption, the footer and the
    // companion's marker are all checked against this one change.
    EXPECT_EQ(levels.favour_carried(), "ferrymans_patience");
    EXPECT_FALSE(talk.reading()) << "accepting goes back to the topics";
    frames(2);
    EXPECT_NE(topic(talk, "Ferryman's Patience  ·  carrying"), nullptr);
    EXPECT_EQ(fire->footer().text(), "Carrying Ferryman's Patience  ·  3 gathered by the fire");
    EXPECT_EQ(silas->marker->text(), "◆");

    key(SDLK_ESCAPE);
    EXPECT_FALSE(talk.visible()) << "the first Esc only ends the talk";
    // The talk is part of the campfire screen, so closing it must leave the same screen in place.
    EXPECT_EQ(screen(), fire);
    frames(2);
    EXPECT_EQ(gui->focus_owner(), silas->button) << "the focus goes back to the companion";

    // The second Esc replaces the campfire, so from here the test reads the current screen and
    // leaves the fire, talk and silas pointers alone.
    key(SDLK_ESCAPE);
    frames(2);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->name(), "CampMap");
}

// Here the real camp map and battle are used, so the favour has to survive two screen changes on
// its way from the fire to the fight.
TEST_F(CampfireWindowTest, AFavourAcceptedByTheFireRidesIntoTheNextBattleFromTheMap) {
    LevelManager& levels = services().levels();
    // Stage 21's briefing counts as seen although the profile has cleared only stage 1; meeting a
    // companion does not depend on having reached their stage.
    for (int stage : {1, 2, 21}) levels.mark_stage_tutorial_seen(stage);
    levels.complete_level(1, 3);
    CampfireScreen* fire = open_campfire();
    ASSERT_NE(fire, nullptr);
    const CampfireScreen::Seated* merrik = seated("merrik_sporeveil", *fire);
    ASSERT_NE(merrik, nullptr);
    click(centre_of(*merrik->button));
    frames(2);
    engine::Button* ask = topic(fire->conversation(), "Ask a favour");
    ASSERT_NE(ask, nullptr);
    click(centre_of(*ask));
    // A fast second click lands on Accept as the offer comes up: no favour is taken.
    click(centre_of(fire->conversation().next_button()));
    // No frames run between the two clicks, so the page is too fresh to take the second one. The
    // offer must still be up afterwards, ready for a deliberate press.
    EXPECT_EQ(levels.favour_carried(), "");
    EXPECT_EQ(fire->conversation().next_button().text(), "Accept  →");
    frames(PAGE_READ_FRAMES);
    click(centre_of(fire->conversation().next_button()));
    // The rest of the test is about this favour, so there is no point going on without it.
    ASSERT_EQ(levels.favour_carried(), "apothecarys_draught");
    // One Esc closes the talk and the next leaves the fire, with two frames between them.
    key(SDLK_ESCAPE);
    frames(2);
    key(SDLK_ESCAPE);

    HomeBase* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr) << "the fire's Back leads to the camp map";
    // The map is given time to raise its tips, and the loop then closes them one after another
    // until none accepts "got_it". A tip still up could take the click meant for the stage.
    frames(30);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    ASSERT_FALSE(map->stage_button(2)->disabled());
    click(centre_of(*map->stage_button(2)));
    StageScreen* level = wait_for_screen<StageScreen>();
    ASSERT_NE(level, nullptr);
    frames(5);
    // The chip is looked for in the battle's own tree, after a few frames for the battle to set
    // itself up.
    auto* chip = level->find<engine::Control>("FavourChip");
    ASSERT_NE(chip, nullptr) << "the battle shows the favour it carries";
    EXPECT_TRUE(chip->is_visible_in_tree());
    auto* names = chip->find<engine::Label>("Names");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->text(), "Apothecary's Draught");
    // Lives are compared with the battle's own starting figure, so the check holds whatever number
    // the difficulty starts with.
    EXPECT_EQ(level->battle().state().lives, level->battle().state().starting_lives + 1) << "the draught's extra life";
    // The favour is spent when the battle opens, not when it ends. The chip can still name it, so
    // the battle must hold its own record of what it carries.
    EXPECT_EQ(levels.favour_carried(), "") << "the favour is spent by the battle it rode into";
    ASSERT_TRUE(screenshot(std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "campfire_favour_battle.png"));
}

// A tooltip belongs to what lies under the pointer, and opening the conversation changes that
// without the pointer moving.
TEST_F(CampfireWindowTest, ACompanionsTooltipGoesWhenTheirConversationOpens) {
    LevelManager& levels = services().levels();
    levels.mark_stage_tutorial_seen(1);
    levels.complete_level(1, 3);
    CampfireScreen* fire = open_campfire();
    ASSERT_NE(fire, nullptr);
    const CampfireScreen::Seated* rowan = seated("rowan_thorn", *fire);
    ASSERT_NE(rowan, nullptr);
    move_pointer(centre_of(*rowan->button));
    frames(45);  // resting on the companion
    ASSERT_TRUE(gui->tooltip_visible());
    EXPECT_EQ(gui->tooltip_text(), "Talk to Rowan Thorn");

    click(centre_of(*rowan->button));
    ASSERT_TRUE(fire->conversation().visible());
    // This is the same wait that raised the tooltip before, so its absence is not merely a matter
    // of too little time.
    frames(45);  // the pointer rests where it clicked, now over the conversation
    EXPECT_FALSE(gui->tooltip_visible()) << "the conversation covers the companion";
    // The panel itself is checked as well as the reported state, as one could be cleared while the
    // other stayed on screen.
    EXPECT_FALSE(gui->tooltip_panel().is_visible_in_tree());
}

// No briefing has been marked as seen, so there are no seats, and the footer shows a hint in place
// of the count.
TEST_F(CampfireWindowTest, WithNobodyMetTheFireWaits) {
    CampfireScreen* fire = open_campfire();
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->seated().empty());
    EXPECT_EQ(fire->footer().text(), "The fire is waiting. Meet your first guide in Grimwood.");
}

}  // namespace
