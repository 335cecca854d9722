// Profile selection in a real window, as a fresh player meets it: the difficulty tip
// closes on its own button, and a name typed into a fresh card replaces the default.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "game/front/profile_card.h"
#include "game/front/profile_select.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/screen_switcher.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

// Runs in the game's own window and advances by frames, so clicks go to points on the screen
// instead of straight to a control.
class ProfileSelectWindowTest : public test_support::GameWindowTest {
protected:
    ProfileSelect* open_profiles() {
        // Set before the screen opens, so that the tip is allowed to appear with it.
        services().tutorials().force_enabled = true;
        EXPECT_TRUE(services().screens().change_to<ProfileSelect>(services().screens().context()).accepted());
        frames(6);
        // The cast gives null if some other screen is showing, which the callers check.
        return dynamic_cast<ProfileSelect*>(screen());
    }
    TipCallout* tip() const { return screen()->find<TipCallout>("TipCallout"); }
};

TEST_F(ProfileSelectWindowTest, TheDifficultyTipClosesOnGotIt) {
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    TipCallout* tip = this->tip();
    ASSERT_NE(tip, nullptr) << "a fresh device is shown the difficulty tip";
    ASSERT_EQ(tip->id(), ProfileSelect::TIP_ID);
    frames(30);
    // Closing the tip destroys it, and the plain pointer would then dangle. The reference turns
    // false instead, so it is the one to ask after the click.
    engine::NodeRef<TipCallout> shown(*tip);
    ASSERT_NE(tip->got_it_button(), nullptr);
    click(centre_of(*tip->got_it_button()));
    frames(20);
    EXPECT_FALSE(shown) << "\"Got it\" closes the tip";
    // An empty id means the tutorial manager no longer counts the tip as showing.
    EXPECT_EQ(services().tutorials().active_id(), "");
}

TEST_F(ProfileSelectWindowTest, ANameTypedIntoAFreshCardReplacesTheDefault) {
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    // An open tip is closed first, so the clicks below meet the card without it.
    if (TipCallout* open = tip()) open->dismiss();
    frames(20);
    ProfileCard& card = select->card(2);
    ASSERT_EQ(card.name_field().text(), "Profile 2");
    click(centre_of(card.name_field()));
    // This selection is what lets typing replace "Profile 2"; without it "Aldric" would be added
    // to the default.
    EXPECT_EQ(card.name_field().selected_text(), "Profile 2") << "the default is selected as the field takes focus";
    type("Aldric");
    EXPECT_EQ(card.name_field().text(), "Aldric");
    click(centre_of(card.play_button()));
    EXPECT_EQ(services().profiles().names()[1], "Aldric");
}

TEST_F(ProfileSelectWindowTest, TheNameIsDrawnInTheMiddleOfItsField) {
    ProfileSelect* select = open_profiles();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->card(1).name_field().alignment(), engine::HAlign::Center);
}

}  // namespace
