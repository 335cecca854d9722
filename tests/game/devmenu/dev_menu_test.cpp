// The developer menu without a window: who can reach it, how it opens and closes, what its
// cheats do to a running battle, how it follows the battle from screen to screen, its
// stage list, the shop edit that undoes itself, the state report and the world overlay.
#include "game/devmenu/dev_menu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/io/background_writer.h"
#include "engine/render/recording_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle_ui/player_abilities.h"
#include "game/data/rift_boon_data.h"
#include "game/data/run_modifiers.h"
#include "game/devmenu/dev_battle.h"
#include "game/devmenu/dev_menu_probe.h"
#include "game/devmenu/dev_overlay.h"
#include "game/devmenu/dev_page_level.h"
#include "game/devmenu/dev_page_nav.h"
#include "game/devmenu/dev_page_rift.h"
#include "game/devmenu/dev_report.h"
#include "game/maelstrom/rift_run_save.h"
#include "game/services/find_service.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"
#include "game/stage/stage_fixture.h"
#include "support/temp_dir.h"

using namespace game;
using dev_menu_probe::debug;
using dev_menu_probe::release;

namespace {

// The run's services on a temporary folder, the input stages, and the menu installed as the
// game installs it; a probe behind the menu records the keys the menu let through.
class DevMenuRunTest : public testing::Test {
protected:
    // Call it once, first in a test. The services come before the menu because the menu takes its
    // screen context from them, and the probe is added last. In a build without the feature
    // install_dev_menu gives null, so menu may be null afterwards and tests that need it assert it
    // first.
    void start(const engine::BuildFeatures& features) {
        services_ = std::make_unique<Services>(tree, engine::UserDir(user.path()), Platform{os_, content_});
        add_input_stages(tree, {1920, 1080});
        tree.set_current_scene(std::make_unique<engine::Node>("Boot"));
        menu = install_dev_menu(tree, services_->screen_context(), features, &content_);
        auto& probe = tree.root().add_child<engine::Node>("Probe");
        // Returning false leaves the event unconsumed, so the probe only listens. It notes presses
        // and not releases, so one key() call adds at most one entry; an echoed press counts as a
        // press and is noted too.
        find_service<engine::InputRouter>(tree.root())->add_early_handler(probe, 0, [this](engine::InputEvent& ev) {
            if (const auto* key = ev.as<engine::KeyEvent>(); key && key->pressed) heard.push_back(key->keycode);
            return false;
        });
        tree.step(1.0 / 60.0);
    }
    // The order matters: the services write their files while they still exist, then the current
    // screen is swapped for an empty node and a step is run, and only then are the services
    // destroyed. A battle screen left in place would outlive the services it was opened with. The
    // null check covers a test that never called start.
    void TearDown() override {
        if (services_) services_->save_on_exit();
        tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
        tree.step(0.0);
        services_.reset();
    }
    // Press and release go into the queue together and one frame handles both. Only the press
    // carries the echo flag, so key(code, true) imitates one repeat of a held key.
    void key(SDL_Keycode code, bool echo = false) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true, engine::KeyModifiers{}, echo));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
        tree.step(1.0 / 60.0);
    }
    // A touch press and release at a point, then dt of real time.
    void touch(engine::Vec2 at, double dt = 0.1) {
        // Both events use finger 0 at the same point. The dt passed to the step is what spaces
        // successive touches, so a test of the corner gesture picks its timing here: the default
        // puts five touches well inside 1.6 s.
        tree.push_input(std::make_unique<engine::TouchEvent>(0, true, at));
        tree.push_input(std::make_unique<engine::TouchEvent>(0, false, at));
        tree.step(dt);
    }
    // The name is relative to the root of the temporary folder. A file that does not exist reads
    // as an empty string, so a missing save shows up as a failed search in the caller and not as
    // an exception.
    std::string user_file(const std::string& name) const {
        std::ifstream in(user.path() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Members are destroyed in reverse order, so the folder, os_ and content_ must stay declared
    // above services_, which is built from all three. The tree also stands above services_, whose
    // constructor takes it.
    test_support::TempDir user;
    engine::SystemOsServices os_{engine::CommandLine{}};
    engine::Content content_;
    engine::SceneTree tree;
    std::unique_ptr<Services> services_;
    // Not owned: the node belongs to the tree, and this stays null when the build has no menu.
    DevMenu* menu = nullptr;
    std::vector<std::int32_t> heard;
    // The battles the menu hooked, in turn (null: none).
    std::vector<StageScreen*> hooks;
};

// Either flag is enough on a PC build: release(true) sets only devmenu, debug() sets only
// debug_build, and release(false) has neither and is refused.
TEST(DevMenuGateTest, OnlyDebugBuildsAndBuildsWithTheFeatureHaveTheMenu) {
    EXPECT_FALSE(DevMenu::available(release(false)));
    EXPECT_TRUE(DevMenu::available(release(true)));
    EXPECT_TRUE(DevMenu::available(debug()));

    // Made anyway, without the feature it builds nothing and answers nothing.
    engine::SceneTree tree;
    // An empty ScreenContext and null content are enough here, because a menu that is not enabled
    // builds no children that would need them.
    auto& menu = tree.root().add_child<DevMenu>(ScreenContext{}, release(false), nullptr);
    EXPECT_FALSE(menu.enabled());
    EXPECT_TRUE(menu.children().empty()) << "no layer, no panel, no statistics";
    menu.toggle();
    EXPECT_FALSE(menu.panel_visible());
    EXPECT_EQ(menu.panel(), nullptr);
}

TEST_F(DevMenuRunTest, AReleaseBuildWithoutTheFeatureStartsNoMenuAndItsKeysReachTheGame) {
    start(release(false));
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(tree.root().find_node(DevMenuPanel::NAME, false), nullptr);
    EXPECT_EQ(dev_menu(tree.root()), nullptr);
    key(SDLK_F1);
    key(SDLK_BACKQUOTE);
    // This is the gesture that opens the panel in a build with the menu: five touches in the
    // corner, 0.1 s apart. Here it must leave the tree without a panel.
    for (int i = 0; i < 5; ++i) touch({10, 10});
    EXPECT_EQ(heard, (std::vector<std::int32_t>{SDLK_F1, SDLK_BACKQUOTE})) << "nobody took them";
    EXPECT_EQ(tree.root().find_node(DevMenuPanel::NAME, false), nullptr);
}

// The heard list is the second half of each check: a key the menu acts on never reaches the probe,
// while a key it ignores does. Esc therefore changes sides with the panel, heard while it is
// closed and taken while it is open.
TEST_F(DevMenuRunTest, TheToggleKeysOpenAndCloseEscClosesOnlyAnOpenPanelAndOpeningTaintsTheRecords) {
    start(release(true));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name(), "DevMenu");
    EXPECT_EQ(dev_menu(tree.root()), menu) << "the back router and the hotkeys find it by name";
    ASSERT_NE(menu->panel(), nullptr);
    EXPECT_FALSE(menu->panel_visible());

    key(SDLK_ESCAPE);
    EXPECT_EQ(heard, (std::vector<std::int32_t>{SDLK_ESCAPE})) << "closed, Esc is the game's";
    EXPECT_FALSE(menu->panel_visible());

    key(SDLK_F1);
    EXPECT_TRUE(menu->panel_visible());
    EXPECT_EQ(menu->shown_page(), "Nav");
    ASSERT_NE(menu->kit().readout_of("scene"), nullptr);
    EXPECT_EQ(menu->kit().readout_of("scene")->text(), "Current scene: Boot");
    key(SDLK_ESCAPE);
    EXPECT_FALSE(menu->panel_visible());
    key(SDLK_BACKQUOTE);
    EXPECT_TRUE(menu->panel_visible());
    // The echoed press must not toggle, or holding the key would flicker the panel. The menu does
    // not consume it either, which is why SDLK_BACKQUOTE appears once in the final list although
    // the first, real press of that key was taken.
    key(SDLK_BACKQUOTE, true);
    EXPECT_TRUE(menu->panel_visible()) << "a held key's repeats do nothing";
    key(SDLK_F1);
    EXPECT_FALSE(menu->panel_visible());
    EXPECT_EQ(heard, (std::vector<std::int32_t>{SDLK_ESCAPE, SDLK_BACKQUOTE}))
        << "the menu took every other key; the repeat went by";

    // The leaderboard file is read straight from disk below, so the services have to write it out
    // first. Opening the panel was enough to mark it; no cheat was used in this test.
    services_->save_on_exit();
    const std::string book = user_file("leaderboards_v1.json");
    EXPECT_NE(book.find("\"tainted\""), std::string::npos) << book;
    EXPECT_NE(book.find("developer console"), std::string::npos) << book;
}

TEST_F(DevMenuRunTest, FiveCornerTouchesWithinTheWindowToggleThePanel) {
    start(release(true));
    ASSERT_NE(menu, nullptr);
    // Four touches do nothing; the fifth within 1.6 s opens; the square's far corner counts.
    for (int i = 0; i < 4; ++i) touch({20, 30});
    EXPECT_FALSE(menu->panel_visible());
    // The square includes its edge: 160 on both axes still counts, while the touch at x = 161
    // further down is already outside.
    touch({160, 160});
    EXPECT_TRUE(menu->panel_visible());

    // A touch outside the square leaves the remembered ones alone.
    for (int i = 0; i < 4; ++i) touch({5, 5});
    touch({161, 40});
    touch({700, 500});
    EXPECT_TRUE(menu->panel_visible());
    // This is the fifth touch inside the square since the panel opened. The two misses took 0.2 s
    // and added nothing to the count, so four earlier touches and this one make the five that
    // close the panel.
    touch({5, 5});
    EXPECT_FALSE(menu->panel_visible()) << "the four before the misses still counted";

    // Touches too far apart drop out: the oldest go while more than 1.6 s older than the newest.
    for (int i = 0; i < 4; ++i) touch({5, 5}, 0.55);
    touch({5, 5});
    EXPECT_FALSE(menu->panel_visible()) << "the first touch was 2.2 s before the fifth";
    touch({5, 5});
    EXPECT_TRUE(menu->panel_visible());
}

// Each tab is pressed through its signal, so no pointer position or layout is involved. The panel
// has to be open first, because is_visible_in_tree is false for a page under a hidden parent. The
// inner loop checks each tab against all the others, so a page left showing beside the chosen one
// is caught.
TEST_F(DevMenuRunTest, TheTabsShowOnePageAtATimeAndTheCloseButtonCloses) {
    start(debug());
    ASSERT_NE(menu, nullptr);
    menu->toggle();
    for (std::string_view name : DevMenu::PAGES) {
        ASSERT_NE(menu->tab(name), nullptr) << name;
        menu->tab(name)->pressed.emit();
        EXPECT_EQ(menu->shown_page(), name);
        for (std::string_view other : DevMenu::PAGES) {
            EXPECT_EQ(menu->tab(other)->is_pressed(), other == name) << other;
            EXPECT_EQ(menu->page(other)->is_visible_in_tree(), other == name) << other;
        }
    }
    menu->close_button()->pressed.emit();
    EXPECT_FALSE(menu->panel_visible());
}

TEST_F(DevMenuRunTest, TheHookFollowsTheBattleFromScreenToScreenAndCopiesItsBossAndWaves) {
    start(debug());
    ASSERT_NE(menu, nullptr);
    // The Level page's boxes (built with that page); the hook fills them.
    engine::SpinBox& boss = menu->kit().spin(*menu->page("Level"), 0.1, 20.0, 0.05, 2.5, DevMenu::BOSS_HP_BOX);
    engine::SpinBox& waves = menu->kit().spin(*menu->page("Level"), 1, 999, 1, 5, DevMenu::WAVE_BOX);
    // Adding a listener reports nothing about the present state: after the first stage opens the
    // list holds one entry, not two.
    menu->add_hook_listener([this](StageScreen* level) { hooks.push_back(level); });

    ASSERT_TRUE(services_->screens().change_to_scene("scenes/levels/stage_5").accepted());
    // An accepted change does not mean the new screen already stands. The frames let the change
    // land and let the menu notice the new current scene before anything is read from it.
    for (int i = 0; i < 3; ++i) tree.step(1.0 / 60.0);
    auto* stage = dynamic_cast<StageScreen*>(tree.current_scene());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(menu->hooked_level(), stage);
    ASSERT_EQ(hooks.size(), 1u);
    EXPECT_DOUBLE_EQ(boss.value(), stage->battle().settings().boss_health_multiplier);
    ASSERT_GT(stage->battle().state().total_waves, 0);
    EXPECT_DOUBLE_EQ(waves.value(), stage->battle().state().total_waves);
    const int stage_waves = stage->battle().state().total_waves;

    ASSERT_TRUE(services_->screens().open(screen_names::HOME_BASE).accepted());
    for (int i = 0; i < 3; ++i) tree.step(1.0 / 60.0);
    EXPECT_EQ(menu->hooked_level(), nullptr);
    // Leaving a battle reports exactly one null, not one per frame. The first entry now points at
    // a screen that has been left, so entries of this list are counted or compared and never
    // dereferenced.
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_EQ(hooks.back(), nullptr);

    ASSERT_TRUE(services_->screens().change_to_scene("scenes/levels/stage_12").accepted());
    for (int i = 0; i < 3; ++i) tree.step(1.0 / 60.0);
    stage = dynamic_cast<StageScreen*>(tree.current_scene());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(menu->hooked_level(), stage);
    // The three reports are stage_5, null, stage_12: opening a second battle hooks afresh, and the
    // waves box takes the new stage's count in place of the old one.
    EXPECT_EQ(hooks.size(), 3u);
    EXPECT_DOUBLE_EQ(waves.value(), stage->battle().state().total_waves);
    (void)stage_waves;
}

// A successful edit comes first, to show what a save announces and reports. The failing edits
// after it must leave the wallet, the bag and the announcement count as they were, and replace the
// status text.
TEST_F(DevMenuRunTest, AShopEditThatCannotBeSavedPutsTheWalletAndSuppliesBack) {
    start(debug());
    ASSERT_NE(menu, nullptr);
    ShopManager& shop = services_->shop();
    shop.state.diamonds = 40;
    shop.state.owned = {{"freeze", 2}};
    ASSERT_TRUE(shop.save_game());
    int announced = 0;
    shop.inventory_changed.connect([&announced] { ++announced; });
    // The status line is looked up by its key, so this label has to exist before the edits for
    // their outcome to be readable through readout_of.
    menu->kit().readout(*menu->page("Economy"), "economy_status");
    menu->toggle();

    menu->stock_items(3);
    // stock_items adds to what is owned and does not set it: 2 held plus 3 gives 5. Supplies that
    // were not owned get an entry too, and the whole batch makes one announcement.
    EXPECT_EQ(shop.state.owned.at("freeze"), 5);
    EXPECT_EQ(shop.state.owned.size(), 5u) << "each of the five supplies";
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(menu->kit().readout_of("economy_status")->text(), "Inventory saved.");

    // A folder where the shop's file goes: the write fails.
    std::filesystem::remove(user.path() / "shop_data.json");
    // A directory under the file's own name makes the write fail without touching permissions,
    // which behave differently between platforms and users.
    std::filesystem::create_directory(user.path() / "shop_data.json");
    const auto before = shop.state.owned;
    menu->stock_items(0);
    EXPECT_EQ(shop.state.owned, before) << "the bag is back as it was";
    EXPECT_EQ(shop.state.diamonds, 40);
    // An edit of the wallet too: both go back to what the caller held.
    shop.state.diamonds = 999;
    shop.state.owned.clear();
    // The edit is made in place on shop.state before the call, so the caller passes the values
    // from before it: 40 diamonds and the old bag. On a failed write these arguments are what gets
    // put back, and the result is false.
    EXPECT_FALSE(menu->save_shop_edit(40, before));
    EXPECT_EQ(shop.state.diamonds, 40);
    EXPECT_EQ(shop.state.owned, before);
    EXPECT_EQ(announced, 1) << "nothing announced";
    EXPECT_EQ(menu->kit().readout_of("economy_status")->text(),
              "Failed: Could not save. Previous wallet and inventory restored.");
    // The folder has to go before TearDown, whose save_on_exit writes the services' files again.
    // It is empty, so a plain remove is enough.
    std::filesystem::remove(user.path() / "shop_data.json");
}

TEST_F(DevMenuRunTest, TheStateReportHasItsLinesInOrderAndNoSecrets) {
    start(debug());
    ASSERT_NE(menu, nullptr);
    // The state is set directly on the managers so that the JSON lines can be compared word for
    // word. The cheats line prints factors with two decimals, so 2.0 reads x2.00, and the
    // untouched speed and damage read x1.00.
    menu->god_mode = true;
    menu->enemy_hp_mult = 2.0;
    services_->levels().highest_unlocked_level = 4;
    services_->levels().level_stars = {{"1", 3}, {"2", 1}};
    services_->shop().state.owned = {{"freeze", 2}};
    const std::string report = menu->state_report();
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 13u) << report;
    EXPECT_TRUE(lines[0].starts_with("=== Tarnwick dev report ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" ===")) << lines[0];
    // The time itself changes from run to run, so only the length is compared: a stamp in the form
    // of the sample has a fixed width, and a missing or extra part would alter it.
    EXPECT_EQ(lines[0].size(), std::string("=== Tarnwick dev report 2027-01-01T01:02:03 ===").size()) << lines[0];
    EXPECT_NE(lines[1].find(" · "), std::string::npos);
    EXPECT_EQ(lines[2], "Current scene: Boot");
    EXPECT_EQ(lines[3], dev_report::NO_BATTLE);
    EXPECT_TRUE(lines[4].starts_with("FPS ")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("nodes ")) << lines[5];
    EXPECT_EQ(lines[6], "enemies 0 · towers 0 · projectiles 0 · road followers 0");
    EXPECT_TRUE(lines[7].starts_with("mem ") && lines[7].ends_with(" MB")) << lines[7];
    EXPECT_EQ(lines[8], R"(LevelManager: {"highest": 4, "stars": {"1": 3, "2": 1}})");
    EXPECT_EQ(lines[9], R"(ShopManager: {"diamonds": 0, "owned": {"freeze": 2}, "profile": 1})");
    EXPECT_TRUE(lines[10].starts_with("SkillManager: {")) << lines[10];
    EXPECT_TRUE(lines[11].starts_with(R"(AchievementManager: {"stats": {)")) << lines[11];
    EXPECT_EQ(lines[12], "Cheats: god true · gold false · hp x2.00 · speed x1.00 · dmg x1.00");
    // These are substring searches over the whole report, so a new line fails here even when one
    // of the words is only part of a longer one, as "order" is in "border".
    for (const char* secret : {"install", "order", "ticket", "token"})
        EXPECT_EQ(report.find(secret), std::string::npos) << secret;
}

TEST_F(DevMenuRunTest, NavJumpsRefuseMissingScenesAndABriefingReplaysOverItsStage) {
    start(debug());
    ASSERT_NE(menu, nullptr);
    // The refusals are checked twice: by the false result here, and by the scene still being Boot
    // after a frame in which a change let through could have shown itself.
    EXPECT_FALSE(menu->go_to_scene("scenes/levels/stage_99"));
    EXPECT_FALSE(menu->go_to_screen("no_such_screen", {}));
    dev_nav::replay_npc(*menu, 99);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(tree.current_scene()->name(), "Boot") << "nothing changed";

    LevelManager& levels = services_->levels();
    // The briefing is marked as seen first, so the replay has something to undo. Without this line
    // the later check that it counts as unseen would prove nothing.
    levels.mark_stage_tutorial_seen(6);
    menu->toggle();
    dev_nav::replay_npc(*menu, 6);
    EXPECT_FALSE(menu->panel_visible()) << "the panel makes way for the briefing";
    // Checked before any frame runs, while the stage is not yet open, so the result is the work of
    // replay_npc itself and not of the stage that plays the briefing.
    EXPECT_FALSE(levels.has_seen_stage_tutorial(6)) << "forgotten for this visit";
    for (int i = 0; i < 4; ++i) tree.step(1.0 / 60.0);
    auto* stage = dynamic_cast<StageScreen*>(tree.current_scene());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->level_number(), 6);
    EXPECT_NE(stage->stage_dialogue(), nullptr) << "Silas's briefing plays again";
}

TEST_F(DevMenuRunTest, ASupplyWithNoneOwnedIsStockedOneOfEachSavedAndThenUsed) {
    start(debug());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(services_->screens().change_to_scene("scenes/levels/stage_1").accepted());
    for (int i = 0; i < 3; ++i) tree.step(1.0 / 60.0);
    auto* stage = dynamic_cast<StageScreen*>(tree.current_scene());
    ASSERT_NE(stage, nullptr);
    ShopManager& shop = services_->shop();
    // The precondition of the case: with a heart already owned, the use could spend that one and
    // the stocking would not be seen.
    ASSERT_FALSE(shop.is_owned("emergency_health"));
    const int lives = stage->battle().state().lives;
    const std::vector<std::string_view> others = {"area_freeze", "dynamite", "nuclear_bomb", "freeze"};
    // The counts are taken beforehand and compared as differences, so the check does not depend on
    // what a fresh profile holds.
    std::vector<int> before;
    for (std::string_view other : others) before.push_back(shop.owned_count(other));

    // With none owned, one of each supply is stocked and the asked one is used at once:
    // emergency_health goes 0, 1, 0 and lives rise by 5, while the other four each end one higher.
    EXPECT_TRUE(dev_level::use_supply(*menu, *stage, "emergency_health"));
    EXPECT_EQ(stage->battle().state().lives, lives + 5) << "the hearts were used";
    EXPECT_EQ(shop.owned_count("emergency_health"), 0) << "the one stocked was spent";
    for (std::size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(shop.owned_count(others[i]), before[i] + 1) << others[i] << ": one of each was stocked";
    std::string saved;
    // The whole folder is searched by file name, so the test need not know which subfolder the
    // shop saves into.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.path()))
        if (entry.path().filename() == ShopManager::SAVE_PATH) {
            std::ifstream in(entry.path());
            saved.assign(std::istreambuf_iterator<char>(in), {});
        }
    // area_freeze was stocked but not used, so its name in the file shows that the stocking itself
    // was written.
    EXPECT_NE(saved.find("area_freeze"), std::string::npos) << "and saved";
}

// Sorting is by value, not by text, which would put stage_10 before stage_2. The caption drops the
// "stage_" prefix and the extension, and the path drops only the extension. A name without a
// number, such as stage_x, goes after the numbered ones beside rift, in caption order.
TEST(DevMenuStageListTest, StagesSortByNumberAndOtherScenesComeLast) {
    const auto entries =
        dev_nav::stage_entries({"scenes/levels/rift.json", "scenes/levels/stage_1.json", "scenes/levels/stage_10.json",
                                "scenes/levels/stage_2.json", "scenes/levels/stage_x.json"});
    std::vector<std::string> captions;
    for (const auto& e : entries) captions.push_back(e.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"1", "2", "10", "rift", "x"}));
    EXPECT_EQ(entries[1].path, "scenes/levels/stage_2");
    EXPECT_EQ(entries[3].path, "scenes/levels/rift");

    engine::Content content;
    const auto packaged = dev_nav::stage_entries(content.list_scenes(dev_nav::LEVELS_DIR));
    // Fifty numbered stages and the rift make at least 51 entries. With no gaps in the numbering,
    // index 49 holds stage 50.
    ASSERT_GE(packaged.size(), 51u);
    EXPECT_EQ(packaged.front().caption, "1");
    EXPECT_EQ(packaged[49].caption, "50");
    EXPECT_EQ(packaged.back().caption, "rift");
}

// ---- on a running battle ------------------------------------------------------------------

class DevMenuBattleTest : public testing::Test {
protected:
    // The menu is added to a tree where the stage already stands, with an empty ScreenContext, so
    // these tests cover only what works without the services. The frame run at the end is what
    // lets the menu find and hook the level; the tests rely on that hook.
    DevMenuBattleTest() : stage(1) {
        menu = &stage.tree.root().add_child<DevMenu>(ScreenContext{}, debug(), &stage.content);
        stage.run(1.0 / 60.0);
    }
    battle_test::Stage stage;
    DevMenu* menu = nullptr;
};

TEST_F(DevMenuBattleTest, SpawnFactorsActOnlyOnWhatEntersAfterThemAndOneIsSkipped) {
    ASSERT_NE(stage.level, nullptr);
    ASSERT_EQ(menu->hooked_level(), stage.level);
    stage.level->battle().spawn_enemy();
    auto before = dev_battle::enemies(stage.level);
    ASSERT_EQ(before.size(), 1u);
    // Plain numbers are copied out before the factors change, as the first enemy stays alive and
    // is compared with them afterwards.
    const double plain_health = before[0]->max_health;
    const double plain_speed = before[0]->speed;

    menu->enemy_hp_mult = 2.0;
    menu->enemy_speed_mult = 0.5;
    // No frame runs between setting the factors and reading the enemy, so they must be applied
    // during the spawn itself and not on the menu's next update.
    stage.level->battle().spawn_enemy();
    auto after = dev_battle::enemies(stage.level);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_DOUBLE_EQ(after[0]->max_health, plain_health) << "what walks already stays";
    EXPECT_DOUBLE_EQ(after[1]->max_health, plain_health * 2.0);
    EXPECT_DOUBLE_EQ(after[1]->current_health, plain_health * 2.0) << "it starts at its new maximum";
    EXPECT_DOUBLE_EQ(after[1]->speed, plain_speed * 0.5);

    menu->enemy_hp_mult = 1.0;
    menu->enemy_speed_mult = 1.0;
    menu->tower_damage_mult = 3.0;
    stage.level->battle().spawn_enemy();
    EXPECT_DOUBLE_EQ(dev_battle::enemies(stage.level)[2]->max_health, plain_health);
    game::BasicTower* tower = stage.build(0);
    ASSERT_NE(tower, nullptr);
    // The first tower keeps the tripled damage after the factor returns to 1, so the tower built
    // next serves as the plain value to compare with. As with enemies, the factor is applied once,
    // on entry.
    menu->tower_damage_mult = 1.0;
    game::BasicTower* plain = stage.build(1);
    ASSERT_NE(plain, nullptr);
    EXPECT_NEAR(tower->damage, plain->damage * 3.0, 1e-9);
}

TEST_F(DevMenuBattleTest, GodModeRefillsLivesButTheLastLifeStillEndsTheBattle) {
    Battle& battle = stage.level->battle();
    const int start = battle.state().starting_lives;
    menu->god_mode = true;
    battle.take_lives(3);
    // The loss is real until the menu's next update: lives stay 3 short here and return to the
    // starting number only after a frame.
    EXPECT_EQ(battle.state().lives, start - 3);
    stage.run(1.0 / 60.0);
    EXPECT_EQ(battle.state().lives, start) << "refilled the next frame";

    // One life is left so that a single escape ends the battle within the call. The refill comes
    // with a frame, which is too late here, and after defeat it must not act, or a finished battle
    // would show lives again.
    battle.edit_state().lives = 1;
    battle.escape();
    EXPECT_TRUE(battle.state().level_over) << "the escape that took the last life ended it at once";
    EXPECT_EQ(stage.level->outcome(), BattleOutcome::Defeat);
    stage.run(1.0 / 60.0);
    EXPECT_EQ(battle.state().lives, 0) << "a lost battle is not given its lives back";
}

TEST_F(DevMenuBattleTest, EndlessGoldRefillsAPurseBelowAHundredThousand) {
    Battle& battle = stage.level->battle();
    menu->infinite_gold = true;
    struct Case {
        long long purse;
        int expected;
    };
    // The limit is exclusive: 99999 is topped up to 999999 while 100000 stays. A larger purse is
    // also left alone and never cut down to the refill amount.
    for (const Case c : {Case{150, 999999}, Case{99999, 999999}, Case{100000, 100000}, Case{250000, 250000}}) {
        // The difference sets the purse exactly and may be negative: after the first case it holds
        // 999999, so the second adds 99999 - 999999 = -900000.
        battle.add_gold(c.purse - battle.gold());
        ASSERT_EQ(battle.gold(), c.purse);
        stage.run(1.0 / 60.0);
        EXPECT_EQ(battle.gold(), c.expected) << c.purse;
    }
    menu->infinite_gold = false;
    battle.add_gold(5 - battle.gold());
    stage.run(1.0 / 60.0);
    EXPECT_EQ(battle.gold(), 5);
}

TEST_F(DevMenuBattleTest, TheOverlayDrawsRoadsRangesHealthAndPlotsWhereTheyStand) {
    menu->show_path = true;
    // The overlay is made by the menu's update once a switch is on, so it cannot be asked for
    // before a frame has run.
    stage.run(1.0 / 60.0);
    DevOverlay* overlay = menu->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), stage.level) << "it belongs to the screen";
    EXPECT_EQ(overlay->name(), "DevOverlay");

    engine::Path2D* road = stage.level->battle().main_road();
    ASSERT_NE(road, nullptr);
    // The curve's points are local to the road node, while the vertices compared below are in the
    // space the overlay draws in, hence the conversion.
    const engine::Vec2 start = road->to_global(road->curve()->point_position(0));
    engine::RecordingCanvas canvas;
    canvas.begin_frame({1920, 1080}, engine::Color::black());
    overlay->draw(canvas);
    ASSERT_FALSE(canvas.records().empty());
    bool start_disc = false;
    for (const auto& r : canvas.records())
        for (const auto& v : r.command.vertices)
            if (std::abs(v.x - start.x) <= 10.5 && std::abs(v.y - start.y) <= 10.5) start_disc = true;
    EXPECT_TRUE(start_disc) << "a disc at the road's first point";

    // Ranges, health and plots: one of each, checked by where their lines fall.
    menu->show_path = false;
    menu->show_ranges = true;
    menu->show_enemy_info = true;
    menu->show_plots = true;
    game::BasicTower* tower = stage.build(0);
    ASSERT_NE(tower, nullptr);
    stage.level->battle().spawn_enemy();
    stage.run(1.0 / 60.0);
    const auto enemies = dev_battle::enemies(stage.level);
    ASSERT_EQ(enemies.size(), 1u);
    // Health is changed after the last frame and the overlay is drawn by hand, so it must read the
    // enemy at drawing time. No frame follows, so the position taken next still matches what is
    // drawn.
    enemies[0]->current_health = enemies[0]->max_health * 0.5;
    const engine::Vec2 foe = enemies[0]->global_position();
    const double radius = tower->get_range_radius();
    canvas.clear();
    overlay->draw(canvas);
    bool ring = false, half_bar = false;
    for (const auto& r : canvas.records()) {
        // For each drawn command this finds the farthest vertex from the tower and the bounding
        // box. A ring shows as many vertices whose farthest lies within 3 of the range radius. The
        // bar's fill shows as a box from foe.x - 30 to foe.x, since half of 60 is 30, and from
        // foe.y - 40 to foe.y - 32.
        double far = 0.0;
        double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
        for (const auto& v : r.command.vertices) {
            far = std::max(far, std::hypot(v.x - tower->global_position().x, v.y - tower->global_position().y));
            min_x = std::min<double>(min_x, v.x), max_x = std::max<double>(max_x, v.x);
            min_y = std::min<double>(min_y, v.y), max_y = std::max<double>(max_y, v.y);
        }
        if (r.command.vertices.size() > 96 && std::abs(far - radius) < 3.0) ring = true;
        // The filled half of the 60 x 8 bar, its corner at (-30, -40) from the enemy.
        if (std::abs(min_x - (foe.x - 30)) < 0.6 && std::abs(max_x - (foe.x)) < 0.6 &&
            std::abs(min_y - (foe.y - 40)) < 0.6 && std::abs(max_y - (foe.y - 32)) < 0.6)
            half_bar = true;
    }
    EXPECT_TRUE(ring) << "a ring of the tower's range radius round it";
    EXPECT_TRUE(half_bar) << "a bar half filled at half health";

    menu->show_ranges = menu->show_enemy_info = menu->show_plots = false;
    stage.run(1.0 / 60.0);
    // The overlay exists only while at least one of its switches is on; the frame after the last
    // goes off removes it from the screen as well as from the menu.
    EXPECT_EQ(menu->overlay(), nullptr);
    EXPECT_EQ(stage.level->find_node(DevOverlay::NAME, false), nullptr);
}

// ---- the Rift page, and the Towers page's abilities, on the run's own services ----

class DevRiftPageTest : public DevMenuRunTest {
protected:
    void SetUp() override {
        start(debug());
        ASSERT_NE(menu, nullptr);
        // As the game hands it over.
        menu->rift_tools.tides = &services_->tides();
        // The context is fetched through a callback each time a tool asks, not captured once here.
        // The callback holds this fixture, so it must not be called after services_ is reset.
        menu->rift_tools.saved = saved_descent_tools(
            engine::UserDir(user.path()), [this] { return services_->screen_context(); }, &os_);
        menu->toggle();
    }
    // The caption must match in full, so looking for "Set" passes over "Set record". When a page
    // repeats a caption, the first one in tree order wins.
    engine::Button* find_button(engine::Node& under, std::string_view text) const {
        for (const auto& child : under.children()) {
            if (auto* b = dynamic_cast<engine::Button*>(child.get()); b && b->text() == text) return b;
            if (engine::Button* found = find_button(*child, text)) return found;
        }
        return nullptr;
    }
    // Emitting the signal directly would also work on a disabled button, so that state is checked
    // first. The asserts leave only this helper, not the calling test. The closing frame lets
    // effects that wait for an update happen before the caller looks.
    void press(std::string_view page, std::string_view text) {
        engine::Button* b = find_button(*menu->page(page), text);
        ASSERT_NE(b, nullptr) << text;
        ASSERT_FALSE(b->disabled()) << text;
        b->pressed.emit();
        tree.step(1.0 / 60.0);
    }
    // Picks the item of the page's list that holds it, then presses the button beside it.
    void choose(std::string_view page, std::string_view item, std::string_view button) {
        // The button is found first and its siblings are searched for the list, so the two must
        // share a parent. The item text has to match exactly, including any suffix the page adds
        // to it.
        engine::Button* b = find_button(*menu->page(page), button);
        ASSERT_NE(b, nullptr) << button;
        for (const auto& sibling : b->parent()->children())
            if (auto* list = dynamic_cast<engine::OptionButton*>(sibling.get()))
                for (int i = 0; i < list->item_count(); ++i)
                    if (list->item_text(i) == item) list->select(i);
        press(page, button);
    }
    // Labels hold the text of their last refresh, so they are refreshed before each reading. A key
    // with no label gives a marker text, so the caller's comparison fails readably where a null
    // would crash.
    std::string readout(std::string_view key) {
        menu->refresh_readouts();
        engine::Label* label = menu->kit().readout_of(key);
        return label ? label->text() : "(no readout)";
    }
    // A store's file in the active profile's folder, once the background writes are done.
    std::string profile_file(std::string_view name) const {
        // Saves go through a background writer, so without the flush the file could still be
        // absent or hold the previous contents.
        services_->writer().flush();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(user.path()))
            if (entry.path().filename() == name) {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
        return {};
    }
    nlohmann::json saved_progress() const {
        // With exceptions turned off, a missing or broken file gives a discarded value from the
        // parser and no parse error is thrown.
        return nlohmann::json::parse(profile_file(LevelManager::SAVE_PATH), nullptr, false);
    }
    // Null covers both a refused change and a scene that is not a battle, so callers assert the
    // result once.
    StageScreen* open(const std::string& scene) {
        if (!services_->screens().change_to_scene(scene).accepted()) return nullptr;
        for (int i = 0; i < 3; ++i) tree.step(1.0 / 60.0);
        return dynamic_cast<StageScreen*>(tree.current_scene());
    }
};

TEST_F(DevRiftPageTest, TheRecordsAndTheNextDescentsTideAreEditedAnywhereAndSaved) {
    LevelManager& levels = services_->levels();
    levels.highest_unlocked_level = 30;
    EXPECT_NE(readout("rift").find("The Maelstrom is locked (clear stage 50) · best wave 0"), std::string::npos);
    EXPECT_NE(readout("rift").find("Not in the rift: these buttons do nothing elsewhere."), std::string::npos);
    press("Rift", "Unlock the Maelstrom");
    // Clearing stage 50 is what opens the Maelstrom, so the button raises the highest unlocked
    // level to 51, and locking puts it back to 50. A campaign already further on, at 60, is not
    // pulled down to 51.
    EXPECT_EQ(levels.highest_unlocked_level, 51);
    EXPECT_EQ(saved_progress().value("highest_unlocked_level", 0), 51) << "saved at once";
    press("Rift", "Lock it again");
    EXPECT_EQ(levels.highest_unlocked_level, 50);
    levels.highest_unlocked_level = 60;
    press("Rift", "Unlock the Maelstrom");
    EXPECT_EQ(levels.highest_unlocked_level, 60) << "unlocking never lowers the campaign";

    choose("Rift", "No Tide", "Set");
    // The forced tide has two special values: 0 means a descent with no Tide, which is still a
    // forced choice, and -1 means nothing is forced and the calendar decides.
    EXPECT_EQ(services_->tides().forced(), 0);
    EXPECT_NE(readout("rift").find("next descent: no Tide  (forced)"), std::string::npos) << readout("rift");
    choose("Rift", "Follow the calendar", "Set");
    EXPECT_EQ(services_->tides().forced(), -1);
    EXPECT_EQ(readout("rift").find("(forced)"), std::string::npos);

    press("Rift", "Carve sample Tidemarks");
    const std::map<std::string, int> carved{{"1", 23}, {"2", 41}, {"3", 17}, {"4", 35}};
    EXPECT_EQ(levels.rift_tide_best, carved);
    EXPECT_NE(readout("rift").find("tidemarks 4"), std::string::npos);
    press("Rift", "Clear Tidemarks");
    EXPECT_TRUE(levels.rift_tide_best.empty());

    // The Saves page's switch rules every descent's saves from now on in this run.
    auto* writes = menu->page("Saves")->find<engine::CheckButton>("Check_Write rift run saves (off under -s)", true);
    ASSERT_NE(writes, nullptr);
    // The box shows the shared switch only after a refresh, so its state is read after one.
    // Setting it then works in the other direction and changes the switch, as the readout
    // confirms.
    menu->refresh_readouts();
    EXPECT_TRUE(writes->is_pressed()) << "on outside a scripted run";
    writes->set_pressed(false);
    EXPECT_NE(readout("rift_save").find("saving off"), std::string::npos) << readout("rift_save");
    writes->set_pressed(true);
    EXPECT_NE(readout("rift_save").find("saving on"), std::string::npos) << readout("rift_save");
    // The switch is static and outlives this fixture, so an override left in place would carry
    // over into later tests of the same process.
    RiftRunSave::writes_switch().reset();

    menu->kit().box(dev_rift::BEST_WAVE_BOX)->set_value(17);
    press("Rift", "Set record");
    EXPECT_EQ(levels.rift_best_wave, 17);
    EXPECT_EQ(saved_progress().value("rift_best_wave", 0), 17);
}

TEST_F(DevRiftPageTest, InADescentItPaysGrantsJumpsWithTheWavesMutationsAndOvercharges) {
    // Clearing all the stages unlocks the rift, so the descent can be opened by the ordinary scene
    // change.
    for (int stage = 1; stage <= LevelManager::FINAL_LEVEL; ++stage) services_->levels().complete_level(stage, 3);
    StageScreen* level = open("scenes/levels/rift");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->endless_battle());
    Battle& battle = level->battle();
    EXPECT_NE(readout("rift").find("this descent: "), std::string::npos);

    const long long shards = battle.gold();
    press("Rift", "+1000 shards");
    EXPECT_EQ(battle.gold(), shards + 1000);
    const int lives = battle.state().lives;
    press("Rift", "Grant 5 lives");
    EXPECT_EQ(battle.state().lives, lives + 5);

    const Boon& boon = rift_boon_data::BOONS().front();
    // The list marks cursed boons in their captions, with two spaces before the bracket, so the
    // text is built the same way for the exact match in choose.
    choose("Rift", boon.name + (boon.cursed ? "  (cursed)" : ""), "Grant");
    const auto& taken = battle.run_mods()->boons_taken();
    EXPECT_NE(std::find(taken.begin(), taken.end(), boon.id), taken.end()) << "granted as a bought card";
    EXPECT_NE(readout("rift").find("boons 1"), std::string::npos);

    // Wave 24 sits in a mutation cycle: the jump brings its mutations with it.
    menu->kit().box(dev_rift::WAVE_BOX)->set_value(24);
    press("Rift", "Jump (in a break)");
    // The index counts waves already begun, so a jump to wave 24 in a break leaves it at 23, and
    // starting the wave brings it to 24. The later try to jump to 3 leaves 24 because a wave is
    // running.
    EXPECT_EQ(battle.state().wave_index, 23);
    EXPECT_NE(readout("rift").find(" · mutations: "), std::string::npos) << readout("rift");
    ASSERT_TRUE(battle.start_wave_now());
    EXPECT_EQ(battle.state().wave_index, 24);
    menu->kit().box(dev_rift::WAVE_BOX)->set_value(3);
    press("Rift", "Jump (in a break)");
    EXPECT_EQ(battle.state().wave_index, 24) << "refused while the wave runs";

    // The pickups come at a press; a save waits for a break.
    press("Rift", "Spawn cache");
    EXPECT_NE(level->find_node("ShardCache", true), nullptr);
    press("Rift", "Spawn wisp");
    EXPECT_NE(level->find_node("RiftWisp", true), nullptr);
    // The wave's start wrote its save; without it, a press mid-wave writes nothing.
    press("Rift", "Delete save");
    // The save was deleted just before, so a save found now could only come from this press. The
    // readout must therefore not report a waiting descent.
    press("Rift", "Save run now");
    EXPECT_EQ(readout("rift_save").find("a descent is waiting"), std::string::npos) << "refused mid-wave";
    press("Level", "Finish wave");
    // Finishing a wave may take several frames to settle, so the loop waits for the break but
    // gives up after ten. The save that follows needs that break.
    for (int i = 0; i < 10 && battle.state().wave_in_progress; ++i) tree.step(1.0 / 60.0);
    ASSERT_FALSE(battle.state().wave_in_progress);
    press("Rift", "Save run now");
    EXPECT_NE(readout("rift_save").find("rift_run.json: a descent is waiting · saving on"), std::string::npos)
        << readout("rift_save");
    press("Rift", "Print save");
    press("Rift", "Delete save");
    EXPECT_NE(readout("rift_save").find(": empty"), std::string::npos) << readout("rift_save");

    ASSERT_FALSE(battle.plot_nodes().empty());
    ASSERT_EQ(battle.build_tower(battle.plot_nodes().front().get(), 0), BuildResult::Built);
    press("Towers", "Overcharge all");
    ASSERT_EQ(dev_battle::towers(level).size(), 1u);
    // Time left is compared with zero and not with a full charge, since press has already run a
    // frame in which it may have counted down.
    EXPECT_GT(dev_battle::towers(level).front()->overcharge_left, 0.0);
    press("Towers", "AUTO on all");
    EXPECT_TRUE(dev_battle::towers(level).front()->auto_overcharge);
}

TEST_F(DevRiftPageTest, AbilitiesAreLearnedSeatedThreeAndLiveFiveThenForgotten) {
    SkillManager& skills = services_->skills();
    StageScreen* level = open("scenes/levels/stage_1");
    ASSERT_NE(level, nullptr);
    press("Towers", "Learn + equip 3");
    const std::vector<std::string> stored{"rallying_cry", "vine_snare", "marked_prey"};
    // Five abilities are learned, but the stored loadout has three seats and keeps this order. The
    // running battle is treated apart: its caster receives all five at once, so each can be tried
    // without touching the saved seats.
    EXPECT_EQ(skills.equipped_abilities, stored);
    for (const char* id : {"rallying_cry", "vine_snare", "marked_prey", "banana_barrage", "last_stand"})
        EXPECT_GE(skills.get_rank(id), 1) << id;
    EXPECT_NE(profile_file(SkillManager::SAVE_PATH).find("marked_prey"), std::string::npos) << "saved";
    ASSERT_NE(level->player_abilities(), nullptr);
    EXPECT_EQ(level->player_abilities()->loadout.size(), 5u) << "the battle's caster holds all five";
    EXPECT_NE(readout("abilities").find("*Rallying r1"), std::string::npos) << readout("abilities");
    EXPECT_NE(readout("abilities").find("all ready"), std::string::npos);

    // Forgetting has to clear the seats together with the ranks, or the loadout would name
    // abilities that are no longer learned.
    press("Towers", "Forget ranks");
    EXPECT_TRUE(skills.equipped_abilities.empty());
    EXPECT_EQ(skills.get_rank("vine_snare"), 0);
}

}  // namespace
