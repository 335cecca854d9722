// The Maelstrom's boon catalogue: the 103 cards bought with Rift Shards between waves, which of
// them may still be offered, the seeded roll of one offer (with its chance of a cursed card),
// and what a card costs and says about its stacks. Constant tables and pure functions; `mods`
// is the battle's run-modifier stack and may be absent.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/balance_rift.h"
#include "game/data/boon.h"

namespace engine {
class Random;
}

namespace game {
class RunModifiers;
}

namespace game::rift_boon_data {

struct RarityLabel {
    std::string_view rarity;
    std::string_view label;
};
inline constexpr std::array<RarityLabel, 3> RARITY_LABELS{
    {{"common", "BOON"}, {"rare", "RARE BOON"}, {"epic", "EPIC BOON"}}};
inline constexpr std::string_view RELIC_LABEL = "TIDE RELIC";

// The card tag of a rarity; "BOON" for one the table does not list.
std::string_view rarity_label(std::string_view rarity);

// The 103 rows in table order (the roll walks them in this order): 93 plain, then 10 cursed.
const std::array<Boon, 103>& BOONS();

// The catalogue row with that id, else the tide relic with it, else an empty boon.
const Boon& by_id(std::string_view id);

// The catalogue rows that may still be offered, in table order: none held at its stack cap,
// none whose required boons are not all held (without mods: none with requirements at all).
std::vector<const Boon*> eligible(const RunModifiers* mods);

// What a row weighs in an offer at this wave: its rarity's weight, the epic one raised by the
// wave; 1 for a rarity the weights do not list.
double rarity_weight(std::string_view rarity, int wave);

// One weighted draw (a single real()) from a non-empty pool: the index picked.
std::size_t weighted_pick(const std::vector<const Boon*>& pool, int wave, engine::Random& rng);

// One offer of at most count cards at this wave, none in exclude. Draws, in this order: the
// cursed slot's real() (only for count > 1 with a cursed row left), one weighted pick per plain
// card, then for a won slot the cursed row and, for a full offer, the card it replaces.
std::vector<const Boon*> roll(const RunModifiers* mods, int wave, engine::Random& rng,
                              int count = balance::RIFT_BOON_CARDS, const std::vector<std::string>& exclude = {});

// The card's price in shards at this wave, after the stack's boon discounts; at least 1.
int price(const Boon& boon, int wave, const RunModifiers* mods);

// The card's stack line: "Stacks up to N" before the first, "Stack K / N" for the next one;
// empty for a row that does not stack or without mods.
std::string stack_text(const Boon& boon, const RunModifiers* mods);

}  // namespace game::rift_boon_data
