/*
 * Checks the heading style through both of its entry points, the pass over a tree of labels and
 * the call on a single label. The tree test sets overrides on a mix of labels, runs the pass once
 * over the root, then reads back what changed and what was left alone.
 */
#include "game/kit/fantasy_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

using namespace game;

namespace {

TEST(FantasyUiTest, PolishHeadingsRestylesLargeLabelsWithoutAFontOfTheirOwn) {
    engine::VBoxContainer root;
    auto make = [&](const char* name, int size) -> engine::Label& {
        auto& l = root.add_child<engine::Label>("Text", name);
        l.add_theme_font_size_override("font_size", size);
        return l;
    };
    // Sizes 35 and 36 sit on either side of the limit at which the pass starts to treat a label as
    // a heading.
    engine::Label& small = make("Small", 35);
    engine::Label& heading = make("Heading", 36);
    engine::Label& own_font = make("OwnFont", 48);
    own_font.add_theme_font_override("font", "assets/fonts/body");
    engine::Label& red = make("Red", 40);
    red.add_theme_color_override("font_color", engine::Color(1, 0, 0));
    auto& nested = root.add_child<engine::VBoxContainer>().add_child<engine::Label>("Deep", "Deep");
    nested.add_theme_font_size_override("font_size", 60);

    fantasy_ui::polish_headings(root);

    EXPECT_FALSE(small.has_theme_font_override("font"));
    EXPECT_EQ(heading.theme_font(), fantasy_ui::HEADING);
    EXPECT_EQ(own_font.theme_font(), "assets/fonts/body");
    EXPECT_EQ(red.theme_font(), fantasy_ui::HEADING);
    EXPECT_EQ(red.theme_color("font_color"), engine::Color(1, 0, 0));
    EXPECT_EQ(red.theme_color("font_shadow_color"), fantasy_ui::SHADOW);
    EXPECT_EQ(red.theme_font_size("font_size"), 40);
    EXPECT_EQ(nested.theme_font(), fantasy_ui::HEADING);
}

TEST(FantasyUiTest, HeadingLook) {
    engine::Label l("Field Guide");
    // A direct call has no size limit: 26 is styled although the tree pass would skip it.
    fantasy_ui::heading(l, 26);
    EXPECT_EQ(l.theme_font(), "assets/fonts/heading");
    EXPECT_EQ(l.theme_font_size("font_size"), 26);
    EXPECT_EQ(l.theme_color("font_color"), engine::Color::hex(0xedcc8b));
    EXPECT_EQ(l.theme_constant("shadow_offset_y"), 2);
}

}  // namespace
