/*
 * Builds the boon table once and answers questions about it: which cards may be offered, which
 * ones a seeded roll draws, and what a card costs and shows. An offer starts in roll, which takes
 * the rows eligible lets through, splits them into plain and cursed, and draws the plain ones with
 * weighted_pick by the weights of rarity_weight. The functions pass pointers into the one static
 * table, so no card is copied on the way. Held stacks and discounts come from the run modifiers,
 * which may be null throughout. The caller's generator is the one state that changes, so the
 * number and order of draws decide what a seed yields.
 */
#include "game/data/rift_boon_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/random.h"
#include "game/data/rift_tide.h"
#include "game/data/run_modifiers.h"

namespace game::rift_boon_data {

namespace {

using E = EffectEntry;

// rarity is 'C', 'R' or 'E'; a cap above 1 makes the row stackable.
Boon row(std::string id, std::string name, char rarity, int cap, std::string description,
         std::vector<EffectEntry> effects) {
    // The strings and the effect list arrive by value and are moved on, so building the table from
    // temporaries does not copy them a second time. Fields not set here, such as cursed,
    // requires_boons and price_mult, keep the defaults of Boon; cursed and requiring fill in the
    // first two afterwards.
    Boon b;
    b.id = std::move(id);
    b.name = std::move(name);
    b.description = std::move(description);
    // The letter becomes the word that rarity_label and rarity_weight compare against, so these
    // three spellings must match their tables. Any letter other than E or R ends up as common
    // without an error.
    b.rarity = rarity == 'E' ? "epic" : rarity == 'R' ? "rare" : "common";
    // With a cap of 1 the row is not stackable and stack_text stays empty for it; Keen Arrows,
    // with a cap of 5, gets a stack line.
    b.stackable = cap > 1;
    b.max_stacks = cap;
    b.effects = std::move(effects);
    return b;
}

// Takes no cap because it passes 1 to row, so a cursed card never shows a stack line. The flag set
// here is what makes roll keep the card out of the weighted draws and hold it for the cursed slot.
Boon cursed(std::string id, std::string name, char rarity, std::string description, std::vector<EffectEntry> effects) {
    Boon b = row(std::move(id), std::move(name), rarity, 1, std::move(description), std::move(effects));
    b.cursed = true;
    return b;
}

// Wraps a finished row, taking it by value and handing it back, so it can be nested around row or
// cursed inside the table. The ids must be spelled as in the rows they name, since eligible passes
// them to has_boon as plain strings, and it wants every one of them held, not just one.
Boon requiring(Boon b, std::vector<std::string> ids) {
    b.requires_boons = std::move(ids);
    return b;
}

// Descriptions speak of the numbers the effects carry; cursed ones say the gain, then the cost.
std::array<Boon, 103> make_boons() {
    // Texts are written by hand and not built from the effects, so a changed number has to be
    // changed in both places. A factor scales a value and an amount is added: Salvager turns the
    // 75% refund into 90% with a factor of 1.2, while Sunder adds 0.05 for its 5%. Faster fire is
    // a factor below 1, because it scales the interval between shots. The array has a fixed size:
    // one row too many does not compile, but one too few leaves a default Boon with an empty id at
    // the end.
    return {{
        // ---- damage
        row("keen_arrows", "Keen Arrows", 'C', 5, "+10% damage for every tower.", {E::factor("tower.damage", 1.1)}),
        row("sharpened_steel", "Sharpened Steel", 'C', 3, "Basic towers deal 15% more damage.",
            {E::factor("tower.basic_tower.damage", 1.15)}),
        row("bitter_frost", "Bitter Frost", 'C', 3, "Frost towers deal 15% more damage.",
            {E::factor("tower.frost_tower.damage", 1.15)}),
        row("heavy_shot", "Heavy Shot", 'C', 3, "Cannon towers deal 15% more damage.",
            {E::factor("tower.cannon_tower.damage", 1.15)}),
        row("marksmans_eye", "Marksman's Eye", 'R', 2, "Sniper towers deal 20% more damage.",
            {E::factor("tower.sniper_tower.damage", 1.2)}),
        row("war_forge", "War Forge", 'R', 2, "+20% damage for every tower.", {E::factor("tower.damage", 1.2)}),
        row("titan_rounds", "Titan Rounds", 'E', 1, "+50% damage for every tower.", {E::factor("tower.damage", 1.5)}),
        row("hollow_points", "Hollow Points", 'R', 1, "Basic towers deal 30% more damage.",
            {E::factor("tower.basic_tower.damage", 1.3)}),
        row("glacier_core", "Glacier Core", 'R', 1, "Frost towers deal 30% more damage.",
            {E::factor("tower.frost_tower.damage", 1.3)}),
        row("black_powder", "Black Powder", 'R', 1, "Cannon towers deal 30% more damage.",
            {E::factor("tower.cannon_tower.damage", 1.3)}),
        row("dragonbone_bolts", "Dragonbone Bolts", 'E', 1, "Sniper towers deal 40% more damage.",
            {E::factor("tower.sniper_tower.damage", 1.4)}),
        row("rift_tempered", "Rift-Tempered", 'C', 3, "+8% damage and +4% range for every tower.",
            {E::factor("tower.damage", 1.08), E::factor("tower.range", 1.04)}),
        row("twin_barbs", "Twin Barbs", 'R', 2, "Basic and sniper towers deal 15% more damage.",
            {E::factor("tower.basic_tower.damage", 1.15), E::factor("tower.sniper_tower.damage", 1.15)}),
        row("eye_of_the_storm", "Eye of the Storm", 'R', 3, "+12% damage for every tower.",
            {E::factor("tower.damage", 1.12)}),
        // ---- fire rate
        row("quick_hands", "Quick Hands", 'C', 5, "Every tower fires 8% faster.",
            {E::factor("tower.attack_interval", 0.92)}),
        row("nimble_archers", "Nimble Archers", 'C', 2, "Basic towers fire 15% faster.",
            {E::factor("tower.basic_tower.attack_interval", 0.85)}),
        row("rapid_chill", "Rapid Chill", 'C', 2, "Frost towers fire 15% faster.",
            {E::factor("tower.frost_tower.attack_interval", 0.85)}),
        row("autoloader", "Autoloader", 'R', 2, "Cannon towers fire 20% faster.",
            {E::factor("tower.cannon_tower.attack_interval", 0.8)}),
        row("bolt_action", "Bolt Action", 'R', 2, "Sniper towers fire 15% faster.",
            {E::factor("tower.sniper_tower.attack_interval", 0.85)}),
        row("frenzy", "Frenzy", 'E', 1, "Every tower fires 25% faster.", {E::factor("tower.attack_interval", 0.75)}),
        row("drilled_crews", "Drilled Crews", 'R', 2, "Every tower fires 12% faster.",
            {E::factor("tower.attack_interval", 0.88)}),
        row("hair_trigger", "Hair Trigger", 'E', 1, "Sniper towers fire 30% faster.",
            {E::factor("tower.sniper_tower.attack_interval", 0.7)}),
        row("clockwork_loader", "Clockwork Loader", 'E', 1, "Cannon towers fire 30% faster.",
            {E::factor("tower.cannon_tower.attack_interval", 0.7)}),
        row("restless_hands", "Restless Hands", 'C', 3, "Every tower fires 5% faster and deals 5% more damage.",
            {E::factor("tower.attack_interval", 0.95), E::factor("tower.damage", 1.05)}),
        // ---- range and shots
        row("farsight", "Farsight", 'C', 4, "Every tower reaches 8% further.", {E::factor("tower.range", 1.08)}),
        row("watchtower", "Watchtower", 'R', 2, "Every tower reaches 15% further.", {E::factor("tower.range", 1.15)}),
        row("eagle_eye", "Eagle Eye", 'R', 1, "Sniper towers reach 25% further.",
            {E::factor("tower.sniper_tower.range", 1.25)}),
        row("wide_arc", "Wide Arc", 'C', 2, "Cannon towers reach 15% further.",
            {E::factor("tower.cannon_tower.range", 1.15)}),
        row("cold_reach", "Cold Reach", 'C', 2, "Frost towers reach 15% further.",
            {E::factor("tower.frost_tower.range", 1.15)}),
        row("long_bows", "Long Bows", 'C', 2, "Basic towers reach 15% further.",
            {E::factor("tower.basic_tower.range", 1.15)}),
        row("rift_lens", "Rift Lens", 'E', 1, "Every tower reaches 30% further.", {E::factor("tower.range", 1.3)}),
        row("high_ground", "High Ground", 'R', 2, "Every tower reaches 10% further and its shots fly 10% faster.",
            {E::factor("tower.range", 1.1), E::factor("tower.projectile_speed", 1.1)}),
        row("fletching", "Fletching", 'C', 2, "Tower shots fly 20% faster.",
            {E::factor("tower.projectile_speed", 1.2)}),
        row("frost_comets", "Frost Comets", 'C', 1, "Frost tower shots fly 40% faster.",
            {E::factor("tower.frost_tower.projectile_speed", 1.4)}),
        row("rifled_barrels", "Rifled Barrels", 'C', 1, "Sniper shots fly 30% faster and deal 5% more damage.",
            {E::factor("tower.sniper_tower.projectile_speed", 1.3), E::factor("tower.sniper_tower.damage", 1.05)}),
        row("swift_shells", "Swift Shells", 'C', 1, "Cannon shells fly 40% faster.",
            {E::factor("tower.cannon_tower.projectile_speed", 1.4)}),
        // ---- shards
        row("shardhunter", "Shardhunter", 'C', 5, "Kills pay +10% shards.", {E::factor("economy.kill_shards", 1.1)}),
        row("bargain_smith", "Bargain Smith", 'C', 3, "Tower upgrades cost 10% less.",
            {E::factor("economy.upgrade_cost", 0.9)}),
        row("salvager", "Salvager", 'R', 1, "Selling a tower refunds 90% instead of 75%.",
            {E::factor("economy.sell_refund", 1.2)}),
        row("dividend", "Dividend", 'R', 3, "+300 shards for every wave you clear.",
            {E::amount("economy.wave_bonus", 300)}),
        row("prospector", "Prospector", 'C', 3, "Shard caches drop 50% more often.",
            {E::factor("pickup.cache_chance", 1.5)}),
        row("broker", "Broker", 'R', 1, "Boons cost 15% less.", {E::factor("economy.boon_price", 0.85)}),
        row("windfall", "Windfall", 'E', 2, "+2500 shards, right now.", {E::amount("instant.shards", 2500)}),
        row("rich_veins", "Rich Veins", 'C', 2, "Shard caches hold 50% more shards.",
            {E::factor("pickup.cache_value", 1.5)}),
        row("wisp_lure", "Wisp Lure", 'R', 2, "A wave without a rift wisp gets one 34% of the time.",
            {E::amount("pickup.wisp_extra_chance", 0.34)}),
        row("wisp_bounty", "Wisp Bounty", 'C', 2, "Rift wisps pay 50% more shards.",
            {E::factor("pickup.wisp_value", 1.5)}),
        row("patient_hands", "Patient Hands", 'C', 2, "Shard caches wait 50% longer before they fade.",
            {E::factor("pickup.cache_window", 1.5)}),
        row("tithe", "Tithe", 'R', 2, "Kills pay +25% shards.", {E::factor("economy.kill_shards", 1.25)}),
        row("seed_money", "Seed Money", 'C', 3, "+800 shards, right now.", {E::amount("instant.shards", 800)}),
        row("rift_treasury", "Rift Treasury", 'E', 1, "+900 shards for every wave you clear.",
            {E::amount("economy.wave_bonus", 900)}),
        // ---- frost and armour
        row("lingering_cold", "Lingering Cold", 'C', 3, "Slows last 30% longer.",
            {E::factor("enemy.slow_duration", 1.3)}),
        row("deep_frost", "Deep Frost", 'R', 2, "Slows are 25% stronger.", {E::factor("enemy.slow_strength", 1.25)}),
        row("sunder", "Sunder", 'C', 4, "Enemies shrug off 5% less damage.",
            {E::amount("enemy.resistance_shred", 0.05)}),
        row("brittle", "Brittle", 'R', 2, "Frost hits on frozen enemies deal 25% more damage.",
            {E::factor("special.shatter", 1.25)}),
        row("permafrost", "Permafrost", 'E', 1, "Slows last 60% longer.", {E::factor("enemy.slow_duration", 1.6)}),
        row("rending", "Rending", 'R', 1, "Enemies shrug off 15% less damage.",
            {E::amount("enemy.resistance_shred", 0.15)}),
        row("hoarfrost", "Hoarfrost", 'C', 2, "Slows are 15% stronger and last 15% longer.",
            {E::factor("enemy.slow_strength", 1.15), E::factor("enemy.slow_duration", 1.15)}),
        row("bone_chill", "Bone Chill", 'E', 1, "Frost hits on frozen enemies deal 50% more damage.",
            {E::factor("special.shatter", 1.5)}),
        row("numbing_cold", "Numbing Cold", 'R', 2, "Frost chill spreads 20% wider and slows are 10% stronger.",
            {E::factor("special.chill_radius", 1.2), E::factor("enemy.slow_strength", 1.1)}),
        row("armor_piercing", "Armor Piercing", 'R', 2,
            "Sniper towers deal 10% more damage and enemies shrug off 5% less damage.",
            {E::factor("tower.sniper_tower.damage", 1.1), E::amount("enemy.resistance_shred", 0.05)}),
        // ---- lives
        row("bulwark", "Bulwark", 'C', 3, "+3 lives, right now.", {E::amount("instant.lives", 3)}),
        row("wardstone", "Wardstone", 'R', 1, "A boss that breaks through costs 2 fewer lives.",
            {E::amount("lives.boss_breach", -2)}),
        row("mending", "Mending", 'R', 1, "Regain a life every 5 waves you clear.",
            {E::amount("lives.regen_every", 5)}),
        row("second_wind", "Second Wind", 'R', 2, "+6 lives, right now.", {E::amount("instant.lives", 6)}),
        row("heart_of_the_eye", "Heart of the Eye", 'E', 1, "+12 lives, right now.", {E::amount("instant.lives", 12)}),
        row("ward_of_tarnwick", "Ward of Tarnwick", 'C', 2,
            "+2 lives right now, and a boss that breaks through costs 1 life fewer.",
            {E::amount("instant.lives", 2), E::amount("lives.boss_breach", -1)}),
        // ---- abilities
        row("fleet_mind", "Fleet Mind", 'C', 3, "Abilities recharge 15% faster.",
            {E::factor("ability.cooldown", 0.85)}),
        row("wide_rally", "Wide Rally", 'R', 1, "Abilities reach 30% wider.", {E::factor("ability.radius", 1.3)}),
        row("louder_cry", "Louder Cry", 'C', 2, "Rallied towers fire a further 10% faster.",
            {E::amount("ability.rally_bonus", 0.1)}),
        row("iron_stand", "Iron Stand", 'R', 2, "The shield blocks 1 more hit.",
            {E::amount("ability.shield_charges", 1)}),
        row("thick_vines", "Thick Vines", 'C', 2, "Vine Snare holds 2 seconds longer.",
            {E::amount("ability.snare_seconds", 2)}),
        row("quick_mind", "Quick Mind", 'E', 1, "Abilities recharge 30% faster.", {E::factor("ability.cooldown", 0.7)}),
        row("far_reach", "Far Reach", 'C', 2, "Abilities reach 15% wider.", {E::factor("ability.radius", 1.15)}),
        row("war_drums", "War Drums", 'E', 1, "Rallied towers fire a further 25% faster.",
            {E::amount("ability.rally_bonus", 0.25)}),
        // ---- overcharge
        row("cheap_surge", "Cheap Surge", 'C', 3, "Overcharge costs 20% less.", {E::factor("overcharge.cost", 0.8)}),
        row("long_surge", "Long Surge", 'R', 2, "Overcharge lasts 50% longer.",
            {E::factor("overcharge.duration", 1.5)}),
        row("quick_recovery", "Quick Recovery", 'C', 2, "Overcharge recovers in 40% less time.",
            {E::factor("overcharge.downtime", 0.6)}),
        row("burning_core", "Burning Core", 'R', 2, "Overcharge speeds a tower up 25% more.",
            {E::factor("overcharge.rate", 1.25)}),
        requiring(row("perpetual_engine", "Perpetual Engine", 'E', 1, "Overcharge has no recovery time at all.",
                      {E::switch_on("overcharge.no_downtime")}),
                  {"quick_recovery"}),
        row("surge_capacitor", "Surge Capacitor", 'C', 2, "Overcharge lasts 25% longer and costs 10% less.",
            {E::factor("overcharge.duration", 1.25), E::factor("overcharge.cost", 0.9)}),
        row("white_hot", "White Hot", 'E', 1, "Overcharge speeds a tower up 50% more.",
            {E::factor("overcharge.rate", 1.5)}),
        // ---- special shots
        row("chain_arrows", "Chain Arrows", 'R', 3, "Basic arrows chain on to 1 more enemy.",
            {E::amount("special.basic_chain", 1)}),
        row("piercing_rounds", "Piercing Rounds", 'R', 2, "Sniper shots pierce 1 more enemy.",
            {E::amount("special.sniper_pierce", 1)}),
        row("lucky_strike", "Lucky Strike", 'C', 4, "Basic and sniper hits gain 8% critical chance.",
            {E::amount("special.crit_chance", 0.08)}),
        row("devastating_crits", "Devastating Crits", 'R', 2, "Critical hits deal an extra 50% of the hit's damage.",
            {E::amount("special.crit_mult", 0.5)}),
        row("wide_blast", "Wide Blast", 'C', 2, "Cannon splash reaches 20% further.",
            {E::factor("special.splash_radius", 1.2)}),
        row("extra_clusters", "Extra Clusters", 'R', 2, "Mastered cannon shells scatter 2 more cluster bombs.",
            {E::amount("special.cluster_count", 2)}),
        row("deep_chill", "Deep Chill", 'C', 2, "Frost chill spreads 25% wider.",
            {E::factor("special.chill_radius", 1.25)}),
        row("executioner", "Executioner", 'E', 1,
            "Basic and sniper hits finish off any enemy but a boss below 10% health.",
            {E::amount("special.execute", 0.1)}),
        row("giant_slayer", "Giant Slayer", 'C', 3, "Basic and sniper hits deal 20% more damage to bosses.",
            {E::factor("special.boss_damage", 1.2)}),
        row("storm_of_arrows", "Storm of Arrows", 'E', 1, "Basic arrows chain on to 2 more enemies.",
            {E::amount("special.basic_chain", 2)}),
        row("dragons_breath", "Dragon's Breath", 'E', 1,
            "Cannon splash reaches 40% further and cannon towers deal 10% more damage.",
            {E::factor("special.splash_radius", 1.4), E::factor("tower.cannon_tower.damage", 1.1)}),
        row("headhunter", "Headhunter", 'E', 1,
            "Basic and sniper hits gain 15% critical chance, and critical hits deal an extra 25% of the hit's damage.",
            {E::amount("special.crit_chance", 0.15), E::amount("special.crit_mult", 0.25)}),
        // ---- cursed: a strong gain, then its cost
        cursed("blood_pact", "Blood Pact", 'R', "+40% damage for every tower. Every escape costs one more life.",
               {E::factor("tower.damage", 1.4), E::amount("lives.escape_extra", 1)}),
        cursed("glass_cannon", "Glass Cannon", 'R', "+35% damage for every tower. Every tower loses 20% of its range.",
               {E::factor("tower.damage", 1.35), E::factor("tower.range", 0.8)}),
        cursed("greed", "Greed", 'R', "Kills pay +50% shards. Enemies arrive with +20% health.",
               {E::factor("economy.kill_shards", 1.5), E::factor("enemy.hp", 1.2)}),
        // The cost multiplies to nothing, and the tower's overcharge floor takes over.
        cursed("reckless_surge", "Reckless Surge", 'C',
               "Overcharge costs only the 60-shard minimum. Its recovery time doubles.",
               {E::factor("overcharge.cost", 0.0), E::factor("overcharge.downtime", 2.0)}),
        cursed("frozen_heart", "Frozen Heart", 'R', "Slows are 50% stronger. Frost towers deal half their damage.",
               {E::factor("enemy.slow_strength", 1.5), E::factor("tower.frost_tower.damage", 0.5)}),
        cursed("short_fuse", "Short Fuse", 'R', "Every tower fires 20% faster. Enemies move 15% faster.",
               {E::factor("tower.attack_interval", 0.8), E::factor("enemy.speed", 1.15)}),
        cursed("bargain_with_the_eye", "Bargain with the Eye", 'E',
               "Boons cost 40% less. You can never reroll an offer again.",
               {E::factor("economy.boon_price", 0.6), E::switch_on("economy.no_reroll")}),
        // Lives granted or taken never fall below one, so the loss cannot end the descent.
        cursed("thin_walls", "Thin Walls", 'C', "Kills pay +30% shards. You lose 2 lives at once, but never your last.",
               {E::factor("economy.kill_shards", 1.3), E::amount("instant.lives", -2)}),
        cursed("tunnel_vision", "Tunnel Vision", 'R',
               "Sniper towers deal 60% more damage. They lose 30% of their range.",
               {E::factor("tower.sniper_tower.damage", 1.6), E::factor("tower.sniper_tower.range", 0.7)}),
        cursed("hasty_fuse", "Hasty Fuse", 'R', "Cannon towers fire 30% faster. Their splash shrinks by 30%.",
               {E::factor("tower.cannon_tower.attack_interval", 0.7), E::factor("special.splash_radius", 0.7)}),
    }};
}

// A linear scan, which suits the short lists of ids passed to it. An empty list contains nothing,
// so the default exclude of roll filters out no card.
bool lists(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A uniform draw where every index has the same chance, unlike weighted_pick. The size must be at
// least 1, as 0 would ask for the range 0 to -1; roll checks that its lists are not empty before
// calling. The cast to a signed type comes before the subtraction so that the upper bound is
// computed without unsigned wraparound.
std::size_t draw_index(engine::Random& rng, std::size_t size) {
    return static_cast<std::size_t>(rng.range_int(0, static_cast<std::int64_t>(size) - 1));
}

}  // namespace

std::string_view rarity_label(std::string_view rarity) {
    for (const RarityLabel& l : RARITY_LABELS)
        if (l.rarity == rarity) return l.label;
    // The fallback is the first entry of the table, so the common label has to stay in front for
    // unknown rarities to read as a plain boon.
    return RARITY_LABELS[0].label;
}

// The table is built on the first call and lives until the program ends. It is const and never
// resized, which is why by_id, eligible and roll can hand out references and pointers to its rows
// that callers may keep.
const std::array<Boon, 103>& BOONS() {
    static const std::array<Boon, 103> rows = make_boons();
    return rows;
}

// The catalogue is searched first, so a boon would hide a tide relic with the same id. Ids
// therefore need to be unique across both tables.
const Boon& by_id(std::string_view id) {
    for (const Boon& b : BOONS())
        if (b.id == id) return b;
    // Reached when no catalogue row matches. The relic lookup also supplies the empty boon for an
    // id unknown to both tables, so the caller always gets a reference and needs no null check.
    return rift_tide::relic_by_id(id);
}

// Cursed rows are held to the same two tests as plain ones; roll separates them later. Because
// rows are appended while walking the table, the result keeps table order, which the seeded draws
// depend on.
std::vector<const Boon*> eligible(const RunModifiers* mods) {
    std::vector<const Boon*> out;
    for (const Boon& b : BOONS()) {
        // Without modifiers nothing counts as held, so the cap test passes for any row whose cap
        // is at least 1.
        const int held = mods ? mods->stacks(b.id) : 0;
        if (held >= b.stack_cap()) continue;
        if (!b.requires_boons.empty()) {
            // This check also guards the lambda below, which dereferences mods. With the present
            // table it drops just Perpetual Engine, the one row with a requirement; with modifiers
            // that card appears once Quick Recovery is held.
            if (!mods) continue;
            const bool all_held = std::all_of(b.requires_boons.begin(), b.requires_boons.end(),
                                              [mods](const std::string& id) { return mods->has_boon(id); });
            if (!all_held) continue;
        }
        // The address of the row in the static table, not of a copy, so it outlives the returned
        // vector.
        out.push_back(&b);
    }
    return out;
}

// The epic weight grows in a straight line with the wave: wave 10 adds ten times the per-wave
// step. The wave is raised to at least 1, so wave 0 or a negative one weighs the same as wave 1
// and cannot pull the weight down.
double rarity_weight(std::string_view rarity, int wave) {
    for (const balance::RarityWeight& w : balance::RIFT_BOON_RARITY_WEIGHTS)
        if (w.rarity == rarity)
            return w.rarity == "epic" ? w.weight + balance::RIFT_BOON_EPIC_WEIGHT_PER_WAVE * std::max(wave, 1)
                                      : w.weight;
    // A rarity missing from the weights still gets a positive weight, so its cards remain drawable
    // instead of silently vanishing from offers.
    return 1.0;
}

// Lays the weights end to end and finds the stretch in which a random point falls. With weights 6,
// 3 and 1 the total is 10; a draw of 0.7 gives 7, which drops to 1 after the first card and to -2
// after the second, so index 1 is picked.
std::size_t weighted_pick(const std::vector<const Boon*>& pool, int wave, engine::Random& rng) {
    double total = 0.0;
    for (const Boon* b : pool) total += rarity_weight(b->rarity, wave);
    // Exactly one number is drawn whatever the pool holds, even for an empty one, so a call moves
    // the generator on by the same step each time.
    double left = rng.real() * total;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        // The weight must be computed with the same wave as in the total above; otherwise the
        // stretches would not add up to it and the odds would shift.
        left -= rarity_weight(pool[i]->rarity, wave);
        if (left <= 0.0) return i;
    }
    // Rounding in the subtractions can leave a tiny positive rest after the last card, and that
    // card is then the right answer. For an empty pool the 0 is no valid index, so callers must
    // check first, as the loop in roll does.
    return pool.empty() ? 0 : pool.size() - 1;
}

// Cards are drawn without replacement, so an offer has no duplicates. It can be shorter than count
// when too few plain cards are left, and it is empty for a count of 0 or less. At most one cursed
// card gets in.
std::vector<const Boon*> roll(const RunModifiers* mods, int wave, engine::Random& rng, int count,
                              const std::vector<std::string>& exclude) {
    // Both lists inherit table order from eligible. Excluded ids are dropped from either list
    // before any draw, so they affect neither the total weight nor the cursed slot.
    std::vector<const Boon*> plain, curses;
    for (const Boon* b : eligible(mods))
        if (!lists(exclude, b->id)) (b->cursed ? curses : plain).push_back(b);

    // The order of the tests matters: the real() comes last, so no number is used up when count is
    // 1 or no cursed row is left. Moving it forward would shift every later draw and change the
    // offers of existing seeds. The slot is decided before the plain cards but filled after them.
    const bool cursed_slot = count > 1 && !curses.empty() && rng.real() < balance::RIFT_BOON_CURSED_CHANCE;
    std::vector<const Boon*> offer;
    // The loop runs to the full count even when the cursed slot was won, so the number of weighted
    // picks is the same with and without a curse.
    while (static_cast<int>(offer.size()) < count && !plain.empty()) {
        const std::size_t at = weighted_pick(plain, wave, rng);
        offer.push_back(plain[at]);
        // Removing the picked card prevents a second pick and takes its weight out of the next
        // total. A plain erase keeps the others in order; swapping in the last card would be
        // cheaper but would change which card a given seed yields.
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // A won slot is dropped when no plain card could be drawn, so an offer never consists of a
    // cursed card alone. The test also keeps the index draw below from running on an empty offer.
    if (cursed_slot && !offer.empty()) {
        // Cursed cards are drawn uniformly: their rarity plays no part here, so an epic curse is
        // as likely as a common one. The list cannot be empty, since cursed_slot was only set with
        // a curse present.
        const Boon* curse = curses[draw_index(rng, curses.size())];
        // A full offer gives up a random card so that it stays at count: with count 3 and three
        // plain cards, one of them is replaced. With just two plain cards left, the curse is added
        // as the third and nothing is lost.
        if (static_cast<int>(offer.size()) >= count)
            offer[draw_index(rng, offer.size())] = curse;
        else
            offer.push_back(curse);
    }
    return offer;
}

int price(const Boon& boon, int wave, const RunModifiers* mods) {
    // The key is the one carried by Broker with 0.85 and Bargain with the Eye with 0.6. Without
    // modifiers the factor is 1.0, which leaves the card's own price_mult by itself.
    const double discount = mods ? mods->mult("economy.boon_price") : 1.0;
    return balance::rift_boon_price(boon.rarity, wave, boon.price_mult * discount);
}

// An empty string means there is no line to show, both for a row that does not stack and when no
// modifiers exist to count what is held.
std::string stack_text(const Boon& boon, const RunModifiers* mods) {
    if (!boon.stackable || !mods) return {};
    const int held = mods->stacks(boon.id);
    if (held == 0) return fmt::format("Stacks up to {}", boon.max_stacks);
    // Counts the copy on offer, not the ones already owned: with two Keen Arrows held the card
    // reads "Stack 3 / 5".
    return fmt::format("Stack {} / {}", held + 1, boon.max_stacks);
}

}  // namespace game::rift_boon_data
