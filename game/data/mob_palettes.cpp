/*
 * Reads a creature's colour variants from packed "name|rrggbb" entries, splitting them on each
 * call.
 */
#include "game/data/mob_palettes.h"

#include <charconv>

namespace game::mob_palettes {

namespace {

// Variants count from 1, so variant 1 reads entry 0; an unknown id or variant gives an empty view.
std::string_view entry(std::string_view id, int variant) {
    const KindPalettes* row = find(id);
    if (!row || variant < 1 || variant > VARIANT_COUNT) return {};
    return row->entries[static_cast<std::size_t>(variant - 1)];
}

}  // namespace

const KindPalettes* find(std::string_view id) {
    for (const KindPalettes& row : PALETTES)
        if (row.id == id) return &row;
    return nullptr;
}

std::string_view variant_name(std::string_view id, int variant) {
    const std::string_view e = entry(id, variant);
    if (e.empty()) return ORIGINAL;
    return e.substr(0, e.find('|'));
}

std::optional<engine::Color> variant_color(std::string_view id, int variant) {
    const std::string_view e = entry(id, variant);
    const auto bar = e.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    const std::string_view hex = e.substr(bar + 1);
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    // All three tests are needed: "12zz" parses but stops early, and "fff" parses fully but has
    // only three digits.
    if (ec != std::errc{} || end != hex.data() + hex.size() || hex.size() != 6) return std::nullopt;
    return engine::Color::hex(v);
}

}  // namespace game::mob_palettes
