// The title screen in a real window: TERMS OF USE is the shared terms button, clicked as a
// player clicks it.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/front/text_page_screen.h"
#include "game/front/title_screen.h"
#include "game/services/find_service.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/ui_sound_manager.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class TitleWindowTest : public test_support::GameWindowTest {};

TEST_F(TitleWindowTest, TermsOfUseIsTheSharedTermsButtonWithItsParchmentCue) {
    // The intro has to count as seen before the title opens: while it plays, the terms button is
    // disabled and the click below would do nothing.
    find_service<SettingsManager>(tree.root())->cave_intro_completed = true;
    ASSERT_TRUE(services().screens().change_to_screen(screen_names::MAIN_MENU).accepted());
    frames(10);
    // The cast gives null when some other screen is up, and the assert then ends the test before
    // the pointer is used.
    auto* title = dynamic_cast<TitleScreen*>(screen());
    ASSERT_NE(title, nullptr);
    engine::Button* terms = title->terms_button();
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->name(), "TermsButton");
    EXPECT_EQ(terms->text(), "TERMS OF USE");
    // The cue has no player yet at this point, which is what lets the same query after the click
    // prove that the click, and not the opening of the title, brought it about.
    EXPECT_EQ(services().ui_sounds().cue_player("parchment"), nullptr);

    click(centre_of(*terms));
    frames(3);
    EXPECT_NE(services().ui_sounds().cue_player("parchment"), nullptr) << "the click plays the parchment cue";
    EXPECT_NE(tree.root().find_first<TextPageScreen>(), nullptr) << "the terms open beside the title";
    EXPECT_FALSE(title->visible());
}

}  // namespace
