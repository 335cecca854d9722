// The title screen: what it shows and sets up each visit, where its buttons lead, its glow
// under the pointer and the launch flash of PLAY, the intro decision and the back request.
#include "game/front/title_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "front_start_fixture.h"
#include "game/front/button_glow.h"
#include "game/front/cave_intro.h"
#include "game/front/profile_select.h"
#include "game/front/terms_of_use.h"
#include "game/front/title_background.h"
#include "game/front/title_crow.h"
#include "game/front/update_banner.h"
#include "game/services/patch_loader.h"

using namespace game;

namespace {

// Both readers answer -1 for a parameter the background's material does not hold, so a missing one
// cannot pass for an amount of 0 or 1. They take the current screen on each call, which must
// therefore still be the title.
class TitleScreenTest : public test_support::FrontStartFixture {
public:
    // A start that has seen the intro, on an installed 1.0.
    TitleScreen* open_title(bool intro_seen = true) {
        BuildDetails build;
        build.app_version = "1.0";
        start(build);
        // Set between start and open: the settings belong to the start just made, and the title
        // decides on the intro as it opens, so a later change would come too late for this visit.
        settings().cave_intro_completed = intro_seen;
        open("main_menu");
        return screen<TitleScreen>();
    }
    double param(const char* name) const {
        return screen<TitleScreen>()->background()->material()->get_float(name, -1.0);
    }
    engine::Vec3 param3(const char* name) const {
        auto v = screen<TitleScreen>()->background()->material()->get(name);
        return v ? std::get<engine::Vec3>(*v) : engine::Vec3{-1, -1, -1};
    }
};

TEST(ButtonGlowTest, SweepsRunThenParkAndTheAmountsMoveAtTheirRates) {
    // The arguments are the period of the clock, the length of one sweep and the clock's starting
    // point, all in seconds. Half a second into a 1.25 s sweep gives 0.5 / 1.25 = 0.4.
    ButtonGlow glow(5.4, 1.25, 0.0);
    glow.step(0.5, false);
    EXPECT_NEAR(glow.sweep(), 0.4, 1e-9);
    glow.step(1.0, false);
    // At 1.5 s the 1.25 s sweep is over, and the glint stays parked until the clock wraps.
    EXPECT_EQ(glow.sweep(), ButtonGlow::PARKED);
    glow.step(4.0, false);  // 5.5 s: the clock has wrapped at 5.4
    EXPECT_NEAR(glow.clock_sec(), 0.1, 1e-9);

    ButtonGlow lit(5.8, 0.9, 2.8);
    lit.held = true;
    lit.step(0.1, true);
    // The hover amount moves 5 per second both ways: 0.1 s under the pointer gives 0.5, and 0.05 s
    // away from it takes 0.25 back. The pointer is passed with each step, while the press is the
    // held flag set beforehand.
    EXPECT_NEAR(lit.hover(), 0.5, 1e-9);
    EXPECT_NEAR(lit.press(), 1.0, 1e-9) << "12 per second, held at 1";
    lit.held = false;
    lit.step(0.05, false);
    EXPECT_NEAR(lit.hover(), 0.25, 1e-9);
    // The press falls as fast as it rises: 12 x 0.05 = 0.6 off the full 1 leaves 0.4.
    EXPECT_NEAR(lit.press(), 0.4, 1e-9);
    // The plaques' first glints: 3.0 s, 5.8 s and 2.1 s after the title opens.
    const struct { double period, start, first_sec; } plaques[] = {{5.8, 2.8, 3.0}, {6.7, 0.9, 5.8}, {7.6, 5.5, 2.1}};
    // A plaque first glints when its clock wraps, after period minus start: 5.8 - 2.8 = 3.0 s.
    // Every start is at or past the 0.9 s sweep, so no plaque is mid-glint at opening. One step
    // ends 0.01 s before the wrap and the next 0.01 s after it, where the sweep is about 0.01 /
    // 0.9 = 0.011.
    for (const auto& p : plaques) {
        ButtonGlow g(p.period, 0.9, p.start);
        g.step(p.first_sec - 0.01, false);
        EXPECT_EQ(g.sweep(), ButtonGlow::PARKED) << p.first_sec;
        g.step(0.02, false);
        EXPECT_LT(g.sweep(), 0.05) << p.first_sec;
    }
}

TEST_F(TitleScreenTest, EachVisitShowsTheVersionClearsTheStartMarkerAndSetsUpItsParts) {
    // The marker is laid down before the start, so its absence further down proves a removal and
    // not that it was never written.
    std::filesystem::create_directories(tmp.path() / "user" / "patches");
    std::ofstream(tmp.path() / "user" / "patches" / "applying") << "1";
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->is_in_group(TITLE_SCREEN_GROUP));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "user" / "patches" / "applying"));
    auto* version = title->find<engine::Label>("VersionLabel", false);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->shown_text(), "1.0") << "no update mounted";
    for (const char* name : {"Play", "Achievements", "PrivacyPolicy", "Settings", "Background", "TermsButton"})
        EXPECT_NE(title->find_node(name, false), nullptr) << name;
    EXPECT_NE(title->background()->find_node(TitleCrow::NAME, false), nullptr);
    ASSERT_NE(title->update_banner(), nullptr);
    EXPECT_FALSE(title->update_banner()->visible()) << "this build checks for no updates";
    EXPECT_EQ(title->find_node(CaveIntro::NAME, false), nullptr);
    // A parameter may be present and still hold a null texture, so the two are checked apart,
    // presence first because the optional is dereferenced next.
    const auto plate = title->background()->material()->get("crow_clean_plate");
    ASSERT_TRUE(plate.has_value());
    EXPECT_NE(std::get<engine::TexturePtr>(*plate), nullptr);
}

TEST_F(TitleScreenTest, ButtonsLeadWhereTheyShouldAndSetTheReturnPath) {
    struct Case {
        const char* button;
        const char* destination;
        bool catalogue_only;
    } cases[] = {{"Settings", "settings", false},
                 {"PrivacyPolicy", "privacy_policy", false},
                 {"Achievements", "achievements", true}};
    // Each button gets its own start, so neither the screen nor the return path left by the one
    // before can decide the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TitleScreen* title = open_title();
        ASSERT_NE(title, nullptr);
        // A different return path is planted first; finding main_menu afterwards then shows that
        // the button wrote it.
        services->screens().set_return(c.destination, "home_base");
        click(*title->find<engine::Button>(c.button, false));
        step(2);
        EXPECT_EQ(current_name(), c.destination);
        EXPECT_EQ(services->screens().opened_with().catalogue_only, c.catalogue_only);
        // PrivacyPolicy is left out here: the test checks where it leads but makes no claim about
        // its return path.
        if (std::string(c.button) == "Settings" || c.catalogue_only) {
            EXPECT_EQ(services->screens().return_of(c.destination), "main_menu");
        }
    }
}

TEST_F(TitleScreenTest, TheTermsOpenBesideTheTitleAndBackReturnsToIt) {
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    click(*title->terms_button());
    step(2);
    EXPECT_EQ(current_name(), title->name()) << "the title stays the screen";
    EXPECT_FALSE(title->visible());
    // The reader is looked for from the root, because it stands beside the title and is not the
    // current screen.
    auto* reader = tree->root().find_first<TextPageScreen>();
    ASSERT_NE(reader, nullptr);
    reader->back_button().pressed.emit();
    step(2);
    EXPECT_TRUE(title->visible());
    EXPECT_EQ(tree->root().find_first<TextPageScreen>(), nullptr);
}

TEST_F(TitleScreenTest, PlayFlashesOnceAndOpensTheProfilesAfterTheFlash) {
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    click(*title->play_button());
    click(*title->play_button());  // a second press during the launch is ignored
    EXPECT_TRUE(title->launching());
    double peak = 0;
    int changes = 0;
    // The flash is read before the step, since a step may replace the title; the loop condition
    // then ends the loop before the old pointer is used again. For the same reason changes can
    // reach at most 1, and it stays 0 if the switch does not come within 30 frames.
    for (int i = 0; i < 30 && current() == title; ++i) {
        peak = std::max(peak, title->launch_flash());
        step();
        if (current() != title) ++changes;
    }
    EXPECT_GT(peak, 0.6);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(current_name(), ProfileSelect::NAME);
}

TEST_F(TitleScreenTest, WithMotionOffPlayGoesAtOnceAndTheShaderHoldsStill) {
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    // Switched off with the title already open, so the screen has to follow the setting while it
    // runs. The ambience time is taken after the switch and must be the same a second later.
    settings().motion_effects_enabled = false;
    const double ambience = param("ambience_time");
    run_for(1.0);
    EXPECT_EQ(param("ambience_time"), ambience);
    EXPECT_EQ(param("sweep_progress"), ButtonGlow::PARKED);
    EXPECT_EQ(param3("plaque_sweep"), (engine::Vec3{2, 2, 2}));
    EXPECT_EQ(param("hover_amount"), 0.0);
    click(*title->play_button());
    // No frame is stepped here between the click and the check, unlike the flashing launch above.
    EXPECT_EQ(current_name(), ProfileSelect::NAME) << "no flash to wait for";
}

TEST_F(TitleScreenTest, ThePointerOverPlayWarmsItAndHoldingPressesIt) {
    TitleScreen* title = open_title();
    ASSERT_NE(title, nullptr);
    const engine::Vec2 at = title->play_button()->global_rect().center();
    tree->push_input(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{1, 0}));
    run_for(0.1);
    // After 0.1 s of a 1.25 s sweep the glint is at 0.08. The tolerance of 0.03 allows for about
    // 0.04 s of slip.
    EXPECT_NEAR(param("sweep_progress"), 0.1 / 1.25, 0.03) << "the pointer starts a fresh glint";
    run_for(0.2);
    // The pointer has now been over PLAY for 0.3 s; at 5 per second the hover amount is full after
    // 0.2 s.
    EXPECT_NEAR(param("hover_amount"), 1.0, 1e-9);
    // Only the press is sent, so the button is still held when the amount is read. At 12 per
    // second it is full after about 0.083 s, within the 0.1 s run.
    tree->push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
    run_for(0.1);
    EXPECT_NEAR(param("press_amount"), 1.0, 1e-9);
    // The glow belongs to the button under the pointer: the first plaque's hover amount stays at
    // 0.
    EXPECT_EQ(param3("plaque_hover")[0], 0.0);
}

TEST_F(TitleScreenTest, TheIntroPlaysWhenDueAndTheBackRequestQuitsAlsoDuringIt) {
    // An unseen intro plays, and so does a seen one when a replay is asked for; seen without a
    // replay is the case that goes straight to the title.
    struct Case {
        bool seen;
        bool replay;
        bool plays;
    } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seen " << c.seen << " replay " << c.replay);
        BuildDetails build;
        build.app_version = "1.0";
        start(build);
        settings().cave_intro_completed = c.seen;
        // Opened through the screen service itself, because the replay wish travels in the context
        // handed to open.
        ASSERT_TRUE(services->screens().open("main_menu", {.replay_intro = c.replay}).accepted());
        step(3);
        TitleScreen* title = screen<TitleScreen>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->find_node(CaveIntro::NAME, false) != nullptr, c.plays);
        // While the intro plays, PLAY and the terms button are disabled, so a press cannot launch
        // the game or open the terms beneath it.
        EXPECT_EQ(title->play_button()->disabled(), c.plays);
        EXPECT_EQ(title->terms_button()->disabled(), c.plays);
        key(SDLK_ESCAPE);  // ends the intro, or does nothing on the bare title
        EXPECT_EQ(current(), title);
        EXPECT_FALSE(tree->quit_requested());
    }
    start();
    settings().cave_intro_completed = false;
    open("main_menu");
    // Unlike Esc, which at most ends the intro and leaves the title up, the back request asks the
    // tree to quit even though the intro is still running.
    back_request();
    EXPECT_TRUE(tree->quit_requested()) << "the system back request quits, also while the intro plays";
}

}  // namespace
