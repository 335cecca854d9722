/*
 * Holds the constant table of favours and finds a row by companion or by id. The camp's side works
 * with pointers into the table, while as_boon copies a row into a Boon that owns its strings. For
 * example, "rowan_thorn" leads to the row "old_wardens_trick", whose id as_boon turns into a boon
 * with tower.damage times 1.08.
 */
#include "game/data/favour_table.h"

#include <algorithm>
#include <array>
#include <string>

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
     "Your cannon blasts will spread their fire a little wider!",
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

}  // namespace

// The span views the static table and copies nothing, so it and the pointers returned below stay
// valid while the program runs.
std::span<const Favour> favours() { return FAVOURS; }

// Scans in table order and returns the first match, so a companion with a second row would never
// have it offered through here.
const Favour* favour_for(std::string_view companion) {
    auto it = std::find_if(FAVOURS.begin(), FAVOURS.end(), [&](const Favour& f) { return f.guest == companion; });
    // The end test comes first, so the iterator is dereferenced only when a row was found. The
    // empty test keeps a blank name from matching a row whose guest was left blank.
    return it == FAVOURS.end() || companion.empty() ? nullptr : &*it;
}

const Favour* favour_by_id(std::string_view id) {
    auto it = std::find_if(FAVOURS.begin(), FAVOURS.end(), [&](const Favour& f) { return f.id == id; });
    return it == FAVOURS.end() || id.empty() ? nullptr : &*it;
}

// The remaining fields keep Boon's defaults: no required boons, not a relic, price factor 1.0.
Boon as_boon(std::string_view id) {
    const Favour* favour = favour_by_id(id);
    // The default Boon has an empty id, so callers can detect a miss with Boon::empty().
    if (!favour) return {};
    Boon boon;
    boon.id = std::string(favour->id);
    boon.name = std::string(favour->name);
    boon.description = std::string(favour->description);
    boon.rarity = "common";
    // The tag tells a favour apart from the Maelstrom's own boons, which carry none.
    boon.tags = {"favour"};
    boon.stackable = false;
    boon.max_stacks = 1;
    boon.cursed = false;
    // The effect is copied unchanged, and its direction depends on the key: 0.94 on
    // tower.attack_interval is a gain, since 1 / 0.94 is about 1.06 times the rate of fire.
    boon.effects = {favour->effect};
    return boon;
}

}  // namespace game::campfire_data
