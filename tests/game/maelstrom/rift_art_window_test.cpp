// The Maelstrom's battlefield and its first tips in a real window: the shard tip at the purse on
// arrival, closed with its button; a tower built by clicks and its card opened by a click, with the
// overcharge tip beside it; then the first wave called by its key and the field under each of the
// four tides, with the weather they bring, and with motion effects off the tide's colours without weather. Set
// GLOAMRIDE_BATTLE_PICTURES_DIR to a folder (docs/) to keep the pictures there.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game/kit/tip_callout.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_art.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/rift_tide_weather.h"
#include "game/services/find_service.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/support/battle_window.h"

using namespace game;

namespace {

class RiftArtWindowTest : public test_support::BattleWindowTest {
protected:
    // The window is drawn off screen, as a run without a display: tips and weather are asked for.
    void SetUp() override {
        test_support::BattleWindowTest::SetUp();
        services().tutorials().force_enabled = true;
        RiftTideWeather::force_wanted = true;
    }
    void TearDown() override {
        RiftTideWeather::force_wanted = false;
        test_support::BattleWindowTest::TearDown();
    }
    TipCallout* callout() {
        engine::SceneTree* shown = services().tutorials().tree();
        return shown ? shown->root().find_first<TipCallout>() : nullptr;
    }
    // The showing tip closed by a click on its button.
    void click_got_it() {
        TipCallout* card = callout();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->got_it_button(), nullptr);
        click(centre_of(*card->got_it_button()));
        frames(30);
    }
};

TEST_F(RiftArtWindowTest, TheFieldUnderEachTideAndTheFirstTipsShownAndClosedByHand) {
    ASSERT_TRUE(services().screens().change_to_scene(RIFT_SCENE).accepted());
    RiftScreen* descent = wait_for_screen<RiftScreen>();
    ASSERT_NE(descent, nullptr);
    frames(20);
    TutorialManager& tips = services().tutorials();
    EXPECT_EQ(tips.active_id(), "rift_shards") << "the purse's tip greets the first descent";
    click_got_it();
    EXPECT_FALSE(tips.busy());
    EXPECT_TRUE(tips.has_seen("rift_shards"));

    const std::vector<std::size_t> top_down = plots_top_down(*descent);
    // The plot lights while the pointer is over it and while it is the selected plot.
    auto* pad = dynamic_cast<RiftPlot*>(&plot(*descent, top_down[2]));
    ASSERT_NE(pad, nullptr);
    move_pointer(on_screen(*pad));
    frames(2);
    EXPECT_TRUE(pad->hovered);
    click(on_screen(*pad));
    frames(10);
    EXPECT_TRUE(pad->selected()) << "the clicked plot is the driver's selected plot";
    key(SDLK_ESCAPE);
    frames(10);
    EXPECT_FALSE(pad->selected());
    build(*descent, top_down[2], 0);
    frames(20);
    ASSERT_EQ(descent->battle().tower_plots().size(), 1u);
    click(on_screen(*descent->battle().tower_plots().front().first));
    frames(30);
    ASSERT_NE(descent->tower_stats_panel(), nullptr);
    ASSERT_TRUE(descent->tower_stats_panel()->is_visible_in_tree()) << "a click on the tower opens its card";
    EXPECT_EQ(tips.active_id(), "rift_overcharge");
    keep("maelstrom_overcharge_tip.png", "GLOAMRIDE_BATTLE_PICTURES_DIR");
    click_got_it();
    EXPECT_FALSE(tips.busy());
    key(SDLK_ESCAPE);
    frames(10);
    for (std::size_t i = 5; i < top_down.size() && descent->battle().tower_plots().size() < 4; i += 3)
        build(*descent, top_down[i], static_cast<int>(i) % 4);
    // The first wave called by its key, and the field kept while it walks both arms.
    key(SDLK_SPACE);
    frames(60 * 6);
    ASSERT_TRUE(descent->battle().state().wave_in_progress);

    struct Shot {
        int tide;
        const char* picture;
    } shots[] = {{1, "maelstrom_tide_ash.png"},
                 {2, "maelstrom_tide_hoarfrost.png"},
                 {3, "maelstrom_tide_drowned.png"},
                 {4, "maelstrom_tide_starless.png"}};
    move_pointer({1900, 560});
    for (const Shot& shot : shots) {
        descent->rift().set_tide(descent->battle(), shot.tide);
        auto* weather = descent->find<RiftTideWeather>(RiftTideWeather::NAME, false);
        ASSERT_NE(weather, nullptr) << "tide " << shot.tide << " brings its weather";
        frames(60);
        // The starless tide is kept in the moment a bolt strikes.
        if (shot.tide == 4) {
            const int struck = weather->bolts().front().strikes;
            for (int i = 0; i < 60 * 12 && weather->bolts().front().strikes == struck; ++i) frames(1);
            EXPECT_GT(weather->bolts().front().strikes, struck) << "a bolt strikes within its window";
        }
        keep(shot.picture, "GLOAMRIDE_BATTLE_PICTURES_DIR");
    }

    auto* settings = find_service<SettingsManager>(tips);
    ASSERT_NE(settings, nullptr);
    settings->motion_effects_enabled = false;
    descent->rift().set_tide(descent->battle(), 2);
    frames(2);
    EXPECT_EQ(descent->find_node(RiftTideWeather::NAME, false), nullptr) << "motion off: no weather";
    auto* background = dynamic_cast<engine::Sprite*>(descent->find_node("Background", false));
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->material()->has_own("void_color")) << "the tide's colours still apply";
    settings->motion_effects_enabled = true;
}

}  // namespace
