// The camp map's zones alive in a real window: each zone in view runs its ambience (and only
// the zones near the view do), and two frames a moment apart differ where the fires, fog and
// streams move. The frames are kept in <build>/shots/ambience_zone_<n>.png for the docs.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/texture.h"
#include "engine/ui/scroll_container.h"
#include "game/camp/ambience_director.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class AmbienceWindowTest : public test_support::GameWindowTest {};

// How many sampled pixels differ between two pictures of one size.
int changed(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; y += 9)
        for (int x = 0; x < a.width; x += 9) {
            const std::uint8_t* p = a.pixel(x, y);
            const std::uint8_t* q = b.pixel(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    return n;
}

TEST_F(AmbienceWindowTest, EveryZoneInViewIsAliveAndOnlyTheZonesNearItRun) {
    for (int stage = 1; stage <= 49; ++stage) services().levels().complete_level(stage, 3);
    ASSERT_TRUE(services().screens().change_to_screen(HomeBase::NAME).accepted());
    frames(3);
    auto* map = dynamic_cast<HomeBase*>(screen());
    ASSERT_NE(map, nullptr);
    auto* director = map->find<AmbienceDirector>(AmbienceDirector::NAME, false);
    ASSERT_NE(director, nullptr);
    ASSERT_EQ(director->zones().size(), 10u);
    const std::filesystem::path shots = std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots";
    for (int zone = 1; zone <= 10; ++zone) {
        SCOPED_TRACE(zone);
        services().tutorials().dismiss_active("got_it");
        map->map_scroller()->set_scroll({1920.0 * (zone - 1), 0});
        frames(45);
        const auto& zones = director->zones();
        EXPECT_TRUE(zones[static_cast<std::size_t>(zone - 1)].active);
        for (int other = 1; other <= 10; ++other) {
            if (std::abs(other - zone) > 1) {
                EXPECT_FALSE(zones[static_cast<std::size_t>(other - 1)].active) << other;
            }
        }
        const auto first = shots / ("ambience_zone_" + std::to_string(zone) + ".png");
        ASSERT_TRUE(screenshot(first));
        const engine::Image before = window_->screenshot();
        frames(20);
        ASSERT_TRUE(screenshot(shots / "ambience_later.png"));
        EXPECT_GT(changed(before, window_->screenshot()), 20) << "the zone moves";
    }
}

}  // namespace
