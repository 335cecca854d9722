// The arrival into the camp: its greeting, its pace (at least 4.4 s unless tapped), the
// curtain that outlives it over the camp, and a camp that cannot be opened.
#include "game/front/defender_transition.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "front_start_fixture.h"
#include "game/front/profile_select.h"
#include "game/services/profile_manager.h"

using namespace game;

namespace {

class DefenderTransitionTest : public test_support::FrontStartFixture {
public:
    // Opens no screen. Tests first set the profile, the settings or the camp's registration they
    // need, then call arrive(), because the arrival already acts on them in its first frames.
    void SetUp() override { start(); }
    // Changes to the arrival and runs one frame. It uses EXPECT because the fatal ASSERT macros
    // need a function that returns void; callers therefore check the returned pointer themselves
    // before using it.
    DefenderTransition* arrive() {
        EXPECT_TRUE(services->screens().change_to<DefenderTransition>(screen_context()).accepted());
        step(1);
        return screen<DefenderTransition>();
    }
    // Searches from the tree's root instead of the current screen, since the curtain has to be
    // found after the arrival has been replaced by the camp.
    ArrivalCurtain* lifting_curtain() const { return tree->root().find<ArrivalCurtain>("ArrivalCurtain", false); }
};

TEST_F(DefenderTransitionTest, TheGreetingLastsFourPointFourSecondsThenTheCurtainLiftsOverTheCamp) {
    // The tags in the name are deliberate: the greeting must show them as typed, not turn them
    // into bold text.
    ASSERT_TRUE(services->profiles().select_profile(2, "[b]Wren[/b]", "normal"));
    DefenderTransition* arrival = arrive();
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->find<engine::Label>("Greeting")->shown_text(), "Stand ready, [b]Wren[/b].");
    EXPECT_EQ(arrival->status()->shown_text(), "Preparing your camp…");
    ASSERT_NE(arrival->curtain(), nullptr);
    EXPECT_GT(arrival->curtain()->opacity(), 0.9) << "it opens from black";
    run_for(0.45);
    EXPECT_EQ(arrival->curtain()->opacity(), 0.0);

    key(SDLK_ESCAPE);
    back_request();
    EXPECT_EQ(current(), arrival) << "Esc and the back request do nothing here";

    // Runs 3.75 s, which brings the total to 4.2 s, just short of the 4.4 s pace. The next 0.25 s
    // takes it to 4.45 s, just past it.
    run_for(4.4 - 0.45 - 0.2);
    EXPECT_FALSE(arrival->leaving());
    run_for(0.25);
    EXPECT_TRUE(arrival->leaving());
    EXPECT_EQ(arrival->status()->shown_text(), "Your camp awaits");
    run_for(0.36);
    EXPECT_EQ(current_name(), "home_base");
    ArrivalCurtain* curtain = lifting_curtain();
    ASSERT_NE(curtain, nullptr) << "the curtain stays over the camp";
    // Still fully closed at the change, so the switch from one screen to the other is not seen.
    EXPECT_EQ(curtain->opacity(), 1.0);
    run_for(0.15 + 0.25);
    EXPECT_GT(curtain->opacity(), 0.1);
    EXPECT_LT(curtain->opacity(), 0.9) << "lifting";
    run_for(0.4);
    // Looked up again by name, because the pointer held above is no longer valid once the curtain
    // has freed itself.
    EXPECT_EQ(lifting_curtain(), nullptr) << "and frees itself once lifted";
}

TEST_F(DefenderTransitionTest, ATapHurriesItAndATapWhileLeavingDoesNothingMore) {
    DefenderTransition* arrival = arrive();
    ASSERT_NE(arrival, nullptr);
    run_for(1.0);
    // At 1.0 s, far short of 4.4 s, so only the tap can be what starts the leaving.
    press_at({300, 300});
    EXPECT_TRUE(arrival->skip_requested());
    EXPECT_TRUE(arrival->leaving());
    press_at({300, 300});
    run_for(0.4);
    EXPECT_EQ(current_name(), "home_base");
}

TEST_F(DefenderTransitionTest, ACampThatCannotOpenSaysSoAndATapReturnsToTheProfiles) {
    // The camp's name stands for a scene that is not packaged.
    services->screens().add_scene_screen("home_base", "scenes/ui/not_packaged");
    DefenderTransition* arrival = arrive();
    ASSERT_NE(arrival, nullptr);
    // Longer than the full greeting, which shows that the failure stays on screen and waits for a
    // tap instead of moving on by itself.
    run_for(5.0);
    EXPECT_TRUE(arrival->failed());
    EXPECT_EQ(arrival->status()->shown_text(), "Camp could not be opened. Tap to return.");
    EXPECT_EQ(arrival->curtain()->opacity(), 0.0) << "the failure shows over the visible screen";
    EXPECT_EQ(current(), arrival);
    press_at({960, 540});
    step(1);
    EXPECT_EQ(current_name(), ProfileSelect::NAME);
}

// The camp map is made on the greeting's first frame, behind the black curtain, so the change
// into the camp only shows it; a camp that cannot be made fails then, not at the change.
TEST_F(DefenderTransitionTest, TheCampIsMadeDuringTheGreetingNotAtTheChange) {
    // Counts calls of the factory. Together with the reference to the node, it proves that the
    // camp shown at the end is the very one made at the start, not a second copy.
    int made = 0;
    engine::NodeRef<engine::Node> camp;
    services->screens().add_screen("home_base", [&] {
        ++made;
        auto screen = std::make_unique<engine::Node>("CampMap");
        camp = engine::NodeRef<engine::Node>(screen.get());
        return screen;
    });
    DefenderTransition* arrival = arrive();
    ASSERT_NE(arrival, nullptr);
    step(1);
    EXPECT_EQ(made, 1) << "made as the greeting starts";
    EXPECT_TRUE(camp);
    EXPECT_EQ(current(), arrival);
    EXPECT_FALSE(camp->is_inside_tree()) << "and kept out of the tree until the change";
    run_for(5.0);
    EXPECT_EQ(made, 1) << "the change makes nothing again";
    EXPECT_EQ(services->screens().current_name(), "home_base");
    EXPECT_EQ(current(), camp.get());

    // Replaces the counting factory with one that returns null, the other way a camp can fail
    // besides a scene that is missing.
    services->screens().add_screen("home_base", [] { return std::unique_ptr<engine::Node>(); });
    arrival = arrive();
    ASSERT_NE(arrival, nullptr);
    step(1);
    EXPECT_TRUE(arrival->failed()) << "a camp nobody can make fails on the first frame";
    EXPECT_EQ(arrival->status()->shown_text(), "Camp could not be opened. Tap to return.");
}

TEST_F(DefenderTransitionTest, WithMotionOffItGoesStraightIntoTheCamp) {
    // Set before arriving, as the screen decides at its start whether to build the greeting. The
    // arrival is still current after its first step and gives way to the camp within the next two.
    settings().motion_effects_enabled = false;
    DefenderTransition* arrival = arrive();
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->status(), nullptr) << "nothing is built";
    step(2);
    EXPECT_EQ(current_name(), "home_base");
}

TEST_F(DefenderTransitionTest, TheCrestIsCutAlongItsOutline) {
    DefenderTransition* arrival = arrive();
    ASSERT_NE(arrival, nullptr);
    // The outline is in pixels of a square SHIELD_PIXELS wide, and a point outside it would lie
    // beyond the picture being cut.
    for (const engine::Vec2& p : DefenderTransition::SHIELD_OUTLINE) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, DefenderTransition::SHIELD_PIXELS);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, DefenderTransition::SHIELD_PIXELS);
    }
    step(2);
    const engine::Vec2 c = arrival->crest_centre();
    EXPECT_NEAR(c.x, 960, 1.0) << "centred on the screen, at " << c.x << ", " << c.y;
}

}  // namespace
