// Profile selection driven by real input: naming a profile with the keyboard, choosing its
// difficulty, playing it, resetting it behind the question, and every way back.
#include "game/front/profile_select.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup.h"
#include "front_start_fixture.h"
#include "game/front/defender_transition.h"
#include "game/front/profile_card.h"
#include "game/front/title_screen.h"
#include "game/services/profile_manager.h"
#include "support/store_files.h"

using namespace game;

namespace {

// The services start in SetUp, so a test can prepare slots through profiles() before it opens the
// screen. Slots count from 1, whereas names() is indexed from 0.
class ProfileSelectTest : public test_support::FrontStartFixture {
public:
    void SetUp() override { start(); }
    // May be called again within a test, as after Play has left the screen. Use the pointer from
    // the latest call, since the change replaces the earlier screen.
    ProfileSelect* open_profiles() {
        EXPECT_TRUE(services->screens().change_to<ProfileSelect>(screen_context()).accepted());
        step(3);
        return screen<ProfileSelect>();
    }
    ProfileManager& profiles() const { return services->profiles(); }
    // A slot that has fought: its progress file exists.
    void give_progress(int slot) {
        // The profile manager supplies the file name, so the file lands where has_progress looks
        // for that slot. The level 4 in it is what the card later shows as "Stage 4 unlocked".
        const std::string name = profiles().save_path("save_data.json", slot);
        std::filesystem::create_directories(tmp.path() / "user");
        std::ofstream(tmp.path() / "user" / name) << R"({"highest_unlocked_level": 4})";
    }
    void retype(ProfileCard& card, const std::string& text) {
        // The click gives the field the focus and the selection makes the typed text replace what
        // was there instead of adding to it.
        click(card.name_field());
        card.name_field().select_all();
        type(text);
    }
};

TEST_F(ProfileSelectTest, ANewProfileIsNamedWithTheKeyboardGivenItsDifficultyAndPlayed) {
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    ProfileCard& card = select->card(2);
    EXPECT_EQ(card.summary().shown_text(), "A new adventure awaits");
    EXPECT_TRUE(card.picker().visible());
    EXPECT_FALSE(card.locked_badge().visible());
    // A slot without progress starts on "normal", and the blurb below must match that choice
    // before anything is clicked.
    EXPECT_TRUE(card.difficulty_button("normal")->is_pressed());
    EXPECT_EQ(card.blurb().shown_text(), "10 lives. Mix your towers and spend every coin.");

    // The field keeps the first 20 characters, two of which are the leading spaces. Trimming on
    // Play then leaves the 18 of "Ser Aldric the Uny".
    retype(card, "  Ser Aldric the Unyielding of Tarnwick  ");
    EXPECT_EQ(card.name_field().text().size(), 20u) << "the field takes 20 characters";
    click(*card.difficulty_button("hard"));
    EXPECT_EQ(card.blurb().shown_text(), "6 lives, denser and faster waves, much tougher bosses.");
    click(card.play_button());
    EXPECT_EQ(profiles().active_profile(), 2);
    EXPECT_EQ(profiles().names()[1], "Ser Aldric the Uny") << "the 20 typed characters, trimmed";
    EXPECT_EQ(profiles().difficulty(2), "hard");
    EXPECT_EQ(current_name(), DefenderTransition::NAME);
}

TEST_F(ProfileSelectTest, EmptyNamesFallBackToTheSlotAndOnlyPlayStoresATypedName) {
    struct Case {
        int slot;
        const char* typed;
        const char* stored;
    } cases[] = {{1, "   ", "Profile 1"}, {3, "", "Profile 3"}, {2, " Wren ", "Wren"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Play leaves the screen, so each row opens it afresh.
        ProfileSelect* select = open_profiles();
        ASSERT_NE(select, nullptr);
        retype(select->card(c.slot), c.typed);
        click(select->card(c.slot).play_button());
        EXPECT_EQ(profiles().names()[static_cast<std::size_t>(c.slot - 1)], c.stored);
    }
    // Slot 1 already holds "Profile 1" from the first row, so a changed name here could come from
    // the typing alone.
    ProfileSelect* select = open_profiles();
    retype(select->card(1), "Never stored");
    click(select->back_button());
    EXPECT_EQ(current_name(), TitleScreen::NAME);
    EXPECT_EQ(profiles().names()[0], "Profile 1") << "leaving by BACK drops the typed name";
}

TEST_F(ProfileSelectTest, AStartedSlotIsLockedAndKeepsItsDifficulty) {
    // The difficulty is stored before the progress file exists, because a slot with progress
    // counts as started and its difficulty is locked.
    profiles().set_difficulty(1, "easy");
    give_progress(1);
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    ProfileCard& card = select->card(1);
    EXPECT_FALSE(card.picker().visible());
    EXPECT_TRUE(card.locked_badge().visible());
    EXPECT_EQ(card.locked_badge().shown_text(), "Difficulty locked: Easy\nReset the profile to choose again.");
    EXPECT_EQ(card.summary().shown_text(), "Stage 4 unlocked  ·  Easy");
    // Calls the card directly, since the hidden picker cannot be clicked. Play must still leave
    // the stored "easy" alone.
    card.choose("insanity");  // whatever was chosen before the lock
    click(card.play_button());
    EXPECT_EQ(profiles().difficulty(1), "easy");
}

TEST_F(ProfileSelectTest, ResetAsksFirstAndEscClosesOnlyTheQuestion) {
    profiles().set_difficulty(3, "hard");
    give_progress(3);
    // The name looks like a colour tag on purpose. Both the question and the later message must
    // show it letter for letter.
    ASSERT_TRUE(profiles().select_profile(3, "[color=red]Mara", "hard"));
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    click(select->card(3).reset_button());
    ASSERT_TRUE(select->question_open());
    EXPECT_EQ(gui->focus_owner(), &select->confirmation().cancel_button()) << "focus on Keep progress";
    const std::string text = select->confirmation().text_label().shown_text();
    // Searching backwards from position 0 can match at the very start or not at all, so this asks
    // whether the text begins with the question.
    EXPECT_EQ(text.rfind("Restart [color=red]Mara (slot 3)?", 0), 0u) << "the name shows as typed: " << text;

    key(SDLK_ESCAPE);
    EXPECT_FALSE(select->question_open());
    EXPECT_EQ(current(), select) << "Esc closed only the question";
    EXPECT_TRUE(profiles().has_progress(3));

    // Esc, the back request and the cancel button are three ways to say no. The question is opened
    // again for each, and the progress must survive them all.
    click(select->card(3).reset_button());
    back_request();
    EXPECT_FALSE(select->question_open());
    EXPECT_EQ(current(), select) << "the back request too";

    click(select->card(3).reset_button());
    click(select->confirmation().cancel_button());
    EXPECT_TRUE(profiles().has_progress(3));

    click(select->card(3).reset_button());
    // The one path that resets. The card must turn back into a new slot in place, with the picker
    // visible again and the difficulty returned from "hard" to "normal".
    click(select->confirmation().ok_button());
    EXPECT_FALSE(profiles().has_progress(3));
    EXPECT_EQ(select->card(3).summary().shown_text(), "A new adventure awaits");
    EXPECT_TRUE(select->card(3).picker().visible());
    EXPECT_TRUE(select->card(3).difficulty_button("normal")->is_pressed());
    EXPECT_EQ(select->message().shown_text(), "[color=red]Mara has been reset. A new adventure awaits!");
    EXPECT_EQ(select->card(1).summary().shown_text(), "A new adventure awaits");

    // The same key that closed the question earlier now leaves the screen, because no question is
    // open to take it.
    key(SDLK_ESCAPE);
    EXPECT_EQ(current_name(), TitleScreen::NAME) << "without the question Esc goes back";
}

TEST_F(ProfileSelectTest, OnlyTheFirstOfTwoQuickPressesActs) {
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    // The methods are called directly with no step between them, so the later calls arrive before
    // the screen change has happened. While opening() is true, play and ask_reset do nothing,
    // which keeps slot 1 active.
    select->play(1);
    EXPECT_TRUE(select->opening());
    select->play(2);
    select->ask_reset(1);
    EXPECT_FALSE(select->question_open());
    EXPECT_EQ(profiles().active_profile(), 1);
    step(1);
    EXPECT_EQ(current_name(), DefenderTransition::NAME);
}

TEST_F(ProfileSelectTest, FailuresSayWhatWentWrongAndLeaveTheScreenUsable) {
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    // The profile list cannot be written: its name is taken by a folder.
    std::filesystem::create_directories(tmp.path() / "user" / "profiles.json");
    select->play(2);
    EXPECT_EQ(select->message().shown_text(), "Could not save your profile. Please try again.");
    // The flag must drop after a failure; if it stayed up, later presses would be ignored as in
    // the test above. The active profile also stays at 1, although slot 2 was asked for.
    EXPECT_FALSE(select->opening());
    EXPECT_EQ(profiles().active_profile(), 1);
    // With the folder gone the profile can be saved again, so the next failure comes from the
    // screen change and not from the list.
    std::filesystem::remove(tmp.path() / "user" / "profiles.json");

    // A change already waits: the transition is refused at once.
    ASSERT_TRUE(services->screens().change_to_screen("settings").accepted());
    select->play(2);
    // This second message differs from the first, so the player can tell a failed save from a
    // refused screen.
    EXPECT_EQ(select->message().shown_text(), "Could not open camp. Please try again.");
    EXPECT_FALSE(select->opening());
}

}  // namespace
