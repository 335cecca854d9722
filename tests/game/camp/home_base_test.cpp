// The camp map headless: what each stage shows for the profile's progress, the first scroll
// and the remembered one, the clear marks' order, the ways out (dock, medallion, banner,
// keys, back), the dock toggle, opening a stage's battle and the map's mends.
#include "game/camp/home_base.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "game/camp/camp_count_badge.h"
#include "game/camp/camp_fixture.h"
#include "game/camp/camp_map_layout.h"
#include "game/camp/camp_stage_button.h"
#include "game/camp/next_stage_arrow.h"
#include "game/camp/stage_clear_mark.h"
#include "game/camp/stage_star_meter.h"
#include "game/camp/zone_navigation.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/more_levels_sign.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/music_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"

using namespace game;
using test_support::CampServices;
using test_support::CampTest;

namespace {

// Suites named after the map; the set-up is the camp's.
class HomeBaseTest : public CampTest {};

// The panel is dereferenced unchecked, so zone must run from 1 to camp_layout::ZONES. The Rift's
// panel has a name of its own and is not reached this way.
engine::Control& panel_of(HomeBase& map, int zone) {
    return *map.zone_row()->find<engine::Control>("Zone" + std::to_string(zone), false);
}

// Clicks need global coordinates, while a stage button's own position is relative to its panel.
// Reading it at the moment of the click also takes in the current scroll.
engine::Vec2 centre_of(const engine::Control& c) { return c.global_position() + c.size() * 0.5; }

// Each case gets its own directory and services, so the progress of one cannot show up on the next
// one's map.
TEST(HomeBaseStatesTest, EachStageShowsTheProfilesProgress) {
    // The field highest is the furthest unlocked stage, so the cleared ones lie below it; 51 means
    // that all fifty are won. The entry stars[i] belongs to stage i + 1, and stages past the end
    // of the list have none.
    struct Case {
        const char* what;
        int highest;
        std::vector<int> stars;
    } cases[] = {
        {"a new profile", 1, {}},
        {"zone 1 won", 6, {3, 2, 1, 3, 0}},
        {"midway, a best above three", 13, {3, 3, 3, 3, 3, 2, 2, 2, 1, 1, 1, 7}},
        {"the campaign complete", 51, std::vector<int>(50, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir temp;
        CampServices camp(temp.path());
        LevelManager& levels = camp.levels();
        // Progress is written straight into the manager instead of being played through, which
        // allows mixtures such as a cleared stage with no stars or a stored best of 7.
        levels.highest_unlocked_level = c.highest;
        for (std::size_t i = 0; i < c.stars.size(); ++i) levels.set_stars(static_cast<int>(i) + 1, c.stars[i]);
        HomeBase& map = camp.open_map();
        // Fifty marks have 49 gaps between them, so the last one starts at 0.3 + 0.12 * 49 = 6.18
        // s. The further 1.5 s leaves room for its stamp and for the meter that follows 0.45 s
        // later.
        camp.advance(0.3 + 0.12 * 49 + 1.5);  // every mark has stamped and every meter popped

        for (int stage = 1; stage <= LevelManager::FINAL_LEVEL; ++stage) {
            SCOPED_TRACE(stage);
            engine::Button* button = map.stage_button(stage);
            ASSERT_NE(button, nullptr);
            // With highest at 6, stage 6 is open but not yet won: its button can be pressed, yet
            // it has no mark or meter.
            EXPECT_EQ(button->disabled(), stage > c.highest) << "locked stages cannot be pressed";
            // The button, its meter and its mark are siblings in the zone's panel, which is why
            // both are looked up from the button's parent.
            engine::Node* panel = button->parent();
            auto* mark = panel->find<StageClearMark>("StageClearMark" + std::to_string(stage), false);
            auto* meter = panel->find<StageStarMeter>("StageStarMeter" + std::to_string(stage), false);
            EXPECT_EQ(mark != nullptr, stage < c.highest) << "only cleared stages carry a mark";
            ASSERT_EQ(meter != nullptr, stage < c.highest);
            if (meter) {
                // Stage numbers start at 1 and the list at 0. In the second case stage 5 is
                // cleared with 0 stars, and it must still have a meter, an empty one.
                const int best =
                    stage <= static_cast<int>(c.stars.size()) ? c.stars[static_cast<std::size_t>(stage - 1)] : 0;
                // A stored best above three is shown as three: stage 12 holds 7 in the third case
                // and its meter shows 3.
                EXPECT_EQ(meter->stars_earned(), std::min(best, 3));
                EXPECT_EQ(meter->index_in_parent(), button->index_in_parent() + 1) << "button, meter, mark";
                EXPECT_EQ(mark->index_in_parent(), button->index_in_parent() + 2);
                // An exact 1.0 is possible because time was advanced past the end of the last
                // stamp; a shorter wait would catch late marks half way.
                EXPECT_EQ(mark->reveal(), 1.0);
            }
        }
        // A zone appears once its first stage, 5 * (zone - 1) + 1, is unlocked. With highest at
        // 13, zone 3 starts at 11 and shows, while zone 4 starts at 16 and stays hidden.
        for (int zone = 1; zone <= camp_layout::ZONES; ++zone)
            EXPECT_EQ(panel_of(map, zone).visible(), 5 * (zone - 1) + 1 <= c.highest) << "zone " << zone;

        auto* rift = map.zone_row()->find<engine::Control>("RiftZone", false);
        ASSERT_NE(rift, nullptr);
        // The Rift's panel must be the last child of the row, so that it lies beyond zone 10 on
        // the map.
        EXPECT_EQ(rift->index_in_parent(), static_cast<int>(map.zone_row()->child_count()) - 1);
        EXPECT_EQ(rift->visible(), c.highest > 50);
        // Every zone's panel is searched, not just the expected one, so a second arrow left in
        // another panel would be noticed.
        const int arrows = [&] {
            int n = 0;
            for (int zone = 1; zone <= camp_layout::ZONES; ++zone)
                n += panel_of(map, zone).find<NextStageArrow>("NextStageArrow", false) ? 1 : 0;
            return n;
        }();
        if (c.highest <= 50) {
            EXPECT_EQ(arrows, 1);
            engine::Button* next = map.stage_button(c.highest);
            auto* arrow = next->parent()->find<NextStageArrow>("NextStageArrow", false);
            ASSERT_NE(arrow, nullptr) << "the arrow stands in the next stage's panel";
            // The arrow and the button share a parent, so their positions can be compared
            // directly: the arrow sits 48 - 32 = 16 to the right of the button's corner and 84 + 8
            // = 92 above it.
            EXPECT_DOUBLE_EQ(arrow->position().x, next->position().x + 48 - 32);
            EXPECT_DOUBLE_EQ(arrow->position().y, next->position().y - 84 - 8);
            EXPECT_EQ(arrow->z_index(), 10);
            // The arrow and the closing sign exclude each other: while a stage is left to win
            // there is no sign, and afterwards there is no arrow.
            EXPECT_EQ(map.find_node("CampaignComplete", false), nullptr);
        } else {
            EXPECT_EQ(arrows, 0) << "no arrow once the campaign is complete";
            auto* sign = map.find<MoreLevelsSign>("CampaignComplete/MoreLevelsSign");
            ASSERT_NE(sign, nullptr);
            EXPECT_EQ(sign->caption, "MORE LEVELS COMING!\nThe Maelstrom churns to the east  \u2192");
        }
        // The view starts on the next stage's zone (stage 50's once complete).
        const int zone = std::min(c.highest, 50) / 5 + ((std::min(c.highest, 50) % 5) ? 1 : 0);
        // The zone is highest / 5 rounded up, capped at stage 50: 6 gives 1 + 1 = 2, 13 gives 2 +
        // 1 = 3, and 51 counts as 50 and gives 10 with no remainder. The scroll offset must equal
        // that panel's left edge.
        EXPECT_DOUBLE_EQ(map.map_scroller()->scroll().x, panel_of(map, zone).position().x);
    }
}

// Mark n starts at 0.3 + 0.12 * (n - 1) seconds and its meter 0.45 s after that. The test steps
// the clock to either side of those moments and checks what has begun and what has not.
TEST_F(HomeBaseTest, MarksStampAcrossTheMapInStageOrder) {
    // Stage 4 is the next one to play, so stages 1 to 3 carry marks.
    progress(4);
    HomeBase& map = camp->open_map();
    auto mark = [&](int stage) {
        return map.stage_button(stage)->parent()->find<StageClearMark>("StageClearMark" + std::to_string(stage), false);
    };
    auto meter = [&](int stage) {
        return map.stage_button(stage)->parent()->find<StageStarMeter>("StageStarMeter" + std::to_string(stage), false);
    };
    // open_map ran one frame since the map entered; the delays count from there.
    camp->seconds(0.25);
    EXPECT_EQ(mark(1)->reveal(), 0.0) << "the first mark waits 0.3 s";
    camp->seconds(0.05);
    EXPECT_GT(mark(1)->reveal(), 0.0);
    EXPECT_EQ(mark(2)->reveal(), 0.0) << "the next one 0.12 s later";
    // The clock is now at 0.42 s, where mark 2 starts; mark 3 is due at 0.54 s.
    camp->seconds(0.12);
    EXPECT_GT(mark(2)->reveal(), 0.0);
    EXPECT_EQ(mark(3)->reveal(), 0.0);
    EXPECT_EQ(meter(1)->pop(0), 0.0) << "a meter pops 0.45 s after its mark began";
    // This brings the clock to 0.25 + 0.05 + 0.12 + 0.35 = 0.77 s, between the first meter at 0.75
    // s and the second at 0.87 s.
    camp->seconds(0.35);
    EXPECT_GT(meter(1)->pop(0), 0.0);
    EXPECT_EQ(meter(2)->pop(0), 0.0);
}

// Three visits share one set of services, so what carries over from map to map is what the
// LevelManager remembers.
TEST_F(HomeBaseTest, TheViewStartsAtTheNextZoneThenReturnsWhereItWasLeft) {
    progress(6, {3, 3, 3, 3, 3});
    HomeBase& first = camp->open_map();
    engine::ScrollContainer& view = *first.map_scroller();
    // Zone 1 fills one panel's width, so zone 2 begins exactly that far along.
    EXPECT_DOUBLE_EQ(view.scroll().x, camp_layout::PANEL_WIDTH) << "stage 6 lies in zone 2";
    // The value only has to differ from every place the map would choose for itself here, so that
    // finding it again proves it was remembered.
    view.set_scroll({700, 0});
    // Leaving the map stores its scroll in the LevelManager. The map is then replaced, so first
    // and view are not used after this.
    first.on_skills_pressed();
    camp->frames(1);
    EXPECT_EQ(camp->current(), "skills");
    EXPECT_DOUBLE_EQ(camp->levels().campaign_scroll_position, 700);

    HomeBase& again = camp->open_map();
    camp->frames(1);
    EXPECT_DOUBLE_EQ(again.map_scroller()->scroll().x, 700) << "a remembered scroll wins over the next zone";

    // Choosing the profile again reads the progress afresh: back to the next stage's zone.
    again.back_to_title();
    camp->frames(1);
    // Loading the progress discards the remembered scroll. Without this call the next map would be
    // expected to open at the place left behind, as the second one did.
    camp->levels().load_game();
    HomeBase& after_choice = camp->open_map();
    camp->frames(1);
    EXPECT_DOUBLE_EQ(after_choice.map_scroller()->scroll().x, camp_layout::PANEL_WIDTH);
}

// The exits are pressed with real clicks, so a button that is covered or misplaced fails here as
// well as one that is wired wrongly.
TEST_F(HomeBaseTest, EveryWayOutLeadsToItsScreenWithTheRightReturnPath) {
    struct Case {
        const char* press;  // a path from the map
        const char* screen;
        bool sets_return_path;
    } cases[] = {
        {"CampNavigation/MenuButtons/ShopButton", "shop", true},
        {"CampNavigation/MenuButtons/SkillsButton", "skills", true},
        {"CampNavigation/MenuButtons/EncyclopediaButton", "encyclopedia", true},
        {"CampNavigation/MenuButtons/SettingsButton", "settings", true},
        {"CampNavigation/MenuButtons/AchievementsButton", "achievements", true},
        {"CampNavigation/MenuButtons/RankingsButton", "leaderboards", true},
        {"CampNavigation/MenuButtons/BackButton", "main_menu", false},
        {"HudLayer/CampfireButton", "campfire", true},
        {"HudLayer/Currencies/DiamondPurse", "shop", true},
    };
    // Tips are switched off, since one standing over the map would take the clicks.
    camp->services().tutorials().force_enabled = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // The flag outlives a visit, so it is cleared before each row; a value left by one press
        // must not count for the next.
        camp->services().shop().open_on_diamond_tab = false;
        // Each press leaves the map, so every row needs a fresh one, and its button is looked up
        // there.
        HomeBase& map = camp->open_map();
        camp->frames(1);
        auto* button = map.get_node_as<engine::Control>(c.press);
        ASSERT_NE(button, nullptr);
        camp->click(centre_of(*button));
        camp->frames(1);
        EXPECT_EQ(camp->current(), c.screen);
        // The way back is kept per screen. Going to the main menu records none from here, so the
        // expected answer for that row is the main menu itself.
        EXPECT_EQ(camp->services().screens().return_of(c.screen), c.sets_return_path ? "home_base" : "main_menu");
        // Two rows lead to the shop, and this flag is what tells them apart: the dock's button
        // opens it plainly, the diamond purse on its diamonds.
        EXPECT_EQ(camp->services().shop().open_on_diamond_tab, std::string(c.press).ends_with("DiamondPurse"))
            << "only the banner asks for the diamond tab";
    }
}

TEST_F(HomeBaseTest, KeysAndTheBackRequestCloseATipFirstThenLeave) {
    // A new profile's visit shows its first tip two frames in.
    HomeBase& map = camp->open_map();
    camp->frames(2);
    // The checks below are about a tip being up, so the test stops if it did not appear.
    ASSERT_EQ(camp->services().tutorials().active_id(), "camp_march");
    camp->key(SDLK_ESCAPE);
    EXPECT_EQ(camp->services().tutorials().active_id(), "");
    EXPECT_EQ(camp->current(), "home_base") << "Esc closed only the tip";
    // With the tip gone the map receives keys again; the same key folds the dock and brings it
    // back.
    camp->key('m');
    EXPECT_FALSE(map.dock_shown());
    camp->key('m');
    EXPECT_TRUE(map.dock_shown());
    // No tip is left to close, so the same key now leaves the map.
    camp->key(SDLK_ESCAPE);
    camp->frames(1);
    EXPECT_EQ(camp->current(), "main_menu");

    // The system back request: the same two steps.
    camp->services().tutorials().seen.erase("camp_march");
    // The tip closed earlier counts as seen. Its entry had to be erased before this visit, or no
    // tip would show and the first back request would leave at once.
    camp->open_map();
    camp->frames(2);
    ASSERT_TRUE(camp->services().tutorials().busy());
    camp->back_request();
    EXPECT_FALSE(camp->services().tutorials().busy());
    EXPECT_EQ(camp->current(), "home_base");
    camp->back_request();
    camp->frames(1);
    EXPECT_EQ(camp->current(), "main_menu");

    HomeBase& again = camp->open_map();
    // The keyboard guide lists the map's own shortcuts, in the words it always had.
    auto* hotkeys = again.find<DesktopHotkeys>("DesktopHotkeys", false);
    ASSERT_NE(hotkeys, nullptr);
    // The whole guide is compared word for word, so adding or changing a shortcut on the map means
    // changing this text too.
    EXPECT_EQ(hotkeys->help_panel()->find<engine::Label>("Keys")->text(),
              "H   This guide\n1   Shop\n2   Skills\n3   Encyclopedia\n4   Settings\n5   Achievements\n"
              "6   Back to main menu\nM   Show / hide bottom menu\n"
              "Esc   Close a tip first; otherwise back to main menu");
    camp->key('1');
    camp->frames(1);
    EXPECT_EQ(camp->current(), "shop") << "1 to 6 open the dock's screens";
}

TEST_F(HomeBaseTest, FoldingTheDockHidesItsBadgesAndSwapsTheToggle) {
    progress(2, {3});  // three stars to spend
    camp->services().tutorials().force_enabled = false;
    HomeBase& map = camp->open_map();
    camp->frames(2);
    auto* badge = map.find<CampCountBadge>("CampNavigation/SkillPointBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->visible());
    // The badge is compared with the skill manager's own figure, so the test does not fix how many
    // points the stars are worth.
    EXPECT_EQ(badge->count(), camp->services().skills().available_points());
    auto* toggle = map.get_node_as<engine::Button>("CampNavigation/MenuToggleButton");
    ASSERT_NE(toggle, nullptr);
    // The tooltip says what a press will do next, so it changes with the state of the dock.
    EXPECT_EQ(toggle->tooltip_text(), "Fold the dock away");
    camp->click(centre_of(*toggle));
    camp->frames(1);
    EXPECT_FALSE(map.menu_buttons()->visible());
    EXPECT_FALSE(badge->visible()) << "the badges go with the dock";
    EXPECT_EQ(toggle->tooltip_text(), "Bring the dock back");
    // The toggle is a sibling of the dock's buttons, not one of them, so it can still be clicked
    // while they are hidden.
    camp->click(centre_of(*toggle));
    camp->frames(1);
    EXPECT_TRUE(map.menu_buttons()->visible());
    EXPECT_TRUE(badge->visible());
}

// With highest at 3, stage 3 can be played and stage 4 cannot.
TEST_F(HomeBaseTest, AnOpenStageOpensItsBattleAndALockedOneNothing) {
    progress(3, {2, 1});
    camp->services().tutorials().force_enabled = false;
    HomeBase& map = camp->open_map();
    camp->frames(1);
    // The locked stage is tried first, because the open one replaces the map and leaves nothing to
    // click.
    camp->click(centre_of(*map.stage_button(4)));
    camp->frames(1);
    EXPECT_EQ(camp->current(), "home_base") << "stage 4 is locked";
    camp->click(centre_of(*map.stage_button(3)));
    camp->frames(1);
    // The battle is a double that keeps the stage number it was opened with, so the test can tell
    // which stage was chosen without running a fight.
    auto* battle = dynamic_cast<test_support::BattleDouble*>(camp->tree.current_scene());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->level_number, 3);
    EXPECT_EQ(camp->services().screens().current_name(), "") << "a battle by path is no named screen with a way back";
}

// The services are set up without a battle scene, so the press on an open stage reaches a switch
// that fails. The map must stay in place and keep working.
TEST(HomeBaseMendsTest, AStageThatCannotOpenLeavesTheMapAndSaysWhichOnce) {
    test_support::TempDir temp;
    CampServices camp(temp.path(), false, test_support::Battles::None);
    HomeBase& map = camp.open_map();
    camp.frames(1);
    engine::log::Capture log;
    camp.click(centre_of(*map.stage_button(1)));
    camp.frames(2);
    EXPECT_EQ(camp.current(), "home_base");
    // The count is taken two frames after the press, so a failure reported again on each frame
    // would show up as more than one.
    EXPECT_EQ(log.count("home_base: stage 1 could not be opened"), 1u);
    // The map still answers.
    camp.key('m');
    EXPECT_FALSE(map.dock_shown());
}

// The first half checks the parsing of names by itself, the second what the map does with a button
// whose name is out of range.
TEST(HomeBaseMendsTest, OnlyStagesOneToFiftyAreReadFromButtonNames) {
    // The cases fall into three groups: numbers from 1 to 50 are returned; numbers outside that
    // range, including one too long for an int, give nothing and a warning; names without a plain
    // number after the prefix give nothing silently. "StageButton-3" counts as a number,
    // "StageButton+7" does not.
    struct Case {
        const char* name;
        std::optional<int> stage;
        bool warns;
    } cases[] = {
        {"StageButton1", 1, false},
        {"StageButton50", 50, false},
        {"StageButton0", std::nullopt, true},
        {"StageButton51", std::nullopt, true},
        {"StageButton-3", std::nullopt, true},
        {"StageButton99999999999999999999999", std::nullopt, true},
        {"StageButton", std::nullopt, false},
        {"StageButtonX", std::nullopt, false},
        {"StageButton7a", std::nullopt, false},
        {"StageButton+7", std::nullopt, false},
        {"Stage7", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each name keeps the counts from adding up across cases.
        engine::log::Capture log;
        EXPECT_EQ(HomeBase::stage_number_of(c.name), c.stage);
        EXPECT_EQ(log.warning_count(), c.warns ? 1u : 0u);
    }

    // On the map such a button is left as the scene made it and never opens anything.
    test_support::TempDir temp;
    CampServices camp(temp.path(), false);
    // The map is built by hand and not yet shown, so the extra button is in place before the map
    // goes through its stage buttons.
    auto screen = std::make_unique<HomeBase>(camp.services().screens().context());
    auto& stray =
        screen->find<engine::Control>("SCROLLER/ZoneRow/Zone1")->add_child<engine::Button>("0", "StageButton0");
    // The group is what marks a control as a stage button, so the stray is met in the same pass as
    // the real ones.
    stray.add_to_group(std::string(CampStageButton::GROUP));
    stray.set_rect({900, 220, 96, 96});
    // It starts disabled on purpose. Stage 0 lies below the highest unlocked stage, so a map that
    // treated it as a stage would enable it, and the check below would see that.
    stray.set_disabled(true);
    // The capture has to start before the map enters, as the warning is raised while it sets
    // itself up.
    engine::log::Capture log;
    // Ownership of the map moves to the screens here; stray stays usable because the node itself
    // is not copied or rebuilt.
    ASSERT_TRUE(camp.services().screens().change_to_node(std::move(screen)).accepted());
    camp.frames(2);
    EXPECT_TRUE(stray.disabled()) << "left as it was";
    EXPECT_GE(log.count("stage button 'StageButton0' names stage 0"), 1u);
    // A disabled button would ignore the click in any case. Enabling it first shows that no action
    // was attached to it.
    stray.set_disabled(false);
    camp.click(centre_of(stray));
    camp.frames(1);
    EXPECT_EQ(camp.current(), "home_base");
}

// The map should lose what depends on the zones and keep the dock, the keys and the ways out.
TEST(HomeBaseMendsTest, WithoutAZoneRowTheRestStillWorks) {
    test_support::TempDir temp;
    CampServices camp(temp.path(), false);
    auto screen = std::make_unique<HomeBase>(camp.services().screens().context());
    auto* view = screen->find<engine::Control>("SCROLLER", false);
    // Removing the row hands its ownership back, and this pointer keeps it alive until the test
    // ends. It is taken out before the map enters, so the map sets itself up without it.
    std::unique_ptr<engine::Node> row = view->remove_child(*view->find_node("ZoneRow", false));
    engine::log::Capture log;
    ASSERT_TRUE(camp.services().screens().change_to_node(std::move(screen)).accepted());
    camp.frames(2);
    EXPECT_TRUE(log.contains("home_base: no zone row under SCROLLER; zone visibility not limited."));
    HomeBase& map = camp.map();
    // Zone navigation and the music that follows the view both need the zones' panels, so neither
    // is active here.
    EXPECT_EQ(map.zone_navigation(), nullptr);
    EXPECT_FALSE(map.music_follows_map());
    map.on_menu_toggle_pressed();
    EXPECT_FALSE(map.dock_shown());
    // The folded button still has a position to aim at, but a click there must not act or bring
    // the dock back.
    camp.click(centre_of(*map.get_node_as<engine::Control>("CampNavigation/MenuButtons/ShopButton")));
    EXPECT_FALSE(map.dock_shown()) << "a folded dock takes no press";
    // The handler is called directly, since the dock that holds the button is folded; it shows
    // that leaving works without the zone row.
    map.on_shop_pressed();
    camp.frames(1);
    EXPECT_EQ(camp.current(), "shop");
}

// One map is scrolled back and forth, and the sign and the music are checked each time against the
// zone under the view's centre.
TEST_F(HomeBaseTest, TheFinishedCampaignsSignAndMusicFollowTheView) {
    progress(51);
    camp->services().tutorials().force_enabled = false;
    HomeBase& map = camp->open_map();
    camp->frames(2);
    engine::ScrollContainer& view = *map.map_scroller();
    auto* sign = map.find<MoreLevelsSign>("CampaignComplete/MoreLevelsSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->visible()) << "zone 10 lies under the view's centre";
    EXPECT_EQ(map.zone_under_view_centre(), 10);
    EXPECT_EQ(camp->services().music().current_zone(), 10);

    // Scrolling to a panel's left edge puts the centre of the view inside that panel.
    view.set_scroll({panel_of(map, 9).position().x, 0});
    camp->frames(1);
    EXPECT_FALSE(sign->visible());
    EXPECT_EQ(camp->services().music().current_zone(), 9);
    // The far end of the scroll range shows the Rift's panel, which counts as zone 11. The music
    // is capped at 10, so it goes from zone 9's back to zone 10's.
    view.set_scroll({view.max_scroll().x, 0});
    camp->frames(1);
    EXPECT_FALSE(sign->visible()) << "the Maelstrom's panel is not zone 10";
    EXPECT_EQ(map.zone_under_view_centre(), 11);
    EXPECT_EQ(camp->services().music().current_zone(), 10) << "the Maelstrom keeps zone 10's music";

    view.set_scroll({panel_of(map, 10).position().x, 0});
    camp->frames(1);
    // Being hidden by scrolling is not the same as being closed: the sign returns with zone 10,
    // and it has to be visible before its close button can be clicked.
    ASSERT_TRUE(sign->visible());
    camp->click(centre_of(*sign->close_button()));
    camp->frames(1);
    EXPECT_TRUE(sign->dismissed());
    EXPECT_FALSE(sign->visible());
    // Leaving zone 10 and returning is what brought the sign back before, so the same trip is made
    // again to show that closing it lasts.
    view.set_scroll({panel_of(map, 9).position().x, 0});
    camp->frames(1);
    view.set_scroll({panel_of(map, 10).position().x, 0});
    camp->frames(1);
    EXPECT_FALSE(sign->visible()) << "closed for the rest of the visit";
}

}  // namespace
