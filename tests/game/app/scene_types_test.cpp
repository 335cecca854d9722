// The game's scene types: every packaged stage scene loads through the registry the game
// fills at start-up, with only the types still to come named in the report.
#include "game/app/scene_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/front/feedback_screen.h"
#include "game/front/settings_screen.h"
#include "game/kit/stand_in_screen.h"
#include "game/progression/chronicle_screen.h"
#include "game/services/creature_library.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/stage/stage_screen.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// Types still to come: the Maelstrom's driver. Until a type is registered its scenes name it
// in the report; the stage driver's, enemy's, towers' and plot's types are registered already.
const std::set<std::string> STILL_TO_COME = {};

// Pictures as the game would load them, without drawing them: each asked path is noted.
struct PictureLog {
    std::vector<std::string> asked;
    SceneTypeSources sources() {
        return {.picture = [this](std::string_view path) {
            asked.emplace_back(path);
            return std::make_shared<engine::Texture>(engine::Image(4, 4), std::string(path));
        }};
    }
};

std::vector<std::string> packaged_stage_scenes() {
    std::vector<std::string> paths;
    for (int n = 1; n <= 50; ++n) paths.push_back("scenes/levels/stage_" + std::to_string(n));
    paths.push_back("scenes/levels/rift");
    return paths;
}

// The problems that are not "a type still to come, not registered yet".
std::vector<std::string> unexpected_problems(const engine::SceneLoadReport& report,
                                             const engine::SceneTypeRegistry& types) {
    std::vector<std::string> out;
    for (const std::string& p : report.problems) {
        bool expected = false;
        for (const std::string& type : STILL_TO_COME)
            expected |= !types.has_type(type) && p.find("unknown node type '" + type + "'") != std::string::npos;
        if (!expected) out.push_back(p);
    }
    return out;
}

}  // namespace

TEST(SceneTypesTest, EveryStageSceneLoadsWithOnlyTheTypesStillToComeReported) {
    engine::SceneTypeRegistry types;
    PictureLog pictures;
    register_scene_types(types, pictures.sources());
    const engine::SceneLoader loader(types);
    const engine::Content content;
    std::set<std::string> root_types;
    for (const std::string& path : packaged_stage_scenes()) {
        const auto text = content.read(path + ".json");
        ASSERT_TRUE(text) << path;
        engine::SceneLoadReport report;
        pictures.asked.clear();
        auto root = loader.load_text(*text, path, &report);
        ASSERT_NE(root, nullptr) << path;
        EXPECT_EQ(unexpected_problems(report, types), std::vector<std::string>{}) << path;
        root_types.insert(root->get_meta("scene_type", "registered").get<std::string>());

        const auto* background = root->get_node_as<engine::Sprite>("Background");
        ASSERT_NE(background, nullptr) << path << ": the background is a picture";
        // The Maelstrom draws its road in code over the void; every stage has its own painted picture.
        const std::string picture = path.ends_with("/rift") ? std::string("assets/backgrounds/maelstrom-void")
                                                            : "assets/backgrounds/" + path.substr(path.rfind('/') + 1);
        EXPECT_EQ(pictures.asked, std::vector<std::string>{picture}) << path;
        ASSERT_NE(background->texture(), nullptr) << path;
        EXPECT_FALSE(background->centered()) << path << ": the picture's corner sits at the origin";
    }
    // Placeholder roots carry the type they stand for, so a later reader still finds it.
    for (const std::string& type : root_types) EXPECT_TRUE(type == "registered" || STILL_TO_COME.count(type)) << type;
    for (const char* type :
         {"test_level", "basic_enemy", "AnimatedSprite2D", "CollisionShape2D", "FilledRect", "basic_tower",
          "tower_plot", "TowerPicture", "basic_projectile", "frost_projectile", "splash_projectile"})
        EXPECT_TRUE(types.has_type(type)) << type;
    for (const std::string& type : STILL_TO_COME) EXPECT_FALSE(types.has_type(type)) << type;
}

TEST(SceneTypesTest, PictureEntriesThatCannotBeUsedAreReportedAndTheSpriteKept) {
    struct Case {
        const char* props;
        const char* problem;  // empty: none
        bool has_texture;
        bool centered;
    } cases[] = {
        {R"({"texture": "assets/backgrounds/stage_2", "centered": false})", "", true, false},
        {R"({"texture": "assets/none"})", "Pic.texture: no picture at 'assets/none'", false, true},
        {R"({"texture": 7})", "Pic.texture: not a text", false, true},
        {R"({"texture": "assets/backgrounds/stage_2", "centered": "no"})", "Pic.centered: not a bool", true, true},
        {R"({})", "", false, true},
    };
    engine::SceneTypeRegistry types;
    register_scene_types(types, {.picture = [](std::string_view path) -> engine::TexturePtr {
                             if (path == "assets/none") return nullptr;
                             return std::make_shared<engine::Texture>(engine::Image(2, 2), std::string(path));
                         }});
    const engine::SceneLoader loader(types);
    for (const Case& c : cases) {
        const std::string scene =
            std::string(R"({"version": 1, "root": {"name": "Pic", "type": "Sprite2D", "props": )") + c.props + "}}";
        engine::SceneLoadReport report;
        auto root = loader.load_text(scene, "pic.json", &report);
        auto* sprite = dynamic_cast<engine::Sprite*>(root.get());
        ASSERT_NE(sprite, nullptr) << c.props;
        const std::vector<std::string> want =
            *c.problem ? std::vector<std::string>{std::string("pic.json:/") + c.problem} : std::vector<std::string>{};
        EXPECT_EQ(report.problems, want) << c.props;
        EXPECT_EQ(sprite->texture() != nullptr, c.has_texture) << c.props;
        EXPECT_EQ(sprite->centered(), c.centered) << c.props;
    }
}

// The switcher the services start holds the registry; its loader reads the real picture,
// frame sets and projectile scenes.
TEST(SceneTypesServicesTest, TheServicesRegistryLoadsAStageAndTheScenesItNames) {
    test_support::TempDir tmp;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::TextureCache pictures(content);
    engine::SceneTree tree;
    tree.set_context({.content = &content, .textures = &pictures});
    Services services(tree, engine::UserDir(tmp.path()), Platform{os, content});
    ScreenSwitcher& screens = services.screens();
    EXPECT_EQ(find_service<ScreenSwitcher>(tree.root()), &screens);
    EXPECT_TRUE(screens.scene_types().has_type("Sprite2D"));

    const auto text = services.content().read("scenes/levels/stage_1.json");
    ASSERT_TRUE(text);
    engine::SceneLoadReport report;
    auto root = screens.loader().load_text(*text, "stage_1", &report);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(unexpected_problems(report, screens.scene_types()), std::vector<std::string>{});
    const auto* background = root->get_node_as<engine::Sprite>("Background");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->texture(), nullptr);
    EXPECT_EQ(background->texture()->size(), engine::Vec2(1920, 1080)) << "the stage art covers the design space";

    // The enemy scene the stages name loads through the same registry, and a skin the stages
    // name comes through the creature library the services started.
    const auto enemy_text = services.content().read("scenes/enemies/basic_enemy.json");
    ASSERT_TRUE(enemy_text);
    engine::SceneLoadReport enemy_report;
    auto enemy = screens.loader().load_text(*enemy_text, "basic_enemy", &enemy_report);
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy_report.ok()) << enemy_report.problems.front();
    EXPECT_FALSE(enemy->has_meta("scene_type")) << "the enemy is a real enemy, not a placeholder";
    auto skinned = screens.loader().load_text(
        R"({"version": 1, "root": {"name": "Skin", "type": "AnimatedSprite2D", "props": {"frames": "assets/characters/mob_pack/wraith"}}})",
        "skin", &enemy_report);
    ASSERT_NE(skinned, nullptr);
    EXPECT_TRUE(enemy_report.ok()) << enemy_report.problems.front();
    const auto* sprite = dynamic_cast<engine::AnimatedSprite*>(skinned.get());
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->frames(), nullptr);
    EXPECT_EQ(services.creatures().frame_sets().kind_of(sprite->frames()), "wraith");

    // The plot scene the stage names loads as a plot, its pad drawn from the library's frame sets.
    const auto* level = dynamic_cast<const StageScreen*>(root.get());
    ASSERT_NE(level, nullptr) << "the stage's root is its driver";
    // Its widgets are built with the run's stores, and the screens over the battle are the game's own.
    EXPECT_EQ(level->widgets.shop, &services.shop());
    EXPECT_EQ(level->widgets.skills, &services.skills());
    ASSERT_TRUE(level->widgets.settings_screen);
    BattleOverlayScreen settings = level->widgets.settings_screen(level->context());
    auto* settings_screen = dynamic_cast<SettingsScreen*>(settings.root.get());
    ASSERT_NE(settings_screen, nullptr);
    EXPECT_EQ(settings.back_requested, &settings_screen->back_requested);
    EXPECT_EQ(settings_screen->presentation(), Presentation::OverBattle);
    EXPECT_EQ(settings_screen->context().shop.get(), &services.shop())
        << "made with the battle's screen's own services";
    BattleOverlayScreen feedback = level->widgets.side_screen("feedback", level->context());
    EXPECT_NE(dynamic_cast<FeedbackScreen*>(feedback.root.get()), nullptr);
    EXPECT_NE(dynamic_cast<ChronicleScreen*>(level->widgets.side_screen("encyclopedia", level->context()).root.get()),
              nullptr);
    EXPECT_EQ(level->context().screens.get(), &services.screens()) << "the scene type hands the screen its services";
    const std::string plot_path = level->battle().settings().tower_plot_scene;
    ASSERT_EQ(plot_path, "scenes/towers/tower_plot");
    const auto plot_text = services.content().read(plot_path + ".json");
    ASSERT_TRUE(plot_text);
    engine::SceneLoadReport plot_report;
    auto plot = screens.loader().load_text(*plot_text, plot_path, &plot_report);
    EXPECT_TRUE(plot_report.ok()) << plot_report.problems.front();
    ASSERT_NE(dynamic_cast<TowerPlot*>(plot.get()), nullptr) << "the plot is a real plot, not a placeholder";
    const auto* pad = plot->get_node_as<engine::AnimatedSprite>("Pad");
    ASSERT_NE(pad, nullptr);
    EXPECT_NE(pad->frames(), nullptr);

    // A tower loads with its shots: the registry reads projectile scenes from the services' content.
    const auto tower_text = services.content().read("scenes/towers/basic_tower.json");
    ASSERT_TRUE(tower_text);
    engine::SceneLoadReport tower_report;
    auto tower_node = screens.loader().load_text(*tower_text, "basic_tower", &tower_report);
    EXPECT_TRUE(tower_report.ok()) << tower_report.problems.front();
    const auto* tower = dynamic_cast<BasicTower*>(tower_node.get());
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(tower->projectile_scene) << "no shots: the registry has no content";
    auto shot = tower->projectile_scene.make();
    EXPECT_NE(dynamic_cast<BasicProjectile*>(shot.get()), nullptr);
}
