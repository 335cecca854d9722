/*
 * Holds the button faces of two kits to exact numbers: textures, tints, margins, text colours and
 * minimum sizes. Most tests dress a fresh button with a style function and read its theme
 * overrides back, so no screen is needed. One compares recorded drawings instead, and the last
 * checks that the named assets exist in the packaged content. The tint helpers serve both the
 * plank and the iron faces, since both are textures coloured by a modulate factor per state.
 */
#include "game/kit/field_guide_style.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/content.h"
#include "engine/render/recording_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/text_measure.h"
#include "game/kit/battle_hud_style.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Color;

namespace {

// The cast to a reference throws std::bad_cast when the state has some other kind of style box, so
// a wrong face fails the test instead of being skipped.
const engine::StyleBoxTexture& texture_face(const engine::Button& b, const char* state) {
    return dynamic_cast<const engine::StyleBoxTexture&>(*b.theme_stylebox(state));
}

// The comparison is approximate because some tints are the result of arithmetic. The text in what
// names the case, as many cases share this one line.
void expect_tint(const engine::Button& b, const char* state, Color want, const std::string& what) {
    EXPECT_TRUE(texture_face(b, state).modulate.is_equal_approx(want)) << what << " " << state;
}

// Each colour factor moves 8% of its way to 1, from either side: 0.72 + 0.28 * 0.08 = 0.7424, and
// 1.3 - 0.3 * 0.08 = 1.276. So a dark face gets lighter and an overbright one gets slightly
// dimmer. Alpha is not a tint factor and stays at 0.5 in the last case.
TEST(FieldGuideStyleTest, LighteningMovesEachFactorTowardsOne) {
    struct Case {
        Color pressed, lit;
    } cases[] = {
        {{0.72, 0.66, 0.6}, {0.7424, 0.6872, 0.632}},
        {{1.3, 1.12, 0.85}, {1.276, 1.1104, 0.862}},
        {{1.3, 1.14, 0.9}, {1.276, 1.1288, 0.908}},
        {{0.72, 0.68, 0.64, 0.5}, {0.7424, 0.7056, 0.6688, 0.5}},
    };
    for (const Case& c : cases) EXPECT_TRUE(field_guide_style::lighten_pressed(c.pressed).is_equal_approx(c.lit));
}

TEST(FieldGuideStyleTest, PlankAndIronFacesByState) {
    // A push button darkens while pressed, whereas a toggle brightens, because its pressed state
    // means that it is on. Hover and disabled are the same for both. The hover_pressed tints are
    // written as numbers even where the others use the kit's constants, so the lightening of the
    // pressed tint is checked rather than repeated.
    struct Case {
        std::string what;
        std::function<void(engine::Button&)> dress;
        Color hover, pressed, hover_pressed, disabled;
        Color text_pressed, text_hover_pressed;
    } cases[] = {
        {"plank push",
         [](engine::Button& b) { field_guide_style::plank_button(b); },
         {1.18, 1.12, 1.0},
         {0.72, 0.66, 0.6},
         {0.7424, 0.6872, 0.632},
         {0.55, 0.5, 0.45},
         Color::hex(0xc97f2e),
         Color::hex(0xc97f2e)},
        {"plank toggle",
         [](engine::Button& b) { field_guide_style::plank_button(b, 26, true); },
         {1.18, 1.12, 1.0},
         {1.3, 1.12, 0.85},
         {1.276, 1.1104, 0.862},
         {0.55, 0.5, 0.45},
         Color::hex(0xffd27a),
         Color::hex(0xffe29a)},
        {"iron push",
         [](engine::Button& b) { battle_hud_style::button(b); },
         battle_hud_style::HOT,
         battle_hud_style::PRESSED,
         {0.7424, 0.6872, 0.632},
         battle_hud_style::DISABLED,
         battle_hud_style::FONT_PRESSED,
         battle_hud_style::FONT_PRESSED},
        {"iron toggle",
         [](engine::Button& b) { battle_hud_style::button(b, 26, true); },
         battle_hud_style::HOT,
         battle_hud_style::LIT,
         {1.276, 1.1288, 0.908},
         battle_hud_style::DISABLED,
         battle_hud_style::FONT_LIT,
         battle_hud_style::FONT_HOVER},
    };
    for (const Case& c : cases) {
        // A new button for each case keeps overrides of the previous style from hiding one that
        // this style fails to set.
        engine::Button b("Go");
        c.dress(b);
        expect_tint(b, "normal", Color::white(), c.what);
        expect_tint(b, "hover", c.hover, c.what);
        expect_tint(b, "pressed", c.pressed, c.what);
        expect_tint(b, "hover_pressed", c.hover_pressed, c.what);
        expect_tint(b, "disabled", c.disabled, c.what);
        EXPECT_EQ(b.theme_color("font_pressed_color"), c.text_pressed) << c.what;
        EXPECT_EQ(b.theme_color("font_hover_pressed_color"), c.text_hover_pressed) << c.what;
        EXPECT_EQ(b.theme_constant("outline_size"), 6) << c.what;
        EXPECT_EQ(b.get_meta("mouse_cursor"), "pointing_hand") << c.what;
    }
}

TEST(FieldGuideStyleTest, FaceMarginsOfThePictures) {
    using engine::Side;
    const auto plank = field_guide_style::plank();
    EXPECT_EQ(plank->texture_path, "assets/buttons/plank_button");
    EXPECT_EQ(plank->patch_margin, (std::array<double, 4>{54, 8, 50, 8}));  // left, top, right, bottom
    // Content margins are separate from patch margins. The plank's text starts 8 px inside its
    // fixed ends (54 + 8 = 62, 50 + 8 = 58), while the iron face below lets content begin at 6 px
    // although its top patch is 14 px high.
    EXPECT_EQ(plank->content_margin(Side::Left), 62);
    EXPECT_EQ(plank->content_margin(Side::Right), 58);

    const auto iron = battle_hud_style::face();
    EXPECT_EQ(iron->patch_margin, (std::array<double, 4>{36, 14, 36, 14}));
    EXPECT_EQ(iron->content_margin(Side::Top), 6);
    EXPECT_EQ(iron->content_margin(Side::Left), battle_hud_style::content_left());
    const auto panel = battle_hud_style::panel();
    EXPECT_EQ(panel->patch_margin, (std::array<double, 4>{40, 30, 40, 30}));
    EXPECT_EQ(panel->content_margin(Side::Bottom), 40);

    const auto strap = field_guide_style::art("strap");
    // An id without a skin gives null, as the last check of this test shows, so the pointer is
    // tested before it is used.
    ASSERT_NE(strap, nullptr);
    EXPECT_EQ(strap->texture_path, "assets/buttons/strap_button");
    EXPECT_EQ(strap->patch_margin, (std::array<double, 4>{118, 10, 50, 10}));
    EXPECT_EQ(strap->content_margin(Side::Left), 124);
    EXPECT_EQ(field_guide_style::art("velvet"), nullptr);
}

TEST(FieldGuideStyleTest, ArtButtonsTakeTheirSkinsTextAndOutline) {
    for (const auto& skin : field_guide_style::art_skins()) {
        for (bool toggle : {false, true}) {
            engine::Button b("Go");
            field_guide_style::art_button(b, skin.id, 30, toggle);
            const std::string what = std::string(skin.id) + (toggle ? " toggle" : " push");
            // The scroll skin is the one exception to the 6 px text outline; a new skin is
            // expected to have the outline unless this line is changed too.
            EXPECT_EQ(b.theme_constant("outline_size"), skin.id == "scroll" ? 0 : 6) << what;
            EXPECT_EQ(b.theme_color("font_color"), skin.text) << what;
            // A toggle that is on shows the skin's hover colour, as its pressed colour belongs to
            // the darkened face of a push button.
            EXPECT_EQ(b.theme_color("font_pressed_color"), toggle ? skin.hover : skin.pressed) << what;
            EXPECT_EQ(b.theme_color("font_disabled_color"), skin.disabled) << what;
            EXPECT_EQ(b.theme_font_size("font_size"), 30) << what;
            // A toggle rests dimmed and lights up when on.
            expect_tint(b, "normal", toggle ? Color(0.66, 0.66, 0.66) : Color::white(), what);
            // These follow the same 8% step as the planks: 1.2024 comes from a pressed factor of
            // 1.22 (1.22 - 0.22 * 0.08), and 0.7056 from 0.68 (0.68 + 0.32 * 0.08).
            expect_tint(b, "hover_pressed", toggle ? Color(1.2024, 1.1656, 1.0736) : Color(0.7424, 0.7056, 0.6688),
                        what);
        }
    }
}

TEST(FieldGuideStyleTest, MenuButtonSetsOnlyItsStates) {
    engine::Button b("Play");
    field_guide_style::plank_button(b);
    field_guide_style::button(b, 22);  // replaces what the plank set
    const auto& normal = dynamic_cast<const engine::StyleBoxFlat&>(*b.theme_stylebox("normal"));
    EXPECT_EQ(normal.bg_color, Color::hex(0x2b2420));
    EXPECT_EQ(normal.border_color, Color::hex(0x806341));
    EXPECT_EQ(normal.content_margin(engine::Side::Top), 12);
    const auto& hover = dynamic_cast<const engine::StyleBoxFlat&>(*b.theme_stylebox("hover"));
    EXPECT_EQ(hover.border_color, field_guide_style::GOLD);
    const auto& focus = dynamic_cast<const engine::StyleBoxFlat&>(*b.theme_stylebox("focus"));
    // A fully transparent fill leaves the focus box as a bare border.
    EXPECT_EQ(focus.bg_color.a, 0.0);
    EXPECT_EQ(focus.border_width[0], 3);
    EXPECT_EQ(focus.corner_radius[0], 8);
    // The disabled state must have a box object of its own; sharing the normal one would tie their
    // looks together.
    EXPECT_NE(dynamic_cast<const engine::StyleBoxFlat*>(b.theme_stylebox("disabled").get()), &normal);
    // The plank set a texture for this state. The pointer cast gives null for a missing box as
    // well as for one of another kind, so either outcome passes as long as the plank's picture is
    // gone.
    EXPECT_EQ(dynamic_cast<const engine::StyleBoxTexture*>(b.theme_stylebox("hover_pressed").get()), nullptr);
    EXPECT_EQ(b.theme_color("font_hover_color"), Color::hex(0xfff1cf));
    EXPECT_EQ(b.theme_font_size("font_size"), 22);
}

TEST(FieldGuideStyleTest, TabIconWidensButNeverNarrows) {
    engine::Button b("Bestiary");
    field_guide_style::plank_button(b);
    // Measured before the icon is added, so the check below sees just the growth: 44 px of icon
    // and 8 px of gap, 52 in total.
    const engine::Vec2 plain = b.combined_minimum_size();
    field_guide_style::tab_icon(b, "assets/buttons/difficulty_easy");
    EXPECT_EQ(b.icon(), "assets/buttons/difficulty_easy");
    EXPECT_EQ(b.icon_size(), engine::Vec2(44, 44));
    EXPECT_EQ(b.combined_minimum_size().x, plain.x + 44 + 8) << "icon and gap beside the caption";
    // The skin's margins stay as the skin made them; the button places its own icon.
    EXPECT_EQ(b.theme_stylebox("normal")->content_margin(engine::Side::Left), 62);
    EXPECT_EQ(b.theme_stylebox("hover")->content_margin(engine::Side::Left), 62);

    engine::Button wide("Bestiary");
    // The width asked for here is larger than caption and icon need, so the icon must neither
    // replace it nor add to it.
    wide.set_custom_minimum_size({900, 40});
    field_guide_style::tab_icon(wide, "assets/buttons/difficulty_easy");
    EXPECT_EQ(wide.custom_minimum_size(), engine::Vec2(900, 40));
    EXPECT_EQ(wide.combined_minimum_size().x, 900);
}

// Styling a button again (a screen refreshing its tabs) must not move the caption again.
TEST(FieldGuideStyleTest, TabIconTwiceLooksTheSameAsOnce) {
    engine::Button once("Normal"), twice("Normal");
    // Both buttons get the same skin and icon; the extra call after the loop is the one difference
    // between them.
    for (engine::Button* b : {&once, &twice}) {
        field_guide_style::art_button(*b, "ledger", 20, true);
        field_guide_style::tab_icon(*b, "assets/buttons/difficulty_normal");
    }
    field_guide_style::tab_icon(twice, "assets/buttons/difficulty_normal");
    EXPECT_EQ(twice.combined_minimum_size(), once.combined_minimum_size());
    EXPECT_EQ(twice.theme_stylebox("normal")->content_margin(engine::Side::Left),
              once.theme_stylebox("normal")->content_margin(engine::Side::Left));

    // Equal sizes and margins could still hide a shifted caption, so the kind and bounds of each
    // draw command are compared as well. Colours are not part of this comparison.
    std::vector<std::pair<engine::DrawKind, engine::Rect2>> drawn[2];
    engine::Button* buttons[2] = {&once, &twice};
    for (int i = 0; i < 2; ++i) {
        // Both get the same fixed size, so a difference in bounds can come from the styling alone.
        buttons[i]->set_size({260, 64});
        engine::RecordingCanvas canvas;
        buttons[i]->draw(canvas);
        for (const auto& r : canvas.records()) drawn[i].push_back({r.command.kind, r.command.bounds});
    }
    // Two empty recordings would be equal, so the comparison counts for something once this has
    // passed.
    ASSERT_FALSE(drawn[0].empty());
    EXPECT_EQ(drawn[1], drawn[0]) << "the same face, icon and caption in the same places";
}

TEST(FieldGuideStyleTest, MissingDifficultyIconWarnsAndLeavesTheButton) {
    test_support::TempDir empty;
    // Both content roots point to the same empty directory, which makes the icon lookup fail
    // whatever assets the project has.
    engine::Content content(empty.path(), empty.path());
    engine::Button b("Hard");
    // The capture has to exist before the call that warns, or the message would be missed.
    engine::log::Capture log;
    field_guide_style::difficulty_icon(b, content, "hard");
    EXPECT_TRUE(log.contains("FieldGuideStyle: no difficulty icon at assets/buttons/difficulty_hard"));
    EXPECT_TRUE(b.icon().empty());
    EXPECT_EQ(b.custom_minimum_size(), engine::Vec2());
}

}  // namespace

namespace {

TEST(FieldGuideStyleTest, EveryPictureTheKitsNameIsPackaged) {
    engine::Content content;
    std::vector<std::string> paths = {std::string(field_guide_style::PLANK),
                                      std::string(battle_hud_style::IRON_BUTTON),
                                      std::string(battle_hud_style::IRON_PANEL),
                                      "assets/buttons/help",
                                      "assets/fonts/heading",
                                      "resources/button_glint"};
    // Paths are taken from the skins themselves, so a skin added to the list is covered without a
    // change here. Each listed id must resolve to art, as the result is used without a null check.
    for (const auto& skin : field_guide_style::art_skins())
        paths.push_back(field_guide_style::art(skin.id)->texture_path);
    // The ids are joined to a fixed prefix, so "easy" becomes assets/buttons/difficulty_easy. A
    // new difficulty has to be added to this list by hand.
    for (const char* id : {"easy", "normal", "hard", "insanity"})
        paths.push_back(std::string("assets/buttons/difficulty_") + id);
    for (const std::string& p : paths) EXPECT_TRUE(content.exists(p)) << p;
}

}  // namespace
