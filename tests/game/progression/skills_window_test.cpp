// The skills screen in a real window (run under xvfb-run), worked by real input from the camp
// map: the dock's points badge, a talent trained by click and refunded, Rallying Cry trained
// into the first sheath, and Esc back to the camp. With GLOAMRIDE_SKILLS_SCREENSHOTS_OUT set to
// a folder the two pictures are kept there (docs/skills_tree.png and docs/skills_loadout.png
// are made this way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "game/camp/camp_count_badge.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/skills_screen.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/skill_manager.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class SkillsWindowTest : public test_support::GameWindowTest {
protected:
    std::filesystem::path shot(const char* name) {
        std::filesystem::path dir = std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots";
        if (const char* kept = std::getenv("GLOAMRIDE_SKILLS_SCREENSHOTS_OUT")) dir = kept;
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    engine::Button& in_grid(SkillsScreen& screen, const std::string& name) {
        auto* found = dynamic_cast<engine::Button*>(screen.grid().find_node(name));
        if (!found) throw std::runtime_error("no " + name);
        return *found;
    }
    // Any tip card that came up goes, as the player's "Got it" would send it.
    void dismiss_tips() {
        for (int i = 0; i < 3; ++i) {
            services().tutorials().dismiss_active("got_it");
            frames(2);
        }
    }
};

TEST_F(SkillsWindowTest, FromTheCampATalentIsTrainedAndRefundedAndRallyingCryTakesTheFirstSheath) {
    for (int stage = 1; stage <= 6; ++stage) services().levels().set_stars(stage, 3);
    ASSERT_TRUE(services().screens().change_to_screen(HomeBase::NAME).accepted());
    auto* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr);
    dismiss_tips();
    frames(20);

    // The dock's badge: the spendable points in a red pill at the button's top-right corner.
    auto* skills_button = map->get_node_as<engine::Control>("CampNavigation/MenuButtons/SkillsButton");
    auto* badge = map->get_node_as<CampCountBadge>("CampNavigation/SkillPointBadge");
    ASSERT_NE(skills_button, nullptr);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->is_visible_in_tree());
    EXPECT_EQ(badge->count(), 18);
    EXPECT_EQ(badge->size(), CampCountBadge::SIZE);
    const engine::Rect2 target = skills_button->global_rect();
    EXPECT_NEAR(badge->global_position().x, target.position.x + target.size.x - 40 - 4, 0.5);
    EXPECT_NEAR(badge->global_position().y, target.position.y + 4, 0.5);

    move_pointer(centre_of(*skills_button));
    frames(2);
    click(centre_of(*skills_button));
    auto* screen = wait_for_screen<SkillsScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(services().screens().return_of(SkillsScreen::NAME), HomeBase::NAME);
    frames(5);
    dismiss_tips();
    SkillManager& skills = services().skills();

    // A tier-1 talent trained by click, then the tree refunded.
    engine::Button& fangs = in_grid(*screen, "Upgrade_sharpened_fangs");
    move_pointer(centre_of(fangs));
    frames(2);
    click(centre_of(fangs));
    frames(3);
    EXPECT_EQ(skills.get_rank("sharpened_fangs"), 1);
    EXPECT_EQ(screen->points_label().text(), SkillsScreen::points_text(17));
    EXPECT_FALSE(screen->reset_button().disabled());
    click(centre_of(screen->reset_button()));
    frames(3);
    EXPECT_EQ(skills.get_rank("sharpened_fangs"), 0);
    EXPECT_TRUE(screen->reset_button().disabled());

    // A tree part way grown, for the picture: clicks down the first two tiers.
    for (const char* id : {"sharpened_fangs", "sharpened_fangs", "sharpened_fangs", "quick_paws", "quick_paws",
                           "keen_eyes", "keen_eyes", "stone_knuckles", "stone_knuckles", "heavy_arm"}) {
        click(centre_of(in_grid(*screen, std::string("Upgrade_") + id)));
        frames(2);
    }
    EXPECT_EQ(skills.tower_points("basic_tower"), 10);
    move_pointer(centre_of(in_grid(*screen, "Upgrade_troop_strength")));
    frames(30);
    ASSERT_TRUE(screenshot(shot("skills_tree.png")));

    // The abilities: Rallying Cry trained seats itself in the first sheath.
    click(centre_of(*screen->tab("player")));
    frames(4);
    dismiss_tips();
    EXPECT_EQ(screen->selected_tower(), "player");
    click(centre_of(in_grid(*screen, "Upgrade_rallying_cry")));
    frames(3);
    EXPECT_EQ(skills.get_rank("rallying_cry"), 1);
    ASSERT_EQ(skills.equipped_abilities, std::vector<std::string>{"rallying_cry"});
    EXPECT_EQ(in_grid(*screen, "Sheath_1").tooltip_text(), "Rallying Cry — press to take it off the belt");
    EXPECT_FALSE(in_grid(*screen, "Sheath_1").disabled());
    for (const char* id : {"vine_snare", "marked_prey", "rallying_cry"}) {
        click(centre_of(in_grid(*screen, std::string("Upgrade_") + id)));
        frames(3);
    }
    move_pointer(centre_of(in_grid(*screen, "Equip_vine_snare")));
    frames(30);
    ASSERT_TRUE(screenshot(shot("skills_loadout.png")));

    key(SDLK_ESCAPE);
    EXPECT_NE(wait_for_screen<HomeBase>(), nullptr) << "Esc goes back to the camp";
}

}  // namespace
