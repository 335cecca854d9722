// The five colour variants of every creature kind: a name and the colour it was painted
// towards ("Moss|64834e"), variants 1 to 5 in order. Variant 0 is the kind's own look.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace game::mob_palettes {

struct KindPalettes {
    std::string_view id;
    std::array<std::string_view, 5> entries;  // "Name|rrggbb"
};

inline constexpr int VARIANT_COUNT = 5;
inline constexpr std::string_view ORIGINAL = "Original";

inline constexpr std::array<KindPalettes, 18> PALETTES{{
    {"goblin_scout", {"Moss|64834e", "Ochre|b29651", "Jade|448f7b", "Ash|89919b", "Rust|a56745"}},
    {"orc_brute", {"Olive|819047", "Bronze|a77643", "Slate|607d91", "Moss|466c4c", "Clay|ad7063"}},
    {"skeleton_soldier", {"Ivory|d8cba0", "Rust|aa754e", "Slate|78919f", "Verdigris|5a9988", "Ash|a7a5ae"}},
    {"grave_zombie", {"Pallid|a3b59b", "Bruised|927099", "Bog|7c8c44", "Ash|8b9aa5", "Sallow|b59d6b"}},
    {"dire_wolf", {"Silver|bac6d2", "Russet|b9794e", "Umber|78624f", "Black|45495e", "Sand|c5b083"}},
    {"cave_spider", {"Copper|bc7b43", "Violet|90699f", "Moss|72904e", "Slate|638fa0", "Crimson|a34f58"}},
    {"swamp_slime", {"Jade|48ae89", "Amber|c89d36", "Violet|9866b4", "Teal|42a0b6", "Moss|5c813c"}},
    {"bat_fiend", {"Wine|a26373", "Slate|708ea8", "Umber|a1805b", "Plum|7764aa", "Ash|a0a5aa"}},
    {"mushroom_creep", {"Ochre|c6a344", "Violet|ad76b8", "Moss|78a65e", "Coral|d5866d", "Teal|56a0a2"}},
    {"kobold_spearman", {"Copper|c18d52", "Olive|8b9d53", "Slate|6d95a9", "Crimson|af565e", "Sand|c8b58c"}},
    {"bandit_raider", {"Forest|638459", "Navy|5c789c", "Ochre|b99b4d", "Plum|916a9b", "Charcoal|656b78"}},
    {"cultist_acolyte", {"Crimson|aa5564", "Indigo|6979b0", "Forest|5c8d73", "Ash|a8a1a1", "Ochre|b29855"}},
    {"stone_golem", {"Granite|929ba8", "Sandstone|c7a56f", "Mossstone|819a65", "Basalt|5c6178", "Claystone|b6816b"}},
    {"ice_imp", {"Glacier|72b6d4", "Lilac|b0a1e0", "Frost|c9dce2", "Mint|8ccbbd", "Deep Ice|5982b4"}},
    {"ember_imp", {"Copper|d89342", "Crimson|c0564c", "Cinder|887475", "Sulfur|c8b052", "Coal|67575e"}},
    {"bog_troll", {"Moss|6f934f", "Peat|947452", "Lichen|b0b56f", "Slate|72918f", "Clay|b78a6a"}},
    {"scarab_guard", {"Copper|c08c59", "Jade|55a18e", "Lapis|647eb5", "Obsidian|736584", "Ivory|c6bc98"}},
    {"wraith", {"Lilac|ab91d2", "Sea Mist|75c4b8", "Silver|c4cbd9", "Dusk|7e7aad", "Pale Gold|cebc8d"}},
}};

// The kind's row, or nullptr for a kind without variants.
const KindPalettes* find(std::string_view id);

// The variant's name; "Original" for variant 0, a variant outside 1..5 or a kind without variants.
std::string_view variant_name(std::string_view id, int variant);

// The colour recorded with a variant 1..5, if the kind has one.
std::optional<engine::Color> variant_color(std::string_view id, int variant);

}  // namespace game::mob_palettes
