/*
 * Turns a run's modifiers into readable lines and shows them on a card over the battle, with net
 * totals on the left and held boons and mutations on the right. The text half only sorts and words
 * effect entries; the card half builds its nodes from that once, on first entering the tree, so
 * setup must come before. While open, the card holds a pause if nobody else has paused the tree,
 * fades itself in and keeps key events from the battle. Closing by button or key goes through one
 * dismissal that releases the pause and gives the focus back.
 */
#include "game/maelstrom/rift_boon_ledger.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/data/balance_rift.h"
#include "game/data/rift_boon_data.h"
#include "game/data/rift_mutation_data.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"

namespace game {

namespace boon_ledger {

namespace {

// Chooses the wording of a value. For a multiplier only Rate matters, as it inverts the factor;
// the other distinctions apply to added amounts.
enum class Format { Pct, Rate, Count, Percent, Points, Flag, OneIn, PerWaves, Cap, Seconds, Raw };

struct KeyWording {
    std::string_view key;
    std::string_view label;
    Format format;
    // Tells whether a rise helps the player: 1 for yes, -1 for no, 0 for neither. The direction of
    // the change is multiplied by it to get the tone, so less enemy health counts as a gain.
    int better;
};

// Matched by the whole key. A key that is absent here still gets a line, but with the raw key as
// its label and a neutral tone. The array size must follow the rows: too small does not compile,
// too large leaves rows with empty keys.
constexpr std::array<KeyWording, 51> KEYS{{
    {"projectile.speed", "Projectile speed", Format::Pct, 1},
    {"special.basic_chain", "Basic arrow chain jumps", Format::Count, 1},
    {"special.sniper_pierce", "Sniper bolt pierces", Format::Count, 1},
    {"special.crit_chance", "Crit chance", Format::Percent, 1},
    {"special.crit_mult", "Crit damage", Format::Percent, 1},
    {"special.cluster_count", "Extra cluster bombs", Format::Count, 1},
    {"special.execute", "Execute below health", Format::Percent, 1},
    {"special.splash_radius", "Cannon splash radius", Format::Pct, 1},
    {"special.splash_share", "Cannon splash to bystanders", Format::Pct, 1},
    {"special.splash_budget", "Cannon splash per blast", Format::Cap, 1},
    {"special.chill_radius", "Frost burst radius", Format::Pct, 1},
    {"special.shatter", "Frost damage to frozen enemies", Format::Pct, 1},
    {"special.freeze_seconds", "Frost freeze duration", Format::Pct, 1},
    {"special.chill_damage", "Frost burst damage, share of the bolt", Format::Percent, 1},
    {"special.boss_damage", "Damage to bosses", Format::Pct, 1},
    {"enemy.hp", "Enemy health", Format::Pct, -1},
    {"enemy.speed", "Enemy speed", Format::Pct, -1},
    {"enemy.count", "Enemies per wave", Format::Pct, 0},
    {"enemy.resistance", "Enemy damage resistance", Format::Points, -1},
    {"enemy.resistance_shred", "Enemy resistance stripped", Format::Points, 1},
    {"enemy.regen_near_eye", "Enemies heal near the eye", Format::Flag, -1},
    {"enemy.slow_immune", "Enemies ignore slows and snares", Format::Flag, -1},
    {"enemy.split_on_death", "Slain enemies split in two", Format::Flag, -1},
    {"enemy.shield_every", "Enemies carrying a shield", Format::OneIn, -1},
    {"enemy.slow_duration", "Frost slow duration", Format::Pct, 1},
    {"enemy.slow_strength", "Frost slow strength", Format::Pct, 1},
    {"mutation.stormside", "Towers near the eastern arm fire slower", Format::Flag, -1},
    {"economy.kill_shards", "Shards per kill", Format::Pct, 1},
    {"economy.upgrade_cost", "Upgrade cost", Format::Pct, -1},
    {"economy.sell_refund", "Sell refund", Format::Pct, 1},
    {"economy.boon_price", "Boon prices", Format::Pct, -1},
    {"economy.wave_bonus", "Shards per cleared wave", Format::Count, 1},
    {"economy.no_reroll", "Rerolls sealed", Format::Flag, -1},
    {"pickup.cache_chance", "Shard cache drop chance", Format::Pct, 1},
    {"pickup.cache_value", "Shard cache value", Format::Pct, 1},
    {"pickup.cache_window", "Shard cache linger time", Format::Pct, 1},
    {"pickup.wisp_value", "Wisp payout", Format::Pct, 1},
    {"pickup.wisp_extra_chance", "Extra wisp chance per wave", Format::Percent, 1},
    {"lives.escape_extra", "Extra lives lost per escape", Format::Count, -1},
    {"lives.boss_breach", "Lives lost to a boss breach", Format::Count, -1},
    {"lives.regen_every", "Lives regained", Format::PerWaves, 1},
    {"ability.cooldown", "Ability cooldowns", Format::Pct, -1},
    {"ability.radius", "Rallying Cry / Vine Snare reach", Format::Pct, 1},
    {"ability.rally_bonus", "Rallying Cry fire-rate bonus", Format::Percent, 1},
    {"ability.snare_seconds", "Vine Snare duration", Format::Seconds, 1},
    {"ability.shield_charges", "Last Stand extra blocks", Format::Count, 1},
    {"overcharge.cost", "Overcharge cost", Format::Pct, -1},
    {"overcharge.duration", "Overcharge duration", Format::Pct, 1},
    {"overcharge.downtime", "Overcharge recovery time", Format::Pct, -1},
    {"overcharge.rate", "Overcharged fire rate", Format::Pct, 1},
    {"overcharge.no_downtime", "Overcharge needs no recovery", Format::Flag, 1},
}};

// Wording for the last part of a "tower." key, shared by the keys for all towers and those for a
// single one.
struct TowerStat {
    std::string_view stat;
    std::string_view words;
    Format format;
    int better;
};
// The attack interval is shown as a fire rate. Its percentage is already inverted when the tone is
// worked out, so a rise is good here as well.
constexpr std::array<TowerStat, 4> TOWER_STATS{{{"damage", "damage", Format::Pct, 1},
                                                {"attack_interval", "fire rate", Format::Rate, 1},
                                                {"range", "range", Format::Pct, 1},
                                                {"projectile_speed", "projectile speed", Format::Pct, 1}}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> TOWER_NAMES{
    {{"basic_tower", "Basic"}, {"frost_tower", "Frost"}, {"cannon_tower", "Cannon"}, {"sniper_tower", "Sniper"}}};

struct GroupPrefixes {
    std::string_view name;
    std::vector<std::string_view> prefixes;
};
// The order of groups and of prefixes within them is the order on the card, because both indexes
// go into the sort text in totals.
const std::array<GroupPrefixes, 6>& GROUPS() {
    static const std::array<GroupPrefixes, 6> groups{{{"Towers", {"tower.", "projectile.", "special."}},
                                                      {"Enemies", {"enemy.", "mutation."}},
                                                      {"Shards", {"economy.", "pickup."}},
                                                      {"Lives", {"lives."}},
                                                      {"Abilities", {"ability."}},
                                                      {"Overcharge", {"overcharge."}}}};
    return groups;
}
// Heads the entries whose key starts with none of the prefixes above; they come last.
constexpr std::string_view OTHER = "Other";

std::string spaced(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// Makes a shown name from an id, so "ice_spire" becomes "Ice Spire".
std::string capitalised_words(std::string_view id) {
    std::string out = spaced(id);
    bool start = true;
    for (char& c : out) {
        if (start && c != ' ') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return out;
}

// Splits at the dots, so "tower.frost_tower.range" gives three parts and a key without a dot gives
// one. The parts are views into the key and must not outlive it.
std::vector<std::string_view> parts_of(std::string_view key) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = key.find('.', from);
        parts.push_back(key.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos) return parts;
        from = dot + 1;
    }
}

int sign_of(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int rounded(double v) { return static_cast<int>(std::lround(v)); }

// At most one decimal, without a trailing ".0".
std::string one_decimal(double v) {
    // Rounds first and then tests for a whole number, so 1.96 prints as "2" and 2.54 as "2.5".
    const double tenths = std::round(v * 10.0) / 10.0;
    if (tenths == std::floor(tenths)) return fmt::format("{}", static_cast<long long>(tenths));
    return fmt::format("{:.1f}", tenths);
}

}  // namespace

// Words one entry in two steps: the key settles label, format and which way is good, then the
// amount settles the text and the direction. A flag wins over a multiplier and a multiplier over
// an added amount; with none of them the value stays empty and the tone neutral.
Line describe(const EffectEntry& entry) {
    std::string label = entry.key;
    Format format = Format::Raw;
    int better = 0;
    const std::vector<std::string_view> parts = parts_of(entry.key);
    if (entry.key.starts_with("tower.") && parts.size() >= 2) {
        const std::string_view stat = parts.back();
        std::string words = spaced(stat);
        // A stat without a row keeps its own name with spaces, reads as a percentage and stays
        // neutral.
        format = Format::Pct;
        for (const TowerStat& row : TOWER_STATS)
            if (row.stat == stat) {
                words = std::string(row.words);
                format = row.format;
                better = row.better;
            }
        std::string subject = "All tower";
        // Two parts, as in "tower.damage", give "All tower damage"; three, as in
        // "tower.frost_tower.range", give "Frost tower range".
        if (parts.size() > 2) {
            std::string name = capitalised_words(parts[1]);
            for (const auto& [id, shown] : TOWER_NAMES)
                if (id == parts[1]) name = std::string(shown);
            subject = name + " tower";
        }
        label = subject + " " + words;
    } else {
        // An unmatched key leaves the raw defaults set at the top.
        for (const KeyWording& row : KEYS)
            if (row.key == entry.key) {
                label = std::string(row.label);
                format = row.format;
                better = row.better;
            }
    }

    std::string value;
    int direction = 0;
    if (entry.flag) {
        value = "Yes";
        // A flag has no size, so its tone is simply the row's own: sealed rerolls show as a cost,
        // an overcharge without recovery as a gain.
        direction = 1;
    } else if (entry.mult) {
        const double f = *entry.mult;
        // For a rate the factor applies to the interval: 0.8 gives 1 / 0.8 = 1.25, hence +25%,
        // where other formats would show -20%. The floor of 0.01 prevents a division by zero.
        const int percent =
            format == Format::Rate ? rounded((1.0 / std::max(f, 0.01) - 1.0) * 100.0) : rounded((f - 1.0) * 100.0);
        value = fmt::format("{:+d}%", percent);
        // The sign is taken after rounding, so a factor of 1.003 reads "+0%" and stays neutral
        // instead of being coloured as a gain.
        direction = sign_of(percent);
    } else if (entry.add) {
        const double a = *entry.add;
        direction = sign_of(a);
        switch (format) {
            case Format::Points:
                // Shares are stored as fractions, so 0.15 reads "+15 pts" here and "+15%" under
                // Percent.
                value = fmt::format("{:+d} pts", rounded(a * 100.0));
                break;
            case Format::Percent:
                value = fmt::format("{:+d}%", rounded(a * 100.0));
                break;
            case Format::Seconds:
                value = fmt::format("{:+d}s", rounded(a));
                break;
            case Format::Flag:
                value = "Yes";
                direction = 1;
                break;
            case Format::OneIn:
                // The number states how often something happens and is not a change, so the
                // direction is fixed and the tone comes from the row alone. The same holds for the
                // waves below.
                value = fmt::format("1 in {}", rounded(a));
                direction = 1;
                break;
            case Format::PerWaves:
                value = fmt::format("1 per {} waves", rounded(a));
                direction = 1;
                break;
            case Format::Cap:
                value = fmt::format("at most {}x its damage", one_decimal(a));
                // A cap limits the player even though its number is positive, so the fixed -1
                // turns the row's 1 into a cost.
                direction = -1;
                break;
            default:
                // The remaining formats, a plain count among them, show a signed whole number.
                value = fmt::format("{:+d}", rounded(a));
                break;
        }
    }
    // An enemy speed factor of 1.1 gives "+10%" with direction 1, and times -1 the tone is -1, a
    // cost.
    return {std::move(label), std::move(value), direction * better};
}

engine::Color tone_color(int tone) {
    return tone > 0 ? palette::RIFT_GAIN : tone < 0 ? palette::RIFT_COST : palette::RIFT_TEXT;
}

// Gives each entry a text whose alphabetical order is the display order, lets a map sort by it,
// then cuts the sorted run into groups. Groups without entries do not appear.
std::vector<Group> totals(const std::vector<EffectEntry>& entries) {
    const auto& groups = GROUPS();
    // The order text of each entry; the map keeps the last entry of each text, sorted.
    std::map<std::string, std::pair<std::size_t, EffectEntry>> ordered;
    for (const EffectEntry& e : entries) {
        // An index equal to the number of groups means no match yet; if it stays so, the entry
        // goes under the catch-all heading.
        std::size_t group = groups.size();
        std::size_t prefix = 0;
        // The break leaves only the inner loop; the test on group ends the outer one, so the first
        // matching prefix counts.
        for (std::size_t g = 0; g < groups.size() && group == groups.size(); ++g)
            for (std::size_t p = 0; p < groups[g].prefixes.size(); ++p)
                if (e.key.starts_with(groups[g].prefixes[p])) {
                    group = g;
                    prefix = p;
                    break;
                }
        // The digits have a fixed width so that comparing text also compares numbers.
        // "tower.damage" starts with 00001 and "tower.frost_tower.damage" with 00002, so effects
        // on all towers come before those on one. The count of dots stops at 9 to stay one digit,
        // and 06000 sorts after the six real groups.
        const std::string head =
            group == groups.size() ? std::string("06000")
                                   : fmt::format("{:02d}{:02d}{:d}", group, prefix,
                                                 std::min<std::size_t>(9, std::count(e.key.begin(), e.key.end(), '.')));
        // The suffix keeps an added amount and a multiplier on the same key apart; without it one
        // would overwrite the other. The added one sorts first.
        ordered[head + e.key + "|" + (e.mult ? "mult" : "add")] = {group, e};
    }
    std::vector<Group> out;
    for (const auto& [text, row] : ordered) {
        const std::string name(row.first == groups.size() ? OTHER : groups[row.first].name);
        // Sorting has put the entries of a group side by side, so comparing with the last group is
        // enough.
        if (out.empty() || out.back().name != name) out.push_back({name, {}});
        out.back().entries.push_back(row.second);
    }
    return out;
}

}  // namespace boon_ledger

// ---- the card ------------------------------------------------------------------------------

namespace {

constexpr double CARD_WIDTH = 1560;
// At the card's minimum width its two 48 px margins, this column and the 40 px gap leave 804 px
// for the held boons.
constexpr double TOTALS_WIDTH = 620;
constexpr double SCROLL_HEIGHT = 640;
constexpr double HEADING_SLOT = 44;
constexpr engine::Vec2 CLOSE_SIZE{460, 78};
constexpr double STRIPE_WIDTH = 6;

const engine::Color CURSED_ACCENT = engine::Color::hex(0xc8354f);
const engine::Color CURSED_FACE = engine::Color::hex(0x2e141b);

// Works byte by byte. The lambda takes unsigned char because toupper is undefined for negative
// values other than EOF.
std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The label belongs to the parent and the reference is only for further styling. It ignores the
// pointer, so the text does not catch clicks or the wheel.
engine::Label& text_line(engine::Node& parent, std::string name, std::string text, int size, engine::Color colour,
                         bool wrap = false) {
    auto& label = parent.add_child<engine::Label>(std::move(text), std::move(name));
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", colour);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    if (wrap) label.set_autowrap(engine::Autowrap::Word);
    return label;
}

// A heading of the NET EFFECT column; after the first row it sits at the bottom of a taller slot.
void heading(engine::VBoxContainer& column, std::string name, std::string text, engine::Color colour) {
    engine::Label& label = text_line(column, std::move(name), std::move(text), 20, colour);
    // The new label is already counted, so 1 means that nothing stands above it and no gap is
    // needed.
    if (column.child_count() > 1) {
        label.set_custom_minimum_size({0, HEADING_SLOT});
        label.set_vertical_alignment(engine::VAlign::Bottom);
    }
}

void effect_line(engine::VBoxContainer& column, const EffectEntry& entry) {
    const boon_ledger::Line line = boon_ledger::describe(entry);
    auto& row = column.add_child<engine::HBoxContainer>("Line");
    row.set_mouse_filter(engine::MouseFilter::Ignore);
    engine::Label& label = text_line(row, "Label", line.label, 23, palette::RIFT_TEXT);
    // The label takes the spare width, which pushes the value to the right edge of the column.
    label.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    engine::Label& value = text_line(row, "Value", line.value, 23, boon_ledger::tone_color(line.tone));
    value.set_horizontal_alignment(engine::HAlign::Right);
}

// Cursed is tested before the rarity, so a cursed epic gets the curse's colour. A rarity that is
// not named here gets the common one.
engine::Color rarity_accent(const Boon& boon) {
    if (boon.cursed) return CURSED_ACCENT;
    if (boon.rarity == "rare") return palette::RIFT_RIM;
    if (boon.rarity == "epic") return palette::RIFT_GOLD;
    return palette::RIFT_COMMON;
}

// One entry of the right column, used for boons and mutations alike: a coloured stripe on the
// left, and beside it a title with its tag above a wrapped description.
void held_row(engine::VBoxContainer& column, std::string title, std::string tag, std::string body, engine::Color accent,
              engine::Color face) {
    auto& panel = column.add_child<engine::PanelContainer>("Row");
    auto box = field_guide_style::box(face, face, 0, 6);
    // With no margin on the left, top and bottom the stripe touches those edges of the panel. The
    // two gap controls inside the words stand in for the missing space above and below the text.
    box->set_content_margin(engine::Side::Left, 0);
    box->set_content_margin(engine::Side::Top, 0);
    box->set_content_margin(engine::Side::Bottom, 0);
    panel.add_theme_stylebox_override("panel", box);
    panel.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& across = panel.add_child<engine::HBoxContainer>("Across");
    across.add_theme_constant_override("separation", 16);
    across.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& stripe = across.add_child<engine::ColorRect>(accent.darkened(0.25), "Stripe");
    stripe.set_custom_minimum_size({STRIPE_WIDTH, 0});
    stripe.set_mouse_filter(engine::MouseFilter::Ignore);
    auto& words = across.add_child<engine::VBoxContainer>("Words");
    words.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    words.set_mouse_filter(engine::MouseFilter::Ignore);
    words.add_theme_constant_override("separation", 2);
    auto& top_gap = words.add_child<engine::Control>("Gap");
    top_gap.set_mouse_filter(engine::MouseFilter::Ignore);
    top_gap.set_custom_minimum_size({0, 6});
    auto& top = words.add_child<engine::HBoxContainer>("Top");
    top.set_mouse_filter(engine::MouseFilter::Ignore);
    top.add_theme_constant_override("separation", 14);
    text_line(top, "Title", std::move(title), 27, palette::RIFT_TEXT);
    engine::Label& tag_line = text_line(top, "Tag", std::move(tag), 18, accent);
    tag_line.set_vertical_alignment(engine::VAlign::Center);
    // The tag is smaller than the title, so it fills the row's height and centres its text there
    // to line up.
    tag_line.set_v_size_flags(engine::size_flags::FILL);
    text_line(words, "Body", std::move(body), 21, palette::RIFT_BLURB, true);
    auto& bottom_gap = words.add_child<engine::Control>("Gap");
    bottom_gap.set_custom_minimum_size({0, 8});
    bottom_gap.set_mouse_filter(engine::MouseFilter::Ignore);
}

// Builds a column that scrolls only vertically and returns the scroll container. The box that
// takes the rows comes back through inner, which is set whenever the function returns.
engine::ScrollContainer& scroll_column(engine::Node& parent, std::string name, engine::VBoxContainer*& inner) {
    auto& scroll = parent.add_child<engine::ScrollContainer>(std::move(name));
    scroll.set_custom_minimum_size({0, SCROLL_HEIGHT});
    scroll.set_horizontal_mode(engine::ScrollMode::Disabled);
    scroll.set_wheel_step(60);
    // The scroll bar keeps clear of the values at the column's right.
    auto& inset = scroll.add_child<engine::MarginContainer>("Inset");
    inset.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    inset.add_theme_constant_override("margin_right", 22);
    auto& column = inset.add_child<engine::VBoxContainer>("Lines");
    column.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    column.add_theme_constant_override("separation", 8);
    inner = &column;
    return scroll;
}

}  // namespace

RiftBoonLedger::RiftBoonLedger() : engine::CanvasLayer(LAYER, std::string(NAME)) {
    // The card has to go on fading and taking keys while the tree is paused, often by its own
    // hold.
    set_process_mode(engine::ProcessMode::Always);
}

RiftBoonLedger::~RiftBoonLedger() = default;

// Call this before the card enters the tree, as that is when the context is read. The modifiers
// are reached through a pointer and must live until the card is built. The control to focus
// afterwards is held weakly, so it may be freed in the meantime.
void RiftBoonLedger::setup(LedgerContext context, engine::Control* return_focus) {
    context_ = context;
    return_focus_ = return_focus ? engine::NodeRef<engine::Control>(*return_focus) : engine::NodeRef<engine::Control>();
}

void RiftBoonLedger::on_enter_tree() {
    // Entering the tree a second time must not add a second set of nodes.
    if (built_) return;
    built_ = true;
    // Without modifiers there is nothing to show, so the card removes itself before it takes a
    // pause. Marking it as closing also turns off its key handling until it is gone.
    if (!context_.mods) {
        closing_ = true;
        queue_free();
        return;
    }
    // Over the offer the battle is paused already; the offer keeps that pause.
    if (engine::SceneTree* t = tree(); t && !t->paused()) hold_ = t->hold_pause();
    build();
}

// Covers a removal that does not go through dismiss; otherwise the battle would stay paused with
// no card to close.
void RiftBoonLedger::on_exit_tree() { hold_.release(); }

// Puts the tree together from back to front: shade, centring container, card, and in the card the
// heading lines, the two columns and the close button. Needs the modifiers, which the caller has
// checked.
void RiftBoonLedger::build() {
    auto& shade = add_child<engine::ColorRect>(palette::RIFT_SHADE.with_alpha(0.80), "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The shade stops the pointer, so clicks beside the card do not reach the battle; the centring
    // container above it lets them through to the shade.
    shade.set_mouse_filter(engine::MouseFilter::Stop);
    auto& centre = add_child<engine::CenterContainer>("Centre");
    centre.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    centre.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& card = centre.add_child<engine::PanelContainer>("Card");
    card.set_custom_minimum_size({CARD_WIDTH, 0});
    auto face = field_guide_style::box(palette::RIFT_SLATE, palette::RIFT_TEAL, 3, 16);
    face->set_content_margin(engine::Side::Left, 48);
    face->set_content_margin(engine::Side::Right, 48);
    face->set_content_margin(engine::Side::Top, 30);
    face->set_content_margin(engine::Side::Bottom, 30);
    face->shadow_color = {0, 0, 0, 0.7};
    face->shadow_size = 32;
    card.add_theme_stylebox_override("panel", face);
    // Starts fully transparent; process raises the alpha from here.
    card.set_modulate(engine::Color(1, 1, 1, 0));
    card_ = engine::NodeRef<engine::Control>(card);

    auto& column = card.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 10);
    const RunModifiers& mods = *context_.mods;
    fantasy_ui::card_line(column, "Eyebrow",
                          fmt::format("THE DESCENT SO FAR  \u00b7  WAVE {}", std::max(context_.wave, 1)), 20,
                          palette::RIFT_TEAL);
    fantasy_ui::card_line(column, "Title", "Your Boons", 52, palette::RIFT_TEXT);
    int held = 0;
    std::set<std::string> cursed;
    // The count adds up stacks, while the cursed figure counts different boons. Three stacks of
    // one boon and two of a cursed one read "5 boons held, 1 cursed".
    for (const auto& [id, stacks] : mods.boon_stacks()) {
        held += stacks;
        if (rift_boon_data::by_id(id).cursed) cursed.insert(id);
    }
    std::string summary = fmt::format("{} boon{} held", held, held == 1 ? "" : "s");
    if (!cursed.empty()) summary += fmt::format(", {} cursed", cursed.size());
    summary += ". The totals include any mutation in force.";
    fantasy_ui::card_line(column, "Summary", summary, 22, palette::RIFT_BLURB);

    auto& columns = column.add_child<engine::HBoxContainer>("Columns");
    columns.add_theme_constant_override("separation", 40);
    auto& left = columns.add_child<engine::VBoxContainer>("Totals");
    left.set_custom_minimum_size({TOTALS_WIDTH, 0});
    auto& right = columns.add_child<engine::VBoxContainer>("Held");
    right.set_h_size_flags(engine::size_flags::EXPAND_FILL);
    build_totals(left);
    build_held(right);

    auto& buttons = column.add_child<engine::HBoxContainer>("Buttons");
    buttons.set_alignment(engine::BoxAlignment::Center);
    std::string caption = context_.over_offer ? "Back to the Offer" : "Back to the Battle";
    // Only the hint depends on this setting; the keys close the card either way.
    if (context_.desktop_hotkeys) caption += "  (B / Esc)";
    auto& close = buttons.add_child<engine::Button>(caption, "Close");
    field_guide_style::button(close, 28);
    close.add_theme_stylebox_override("normal",
                                      field_guide_style::box(palette::RIFT_TEAL_FACE, palette::RIFT_TEAL, 2, 8));
    close.set_custom_minimum_size(CLOSE_SIZE);
    close.set_focus_mode(engine::FocusMode::All);
    close.pressed.connect([this] { dismiss(); }, this);
    close_ = engine::NodeRef<engine::Button>(close);
    // Runs later, when the card may already be closing or the button gone, so both are checked
    // again.
    call_deferred([this] {
        if (close_ && !closing_) close_->grab_focus();
    });
    // Starts the fade; a negative value means that none is running.
    shown_sec_ = 0.0;
}

// Fills the left column with up to three parts: the standing rules, the tide, and the sums of
// boons and mutations. Each part goes through totals for its order, but only the last shows the
// group names.
void RiftBoonLedger::build_totals(engine::Control& side) {
    text_line(side, "Caption", "NET EFFECT", 20, palette::RIFT_TEAL);
    engine::VBoxContainer* lines = nullptr;
    totals_ = engine::NodeRef<engine::ScrollContainer>(scroll_column(side, "TotalsScroll", lines));
    const RunModifiers& mods = *context_.mods;
    // Keeps the sorted order under a single heading and leaves out the names of the groups.
    const auto flat = [&](const std::vector<EffectEntry>& entries) {
        for (const boon_ledger::Group& group : boon_ledger::totals(entries))
            for (const EffectEntry& e : group.entries) effect_line(*lines, e);
    };
    // An empty summary leaves out the whole section, heading and note included.
    if (const auto rules = mods.rules_summary(); !rules.empty()) {
        heading(*lines, "AttunementHeading", capitals(mods.rules_name()), palette::RIFT_TEAL);
        text_line(*lines, "AttunementNote", "How the towers fight down here, on every descent.", 19,
                  palette::RIFT_GREY_BLUE, true);
        flat(rules);
    }
    if (const auto tide = mods.tide_summary(); !tide.empty()) {
        heading(*lines, "TideHeading", capitals(mods.tide_name()), palette::RIFT_GOLD);
        text_line(*lines, "TideNote", "The Tide's Omen: every descent plays under it until the tide turns.", 19,
                  palette::RIFT_GREY_BLUE, true);
        flat(tide);
    }
    const auto groups = boon_ledger::totals(mods.summary());
    // The rules and the tide do not count here, so this note can stand below their sections when
    // the run itself has added nothing.
    if (groups.empty()) {
        engine::Label& note = text_line(*lines, "Empty", "Nothing yet. Every boon and mutation adds up here.", 21,
                                        palette::RIFT_GREY_BLUE);
        note.set_autowrap(engine::Autowrap::Word);
        // Below another section the note gets the same taller slot as a heading; as the first row
        // it needs no gap.
        if (lines->child_count() > 1) {
            note.set_custom_minimum_size({0, HEADING_SLOT});
            note.set_vertical_alignment(engine::VAlign::Bottom);
        }
    }
    for (const boon_ledger::Group& group : groups) {
        heading(*lines, "GroupHeading", capitals(group.name), palette::BRONZE);
        for (const EffectEntry& e : group.entries) effect_line(*lines, e);
    }
}

// Fills the right column with one row per different boon in the order first taken, then the
// mutations in force.
void RiftBoonLedger::build_held(engine::Control& side) {
    text_line(side, "Caption", "BOONS HELD", 20, palette::RIFT_TEAL);
    engine::VBoxContainer* lines = nullptr;
    held_ = engine::NodeRef<engine::ScrollContainer>(scroll_column(side, "HeldScroll", lines));
    const RunModifiers& mods = *context_.mods;
    std::set<std::string> shown;
    for (const std::string& id : mods.boons_taken()) {
        // An id that occurs again is skipped, since its row already shows the full stack count.
        if (!shown.insert(id).second) continue;
        const Boon& boon = rift_boon_data::by_id(id);
        // An id without boon data gets no row.
        if (boon.empty()) continue;
        const int stacks = mods.stacks(id);
        std::string title = boon.name;
        // Three stacks of a boon with a cap of five add "×3" to the title and "3 / 5" to the tag.
        // A single stack leaves the title alone but still shows "1 / 5", so the room left can be
        // seen.
        if (boon.stackable && stacks > 1) title += fmt::format("  \u00d7{}", stacks);
        // The relic label wins over the curse here, whereas the colours look at the curse first. A
        // cursed relic therefore carries the relic's label in the colours of a curse.
        std::string tag(boon.relic    ? rift_boon_data::RELIC_LABEL
                        : boon.cursed ? std::string_view("CURSED")
                                      : rift_boon_data::rarity_label(boon.rarity));
        if (boon.stackable) tag += fmt::format("  \u00b7  {} / {}", stacks, boon.stack_cap());
        held_row(*lines, std::move(title), std::move(tag), boon.description, rarity_accent(boon),
                 boon.cursed ? CURSED_FACE : palette::RIFT_FACE);
    }
    if (shown.empty())
        text_line(
            *lines, "Empty",
            fmt::format("No boons yet. The Eye offers them after every {} cleared waves.", balance::RIFT_BOON_EVERY),
            21, palette::RIFT_GREY_BLUE, true);

    // Keeps addresses of the data rows, so by_id has to return references to rows that outlast
    // this function. Ids without data are left out and do not affect the plural in the heading.
    std::vector<const rift_mutation_data::Mutation*> mutations;
    for (const std::string& id : mods.active_mutations())
        if (const auto& row = rift_mutation_data::by_id(id); !row.empty()) mutations.push_back(&row);
    if (mutations.empty()) return;
    std::string head = mutations.size() > 1 ? "ACTIVE MUTATIONS" : "ACTIVE MUTATION";
    // The countdown appears only above zero: two mutations with one wave to go read "ACTIVE
    // MUTATIONS  ·  1 WAVE LEFT".
    if (const int left = context_.mutation_waves_left; left > 0)
        head += fmt::format("  \u00b7  {} WAVE{} LEFT", left, left == 1 ? "" : "S");
    heading(*lines, "MutationHeading", head, palette::RIFT_TEAL);
    for (const auto* row : mutations)
        held_row(*lines, row->name, "MUTATION", row->blurb, palette::RIFT_TEAL, palette::RIFT_FACE);
}

void RiftBoonLedger::process(double dt_sec) {
    // Does nothing before the card is built or after the fade has ended.
    if (shown_sec_ < 0.0 || !card_) return;
    // The cap makes the last step land exactly on the full time, so the alpha ends at 1 even after
    // a long frame and the test below is sure to be met.
    shown_sec_ = std::min(shown_sec_ + dt_sec, FADE_IN_SEC);
    card_->set_modulate(engine::Color(1, 1, 1, shown_sec_ / FADE_IN_SEC));
    if (shown_sec_ >= FADE_IN_SEC) shown_sec_ = -1.0;
}

void RiftBoonLedger::input(engine::InputEvent& ev) {
    auto* key = ev.as<engine::KeyEvent>();
    if (!key || closing_ || !card_) return;
    // Repeats are ignored, so a key still held down from opening the card does not close it at
    // once.
    if (key->pressed && !key->echo &&
        (key->keycode == SDLK_b || key->keycode == SDLK_ESCAPE || key->keycode == SDLK_RETURN ||
         key->keycode == SDLK_KP_ENTER)) {
        // Marked as handled first, so the press that closes the card does not act on the battle as
        // well.
        ev.set_handled();
        dismiss();
    }
}

// Applies to releases and repeats too, but not to pointer events, which the shade stops. It ends
// as soon as the card is closing.
void RiftBoonLedger::unhandled_input(engine::InputEvent& ev) {
    // Every key press the card did not use stays here, away from the battle under it.
    if (ev.as<engine::KeyEvent>() && !closing_ && card_) ev.set_handled();
}

// Collects the text of the labels below a node, parents before children and in child order.
// Without a node it starts at the card, and before the card is built the list is empty.
std::vector<std::string> RiftBoonLedger::texts(const engine::Node* under) const {
    std::vector<std::string> out;
    const engine::Node* from = under ? under : card_.get();
    if (!from) return out;
    // A std::function with a name, because the lambda has to call itself.
    const std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node)) out.push_back(label->text());
        for (const auto& child : node.children()) walk(*child);
    };
    walk(*from);
    return out;
}

// The one way out for both the button and the keys. The flag makes a second call harmless, since
// the card lives on for a while after queue_free.
void RiftBoonLedger::dismiss() {
    if (closing_) return;
    closing_ = true;
    hold_.release();
    // The former control may have been freed or hidden while the card was open; then the focus is
    // left alone.
    if (engine::Control* focus = return_focus_.get(); focus && focus->is_visible_in_tree()) focus->grab_focus();
    // Freeing has to wait, because this can run inside the close button's own signal and the
    // button is part of the card.
    queue_free();
}

}  // namespace game
