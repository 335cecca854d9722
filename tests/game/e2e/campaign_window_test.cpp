// The campaign as a new player meets it, in a real window with SDL input: the language,
// the opening intro (skipped), the title, a new profile, the arrival, the camp map, stage 1
// with its briefing and its first-battle tips followed as they teach (no life lost in the
// first wave), won with the mouse and the keyboard, the victory
// card back to the map, and stage 2 opened from there. Nothing on the way is a stand-in. A
// picture of each step is kept in <build>/shots/campaign/.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game/battle/stage_dialogue.h"
#include "game/battle_ui/battle_tips.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/level_victory.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/camp/home_base.h"
#include "game/front/cave_intro.h"
#include "game/front/defender_transition.h"
#include "game/front/front_screens.h"
#include "game/front/language_welcome.h"
#include "game/front/profile_card.h"
#include "game/front/profile_select.h"
#include "game/front/title_screen.h"
#include "game/kit/stand_in_screen.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"

using namespace game;
using engine::Vec2;

namespace {

class CampaignWindowTest : public test_support::GameWindowTest {
protected:
    template <class T>
    T* wait_for(int max_frames = 600) {
        for (int i = 0; i < max_frames; ++i) {
            if (auto* screen = dynamic_cast<T*>(tree.current_scene())) return screen;
            frames(1);
        }
        return dynamic_cast<T*>(tree.current_scene());
    }
    // Keeps a picture of the step in <build>/shots/campaign/ (the docs' contact sheet).
    void shot(const char* name) {
        EXPECT_TRUE(screenshot(std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "campaign" / name));
    }
    void no_stand_in() {
        EXPECT_EQ(dynamic_cast<StandInScreen*>(tree.current_scene()), nullptr)
            << tree.current_scene()->name() << " is a stand-in";
    }
    // Builds the first option on every open plot the purse affords, as a player taps them.
    void build_where_affordable(StageScreen& level) {
        for (const BattlePlot& p : level.plots()) {
            if (level.battle().gold() < level.battle().tower_options().front().cost) return;
            if (!p.open || !p.plot) continue;
            click(dynamic_cast<engine::Node2D*>(p.plot)->global_position());
            if (level.tower_menu()->visible()) key(SDLK_1);
        }
    }
};

TEST_F(CampaignWindowTest, ANewPlayerWinsStageOneAndOpensStageTwo) {
    services().tutorials().force_enabled = true;
    ASSERT_TRUE(open_first_screen(services().screens()));
    frames(3);

    auto* welcome = wait_for<LanguageWelcome>();
    ASSERT_NE(welcome, nullptr) << "the first start asks for a language";
    shot("01_language.png");
    click(centre_of(*welcome->language_button("en")));
    click(centre_of(*welcome->continue_button()));

    auto* title = wait_for<TitleScreen>();
    ASSERT_NE(title, nullptr);
    engine::NodeRef<CaveIntro> intro(title->find<CaveIntro>(CaveIntro::NAME, false));
    ASSERT_TRUE(intro) << "the cave intro plays on the first start";
    frames(60);
    shot("02_intro.png");
    click(centre_of(*intro->skip_button()));
    frames(2);
    EXPECT_FALSE(intro);
    frames(30);
    shot("03_title.png");
    click(centre_of(*title->play_button()));

    auto* select = wait_for<ProfileSelect>();
    ASSERT_NE(select, nullptr);
    frames(30);  // the difficulty tip has popped in
    shot("04_profiles.png");
    click(centre_of(select->card(1).play_button()));
    ASSERT_NE(wait_for<DefenderTransition>(), nullptr);
    frames(30);
    shot("05_arrival.png");
    click({960, 540});  // a tap hurries the arrival

    auto* map = wait_for<HomeBase>(900);
    ASSERT_NE(map, nullptr) << "the arrival leads to the camp map";
    frames(30);
    shot("06_camp.png");
    services().tutorials().dismiss_active("got_it");
    frames(2);
    ASSERT_FALSE(map->stage_button(1)->disabled());
    click(centre_of(*map->stage_button(1)));

    auto* level = wait_for<StageScreen>();
    ASSERT_NE(level, nullptr) << "the marker opened stage 1";
    no_stand_in();
    frames(10);
    shot("07_briefing.png");
    // The briefing: Enter finishes each page's typing and turns it.
    for (int i = 0; i < 40 && level->find_first<StageDialogue>(); ++i) key(SDLK_RETURN);
    frames(10);
    EXPECT_EQ(level->find_first<StageDialogue>(), nullptr) << "the briefing was read to its end";
    EXPECT_TRUE(services().levels().has_seen_stage_tutorial(1));

    // The walkthrough, followed as a new player does: each tip read for some seconds (longer in
    // all than the first countdown, which waits for the teaching), then done with the mouse.
    auto* tips = dynamic_cast<BattleTips*>(level->find<engine::Node>("BattleTips", false));
    ASSERT_NE(tips, nullptr);
    const auto read = [&](const std::string& id) {
        for (int i = 0; i < 120 && services().tutorials().active_id() != id; ++i) frames(1);
        EXPECT_EQ(services().tutorials().active_id(), id);
        frames(300);
    };
    read("fb_plot");
    click(tips->nearest_plot()->global_position());
    ASSERT_TRUE(level->tower_menu()->visible()) << "the tapped plot opened the build ring";
    read("fb_buy");
    click(centre_of(*level->tower_menu()->card(0)));
    ASSERT_EQ(level->battle().tower_plots().size(), 1u) << "the Basic Tower's card built it";
    read("fb_inspect");
    click(level->battle().tower_plots().front().first->global_position() + Vec2{0, -20});
    read("fb_card");
    auto* card_tip = level->find<TipCallout>("TipCallout");
    ASSERT_NE(card_tip, nullptr);
    click(centre_of(*card_tip->find<engine::Button>("GotIt")));
    read("fb_start");
    EXPECT_EQ(level->battle().state().wave_index, 0) << "the first wave waited for the teaching";
    build_where_affordable(*level);
    EXPECT_GE(level->battle().tower_plots().size(), 3u);
    click(centre_of(*level->start_wave_button()));
    EXPECT_EQ(level->battle().state().wave_index, 1);
    key(SDLK_f);  // the fight at double speed
    frames(240);
    shot("08_battle.png");

    const int starting_lives = level->battle().state().starting_lives;
    std::optional<int> lives_after_wave_1;
    for (int frame = 0; frame < 60 * 60 * 8 && !level->level_over(); ++frame) {
        frames(1);
        const BattleState& state = level->battle().state();
        if (!lives_after_wave_1 && (state.wave_index >= 2 || !state.wave_in_progress)) lives_after_wave_1 = state.lives;
        if (frame % 120 != 0) continue;
        if (!services().tutorials().active_id().empty()) key(SDLK_ESCAPE);
        build_where_affordable(*level);
        if (!level->battle().state().wave_in_progress && level->start_wave_ready()) key(SDLK_SPACE);
    }
    ASSERT_TRUE(lives_after_wave_1.has_value());
    EXPECT_EQ(*lives_after_wave_1, starting_lives) << "a life was lost in the first wave";
    ASSERT_TRUE(level->level_over());
    frames(40);
    auto* victory = dynamic_cast<LevelVictory*>(level->find<engine::Node>("VictoryScreen", false));
    ASSERT_NE(victory, nullptr) << "stage 1 was won";
    shot("09_victory.png");
    EXPECT_TRUE(services().levels().is_level_completed(1));
    if (!services().tutorials().active_id().empty()) services().tutorials().dismiss_active("got_it");
    frames(2);
    click(centre_of(*victory->continue_button()));

    map = wait_for<HomeBase>();
    ASSERT_NE(map, nullptr) << "the victory card leads back to the map";
    frames(30);
    services().tutorials().dismiss_active("got_it");
    frames(2);
    ASSERT_FALSE(map->stage_button(2)->disabled()) << "stage 2 is open";
    shot("10_camp_after.png");
    click(centre_of(*map->stage_button(2)));
    level = wait_for<StageScreen>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level_number(), 2);
}

}  // namespace
