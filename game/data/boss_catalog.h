// The ten zone bosses in zone order: row i closes stage 5 x (i + 1), and the endless
// battle fields them in turn. Each boss has a scene named by its id under
// "scenes/enemies/bosses", a walking frame set "<id>_frames" with "walk" and a still
// picture "<id>" under "assets/characters/boss_pack" (also the chronicle's portrait).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::boss_catalog {

struct Boss {
    std::string_view id;
    std::string_view name;
    std::string_view zone;
    std::string_view ability;
    std::string_view hint;
    std::string_view color;  // rrggbb
};

inline constexpr int COUNT = 10;
inline constexpr int STAGES_PER_ZONE = 5;

inline constexpr std::array<Boss, COUNT> BOSSES{{
    {"grimwood_hart", "The Thorn-Crowned Hart", "Grimwood Frontier", "Thorn Rush",
     "Charges after a warning. Frost slows the rush.", "b2be70"},
    {"blackfen_bellkeeper", "The Drowned Bellkeeper", "Blackfen", "Funeral Toll",
     "Summons drowned servants. Cannon fire clears the group.", "80b996"},
    {"ironspine_titan", "The Glacier Warden", "Ironspine", "Glacial Bulwark",
     "An ice shell reduces damage for three seconds.", "8cdfff"},
    {"ashen_marshal", "The Cinder Marshal", "Ashen Marches", "Last March", "Permanently accelerates below half health.",
     "eaae75"},
    {"blightlands_queen", "The Spore Matriarch", "Blightlands", "Spore Bloom",
     "Briefly regenerates. Freeze interrupts the healing.", "b4dc64"},
    {"dead_king", "The Hollow King", "Dead Kingdom", "Royal Guard", "Calls four skeleton guards once at half health.",
     "7de4d9"},
    {"blood_coast_crab", "The Wreckmaw", "Blood Coast", "Wreck Shell",
     "Armored until half health, then faster and vulnerable.", "ee8b88"},
    {"hellscar_demon", "The Furnace Tyrant", "Hellscar", "Furnace Surge", "Burns its own health to surge forward.",
     "ff9c51"},
    {"abyss_leviathan", "The Starless Leviathan", "The Abyss", "Void Veil",
     "Briefly phases: faster with reduced incoming damage.", "c4a2ff"},
    {"worldender_dragon", "The Last Eclipse", "End of the World", "Worldbreak",
     "Cycles through ice armor, a fire rush and root healing.", "f0c783"},
}};

// The boss that closes the stage: row stage / 5 - 1 for stages 5, 10, ... 50; nullptr for
// any other stage (no boss).
const Boss* for_stage(int stage);

// The row of a boss id, -1 when no boss has it.
int index_of(std::string_view id);

// Content paths of row `index` (0..9); "" for an index outside the table.
std::string scene_path(int index);
std::string frames_path(int index);
std::string picture_path(int index);

}  // namespace game::boss_catalog
