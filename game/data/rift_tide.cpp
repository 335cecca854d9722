/*
 * Keeps the four tides as a constant table built once and answers questions about a tide by its
 * number, counted from 1. Numbers past 4 wrap round to the same rows, and 0 or below yields a
 * shared empty row. The title, herald and look functions all fetch their row through tide(), so
 * for no tide they return an empty result or cleared parameters. A Herald drawn from a row is then
 * laid on a boss by apply_affix, which reads and writes the boss only through its named fields.
 */
#include "game/data/rift_tide.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>

namespace game::rift_tide {

using engine::Color;

namespace {

// Sets the fields the four relics have in common, so a row spells out only id, texts and effects.
// A relic is a Boon that cannot stack, hence the limit of one.
Boon relic(std::string id, std::string name, std::string description, std::vector<EffectEntry> effects) {
    Boon b;
    b.id = std::move(id);
    b.name = std::move(name);
    b.description = std::move(description);
    b.rarity = "epic";
    b.stackable = false;
    b.max_stacks = 1;
    b.cursed = false;
    b.relic = true;
    b.effects = std::move(effects);
    return b;
}

// One row a tide, in the table's order.
std::array<TideRow, 4> make_tides() {
    using E = EffectEntry;
    // The outer braces open the std::array and the inner ones the array inside it. Position
    // matters: tide() and number_of() turn an index into a tide number, so moving a row renumbers
    // the tides. The named fields must stay in the order TideRow declares them.
    return {{
        TideRow{
            .id = "ash",
            .name = "The Tide of Ash",
            .omen = "The Ash Runs Hot",
            .omen_text = "Enemies move 15% faster. Shard caches pay double.",
            .effects = {E::factor("enemy.speed", 1.15), E::factor("pickup.cache_value", 2.0)},
            .twin = "haste",
            .herald = {"ashen_marshal", "Herald of Ash", {{"shield_ratio", 0.25}}},
            .relic = relic("relic_ember_crown", "Ember Crown",
                           "Overcharge burns 50% hotter and 50% longer, at half the shard cost.",
                           {E::factor("overcharge.rate", 1.5), E::factor("overcharge.duration", 1.5),
                            E::factor("overcharge.cost", 0.5)}),
            .accent = "f0934f",
            .colors =
                TideColors{Color::hex(0x150c0a), Color::hex(0xb8531f), Color::hex(0xf0934f), Color::hex(0xffd29a)},
            .weather = {"embers", "ashfall", "smoke"},
            .grade = Grade{Color::hex(0xff9a52), 0.45, 0.95},
        },
        TideRow{
            .id = "hoarfrost",
            .name = "The Hoarfrost Tide",
            .omen = "The Pass Is Frozen",
            .omen_text = "Enemies move 15% slower but carry 30% more health.",
            .effects = {E::factor("enemy.speed", 0.85), E::factor("enemy.hp", 1.3)},
            .twin = "juggernaut",
            .herald = {"ironspine_titan", "Herald of Frost", {{"damage_resistance", 0.15}}},
            .relic =
                relic("relic_heart_of_the_pass", "Heart of the Pass",
                      "Every enemy moves 10% slower for the rest of the descent, and abilities recharge 20% faster.",
                      {E::factor("enemy.speed", 0.9), E::factor("ability.cooldown", 0.8)}),
            .accent = "a9e4ff",
            .colors =
                TideColors{Color::hex(0x0b1320), Color::hex(0x5f9fc4), Color::hex(0xa9e4ff), Color::hex(0xf4fbff)},
            .weather = {"snow", "frost_cloud"},
            .grade = Grade{Color::hex(0xe4f6ff), 0.6, 1.1},
        },
        TideRow{
            .id = "drowned",
            .name = "The Drowned Tide",
            .omen = "The Water Gives Back",
            .omen_text = "Enemies heal as they near the Eye. Shard caches drop twice as often.",
            .effects = {E::amount("enemy.regen_near_eye", 0.02), E::factor("pickup.cache_chance", 2.0)},
            .twin = "eye_regen",
            .herald = {"blackfen_bellkeeper", "Herald of the Deep", {{"regen_near_end", 0.01}}},
            .relic = relic("relic_ferrymans_toll", "Ferryman's Toll",
                           "Kills pay 40% more shards, and a rift wisp runs every wave.",
                           {E::factor("economy.kill_shards", 1.4), E::amount("pickup.wisp_extra_chance", 1.0)}),
            .accent = "7fc79a",
            .colors =
                TideColors{Color::hex(0x060d0a), Color::hex(0x2f5a45), Color::hex(0x7fc79a), Color::hex(0xcfeedd)},
            .weather = {"marsh_lights", "fog"},
            .grade = Grade{Color::hex(0x74e08a), 0.58, 0.82},
        },
        TideRow{
            .id = "starless",
            .name = "The Starless Tide",
            .omen = "No Stars to Steer By",
            .omen_text = "Every fifth enemy carries a shield. Boons cost 20% less.",
            .effects = {E::amount("enemy.shield_every", 5), E::factor("economy.boon_price", 0.8)},
            .twin = "vanguard",
            .herald = {"abyss_leviathan", "Herald of the Dark", {{"slow_immune", true}}},
            .relic = relic("relic_eye_of_the_abyss", "Eye of the Abyss",
                           "+10% crit chance, crits deal +50% more, and every tower gains 10% range.",
                           {E::amount("special.crit_chance", 0.1), E::amount("special.crit_mult", 0.5),
                            E::factor("tower.range", 1.1)}),
            .accent = "c4a2ff",
            .colors =
                TideColors{Color::hex(0x05030a), Color::hex(0x231a3a), Color::hex(0x6d58a8), Color::hex(0xb9a6e6)},
            .weather = {"bolts", "dark_motes"},
            .grade = Grade{Color::hex(0x9d88e0), 0.35, 0.62},
        },
    }};
}

// A function-local static, so the reference that tide() hands out stays valid after the call.
const TideRow& empty_row() {
    static const TideRow row;
    return row;
}

}  // namespace

// Built on the first call and never changed afterwards, so callers may keep references to rows and
// relics.
const std::array<TideRow, 4>& TIDES() {
    static const std::array<TideRow, 4> rows = make_tides();
    return rows;
}

const TideRow& tide(int number) {
    // Without this guard, 0 would give -1 % 4 = -1, which the cast turns into a huge index. From 1
    // up the rows repeat: tide 6 gives (6 - 1) % 4 = 1, the Hoarfrost row.
    if (number <= 0) return empty_row();
    return TIDES()[static_cast<std::size_t>((number - 1) % 4)];
}

// Returns the row's place in the first round, 1 to 4, so the id of tide 6 gives back 2 and not 6.
// An unknown id gives 0, which tide() answers with the empty row.
int number_of(std::string_view id) {
    const auto& rows = TIDES();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) return static_cast<int>(i) + 1;
    return 0;
}

std::string roman(long long value) {
    // Runs from largest to smallest with the subtractive pairs as entries of their own, so taking
    // the biggest piece that fits is enough: 14 takes X, then IV. Out of order, 4 could become
    // IIII.
    static constexpr std::pair<int, const char*> TABLE[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    // Zero and negative values leave nothing to spell and give an empty string. Above 3999 the M
    // simply repeats.
    long long left = std::max(value, 0LL);
    for (const auto& [n, letters] : TABLE)
        while (left >= n) {
            out += letters;
            left -= n;
        }
    return out;
}

// The numeral shows the full tide number while the name comes from the wrapped row, so 6 reads
// "Tide VI" with The Hoarfrost Tide.
std::string title(int number) {
    const TideRow& row = tide(number);
    if (row.empty()) return {};
    return "Tide " + roman(number) + "  \u00b7  " + row.name;
}

engine::Color accent_color(std::string_view hex, engine::Color otherwise) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // All three tests are needed. The length keeps the value within 24 bits, the error catches
    // text with no leading hex digit, and the end pointer catches a parse that stopped early, as
    // with "12345g", where five digits are read before the g.
    if (hex.size() != 6 || error != std::errc() || end != hex.data() + hex.size()) return otherwise;
    return engine::Color::hex(value);
}

const Boon& relic_by_id(std::string_view id) {
    for (const auto& row : TIDES())
        if (row.relic.id == id) return row.relic;
    static const Boon none;
    return none;
}

// The test for a positive wave keeps wave 0 out, since 0 % 30 is also 0. Herald waves are 30, 60,
// 90 and so on.
bool is_herald_wave(int wave) { return wave > 0 && wave % HERALD_EVERY == 0; }

Herald herald_for(int number, int wave) {
    const TideRow& row = tide(number);
    if (row.empty() || !is_herald_wave(wave)) return {};
    return row.herald;
}

// Adds to what the boss already has, so it belongs once per boss: a second call would add the
// amounts again.
void apply_affix(AffixTarget& boss, const Herald& herald) {
    for (const auto& a : herald.affix) {
        auto current = boss.affix_field(a.field);
        if (!current) {
            spdlog::warn("RiftTide: a Herald affix names a field bosses do not have: {}", a.field);
            continue;
        }
        // The type of the affix, not that of the boss's field, picks the branch and the type
        // written back. A current value of the other type is converted first: a non-zero number
        // counts as true, and a true flag as 1.0.
        if (const bool* flag = std::get_if<bool>(&a.value)) {
            const bool was =
                std::holds_alternative<bool>(*current) ? std::get<bool>(*current) : std::get<double>(*current) != 0.0;
            // ORed, so a false affix cannot switch off a flag the boss already has.
            boss.set_affix_field(a.field, AffixValue(was || *flag));
        } else {
            const double was = std::holds_alternative<double>(*current) ? std::get<double>(*current)
                                                                        : (std::get<bool>(*current) ? 1.0 : 0.0);
            boss.set_affix_field(a.field, AffixValue(was + std::get<double>(a.value)));
        }
    }
    // Clamped after the loop, once the sum is complete: a boss at 0.8 with the Frost herald's 0.15
    // reaches 0.95 and is cut to 0.9. This runs whether or not the herald touches the field, and
    // is skipped for a target without it.
    if (auto res = boss.affix_field("damage_resistance")) {
        const double v = std::holds_alternative<double>(*res) ? std::get<double>(*res) : 0.0;
        boss.set_affix_field("damage_resistance", AffixValue(std::clamp(v, 0.0, 0.9)));
    }
}

// Returns seven entries for whatever number is given. Parameters without a value are listed as
// cleared rather than left out, so applying the list for no tide also removes the look of the tide
// before.
std::vector<LookParam> look_params(int number) {
    const TideRow& row = tide(number);
    std::vector<LookParam> out;
    // Filled in the order of LOOK_UNIFORMS, because the loop below pairs the two by index. A
    // colour added there needs a slot here as well. A pointer left null becomes a cleared
    // parameter.
    const engine::Color* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    if (row.colors) {
        colors[0] = &row.colors->void_color;
        colors[1] = &row.colors->band;
        colors[2] = &row.colors->arm;
        colors[3] = &row.colors->eye;
    }
    for (std::size_t i = 0; i < LOOK_UNIFORMS.size(); ++i) {
        LookParam p{LOOK_UNIFORMS[i].uniform, std::nullopt};
        if (colors[i]) p.value = *colors[i];
        out.push_back(std::move(p));
    }
    if (row.grade) {
        out.push_back({"tide_tint", row.grade->tint});
        out.push_back({"tide_grade", row.grade->amount});
        out.push_back({"tide_brightness", row.grade->brightness});
    } else {
        out.push_back({"tide_tint", std::nullopt});
        out.push_back({"tide_grade", std::nullopt});
        out.push_back({"tide_brightness", std::nullopt});
    }
    return out;
}

}  // namespace game::rift_tide
