#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::default_font(20);
        ASSERT_TRUE(font) << "Noto Sans is installed with the project's packages";
    }
    FontPtr font;
};

TEST_F(TextLayoutTest, WrapsByWordWithinTheWidth) {
    TextLayout t(font, "the quick brown fox jumps over the lazy dog");
    const double one_line = t.size().x;
    t.set_wrap(true);
    t.set_max_width(one_line / 2.5);
    ASSERT_GE(t.line_count(), 3);
    for (const std::string& line : t.line_texts()) {
        EXPECT_LE(TextLayout::measure(font, line).x, one_line / 2.5) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    std::string joined;
    for (const std::string& line : t.line_texts()) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog") << "no word lost or split";
    EXPECT_DOUBLE_EQ(t.size().y, t.line_count() * font->line_height_px());
}

TEST_F(TextLayoutTest, ChineseWrapsBetweenCharactersAndKeepsPunctuation) {
    const std::string text = "天下大势，分久必合，合久必分。周末七国分争，并入于秦。";
    TextLayout t(font, text);
    t.set_wrap(true);
    t.set_max_width(TextLayout::measure(font, "天下大势天").x);
    ASSERT_GE(t.line_count(), 4);
    std::string joined;
    for (const std::string& line : t.line_texts()) {
        joined += line;
        EXPECT_NE(line.rfind("，", 0), 0u) << "a comma never starts a line: " << line;
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextLayoutTest, OverlongWordBreaksBetweenCharacters) {
    TextLayout t(font, "Supercalifragilistic");
    t.set_wrap(true);
    t.set_max_width(60);
    ASSERT_GE(t.line_count(), 2);
    for (const std::string& line : t.line_texts()) EXPECT_LE(TextLayout::measure(font, line).x, 60.0) << line;
}

TEST_F(TextLayoutTest, EllipsisCutsToTheWidth) {
    struct Case {
        std::string text;
        bool wrap;
        int max_lines;
    };
    const Case cases[] = {
        {"A rather long line of text that cannot fit", false, 0},
        {"مرحبا بالعالم، هذا سطر طويل جدا لا يتسع", false, 0},
        {"one two three four five six seven eight nine ten", true, 2},
    };
    for (const Case& c : cases) {
        TextLayout t(font, c.text);
        t.set_max_width(150);
        t.set_ellipsis(true);
        t.set_wrap(c.wrap);
        t.set_max_lines(c.max_lines);
        const auto lines = t.line_texts();
        ASSERT_FALSE(lines.empty());
        if (c.max_lines > 0) {
            EXPECT_EQ(static_cast<int>(lines.size()), c.max_lines) << c.text;
        }
        EXPECT_NE(lines.back().find("…"), std::string::npos) << c.text;
        EXPECT_LE(t.size().x, 150.0) << c.text;
        EXPECT_GT(t.size().x, 100.0) << "cut no more than needed: " << c.text;
    }
    TextLayout fits(font, "Short");
    fits.set_max_width(150);
    fits.set_ellipsis(true);
    EXPECT_EQ(fits.line_texts(), std::vector<std::string>{"Short"});
}

TEST_F(TextLayoutTest, VisibleCharactersRevealInReadingOrderAcrossLines) {
    TextLayout t(font, "ab cd\nef");
    const Vec2 full = t.size();
    EXPECT_EQ(t.character_count(), 8);
    t.set_visible_characters(0);
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(t.size(), full) << "the block keeps its size while it types";
    t.set_visible_characters(4);
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"ab c", ""}));
    t.set_visible_characters(7);  // the newline counts as one
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"ab cd", "e"}));
    t.set_visible_characters(-1);
    EXPECT_EQ(t.line_texts(), (std::vector<std::string>{"ab cd", "ef"}));
}

TEST_F(TextLayoutTest, EveryScriptFindsAFaceAndShapes) {
    const std::vector<std::string> samples{"Hello", "Привет",  "Γειά σου", "مرحبا", "اردو زبان",  "नमस्ते",      "নমস্কার",
                                           "สวัสดี",  "မင်္ဂလာပါ", "ሰላም",      "你好",  "こんにちは", "안녕하세요"};
    for (const std::string& s : samples) {
        TextLayout t(font, s);
        EXPECT_GT(t.size().x, 10.0) << s;
        const auto runs = t.drawn_runs(TextStyle{});
        ASSERT_FALSE(runs.empty()) << s;
        for (const auto& p : runs) {
            ASSERT_TRUE(p.texture.valid()) << s;
            // Some pixel of the run's region is painted.
            const Rect2 r = p.texture.rect();
            int painted = 0;
            for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
                for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
                    painted += p.texture.texture->image().pixel(x, y)[3] > 128 ? 1 : 0;
            EXPECT_GT(painted, 10) << "glyphs drawn for " << s;
        }
    }
    // Joined Arabic is narrower than its letters set apart, as joining forms are.
    const double joined = TextLayout::measure(font, "سلام").x;
    const double apart = TextLayout::measure(font, "س").x + TextLayout::measure(font, "ل").x +
                         TextLayout::measure(font, "ا").x + TextLayout::measure(font, "م").x;
    EXPECT_LT(joined, apart);
}

TEST_F(TextLayoutTest, RightToLeftRunsComeInVisualOrder) {
    // Latin, then Arabic: the Latin run sits on the left in a left-to-right paragraph.
    TextLayout mixed(font, "abc مرحبا");
    const auto runs = mixed.drawn_runs(TextStyle{});
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs.front().text.substr(0, 3), "abc");
    // In a right-to-left paragraph the first (Arabic) word is read first, so it sits on the right.
    TextLayout rtl(font, "مرحبا abc");
    const auto rp = rtl.drawn_runs(TextStyle{});
    ASSERT_GE(rp.size(), 2u);
    EXPECT_EQ(rp.front().text, "abc");
    EXPECT_EQ(rp.back().text.rfind("مرحبا", 0), 0u);
    EXPECT_GT(rp.back().offset.x, rp.front().offset.x);
}

TEST_F(TextLayoutTest, AlignmentOutlineShadowAndCaching) {
    TextLayout t(font, "hi");
    t.set_max_width(200);
    t.set_align(TextAlign::Right);
    const double w = t.size().x;
    EXPECT_NEAR(t.drawn_runs(TextStyle{}).front().offset.x, 200 - w, 1.0);
    t.set_align(TextAlign::Center);
    EXPECT_NEAR(t.drawn_runs(TextStyle{}).front().offset.x, (200 - w) / 2, 1.0);

    TextStyle style;
    style.outline_px = 2;
    style.outline_color = Color::black();
    style.shadow_offset = {3, 3};
    style.shadow_color = Color(0, 0, 0, 0.5);
    const auto runs = t.drawn_runs(style);
    ASSERT_EQ(runs.size(), 3u) << "shadow, outline, fill";
    EXPECT_EQ(runs[0].color, style.shadow_color);
    EXPECT_EQ(runs[1].color, Color::black());
    EXPECT_GT(runs[1].texture.size().x, runs[2].texture.size().x) << "outline is wider";
    EXPECT_EQ(runs[1].texture.texture, runs[2].texture.texture) << "runs share a page";
    EXPECT_EQ(runs[0].offset - runs[1].offset, (Vec2{3, 3}));

    const auto layouts = t.layout_count();
    t.set_text("hi");
    t.size();
    t.drawn_runs(style);
    EXPECT_EQ(t.layout_count(), layouts) << "unchanged text is not laid out again";
    t.set_text("ho");
    t.size();
    EXPECT_EQ(t.layout_count(), layouts + 1);
}

TEST_F(TextLayoutTest, BrokenUtf8AndFontsThatDoNotExist) {
    const std::string broken = std::string("ok") + '\xff' + '\xc3';
    EXPECT_EQ(utf8_to_u32(broken), (std::u32string{U'o', U'k', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(u32_to_utf8(U"añ你😀"), "añ你😀");
    EXPECT_EQ(Font::from_file("/no/such/font.ttf", 12), nullptr);
    TextLayout none(nullptr, "x");
    EXPECT_EQ(none.size(), Vec2{});
    ASSERT_TRUE(Font::from_family("Noto Sans", 20, true));
}

}  // namespace
