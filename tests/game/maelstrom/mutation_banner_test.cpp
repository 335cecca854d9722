/*
 * Checks the two places where the active mutations are shown: a small chip with the waves left,
 * built by make_chip and filled by update_chip, and a large banner that show_mutations fades in,
 * holds and fades out. The banner tests step a stage in sixtieths of a second and sample the
 * band's alpha, scale and visibility at points on its timeline of about 4.3 s. Both displays must
 * let the mouse through to the field, and the banner must keep real time whatever the game speed
 * or pause.
 */
#include "game/maelstrom/mutation_banner.h"

#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "support/gui_fixture.h"

using engine::Color;
using engine::Vec2;
using game::MutationBanner;
namespace md = game::rift_mutation_data;

namespace {

// Looks each id up in the mutation table and keeps the order given, which is the order in which
// the names are expected in the texts.
std::vector<md::Mutation> set_of(std::initializer_list<const char*> ids) {
    std::vector<md::Mutation> rows;
    for (const char* id : ids) rows.push_back(md::by_id(id));
    return rows;
}

const engine::Label& label(const engine::Control& chip, const char* path) {
    return *chip.get_node_as<engine::Label>(path);
}

// The cast is to a reference, so a panel style that is not a flat box throws instead of being read
// wrongly.
const engine::StyleBoxFlat& face_of(const engine::Control& panel) {
    return dynamic_cast<const engine::StyleBoxFlat&>(*panel.theme_stylebox("panel"));
}

// Colours are compared per channel with a tolerance of 1e-6, as exact equality would be fragile
// for channel values that come from hex numbers.
bool same(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-6 && std::abs(a.g - b.g) < 1e-6 && std::abs(a.b - b.b) < 1e-6 &&
           std::abs(a.a - b.a) < 1e-6;
}

struct BannerStage : test_support::GuiStage {
    BannerStage() : GuiStage({1920, 1080}) {}
    // Initialised after the GuiStage base, so screen already exists when the banner is added to
    // it. The screen owns the banner.
    MutationBanner& banner = screen.add_child<MutationBanner>();
    // Real seconds, in frames.
    void run(double seconds) {
        // The product is rounded and not cut off, so that a result just under a whole number does
        // not lose a frame: 0.15 s is 9 frames and 0.05 s is 3.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) tree.step(1.0 / 60);
    }
    double alpha() const { return banner.band().modulate().a; }
};

}  // namespace

TEST(MutationBannerTest, AFreshChipIsHiddenLetsTheMouseThroughAndReadsMutation) {
    // The chip comes back owned by the caller and without a parent. It stays hidden until
    // update_chip gives it something to show.
    std::unique_ptr<engine::PanelContainer> chip = game::make_chip();
    EXPECT_EQ(chip->name(), "MutationChip");
    EXPECT_FALSE(chip->visible());
    EXPECT_EQ(chip->parent(), nullptr);
    EXPECT_EQ(chip->v_size_flags(), engine::size_flags::SHRINK_CENTER);
    const engine::StyleBoxFlat& face = face_of(*chip);
    EXPECT_TRUE(same(face.bg_color, Color::hex(0x161a26).with_alpha(0.85)));
    EXPECT_TRUE(same(face.border_color, Color::hex(0x6f9fb0)));
    EXPECT_EQ(face.border_width[0], 2);
    EXPECT_EQ(face.corner_radius[0], 10);
    EXPECT_EQ(face.content_margin(engine::Side::Left), 14);
    EXPECT_EQ(face.content_margin(engine::Side::Right), 14);
    EXPECT_EQ(face.content_margin(engine::Side::Top), 6);
    EXPECT_EQ(face.content_margin(engine::Side::Bottom), 6);
    auto* readout = chip->get_node_as<engine::VBoxContainer>("Readout");
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->theme_constant("separation"), 0);
    struct Line {
        const char* path;
        const char* text;
        int size;
        Color color;
    };
    for (const Line l : {Line{"Readout/Caption", "MUTATION", 16, Color::hex(0x6f9fb0)},
                         Line{"Readout/Names", "", 24, Color::hex(0xe8f6ff)}}) {
        const engine::Label& line = label(*chip, l.path);
        EXPECT_EQ(line.text(), l.text) << l.path;
        EXPECT_EQ(line.theme_font_size(), l.size) << l.path;
        EXPECT_TRUE(same(line.theme_color("font_color"), l.color)) << l.path;
    }
    const std::vector<const engine::Control*> all{chip.get(), readout, &label(*chip, "Readout/Caption"),
                                                  &label(*chip, "Readout/Names")};
    // All four controls are checked, since a single one that did not ignore the mouse would catch
    // presses meant for what lies beneath.
    for (const engine::Control* c : all) EXPECT_EQ(c->mouse_filter(), engine::MouseFilter::Ignore) << c->name();
}

TEST(MutationBannerTest, TheChipCountsTheWavesLeftAndHidesWithoutASet) {
    struct Case {
        std::vector<md::Mutation> rows;
        int waves_left;
        bool shown;
        const char* caption;
        const char* names;
    };
    // Text depends on the count: 4 gives "4 WAVES LEFT" and 1 the singular "1 WAVE LEFT". The chip
    // hides at 0 or below even with a set, and with an empty set even when 3 waves are left.
    const Case cases[] = {
        {set_of({"fog", "haste"}), 4, true, "MUTATION  \u00b7  4 WAVES LEFT", "FOG + HASTE"},
        {set_of({"drought"}), 1, true, "MUTATION  \u00b7  1 WAVE LEFT", "SHARD DROUGHT"},
        {set_of({"fog", "haste"}), 5, true, "MUTATION  \u00b7  5 WAVES LEFT", "FOG + HASTE"},
        {set_of({"fog", "haste"}), 0, false, nullptr, nullptr},
        {set_of({"fog"}), -2, false, nullptr, nullptr},
        {{}, 3, false, nullptr, nullptr},
    };
    std::unique_ptr<engine::PanelContainer> chip = game::make_chip();
    for (const Case& c : cases) {
        // Each case starts from a shown chip, so hiding is seen as well as showing.
        chip->show();
        game::update_chip(chip.get(), c.rows, c.waves_left);
        EXPECT_EQ(chip->visible(), c.shown) << c.waves_left;
        // A hidden chip has no expected text; its two strings in the table are null and must not
        // be compared.
        if (!c.shown) continue;
        EXPECT_EQ(label(*chip, "Readout/Caption").text(), c.caption);
        EXPECT_EQ(label(*chip, "Readout/Names").text(), c.names);
    }
    game::update_chip(nullptr, set_of({"fog"}), 3);  // no chip: nothing happens
}

TEST(MutationBannerTest, TheBandReadsTheSetCentredUnderTheTopAndTakesNoClick) {
    BannerStage stage;
    MutationBanner& banner = stage.banner;
    EXPECT_EQ(banner.name(), "MutationBanner");
    // The mode that keeps a node processing while the tree is paused; the timeline test below
    // depends on it.
    EXPECT_EQ(banner.process_mode(), engine::ProcessMode::Always);
    stage.run(0.1);
    EXPECT_EQ(banner.size(), (Vec2{1920, 1080}));

    banner.show_mutations({});
    stage.run(0.1);
    EXPECT_FALSE(banner.band().visible()) << "an empty set shows nothing";

    const auto rows = set_of({"fog", "haste"});
    banner.show_mutations(rows);
    // After one second the fade-in and the growth are over and the fade-out is far off, so the
    // band's rectangle is measured at its full scale.
    stage.run(1.0);
    EXPECT_EQ(banner.title().text(), "FOG  +  HASTE");
    // One blurb per line, in the same order as the names in the title.
    EXPECT_EQ(banner.blurbs().text(), rows[0].blurb + "\n" + rows[1].blurb);
    EXPECT_EQ(banner.title().theme_font_size(), 48);
    EXPECT_EQ(banner.blurbs().theme_font_size(), 26);
    EXPECT_TRUE(same(banner.title().theme_color("font_color"), Color::hex(0xe8f6ff)));
    EXPECT_TRUE(same(banner.blurbs().theme_color("font_color"), Color::hex(0xd7e6ec)));
    const auto* heading = banner.band().get_node_as<engine::Label>("Lines/Heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "THE RIFT MUTATES");

    const engine::PanelContainer& band = banner.band();
    ASSERT_TRUE(band.visible());
    const engine::Rect2 r = band.global_rect();
    EXPECT_EQ(r.size, band.combined_minimum_size()) << "shrunk to its text";
    // The tolerance of one pixel leaves room for a band width that cannot be centred exactly on
    // 960.
    EXPECT_NEAR(r.position.x + r.size.x / 2, 960, 1.0) << "centred";
    EXPECT_NEAR(r.position.y, MutationBanner::TOP_PX, 1e-6);
    const engine::StyleBoxFlat& face = face_of(band);
    EXPECT_TRUE(same(face.bg_color, Color::hex(0x161a26).with_alpha(0.94)));
    EXPECT_TRUE(same(face.border_color, Color::hex(0x6f9fb0)));
    EXPECT_EQ(face.border_width[0], 3);
    EXPECT_EQ(face.corner_radius[0], 14);
    EXPECT_EQ(face.shadow_size, 18);
    EXPECT_TRUE(same(face.shadow_color, Color(0, 0, 0, 0.6)));
    EXPECT_EQ(face.content_margin(engine::Side::Left), 48);
    EXPECT_EQ(face.content_margin(engine::Side::Top), 18);
    EXPECT_EQ(face.content_margin(engine::Side::Bottom), 20);

    // The whole screen, the band's middle included, lets a press through to the field.
    for (Vec2 at : {r.position + r.size / 2.0, Vec2{40, 1000}})
        EXPECT_FALSE(test_support::click(stage.gui, at)) << at.x << "," << at.y;
}

TEST(MutationBannerTest, TheTimelineRunsInRealTimeAtAnySpeedAndWhilePaused) {
    struct Case {
        double speed;
        bool paused;
    };
    // Speed and pause must both leave the timeline alone. If speed 2 reached the fade, 0.15 s
    // would count as 0.3 s and alpha would be near 1 instead of 0.5; if the pause did, alpha would
    // stay 0.
    for (const Case c : {Case{1.0, false}, Case{2.0, false}, Case{2.0, true}, Case{3.0, true}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.paused ? ", paused" : ""));
        BannerStage stage;
        stage.tree.set_time_scale(c.speed);
        // The pause lasts as long as this object lives. It is declared after the stage, so it is
        // released before the tree it belongs to is destroyed.
        std::optional<engine::PauseHold> hold;
        if (c.paused) hold.emplace(stage.tree.hold_pause());
        stage.run(0.1);
        stage.banner.show_mutations(set_of({"fog"}));
        // No frame has run since the call, so these are the starting values: fully transparent and
        // at 0.94 of full size.
        EXPECT_EQ(stage.alpha(), 0.0);
        EXPECT_EQ(stage.banner.band().scale(), (Vec2{0.94, 0.94}));
        EXPECT_EQ(stage.banner.band().pivot_offset(), stage.banner.band().size() * 0.5) << "scaled about its centre";

        stage.run(0.15);
        EXPECT_NEAR(stage.alpha(), 0.5, 0.05) << "half faded in";
        double widest = 0;
        // The scale goes past 1 and comes back within this stretch, so it is sampled after each of
        // the 12 frames; one reading at the end could miss the peak. The loop takes 0.2 s and ends
        // 0.35 s in.
        for (int i = 0; i < 12; ++i) {
            stage.run(1.0 / 60);
            widest = std::max(widest, stage.banner.band().scale().x);
        }
        EXPECT_GT(widest, 1.0) << "the growth overshoots";
        EXPECT_NEAR(stage.alpha(), 1.0, 1e-9);
        stage.run(0.05);  // 0.4 s in
        EXPECT_NEAR(stage.banner.band().scale().x, 1.0, 1e-9);

        stage.run(3.4);  // 3.8 s in: still holding
        EXPECT_TRUE(stage.banner.band().visible());
        EXPECT_NEAR(stage.alpha(), 1.0, 1e-9);
        // The fade-out runs from 3.8 s to 4.3 s, so halfway through, at 4.05 s, alpha is about
        // 0.5.
        stage.run(0.25);  // 4.05 s: fading out
        EXPECT_NEAR(stage.alpha(), 0.5, 0.05);
        stage.run(0.25);  // 4.3 s: gone
        EXPECT_FALSE(stage.banner.band().visible());
    }
}

TEST(MutationBannerTest, ASecondSetRestartsTheAnnouncement) {
    BannerStage stage;
    stage.run(0.1);
    stage.banner.show_mutations(set_of({"fog"}));
    stage.run(3.0);
    // The second set arrives 3 s in, while the first one is still held. It must replace the
    // running animation, not wait for it or play alongside it.
    stage.banner.show_mutations(set_of({"swarm", "haste"}));
    EXPECT_EQ(stage.banner.title().text(), "SWARM  +  HASTE");
    EXPECT_EQ(stage.alpha(), 0.0) << "the new text fades in from the start";
    stage.run(2.0);  // 5 s after the first: the first animation would have hidden the band
    EXPECT_TRUE(stage.banner.band().visible());
    EXPECT_NEAR(stage.alpha(), 1.0, 1e-9);
    // This is 4.4 s after the second call, just past the 4.3 s that a full announcement takes, so
    // the restarted timeline has ended as well.
    stage.run(2.4);
    EXPECT_FALSE(stage.banner.band().visible());
}
