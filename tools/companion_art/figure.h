// One standing figure from the knees up, put together from parts chosen by a look: the
// cloak, the body, the face, the hair and headwear, the beard and what the hands hold.
#pragma once

#include <string>

namespace companion_art {

enum class Hair { Short, Long, Bald, Braid };
enum class Headwear { None, Hood, WideHat, Tricorn, Circlet };
enum class Beard { None, Stubble, Short, Full };
enum class Prop { Bow, LanternPole, Spear, Torch, Flask, Bell, Cutlass, Hammer, OrbStaff, Banner };

struct Look {
    std::string skin;
    std::string hair;
    std::string cloak;
    std::string cloak_lining;
    std::string tunic;
    std::string trim;     // belts, edges, clasps
    std::string leather;  // boots, gloves, straps
    std::string metal;    // armour and blades
    std::string glow;     // the light of what they carry
    Hair hair_style = Hair::Short;
    Headwear headwear = Headwear::None;
    Beard beard = Beard::None;
    Prop prop = Prop::Bow;
    bool armour = false;
    double build = 1.0;        // width of the shoulders and the body
    std::string beard_colour;  // empty: the hair's
};

// The portrait's SVG document.
std::string draw_figure(const Look& look);

}  // namespace companion_art
