// The chronicle in a real window, driven by the pointer and the keyboard as a player would:
// opened from the camp map's dock, a chapter picked, a search typed, an entry's page opened,
// a look stepped, the Stage changed by key, and Esc back to the map; and over a paused battle
// from the pause menu's Bestiary, back to the pause menu. The pictures of the tower, bestiary
// and guide pages are written to the test folder's shots/, or to GLOAMRIDE_CHRONICLE_PICTURES_DIR
// when it is set (docs/ for the pictures in docs/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/range.h"
#include "engine/ui/rich_text.h"
#include "game/battle_ui/battle_menu.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/progression/chronicle_plate.h"
#include "game/progression/chronicle_screen.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

// Plays the chronicle through clicks, keys and typed text, and reads the screen's own accessors to
// see what each one did. The helpers open the camp map, clear its tips and click through to the
// chronicle, returning null when a step fails, so each test asserts the pointer before using it.
// Input is followed by stepped frames where a change needs time to show, and longer waits come
// before pictures so that fades and page turns are over.
class ChronicleWindowTest : public test_support::GameWindowTest {
protected:
    // Only the path is built here. A folder named by the environment is used directly, without the
    // shots subfolder.
    std::filesystem::path picture(const std::string& name) {
        if (const char* dir = std::getenv("GLOAMRIDE_CHRONICLE_PICTURES_DIR")) return std::filesystem::path(dir) / name;
        return std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / name;
    }
    // Tips are cleared in a loop because closing one may bring up another; the loop ends when
    // there is none left to dismiss. A tip left open could take the clicks meant for the map.
    HomeBase* open_map() {
        if (!services().screens().open(HomeBase::NAME).accepted()) return nullptr;
        HomeBase* map = wait_for_screen<HomeBase>();
        frames(30);
        while (services().tutorials().dismiss_active("got_it")) frames(2);
        return map;
    }
    // Tips that the chronicle itself raises are left standing, so that a test can look at them
    // first; callers clear them before clicking on.
    ChronicleScreen* open_from_map() {
        HomeBase* map = open_map();
        if (!map) return nullptr;
        auto* dock = map->get_node_as<engine::Control>("CampNavigation/MenuButtons/EncyclopediaButton");
        if (!dock) return nullptr;
        click(centre_of(*dock));
        ChronicleScreen* chronicle = wait_for_screen<ChronicleScreen>();
        frames(30);
        return chronicle;
    }
    std::vector<std::string> names(const ChronicleScreen& c) {
        std::vector<std::string> out;
        for (const auto* e : c.filtered()) out.push_back(e->name);
        return out;
    }
};

TEST_F(ChronicleWindowTest, APlayerLooksUpTheImpsFromTheCampAndGoesBack) {
    services().levels().complete_level(1, 3);
    // Set before the chronicle opens, so that its introductory tip is raised for this test.
    services().tutorials().force_enabled = true;
    ChronicleScreen* c = open_from_map();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(services().screens().return_of(ChronicleScreen::NAME), HomeBase::NAME);
    EXPECT_EQ(c->title().text(), "Basic Tower");
    // Has to be read before the loop below dismisses the tip.
    EXPECT_EQ(services().tutorials().active_id(), "chronicle_intro") << "the tip points at FIELDCRAFT";
    ASSERT_TRUE(screenshot(picture("chronicle_intro_tip.png")));
    while (services().tutorials().dismiss_active("got_it")) frames(2);

    click(centre_of(c->tab(1)));
    frames(2);
    EXPECT_EQ(c->category(), "Bestiary");
    EXPECT_TRUE(c->tab(1).is_pressed());
    EXPECT_EQ(c->title().text(), "Goblin Scout");

    // The click gives the search box the keyboard focus; without it the typed letters would go
    // elsewhere.
    click(centre_of(c->search()));
    type("imp");
    frames(2);
    EXPECT_EQ(names(*c), (std::vector<std::string>{"Ice Imp", "Ember Imp"}));
    // An assert, not an expect, because the next click indexes the second line.
    ASSERT_EQ(c->lines().size(), 2u);

    click(centre_of(*c->lines()[1]));
    frames(30);
    EXPECT_EQ(c->title().text(), "Ember Imp");
    // The page number follows the filtered list: Ember Imp is second of the two matches, so NEXT
    // is disabled although the chapter goes on.
    EXPECT_EQ(c->page_number().text(), "BESTIARY  ·  2 / 2");
    EXPECT_TRUE(c->next().disabled());
    EXPECT_NE(c->page().text().find("[b]"), std::string::npos) << "the creature's page, in mark-up";

    click(centre_of(c->next_plate()));
    frames(2);
    // Variant 1 is the second look, hence 2/6 on the label.
    EXPECT_EQ(c->portrait_variant(), 1);
    EXPECT_TRUE(c->picker_label().text().ends_with(" · 2/6")) << c->picker_label().text();

    const std::string before = c->page().text();
    // Clicking the middle of the box must focus it without changing its value, so two presses of
    // Up take the stage from 1 to 3.
    click(centre_of(c->stage()));
    key(SDLK_UP);
    key(SDLK_UP);
    frames(2);
    EXPECT_EQ(c->stage().value(), 3);
    ASSERT_TRUE(c->stage_info().has_value());
    EXPECT_EQ(c->stage_info()->stage, 3);

    // Moves the pointer off the stage box and waits, so that no hover effect or running animation
    // gets into the picture.
    move_pointer({960, 1070});
    frames(40);
    ASSERT_TRUE(screenshot(picture("chronicle_bestiary.png")));

    key(SDLK_ESCAPE);
    EXPECT_NE(wait_for_screen<HomeBase>(), nullptr) << "Esc goes back to the camp map";
}

TEST_F(ChronicleWindowTest, TheCannonAtTierThreeAndAFieldcraftPage) {
    ChronicleScreen* c = open_from_map();
    ASSERT_NE(c, nullptr);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    ASSERT_GE(c->lines().size(), 3u);
    click(centre_of(*c->lines()[2]));
    frames(2);
    EXPECT_EQ(c->title().text(), "Cannon Tower");
    // Two steps from tier 1 lead to tier 3. Both clicks must count, though no extra frames are
    // stepped between them.
    click(centre_of(c->next_plate()));
    click(centre_of(c->next_plate()));
    frames(2);
    EXPECT_EQ(c->picker_label().text(), "Tier 3 / 5");
    EXPECT_TRUE(c->portrait().has_picture());
    EXPECT_NE(c->portrait_material(), nullptr) << "the cannon draws through the tower matte";
    move_pointer({960, 1070});
    frames(40);
    ASSERT_TRUE(screenshot(picture("chronicle_tower.png")));

    click(centre_of(c->tab(4)));
    frames(40);
    EXPECT_EQ(c->category(), "Fieldcraft");
    EXPECT_TRUE(c->portrait().seal_shown());
    // Searches the composed text for a filled-in figure, which shows that the guide's numbers were
    // put in and not left as blanks.
    EXPECT_NE(c->page().text().find("Starting lives: 10"), std::string::npos) << "the guide page has its numbers";
    ASSERT_TRUE(screenshot(picture("chronicle_guide.png")));

    click(centre_of(c->tab(5)));
    frames(40);
    EXPECT_EQ(c->title().text(), "The Maelstrom");
    EXPECT_NE(c->page().text().find("Frost tower at rank 5: no longer freezes"), std::string::npos);
    ASSERT_TRUE(screenshot(picture("chronicle_maelstrom_guide.png")));

    click(centre_of(c->tab(1)));
    frames(2);
    // Guards the index below: the Swamp Slime is the seventh line.
    ASSERT_GE(c->lines().size(), 7u);
    click(centre_of(*c->lines()[6]));
    frames(2);
    EXPECT_EQ(c->title().text(), "Swamp Slime");
    click(centre_of(c->next_plate()));
    // After one step the second look is shown and the badge must still be hidden; the next step
    // brings the third. Visibility is asked of the whole tree, so a hidden parent would count as
    // hidden too.
    EXPECT_FALSE(c->badge().is_visible_in_tree());
    click(centre_of(c->next_plate()));
    frames(30);
    EXPECT_TRUE(c->badge().is_visible_in_tree()) << "the slime's third look is the favourite";
    ASSERT_TRUE(screenshot(picture("chronicle_favourite.png")));

    // Leaves by the button, where the first test leaves by Esc; both must end at the camp.
    click(centre_of(c->back_button()));
    EXPECT_NE(wait_for_screen<HomeBase>(), nullptr);
}

TEST_F(ChronicleWindowTest, ThePauseMenusBestiaryOpensOnTheBattlesStageAndEscReturnsToIt) {
    LevelManager& levels = services().levels();
    // Marks both stage tutorials as seen before the battle starts, so that they do not stand in
    // the way of the clicks on stage 2 and its menu.
    for (int stage = 1; stage <= 2; ++stage) levels.mark_stage_tutorial_seen(stage);
    levels.complete_level(1, 3);
    HomeBase* map = open_map();
    ASSERT_NE(map, nullptr);
    click(centre_of(*map->stage_button(2)));
    StageScreen* level = wait_for_screen<StageScreen>();
    ASSERT_NE(level, nullptr);
    frames(10);
    while (services().tutorials().dismiss_active("got_it")) frames(2);

    BattleMenu& menu = *level->battle_menu();
    click(centre_of(*menu.menu_button()));
    // Gives the menu time to finish opening before its Bestiary entry is looked up and clicked.
    frames(20);
    ASSERT_TRUE(menu.is_open());
    auto* bestiary = menu.find<engine::Button>("BestiaryButton");
    ASSERT_NE(bestiary, nullptr);
    click(centre_of(*bestiary));
    frames(30);
    auto* c = level->find<ChronicleScreen>(std::string(ChronicleScreen::NAME));
    ASSERT_NE(c, nullptr) << "the chronicle stands over the battle";
    EXPECT_EQ(c->category(), "Bestiary");
    // The battle's stage was handed over: a chronicle opened from the camp starts at stage 1, this
    // one at 2.
    EXPECT_EQ(c->stage().value(), 2);
    EXPECT_EQ(c->back_button().text(), "BACK");
    EXPECT_TRUE(c->back_button().has_focus());
    EXPECT_TRUE(tree.paused());
    // The tree is paused, so the fade could only have reached 1 if the chronicle is still
    // processed during the pause.
    EXPECT_DOUBLE_EQ(c->modulate().a, 1.0) << "it runs while the battle beneath is paused";

    key(SDLK_ESCAPE);
    frames(10);
    EXPECT_EQ(screen(), level) << "still in the battle";
    // Esc must remove the chronicle from the level, not merely hide it, and must not reach through
    // to close the pause menu as well.
    EXPECT_EQ(level->find<ChronicleScreen>(std::string(ChronicleScreen::NAME)), nullptr);
    EXPECT_TRUE(menu.is_open()) << "back to the pause menu";
    // The button is looked up again, so the check does not rest on the earlier pointer if the menu
    // has rebuilt its entries. The focus returns to the entry that opened the chronicle, so a
    // keyboard player goes on from there.
    ASSERT_NE(menu.find<engine::Button>("BestiaryButton"), nullptr);
    EXPECT_TRUE(menu.find<engine::Button>("BestiaryButton")->has_focus());
}

}  // namespace
