#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/ui/gui.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

// One run per line of the expectation: its text and the style bits that matter.
std::string describe(const std::vector<RichRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (!out.empty()) out += " | ";
        if (r.kind == RichRunKind::Newline) {
            out += "\\n";
            continue;
        }
        if (r.kind == RichRunKind::Image) out += "img:";
        out += r.text;
        if (r.style.bold) out += " +b";
        if (r.style.italic) out += " +i";
        if (r.style.underline) out += " +u";
        if (r.style.strike) out += " +s";
        if (r.style.color) out += " +color";
        if (r.style.font_size) out += " +size" + std::to_string(*r.style.font_size);
        if (r.style.outline_size) out += " +outline" + std::to_string(*r.style.outline_size);
        if (r.style.align == RichAlign::Center) out += " +center";
        if (r.style.align == RichAlign::Right) out += " +right";
        if (!r.style.url.empty()) out += " +url=" + r.style.url;
        if (r.style.list_item) out += " +ul";
        if (r.style.indent) out += " +indent" + std::to_string(r.style.indent);
    }
    return out;
}

TEST(RichTextTest, ParsesMarkupIntoStyledRuns) {
    struct Case {
        const char* markup;
        const char* runs;
    } cases[] = {
        {"plain", "plain"},
        {"[b]bold [i]both[/i][/b] none", "bold  +b | both +b +i |  none"},
        {"[u]u[/u][s]s[/s]", "u +u | s +s"},
        {"[font_size=30]big[/font_size]", "big +size30"},
        {"[outline_size=2]rim[/outline_size]", "rim +outline2"},
        {"[center]mid[/center]\n[right]end[/right]", "mid +center | \\n | end +right"},
        {"[url=shop]Shop[/url] and [url]https://x.org[/url]",
         "Shop +url=shop |  and  | https://x.org +url=https://x.org"},
        {"[ul]one\ntwo[/ul]", "one +ul +indent1 | \\n | two +ul +indent1"},
        {"[img=32x16]assets/icon.png[/img] gold", "img:assets/icon.png |  gold"},
        // Unknown tags, bad values and unbalanced closers stay as text.
        {"[wave]hi[/wave]", "[wave]hi[/wave]"},
        {"a[/b]c", "a[/b]c"},
        {"[color=notacolour]x[/color]", "[color=notacolour]x[/color]"},
        {"[font_size=-4]x", "[font_size=-4]x"},
        {"[b]open to the end", "open to the end +b"},
        {"[b]x[i]y[/b]z", "x +b | y +b +i | z"},  // closing the outer tag closes the inner one
        {"[", "["},
        {"a [ b ] c", "a [ b ] c"},
        {"[img]", "[img]"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(parse_rich_text(c.markup)), c.runs) << c.markup;
}

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(RichTextTest, HostileMarkupIsShownAsText) {
    // Texts built to make a parser look ahead from every bracket. Each is 80 to 100 KB: seconds
    // to minutes for a parser that searches ahead per "[", milliseconds in one pass (the
    // speed is measured in bench/outside_input_bench).
    constexpr std::size_t N = 40000;
    const std::string as_text[] = {
        repeat("[/", N) + "]",           // every "[" would reach the one "]" at the end
        repeat("[[", N),                 // no "]" at all
        repeat("[img]", N / 2),          // images that never close
        repeat("[color=", N / 3) + "]",  // colours whose value runs to the end
        repeat("[abc", N / 2) + "]",     // names that never end
    };
    for (const auto& text : as_text) {
        SCOPED_TRACE(text.substr(0, 12));
        const auto runs = parse_rich_text(text);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_TRUE(runs[0].text == text) << "the text is not shown as it is";
    }

    // Many open tags and closers that close nothing: the closers stay text, the tags apply.
    const auto runs = parse_rich_text(repeat("[b]", N / 2) + "x" + repeat("[/i]", N / 2));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].style.bold);
    EXPECT_EQ(runs[0].text, "x" + repeat("[/i]", N / 2));
    // Each closer here closes one tag; none searches past the ones still open.
    const auto nested = parse_rich_text(repeat("[b][i]", N / 4) + "y" + repeat("[/i][/b]", N / 4) + "z");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(describe(nested), "y +b +i | z");
}

TEST(RichTextTest, EscapedTextShowsExactlyAsWritten) {
    const char* typed[] = {"[color=red]Mallory[/color]", "[b]", "a]b[", "[lb]", "[img]x.png[/img]", "plain"};
    for (const char* text : typed) {
        const auto runs = parse_rich_text("[b]" + escape_rich_text(text) + "[/b]");
        EXPECT_EQ(rich_plain_text(runs), text);
        for (const auto& run : runs) EXPECT_TRUE(run.style.bold) << text << ": the escape closes nothing";
    }
    EXPECT_EQ(rich_plain_text(parse_rich_text("[lb]b[rb]")), "[b]");
}

TEST(RichTextTest, LinksHaveABoundedAddress) {
    const std::string long_address(1025, 'a');
    // An address over the bound is no link: the tag is shown as it is.
    EXPECT_EQ(rich_plain_text(parse_rich_text("[url=" + long_address + "]x[/url]")),
              "[url=" + long_address + "]x[/url]");
    EXPECT_EQ(describe(parse_rich_text("[url=" + long_address.substr(1) + "]x[/url]")),
              "x +url=" + long_address.substr(1));
    // A link made of its text keeps the text, and is no link when that text is too long.
    EXPECT_EQ(describe(parse_rich_text("[url]" + long_address + "[/url]")), long_address);
    // Each run of a long link made of its text stays a plain run.
    const auto many = parse_rich_text("[url]" + repeat("a[b]b[/b]", 600) + "[/url]");
    ASSERT_EQ(many.size(), 1200u);
    for (const auto& r : many) EXPECT_TRUE(r.style.url.empty());
    // A link left open runs to the end, like any other tag, and links its text.
    EXPECT_EQ(describe(parse_rich_text("see [url]x.org")), "see  | x.org +url=x.org");
    EXPECT_EQ(describe(parse_rich_text("[url]a[b]b[/url]c")), "a +url=ab | b +b +url=ab | c");
}

TEST(RichTextTest, ColoursByNameAndHex) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    } cases[] = {
        {"red", Color{1, 0, 0}},          {"Gold", Color::hex(0xffd700)}, {"#ff8800", Color::hex(0xff8800)},
        {"ff8800", Color::hex(0xff8800)}, {"#f80", Color::hex(0xff8800)}, {"#ff880080", Color::hex(0xff880080, true)},
        {"#ff88", std::nullopt},          {"#gg0000", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_color(c.text), c.color) << c.text;
    const auto runs = parse_rich_text("[color=#00ff00]go[/color]");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.color, (Color{0, 1, 0}));
}

TEST(RichTextTest, ClickingALinkReportsItsValue) {
    SceneTree tree;
    auto& gui = tree.root().add_child<Gui>();
    gui.set_viewport_size({800, 600});
    auto& text = tree.root().add_child<RichText>("Visit the [url=shop_diamonds]shop[/url] now");
    text.set_rect({0, 0, 400, 100});
    std::vector<std::string> clicked;
    text.url_clicked.connect([&](const std::string& u) { clicked.push_back(u); });
    const RichText::Box* link = nullptr;
    for (const auto& b : text.boxes())
        if (b.text == "shop") link = &b;
    ASSERT_NE(link, nullptr);
    const Vec2 at = link->rect.center();
    test_support::click(gui, at);
    test_support::click(gui, {2, 2});  // on plain text
    EXPECT_EQ(clicked, (std::vector<std::string>{"shop_diamonds"}));
    EXPECT_EQ(text.plain_text(), "Visit the shop now");
}

// Boxes grouped into lines (pieces of a line share its bottom edge), each line in layout order.
std::vector<std::vector<RichText::Box>> lines_of(const std::vector<RichText::Box>& boxes) {
    std::vector<std::vector<RichText::Box>> lines;
    for (const auto& b : boxes) {
        if (lines.empty() || std::abs(lines.back().back().rect.end().y - b.rect.end().y) > 1e-6) lines.emplace_back();
        lines.back().push_back(b);
    }
    return lines;
}

constexpr const char* TOWER_TIP =
    "[b]Frost Tower[/b] slows every foe it strikes. [color=gold]Upgrade[/color] it at the forge.";

TEST(RichTextTest, WrappedLinesKeepTheirPiecesInOrderWithoutOverlap) {
    enum class Edge { Start, Center, End };
    struct Case {
        std::string markup;
        bool rtl;
        Edge edge;  // where every line sits
    } cases[] = {
        {TOWER_TIP, false, Edge::Start},
        {std::string("[center]") + TOWER_TIP + "[/center]", false, Edge::Center},
        {std::string("[right]") + TOWER_TIP + "[/right]", false, Edge::End},
        {TOWER_TIP, true, Edge::End},
        {std::string("[center]") + TOWER_TIP + "[/center]", true, Edge::Center},
        {"Spend [color=#ffd700]gold[/color] on [i]walls[/i], [u]traps[/u] and [s]old[/s] [b]towers[/b] alike.", false,
         Edge::Start},
        {"Build walls and towers [img=16x16]icons/coin.png[/img] here, then [color=red]more[/color] by the river.",
         false, Edge::Start},
    };
    for (const auto& c : cases) {
        // Every width from one that fits a word or two per line to one that barely wraps.
        for (double width = 120; width <= 560; width += 20) {
            SceneTree tree;
            auto& text = tree.root().add_child<RichText>(c.markup);
            if (c.rtl) text.set_layout_direction(LayoutDirection::Rtl);
            text.set_rect({0, 0, width, 400});
            const auto lines = lines_of(text.boxes());
            SCOPED_TRACE(c.markup + " rtl=" + std::to_string(c.rtl) + " width=" + std::to_string(width));
            ASSERT_GE(lines.size(), 1u);
            std::string read;
            for (std::size_t li = 0; li < lines.size(); ++li) {
                const auto& line = lines[li];
                // Right to left, each following piece ends where the one before it starts.
                for (std::size_t k = 1; k < line.size(); ++k) {
                    if (c.rtl)
                        EXPECT_NEAR(line[k].rect.end().x, line[k - 1].rect.position.x, 1e-6)
                            << "line " << li << ": '" << line[k].text << "' does not sit left of '" << line[k - 1].text
                            << "'";
                    else
                        EXPECT_NEAR(line[k].rect.position.x, line[k - 1].rect.end().x, 1e-6)
                            << "line " << li << ": '" << line[k].text << "' does not follow '" << line[k - 1].text
                            << "'";
                }
                const auto& leftmost = c.rtl ? line.back() : line.front();
                const auto& rightmost = c.rtl ? line.front() : line.back();
                const double left = leftmost.rect.position.x, right = width - rightmost.rect.end().x;
                EXPECT_GE(left, -1e-6) << "line " << li;
                EXPECT_GE(right, -1e-6) << "line " << li;
                // A centred line is moved by whole pixels, so its two margins may differ by up to two.
                const double off = c.edge == Edge::Start ? left : c.edge == Edge::End ? right : left - right;
                EXPECT_NEAR(off, 0, c.edge == Edge::Center ? 2.0 : 1e-6) << "line " << li << " sits off its edge";
                for (const auto& b : line) read += b.text;
            }
            EXPECT_EQ(read, text.plain_text()) << "every character once, in reading order";
            if (width == 120) {
                EXPECT_GE(lines.size(), 3u) << "narrow enough to wrap";
            }
        }
    }
}

TEST(RichTextTest, ANewFontSizeBreaksTheLinesAgain) {
    // A tip card sets its body's size after the text: the lines must be broken at the new
    // size, not drawn larger than the width they were broken for.
    SceneTree tree;
    auto& text = tree.root().add_child<RichText>("New ground. The arrows or a drag move the map.");
    text.set_rect({0, 0, 400, 300});
    const std::size_t small_lines = lines_of(text.boxes()).size();
    const double small_height = text.content_height();
    text.add_theme_font_size_override("normal_font_size", 40);
    const auto lines = lines_of(text.boxes());
    EXPECT_GT(lines.size(), small_lines);
    EXPECT_GT(text.content_height(), small_height);
    for (const auto& line : lines) EXPECT_LE(line.back().rect.end().x, 400.0 + 1e-6) << line.back().text;
}

TEST(RichTextTest, RightToLeftLinesRunFromTheRightEdge) {
    // One line: the bold word first in reading order, so rightmost; the gold one leftmost.
    {
        SceneTree tree;
        auto& text = tree.root().add_child<RichText>("[b]كلمة[/b] نص [color=gold]ذهب[/color]");
        text.set_layout_direction(LayoutDirection::Rtl);
        text.set_rect({0, 0, 400, 100});
        const auto& boxes = text.boxes();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_NEAR(boxes[0].rect.end().x, 400, 1e-6);
        EXPECT_NEAR(boxes[1].rect.end().x, boxes[0].rect.position.x, 1e-6);
        EXPECT_NEAR(boxes[2].rect.end().x, boxes[1].rect.position.x, 1e-6);
        // The drawn words follow their boxes, the space after a word on its left.
        RecordingCanvas canvas;
        text.draw(canvas);
        std::vector<double> drawn;
        for (const auto& r : canvas.records())
            if (r.command.kind == DrawKind::Text && r.command.vertices.front().a >= 1.0f)
                drawn.push_back(r.command.bounds.position.x);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_GT(drawn[0], drawn[1]);
        EXPECT_GT(drawn[1], drawn[2]);
    }
    // The space after a word in reading order lies at its left: the word is drawn past it.
    for (const bool rtl : {false, true}) {
        SceneTree tree;
        auto& text = tree.root().add_child<RichText>("[b]كلمة [/b]نص");
        if (rtl) text.set_layout_direction(LayoutDirection::Rtl);
        text.set_rect({0, 0, 400, 100});
        const auto& boxes = text.boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].ink_x > 0.0, rtl) << "rtl=" << rtl;
        EXPECT_EQ(boxes[1].ink_x, 0.0) << "rtl=" << rtl;
    }
    // Wrapped: every line starts at the right edge (past the indent of a list item) and keeps
    // its reading order from right to left.
    struct Case {
        const char* markup;
        double start;  // gap between the right edge and the line's first piece
    } cases[] = {
        {"[b]برج الصقيع[/b] يبطئ كل عدو يضربه. [color=gold]طوّره[/color] في الحدادة.", 0.0},
        {"[ul]يبطئ [color=gold]كل[/color] عدو يضربه، [b]مرتين[/b] أيضا[/ul]", 24.0},
    };
    for (const auto& c : cases) {
        for (double width = 100; width <= 300; width += 20) {
            SceneTree tree;
            auto& text = tree.root().add_child<RichText>(c.markup);
            text.set_layout_direction(LayoutDirection::Rtl);
            text.set_rect({0, 0, width, 400});
            const auto lines = lines_of(text.boxes());
            SCOPED_TRACE(std::string(c.markup) + " width=" + std::to_string(width));
            if (width == 100) {
                EXPECT_GE(lines.size(), 3u) << "narrow enough to wrap";
            }
            std::string read;
            for (std::size_t li = 0; li < lines.size(); ++li) {
                const auto& line = lines[li];
                EXPECT_NEAR(line.front().rect.end().x, width - c.start, 1e-6) << "line " << li;
                EXPECT_GE(line.back().rect.position.x, -1e-6) << "line " << li;
                for (std::size_t k = 1; k < line.size(); ++k)
                    EXPECT_NEAR(line[k].rect.end().x, line[k - 1].rect.position.x, 1e-6) << "line " << li;
                for (const auto& b : line)
                    if (!b.bullet) read += b.text;
            }
            EXPECT_EQ(read, text.plain_text());
        }
    }
}

TEST(RichTextTest, WrappedListItemGetsOneBulletAndKeepsItsIndent) {
    SceneTree tree;
    auto& text =
        tree.root().add_child<RichText>("[ul]Slows [color=gold]every[/color] foe it strikes, [b]twice[/b] over[/ul]");
    text.set_rect({0, 0, 140, 400});
    const auto lines = lines_of(text.boxes());
    ASSERT_GE(lines.size(), 2u);
    int bullets = 0;
    for (const auto& line : lines) {
        for (const auto& b : line) bullets += b.bullet;
        EXPECT_GE(line.front().rect.position.x, 24.0 - 1e-6) << "indented like the first line";
        for (std::size_t k = 1; k < line.size(); ++k)
            EXPECT_NEAR(line[k].rect.position.x, line[k - 1].rect.end().x, 1e-6);
    }
    EXPECT_EQ(bullets, 1);
    EXPECT_TRUE(lines.front().front().bullet);
}

TEST(RichTextTest, DrawsEachPieceWhereItsLineLeavesIt) {
    SceneTree tree;
    auto& text = tree.root().add_child<RichText>(TOWER_TIP);
    text.set_rect({0, 0, 200, 400});
    RecordingCanvas canvas;
    text.draw(canvas);
    // The opaque text (not its shadow), by line, in the order drawn.
    std::vector<std::vector<Rect2>> lines;
    double last_top = -1e9;
    for (const auto& r : canvas.records()) {
        if (r.command.kind != DrawKind::Text || r.command.vertices.front().a < 1.0f) continue;
        const Rect2 b = r.command.bounds;
        if (b.position.y > last_top + 4.0 || lines.empty()) lines.emplace_back();
        last_top = b.position.y;
        lines.back().push_back(b);
    }
    ASSERT_GE(lines.size(), 2u) << "the tip wraps and its text is drawn";
    for (std::size_t li = 0; li < lines.size(); ++li)
        for (std::size_t k = 1; k < lines[li].size(); ++k)
            EXPECT_GT(lines[li][k].position.x, lines[li][k - 1].position.x) << "line " << li << " piece " << k;
}

}  // namespace
}  // namespace engine

TEST(RichTextTest, EscapedTextShowsEveryBracketAsWritten) {
    for (const std::string text :
         {"[b]not bold[/b]", "[url=https://x]no link[/url]", "a ] b [ c", "[lb][rb]", "[[b]]"}) {
        const auto runs = engine::parse_rich_text(engine::escape_rich_text(text));
        EXPECT_EQ(engine::rich_plain_text(runs), text);
        for (const auto& r : runs) {
            EXPECT_FALSE(r.style.bold) << text;
            EXPECT_EQ(r.style.url, "") << text;
        }
    }
    EXPECT_EQ(engine::rich_plain_text(engine::parse_rich_text("[b]x[/b][lb]y[rb]")), "x[y]");
}
