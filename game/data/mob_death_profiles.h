// How each creature kind dies on screen: its death style and the tint of its ring, rim
// and bits. Any other kind falls with a sandy tint.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game::mob_death_profiles {

enum class DeathStyle { Fall, Heavy, Bone, Beast, Slime, Spore, Spirit, Stone, Ice, Ember };

struct DeathProfile {
    DeathStyle style = DeathStyle::Fall;
    std::uint32_t tint = 0xb99170;  // 0xRRGGBB
};

struct KindDeath {
    std::string_view id;
    DeathProfile profile;
};

inline constexpr DeathProfile DEFAULT_PROFILE{DeathStyle::Fall, 0xb99170};

inline constexpr std::array<KindDeath, 18> PROFILES{{
    {"goblin_scout", {DeathStyle::Fall, 0xaa8b5b}},
    {"orc_brute", {DeathStyle::Heavy, 0xa48b66}},
    {"skeleton_soldier", {DeathStyle::Bone, 0xdac89e}},
    {"grave_zombie", {DeathStyle::Fall, 0x8a9760}},
    {"dire_wolf", {DeathStyle::Beast, 0x9e9283}},
    {"cave_spider", {DeathStyle::Beast, 0xb29856}},
    {"swamp_slime", {DeathStyle::Slime, 0x96c84b}},
    {"bat_fiend", {DeathStyle::Fall, 0xa782a8}},
    {"mushroom_creep", {DeathStyle::Spore, 0xc9af67}},
    {"kobold_spearman", {DeathStyle::Fall, 0xb37a4c}},
    {"bandit_raider", {DeathStyle::Fall, 0xb99170}},
    {"cultist_acolyte", {DeathStyle::Spirit, 0xb08ddb}},
    {"stone_golem", {DeathStyle::Stone, 0xb1a282}},
    {"ice_imp", {DeathStyle::Ice, 0xa0e4ff}},
    {"ember_imp", {DeathStyle::Ember, 0xffab45}},
    {"bog_troll", {DeathStyle::Heavy, 0x98a46b}},
    {"scarab_guard", {DeathStyle::Stone, 0xc2a05d}},
    {"wraith", {DeathStyle::Spirit, 0x99d9eb}},
}};

// The kind's row, or the default for any other kind.
DeathProfile profile(std::string_view id);

// "fall", "heavy", ... as the style is named in the design.
std::string_view style_name(DeathStyle style);

}  // namespace game::mob_death_profiles
