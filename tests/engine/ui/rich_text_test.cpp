#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "support/gui_fixture.h"

namespace engine {
namespace {

// One run per line of the expectation: its text and the style bits that matter.
std::string describe(const std::vector<RichRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (!out.empty()) out += " | ";
        if (r.kind == RichRunKind::Newline) { out += "\\n"; continue; }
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
        {"[url=shop]Shop[/url] and [url]https://x.org[/url]", "Shop +url=shop |  and  | https://x.org +url=https://x.org"},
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

TEST(RichTextTest, ColoursByNameAndHex) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    } cases[] = {
        {"red", Color{1, 0, 0}},
        {"Gold", Color::hex(0xffd700)},
        {"#ff8800", Color::hex(0xff8800)},
        {"ff8800", Color::hex(0xff8800)},
        {"#f80", Color::hex(0xff8800)},
        {"#ff880080", Color::hex(0xff880080, true)},
        {"#ff88", std::nullopt},
        {"#gg0000", std::nullopt},
        {"", std::nullopt},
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

}  // namespace
}  // namespace engine
