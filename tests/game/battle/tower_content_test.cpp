// The packaged tower content: the four tower scenes load with their pictures, shapes,
// timers and shots and give the tuning model's 6 damage per second at rank 1; the plot
// scene loads and takes the pointer radius; the art carries every animation, tier, facing
// and region the code reads; and the shot sounds are short and tell the kinds apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/io/content.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/basic_tower.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/mastery_archer.h"
#include "game/battle/splash_projectile.h"
#include "game/battle/tower_field.h"
#include "game/battle/tower_plot.h"
#include "game/battle/tower_scene_types.h"
#include "game/services/frame_sets.h"
#include "game/services/music_manager.h"

using game::BasicTower;

namespace {

// The scene is the content path handed to Field::load, and the id is both the tower_id that scene
// must carry and the key that picks the projectile class expected from its shot.
struct KindCase {
    std::string scene;
    std::string id;
    std::string stem;
};

const std::vector<KindCase> KINDS{{"scenes/towers/basic_tower", "basic_tower", "basic"},
                                  {"scenes/towers/frost_tower", "frost_tower", "frost"},
                                  {"scenes/towers/cannon_tower", "cannon_tower", "cannon"},
                                  {"scenes/towers/sniper_tower", "sniper_tower", "sniper"}};

TEST(TowerContentTest, EachTowerSceneFiresItsShotAtSixDamagePerSecondOnStageOne) {
    for (const KindCase& k : KINDS) {
        SCOPED_TRACE(k.scene);
        // Each kind gets a fresh field, so no tower or modifier carries over. Stage 1 goes into
        // the scene's level_number, and the rank cap of 2 checked below belongs to that stage.
        tower_test::Field f(1);
        auto node = f.load(k.scene);
        // The plain pointer is taken before the node is moved into the scene; afterwards the scene
        // owns the tower and the pointer stays good while the field lives.
        auto* tower = dynamic_cast<BasicTower*>(node.get());
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->tower_id, k.id);
        ASSERT_TRUE(tower->projectile_scene);
        // The modifiers are handed over before the tower enters the scene, the same order
        // Field::tower keeps.
        tower->run_mods = f.mods;
        f.scene->add_child_node(std::move(node));
        // One frame in which no time passes: the tower is in the running scene, but its attack
        // timer has not moved on.
        f.run(0.0);
        // The tolerance leaves room for rounded scene values: 5.96 passes and 5.90 does not.
        EXPECT_NEAR(tower->dps(), 6.0, 0.05);
        EXPECT_EQ(tower->rank_cap, 2);
        ASSERT_NE(tower->picture(), nullptr);
        ASSERT_NE(tower->picture()->frames(), nullptr);
        EXPECT_TRUE(tower->picture()->frames()->has_animation("idle"));
        EXPECT_TRUE(tower->picture()->frames()->has_animation("attack"));
        EXPECT_GT(tower->get_range_radius(), 100.0);
        // The shot is built only to look at its class. It never joins the scene and is freed at
        // the end of the loop's body.
        auto shot = tower->projectile_scene.make();
        if (k.id == "frost_tower")
            EXPECT_NE(dynamic_cast<game::FrostProjectile*>(shot.get()), nullptr);
        else if (k.id == "cannon_tower")
            EXPECT_NE(dynamic_cast<game::SplashProjectile*>(shot.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<game::BasicProjectile*>(shot.get()), nullptr);
        // Every rank shows art of its own, and the shot sound has all four takes.
        if (k.id != "cannon_tower") {
            // Moves along with the rank, so each picture is compared with the one just before it:
            // 2 with 1, then 3 with 2. The cannon is left out because CannonAim draws it from an
            // atlas.
            auto before = tower->picture()->frames();
            // Four upgrades lead from rank 1 to 5, past the stage's cap of 2, so the cap is lifted
            // by hand before the first one.
            tower->rank_cap = 5;
            for (int rank = 2; rank <= 5; ++rank) {
                ASSERT_TRUE(tower->apply_upgrade());
                EXPECT_NE(tower->picture()->frames(), before) << "rank " << rank;
                before = tower->picture()->frames();
            }
        }
        ASSERT_NE(tower->shot_sound(), nullptr);
        ASSERT_NE(tower->shot_sound()->randomizer(), nullptr);
        // Matches the files numbered _1 to _4 that the sound test below loads for each stem.
        EXPECT_EQ(tower->shot_sound()->randomizer()->take_count(), 4);
    }
}

TEST(TowerContentTest, ThePlotSceneLoadsWithItsPad) {
    tower_test::Field f;
    auto node = f.load("scenes/towers/tower_plot");
    auto* plot = dynamic_cast<game::TowerPlot*>(node.get());
    ASSERT_NE(plot, nullptr);
    f.scene->add_child_node(std::move(node));
    EXPECT_NEAR(plot->hit_radius(), 45.0, 1e-9);
    EXPECT_EQ(plot->get_meta("sfx", "").get<std::string>(), "earth");
}

TEST(TowerContentTest, TheArtHoldsWhatTheCodeCutsFromIt) {
    tower_test::Field f;
    auto& textures = f.textures;
    // Naming the type std::string turns each literal into a string, which lets the path below be
    // joined with +. With auto it would be a plain pointer and the sum would not compile. Rank 1
    // is not in this loop, as its frames come with the tower scenes.
    for (const std::string stem : {"basic", "frost", "sniper"})
        for (int rank = 2; rank <= 5; ++rank) {
            const std::string path = "assets/towers/" + stem + "_frames_t" + std::to_string(rank);
            auto frames = f.library->frame_sets().load(path);
            ASSERT_NE(frames, nullptr) << path;
            EXPECT_TRUE(frames->has_animation("idle") && frames->has_animation("attack")) << path;
        }
    for (int rank = 1; rank <= 5; ++rank) {
        // The first rank's atlas has no suffix and the later ones do: rank 1 reads
        // cannon_turntable, rank 3 reads cannon_turntable_t3.
        const std::string path =
            rank == 1 ? "assets/towers/cannon_turntable" : "assets/towers/cannon_turntable_t" + std::to_string(rank);
        auto atlas = textures.load(path);
        ASSERT_NE(atlas, nullptr) << path;
        // A lower bound, so larger art passes too; the smallest atlas accepted is 1254 by 1254
        // pixels.
        EXPECT_GE(atlas->width(), 3 * 418);
        EXPECT_GE(atlas->height(), 3 * 418);
    }
    auto sheet = textures.load("assets/towers/cannon_sheet");
    ASSERT_NE(sheet, nullptr);
    // Each sum is an offset plus an extent, so the sheet must reach 504 pixels across and 648 down
    // for a region ending there to fit.
    EXPECT_GE(sheet->width(), 89 + 415);
    EXPECT_GE(sheet->height(), 400 + 248);
    // The archer stands inside the outline the third archer is cut by: most of the box
    // inside its outline is figure.
    auto basic = textures.load(game::MasteryArcher::SHEET);
    ASSERT_NE(basic, nullptr);
    const auto& outline = game::MasteryArcher::OUTLINE;
    // The bounds start inside out so that the first point replaces all four. With an empty outline
    // they would stay that way, the loops below would not run, and the last check would fail on 0
    // > 0.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const engine::Vec2& p : outline) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // These stop the test rather than just note a failure, because the loop below reads pixels up
    // to these edges.
    ASSERT_LE(right, basic->width());
    ASSERT_LE(bottom, basic->height());
    int inked = 0, seen = 0;
    // Samples the box without its top fifth, its bottom twentieth and 15% at either side, where
    // the outline may leave empty corners. A box 100 wide and 200 tall at the origin gives x 15 to
    // 84 and y 40 to 189: 10500 pixels seen, of which more than 5250 must be over half opaque.
    for (int y = static_cast<int>(top + 0.2 * (bottom - top)); y < bottom - 0.05 * (bottom - top); ++y)
        for (int x = static_cast<int>(left + 0.15 * (right - left)); x < right - 0.15 * (right - left); ++x, ++seen)
            inked += basic->image().color_at(x, y).a > 0.5 ? 1 : 0;
    EXPECT_GT(inked, seen / 2) << "the outline's inside is mostly figure";
}

// The picture-drawn kinds' sheets may be baked at any fineness; on the field each stands
// as tall as before, and the points its shots leave from, which the battle's outcome
// hangs on, stay where they were at every rank (the third archer's too).
TEST(TowerContentTest, APictureDrawnTowerShowsAndShootsTheSameWhateverItsSheetsFineness) {
    struct Case {
        std::string scene;
        engine::Vec2 muzzle;  // from the tower's foot, in field pixels
    };
    // The size on the field, 112.64 by 140.8 pixels, shared by the three kinds.
    const engine::Vec2 shown{512 * 0.22, 640 * 0.22};
    for (const Case& c : {Case{"scenes/towers/basic_tower", {125 * 0.22, -545 * 0.22}},
                          Case{"scenes/towers/frost_tower", {0 * 0.22, -550 * 0.22}},
                          Case{"scenes/towers/sniper_tower", {160 * 0.22, -555 * 0.22}}}) {
        SCOPED_TRACE(c.scene);
        // Stage 50 lets the tower climb to rank 5 without touching rank_cap.
        tower_test::Field f(50);
        auto node = f.load(c.scene);
        auto* tower = dynamic_cast<BasicTower*>(node.get());
        ASSERT_NE(tower, nullptr);
        tower->run_mods = f.mods;
        // Away from the origin, so a muzzle that ignored the tower's place would show: the basic
        // tower's belongs at (727.5, 380.1), which is (27.5, -119.9) from its foot.
        tower->set_position({700, 500});
        f.scene->add_child_node(std::move(node));
        f.run(0.0);
        for (int rank = 1; rank <= 5; ++rank) {
            SCOPED_TRACE(rank);
            if (rank > 1) {
                ASSERT_TRUE(tower->apply_upgrade());
                // The size checks multiply by the picture's scale, so it has to be back at rest
                // first.
                f.run(2 * BasicTower::POP_SECONDS);  // the raise's pop settles
            }
            const engine::AnimatedSprite* picture = tower->picture();
            ASSERT_NE(picture, nullptr);
            for (const char* animation : {"idle", "attack"})
                for (const engine::TextureRegion& frame : picture->frames()->animation(animation)->frames) {
                    // Only the product is fixed: a frame 512 pixels wide needs a scale of 0.22,
                    // one of 1024 needs 0.11.
                    EXPECT_NEAR(frame.size().x * picture->scale().x, shown.x, 1e-9) << animation;
                    EXPECT_NEAR(frame.size().y * picture->scale().y, shown.y, 1e-9) << animation;
                }
            const engine::Vec2 muzzle = tower->muzzle_position() - tower->global_position();
            EXPECT_NEAR(muzzle.x, c.muzzle.x, 1e-9);
            EXPECT_NEAR(muzzle.y, c.muzzle.y, 1e-9);
        }
        // Checked after the loop because the third archer belongs to a basic tower of rank 5. It
        // stands 105.6 pixels above the foot.
        if (tower->tower_id == "basic_tower") {
            ASSERT_NE(tower->mastery_archer(), nullptr);
            const engine::Vec2 archer = tower->mastery_archer()->global_position() - tower->global_position();
            EXPECT_NEAR(archer.x, 0.0, 1e-9);
            EXPECT_NEAR(archer.y, -480 * 0.22, 1e-9);
        }
    }
}

// A rough measure of how bright a sound is: sign changes per second, so a steady 200 Hz tone gives
// about 400. Missing or very short sample data gives 0 instead of a division by its length.
double crossings_per_second(const engine::AudioStream& s) {
    const auto* pcm = s.pcm();
    if (!pcm || pcm->samples.size() < 4) return 0.0;
    int crossings = 0;
    // Steps by two and compares with the sample two back, which keeps to one channel when two are
    // interleaved. Zero counts as positive, so 0.2, 0.0, -0.1 is one crossing.
    for (std::size_t i = 2; i < pcm->samples.size(); i += 2)
        if ((pcm->samples[i] >= 0.0f) != (pcm->samples[i - 2] >= 0.0f)) ++crossings;
    return crossings / s.length_sec();
}

TEST(TowerContentTest, ShotSoundsAreShortAndEachKindHasItsOwnColour) {
    const engine::Content content;
    std::vector<double> colour;
    // The cannon must stay first, since the comparison below takes colour[0] as the darkest.
    for (const std::string stem : {"cannon_boom", "arrow_pew", "sniper_kapow", "frost_bring"}) {
        double sum = 0.0;
        for (int take = 1; take <= 4; ++take) {
            const std::string path = "assets/audio/towers/" + stem + "_" + std::to_string(take);
            auto stream = game::load_packaged_audio(content, path);
            ASSERT_TRUE(stream) << path;
            EXPECT_GE(stream->length_sec(), 0.05) << path;
            EXPECT_LE(stream->length_sec(), 0.6) << path;
            sum += crossings_per_second(*stream);
        }
        // The mean of the four takes, so one odd take does not decide a kind's colour.
        colour.push_back(sum / 4.0);
    }
    // The cannon's boom is the darkest, and no two kinds share a colour.
    for (std::size_t i = 0; i < colour.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(colour[0], colour[i]);
        }
        // Visits each pair once and asks for a gap of more than a tenth of the larger value: 1000
        // and 1200 pass (200 over 120), 1000 and 1080 fail (80 under 108).
        for (std::size_t j = i + 1; j < colour.size(); ++j)
            EXPECT_GT(std::abs(colour[i] - colour[j]), 0.1 * std::max(colour[i], colour[j])) << i << " and " << j;
    }
}

}  // namespace
