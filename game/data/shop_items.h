// The shop's tables: the battle supplies sold for diamonds and the diamond packs sold for money.
#pragma once

#include <array>
#include <string_view>

namespace game::shop {

struct ShopItem {
    std::string_view id;
    std::string_view name;
    int cost = 0;  // diamonds
    std::string_view description;
    std::string_view currency = "diamonds";
    bool repeatable = true;  // may be bought again while one is owned
};

// In the shop counter's order.
inline constexpr std::array<ShopItem, 5> SHOP_ITEMS{{
    {"emergency_health", "Magical Hearts", 350, "Add 5 extra lives for this level, even above starting health."},
    {"area_freeze", "Area Freeze", 50, "Select an area to freeze enemies inside it for 8 seconds."},
    {"dynamite", "Area Bomb", 50, "Select an area to deal 250 damage within a 180-pixel radius."},
    {"nuclear_bomb", "Nuclear Bomb", 999,
     "Win a regular campaign stage, or clear the current Endless wave and prepare for the next. Single-use. "
     "Cannot be used on campaign boss stages."},
    {"freeze", "Map Freeze", 250, "Freeze every enemy for 8 seconds, including new arrivals."},
}};

// The supply atlas and each supply's rectangle in it, in pixels: the shop's counter pictures
// and the chronicle's supply portraits are cut by the same regions.
inline constexpr std::string_view SUPPLY_ART = "assets/shop/merchant-items.png";

struct SupplyRegion {
    std::string_view id;
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
};

// In the shop counter's order.
inline constexpr std::array<SupplyRegion, 5> SUPPLY_REGIONS{{
    {"emergency_health", 0, 0, 512, 512},
    {"area_freeze", 512, 0, 512, 512},
    {"dynamite", 1024, 0, 512, 512},
    {"nuclear_bomb", 0, 512, 470, 512},
    {"freeze", 1040, 512, 496, 512},
}};

// nullptr for an id the atlas lacks.
constexpr const SupplyRegion* find_supply_region(std::string_view id) {
    for (const SupplyRegion& region : SUPPLY_REGIONS)
        if (region.id == id) return &region;
    return nullptr;
}

struct DiamondPack {
    std::string_view id;  // what travels to the payment service
    int diamonds = 0;
    int price_usd = 0;
};

// In offer order.
inline constexpr std::array<DiamondPack, 6> DIAMOND_PACKS{{
    {"diamonds_1500", 1500, 3},
    {"diamonds_2500", 2500, 5},
    {"diamonds_6000", 6000, 10},
    {"diamonds_14000", 14000, 20},
    {"diamonds_40000", 40000, 50},
    {"diamonds_90000", 90000, 100},
}};

// Not offered in the Steam shop.
inline constexpr std::array<std::string_view, 2> STEAM_HIDDEN_PACKS{"diamonds_40000", "diamonds_90000"};

// Named on the mobile shop's rewarded-ad tile; nothing credits them.
inline constexpr int REWARDED_AD_DIAMONDS = 100;

// nullptr for an id not in the table.
constexpr const ShopItem* find_item(std::string_view id) {
    for (const ShopItem& item : SHOP_ITEMS)
        if (item.id == id) return &item;
    return nullptr;
}

constexpr const DiamondPack* find_pack(std::string_view id) {
    for (const DiamondPack& pack : DIAMOND_PACKS)
        if (pack.id == id) return &pack;
    return nullptr;
}

}  // namespace game::shop
