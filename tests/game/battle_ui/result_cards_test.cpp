// The victory and defeat cards: their texts for each kind of result, the leave buttons,
// and what a refused change of screen leaves behind.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/level_victory.h"
#include "game/battle_ui/support/battle_ui_fixture.h"
#include "game/battle_ui/victory_star_meter.h"
#include "game/kit/more_levels_sign.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/store_review.h"

using namespace game;

namespace {

// Puts a result card straight into a running battle, without playing a stage to its end. The cards
// become children of the current level, so a test that needs a certain stage calls start_battle()
// before it makes its card.
class ResultCardsTest : public test_support::BattleUiFixture {
protected:
    // With `destinations` false the camp map and the skills screen cannot be made, which is what
    // the refusal test builds on. The default keeps the constructor callable without arguments, as
    // TEST_F needs.
    explicit ResultCardsTest(bool destinations = true) : BattleUiFixture(false, destinations) {}

    // The arguments go to show_result() as they are and are not checked against the level manager,
    // so a test that wants skill points has to complete stages itself. Without a `review` the card
    // is built with none.
    LevelVictory& victory(int stage, int stars, int losses, int starting, int best, bool replay, int gained,
                          std::unique_ptr<StoreReview> review = nullptr) {
        auto& card = level->add_child<LevelVictory>(std::move(review));
        const ScreenContext run = services->screens().context();
        // The services are handed over before show_result(), because the card decides there what
        // to offer, and the spend button depends on the profile's points.
        card.screens = run.screens;
        card.levels = run.levels;
        card.skills = run.skills;
        card.show_result(stage, stars, losses, starting, best, replay, gained);
        step(2);
        return card;
    }
    // The counterpart of victory() for a lost stage. This card needs just the screen switcher, as
    // it reads no stars or skills.
    DefeatScreen& defeat(int stage, int wave, int total, int salvage, int carried) {
        auto& card = level->add_child<DefeatScreen>();
        card.screens = services->screens().context().screens;
        card.set_progress(stage, wave, total, salvage, carried);
        step();
        return card;
    }
    static std::string text(const engine::Node& card, const char* name) {
        const auto* label = card.find<engine::Label>(name);
        return label ? label->text() : "<none>";
    }
};

class RefusingScreensTest : public ResultCardsTest {
protected:
    RefusingScreensTest() : ResultCardsTest(false) {}
};

// What the card reads and offers for each kind of victory. Before the card, the stages in
// `completed` were won with those stars, which gives the profile its skill points.
TEST_F(ResultCardsTest, VictoryTextsFollowTheResult) {
    // `gained` and `completed` are separate on purpose. The spend button counts the points in the
    // profile, not the stars gained now: the replay that gains 2 offers 3 points, and the last
    // case gains 2 but offers nothing because no stage was completed. The reason line turns at
    // half the starting lives: 4 of 10 lost is still a strong defense, 5 of 10 is not.
    const struct Case {
        const char* what;
        int stage, stars, losses, starting, best;
        bool replay;
        int gained;
        std::vector<std::pair<int, int>> completed;
        const char* heading;
        const char* reason;
        bool replay_line;
        const char* spend;  // nullptr: only "Continue to stage map"
    } cases[] = {
        {"flawless first win",
         7,
         3,
         0,
         10,
         3,
         false,
         3,
         {{7, 3}},
         "STAGE 07  /  VICTORY",
         "Perfect defense. You lost no lives!",
         false,
         "Spend 3 skill points"},
        {"four of ten lost",
         12,
         2,
         4,
         10,
         2,
         false,
         2,
         {{12, 2}},
         "STAGE 12  /  VICTORY",
         "Strong defense. You lost fewer than half your starting lives.",
         false,
         "Spend 2 skill points"},
        {"five of ten lost, one point",
         2,
         1,
         5,
         10,
         1,
         false,
         1,
         {{2, 1}},
         "STAGE 02  /  VICTORY",
         "You won, but lost at least half your starting lives.",
         false,
         "Spend 1 skill point"},
        {"replay below the best",
         3,
         1,
         6,
         10,
         3,
         true,
         0,
         {{3, 3}},
         "STAGE 03  /  VICTORY",
         "You won, but lost at least half your starting lives.",
         true,
         nullptr},
        {"replay raising the best",
         4,
         3,
         0,
         10,
         3,
         true,
         2,
         {{4, 3}},
         "STAGE 04  /  VICTORY",
         "Perfect defense. You lost no lives!",
         true,
         "Spend 3 skill points"},
        {"stars gained, nothing to spend them on",
         5,
         2,
         1,
         10,
         2,
         false,
         2,
         {},
         "STAGE 05  /  VICTORY",
         "Strong defense. You lost fewer than half your starting lives.",
         false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_battle(c.stage);
        // Stars from the case before would leave points in the profile and bring up a spend button
        // where none is expected. Completing the listed stages then gives exactly this case's
        // points.
        services->levels().level_stars.clear();
        for (const auto& [stage, stars] : c.completed) services->levels().complete_level(stage, stars);
        LevelVictory& card = victory(c.stage, c.stars, c.losses, c.starting, c.best, c.replay, c.gained);

        EXPECT_EQ(card.layer().layer(), LevelVictory::LAYER);
        EXPECT_EQ(card.name(), "VictoryScreen");
        EXPECT_EQ(text(card, "Heading"), c.heading);
        EXPECT_EQ(text(card, "Title"), "Congratulations!");
        EXPECT_EQ(text(card, "StarsLabel"), std::to_string(c.stars) + " / 3 STARS EARNED");
        EXPECT_EQ(text(card, "ReasonLabel"), c.reason);
        EXPECT_EQ(text(card, "LivesLabel"),
                  "Lives lost: " + std::to_string(c.losses) + "   •   Starting lives: " + std::to_string(c.starting));
        EXPECT_EQ(text(card, "BestLabel"), "Best for this stage: " + std::to_string(c.best) + " / 3 stars");
        // The line exists for replays alone, whether or not the replay raised the best result.
        EXPECT_EQ(card.find<engine::Label>("ReplayLine") != nullptr, c.replay_line);
        EXPECT_EQ(card.find<VictoryStarMeter>("StarMeter")->stars(), c.stars);
        // The rule matching the stars earned is gold and the other two are muted: with 2 stars,
        // Rule2 is gold while Rule1 and Rule3 are not.
        for (int rule = 1; rule <= 3; ++rule) {
            const auto* label = card.find<engine::Label>("Rule" + std::to_string(rule));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->theme_color("font_color"), rule == c.stars ? LevelVictory::GOLD : LevelVictory::MUTED)
                << "rule " << rule;
        }
        // The sign belongs to the finale, and none of these cases is the last stage.
        EXPECT_EQ(card.find<MoreLevelsSign>("MoreLevelsSign"), nullptr);
        ASSERT_NE(card.continue_button(), nullptr);
        // With points to spend there are two ways out and the spend button has the focus, so the
        // accept key leads to the skills. Otherwise the continue button takes the focus and a
        // longer text.
        if (c.spend) {
            ASSERT_NE(card.spend_button(), nullptr);
            EXPECT_EQ(card.spend_button()->text(), c.spend);
            EXPECT_EQ(card.continue_button()->text(), "Stage map");
            EXPECT_EQ(focused(), "SpendPointsButton");
        } else {
            EXPECT_EQ(card.spend_button(), nullptr);
            EXPECT_EQ(card.continue_button()->text(), "Continue to stage map");
            EXPECT_EQ(focused(), "ContinueButton");
        }
    }
}

TEST_F(ResultCardsTest, VictoryFadesInOverAThirdOfASecond) {
    LevelVictory& card = victory(7, 3, 0, 10, 3, false, 0);
    // victory() has already run two frames, so the fade has begun but must still be near its
    // start.
    EXPECT_LT(card.shade()->modulate().a, 0.3);
    // Makes 22 frames in all, a little more than a third of a second at 60 frames per second, so
    // the fade must have ended at exactly 1.
    step(20);
    EXPECT_DOUBLE_EQ(card.shade()->modulate().a, 1.0);
}

TEST_F(ResultCardsTest, TheFinaleThanksThePlayerAndOffersTheReviewInsteadOfTheSkills) {
    // Three stars on every stage leave plenty of skill points, so the missing spend button below
    // is due to the finale and not to an empty profile.
    for (int stage = 1; stage <= LevelManager::FINAL_LEVEL; ++stage) services->levels().complete_level(stage, 3);
    start_battle(50);
    LevelVictory& card = victory(50, 3, 0, 10, 3, false, 3);
    EXPECT_EQ(text(card, "Heading"), "CAMPAIGN COMPLETE");
    EXPECT_EQ(text(card, "FinaleLine"), "You beat the game!");
    EXPECT_EQ(text(card, "ThanksLine"),
              "Thank you for defending Tarnwick.\nPlease share your experience with a review!");
    EXPECT_EQ(text(card, "MaelstromLine"),
              "The Maelstrom has opened past the world's edge: endless waves, fought for Rift Shards.");
    const auto* sign = card.find<MoreLevelsSign>("MoreLevelsSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->is_visible_in_tree());
    EXPECT_EQ(sign->caption_label()->text(), "MORE LEVELS COMING!");
    EXPECT_EQ(card.find<engine::Label>("Rule1"), nullptr) << "the sign stands in place of the star rules";
    EXPECT_EQ(card.spend_button(), nullptr) << "no spend button at the finale, even with points";
    EXPECT_EQ(card.continue_button()->text(), "Continue to map");
    // victory() was given no review here. The button is still built, but disabled, and the status
    // line says why.
    EXPECT_EQ(text(card, "ReviewStatus"), LevelVictory::NO_REVIEW_PAGE);
    ASSERT_NE(card.review_button(), nullptr);
    EXPECT_TRUE(card.review_button()->disabled()) << "no review page in this edition";

    // The sign stays until its own close button hides it.
    click(*sign->close_button());
    EXPECT_FALSE(sign->visible());
    EXPECT_TRUE(sign->dismissed());
}

// Records what it was asked to open; the browser may refuse.
class ReviewOs : public engine::SystemOsServices {
public:
    // An empty command line is enough, as the tests use nothing of this object but the opening of
    // pages.
    ReviewOs() : engine::SystemOsServices(engine::CommandLine{}) {}
    // What launch_url() answers. A test may flip it between presses to play a browser that refuses
    // and later works.
    bool works = true;
    std::vector<std::string> opened;

protected:
    // Keeps a real browser from starting. The address is recorded before the answer is given, so
    // refused attempts are counted too.
    bool launch_url(const std::string& url) override {
        opened.push_back(url);
        return works;
    }
};

TEST_F(ResultCardsTest, TheReviewButtonSaysWhetherTheStorePageOpened) {
    ReviewOs review_os;
    const std::string page = "https://gloamride.example.org/review";
    start_battle(50);
    // The card owns the StoreReview, but that one works through `review_os`, so the test can still
    // change its answers after the card is made.
    LevelVictory& card =
        victory(50, 2, 2, 10, 2, false, 0, std::make_unique<StoreReview>(review_os, StoreReviewPages{.desktop = page}));
    EXPECT_EQ(text(card, "ReviewStatus"), LevelVictory::REVIEW_READY);
    ASSERT_FALSE(card.review_button()->disabled());

    // The refusal comes first, to show that a failed attempt leaves the button enabled and that
    // the next press replaces the failure text.
    review_os.works = false;
    click(*card.review_button());
    EXPECT_EQ(text(card, "ReviewStatus"), LevelVictory::REVIEW_FAILED);
    EXPECT_FALSE(card.review_button()->disabled()) << "the player may try again";
    review_os.works = true;
    click(*card.review_button());
    EXPECT_EQ(text(card, "ReviewStatus"), LevelVictory::REVIEW_OPENED);
    // Both presses asked for the same page, the refused one included.
    EXPECT_EQ(review_os.opened, (std::vector<std::string>{page, page}));
    EXPECT_EQ(screen_name(), "Battle") << "the card stays; the player leaves by the continue button";
}

TEST_F(ResultCardsTest, TheFirstLeavePressDisablesBothButtonsSoTheScreenChangesOnce) {
    services->levels().complete_level(7, 3);
    start_battle(7);
    LevelVictory& card = victory(7, 3, 0, 10, 3, false, 3);
    // The spend button exists because stage 7 was completed above; without points there would be
    // no second button to press.
    ASSERT_NE(card.spend_button(), nullptr);
    engine::Button& spend = *card.spend_button();
    engine::Button& map = *card.continue_button();

    // Both presses reach the card within one frame.
    tree.push_input(
        std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, map.global_rect().center()));
    tree.push_input(
        std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, map.global_rect().center()));
    tree.push_input(
        std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, spend.global_rect().center()));
    tree.push_input(
        std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, spend.global_rect().center()));
    // Set up before the frame that handles the queued presses, so that a warning from either of
    // them would be caught.
    engine::log::Capture log;
    step();
    EXPECT_EQ(screen_name(), "home_base");
    EXPECT_EQ(log.warning_count(), 0u) << "the second press started no change of its own";
    // Spending would have set this return to "home_base", as the next test shows, so the unchanged
    // value proves that its handler did nothing.
    EXPECT_EQ(services->screens().return_of("skills"), "main_menu") << "the spend press was ignored";
}

TEST_F(ResultCardsTest, SpendingSetsTheReturnToCampAndOpensTheSkills) {
    services->levels().complete_level(7, 3);
    start_battle(7);
    LevelVictory& card = victory(7, 3, 0, 10, 3, false, 3);
    // No button is named here: the press works through the focus the card gave its spend button
    // when it was shown.
    key(SDLK_RETURN);  // the focused spend button answers the accept key
    step();
    EXPECT_EQ(screen_name(), "skills");
    // Leaving the skills screen must lead back to the camp, not to the main menu it returns to
    // otherwise.
    EXPECT_EQ(services->screens().return_of("skills"), "home_base");
    (void)card;
}

TEST_F(ResultCardsTest, DefeatTextsNameTheWaveAndTheSalvage) {
    // The card is given the salvaged gold ready-made and prints it unchanged: 48 in, "48 gold"
    // out. "Nothing was left standing" needs both salvage and carried gold to be zero. With 0
    // salvaged and 40 carried, the note still says it will be waiting and adds the sentence about
    // the 40 gold.
    const struct Case {
        int stage, wave, total, salvage, carried;
        const char* progress;
        const char* refund;
        const char* note;
    } cases[] = {
        {3, 2, 3, 48, 0, "Stage 3  ·  Wave 2 of 3", "Salvaged for your next attempt (40%): 48 gold",
         "It will be waiting when you return to this stage."},
        {1, 1, 3, 0, 0, "Stage 1  ·  Wave 1 of 3", "Salvaged for your next attempt (40%): 0 gold",
         "Nothing was left standing to salvage."},
        {9, 4, 4, 30, 40, "Stage 9  ·  Wave 4 of 4", "Salvaged for your next attempt (40%): 30 gold",
         "It will be waiting when you return to this stage. The 40 gold you brought in is not salvaged again."},
        {9, 1, 4, 0, 40, "Stage 9  ·  Wave 1 of 4", "Salvaged for your next attempt (40%): 0 gold",
         "It will be waiting when you return to this stage. The 40 gold you brought in is not salvaged again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        start_battle(c.stage);
        DefeatScreen& card = defeat(c.stage, c.wave, c.total, c.salvage, c.carried);
        EXPECT_EQ(card.layer().layer(), DefeatScreen::LAYER);
        EXPECT_EQ(card.name(), "DefeatScreen");
        EXPECT_EQ(text(card, "Title"), "Defeat");
        EXPECT_EQ(card.progress_label()->text(), c.progress);
        EXPECT_EQ(card.refund_label()->text(), c.refund);
        EXPECT_EQ(card.salvage_note()->text(), c.note);
        EXPECT_EQ(focused(), "ReturnToCamp");
    }
}

TEST_F(ResultCardsTest, ReturnToCampChangesToTheCampMap) {
    DefeatScreen& card = defeat(3, 2, 3, 48, 0);
    click(*card.return_button());
    // The click asks for the change; the new screen is checked after a further frame.
    step();
    EXPECT_EQ(screen_name(), "home_base");
}

// The camp map and the skills screen cannot be made, so every change to them is refused, and
// a change to the skills screen is refused while another waits: the buttons come back.
TEST_F(RefusingScreensTest, ARefusedChangeLeavesTheCardsUsableAndSaysWhy) {
    {
        // This half has a scope of its own, so its log capture ends before the second one starts
        // and neither sees the other's messages.
        DefeatScreen& card = defeat(3, 2, 3, 48, 0);
        engine::log::Capture log;
        click(*card.return_button());
        step();
        EXPECT_EQ(screen_name(), "Battle");
        // The press disabled the button, so the refusal has to enable it again, or the player
        // would be stuck on the card.
        EXPECT_FALSE(card.return_button()->disabled());
        EXPECT_TRUE(log.contains("Unable to return to camp: "));
        // Removes the defeat card, with a frame for it to go, before the victory card is put into
        // the same level.
        card.queue_free();
        step();
    }
    // Gives the profile points, so that the victory card has a spend button to test.
    services->levels().complete_level(7, 3);
    LevelVictory& card = victory(7, 3, 0, 10, 3, false, 3);
    engine::log::Capture log;
    click(*card.continue_button());
    // One press disables both buttons, so both have to come back, not just the one that was
    // pressed.
    EXPECT_FALSE(card.continue_button()->disabled());
    EXPECT_FALSE(card.spend_button()->disabled());
    EXPECT_TRUE(log.contains("Unable to continue to the stage map: "));
    // Accepted but not yet carried out, this change is what the spend press runs into. It is not
    // undone by that refusal: the shop opens in the end.
    ASSERT_TRUE(services->screens().change_to_screen("shop").accepted());  // another change waits
    click(*card.spend_button());                                           // the frame ends with the change that waited
    EXPECT_TRUE(log.contains("Unable to open the skills screen: "));
    EXPECT_EQ(screen_name(), "shop");
}

}  // namespace
