// The camp's Maelstrom panel on the real camp map: the depth or saved-descent line and the two
// buttons for what the profile holds, abandon armed by a click and disarmed by Tab, two clicks
// deleting the descent and handing the focus to the entrance, an outdated file dropped with the
// rebalance line, the tide lines (none with tides off, no days for a forced tide, the days left at
// fixed clocks) with the tide's look on the vortex, a refused scene leaving the entrance usable,
// and the portal's motion and motes following the settings. What the lines say in every case is
// RiftZoneLinesTest's.
#include "game/maelstrom/rift_zone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/camp/camp_fixture.h"
#include "game/data/rift_tide_calendar.h"
#include "game/maelstrom/rift_tidemarks.h"

using namespace game;
using test_support::Battles;
using test_support::CampServices;

namespace {

class RiftZoneTest : public ::testing::Test {
public:
    explicit RiftZoneTest(Battles battles = Battles::Double) : camp(temp.path(), false, battles) {
        LevelManager& levels = camp.levels();
        for (int stage = 1; stage <= LevelManager::FINAL_LEVEL; ++stage) {
            levels.mark_stage_tutorial_seen(stage);
            levels.complete_level(stage, 3);
        }
    }

    std::filesystem::path save_file() const { return temp.path() / "rift_run.json"; }
    void save(const std::string& json) const { std::ofstream(save_file()) << json; }

    // The map opened, its view on the panel (as the player scrolls there), the dock folded away
    // with M (it covers the panel's lower band) and the panel found.
    RiftZone& open() {
        HomeBase& map = camp.open_map();
        auto* zone = map.zone_row()->find<RiftZone>("RiftZone", false);
        EXPECT_NE(zone, nullptr);
        map.map_scroller()->set_scroll({zone->position().x, 0});
        camp.key('m');
        EXPECT_FALSE(map.dock_shown());
        camp.frames(2);
        return *zone;
    }
    static engine::Vec2 centre_of(const engine::Control& control) {
        return control.global_position() + control.size() / 2.0;
    }

    test_support::TempDir temp;
    CampServices camp;
};

class RiftZoneRefusedTest : public RiftZoneTest {
public:
    RiftZoneRefusedTest() : RiftZoneTest(Battles::None) {}
};

TEST_F(RiftZoneTest, WithNothingSavedItOffersTheRiftAndTheRecords) {
    RiftZone& zone = open();
    EXPECT_EQ(zone.name(), "RiftZone");
    EXPECT_EQ(zone.size(), RiftZone::SIZE);
    EXPECT_EQ(zone.best_label()->text(), "No descent yet");
    EXPECT_EQ(zone.enter_button()->text(), "ENTER THE RIFT");
    EXPECT_EQ(zone.enter_button()->tooltip_text(), "Endless waves. See how deep you can go.");
    EXPECT_FALSE(zone.abandon_button()->visible());
    EXPECT_EQ(zone.find_node("EnterRift", false), zone.enter_button()) << "the camp tip's target";
    EXPECT_EQ(zone.find<engine::Label>("Title", false)->text(), "THE MAELSTROM");
    EXPECT_NE(zone.find<engine::Label>("Blurb", false)->text().find("6 lives and 300 Rift Shards"), std::string::npos);
    // Tides off and no record: no tide lines, no gauge, the vortex in its own colours.
    EXPECT_FALSE(zone.tide_label()->visible());
    EXPECT_FALSE(zone.omen_label()->visible());
    EXPECT_FALSE(zone.gauge()->visible());
    EXPECT_DOUBLE_EQ(zone.vortex_material()->get_float("intensity"), 0.85);
    EXPECT_FALSE(zone.vortex_material()->has_own("void_color"));

    // The records show once the panel refreshes.
    camp.levels().rift_best_wave = 37;
    camp.levels().rift_best_wave_legacy = 52;
    zone.refresh();
    EXPECT_EQ(zone.best_label()->text(), "Deepest descent: wave 37  \u00b7  before the rebalance: wave 52");
}

TEST_F(RiftZoneTest, ASavedDescentIsOfferedAndAbandonedOnlyByTwoPressesInARow) {
    save(R"({"version": 3, "wave": 12, "lives": 9})");
    RiftZone& zone = open();
    EXPECT_EQ(zone.best_label()->text(), "Saved descent: wave 13  \u00b7  9 lives");
    EXPECT_EQ(zone.enter_button()->text(), "CONTINUE DESCENT");
    EXPECT_EQ(zone.enter_button()->tooltip_text(), "Pick up the saved descent where you left it.");
    engine::Button& abandon = *zone.abandon_button();
    ASSERT_TRUE(abandon.is_visible_in_tree());
    EXPECT_EQ(abandon.text(), "Abandon and start fresh");
    EXPECT_EQ(abandon.tooltip_text(), "Throw away the saved descent and start again from wave 1");

    // A first click arms it; Tab takes the focus away and disarms it.
    camp.click(centre_of(abandon));
    EXPECT_TRUE(zone.abandon_armed());
    EXPECT_EQ(abandon.text(), "Press again to abandon it");
    ASSERT_TRUE(abandon.has_focus());
    camp.key(SDLK_TAB);
    EXPECT_FALSE(abandon.has_focus());
    EXPECT_FALSE(zone.abandon_armed());
    EXPECT_EQ(abandon.text(), "Abandon and start fresh");
    EXPECT_TRUE(std::filesystem::exists(save_file()));

    // Two clicks in a row delete it and hand the focus to the entrance.
    camp.click(centre_of(abandon));
    camp.click(centre_of(abandon));
    EXPECT_FALSE(std::filesystem::exists(save_file()));
    EXPECT_FALSE(abandon.visible());
    EXPECT_TRUE(zone.enter_button()->has_focus());
    EXPECT_EQ(zone.enter_button()->text(), "ENTER THE RIFT");
    EXPECT_EQ(zone.best_label()->text(), "No descent yet");

    // Saved as a wave began, the lives the restart costs are shown.
    save(R"({"version": 3, "wave": 12, "lives": 9, "wave_started": true})");
    zone.refresh();
    EXPECT_EQ(zone.best_label()->text(), "Saved descent: wave 13 restarts  \u00b7  8 lives");
    save(R"({"version": 3, "wave": 12, "lives": 1, "wave_started": true})");
    zone.refresh();
    EXPECT_EQ(zone.best_label()->text(), "Saved descent: wave 13 restarts  \u00b7  1 life");
}

TEST_F(RiftZoneTest, AnOutdatedDescentIsDeletedWithTheRebalanceLine) {
    save(R"({"version": 2, "wave": 30, "lives": 4})");
    camp.levels().rift_best_wave = 37;
    RiftZone& zone = open();
    EXPECT_FALSE(std::filesystem::exists(save_file()));
    EXPECT_TRUE(zone.descent_ended());
    EXPECT_EQ(zone.best_label()->text(), "Your saved descent ended with the rebalance");
    EXPECT_EQ(zone.enter_button()->text(), "ENTER THE RIFT");
    EXPECT_FALSE(zone.abandon_button()->visible());
}

TEST_F(RiftZoneTest, TheTideLinesTheirDaysAndTheTidesLook) {
    rift_tide::Calendar& tides = camp.services().tides();
    tides.set_start(1'700'000'000);
    const double end = static_cast<double>(tides.ends_at(1));
    tides.set_clock([end] { return end - 3600.0; });
    RiftZone& zone = open();
    ASSERT_TRUE(zone.tide_label()->visible());
    EXPECT_EQ(zone.tide_label()->text(), "TIDE I  \u00b7  THE TIDE OF ASH  \u00b7  LAST DAY");
    EXPECT_EQ(zone.omen_label()->text(), rift_tide::tide(1).omen + ": " + rift_tide::tide(1).omen_text);
    const engine::Color accent = rift_tide::accent_color(rift_tide::tide(1).accent, engine::Color::white());
    EXPECT_EQ(zone.tide_label()->theme_color("font_color"), accent);
    EXPECT_EQ(zone.omen_label()->theme_color("font_color"), accent.lerp_to(engine::Color::hex(0xe8f6ff), 0.55));
    EXPECT_TRUE(zone.vortex_material()->has_own("void_color")) << "the tide's colours on the vortex";
    EXPECT_TRUE(zone.gauge()->visible()) << "the running tide's mark";

    tides.set_clock([end] { return end - 12 * 86400.0 + 10.0; });
    zone.refresh();
    EXPECT_EQ(zone.tide_label()->text(), "TIDE I  \u00b7  THE TIDE OF ASH  \u00b7  12 DAYS LEFT");
    tides.set_forced(2);
    zone.refresh();
    EXPECT_EQ(zone.tide_label()->text(), "TIDE II  \u00b7  THE HOARFROST TIDE") << "a forced tide has no days";
    tides.set_forced(0);
    zone.refresh();
    EXPECT_FALSE(zone.tide_label()->visible());
    EXPECT_FALSE(zone.omen_label()->visible());
    EXPECT_FALSE(zone.vortex_material()->has_own("void_color")) << "no tide clears its colours";
}

TEST_F(RiftZoneTest, ThePortalMovesOnlyWithMotionAndItsMotesOnlyWithGlows) {
    RiftZone& zone = open();
    SettingsManager& settings = camp.settings();
    camp.frames(30);
    EXPECT_GT(zone.elapsed(), 0.4);
    EXPECT_EQ(zone.mote_places().size(), 12u);
    EXPECT_NE(zone.portal_scale(), 1.0);
    const double gauge_phase = zone.elapsed();

    settings.motion_effects_enabled = false;
    const double still = zone.elapsed();
    const std::vector<engine::Vec2> motes = zone.mote_places();
    camp.frames(30);
    EXPECT_EQ(zone.elapsed(), still) << "the portal stands still";
    EXPECT_EQ(zone.mote_places(), motes) << "and so do the motes";
    EXPECT_GE(zone.elapsed(), gauge_phase);
    settings.glowing_effects = false;
    EXPECT_TRUE(zone.mote_places().empty()) << "no motes without glows";

    EXPECT_EQ(zone.portal_tint(), engine::Color::white());
    zone.enter_button()->grab_focus();
    EXPECT_EQ(zone.portal_tint(), RiftZone::PORTAL_LIT) << "lit while the entrance has the focus";
}

TEST_F(RiftZoneRefusedTest, ARefusedSceneLeavesTheEntranceUsable) {
    RiftZone& zone = open();
    engine::log::Capture log;
    camp.click(centre_of(*zone.enter_button()));
    EXPECT_FALSE(zone.enter_button()->disabled());
    EXPECT_EQ(log.count("Unable to open the rift: "), 1u);
    EXPECT_EQ(camp.current(), "home_base");
}

// The gauge alone, over the records and the calendar it is handed.
TEST(RiftTidemarksTest, TheGaugeShowsTheRecordsAndTheRunningTide) {
    test_support::TempDir temp;
    CampServices camp(temp.path(), false);
    rift_tide::Calendar tides(0);
    auto& gauge = camp.tree.root().add_child<RiftTidemarks>(camp.services().screen_context(), &tides);
    EXPECT_FALSE(gauge.visible()) << "no tide and no record";
    EXPECT_EQ(gauge.position(), RiftTidemarks::PLACE);
    EXPECT_EQ(gauge.size(), RiftTidemarks::SIZE);
    EXPECT_EQ(gauge.mouse_filter(), engine::MouseFilter::Ignore);
    for (const char* layer : {"Stone", "Glow", "Labels"}) EXPECT_NE(gauge.find_node(layer, false), nullptr) << layer;
    gauge.pulse(3.0);
    EXPECT_EQ(gauge.glow_phase(), 0.0) << "a hidden gauge ignores the pulse";

    tides.set_forced(1);
    gauge.refresh();
    camp.frames(1);
    ASSERT_TRUE(gauge.visible());
    auto* mark = gauge.find<engine::Label>("Labels/Mark1");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), "I  Ash  \u00b7  not carved yet");
    EXPECT_DOUBLE_EQ(mark->position().y + mark->size().y / 2, 466.0);
    EXPECT_DOUBLE_EQ(mark->modulate().a, 0.8) << "not carved yet";
    EXPECT_EQ(mark->theme_color("font_color"),
              rift_tide::accent_color(rift_tide::tide(1).accent, engine::Color::white()));
    gauge.pulse(3.0);
    EXPECT_EQ(gauge.glow_phase(), 3.0);

    camp.levels().rift_tide_best = {{"1", 12}, {"2", 45}};
    tides.set_forced(3);
    gauge.refresh();
    camp.frames(1);
    EXPECT_EQ(gauge.top_wave(), 60);
    EXPECT_EQ(gauge.find<engine::Label>("Labels/Mark2")->text(), "II  Hoarfrost  \u00b7  wave 45");
    EXPECT_EQ(gauge.find<engine::Label>("Labels/Mark2")->theme_color("font_color"), RiftTidemarks::PARCHMENT);
    EXPECT_NE(gauge.find_node("Labels/Mark3"), nullptr) << "the running tide, not carved yet";
    EXPECT_EQ(gauge.find_node("Labels/Mark4"), nullptr);
    EXPECT_NE(gauge.find_node("Labels/TIDEMARKS"), nullptr);
}

}  // namespace
