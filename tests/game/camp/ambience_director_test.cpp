// The zone ambience director on a map of its own: a scroller over a row of eleven panels
// (the ten zones and the Maelstrom's), each its picture first and a stage button.
#include "game/camp/ambience_director.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/line_2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "game/camp/zone_ambience_data.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Vec2;

namespace {

// Runs the ambience director on a small hand-built camp screen, then checks the recipe table by
// itself. The fixture lays out ten panels, installs the director on them and adds an eleventh
// panel afterwards. Tests scroll, change a setting or hide a panel, step the tree so the director
// can react, and then read the state of its zones. Zones and recipes count from 0, so the panel
// named Zone7 is zone 6.
constexpr double FRAME = 1.0 / 60.0;
// The panel is as large as the view, so scrolling to 1920 * n makes panel n fill it exactly.
constexpr Vec2 PANEL{1920, 1080};

class AmbienceDirectorTest : public ::testing::Test {
protected:
    AmbienceDirectorTest() {
        gui.set_viewport_size({1920, 1080});
        auto& screen = tree.root().add_child<engine::Control>("Camp");
        screen.set_size({1920, 1080});
        scroller = &screen.add_child<engine::ScrollContainer>("SCROLLER");
        scroller->set_size({1920, 1080});
        row = &scroller->add_child<engine::HBoxContainer>("Row");
        // Without a gap, panel n starts at exactly 1920 * n, which the scroll positions in the
        // tests rely on.
        row->add_theme_constant_override("separation", 0);
        for (int i = 0; i < 10; ++i) add_panel("Zone" + std::to_string(i + 1));
        // This step lets the row lay out the ten panels before the director is installed on them.
        tree.step(FRAME);
        director = AmbienceDirector::install(screen, *scroller);
        // A fixed seed makes the random draws for birds and bolts the same on each run.
        director->set_seed(11);
        add_panel("Maelstrom");
    }
    // The order of the children matters: the picture comes first and the button second, and the
    // director has to slot its layers in around them.
    engine::Control& add_panel(const std::string& name) {
        auto& panel = row->add_child<engine::Control>(name);
        panel.set_custom_minimum_size(PANEL);
        panel.add_child<engine::TextureRect>("Picture").set_size(PANEL);
        panel.add_child<engine::Button>("1", "Stage").set_rect({{300, 600}, {96, 96}});
        return panel;
    }
    std::vector<std::string> child_names(const engine::Node& node) {
        std::vector<std::string> names;
        for (const auto& c : node.children()) names.push_back(c->name());
        return names;
    }
    // The scroll alone does not update the zones; the step lets the director test again which
    // panels are near the view.
    void scroll_to(double x) {
        scroller->set_scroll({x, 0});
        tree.step(FRAME);
    }
    int active_count() {
        int n = 0;
        for (const auto& z : director->zones()) n += z.active;
        return n;
    }

    // The order of these members matters. The gui and settings are created from the tree and the
    // directory above them, and destruction runs in reverse, so the tree and its settings node go
    // before the directory does.
    test_support::TempDir tmp;
    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    SettingsManager& settings = tree.root().add_child<SettingsManager>(engine::UserDir(tmp.path()));
    // These pointers own nothing: the nodes belong to the tree.
    engine::ScrollContainer* scroller = nullptr;
    engine::HBoxContainer* row = nullptr;
    AmbienceDirector* director = nullptr;
};

TEST_F(AmbienceDirectorTest, DressesTheTenZonesInLayersAroundTheirContent) {
    ASSERT_EQ(director->zones().size(), 10u) << "the Maelstrom panel, added later, stays bare";
    EXPECT_EQ(child_names(*row->children().back()), (std::vector<std::string>{"Picture", "Stage"}));
    EXPECT_EQ(child_names(*director->zones()[0].node),
              (std::vector<std::string>{"Picture", "AmbienceBack", "Stage", "AmbienceFront"}))
        << "Grimwood has no fog overlays";
    // Both fog layers carry the same name. One lies straight on the picture, behind everything
    // else, and the other comes last, in front of the stage button.
    EXPECT_EQ(child_names(*director->zones()[1].node),
              (std::vector<std::string>{"Picture", "Fog", "AmbienceBack", "Stage", "AmbienceFront", "Fog"}));
    for (const auto& zone : director->zones()) {
        ASSERT_NE(zone.background, nullptr);
        ASSERT_NE(zone.background->material(), nullptr) << "the zone shader on the picture";
        EXPECT_EQ(zone.size, PANEL);
        EXPECT_TRUE(zone.node->clip_contents());
    }
    const auto& blood = director->zones()[6];
    EXPECT_EQ(std::get<bool>(*blood.background->material()->get("blood_coast_water")), true);
    EXPECT_EQ(blood.beams.size(), 1u);
    EXPECT_EQ(blood.birds.size(), 10u);
    EXPECT_EQ(director->zones()[9].bolts.size(), 2u);
}

TEST_F(AmbienceDirectorTest, ATorchIsAFireOfItsOwnSize) {
    // Grimwood: one glow, then two fires, then five torches; each fire a pool and a core.
    const auto& grimwood = director->zones()[0];
    // That makes 15 entries: the glow is 0, the two fires take 1 to 4, and the first torch has its
    // pool at 5 and its core at 6.
    ASSERT_EQ(grimwood.flickers.size(), 1u + 2 * 2 + 5 * 2);
    const AmbienceDirector::Flicker& pool = grimwood.flickers[5];
    const AmbienceDirector::Flicker& core = grimwood.flickers[6];
    // Scale times 160 gives the drawn width, and half of that the reach: a scale of 0.5425 gives
    // 86.8 px across and 43.4 px out.
    EXPECT_NEAR(pool.base_scale.x * 160 / 2, 43.4, 1e-9) << "a torch's pool reaches 43.4 px";
    EXPECT_NEAR(core.base_scale.x * 96 / 2 / 0.8, 8.06, 1e-9) << "its core 8.06 px";
    EXPECT_NEAR(pool.base_alpha, 0.34, 1e-9);

    int smokes = 0;
    int embers = 0;
    for (const engine::Particles* e : grimwood.emitters) {
        // Name and amount together pick out the torches. If the two larger fires used the same
        // amounts, the counts would rise above five.
        if (e->name() == "Smoke" && e->amount == 2) ++smokes;
        if (e->name() == "Embers" && e->amount == 9) {
            ++embers;
            EXPECT_NEAR(e->initial_velocity.max, 89.84, 1e-9);
        }
    }
    EXPECT_EQ(smokes, 5) << "every torch smokes with two particles";
    EXPECT_EQ(embers, 5);
    // Lightening by 0.5 moves each colour channel halfway to 1, so 0.5 becomes 0.75 and 0 becomes
    // 0.5, while alpha stays at 0.4.
    EXPECT_EQ(AmbienceDirector::lighten({1.0, 0.5, 0.0, 0.4}, 0.5), (engine::Color{1.0, 0.75, 0.5, 0.4}));
}

TEST_F(AmbienceDirectorTest, OnlyZonesNearTheViewRunAndMotionOffStopsThemAll) {
    tree.step(FRAME);
    EXPECT_EQ(active_count(), 2) << "the first panel and its neighbour, which starts within the margin";
    EXPECT_TRUE(director->zones()[0].active);
    EXPECT_TRUE(director->zones()[1].active);

    // A panel whose right edge is exactly 700 px left of the view still runs.
    scroll_to(1920 * 3 + 700);
    // The view now spans x 6460 to 8380. Panel 2 ends at 5760, exactly 700 px away, while panel 1
    // ends at 3840 and is far outside.
    EXPECT_TRUE(director->zones()[2].active);
    EXPECT_TRUE(director->zones()[3].active);
    EXPECT_FALSE(director->zones()[1].active);

    director->zones()[3].node->set_visible(false);
    tree.step(FRAME);
    EXPECT_FALSE(director->zones()[3].active) << "a locked zone never runs";
    // Shown again so that the last check can expect this zone to run.
    director->zones()[3].node->set_visible(true);

    settings.motion_effects_enabled = false;
    tree.step(FRAME);
    EXPECT_EQ(active_count(), 0);
    const auto& zone = director->zones()[2];
    EXPECT_FALSE(zone.back->visible());
    for (const engine::Node2D* fog : zone.overlays) EXPECT_FALSE(fog->visible());
    for (const engine::Particles* e : zone.emitters) EXPECT_FALSE(e->emitting());
    EXPECT_NE(zone.background->material(), nullptr) << "the picture keeps its shader";

    settings.motion_effects_enabled = true;
    // Turning the setting back on is enough; no new scroll is needed to wake the zones in range.
    tree.step(FRAME);
    EXPECT_TRUE(director->zones()[2].active);
    EXPECT_TRUE(director->zones()[3].active);
}

TEST_F(AmbienceDirectorTest, TheDeveloperSwitchFreezesTheFrameWork) {
    tree.step(FRAME);
    director->set_running(false);
    // Zones are switched on by hand, even those far from the view, so that a range test running
    // while stopped would show up as fewer than ten active.
    for (auto& zone : director->zones()) director->set_zone_active(zone, true);
    const double time = director->time();
    tree.step(FRAME);
    EXPECT_EQ(director->time(), time) << "nothing moves while stopped";
    EXPECT_EQ(active_count(), 10) << "zones stay as last set";
    director->set_running(true);
    tree.step(FRAME);
    EXPECT_EQ(active_count(), 2) << "the next frame's test switches off those out of range";
}

TEST_F(AmbienceDirectorTest, BirdsReturnAcrossThePanelAndLightningStrikesOnTime) {
    auto& blood = director->zones()[6];
    scroll_to(1920 * 6);
    ASSERT_TRUE(blood.active);
    AmbienceDirector::Bird& bird = blood.birds.front();
    bird.direction = 1;
    // The bird is parked beyond the right edge and flies right, so it passes its turning point
    // within the three steps below.
    bird.node->set_position({PANEL.x + 139, 100});
    const double speed = bird.speed;
    for (int i = 0; i < 3; ++i) tree.step(FRAME);
    EXPECT_LT(bird.node->position().x, 0.0) << "re-entered from the left";
    // Each crossing draws a new speed from 0.85 to 1.18 times the old one and a new height, here
    // between 21.6 and 216 px.
    EXPECT_GE(bird.speed, speed * 0.85 - 1e-9);
    EXPECT_LE(bird.speed, speed * 1.18 + 1e-9);
    EXPECT_GE(bird.base_y, PANEL.y * 0.02);
    EXPECT_LE(bird.base_y, PANEL.y * 0.2);
    // However many crossings, the speed stays within half and twice its first.
    for (int i = 0; i < 200; ++i) {
        bird.node->set_position({PANEL.x + 139, 100});
        tree.step(FRAME);
    }
    // The factors multiply up, so a bound is needed: five draws of 1.18 in a row already give
    // about 2.29 times the first speed, and five of 0.85 about 0.44.
    EXPECT_GE(bird.speed, 0.5 * bird.first_speed - 1e-9);
    EXPECT_LE(bird.speed, 2.0 * bird.first_speed + 1e-9);

    auto& abyss = director->zones()[8];
    scroll_to(1920 * 8);
    ASSERT_TRUE(abyss.active);
    AmbienceDirector::Bolt& bolt = abyss.bolts.front();
    EXPECT_GE(bolt.next_at, 0.4);
    EXPECT_LE(bolt.next_at, 3.0);
    EXPECT_DOUBLE_EQ(bolt.line->modulate().a, 0.0) << "dark until the first strike";
    double waited = 0;
    // The cap of 3.2 s lies just above the latest allowed strike, so a bolt that never fires ends
    // the loop and fails the charge check instead of hanging the test.
    while (bolt.charge <= 0 && waited < 3.2) {
        tree.step(FRAME);
        waited += FRAME;
    }
    EXPECT_GT(bolt.charge, 0.0);
    EXPECT_LE(waited, 3.0 + 2 * FRAME);
    // After a strike the next time comes from a wider and later range, 2.2 to 6.5, than the first
    // one's 0.4 to 3.0.
    EXPECT_GE(bolt.next_at, 2.2);
    EXPECT_LE(bolt.next_at, 6.5);
    EXPECT_EQ(bolt.line->points().size(), 10u);
    // Thirty frames are half a second: longer than the flash, yet shorter than the least wait of
    // 2.2, so no second strike can recharge the bolt.
    for (int i = 0; i < 30; ++i) tree.step(FRAME);
    EXPECT_DOUBLE_EQ(bolt.charge, 0.0) << "a flash dies within about 0.3 s";
}

TEST(ZoneAmbienceRecipes, TenRecipesInMapOrder) {
    namespace za = zone_ambience;
    // An index outside 0 to 9 gives a recipe marked empty, so callers can test the flag.
    for (int index : {-1, 10, 99}) EXPECT_TRUE(za::recipe(index).empty) << index;
    za::Recipe first = za::recipe(0);
    first.fires.clear();
    EXPECT_EQ(za::recipe(0).fires.size(), 2u) << "every call makes a new record";
    for (int i = 0; i < 10; ++i) {
        const za::Recipe r = za::recipe(i);
        EXPECT_FALSE(r.empty) << i;
        const bool no_fog = i == 0 || i == 2;
        // Both fog layers are present or absent together; zones 0 and 2 have neither.
        EXPECT_EQ(r.mid_fog.has_value(), !no_fog) << i;
        EXPECT_EQ(r.near_fog.has_value(), !no_fog) << i;
        const bool any_switch = r.grimwood_motion || r.blackfen_ripples || r.ironspine_frost || r.blightland_motion ||
                                r.dead_kingdom_souls || r.blood_coast_water || r.abyss_orb_charge || r.world_end_energy;
        EXPECT_EQ(any_switch, i != 3 && i != 7) << "Ashen Marches and Hellscar set no switch";
        if (r.mid_fog) {
            // The two fog ranges do not overlap: the mid layer ends at 0.34 and the near one
            // begins at 0.66.
            EXPECT_GE(r.mid_fog->y_bias, 0.3);
            EXPECT_LE(r.mid_fog->y_bias, 0.34);
        }
        if (r.near_fog) {
            EXPECT_GE(r.near_fog->y_bias, 0.66);
            EXPECT_LE(r.near_fog->y_bias, 0.75);
        }
    }
    EXPECT_EQ(za::recipe(7).fires.size(), 10u);
    EXPECT_EQ(za::recipe(8).candles.size(), 10u);
    EXPECT_EQ(za::recipe(8).torch_color, (engine::Color{0.38, 0.9, 1, 1}));
    EXPECT_DOUBLE_EQ(za::recipe(8).chain_sway_px, 6);
}

// Every place a recipe names lies on its panel, every band runs downward inside it, and every
// bolt's region fits: a misplaced fire or a band upside down would draw off the picture.
TEST(ZoneAmbienceRecipes, EveryPlaceAndBandFitsThePanel) {
    namespace za = zone_ambience;
    // Places are fractions of the panel and not pixels, and the edges 0 and 1 count as inside.
    auto on_panel = [](engine::Vec2 p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; };
    // The strict comparison also refuses a band of no height, such as 0.2 to 0.2.
    auto band_ok = [](za::Band b) { return b.top >= 0 && b.top < b.bottom && b.bottom <= 1; };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const za::Recipe r = za::recipe(i);
        for (const auto& f : r.fires) EXPECT_TRUE(on_panel(f.pos));
        for (const auto& t : r.torches) EXPECT_TRUE(on_panel(t));
        for (const auto& c : r.candles) EXPECT_TRUE(on_panel(c));
        for (const auto& g : r.glows) EXPECT_TRUE(on_panel(g.pos));
        for (const auto& s : r.sprays) EXPECT_TRUE(on_panel(s.pos));
        for (const auto& b : r.beams) EXPECT_TRUE(on_panel(b.pos));
        for (const auto& w : r.wisps) EXPECT_TRUE(band_ok(w.band));
        for (const auto& u : r.updrafts) EXPECT_TRUE(band_ok(u.band));
        for (const auto& c : r.clouds) EXPECT_TRUE(band_ok(c.band));
        if (r.birds) {
            EXPECT_TRUE(band_ok(r.birds->band));
        }
        for (const auto& b : r.bolts) {
            EXPECT_TRUE(on_panel(b.region.position));
            // With both corners inside the unit square, everything between them is inside too.
            EXPECT_TRUE(on_panel(b.region.end()));
            EXPECT_LE(b.interval.x, b.interval.y);
        }
        // Pointers let one loop read both optional layers without copying them; they stay valid
        // because the recipe lives until the end of this pass.
        for (const auto* fog : {&r.mid_fog, &r.near_fog}) {
            if (*fog) {
                EXPECT_TRUE((*fog)->y_bias > 0 && (*fog)->y_bias < 1);
            }
        }
    }
}

}  // namespace
