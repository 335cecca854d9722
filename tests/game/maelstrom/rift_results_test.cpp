// The card a lost descent ends on: its rows for each kind of result, and its way back to camp,
// accepted and refused.
#include "game/maelstrom/rift_results.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle_ui/support/battle_ui_fixture.h"
#include "game/services/screen_switcher.h"

using namespace game;

namespace {

// Shows the card on a battle level from the UI fixture and compares its whole list of texts with
// the rows expected for each result. `card()` adds a card and steps once; the test may then set a
// tide, calls `show_result` and steps again before it reads rows, colours and focus. The button
// tests use the same card to leave the battle, once with destinations to go to and once without.
class RiftResultsTest : public test_support::BattleUiFixture {
protected:
    // The default argument lets the test framework build the fixture without arguments, while the
    // derived fixture can still pass false.
    explicit RiftResultsTest(bool destinations = true) : BattleUiFixture(false, destinations) {}

    // The level owns the card, so the reference holds only until the card is freed or the screen
    // changes.
    RiftResults& card() {
        auto& shown = level->add_child<RiftResults>(services->screens().context());
        step();
        return shown;
    }
};

// Without destinations the switch back to camp is refused, which is how the failing path is
// reached.
class RefusingRiftResultsTest : public RiftResultsTest {
protected:
    RefusingRiftResultsTest() : RiftResultsTest(false) {}
};

// The tide's part of a case: the wave of the mark, with 0 for none yet, and whether this descent
// set it.
struct Tide {
    int mark;
    bool new_mark;
};

TEST_F(RiftResultsTest, TheRowsFollowTheDescent) {
    const std::string title = "Tide IV  \u00b7  The Starless";
    // Rows that do not apply are left out, not shown empty: no boons row at 0 boons, no rebalance
    // row at a `legacy` of 0. The flags alone are not enough either. The first case claims a new
    // best and the last a new tidemark, but at wave 0 both must show the ordinary row.
    const struct Case {
        const char* what;
        int waves, best;
        bool new_best;
        int shards, boons, legacy;
        std::optional<Tide> tide;
        std::vector<std::string> rows;
    } cases[] = {
        {"lost before the first wave",
         0,
         4,
         true,
         0,
         0,
         0,
         std::nullopt,
         {"THE MAELSTROM CLOSES", "Wave 0", "The eye swallowed you before the first wave broke.",
          "Deepest descent: wave 4", "Rift Shards earned: 0 \u00b7 Cleared when this run ends",
          "Next descent starts fresh with 300 Rift Shards."}},
        {"one wave, a new record",
         1,
         1,
         true,
         35,
         0,
         0,
         std::nullopt,
         {"THE MAELSTROM CLOSES", "Wave 1", "You held the eye for a single wave.", "NEW DEEPEST DESCENT",
          "Rift Shards earned: 35 \u00b7 Cleared when this run ends",
          "Next descent starts fresh with 300 Rift Shards."}},
        {"seven waves, boons and the old record",
         7,
         12,
         false,
         1480,
         3,
         19,
         std::nullopt,
         {"THE MAELSTROM CLOSES", "Wave 7", "You held the eye for 7 waves.", "Deepest descent: wave 12",
          "Before the rebalance: wave 19", "Rift Shards earned: 1480 \u00b7 Cleared when this run ends",
          "Boons taken: 3 \u00b7 They fade with the run", "Next descent starts fresh with 300 Rift Shards."}},
        {"a new tidemark",
         7,
         12,
         false,
         900,
         0,
         0,
         Tide{7, true},
         {"THE MAELSTROM CLOSES", "Wave 7", "You held the eye for 7 waves.", "Deepest descent: wave 12",
          "NEW TIDEMARK  \u00b7  " + title + "  \u00b7  wave 7",
          "Rift Shards earned: 900 \u00b7 Cleared when this run ends",
          "Next descent starts fresh with 300 Rift Shards."}},
        {"the tide's old mark stands",
         3,
         12,
         false,
         300,
         0,
         0,
         Tide{5, false},
         {"THE MAELSTROM CLOSES", "Wave 3", "You held the eye for 3 waves.", "Deepest descent: wave 12",
          title + "  \u00b7  your mark: wave 5", "Rift Shards earned: 300 \u00b7 Cleared when this run ends",
          "Next descent starts fresh with 300 Rift Shards."}},
        {"no mark under this tide yet, and no new mark at wave 0",
         0,
         12,
         false,
         0,
         0,
         0,
         Tide{0, true},
         {"THE MAELSTROM CLOSES", "Wave 0", "The eye swallowed you before the first wave broke.",
          "Deepest descent: wave 12", title + "  \u00b7  no mark carved yet",
          "Rift Shards earned: 0 \u00b7 Cleared when this run ends",
          "Next descent starts fresh with 300 Rift Shards."}},
    };
    for (const Case& c : cases) {
        RiftResults& shown = card();
        // Cases without a tide skip this call, so their expected rows also prove that no tide row
        // turns up unasked.
        if (c.tide) shown.set_tide(title, c.tide->mark, c.tide->new_mark, engine::Color::hex(0xa080ff));
        shown.show_result(c.waves, c.best, c.new_best, c.shards, RiftResults::STARTING_SHARDS, c.boons, c.legacy);
        step();
        EXPECT_EQ(shown.texts(), c.rows) << c.what;
        EXPECT_EQ(shown.row("NewBest") != nullptr, c.new_best && c.waves > 0) << c.what;
        // A new mark keeps the tide's full colour and a standing one is darkened by 0.15. The last
        // case has `new_mark` set at wave 0, so it falls through to the darkened row.
        if (c.tide && c.tide->new_mark && c.waves > 0) {
            EXPECT_EQ(shown.row("NewTidemark")->theme_color("font_color"), engine::Color::hex(0xa080ff)) << c.what;
        } else if (c.tide) {
            EXPECT_EQ(shown.row("TideMark")->theme_color("font_color"), engine::Color::hex(0xa080ff).darkened(0.15))
                << c.what;
        }
        ASSERT_NE(shown.descend_button(), nullptr);
        EXPECT_EQ(shown.descend_button()->text(), "Descend Again");
        EXPECT_EQ(shown.return_button()->text(), "Return to Camp");
        // The focus must be on this button as soon as the card is shown, so that a player without
        // a mouse can go straight on.
        EXPECT_EQ(focused(), "DescendAgain") << c.what;
        // The card is removed before the next case adds its own, so two cards never compete for
        // the focus that is checked.
        shown.queue_free();
        step();
    }
}

TEST_F(RiftResultsTest, ReturnToCampLeavesTheBattleAndBackDoesNothing) {
    RiftResults& shown = card();
    shown.show_result(2, 2, true, 80, RiftResults::STARTING_SHARDS);
    step();
    shown.request_back();
    step();
    EXPECT_EQ(screen_name(), "Battle") << "the card has no close of its own";
    click(*shown.return_button());  // the battle and its card go with the frame that changes
    // Only the screen's name is read from here on, since `shown` no longer refers to a living
    // card.
    EXPECT_EQ(screen_name(), "home_base");
}

TEST_F(RefusingRiftResultsTest, ARefusedReturnLeavesBothButtonsUsableAndSaysWhy) {
    RiftResults& shown = card();
    shown.show_result(5, 9, false, 400, RiftResults::STARTING_SHARDS);
    step();
    // Capturing starts after the card is up, so the message found below comes from the click.
    engine::log::Capture log;
    click(*shown.return_button());
    step();
    EXPECT_EQ(screen_name(), "Battle");
    // A button left disabled after the refusal would trap the player on the card, so both must
    // work again.
    EXPECT_FALSE(shown.descend_button()->disabled());
    EXPECT_FALSE(shown.return_button()->disabled());
    EXPECT_TRUE(log.contains("Unable to leave the rift: "));
}

}  // namespace
