/*
 * Checks how a counter prop places its picture and price tag, and what lights them. Props are
 * built by place() on a 1920 by 1080 screen and read back through art() and tag(). The layout test
 * runs a table of slots and sizes; the lighting test drives one prop through selection, pointer
 * and focus, so each of its steps starts from the state the last one left.
 */
#include "game/shop/merchant_counter_item.h"

#include <gtest/gtest.h>

#include "engine/ui/gui_event.h"
#include "engine/ui/style_box.h"
#include "game/shop/merchant_item_art.h"
#include "game/shop/merchant_price_tag.h"
#include "support/gui_fixture.h"

using namespace game;
using engine::Rect2;
using engine::Vec2;

namespace {

class MerchantCounterItemTest : public test_support::GuiFixture {
protected:
    MerchantCounterItemTest() : GuiFixture({1920, 1080}) {}

    // The id, price and slot are set before the prop joins the screen, the position and size
    // after. The screen takes ownership, so the reference holds only while the prop lives there.
    MerchantCounterItem& place(int slot, Vec2 size, Vec2 at = {}) {
        auto made = std::make_unique<MerchantCounterItem>();
        made->item_id = "dynamite";
        made->price = 50;
        made->slot = slot;
        auto& prop = dynamic_cast<MerchantCounterItem&>(screen.add_child_node(std::move(made)));
        prop.set_position(at);
        prop.set_size(size);
        return prop;
    }
    static Rect2 rect_of(const engine::Control& c) { return {c.position(), c.size()}; }
};

TEST_F(MerchantCounterItemTest, ThePictureStandsOnItsSlotsFootAndNeverRisesAboveAShortPropsTop) {
    struct Case {
        int slot;
        Vec2 size;
        Rect2 picture;
        Vec2 tag;
    };
    // In these rows the picture is centred 12 left of the prop's middle, and the tag sits 2 above
    // the picture's foot. Slot 0: the foot is 117 + 258 = 375, or 420 - 53 plus a depth of 8, so
    // the tag's y is 373. Slot 3: a depth of -18 leaves 250 - 53 - 18 = 179 for the picture, with
    // its top at 0.
    const Case cases[] = {
        // Tall enough: each slot's own picture size, lowered or raised by its depth.
        {0, {300, 420}, {{9, 117}, {258, 258}}, {118, 373}},
        {1, {300, 420}, {{5, 77}, {266, 266}}, {118, 341}},
        // Short: a positive depth shrinks the picture to H - 53, a negative one to H - 53 + depth.
        {2, {300, 250}, {{39.5, 20}, {197, 197}}, {118, 215}},
        {3, {300, 250}, {{48.5, 0}, {179, 179}}, {118, 177}},
        {5, {280, 200}, {{59.5, 0}, {137, 137}}, {108, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        MerchantCounterItem& prop = place(c.slot, c.size);
        EXPECT_EQ(rect_of(*prop.art()), c.picture);
        EXPECT_GE(prop.art()->position().y, 0.0);
        EXPECT_EQ(prop.tag()->position(), c.tag);
        EXPECT_EQ(prop.tag()->size(), MerchantPriceTag::BOX);
        EXPECT_DOUBLE_EQ(prop.tag()->rotation(), MerchantCounterItem::TILTS[static_cast<std::size_t>(c.slot)]);
        // The starting time grows with the slot, 2.34 for slot 2, so neighbours do not animate in
        // step.
        EXPECT_DOUBLE_EQ(prop.art()->elapsed(), 1.17 * c.slot);
        EXPECT_TRUE(prop.art()->animated());
        EXPECT_EQ(prop.art()->item_id(), "dynamite");
        EXPECT_EQ(prop.tag()->price(), 50);
        EXPECT_EQ(prop.art()->mouse_filter(), engine::MouseFilter::Ignore);
        EXPECT_EQ(prop.tag()->mouse_filter(), engine::MouseFilter::Ignore);
        prop.queue_free();
        tree.step(1.0 / 60);
    }
}

TEST_F(MerchantCounterItemTest, ASelectedPropKeepsItsTagLitWhereverThePointerIs) {
    MerchantCounterItem& prop = place(0, {300, 420}, {100, 100});
    // This neighbour spans x 600 to 900, so the later move to x 750 leaves the first prop, which
    // spans 100 to 400, and lands on another.
    place(1, {300, 420}, {600, 100});
    const auto brightness = [&] { return prop.art()->self_modulate().r; };
    EXPECT_FALSE(prop.tag()->highlighted());
    EXPECT_FALSE(prop.lit());

    prop.set_selected(true);
    EXPECT_TRUE(prop.tag()->highlighted()) << "selected, with the pointer elsewhere";
    EXPECT_DOUBLE_EQ(brightness(), 1.0) << "the picture brightens only under the pointer or the focus";

    gui.handle(engine::GuiEvent::motion({250, 300}));
    EXPECT_TRUE(prop.is_hovered());
    EXPECT_DOUBLE_EQ(brightness(), MerchantCounterItem::PICTURE_BRIGHTNESS);
    gui.handle(engine::GuiEvent::motion({750, 300}));
    EXPECT_FALSE(prop.is_hovered());
    EXPECT_TRUE(prop.tag()->highlighted()) << "leaving a selected prop keeps its tag lit";
    EXPECT_DOUBLE_EQ(brightness(), 1.0);

    // The pointer is already away, so nothing else lights the tag and the focus can be tested
    // alone.
    prop.set_selected(false);
    EXPECT_FALSE(prop.tag()->highlighted());
    prop.grab_focus();
    EXPECT_TRUE(prop.tag()->highlighted()) << "the focus lights it too";
    EXPECT_DOUBLE_EQ(brightness(), MerchantCounterItem::PICTURE_BRIGHTNESS);

    // A plain button for the shop: empty faces, the pointing hand, its press heard.
    EXPECT_NE(dynamic_cast<const engine::StyleBoxEmpty*>(prop.theme_stylebox("normal").get()), nullptr);
    EXPECT_EQ(prop.get_meta("mouse_cursor"), "pointing_hand");
    int presses = 0;
    prop.pressed.connect([&] { ++presses; });
    EXPECT_TRUE(click({250, 300}));
    EXPECT_EQ(presses, 1);
}

}  // namespace
