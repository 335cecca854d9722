// The opening intro over the title, on a manual clock: picking up the pickaxe, the five
// blows and their timing, the music rising with the opening, and every way of ending it.
#include "game/front/cave_intro.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "front_start_fixture.h"
#include "game/front/title_screen.h"
#include "game/services/music_manager.h"

using namespace game;

namespace {

// run() and press() both advance the tree by this step, so the times below hold to about one step,
// and the checks stay a few steps clear of the moment something changes.
constexpr double TICK = 0.01;

class CaveIntroTest : public test_support::FrontStartFixture {
public:
    // Also called again inside tests that need a second showing. The completed flag has to be
    // cleared before the title opens, because an intro that has ended sets it. Title, intro and
    // music are all looked up anew, so no pointer from the earlier showing is used.
    void SetUp() override {
        start();
        settings().cave_intro_completed = false;
        open("main_menu");
        title = screen<TitleScreen>();
        ASSERT_NE(title, nullptr);
        intro = engine::NodeRef<CaveIntro>(title->find<CaveIntro>(CaveIntro::NAME, false));
        ASSERT_TRUE(intro);
        music = find_service<MusicManager>(tree->root());
        ASSERT_NE(music, nullptr);
    }
    // Runs on the intro's clock in small steps.
    void run(double seconds) {
        // Adding 0.01 repeatedly drifts slightly, and the 1e-9 margin keeps that drift from adding
        // a step: run(0.3) makes 30 steps, not 31.
        for (double t = 0; t < seconds - 1e-9; t += TICK) tree->step(TICK);
    }
    // Takes a point as a fraction of the design size, so {0.5, 0.5} is the middle. Press and
    // release are queued together and then one step is run, which means each press also uses up
    // 0.01 s of the timings checked below.
    void press(engine::Vec2 fraction) {
        const engine::Vec2 at = fraction * engine::DESIGN_SIZE;
        tree->push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
        tree->push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        tree->step(TICK);
    }
    // Positive while the music is quieter than the level the intro remembered; it shrinks towards
    // 0 as the music comes back. It reads the intro, so it can't be used once the intro is gone.
    double music_dip_db() const { return intro->remembered_music_db() - music->player().volume_db(); }
    // The one step gives the intro time to leave before the reference is read. The title's buttons
    // are checked because they are disabled while the intro plays.
    void expect_ended_cleanly() {
        tree->step(TICK);
        EXPECT_FALSE(intro) << "the intro removed itself";
        EXPECT_TRUE(settings().cave_intro_completed);
        EXPECT_FALSE(title->play_button()->disabled());
        EXPECT_FALSE(title->terms_button()->disabled());
    }

    TitleScreen* title = nullptr;
    // A reference that turns false when the intro is freed, which a raw pointer could not show;
    // the intro removes itself in the middle of these tests.
    engine::NodeRef<CaveIntro> intro;
    MusicManager* music = nullptr;
};

TEST_F(CaveIntroTest, FiveBlowsOpenTheWallOnTheirTimeAndTheMusicRisesWithEach) {
    EXPECT_TRUE(title->play_button()->disabled());
    EXPECT_NEAR(music_dip_db(), 18.63, 0.01);
    EXPECT_EQ(intro->hint_text(), CaveIntro::FIRST_HINT);

    press({0.2, 0.2});
    EXPECT_FALSE(intro->has_pickaxe()) << "outside the pick-up area nothing happens";
    press({0.6, 0.6});
    EXPECT_TRUE(intro->has_pickaxe());
    EXPECT_EQ(intro->last_sound(), "pickup");
    EXPECT_EQ(intro->hint_text(), CaveIntro::PICKED_HINT);
    // Lets the pick-up finish. A press made while the intro is busy is ignored, so without this
    // wait the first blow would be lost.
    run(0.3);
    ASSERT_FALSE(intro->busy());

    // Expected dips after blows 1 to 4, in dB. They fall from the 18.63 at the start, which means
    // the music gets louder with each blow.
    const double dips[] = {17.76, 16.66, 15.27, 13.59};
    for (int blow = 1; blow <= 4; ++blow) {
        SCOPED_TRACE(blow);
        press({0.1, 0.1});  // after the pick-up, anywhere strikes
        run(0.16);
        EXPECT_EQ(intro->blows(), blow - 1) << "the swing is still rising";
        EXPECT_GT(intro->swing(), 0.8);
        // About 0.17 s after the first press, with the pickaxe still rising. Were this press
        // queued instead of dropped, a second swing would keep the intro busy at the end of the
        // round.
        press({0.1, 0.1});  // ignored while busy
        run(0.03);
        EXPECT_EQ(intro->blows(), blow);
        EXPECT_GT(intro->impact(), 0.85) << "each blow shakes it anew";
        EXPECT_EQ(intro->last_sound(), "strike");
        EXPECT_GE(intro->last_pitch(), 0.88);
        EXPECT_LE(intro->last_pitch(), 1.1);
        // The round has now stepped 0.01 + 0.16 + 0.01 + 0.03 + 0.43 = 0.64 s, just past the 0.61
        // s that one blow takes.
        run(0.43);
        EXPECT_FALSE(intro->busy()) << "one blow takes 0.61 s";
        EXPECT_NEAR(intro->opening(), CaveIntro::OPENINGS[static_cast<std::size_t>(blow)], 1e-9);
        EXPECT_NEAR(music_dip_db(), dips[blow - 1], 0.01);
        std::string marks;
        for (int i = 0; i < 5; ++i) marks += i < blow ? "◆  " : "◇  ";
        EXPECT_EQ(intro->hint_text(), "Keep going. The light is getting closer.\n" + marks);
    }

    key(SDLK_SPACE);  // Space strikes too
    run(0.2);
    EXPECT_EQ(intro->blows(), 5);
    EXPECT_TRUE(intro->ending());
    EXPECT_EQ(intro->last_sound(), "breakthrough");
    EXPECT_EQ(intro->hint_text(), CaveIntro::LAST_HINT);
    press({0.5, 0.5});
    EXPECT_EQ(intro->blows(), 5) << "a sixth press while it ends does nothing";
    // This runs 1.39 s. With the 0.2 s and the press before it, 1.60 s have passed since Space and
    // the fade is still going; the 0.1 s that follows carries it past its end.
    run(1.68 - 0.24 - 0.05);
    ASSERT_TRUE(intro) << "still fading";
    EXPECT_LT(intro->veil(), 0.2);
    run(0.1);
    EXPECT_NEAR(music->player().volume_db(), MusicManager::MUSIC_DB, 0.01) << "back at its level";
    expect_ended_cleanly();
}

TEST_F(CaveIntroTest, EndingMidBlowStopsEverythingAtOnce) {
    // A key of 0 stands for no key: that case clicks the SKIP button instead.
    struct Case {
        const char* how;
        std::int32_t key;
    } cases[] = {{"Esc", SDLK_ESCAPE}, {"SKIP", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        // Read now, because the intro that remembers the level is gone by the time the volume is
        // compared.
        const double level = intro->remembered_music_db();
        press({0.6, 0.6});
        run(0.3);
        press({0.6, 0.6});
        run(0.1);  // the pickaxe is in the air
        ASSERT_TRUE(intro->busy());
        if (c.key)
            key(c.key);
        else
            click(*intro->skip_button());
        expect_ended_cleanly();
        EXPECT_NEAR(music->player().volume_db(), level, 1e-9);
        // Longer than a whole blow of 0.61 s, so anything still pending from the interrupted swing
        // would show itself here.
        run(1.0);  // nothing of the blow is left to run
        EXPECT_EQ(title->find_node(CaveIntro::NAME, false), nullptr);
        click(*title->play_button());
        EXPECT_TRUE(title->launching()) << "the title's buttons answer at once";
    }
}

TEST_F(CaveIntroTest, EnterOnAFocusedSkipSkipsInsteadOfStriking) {
    press({0.6, 0.6});
    run(0.3);
    gui->set_focus(intro->skip_button());
    key(SDLK_RETURN);
    // One step is enough to tell the two outcomes apart: a strike would leave the intro up for the
    // rest of its swing, while a skip removes it.
    step(1);
    EXPECT_FALSE(intro);
    EXPECT_TRUE(settings().cave_intro_completed);
}

TEST_F(CaveIntroTest, DebrisFliesFromTheRimTheSameWayEveryShowing) {
    press({0.6, 0.6});
    run(0.3);
    press({0.6, 0.6});
    run(0.2);
    ASSERT_EQ(intro->blows(), 1);
    // A copy, not a reference, since SetUp() below replaces the intro that owns these pieces.
    const auto first = intro->debris();
    EXPECT_GE(first.size(), 20u);
    EXPECT_LE(first.size(), 24u);
    for (const auto& d : first) {
        EXPECT_GT(d.size, 4.0 - 1e-9);
        EXPECT_LT(d.size, 27.0);
        EXPECT_LE(d.life_sec, 1.7);
    }
    // Again from the start: the seeded generator throws the same pieces.
    std::vector<std::pair<double, double>> again;
    SetUp();
    press({0.6, 0.6});
    run(0.3);
    press({0.6, 0.6});
    run(0.2);
    ASSERT_EQ(intro->debris().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(intro->debris()[i].position.x, first[i].position.x, 1e-9);
        EXPECT_EQ(intro->debris()[i].dust, first[i].dust);
    }
}

TEST_F(CaveIntroTest, WithMotionOffTheWallStillOpensWithoutDebrisShakeOrClock) {
    // Changed after the intro is already on screen, so the test also needs the intro to follow the
    // setting while it runs.
    settings().motion_effects_enabled = false;
    press({0.6, 0.6});
    run(0.3);
    for (int blow = 0; blow < 5; ++blow) {
        press({0.6, 0.6});
        // The first four blows run to their end so that the next press is accepted. The fifth only
        // has to land; its ending is then given 1.6 s more.
        run(blow < 4 ? 0.61 : 0.2);
        EXPECT_TRUE(intro->debris().empty());
        // With -1 passed as the second argument, a reading of 0.0 can't be mistaken for it.
        EXPECT_EQ(intro->wall_material()->get_float("clock", -1), 0.0);
        EXPECT_EQ(intro->wall_material()->get_float("impact", -1), 0.0);
    }
    EXPECT_TRUE(intro->ending());
    run(1.6);
    EXPECT_FALSE(intro) << "the fade still runs and ends it";
    EXPECT_TRUE(settings().cave_intro_completed);
}

}  // namespace
