// The boon ledger in a window (run under xvfb-run): a descent twelve waves deep under the first
// tide with a long list of boons, a cursed one, the tide's relic and two mutations. B opens the
// ledger in a break, the wheel scrolls the held boons, Esc closes it and the battle runs on.
// Set GLOAMRIDE_RIFT_LEDGER_SCREENSHOT_OUT to keep the picture (docs/rift_boon_ledger.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "game/data/rift_boon_data.h"
#include "game/data/run_modifiers.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_boon_ledger.h"
#include "game/maelstrom/rift_screen.h"
#include "game/services/screen_switcher.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class RiftBoonLedgerWindowTest : public test_support::GameWindowTest {
protected:
    void wheel(engine::Vec2 at, int notches) {
        move_pointer(at);
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = notches;
        ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ev.wheel.mouseX = static_cast<Sint32>(at.x);
        ev.wheel.mouseY = static_cast<Sint32>(at.y);
        SDL_PushEvent(&ev);
        frames(1);
    }
};

TEST_F(RiftBoonLedgerWindowTest, BOpensItInABreakTheWheelScrollsAndEscLetsTheBattleRunOn) {
    services().tides().set_forced(1);
    // The descent's first-time tips would take the pointer and the focus; they have their own test.
    services().tutorials().seen[std::string(TutorialManager::ALL)] = true;
    ASSERT_TRUE(services().screens().change_to_scene(RIFT_SCENE).accepted());
    RiftScreen* level = wait_for_screen<RiftScreen>();
    ASSERT_NE(level, nullptr);
    frames(2);
    level->battle().edit_state().wave_index = 12;
    RunModifiers& mods = *level->battle().run_mods();
    const auto take = [&](std::string_view id, int times) {
        for (int i = 0; i < times; ++i) mods.apply_boon(rift_boon_data::by_id(id).record());
    };
    take("keen_arrows", 3);
    take("sharpened_steel", 2);
    take("titan_rounds", 1);
    take("hollow_points", 1);
    take("bitter_frost", 1);
    take("blood_pact", 1);
    take("relic_ember_crown", 1);
    level->set_mutations_by_id({"eye_regen", "vanguard"});
    frames(200);  // the banner has gone by

    ASSERT_FALSE(level->battle().state().wave_in_progress);
    key(SDLK_b);
    frames(30);  // faded in
    RiftBoonLedger* card = level->boon_ledger();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(tree.paused());
    EXPECT_EQ(gui->focus_owner(), card->close_button());
    EXPECT_EQ(card->close_button()->text(), "Back to the Battle  (B / Esc)");

    const char* keep = std::getenv("GLOAMRIDE_RIFT_LEDGER_SCREENSHOT_OUT");
    ASSERT_TRUE(screenshot(keep ? std::filesystem::path(keep)
                                : std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "rift_boon_ledger.png"));

    engine::ScrollContainer& held = *card->held_scroll();
    ASSERT_GT(held.max_scroll().y, 0.0) << "the list is longer than its column";
    wheel(centre_of(held), -3);
    frames(2);
    EXPECT_GT(held.scroll().y, 0.0) << "the wheel scrolls the held boons";
    EXPECT_TRUE(tree.paused());

    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(level->boon_ledger(), nullptr);
    EXPECT_FALSE(tree.paused());
    key(SDLK_SPACE);
    frames(30);
    EXPECT_TRUE(level->battle().state().wave_in_progress) << "the battle runs on";
    EXPECT_EQ(level->battle().state().wave_index, 13);
}

}  // namespace
