// The packaged content the shop's drawn pieces name: the supply atlas at its size and with
// its transparency (the supplies stand on the counter), the farewell portrait and the two
// portrait shaders.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/content.h"
#include "game/shop/diamond_collection.h"
#include "game/shop/diamond_store_host.h"
#include "game/shop/merchant_item_art.h"
#include "game/shop/shop_farewell_bubble.h"
#include "game/shop/shop_screen.h"

using namespace game;

namespace {

struct PngHeader {
    unsigned width = 0;
    unsigned height = 0;
    int colour_type = -1;
};

PngHeader header_of(const std::string& bytes) {
    PngHeader h;
    if (bytes.size() < 26 || bytes.compare(1, 3, "PNG") != 0) return h;
    const auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    h.width = be32(16);
    h.height = be32(20);
    h.colour_type = static_cast<unsigned char>(bytes[25]);
    return h;
}

TEST(ShopArtContentTest, TheAtlasThePortraitAndTheirShadersArePackaged) {
    const engine::Content content;
    for (const std::string& path :
         {std::string(MerchantItemArt::SHADER) + ".glsl", std::string(ShopFarewellBubble::SHADER) + ".glsl",
          std::string(ShopFarewellBubble::PORTRAIT)})
        EXPECT_TRUE(content.exists(path)) << path;

    const auto atlas = content.read(MerchantItemArt::ART);
    ASSERT_TRUE(atlas) << MerchantItemArt::ART;
    const PngHeader h = header_of(*atlas);
    EXPECT_EQ(h.width, static_cast<unsigned>(MerchantItemArt::ART_WIDTH));
    EXPECT_EQ(h.height, static_cast<unsigned>(MerchantItemArt::ART_HEIGHT));
    EXPECT_EQ(h.colour_type, 6) << "with an alpha channel";
    for (const auto& r : MerchantItemArt::REGIONS) {
        EXPECT_LE(r.x + r.w, MerchantItemArt::ART_WIDTH) << r.id;
        EXPECT_LE(r.y + r.h, MerchantItemArt::ART_HEIGHT) << r.id;
    }
}

// Every entry of the diamond store has its picture, with its transparency (the packs stand
// on the showcase), and both rooms behind the tabs cover the screen.
TEST(ShopArtContentTest, ThePackPicturesTheirShaderAndTheTwoRoomsArePackaged) {
    const engine::Content content;
    EXPECT_TRUE(content.exists(std::string(DiamondStoreHost::DIAMOND_FX) + ".glsl"));
    for (const auto& entry : DiamondCollection::TITLES) {
        const std::string path = DiamondStoreHost::diamond_art(entry.id);
        const auto bytes = content.read(path);
        ASSERT_TRUE(bytes) << path;
        EXPECT_EQ(header_of(*bytes).colour_type, 6) << path << " keeps its alpha";
    }
    for (std::string_view room : {ShopScreen::MERCHANT_ROOM, ShopScreen::COLLECTION_ROOM}) {
        const auto bytes = content.read(room);
        ASSERT_TRUE(bytes) << room;
        const PngHeader h = header_of(*bytes);
        EXPECT_EQ(h.width, 1920u) << room;
        EXPECT_EQ(h.height, 1080u) << room;
    }
}

}  // namespace
