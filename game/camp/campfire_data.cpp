/*
 * Holds the scouting tips and the companions' tales and answers the lookups on them. The tales are
 * made on the first call of tales(), given their voice paths there, and kept unchanged until the
 * program ends, so the spans and pointers handed out by the lookups stay valid.
 */
#include "game/camp/campfire_data.h"

#include <algorithm>

#include "game/camp/campfire_tales.h"

namespace game::campfire_data {

namespace {

// Entry n belongs to zone n + 1. A list shorter than ZONE_COUNT still compiles and leaves the last
// zones with empty tips.
const std::array<std::string_view, ZONE_COUNT> SCOUT_TIPS{{
    "Dire wolves run the Grimwood road in packs. Set two towers where the road bends, and let them "
    "cross both.",
    "The Blackfen causeway is long and the slime is slow. Freeze it on the straight and it never "
    "leaves.",
    "The Ironspine pass is long and narrow. Put a sniper on the high plot and pick them off in a line.",
    "Raiders sweep the Ashen Marches in packs. A cannon over the crossroads breaks them before they "
    "scatter.",
    "Blight creeps crowd close together. Build a cannon where the road doubles back, and hit them twice.",
    "The dead of the Kingdom never tire and never stop. Slow them with frost, then let snipers finish "
    "them.",
    "The coast road is short and gives no time. Build everything you can before the first wave lands.",
    "Ember imps in Hellscar are fast. Freeze them at the gate, and let the cannons finish what stands "
    "still.",
    "Quick things climb out of the Abyss dark. Overlap the reach of your towers so nothing slips "
    "between.",
    "At the End of the World everything comes at once. Hold the last bend with all you have left.",
}};

// Each tale's voice clips sit in the companion's folder (its first name in lower case),
// named for the tale's place in the companion's list and the page: tale_<n>_<page>.
void name_voices(std::vector<CompanionTales>& table) {
    for (auto& companion : table) {
        const std::string_view id = companion.companion;
        // "rowan_thorn" gives the folder "rowan"; an id without an underscore is taken whole,
        // since substr accepts npos as a length.
        const std::string folder(id.substr(0, id.find('_')));
        // The numbers count from 1, so Rowan's second tale, first page, is
        // "assets/audio/npcs/rowan/tale_2_1.mp3". Reordering a companion's tales therefore points
        // them at other clips.
        for (std::size_t n = 0; n < companion.tales.size(); ++n)
            for (std::size_t page = 0; page < 2; ++page)
                companion.tales[n].pages[page].voice = "assets/audio/npcs/" + folder + "/tale_" +
                                                       std::to_string(n + 1) + "_" + std::to_string(page + 1) + ".mp3";
    }
}

}  // namespace

std::string_view unlock_name(TaleUnlock unlock) {
    switch (unlock) {
        case TaleUnlock::ZoneCleared:
            return "zone_cleared";
        case TaleUnlock::ZonePerfect:
            return "zone_perfect";
        case TaleUnlock::Tide:
            return "tide";
    }
    // Reached only by a value outside the enumeration; the switch returns for the three named
    // ones.
    return "zone_cleared";
}

const std::vector<CompanionTales>& tales() {
    static const std::vector<CompanionTales> table = [] {
        auto made = make_tales();
        name_voices(made);
        return made;
    }();
    return table;
}

std::span<const Tale> tales_for(std::string_view companion) {
    for (const auto& c : tales())
        if (c.companion == companion) return c.tales;
    return {};
}

const Tale* tale_by_id(std::string_view id) {
    for (const auto& c : tales())
        for (const auto& t : c.tales)
            if (t.id == id) return &t;
    return nullptr;
}

std::string_view scout_tip(int zone) {
    // The test must come before the cast: zone 0 would turn into a huge unsigned index.
    if (zone < 1 || zone > ZONE_COUNT) return "";
    return SCOUT_TIPS[static_cast<std::size_t>(zone - 1)];
}

}  // namespace game::campfire_data
