/*
 * Checks what the supply picture hands its shader and where it draws. The material exists once the
 * node is in a tree, so the shader tests add the node first and then read the parameters back by
 * name, while the square is worked out from the size alone. A supply's id decides both its atlas
 * region and its kind number.
 */
#include "game/shop/merchant_item_art.h"

#include <gtest/gtest.h>

#include <variant>

#include "engine/core/scene_tree.h"
#include "game/data/shop_items.h"

using namespace game;

namespace {

// Needs an art node already in a tree, since the material is dereferenced unchecked. A parameter
// of another type makes std::get throw.
engine::Vec4 region_uv(const MerchantItemArt& art) { return std::get<engine::Vec4>(*art.material()->get("region_uv")); }

TEST(MerchantItemArtTest, EverySupplyHasItsRegionAndKindAndAnUnknownIdDrawsTheFirstAsKindMinusOne) {
    struct Case {
        const char* id;
        int kind;
        engine::Vec4 uv;
    };
    // Each region is x, y, width and height as fractions of the atlas, which is 1536 wide here.
    // The widths are not all equal: "freeze" starts at 1040 and its 496 reach exactly to 1536.
    const Case cases[] = {
        {"emergency_health", 0, {0, 0, 512 / 1536.0, 0.5}},
        {"area_freeze", 1, {512 / 1536.0, 0, 512 / 1536.0, 0.5}},
        {"dynamite", 2, {1024 / 1536.0, 0, 512 / 1536.0, 0.5}},
        {"nuclear_bomb", 3, {0, 0.5, 470 / 1536.0, 0.5}},
        {"freeze", 4, {1040 / 1536.0, 0.5, 496 / 1536.0, 0.5}},
        {"sparkle", -1, {0, 0, 512 / 1536.0, 0.5}},
        {"", -1, {0, 0, 512 / 1536.0, 0.5}},
    };
    engine::SceneTree tree;
    auto& art = tree.root().add_child<MerchantItemArt>();
    ASSERT_NE(art.material(), nullptr) << "made on entering the tree";
    EXPECT_EQ(std::get<int>(*art.material()->get("item_kind")), 0) << "the default supply";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(MerchantItemArt::kind_of(c.id), c.kind);
        art.set_item_id(c.id);
        EXPECT_EQ(std::get<int>(*art.material()->get("item_kind")), c.kind);
        const engine::Vec4 uv = region_uv(art);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(uv[static_cast<std::size_t>(i)], c.uv[static_cast<std::size_t>(i)], 1e-12);
    }
    // The shop sells exactly the supplies the atlas pictures.
    for (const auto& item : shop::SHOP_ITEMS) EXPECT_GE(MerchantItemArt::kind_of(item.id), 0) << item.id;
}

TEST(MerchantItemArtTest, TheShaderHearsOfTheAnimationAndThePhaseWhenTheyChange) {
    engine::SceneTree tree;
    auto made = std::make_unique<MerchantItemArt>();
    // Set before the node enters the tree, so the new material must pick up this time as its first
    // phase.
    made->set_elapsed(2.34);
    auto& art = dynamic_cast<MerchantItemArt&>(tree.root().add_child_node(std::move(made)));
    EXPECT_EQ(std::get<bool>(*art.material()->get("animated")), false);
    EXPECT_DOUBLE_EQ(std::get<double>(*art.material()->get("phase")), 2.34);
    // Setting the time alone leaves the shader's phase at 2.34; it is the switch of animation
    // below that sends 5.0.
    art.set_elapsed(5.0);
    EXPECT_DOUBLE_EQ(std::get<double>(*art.material()->get("phase")), 2.34) << "read only at a change";
    art.set_animated(true);
    EXPECT_EQ(std::get<bool>(*art.material()->get("animated")), true);
    EXPECT_DOUBLE_EQ(std::get<double>(*art.material()->get("phase")), 5.0);
}

TEST(MerchantItemArtTest, ThePictureFillsTheCentredSquareOfTheShorterSide) {
    struct Case {
        engine::Vec2 size;
        engine::Rect2 square;
    };
    // The side is the shorter dimension and the rest is split evenly: 300 by 200 gives (300 - 200)
    // / 2 = 50 on the left, and 120 by 260 gives 70 above.
    for (const Case& c : {Case{{300, 200}, {{50, 0}, {200, 200}}}, Case{{120, 260}, {{0, 70}, {120, 120}}},
                          Case{{245, 245}, {{0, 0}, {245, 245}}}}) {
        MerchantItemArt art;
        art.set_size(c.size);
        EXPECT_EQ(art.picture_rect(), c.square);
    }
}

}  // namespace
