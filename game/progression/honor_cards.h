// The pieces of the Hall of Honors' list and panels: its colours, its labels and bars, a
// family's card with its tier track and featured tier, and the tier rows of an open family.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "game/progression/honor_families.h"

namespace engine {
class Control;
class Label;
class ProgressBar;
}  // namespace engine

namespace game::honors {

using engine::Color;

// The hall's own colours (they belong to its pictures, not to the kit's roles).
inline constexpr Color GOLD = Color::hex(0xd9b577);
inline constexpr Color MUTED = Color::hex(0xb8aa94);
inline constexpr Color ICE = Color::hex(0xb7edff);
inline constexpr Color CREAM = Color::hex(0xefddbd);
inline constexpr Color TITLE = Color::hex(0xf0d7ac);
inline constexpr Color REWARD_HEADING = Color::hex(0x9fddf4);
inline constexpr Color COPPER = Color::hex(0xb8743f);
inline constexpr Color BLUE = Color::hex(0x4799bc);
inline constexpr Color BAR_GROUND = Color::hex(0x1a1410);
inline constexpr Color BAR_RIM = Color::hex(0x4a3a2a);
inline constexpr Color CARD_FILL = Color::hex(0x17110ce0, true);
inline constexpr Color CARD_RIM = Color::hex(0x6e5434);
inline constexpr Color CARD_RIM_OPEN = Color::hex(0xb08a52);
inline constexpr Color PANEL_FILL = Color::hex(0x120d0ad8, true);
inline constexpr Color STEP_DARK = Color::hex(0x29241e);
inline constexpr Color STEP_DARK_RIM = Color::hex(0x665036);
inline constexpr Color STEM_EARNED = Color::hex(0x947348);
inline constexpr Color STEM_DARK = Color::hex(0x493d30);
inline constexpr Color ROW_RULE = Color::hex(0x3a2e22);

// A label of the hall: size, colour, the heading serif or the body face, wrapping or not.
engine::Label& add_label(engine::Control& parent, const std::string& name, const std::string& text, int size,
                         Color color, bool heading_font = false, bool wrap = false);
// A bar 10 px high from 0 to max at value, filled in fill.
engine::ProgressBar& add_bar(engine::Control& parent, const std::string& name, double max, double value,
                             Color fill = COPPER);

// What a family's card shows. In the catalogue no tier is earned or next and no progress is read.
struct CardFacts {
    Family family;
    std::vector<const Achievement*> tiers;
    std::vector<bool> earned;  // one per tier; all false in the catalogue
    bool catalogue = false;
    Filter filter = Filter::All;
    bool open = false;
    // (stat capped at target, target) of an id; unused in the catalogue.
    std::function<std::pair<std::int64_t, std::int64_t>(const std::string& id)> progress;
};

// The card "Family_" + stat, added to parent; its toggle ("TierToggle") calls on_toggle. It is
// as high as what it shows and as wide as its parent makes it.
engine::Control& add_family_card(engine::Control& parent, const CardFacts& facts, std::function<void()> on_toggle);

}  // namespace game::honors
