/*
 * Gives each companion its look: nine colours and a few choices of hair, headwear, beard, prop and
 * build, kept in one small function per companion. Templates turn each such function into three
 * plain functions, one for the whole portrait and two for single colours, and a constant table
 * pairs them with the companion's id. Nothing is drawn until a caller goes through the table, and
 * each call builds its Look anew.
 */
#include "companions.h"

#include <array>

#include "figure.h"
#include "svg_pen.h"

namespace companion_art {

namespace {

// Each companion wears the colours of their zone.
Look rowan_thorn() {
    // The colours are matched to the fields of Look by position, so swapping two colour fields
    // there would recolour every companion without a compile error.
    Look l{"#d9a47a", "#5a3a22", "#3f5a2e", "#2c3e20", "#6b4a2b", "#d49a48", "#4a3220", "#9aa0a0", "#ffc060"};
    l.headwear = Headwear::Hood;
    l.beard = Beard::Short;
    l.prop = Prop::Bow;
    return l;
}

Look silas_reed() {
    Look l{"#c8946e", "#8c8c88", "#1f3a3a", "#142626", "#2e4a44", "#7fc9a8", "#3a3026", "#6a7a70", "#9ff0c0"};
    l.headwear = Headwear::WideHat;
    l.beard = Beard::Stubble;
    l.prop = Prop::LanternPole;
    l.build = 0.94;
    return l;
}

Look eira_frostward() {
    Look l{"#f0cfb5", "#e6e0d0", "#d8e6f0", "#8fb0c8", "#4a6c8c", "#8cdfff", "#4a4654", "#c8dcf0", "#bfefff"};
    l.hair_style = Hair::Braid;
    l.headwear = Headwear::Circlet;
    l.prop = Prop::Spear;
    l.build = 0.9;
    return l;
}

Look garran_cinderwatch() {
    Look l{"#b97c55", "#3a2a22", "#3a3634", "#241f1e", "#5c4a40", "#ff8a3a", "#2e2420", "#6a6260", "#ffa040"};
    l.beard = Beard::Full;
    l.beard_colour = "#7a3a22";
    l.prop = Prop::Torch;
    l.build = 1.12;
    return l;
}

Look merrik_sporeveil() {
    Look l{"#d6b48e", "#6a5a3a", "#5a3c6a", "#3a2646", "#7c8a3a", "#c8e060", "#3e3226", "#8a8a70", "#b4f060"};
    l.headwear = Headwear::Hood;
    l.beard = Beard::Stubble;
    l.prop = Prop::Flask;
    l.build = 0.96;
    return l;
}

Look aldren_bellgrave() {
    Look l{"#e0c4a8", "#eeeeee", "#e8e0d0", "#b8aacc", "#5c4a7c", "#b89cff", "#3e3446", "#c8a050", "#c8b0ff"};
    // The hair colour still counts on a bald head: front_hair uses it for the tufts at the sides
    // and face for the brows.
    l.hair_style = Hair::Bald;
    l.beard = Beard::Full;
    l.prop = Prop::Bell;
    l.build = 0.94;
    return l;
}

Look rovan_saltgrave() {
    Look l{"#b0805c", "#2a2020", "#8c2a2a", "#4a1a1a", "#5a4034", "#d4b47a", "#2a2424", "#c8ccd0", "#ffd0a0"};
    l.headwear = Headwear::Tricorn;
    l.beard = Beard::Short;
    l.prop = Prop::Cutlass;
    l.build = 1.04;
    return l;
}

Look dorian_ashseal() {
    Look l{"#a8785a", "#1e1a1a", "#2a2222", "#5a1a10", "#3a3030", "#ff5020", "#241c1c", "#4a4040", "#ff6020"};
    l.armour = true;
    l.beard = Beard::Stubble;
    l.prop = Prop::Hammer;
    l.build = 1.1;
    return l;
}

Look vael_duskwatch() {
    Look l{"#d0c0dc", "#1a1a3a", "#2a2466", "#14123a", "#4a2a7c", "#40e0e0", "#221c3a", "#6a6a9a", "#40f0ff"};
    l.hair_style = Hair::Long;
    l.headwear = Headwear::Hood;
    l.prop = Prop::OrbStaff;
    l.build = 0.92;
    return l;
}

Look caelan_dawnscar() {
    Look l{"#e0b48c", "#d8b060", "#f4f0e0", "#c8b890", "#c8a040", "#fff0b0", "#5a4426", "#e0c070", "#fff4c0"};
    l.armour = true;
    l.beard = Beard::Stubble;
    l.prop = Prop::Banner;
    return l;
}

// The maker is a template argument and not a captured value, so every instance is an ordinary
// function that fits the bare function pointers in Companion.
template <Look (*make)()>
std::string draw() {
    return draw_figure(make());
}

template <Look (*make)()>
std::string boots() {
    return make().leather;
}

// Must stay the same tone of the tunic as legs() uses in figure.cpp, -0.35, or the seated figure's
// breeches will differ from the portrait's.
template <Look (*make)()>
std::string breeches() {
    return creature_art::tone(make().tunic, -0.35);
}

// The size is fixed at ten: an eleventh row fails to compile unless the number grows, while a
// missing row would leave a last entry with null pointers.
const std::array<Companion, 10> COMPANIONS{{
    {"rowan_thorn", draw<rowan_thorn>, boots<rowan_thorn>, breeches<rowan_thorn>},
    {"silas_reed", draw<silas_reed>, boots<silas_reed>, breeches<silas_reed>},
    {"eira_frostward", draw<eira_frostward>, boots<eira_frostward>, breeches<eira_frostward>},
    {"garran_cinderwatch", draw<garran_cinderwatch>, boots<garran_cinderwatch>, breeches<garran_cinderwatch>},
    {"merrik_sporeveil", draw<merrik_sporeveil>, boots<merrik_sporeveil>, breeches<merrik_sporeveil>},
    {"aldren_bellgrave", draw<aldren_bellgrave>, boots<aldren_bellgrave>, breeches<aldren_bellgrave>},
    {"rovan_saltgrave", draw<rovan_saltgrave>, boots<rovan_saltgrave>, breeches<rovan_saltgrave>},
    {"dorian_ashseal", draw<dorian_ashseal>, boots<dorian_ashseal>, breeches<dorian_ashseal>},
    {"vael_duskwatch", draw<vael_duskwatch>, boots<vael_duskwatch>, breeches<vael_duskwatch>},
    {"caelan_dawnscar", draw<caelan_dawnscar>, boots<caelan_dawnscar>, breeches<caelan_dawnscar>},
}};

}  // namespace

// The span views a table that lives as long as the program, so a caller may hold on to it.
std::span<const Companion> companions() { return COMPANIONS; }

}  // namespace companion_art
