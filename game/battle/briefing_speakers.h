// Who speaks a stage's briefing: the guide, Rowan Thorn, on stages 1 to 5, and the zone's
// companion on the first stage of every later zone. Each speaker has a name, a role line,
// a portrait, the caption of the briefing's last button and the body text's size.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::briefing_speakers {

struct Speaker {
    std::string_view id;  // the companion id, which also names the portrait
    std::string_view name;
    std::string_view role_line;
    std::string_view last_button;
    int body_font_size = 28;
    int stage = 0;  // the stage the companion speaks on; 0 for the guide
};

inline constexpr Speaker GUIDE{
    "rowan_thorn", "Rowan Thorn", "WARDEN OF GRIMWOOD  /  BATTLE PAUSED", "To the defenses", 32, 0};

// The nine zone companions in zone order, each with the first stage of its zone.
inline constexpr std::array<Speaker, 9> COMPANIONS{{
    {"silas_reed", "Silas Reed", "THE LAST FERRYMAN  /  BLACKFEN", "Enter Blackfen", 28, 6},
    {"eira_frostward", "Eira Frostward", "KEEPER OF THE PASS  /  IRONSPINE", "Enter Ironspine", 28, 11},
    {"garran_cinderwatch", "Garran Cinderwatch", "THE LAST FIREWARDEN  /  ASHEN MARCHES", "Enter the Marches", 28, 16},
    {"merrik_sporeveil", "Merrik Sporeveil", "BLIGHT APOTHECARY  /  BLIGHTLANDS", "Enter the Blight", 28, 21},
    {"aldren_bellgrave", "Aldren Bellgrave", "KEEPER OF THE LAST BELL  /  DEAD KINGDOM", "Enter the Kingdom", 28, 26},
    {"rovan_saltgrave", "Rovan Saltgrave", "COAST WATCH CAPTAIN  /  BLOOD COAST", "Enter Blood Coast", 28, 31},
    {"dorian_ashseal", "Dorian Ashseal", "WARDEN OF THE SEALED GATE  /  HELLSCAR", "Enter Hellscar", 28, 36},
    {"vael_duskwatch", "Vael Duskwatch", "KEEPER OF THE THRESHOLD  /  THE ABYSS", "Enter the Abyss", 28, 41},
    {"caelan_dawnscar", "Caelan Dawnscar", "THE LAST STANDARD-BEARER  /  END OF THE WORLD", "Make the Last Stand", 28,
     46},
}};

// The companion who speaks on the stage, or nullptr when no companion does.
const Speaker* companion_for_stage(int stage);
// The speaker of the stage's briefing: its companion, else the guide.
const Speaker& speaker_for_stage(int stage);
// The ten speakers' ids (the guide first), which name the portraits.
std::array<std::string_view, 10> portrait_ids();
// "assets/characters/companions/<id>".
std::string portrait_path(std::string_view id);

}  // namespace game::briefing_speakers
