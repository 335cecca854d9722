/*
 * Checks that the interface's text measuring agrees with the fonts that draw the text, and that
 * wrapping built on it breaks lines where those widths say.
 */
#include "engine/ui/font_text_measure.h"

#include <gtest/gtest.h>

#include "engine/render/text_layout.h"

namespace {

using namespace engine;

TEST(FontTextMeasureTest, MeasuresWithTheRealFacesAndFallsBackToTheEstimate) {
    const FontTextMeasure m;
    const FontPtr font = Font::default_font(24);
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(m.text_width("Gold 120", 24), TextLayout::measure(font, "Gold 120").x);
    EXPECT_GT(m.text_width("Gold 120", 24, true), m.text_width("Gold 120", 24)) << "bold is wider";
    EXPECT_GT(m.text_width("你好", 24), 30.0) << "fallback faces measure too";
    EXPECT_DOUBLE_EQ(m.line_height(24), font->line_height_px());
    // wrap_text and ellipsize of the interface work through it.
    const auto lines = wrap_text(m, "one two three four", 24, m.text_width("one two", 24) + 1, true);
    // The limit is one pixel over "one two", so "three" starts a new line, and "three four" is too
    // wide to share one.
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four"}));
}

}  // namespace
