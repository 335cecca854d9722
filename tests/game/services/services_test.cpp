/*
 * Builds the complete service set on a live scene tree and a temporary user folder, then checks
 * what it leaves in the tree, in memory and on disk. State goes in by three ways: JSON files
 * written before the services are constructed, the Platform handed to their constructor, and the
 * frames stepped afterwards. The services load as they are built, so files and platform fields
 * have to be ready by then. The later cases put a mixer, a window setter, a Steam client or
 * payment details into the Platform and check which service reacts.
 */
#include "game/services/services.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/app/runtime_setup.h"
#include "game/data/balance.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/music_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/settings_manager.h"
#include "game/services/shop_manager.h"
#include "support/fake_steam_client.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// The operating system services and the content are members, so they outlive the Platform and the
// Services that a test body makes from them.
class ServicesTest : public testing::Test {
protected:
    // The system's services with an empty command line and the build's content.
    Platform plain() { return Platform{plain_os_, plain_content_}; }

    engine::SystemOsServices plain_os_{engine::CommandLine{}};
    engine::Content plain_content_;
};

// Names come back in child order, so one comparison catches a missing, an extra and a misplaced
// service.
std::vector<std::string> root_children(engine::SceneTree& tree) {
    std::vector<std::string> names;
    for (const auto& c : tree.root().children()) names.push_back(c->name());
    return names;
}

TEST_F(ServicesTest, BuildsTheWholeSetInStartUpOrderAndSurvivesScreenChanges) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    // Slots count from 1 while the arrays count from 0: active 2 takes the second difficulty,
    // "hard".
    ASSERT_TRUE(dir.write_atomic(
        "profiles.json", R"({"active": 2, "names": ["A", "B", "C"], "difficulties": ["normal", "hard", "easy"]})"));
    // The two slots hold different levels, 8 and 4, so the number read later tells which slot was
    // loaded.
    ASSERT_TRUE(dir.write_atomic("profile_2_save_data.json", R"({"highest_unlocked_level": 8})"));
    ASSERT_TRUE(dir.write_atomic("profile_3_save_data.json", R"({"highest_unlocked_level": 4})"));

    engine::SceneTree tree;
    {
        // The inner scope ends the services while the tree and the folder live on, which lets the
        // test look at what remains and then start a second set.
        Services services(tree, dir, plain());
        // The scene joins the root after the services, so "Title" closes the expected list.
        tree.set_current_scene(std::make_unique<engine::Node>("Title"));
        EXPECT_EQ(root_children(tree),
                  (std::vector<std::string>{"PatchLoader", "MobileDisplay", "SettingsManager", "ProfileManager",
                                            "LevelManager", "MusicManager", "UISoundManager", "AchievementManager",
                                            "LeaderboardManager", "SkillManager", "SteamCallbacks", "ShopManager",
                                            "TutorialManager", "UpdateManager", "CreatureLibrary", "ScreenSwitcher",
                                            "FrontPlatform", "SystemBack", "Title"}));
        EXPECT_EQ(services.profiles().active_profile(), 2);
        EXPECT_EQ(services.profiles().difficulty(), "hard");
        EXPECT_EQ(services.profiles().preset().name, "Hard") << "the planners get the active slot's preset";
        EXPECT_EQ(services.levels().highest_unlocked_level, 8) << "each store loads the active slot as it starts";

        tree.change_scene([] { return std::make_unique<engine::Node>("Map"); });
        tree.step(1.0 / 60.0);
        ASSERT_EQ(tree.current_scene()->name(), "Map");
        // The addresses are compared: a new scene must find the same objects, not fresh ones with
        // equal values.
        EXPECT_EQ(find_service<LevelManager>(*tree.current_scene()), &services.levels());
        EXPECT_EQ(find_service<ProfileManager>(*tree.current_scene()), &services.profiles());
        // A node outside the tree has no services to find, and the lookup answers null.
        EXPECT_EQ(find_service<LevelManager>(engine::Node("Detached")), nullptr);

        // The switch happens with the services running, so the level must drop from slot 2's 8 to
        // slot 3's 4 without a restart.
        ASSERT_TRUE(services.profiles().select_profile(3, "C"));
        EXPECT_EQ(services.levels().highest_unlocked_level, 4) << "a profile switch reloads the stores";
        EXPECT_TRUE(services.tutorials().has_seen("fb_plot")) << "a profile with progress and no tips file skips them";
        EXPECT_EQ(services.profiles().preset().name, "Easy");
        EXPECT_TRUE(dir.exists("profile_3_shop_data.json")) << "the shop reloads too and gives the new slot its gift";
        EXPECT_EQ(services.shop().owned_count("nuclear_bomb"), 1);
        // Slot 3 stands at level 4, so completing level 4 raises its highest unlocked level to 5,
        // the number the second start reads back.
        services.levels().complete_level(4, 2);
        EXPECT_TRUE(dir.exists("profile_3_save_data.json"));
    }
    EXPECT_EQ(root_children(tree), (std::vector<std::string>{"Map"})) << "the services go with their owner";

    // A second start on the same folder finds what the first one left.
    Services again(tree, dir, plain());
    // The file written at the top said slot 2, so a 3 here shows that the profile switch itself
    // was saved.
    EXPECT_EQ(again.profiles().active_profile(), 3);
    EXPECT_EQ(again.levels().highest_unlocked_level, 5);
}

TEST_F(ServicesTest, DamagedProgressIsKeptAsideAndTheGameStartsOnDefaults) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    // The text breaks off after the comma and does not parse. Its 40 differs from the default of
    // 1, so a partly read value would show.
    const std::string garbage = "{\"highest_unlocked_level\": 40,";
    // With no profiles.json in the folder, progress is read from the name without a slot prefix.
    ASSERT_TRUE(dir.write_atomic("save_data.json", garbage));
    engine::log::Capture log;
    engine::SceneTree tree;
    Services services(tree, dir, plain());
    EXPECT_EQ(services.levels().highest_unlocked_level, 1);
    EXPECT_EQ(dir.read("save_data.json.bad"), garbage);
    EXPECT_EQ(log.count("LevelManager: save_data.json could not be read"), 1u);
    // Completing a level forces a save over the damaged file, the moment at which the copy could
    // be lost.
    services.levels().complete_level(1, 1);
    EXPECT_EQ(dir.read("save_data.json.bad"), garbage) << "the save replaces the file, not the copy";
}

}  // namespace

// Edition services reach the stores through the platform: the mixer's buses follow the volume sliders
// and the settings file gets its install id from the platform's secure random source.
TEST_F(ServicesTest, SettingsDriveThePlatformMixerAndRandomSource) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    engine::SceneTree tree;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::AudioServer audio{bus_layout()};
    Platform platform{os, content};
    // The mixer has to be in the platform before the services are built from it.
    platform.audio = &audio;
    Services services(tree, dir, platform);
    auto* settings = find_service<SettingsManager>(tree.root());
    ASSERT_NE(settings, nullptr);
    settings->set_music_volume(50.0);
    // Half volume is 20 * log10(0.5), about -6.02 dB.
    EXPECT_NEAR(audio.bus_volume_db("Music"), -6.02, 0.01);
    // The id is written as 32 hex digits, two for each of 16 random bytes.
    EXPECT_EQ(settings->install_id().size(), 32u);
}

// The display module learns the device kind from the platform and sets the window only on a
// touch device, once, as the services start.
TEST_F(ServicesTest, TouchDevicesGetTheLetterboxedWindowAndLoseKeyboardFeatures) {
    // The expected result is true when either source says touch: the build's mobile feature, which
    // goes in through the OS services, or the platform's own touch screen flag.
    struct Case {
        const char* name;
        bool mobile_build;
        bool touch_screen;
        bool touch;
    } cases[] = {
        {"desktop", false, false, false},
        {"mobile build", true, false, true},
        {"desktop with a touch screen", false, true, true},
    };
    for (const Case& c : cases) {
        test_support::TempDir tmp;
        engine::SceneTree tree;
        engine::BuildFeatures features;
        features.mobile = c.mobile_build;
        engine::SystemOsServices os{engine::CommandLine{}, features};
        engine::Content content;
        Platform platform{os, content};
        platform.touch_screen = c.touch_screen;
        std::vector<std::pair<bool, engine::Color>> calls;
        // The setter records into a local list by reference, so the list is declared before the
        // services that may call it.
        platform.window_setter = [&calls](bool keep_aspect, engine::Color clear) {
            calls.emplace_back(keep_aspect, clear);
        };
        Services services(tree, engine::UserDir(tmp.path()), platform);
        // Stepping a frame before the checks would expose a setter that is called again while the
        // game runs.
        tree.step(1.0 / 60.0);
        EXPECT_EQ(services.display().touch_device(), c.touch) << c.name;
        EXPECT_EQ(MobileDisplay::keyboard_features(tree.root()), !c.touch) << c.name;
        const std::vector<std::pair<bool, engine::Color>> want =
            c.touch ? std::vector<std::pair<bool, engine::Color>>{{true, engine::Color::black()}}
                    : std::vector<std::pair<bool, engine::Color>>{};
        EXPECT_EQ(calls, want) << c.name;
    }
}

// The shopkeeper's farewell is a voice: the music director takes it, so the music ducks under it.
TEST_F(ServicesTest, ShopFarewellDucksTheMusic) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    engine::SceneTree tree;
    Services services(tree, dir, plain());
    // The count is taken first because other voices may already be registered at start; the test
    // cares only about the difference of one.
    const auto before = services.music().registered_voice_count();
    services.shop().play_shop_farewell();
    ASSERT_NE(services.shop().find<engine::AudioPlayer>("ShopkeeperFarewell", false), nullptr)
        << "the generated farewell clip exists";
    EXPECT_EQ(services.music().registered_voice_count(), before + 1);
}

namespace {

// Both edition cases use these same details, so a different seller can come only from the build's
// features.
PaymentDetails test_service() {
    PaymentDetails d;
    d.server_url = "https://127.0.0.1:9";  // never reached: no order is open
    d.build_key = "2026.12.31";
    return d;
}

}  // namespace

TEST_F(ServicesTest, OneSteamClientPerRunIsPumpedEveryFramePausedOrNot) {
    test_support::TempDir tmp;
    engine::SceneTree tree;
    engine::FakeSteamClient steam;
    Platform platform = plain();
    // The platform takes a plain pointer, so the fake is declared before the services and outlives
    // them.
    platform.steam = &steam;
    Services services(tree, engine::UserDir(tmp.path()), platform);
    EXPECT_EQ(&services.steam(), &steam);
    // A queued answer stays pending until the callbacks are pumped, so a count of 0 after one step
    // shows that the frame did it.
    steam.answer_order(1, true);
    tree.step(0.016);
    EXPECT_EQ(steam.pending_callbacks(), 0u);
    // The hold is kept in a variable so that the second step runs with the game still paused.
    auto hold = tree.hold_pause();
    steam.answer_order(2, true);
    tree.step(0.016);
    EXPECT_EQ(steam.pending_callbacks(), 0u) << "the pump runs while the game is paused";
}

TEST_F(ServicesTest, EachEditionGetsItsSellerAndASteamBuildWithoutTheLibraryRunsOffline) {
    {
        test_support::TempDir tmp;
        engine::SceneTree tree;
        Platform platform = plain();
        platform.payment = test_service();
        Services services(tree, engine::UserDir(tmp.path()), platform);
        ASSERT_NE(services.shop().payment_provider(), nullptr);
        EXPECT_EQ(services.shop().payment_provider()->provider_name(), "PayPal");
        EXPECT_TRUE(services.shop().can_buy_packs());
    }
    test_support::TempDir tmp;
    engine::SceneTree tree;
    engine::BuildFeatures steam_edition;
    steam_edition.steam = true;
    engine::SystemOsServices os{engine::CommandLine{}, steam_edition};
    Platform platform{os, plain_content_};
    // Payment details are given to the Steam edition too, yet the seller must still be Steam's:
    // the edition decides, not the presence of the details.
    platform.payment = test_service();
    engine::log::Capture log;
    Services services(tree, engine::UserDir(tmp.path()), platform);
    std::size_t library_lines = 0;
    // The init failure line quotes the start of this message, so the whole text is compared to
    // count just the line that stands alone.
    for (const auto& e : log.entries())
        if (e.text == "Steam: the Steam library (libsteam_api.so) was not found; Steam features are off.")
            ++library_lines;
    EXPECT_EQ(library_lines, 1u);
    EXPECT_EQ(log.count("Steam init failed: Steam: the Steam library (libsteam_api.so) was not found"), 1u);
    ASSERT_NE(services.shop().payment_provider(), nullptr);
    EXPECT_EQ(services.shop().payment_provider()->provider_name(), "Steam");
    // The seller exists even though the client is not running, so the shop has to refuse the
    // purchase by returning false.
    EXPECT_FALSE(services.shop().can_buy_packs());
    EXPECT_FALSE(services.shop().begin_pack_purchase("diamonds_1500"));
    EXPECT_FALSE(services.steam().running());
    // A few frames run the Steam pump with no library behind it.
    for (int i = 0; i < 3; ++i) tree.step(0.016);
}
