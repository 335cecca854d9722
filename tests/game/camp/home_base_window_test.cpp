// The camp map in a real window (run under xvfb-run), played by real input: open stage 1
// from the map, win it with the committed script, come back, and find stage 1 starred and
// stage 2 open, also after a restart. Also draws the map's pictures: with
// GLOAMRIDE_CAMP_SCREENSHOTS_OUT set to a folder, each zone panel, a new profile's map and
// a map with stages cleared at one, two and three stars are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/scroll_container.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/camp/camp_fixture.h"
#include "game/camp/camp_map_layout.h"
#include "game/camp/camp_stage_button.h"
#include "game/camp/stage_clear_mark.h"
#include "game/camp/stage_star_meter.h"
#include "game/kit/default_theme.h"
#include "game/stage/battle_script.h"
#include "game/stage/stage_screen.h"
#include "game/support/run_tool.h"
#include "support/window_fixture.h"

using namespace game;
using engine::Color;
using engine::Vec2;

namespace {

double luma(const Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

class HomeBaseWindowTest : public test_support::WindowFixture {
protected:
    std::unique_ptr<test_support::CampServices> start(const std::filesystem::path& user, bool tips,
                                                      test_support::Battles battles = test_support::Battles::Double) {
        auto camp = std::make_unique<test_support::CampServices>(user, tips, battles);
        camp->tree.set_context(context());
        if (!globals_declared_) declare_shader_globals(window_->canvas().globals());
        globals_declared_ = true;
        camp->gui->set_text_measure(&measure_);
        return camp;
    }
    engine::Image draw(test_support::CampServices& camp, const char* keep_as = nullptr) {
        engine::SceneRenderer renderer;
        engine::GlCanvas& canvas = window_->begin_frame(Color::black());
        renderer.draw(camp.tree.root(), canvas);
        window_->end_frame();
        if (const char* dir = std::getenv("GLOAMRIDE_CAMP_SCREENSHOTS_OUT"); dir && keep_as) {
            std::filesystem::create_directories(dir);
            window_->save_screenshot(std::filesystem::path(dir) / keep_as);
        }
        return window_->screenshot();
    }
    void click(test_support::CampServices& camp, Vec2 at) {
        // The pointer moves there first, as a hand would.
        camp.tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, Vec2{}));
        camp.tree.step(test_support::CAMP_FRAME);
        camp.click(at);
    }

    const engine::FontTextMeasure measure_;
    bool globals_declared_ = false;
};

Vec2 centre_of(const engine::Control& c) { return c.global_position() + c.size() * 0.5; }

TEST_F(HomeBaseWindowTest, StageOneWonFromTheMapShowsItsStarsAndOpensStageTwoAlsoAfterARestart) {
    std::string why;
    const std::optional<BattleScript> script =
        parse_battle_script(test_support::read_file_bytes(std::filesystem::path(GLOAMRIDE_SOURCE_DIR) /
                                                          "content/scripts/stage_1_victory.json"),
                            why);
    ASSERT_TRUE(script.has_value()) << why;
    test_support::TempDir user;
    {
        auto camp = start(user.path(), false, test_support::Battles::Real);
        HomeBase& map = camp->open_map();
        ASSERT_TRUE(map.stage_button(2)->disabled());
        click(*camp, centre_of(*map.stage_button(1)));
        camp->frames(1);
        auto* battle = dynamic_cast<StageScreen*>(camp->tree.current_scene());
        ASSERT_NE(battle, nullptr) << "the press opened stage 1's battle";

        // The committed script plays it to the end at double speed.
        camp->tree.root().add_child<ScriptedPlayer>(*script);
        for (int i = 0; i < 60 * 60 * 10 && !battle->level_over(); ++i) {
            if (battle->is_ready()) camp->tree.set_time_scale(2.0);
            camp->tree.step(test_support::CAMP_FRAME);
        }
        ASSERT_TRUE(battle->level_over());
        camp->tree.set_time_scale(1.0);
        EXPECT_EQ(camp->levels().highest_unlocked_level, 2) << "won";
        // Every way out of a battle leads to the map.
        ASSERT_TRUE(camp->services().screens().change_to_screen(HomeBase::NAME).accepted());
        camp->frames(2);
        HomeBase& back = camp->map();
        camp->seconds(1.2);
        auto* meter = back.stage_button(1)->parent()->find<StageStarMeter>("StageStarMeter1", false);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->stars_earned(), camp->levels().get_stars(1));
        EXPECT_GE(meter->stars_earned(), 1);
        EXPECT_NE(back.stage_button(1)->parent()->find<StageClearMark>("StageClearMark1", false), nullptr);
        EXPECT_FALSE(back.stage_button(2)->disabled());

        // On screen: the mark's red over stage 1, gold stars under it.
        const engine::Image img = draw(*camp);
        const Vec2 mark = centre_of(*back.stage_button(1));
        const Color slash = img.color_at(static_cast<int>(mark.x), static_cast<int>(mark.y));
        EXPECT_GT(slash.r, slash.b + 0.1);
        const Vec2 star = meter->global_position();
        const Color gold = img.color_at(static_cast<int>(star.x), static_cast<int>(star.y));
        EXPECT_GT(gold.r, 0.7);
        EXPECT_GT(gold.g, 0.5);
        EXPECT_LT(gold.b, 0.45);

        // Stage 2 now opens its battle.
        click(*camp, centre_of(*back.stage_button(2)));
        camp->frames(1);
        EXPECT_NE(dynamic_cast<StageScreen*>(camp->tree.current_scene()), nullptr);
        camp->services().save_on_exit();
    }
    // The game starts again on the same folder.
    auto camp = start(user.path(), false);
    HomeBase& map = camp->open_map();
    camp->seconds(1.2);
    auto* meter = map.stage_button(1)->parent()->find<StageStarMeter>("StageStarMeter1", false);
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->stars_earned(), camp->levels().get_stars(1));
    EXPECT_GE(meter->stars_earned(), 1);
    EXPECT_FALSE(map.stage_button(2)->disabled());
    EXPECT_TRUE(map.stage_button(3)->disabled());
}

TEST_F(HomeBaseWindowTest, TheMapsPicturesReadAsAPaintedMap) {
    // A new profile: only zone 1, stage 1 open with its arrow, the first tip.
    {
        test_support::TempDir user;
        auto camp = start(user.path(), true);
        camp->open_map();
        camp->seconds(0.6);
        const engine::Image img = draw(*camp, "camp_new_profile.png");
        const auto& stage1 = camp_layout::ZONE_TABLE[0].stages[0];
        const Color marker = img.color_at(static_cast<int>(stage1.x), static_cast<int>(stage1.y + 30));
        EXPECT_GT(marker.r, marker.b + 0.1) << "the open stage's marker is warm red";
        const Color ground = img.color_at(60, 400);
        EXPECT_GT(ground.g, ground.b) << "Grimwood's moss";
    }
    // Stages cleared at one, two and three stars, the dock along the bottom.
    {
        test_support::TempDir user;
        auto camp = start(user.path(), false);
        for (int stage = 1; stage <= 3; ++stage) camp->levels().complete_level(stage, stage);
        camp->open_map();
        camp->seconds(1.5);
        const engine::Image img = draw(*camp, "camp_stars.png");
        const Color plate = img.color_at(160, 1080 - 178 + 99 + 21);
        EXPECT_GT(plate.r, plate.b + 0.08) << "the dock's wine-red plates";
    }
    // Every zone panel, the campaign complete.
    test_support::TempDir user;
    auto camp = start(user.path(), false);
    camp->levels().highest_unlocked_level = 51;
    HomeBase& map = camp->open_map();
    camp->advance(7.5);  // every mark has stamped
    double last_luma = -1;
    for (int zone = 1; zone <= camp_layout::ZONES; ++zone) {
        SCOPED_TRACE(zone);
        map.map_scroller()->set_scroll({camp_layout::PANEL_WIDTH * (zone - 1), 0});
        camp->frames(2);
        const std::string name = "camp_zone_" + std::to_string(zone) + ".png";
        const engine::Image img = draw(*camp, name.c_str());
        const Color sample = img.color_at(960, 300);
        EXPECT_NE(luma(sample), last_luma) << "each zone its own ground";
        last_luma = luma(sample);
    }
}

TEST_F(HomeBaseWindowTest, AClearedStageKeepsItsNumberInSightAndItsStarsOnADarkLedge) {
    // Stage 1 cleared with two stars, stage 2 open: as the map shows them at 1080p.
    test_support::TempDir user;
    auto camp = start(user.path(), false);
    camp->levels().complete_level(1, 2);
    HomeBase& map = camp->open_map();
    camp->seconds(1.5);
    const engine::Image img = draw(*camp, "camp_cleared_stage.png");
    const auto warm_white = [](Color c) { return c.r > 0.9 && c.g > 0.85 && c.b > 0.65; };
    const auto ink_of = [](Color c) { return luma(c) < 0.2; };

    // The number: the cleared stage's tab shows it in warm white beside the mark, where an open
    // stage's shield shows only its rim.
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        const Vec2 tab = map.stage_button(stage)->global_position() + CampStageButton::TAB_CENTRE;
        int lit = 0;
        for (int y = -9; y <= 9; ++y)
            for (int x = -9; x <= 9; ++x)
                lit += warm_white(img.color_at(static_cast<int>(tab.x) + x, static_cast<int>(tab.y) + y)) ? 1 : 0;
        if (stage == 1)
            EXPECT_GE(lit, 12) << "the number beside the clear mark";
        else
            EXPECT_LT(lit, 3) << "an open stage keeps its number in the middle";
    }
    auto* meter = map.stage_button(1)->parent()->find<StageStarMeter>("StageStarMeter1", false);
    ASSERT_NE(meter, nullptr);
    const Vec2 row = meter->global_position();
    // The stars: gold, each at the size the meter is drawn at, on dark ground at both ends of the
    // row and between the stars, never on the stone pad's rim.
    const double r = StageStarMeter::STAR_RADIUS, step = StageStarMeter::STAR_SPACING;
    const Color gold = img.color_at(static_cast<int>(row.x - step), static_cast<int>(row.y));
    EXPECT_GT(gold.r, 0.7);
    EXPECT_LT(gold.b, 0.45);
    for (const Vec2 ground :
         {Vec2{row.x - step - r - 4, row.y}, Vec2{row.x + step + r + 4, row.y}, Vec2{row.x - step / 2, row.y + r},
          Vec2{row.x + step / 2, row.y + r}, Vec2{row.x, row.y + r + 3}}) {
        SCOPED_TRACE(testing::Message() << ground.x << ", " << ground.y);
        EXPECT_TRUE(ink_of(img.color_at(static_cast<int>(ground.x), static_cast<int>(ground.y))));
    }
}

TEST_F(HomeBaseWindowTest, OnAScreenWithATaskBarTheMapSitsBetweenEvenBars) {
    // 1920 x 1048: a 1080p screen less a task bar. The map is drawn for the design space alone,
    // so it keeps its proportions with a bar on each side rather than a band on one.
    test_support::TempDir user;
    auto camp = start(user.path(), false);
    window_->set_fit_mode(WINDOW_FIT);
    window_->set_size(1920, 1048);
    const engine::ViewFit fit = window_->fit();
    camp->gui->set_viewport_size(fit.visible_size);
    camp->open_map();
    camp->seconds(0.6);
    const engine::Image img = draw(*camp, "camp_1920x1048.png");
    window_->set_size(1920, 1080);
    ASSERT_EQ(img.width, 1920);
    ASSERT_EQ(img.height, 1048);
    const double left_bar = fit.viewport_px.position.x;
    const double right_bar = 1920 - fit.viewport_px.end().x;
    EXPECT_NEAR(left_bar, right_bar, 1.0);
    EXPECT_LT(left_bar, 40.0);
    const auto column_lit = [&](int x) {
        double sum = 0;
        for (int y = 100; y < 948; y += 16) sum += luma(img.color_at(x, y));
        return sum / 53.0;
    };
    if (left_bar >= 2) {
        EXPECT_LT(column_lit(1), 0.02) << "the left bar";
        EXPECT_LT(column_lit(1918), 0.02) << "the right bar, as wide";
    }
    EXPECT_GT(column_lit(int(left_bar) + 8), 0.05) << "the map starts after the left bar";
    EXPECT_GT(column_lit(int(1920 - right_bar) - 8), 0.05) << "and runs to the right bar";
}

}  // namespace
