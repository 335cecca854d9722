// The boon offer in a window (run under xvfb-run): a descent under the first tide, a herald's
// relic owed, wave 4 called with Space and its creatures slain; the offer opens over the paused
// battle, a card is bought with the mouse, R rerolls the other two and Enter continues the
// descent. A later offer with a cursed card and the relic is kept as a picture
// (GLOAMRIDE_BOON_OFFER_SCREENSHOT_OUT, docs/rift_boon_offer.png).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/basic_enemy.h"
#include "game/data/balance_rift.h"
#include "game/data/rift_boon_data.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_boon_picker.h"
#include "game/maelstrom/rift_screen.h"
#include "game/services/screen_switcher.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class RiftBoonPickerWindowTest : public test_support::GameWindowTest {};

std::vector<std::string> ids(const RiftBoonPicker& picker) {
    std::vector<std::string> out;
    for (const Boon& boon : picker.offer()) out.push_back(boon.id);
    return out;
}

TEST_F(RiftBoonPickerWindowTest, TheOfferAfterWaveFourIsBoughtWithTheMouseRerolledWithRAndLeftWithEnter) {
    services().tides().set_forced(1);
    // The descent's first-time tips (the purse, a dropped cache) would take the focus the offer
    // gives its first card; they have their own window test.
    services().tutorials().seen[std::string(TutorialManager::ALL)] = true;
    ASSERT_TRUE(services().screens().change_to_scene(RIFT_SCENE).accepted());
    RiftScreen* level = wait_for_screen<RiftScreen>();
    ASSERT_NE(level, nullptr);
    frames(2);
    // Three waves held, a herald slain: wave 4 ends on an offer that carries the tide's relic.
    level->battle().edit_state().wave_index = 3;
    level->rift().waves_survived = 3;
    level->rift().relic_due = true;
    // A purse that buys any card, whatever the wave paid: a Buy the purse cannot pay for is greyed
    // and gives the focus up.
    level->battle().add_gold(100000);
    key(SDLK_SPACE);
    frames(2);
    ASSERT_TRUE(level->battle().state().wave_in_progress);
    for (int i = 0; i < 60 * 120 && !level->boon_picker(); ++i) {
        for (engine::Node2D* enemy : level->battle().enemies()) static_cast<BasicEnemy*>(enemy)->take_damage(1e12);
        frames(1);
    }
    RiftBoonPicker* picker = level->boon_picker();
    ASSERT_NE(picker, nullptr) << "wave 4 cleared opens the offer";
    EXPECT_TRUE(tree.paused());
    EXPECT_EQ(picker->wave(), 4);
    ASSERT_EQ(picker->offer().size(), 4u);
    EXPECT_EQ(picker->relic_index(), 3);
    frames(25);  // faded in
    ASSERT_NE(picker->buy_button(0), nullptr);
    EXPECT_TRUE(picker->buy_button(0)->has_focus()) << "the first card's Buy takes the focus";

    // Enough for the second card.
    const RunModifiers* mods = level->battle().run_mods();
    const int price = rift_boon_data::price(picker->offer()[1], 4, mods);
    level->battle().spend_gold(level->battle().gold());
    level->battle().add_gold(price);
    frames(1);
    EXPECT_EQ(picker->purse_label()->text(), fmt::format("Rift Shards:  {}", level->battle().gold()));
    const std::string bought = picker->offer()[1].id;
    click(centre_of(*picker->buy_button(1)));
    frames(3);
    ASSERT_TRUE(picker->taken(1));
    EXPECT_TRUE(level->battle().run_mods()->has_boon(bought));
    EXPECT_EQ(picker->buy_button(1)->text(), "TAKEN");
    EXPECT_TRUE(picker->buy_button(0)->has_focus()) << "the focus moves to the first unbought card";

    // Whatever the card paid out, the purse now holds just the reroll.
    level->battle().spend_gold(level->battle().gold());
    level->battle().add_gold(balance::rift_reroll_price(4, 0));
    frames(1);
    const std::vector<std::string> before = ids(*picker);
    key(SDLK_r);
    frames(3);
    EXPECT_EQ(picker->rerolls(), 1);
    EXPECT_EQ(picker->offer()[1].id, bought);
    EXPECT_EQ(picker->offer()[3].id, before[3]) << "the relic stays";
    EXPECT_NE(ids(*picker), before);
    EXPECT_EQ(level->battle().gold(), 0);
    EXPECT_TRUE(picker->buy_button(0)->disabled());

    key(SDLK_RETURN);
    frames(3);
    EXPECT_EQ(level->boon_picker(), nullptr) << "Enter continues the descent";
    EXPECT_FALSE(tree.paused());
    EXPECT_FALSE(level->rift().boon_offer_due);
    EXPECT_FALSE(level->rift().relic_due) << "closing clears the owed relic";

    // The picture: an offer whose draw holds a cursed card, with the relic owed again.
    std::uint64_t seed = 1;
    for (; seed < 5000; ++seed) {
        engine::Random rng(seed);
        const auto cards = rift_boon_data::roll(mods, 4, rng);
        if (cards.size() == 3 && std::any_of(cards.begin(), cards.end(), [](const Boon* b) { return b->cursed; }))
            break;
    }
    level->rift().rift_rng.set_seed(seed);
    level->rift().relic_due = true;
    level->battle().add_gold(1200);
    level->offer_boons();
    frames(30);
    picker = level->boon_picker();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->offer().size(), 4u);
    EXPECT_TRUE(std::any_of(picker->offer().begin(), picker->offer().end(), [](const Boon& b) { return b.cursed; }));
    move_pointer(centre_of(*picker->buy_button(0)));
    frames(3);
    const char* keep = std::getenv("GLOAMRIDE_BOON_OFFER_SCREENSHOT_OUT");
    ASSERT_TRUE(screenshot(keep ? std::filesystem::path(keep)
                                : std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "rift_boon_offer.png"));
    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(level->boon_picker(), nullptr);
}

}  // namespace
