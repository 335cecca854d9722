// The packaged boss content: every boss's scene (a missing one would count as a defeated
// boss), its walking frame set and its still picture, the boss taking its own art on
// entry, and a boss sheet that redraws to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/content.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/boss_scene_types.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"
#include "game/support/run_tool.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
namespace bc = game::boss_catalog;

namespace {

// Walks the boss catalogue by index and checks that each scene loads as a ZoneBoss with a matching
// index, then that its frame set and still picture load too.
TEST(BossContentTest, EveryBossHasItsSceneFramesAndPicture) {
    battle_test::Battle b;
    engine::SceneTypeRegistry types;
    // The callback borrows the battle's library by reference, so b has to outlive the registry and
    // the loader built on it.
    game::register_enemy_types(types, [&b](std::string_view path) { return b.library->frame_sets().load(path); });
    game::register_boss_types(types);
    const engine::SceneLoader loader(types);
    // Limiting the lookup to .json makes sure the path resolves to a scene description and not to
    // another file with the same stem.
    static const std::vector<std::string> json_only{".json"};
    for (int i = 0; i < bc::COUNT; ++i) {
        const std::string scene = bc::scene_path(i);
        const auto where = b.content.resolve(scene, json_only);
        ASSERT_TRUE(where.has_value()) << scene;
        engine::SceneLoadReport report;
        std::unique_ptr<engine::Node> node = loader.load_file(where->file.string(), &report);
        // The first problem is quoted only if there is one, since a report can be printed with an
        // empty list.
        EXPECT_TRUE(report.ok()) << scene << ": " << (report.problems.empty() ? "" : report.problems.front());
        auto* boss = dynamic_cast<game::ZoneBoss*>(node.get());
        ASSERT_NE(boss, nullptr) << scene;
        // The scene stores its own index. A scene copied from another boss without changing it
        // would load well and still fail here.
        EXPECT_EQ(boss->boss_index, i) << scene;
        EXPECT_NE(boss->get_node("HealthBar/Fill"), nullptr) << scene;

        const auto frames = b.library->frame_sets().load(bc::frames_path(i));
        ASSERT_NE(frames, nullptr) << bc::frames_path(i);
        EXPECT_GE(frames->frame_count("walk"), 6) << bc::frames_path(i);
        const auto* walk = frames->animation("walk");
        ASSERT_NE(walk, nullptr);
        // A frame can exist and yet be fully blank, so the first walking frame must also have a
        // painted area.
        EXPECT_GT(walk->frames.front().texture->image().painted_rect().area(), 0.0) << bc::frames_path(i);
        EXPECT_NE(b.textures.load(bc::picture_path(i)), nullptr) << bc::picture_path(i);
    }
}

// Puts catalogue boss 9 into a running battle and checks the sprite it ends up with, which the
// loaded scene alone does not show.
TEST(BossContentTest, ABossWalksInItsOwnArtTwoHundredPixelsTall) {
    battle_test::Battle b;
    engine::SceneTypeRegistry types;
    game::register_enemy_types(types, [&b](std::string_view path) { return b.library->frame_sets().load(path); });
    game::register_boss_types(types);
    const engine::SceneLoader loader(types);
    static const std::vector<std::string> json_only{".json"};
    const auto where = b.content.resolve(bc::scene_path(9), json_only);
    ASSERT_TRUE(where.has_value());
    std::unique_ptr<engine::Node> node = loader.load_file(where->file.string());
    // The raw pointer is taken before the node is moved into the scene. Ownership passes to the
    // scene, and the pointer still names the same object.
    auto* boss = dynamic_cast<game::ZoneBoss*>(node.get());
    ASSERT_NE(boss, nullptr);
    auto& follower = b.road->add_child<engine::PathFollower>();
    // The follower is attached before the boss joins the scene, so it is already in place when the
    // boss enters.
    boss->path_follow = &follower;
    b.scene->add_child_node(std::move(node));
    ASSERT_NE(boss->sprite(), nullptr);
    EXPECT_EQ(b.library->frame_sets().path_of(boss->sprite()->frames()), bc::frames_path(9));
    EXPECT_EQ(boss->sprite()->animation(), "walk");
    // Scale times 300 must give the wanted side: for a side of 200 the scale would be two thirds.
    EXPECT_NEAR(boss->sprite()->scale().x * 300.0, game::ZoneBoss::SPRITE_SIDE, 1e-9);
    EXPECT_EQ(boss->sprite()->position(), game::ZoneBoss::SPRITE_POSITION);
}

// Draws one boss again with the generator and compares the result with the files the build made,
// so output that varies between runs shows up.
TEST(BossContentTest, ABossSheetRedrawsToTheSameBytes) {
    const fs::path tool = fs::path(GLOAMRIDE_TEST_BINARY_DIR) / "tools/boss_art/gloamride_bosses";
    // A build without the generator skips the test instead of failing it.
    if (!fs::exists(tool)) GTEST_SKIP() << "no boss generator in this build";
    test_support::TempDir dir;
    const std::string out = dir.path().string();
    ASSERT_EQ(test_support::run_tool(tool, {"sheet", "blood_coast_crab", out}), 0);
    const fs::path built = fs::path(GLOAMRIDE_GENERATED_DIR) / "assets/characters/boss_pack";
    for (const char* name : {"blood_coast_crab_sheet.png", "blood_coast_crab.png", "blood_coast_crab_frames.json"}) {
        const std::string again = test_support::read_file_bytes(dir.path() / name);
        // Two empty results would compare equal, so the redrawn file must hold bytes before the
        // comparison means anything.
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_EQ(again, test_support::read_file_bytes(built / name)) << name;
    }
}

}  // namespace
