/*
 * Drives the settings screen through its controls and checks both directions: stored values appear
 * on the controls, and moving a control changes the settings. The screen is opened either as a
 * scene, whose way back comes from the screen switcher, or over a battle, where back is a signal
 * for the battle to answer. The return screen and the build also decide which buttons exist, so
 * tests set these before opening. The last group starts with an update pack already mounted and
 * removes it.
 */
#include "game/front/settings_screen.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/io/sha256.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "engine/ui/translation_server.h"
#include "game/front/feedback_screen.h"
#include "game/front/front_fixture.h"
#include "game/front/image_library.h"
#include "game/front/sound_library.h"
#include "game/front/video_settings.h"
#include "game/kit/side_screen.h"
#include "game/services/patch_loader.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_translations.h"
#include "game/services/update_manager.h"
#include "support/zip_writer.h"

using namespace game;

namespace {

// Starting the services again within a test replaces the earlier set, so settings() looks the
// manager up on each call and does not keep a pointer.
class SettingsScreenTest : public test_support::FrontFixture {
public:
    void SetUp() override { start_services(); }
    SettingsManager& settings() { return *find_service<SettingsManager>(tree.root()); }
    // Named doubles for the screens the settings lead to.
    void add_doubles() {
        // The name is captured by value because the switcher calls the factory long after the loop
        // has ended.
        for (const char* name : {"main_menu", "camp"})
            services->screens().add_screen(name, [name] { return std::make_unique<engine::Control>(name); });
    }
    SettingsScreen& open(bool overlay = false) {
        // Over the battle it is made as the game makes it for the battle, and heard as the battle hears it.
        auto screen = overlay ? over_battle<SettingsScreen>() : std::make_unique<SettingsScreen>(screen_context());
        // Connected before the screen is shown, so no back request is missed. The count lets a
        // test prove that back was asked exactly once, or not at all.
        if (overlay) screen->back_requested.connect([this] { ++overlay_backs; });
        // Ownership passes to show(); callers keep a reference to the screen.
        return show(std::move(screen));
    }
    int overlay_backs = 0;
};

TEST_F(SettingsScreenTest, EveryControlShowsItsSettingAndMovesIt) {
    SettingsManager& s = settings();
    // All values are stored before the screen opens, so whatever the controls show must have been
    // read from the settings.
    s.set_master_volume(40);
    s.set_music_volume(55.7);
    s.set_sfx_volume(0);
    s.set_motion_effects_enabled(false);
    s.set_glowing_effects(true);
    s.set_show_tips(false);
    s.set_language("fr");
    SettingsScreen& screen = open();

    EXPECT_EQ(screen.volume_slider("MasterVolume")->value(), 40);
    EXPECT_EQ(screen.volume_value("MasterVolume")->text(), "40%");
    // Shows that the caption follows the slider and not the raw setting, which would read 55.7.
    EXPECT_EQ(screen.volume_value("MusicVolume")->text(), "56%") << "the slider's step of 1 rounds the stored 55.7";
    EXPECT_EQ(screen.volume_value("SFXVolume")->text(), "0%");
    EXPECT_FALSE(screen.motion_toggle()->is_pressed());
    EXPECT_TRUE(screen.glow_toggle()->is_pressed());
    ASSERT_NE(screen.tips_toggle(), nullptr);
    EXPECT_FALSE(screen.tips_toggle()->is_pressed());
    // The tips toggle must come directly after the motion toggle among its siblings.
    EXPECT_EQ(screen.tips_toggle()->index_in_parent(), screen.motion_toggle()->index_in_parent() + 1);
    engine::OptionButton& picker = *screen.language_picker();
    EXPECT_EQ(picker.item_count(), static_cast<int>(settings_translations::CODES.size()));
    EXPECT_EQ(picker.item_text(picker.selected()), "Français");

    // Each row pairs an action on a control with a check of the setting behind it. Both capture by
    // reference, so the check sees the value after the change. Music at 0 must also mute its mixer
    // bus. The language row sends the picker's signal with index 4, the place of "ar" in the list.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> took;
    } cases[] = {
        {"master", [&] { screen.volume_slider("MasterVolume")->set_value(73); }, [&] { return s.master_volume == 73; }},
        {"music", [&] { screen.volume_slider("MusicVolume")->set_value(0); },
         [&] { return s.music_volume == 0 && mixer.is_bus_mute("Music"); }},
        {"sfx", [&] { screen.volume_slider("SFXVolume")->set_value(100); }, [&] { return s.sfx_volume == 100; }},
        {"motion", [&] { screen.motion_toggle()->set_pressed(true); }, [&] { return s.motion_effects_enabled; }},
        {"glow", [&] { screen.glow_toggle()->set_pressed(false); }, [&] { return !s.glowing_effects; }},
        {"tips", [&] { screen.tips_toggle()->set_pressed(true); }, [&] { return s.show_tips; }},
        {"language", [&] { picker.item_selected.emit(4); }, [&] { return s.language == "ar"; }},
    };
    // The rows run in order and none is undone, so the captions and the restart below see their
    // combined result.
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(c.took()) << c.what;
    }
    EXPECT_EQ(screen.volume_value("MasterVolume")->text(), "73%");
    EXPECT_EQ(screen.volume_value("MusicVolume")->text(), "0%");

    // A fresh start reads back what the controls stored.
    step();
    // Saving and starting again builds a new settings manager. The earlier references belong to
    // the previous start, so the values are read through a new one.
    services->save_on_exit();
    start_services();
    SettingsManager& again = settings();
    EXPECT_EQ(again.master_volume, 73);
    EXPECT_EQ(again.music_volume, 0);
    EXPECT_EQ(again.language, "ar");
    EXPECT_TRUE(again.show_tips);
    EXPECT_FALSE(again.glowing_effects);
}

TEST_F(SettingsScreenTest, TheLanguageListIsNotWidenedToItsLongestNameAndCutsOneThatOverruns) {
    // The written name of "pcm" is long enough to overrun a narrow picker.
    settings().set_language("pcm");
    SettingsScreen& screen = open();
    engine::OptionButton* picker = screen.language_picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->combined_minimum_size().x, 380.0) << "its own width, whatever the names";
    // The minimum of 380 has to go first, or the picker could not be made 200 wide.
    picker->set_custom_minimum_size({});
    picker->set_size({200, 60});
    EXPECT_TRUE(picker->drawn_text().ends_with("…")) << picker->drawn_text();
    // The cut affects the drawing alone; the item keeps its full name.
    EXPECT_EQ(picker->text(), "Naijá (Nigerian Pidgin)");
}

TEST_F(SettingsScreenTest, WhichButtonsItBuildsDependsOnWhereItWasOpenedFromAndTheBuild) {
    add_doubles();
    // The way back is set before opening, because the screen decides from it which buttons to
    // build.
    services->screens().set_return("settings", "main_menu");
    SettingsScreen& from_title = open();
    EXPECT_NE(from_title.button("ReplayOpening"), nullptr);
    EXPECT_NE(from_title.button("VideoButton"), nullptr);
    EXPECT_NE(from_title.button("SoundLibraryButton"), nullptr);
    EXPECT_NE(from_title.button("ImageLibraryButton"), nullptr);
    EXPECT_NE(from_title.button("TermsButton"), nullptr);
    EXPECT_EQ(from_title.button("RemoveUpdateButton"), nullptr) << "no update mounted or waiting";
    click(*from_title.button("ReplayOpening"));
    step();
    // The request to replay travels with the screen change as a flag, so the title learns of it
    // when it opens.
    EXPECT_TRUE(services->screens().opened_with().replay_intro);
    EXPECT_EQ(tree.current_scene()->name(), "main_menu");

    services->screens().set_return("settings", "camp");
    SettingsScreen& from_camp = open();
    // The replay button belongs to a visit from the title, so returning to the camp builds none.
    EXPECT_EQ(from_camp.button("ReplayOpening"), nullptr);
    key(SDLK_ESCAPE);
    step();
    EXPECT_EQ(tree.current_scene()->name(), "camp") << "back leads to the return screen";

    services->screens().set_return("settings", "main_menu");
    // The return screen is still the title here, yet no replay button appears: being open over a
    // battle outweighs it.
    SettingsScreen& over_battle = open(true);
    EXPECT_EQ(over_battle.button("ReplayOpening"), nullptr);
    key(SDLK_ESCAPE);
    EXPECT_EQ(overlay_backs, 1) << "over a battle back asks the battle";
    // The signal was sent but no screen changed; leaving is up to the battle.
    EXPECT_EQ(tree.current_scene(), &over_battle);

    engine::BuildFeatures console;
    // Starts the services with a plain set of build features, in which the video button is not
    // built.
    start_services(console);
    SettingsScreen& no_pc = open();
    EXPECT_EQ(no_pc.button("VideoButton"), nullptr);
}

TEST_F(SettingsScreenTest, ResetMenuLayoutForgetsThePanelsOnce) {
    // Something must be stored first, or the empty layout checked below would prove nothing.
    settings().set_panel_layout("tower_card", {{"x", 10}});
    SettingsScreen& screen = open();
    engine::Button& reset = *screen.button("ResetLayoutButton");
    click(reset);
    EXPECT_EQ(reset.text(), "MENUS PUT BACK");
    EXPECT_TRUE(reset.disabled());
    EXPECT_TRUE(settings().panel_layout("tower_card").empty());
    // The spent button is a state of that one screen. A new screen offers the reset again.
    SettingsScreen& again = open();
    EXPECT_FALSE(again.button("ResetLayoutButton")->disabled());
}

TEST_F(SettingsScreenTest, SubScreensOpenBesideItAndGiveTheFocusBackToTheirButton) {
    SettingsScreen& screen = open();
    // Pairs the button's name with the node name of the screen it opens.
    struct Case {
        const char* button;
        const char* screen;
    } cases[] = {{"VideoButton", "VideoSettings"},
                 {"SoundLibraryButton", "SoundLibrary"},
                 {"ImageLibraryButton", "ImageLibrary"},
                 {"TermsButton", "TermsOfUse"}};
    for (const Case& c : cases) {
        engine::Button& opener = *screen.button(c.button);
        // Focus is put on the button first so that there is a definite place for it to return to.
        opener.grab_focus();
        click(opener);
        // Searched from the root, because the sub-screen stands beside the settings and not inside
        // them.
        engine::Control* sub = tree.root().find<engine::Control>(c.screen);
        ASSERT_NE(sub, nullptr) << c.button;
        EXPECT_NE(side_screen_of(*sub), nullptr) << c.button;
        // The settings are hidden and not destroyed, so the references to the screen and its
        // button stay valid until the sub-screen closes.
        EXPECT_FALSE(screen.visible()) << c.button;
        back_gesture();
        step();
        EXPECT_EQ(tree.root().find<engine::Control>(c.screen), nullptr) << c.button;
        EXPECT_TRUE(screen.visible()) << c.button;
        EXPECT_EQ(gui->focus_owner(), &opener) << c.button;
    }
}

TEST_F(SettingsScreenTest, FeedbackOverABattleStaysBesideItAndAsAScreenChangesScreens) {
    // The real form is registered because the second half of the test reaches it by name through
    // the switcher.
    services->screens().add_screen("feedback", [this] { return std::make_unique<FeedbackScreen>(screen_context()); });
    SettingsScreen& over_battle = open(true);
    click(*over_battle.button("FeedbackButton"));
    auto* form = tree.root().find<FeedbackScreen>("Feedback");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(tree.current_scene(), &over_battle) << "the battle is not left";
    EXPECT_EQ(gui->focus_owner(), &form->back_button());
    click(form->back_button());
    step();
    EXPECT_EQ(tree.root().find<FeedbackScreen>("Feedback"), nullptr);
    EXPECT_EQ(gui->focus_owner(), over_battle.button("FeedbackButton"));
    // Closing the form is not a back request for the battle, so the count stays at 0.
    EXPECT_EQ(overlay_backs, 0);

    services->screens().set_return("settings", "camp");
    SettingsScreen& scene = open();
    click(*scene.button("FeedbackButton"));
    step();
    // Feedback returns to the settings and the settings still return to the camp, so going back
    // twice retraces the path. Overwriting the second entry would lose the way to the camp.
    EXPECT_EQ(services->screens().return_of("feedback"), "settings");
    EXPECT_EQ(services->screens().return_of("settings"), "camp") << "the settings' own way back stays";
    EXPECT_NE(dynamic_cast<FeedbackScreen*>(tree.current_scene()), nullptr);
}

// Replaces the base SetUp and does not call it: the pack and its record must be on disk before the
// services start, since that is when a patch is mounted.
class SettingsRemoveUpdateTest : public SettingsScreenTest {
public:
    // A patch pack recorded for this build, mounted at the start.
    void SetUp() override {
        ASSERT_TRUE(user.make_dir("patches"));
        const auto pack = user.root() / "patches" / "patch-0.1.0-to-0.2.0.zip";
        ASSERT_TRUE(test_support::write_zip(pack, {{"scenes/patched.json", "{}"}}));
        // The digest is taken from the pack just written, so the record agrees with the file
        // whatever bytes the zip writer produced.
        const auto digest = engine::sha256_file(pack);
        ASSERT_TRUE(digest);
        ASSERT_TRUE(user.write_atomic("patches/current.json", nlohmann::json{{"base_version", "0.1.0"},
                                                                             {"version", "0.2.0"},
                                                                             {"file", "patch-0.1.0-to-0.2.0.zip"},
                                                                             {"sha256", *digest}}
                                                                  .dump()));
        start_services();
        // Stops here if the patch was not mounted, so a bad set-up is not mistaken for a missing
        // button.
        ASSERT_EQ(services->patches().applied_version(), "0.2.0");
    }
};

TEST_F(SettingsRemoveUpdateTest, TheCaptionSaysWhetherTheRemovalWorked) {
    SettingsScreen& failing = open();
    engine::Button* remove = failing.button("RemoveUpdateButton");
    ASSERT_NE(remove, nullptr) << "a mounted patch offers its removal";
    // A folder with a file in it cannot be removed like a plain file, which makes the first
    // removal fail.
    ASSERT_TRUE(user.make_dir("patches/held"));
    ASSERT_TRUE(user.write_atomic("patches/held/keep", "x"));
    click(*remove);
    EXPECT_EQ(remove->text(), "COULD NOT REMOVE") << "never RESTART TO FINISH after a failed removal";
    // After a failure the button stays enabled, and the second click below relies on that.
    EXPECT_FALSE(remove->disabled()) << "the player may try again";

    // With the file gone, "held" is an empty folder that no longer blocks the removal.
    ASSERT_TRUE(user.remove("patches/held/keep"));
    click(*remove);
    EXPECT_EQ(remove->text(), "RESTART TO FINISH");
    EXPECT_TRUE(remove->disabled());
    // The list must be empty: the pack, its record and the leftover folder are all gone, so the
    // next start finds no patch to mount.
    EXPECT_TRUE(user.list("patches").empty());
}

}  // namespace
