#include "game/camp/campfire_data.h"

#include <algorithm>

#include "game/camp/campfire_tales.h"

namespace game::campfire_data {

namespace {

// The offers are each companion's own words, as said across the fire.
const std::array<Favour, 10> FAVOURS{{
    {"old_wardens_trick", "rowan_thorn", "Old Warden's Trick",
     "Lean in, and I'll show you how we fletched in the old days. Twist the feather a hair, so. "
     "Every shaft bites deeper. Take it with you.",
     "Every tower deals 8% more damage on the next march.", EffectEntry::factor("tower.damage", 1.08)},
    {"ferrymans_patience", "silas_reed", "Ferryman's Patience",
     "A ferryman learns to pull without hurry and never miss a stroke. I can teach your crews that rhythm. "
     "They will loose sooner, and steadier.",
     "Every tower fires 6% faster on the next march.", EffectEntry::factor("tower.attack_interval", 0.94)},
    {"keepers_chill", "eira_frostward", "Keeper's Chill",
     "Here, a pinch of glacier salt for your frost crews. Rub it on the crystals before the march. "
     "The cold will cling to them much longer.",
     "Frost slows last 20% longer on the next march.", EffectEntry::factor("enemy.slow_duration", 1.2)},
    {"firewardens_powder", "garran_cinderwatch", "Firewarden's Powder",
     "Take a keg of my black powder, ground fine and dry as bone. Pack the shells with it. "
     "Your cannon blasts will throw fire twice as wide!",
     "Cannon splash reaches 15% further on the next march.", EffectEntry::factor("special.splash_radius", 1.15)},
    {"apothecarys_draught", "merrik_sporeveil", "Apothecary's Draught",
     "One vial, brewed from the only clean spring left in the Blightlands. Keep it corked until the worst moment. "
     "It will buy back one life.",
     "One extra life on the next march.", EffectEntry::amount("instant.lives", 1)},
    {"the_last_bell", "aldren_bellgrave", "The Last Bell",
     "Carry this little handbell into the field. Ring it once at dawn, and your gifts will answer "
     "the call sooner than they ought to.",
     "Abilities recharge 15% faster on the next march.", EffectEntry::factor("ability.cooldown", 0.85)},
    {"captains_mark", "rovan_saltgrave", "Captain's Mark",
     "Let me chalk my mark on your crossbows and bows, lad. Every gunner on the coast aims truer "
     "under it. Luck follows the captain's sign!",
     "Basic and sniper hits gain 5% critical chance on the next march.",
     EffectEntry::amount("special.crit_chance", 0.05)},
    {"gatekeepers_drill", "dorian_ashseal", "Gatekeeper's Drill",
     "Your crews plant their feet wrong. Drill them as I drilled the gate guard: heels set, "
     "shoulders square, eyes far. They will reach further.",
     "Every tower reaches 6% further on the next march.", EffectEntry::factor("tower.range", 1.06)},
    {"threshold_sight", "vael_duskwatch", "Threshold Sight",
     "I will draw the threshold sign across your towers' sights. Whatever they loose will cross "
     "the distance before the dark can blink. Hold still.",
     "Tower shots fly 15% faster on the next march.", EffectEntry::factor("tower.projectile_speed", 1.15)},
    {"standard_bearers_cry", "caelan_dawnscar", "Standard-Bearer's Cry",
     "When the great ones come, I will raise the standard and cry the old words. Your archers "
     "will find the courage to strike them hardest.",
     "Basic and sniper hits deal 15% more damage to bosses on the next march.",
     EffectEntry::factor("special.boss_damage", 1.15)},
}};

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
        const std::string folder(id.substr(0, id.find('_')));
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
    return "zone_cleared";
}

std::span<const Favour> favours() { return FAVOURS; }

const Favour* favour_for(std::string_view companion) {
    auto it = std::find_if(FAVOURS.begin(), FAVOURS.end(), [&](const Favour& f) { return f.guest == companion; });
    return it == FAVOURS.end() || companion.empty() ? nullptr : &*it;
}

const Favour* favour_by_id(std::string_view id) {
    auto it = std::find_if(FAVOURS.begin(), FAVOURS.end(), [&](const Favour& f) { return f.id == id; });
    return it == FAVOURS.end() || id.empty() ? nullptr : &*it;
}

Boon as_boon(std::string_view id) {
    const Favour* favour = favour_by_id(id);
    if (!favour) return {};
    Boon boon;
    boon.id = std::string(favour->id);
    boon.name = std::string(favour->name);
    boon.description = std::string(favour->description);
    boon.rarity = "common";
    boon.tags = {"favour"};
    boon.stackable = false;
    boon.max_stacks = 1;
    boon.cursed = false;
    boon.effects = {favour->effect};
    return boon;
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
    if (zone < 1 || zone > ZONE_COUNT) return "";
    return SCOUT_TIPS[static_cast<std::size_t>(zone - 1)];
}

}  // namespace game::campfire_data
