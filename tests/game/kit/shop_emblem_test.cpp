/*
 * Checks the drawn supply emblem by recording its draw commands and reading their colours and
 * bounds, so no picture files are compared. The base comes first in the recording: a disc, then
 * two rings, with the item's picture or a spark on top. Expected positions are given for a 120 px
 * square and scaled for other sizes. The last test looks at the emblem inside the confirmation
 * card.
 */
#include "game/kit/shop_emblem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/recording_canvas.h"
#include "engine/ui/label.h"
#include "game/battle_ui/battle_item_confirmation.h"

using namespace game;
using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

std::vector<engine::RecordingCanvas::Record> drawn(const std::string& id, Vec2 size) {
    ShopEmblem emblem;
    emblem.set_size(size);
    emblem.set_item_id(id);
    engine::RecordingCanvas canvas;
    emblem.draw(canvas);
    return canvas.records();
}

// Alpha is left out, so colours are matched by red, green and blue alone. The tolerance is smaller
// than one 8-bit step (1/255 is about 0.0039), so neighbouring hex colours still differ.
bool same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3 && std::abs(a.g - b.g) < 1e-3 && std::abs(a.b - b.b) < 1e-3;
}

// Takes the first vertex to stand for the whole command, which must therefore have vertices;
// draws_colour() checks this before it calls here.
Color colour_of(const engine::RecordingCanvas::Record& r) {
    const engine::Vertex& v = r.command.vertices.front();
    return {v.r, v.g, v.b, v.a};
}

bool draws_colour(const std::vector<engine::RecordingCanvas::Record>& records, std::uint32_t rgb) {
    for (const auto& r : records)
        if (!r.command.vertices.empty() && same(colour_of(r), Color::hex(rgb))) return true;
    return false;
}

// The tolerance applies to position and size alike. An edge one pixel further out on each side
// moves the position by 1 but the size by 2, so the discs are checked with 2.1.
void expect_near_rect(const Rect2& got, const Rect2& want, double tolerance) {
    EXPECT_NEAR(got.position.x, want.position.x, tolerance);
    EXPECT_NEAR(got.position.y, want.position.y, tolerance);
    EXPECT_NEAR(got.size.x, want.size.x, tolerance);
    EXPECT_NEAR(got.size.y, want.size.y, tolerance);
}

TEST(ShopEmblemTest, AnIdThatIsNoSupplyShowsTheBaseWithOneGoldenSpark) {
    for (const char* id : {"", "sparkle"}) {
        SCOPED_TRACE(id);
        const auto records = drawn(id, {120, 120});
        ASSERT_EQ(records.size(), 4u) << "the disc, two rings and the spark";
        EXPECT_TRUE(same(colour_of(records[0]), Color::hex(0x17191d)));
        // Antialiased edges reach a pixel further out.
        expect_near_rect(records[0].command.bounds, {{3, 3}, {114, 114}}, 2.1);
        EXPECT_TRUE(same(colour_of(records[1]), Color::hex(0x8f7143)));
        EXPECT_TRUE(same(colour_of(records[2]), Color::hex(0x3f3730)));
        EXPECT_EQ(records[3].command.kind, engine::DrawKind::Polygon);
        EXPECT_TRUE(same(colour_of(records[3]), Color::hex(0xe8be75)));
        expect_near_rect(records[3].command.bounds, {{40, 40}, {40, 40}}, 0.01);
    }
}

TEST(ShopEmblemTest, ANonSquareEmblemIsDrawnInTheMiddleAtItsShorterSide) {
    struct Case {
        Vec2 size;
        Rect2 disc;
    };
    // The disc leaves 3 px of every 120 free on each side. For 300 x 120 the square starts at (300
    // - 120) / 2 = 90, so the disc starts at 93; for 240 x 400 everything doubles, giving 6 across
    // and 80 + 6 = 86 down.
    for (const Case& c : {Case{{300, 120}, {{93, 3}, {114, 114}}}, Case{{240, 400}, {{6, 86}, {228, 228}}},
                          Case{{60, 60}, {{1.5, 1.5}, {57, 57}}}}) {
        SCOPED_TRACE(c.size.x);
        const auto records = drawn("nuclear_bomb", c.size);
        ASSERT_FALSE(records.empty());
        expect_near_rect(records[0].command.bounds, c.disc, 2.1);
        // Nothing reaches past the outer ring (radius 56, 2 wide) and its antialiased edge.
        const double reach = 57.0 * c.disc.size.x / 114.0;
        const Vec2 centre = c.disc.center();
        for (const auto& r : records) {
            EXPECT_GE(r.command.bounds.position.x, centre.x - reach - 1.5);
            EXPECT_LE(r.command.bounds.end().x, centre.x + reach + 1.5);
            EXPECT_GE(r.command.bounds.position.y, centre.y - reach - 1.5);
            EXPECT_LE(r.command.bounds.end().y, centre.y + reach + 1.5);
        }
    }
}

TEST(ShopEmblemTest, EachSupplyHasItsOwnPictureInsideTheBase) {
    struct Case {
        const char* id;
        std::uint32_t signature;
    };
    for (const Case& c : {Case{"emergency_health", 0xb62e68}, Case{"area_freeze", 0x286995}, Case{"freeze", 0x225778},
                          Case{"dynamite", 0x0c1017}, Case{"nuclear_bomb", 0x252b27}}) {
        SCOPED_TRACE(c.id);
        const auto records = drawn(c.id, {120, 120});
        // The fallback drawing has four commands, so more than eight shows that a real picture was
        // added.
        EXPECT_GT(records.size(), 8u);
        EXPECT_TRUE(draws_colour(records, c.signature));
        EXPECT_FALSE(draws_colour(records, 0xe8be75)) << "no stand-in spark";
        for (const auto& r : records) EXPECT_LE(r.command.bounds.end().x, 118.5);
    }
    // Setting the id again asks for a new drawing.
    ShopEmblem emblem;
    const auto before = emblem.redraw_serial();
    emblem.set_item_id("dynamite");
    EXPECT_GT(emblem.redraw_serial(), before);
}

TEST(ShopEmblemTest, TheNuclearBombsConfirmationShowsItsEmblemAboveTheTitle) {
    battle_ui::BattleItemConfirmation card;
    auto* emblem = card.find<ShopEmblem>("Emblem");
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->item_id(), "nuclear_bomb");
    EXPECT_EQ(emblem->custom_minimum_size(), Vec2(120, 120));
    auto* title = card.find<engine::Label>("Title");
    ASSERT_NE(title, nullptr);
    // Positions among siblings can be compared only under one parent, so this has to hold before
    // the order is checked.
    ASSERT_EQ(title->parent(), emblem->parent());
    EXPECT_LT(emblem->index_in_parent(), title->index_in_parent());
}

}  // namespace
