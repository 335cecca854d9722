// The button's own icon: drawn before the caption, counted in the minimum size, mirrored
// in a right-to-left layout; a caption too long for the button, cut with an ellipsis.
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/option_button.h"
#include "engine/ui/text_measure.h"

namespace engine {
namespace {

constexpr const char* ICON = "assets/buttons/difficulty_easy";

// What one draw left on the canvas. An empty optional means that nothing of that kind was
// recorded, which a zero rectangle could not express.
struct Drawn {
    std::optional<Rect2> icon;
    std::optional<Rect2> caption;
};

// Icons are pictures of the packaged content, loaded through the tree the button is in.
struct Tree {
    // Declared in order of need: pictures is built from content, and tree, whose context is given
    // the addresses of both, comes last so that it is destroyed first.
    Content content;
    TextureCache pictures{content};
    SceneTree tree;
    Tree() { tree.set_context({.content = &content, .textures = &pictures}); }
};

// Draws the button into a recording canvas and sorts the records by kind. Records that are neither
// texture nor text are passed over.
Drawn draw(Button& b) {
    RecordingCanvas canvas;
    b.draw(canvas);
    Drawn d;
    for (const auto& r : canvas.records()) {
        if (r.command.kind == DrawKind::Texture) {
            EXPECT_FALSE(d.icon) << "one picture only";
            d.icon = r.command.bounds;
        }
        // A caption may arrive as several text records. The first starts the rectangle and later
        // ones widen it, so its edges are those of the whole caption.
        if (r.command.kind == DrawKind::Text)
            d.caption = d.caption ? d.caption->merge(r.command.bounds) : r.command.bounds;
    }
    return d;
}

TEST(ButtonTest, IconComesBeforeTheCaptionAndCountsInTheMinimumSize) {
    Tree t;
    Button& b = t.tree.root().add_child<Button>("Wave");
    // Measured before any icon is set, as the base for the sums below.
    const Vec2 plain = b.combined_minimum_size();
    const double line_h = b.text_measure().line_height(b.theme_font_size("font_size"));
    // The expected height swaps the line height for the icon's, which holds only while the icon is
    // the taller of the two. With a line of 20 in a button 30 high, 30 - 20 + 40 gives 50.
    ASSERT_LT(line_h, 40.0);
    b.set_icon(ICON);
    b.set_icon_size({40, 40});
    b.set_icon_separation(6);
    EXPECT_EQ(b.combined_minimum_size(), (Vec2{plain.x + 40 + 6, plain.y - line_h + 40})) << "icon, gap and caption";

    b.set_size({320, 64});
    // The content rectangle follows from the size, so it is read after set_size.
    const Rect2 inner = b.current_stylebox()->content_rect({{}, b.size()});
    struct Case {
        LayoutDirection direction;
        double icon_center_x;
    };
    // The icon's box is 40 wide, so its centre lies 20 in from the leading edge: the left edge
    // first, the right one when mirrored.
    for (const Case c :
         {Case{LayoutDirection::Ltr, inner.position.x + 20}, Case{LayoutDirection::Rtl, inner.end().x - 20}}) {
        b.set_layout_direction(c.direction);
        const bool rtl = c.direction == LayoutDirection::Rtl;
        const Drawn d = draw(b);
        ASSERT_TRUE(d.icon && d.caption) << "rtl " << rtl;
        EXPECT_NEAR(d.icon->center().x, c.icon_center_x, 0.5) << "at the start of the content; rtl " << rtl;
        EXPECT_NEAR(d.icon->center().y, inner.center().y, 1.0);
        // Only an upper bound, since a picture may come out narrower than its box; the tiny term
        // takes up rounding.
        EXPECT_LE(d.icon->size.x, 40.0 + 1e-9) << "fitted into its box";
        if (rtl)
            EXPECT_LE(d.caption->end().x, inner.end().x - 40 - 6 + 1) << "the caption stays clear of icon and gap";
        else
            EXPECT_GE(d.caption->position.x, inner.position.x + 40 + 6 - 1)
                << "the caption stays clear of icon and gap";
    }

    // Without an icon the caption takes the whole content again.
    b.set_layout_direction(LayoutDirection::Ltr);
    b.set_icon({});
    b.set_icon_size({});
    // The separation of 6 is still set here, so equality also shows that a gap without an icon
    // adds nothing.
    EXPECT_EQ(b.combined_minimum_size(), plain);
    EXPECT_FALSE(draw(b).icon);
}

TEST(ButtonTest, IconWithoutACaptionTakesNoGap) {
    Tree t;
    Button& b = t.tree.root().add_child<Button>();
    const Vec2 plain = b.combined_minimum_size();
    b.set_icon(ICON);
    b.set_icon_size({24, 24});
    b.set_icon_separation(10);
    // 24 and not 34: the separation counts only between an icon and a caption.
    EXPECT_EQ(b.combined_minimum_size().x, plain.x + 24);
}

TEST(ButtonTest, AnOverrunningCaptionIsCutWithAnEllipsisInsideItsRoomAndAsksForNoWidth) {
    Tree t;
    const std::string caption = "Lady Greenwood of the Hollow Fen, Keeper of Seven Lanterns";
    Button& plain = t.tree.root().add_child<Button>(caption);
    Button& cut = t.tree.root().add_child<Button>(caption);
    OptionButton& list = t.tree.root().add_child<OptionButton>();
    // The loop below needs this long item to be the one on show, although no call selects it;
    // "Short" would not be cut.
    list.add_item(caption);
    list.add_item("Short");
    const double full_w = plain.text_measure().text_width(caption, plain.theme_font_size("font_size"));
    EXPECT_GT(plain.combined_minimum_size().x, full_w) << "by default the caption widens the button";
    EXPECT_GT(list.combined_minimum_size().x, full_w) << "and the list takes its widest item";

    cut.set_text_overrun(Overrun::Ellipsis);
    list.set_text_overrun(Overrun::Ellipsis);
    EXPECT_LT(cut.combined_minimum_size().x, 40.0) << "a cut caption takes the width it is given";
    EXPECT_LT(list.combined_minimum_size().x, 80.0) << "a cutting list is not widened to its longest item";

    struct Case {
        BaseButton* button;
        // Empty means that the row sets no alignment. The two buttons are reused from row to row,
        // so what an earlier row set stays in force.
        std::optional<HAlign> align;
        LayoutDirection direction;
    };
    for (const Case c :
         {Case{&cut, std::nullopt, LayoutDirection::Ltr}, Case{&cut, HAlign::Left, LayoutDirection::Ltr},
          Case{&cut, HAlign::Left, LayoutDirection::Rtl}, Case{&list, HAlign::Center, LayoutDirection::Ltr},
          Case{&list, std::nullopt, LayoutDirection::Ltr}}) {
        // The downcast is unchecked: each pointer in the table has to refer to a Button or a type
        // derived from it.
        auto& b = static_cast<Button&>(*c.button);
        b.set_layout_direction(c.direction);
        if (c.align) b.set_text_alignment(*c.align);
        b.set_size({220, 56});
        const std::string shown = b.drawn_text();
        SCOPED_TRACE(shown);
        EXPECT_TRUE(shown.ends_with("…")) << "cut with an ellipsis";
        // Sizes are in bytes and the ellipsis takes three in UTF-8, so this holds only if more
        // than three bytes of the caption were dropped.
        EXPECT_LT(shown.size(), caption.size());
        const Rect2 inner = b.current_stylebox()->content_rect({{}, b.size()});
        const Drawn d = draw(b);
        ASSERT_TRUE(d.caption);
        EXPECT_GE(d.caption->position.x, inner.position.x - 1) << "the cut caption starts inside the box";
        EXPECT_LE(b.text_measure().text_width(shown, b.theme_font_size("font_size")), inner.size.x)
            << "and fits its room";
    }

    // A caption that fits is drawn whole, where its alignment puts it.
    cut.set_layout_direction(LayoutDirection::Ltr);
    // The button keeps its ellipsis mode and the 220x56 size from the loop; a text with room
    // enough must come through unchanged.
    cut.set_text("Short");
    cut.set_text_alignment(HAlign::Left);
    EXPECT_EQ(cut.drawn_text(), "Short");
    const Rect2 inner = cut.current_stylebox()->content_rect({{}, cut.size()});
    const Drawn left = draw(cut);
    ASSERT_TRUE(left.caption);
    EXPECT_NEAR(left.caption->position.x, inner.position.x, 2.0) << "left-aligned";
    cut.set_text_alignment(HAlign::Center);
    const Drawn centred = draw(cut);
    ASSERT_TRUE(centred.caption);
    const double w = cut.text_measure().text_width("Short", cut.theme_font_size("font_size"));
    // The left-over room is halved and rounded down to a whole pixel: 200 of room and a text 37
    // wide give 81, not 81.5.
    EXPECT_NEAR(centred.caption->position.x, inner.position.x + std::floor((inner.size.x - w) / 2), 1.0) << "centred";
}

}  // namespace
}  // namespace engine
