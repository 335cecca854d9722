// The tides of the Maelstrom: six-week seasons (counted by the Calendar) each mapped to one of
// four tide rows (omen, twin mutation, herald, relic and look).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "game/data/boon.h"

namespace game::rift_tide {

// The tide calendar start of this build, in Unix seconds; 0 keeps tides off.
inline constexpr std::int64_t FIRST_TIDE_UNIX = 0;
inline constexpr int HERALD_EVERY = 30;
inline constexpr int WEEKS = 6;
inline constexpr std::int64_t SECONDS_PER_TIDE = 6LL * 7 * 24 * 60 * 60;

// A herald's affix value: a flag ORed in, or an amount added.
using AffixValue = std::variant<bool, double>;

struct AffixField {
    std::string field;
    AffixValue value;
};

struct Herald {
    std::string boss;  // boss catalogue id
    std::string title;
    std::vector<AffixField> affix;
    bool empty() const { return boss.empty(); }
};

struct Grade {
    engine::Color tint;
    double amount = 0.0;
    double brightness = 1.0;
};

struct TideColors {
    engine::Color void_color;
    engine::Color band;
    engine::Color arm;
    engine::Color eye;
};

struct TideRow {
    std::string id;
    std::string name;
    std::string omen;
    std::string omen_text;
    std::vector<EffectEntry> effects;
    std::string twin;
    Herald herald;
    Boon relic;
    std::string accent;  // six hex digits
    std::optional<TideColors> colors;
    std::vector<std::string> weather;
    std::optional<Grade> grade;

    bool empty() const { return id.empty(); }
};

// The four rows in order: ash, hoarfrost, drowned, starless.
const std::array<TideRow, 4>& TIDES();

// Colour key to shader parameter.
struct LookUniform {
    const char* key;
    const char* uniform;
};
inline constexpr std::array<LookUniform, 4> LOOK_UNIFORMS{
    {{"void", "void_color"}, {"band", "band_color"}, {"arm", "arm_color"}, {"eye", "eye_color"}}};

// ---- queries (which tide runs now is the Calendar's, rift_tide_calendar.h) ----
// The row of a tide; an empty row for no tide.
const TideRow& tide(int number);
int number_of(std::string_view id);
std::string title(int number);
std::string roman(long long value);
// Six hex digits ("f0934f", a row's accent) as a colour; otherwise for anything else.
engine::Color accent_color(std::string_view hex, engine::Color otherwise);
// The relic with that id, or an empty boon.
const Boon& relic_by_id(std::string_view id);
bool is_herald_wave(int wave);
// The tide's herald on a herald wave, else an empty one.
Herald herald_for(int number, int wave);

// Anything that can take a herald's affix: a boss, seen through its named fields.
class AffixTarget {
public:
    virtual ~AffixTarget() = default;
    virtual std::optional<AffixValue> affix_field(std::string_view field) const = 0;
    virtual void set_affix_field(std::string_view field, const AffixValue& value) = 0;
};
void apply_affix(AffixTarget& boss, const Herald& herald);

// One shader parameter of a tide's look: set to a value, or cleared (no value) back to the default.
struct LookParam {
    std::string name;
    std::optional<std::variant<engine::Color, double>> value;
};
// The seven parameters that apply_look writes, in order.
std::vector<LookParam> look_params(int number);

}  // namespace game::rift_tide
