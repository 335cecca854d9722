/*
 * Draws one achievement family as a card whose height is worked out by hand. The card's pieces are
 * laid from top to bottom with a running y, which ends as the card's minimum height, and the card
 * joins its parent only after that. The facts are read once, during building, so a change of
 * progress, filter or open state needs a new card. The tier order is shared by the track, the
 * featured tier and the open rows, which all index the same two parallel lists.
 */
#include "game/progression/honor_cards.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/range.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"

namespace game::honors {

namespace {

using engine::Side;
namespace sf = engine::size_flags;

// A card's pieces stand at fixed places inside it (anchored to its sides, so they follow its
// width): a card laid out by containers would be measured again, all of it, for every row an
// open family adds, which 36 rows make slow.
constexpr double BAR_HEIGHT = 10;
constexpr double STEP_GAP = 3;
constexpr double STEP_TALL = 10;
constexpr double STEP_SHORT = 6;
constexpr double SIDE = 26;      // the card's inner margin
constexpr double COUNT_W = 120;  // the "%d / %d" beside a meter
constexpr double STEM_W = 34;
// The row has to hold its lowest piece, as nothing here grows with its content: the meter starts
// at 98 and is 21 + 8 = 29 high, so it ends at 127 of 136. A catalogue row has no meter and ends
// with the description at 94 of 104.
constexpr double ROW_HEIGHT = 136;
constexpr double CATALOGUE_ROW_HEIGHT = 104;
constexpr double TOGGLE_H = 44;

// Places c from `left` to `right` px short of the parent's right edge, `top` to top + height.
void place(engine::Control& c, double left, double top, double right, double height) {
    // The left and right anchors sit on opposite sides of the parent, so the width follows it,
    // while both vertical anchors sit at the top and fix the height. The right offset is negated
    // because it counts from the right edge: with right = 26 in a parent 500 px wide, the piece
    // ends at 474.
    c.set_anchor(Side::Left, 0);
    c.set_anchor(Side::Right, 1);
    c.set_anchor(Side::Top, 0);
    c.set_anchor(Side::Bottom, 0);
    c.set_offset(Side::Left, left);
    c.set_offset(Side::Right, -right);
    c.set_offset(Side::Top, top);
    c.set_offset(Side::Bottom, top + height);
}

std::shared_ptr<engine::StyleBoxFlat> flat(Color fill, Color rim, double width, double radius) {
    auto b = field_guide_style::box(fill, rim, width, radius);
    // No inner padding, so the style adds nothing to the small sizes of the bars and steps.
    b->set_content_margin_all(0);
    return b;
}

// A meter: a bar from 0 to the target at the capped stat, and "%d / %d" at its right.
void add_meter(engine::Control& parent, const std::pair<std::int64_t, std::int64_t>& progress, int text_size,
               double left, double top, double right) {
    auto& meter = parent.add_child<engine::Control>("Meter");
    meter.set_mouse_filter(engine::MouseFilter::Ignore);
    place(meter, left, top, right, text_size + 8);
    // A target of 0 would give the bar an empty range, so its maximum is at least 1; the text
    // beside it still shows the real target.
    auto& bar = add_bar(meter, "Bar", static_cast<double>(std::max<std::int64_t>(progress.second, 1)),
                        static_cast<double>(progress.first));
    // Centres the bar on the text's height, at 9.5 for size 21, and ends it 14 px before the
    // count's strip.
    place(bar, 0, (text_size + 8 - BAR_HEIGHT) / 2, COUNT_W + 14, BAR_HEIGHT);
    auto& count = add_label(meter, "Count", fmt::format("{} / {}", progress.first, progress.second), text_size, GOLD);
    count.set_horizontal_alignment(engine::HAlign::Right);
    // Both anchors on the right edge make the count a strip of fixed width, so a wider card
    // lengthens only the bar.
    count.set_anchor(Side::Left, 1);
    count.set_anchor(Side::Right, 1);
    count.set_offset(Side::Left, -COUNT_W);
    count.set_offset(Side::Right, 0);
    count.set_offset(Side::Top, 0);
    count.set_offset(Side::Bottom, text_size + 8);
}

// One step of the track: earned gold, the next tier ringed in ice, the rest low and dark.
void add_step(engine::Control& track, const Achievement& tier, int number, bool earned, bool next, bool catalogue) {
    auto& step = track.add_child<engine::Panel>(fmt::format("Step{}", number));
    const bool tall = earned || next;
    step.add_theme_stylebox_override("panel", earned ? flat(GOLD, GOLD.darkened(0.25), 1, 2)
                                              : next ? flat(STEP_DARK, ICE, 2, 2)
                                                     : flat(STEP_DARK, STEP_DARK_RIM, 1, 2));
    // The expand flag lets the steps share the track's width, with 2 px as the least for each. The
    // centring flag keeps the short steps from being stretched to the height of the tall ones.
    step.set_custom_minimum_size({2, tall ? STEP_TALL : STEP_SHORT});
    step.set_h_size_flags(sf::EXPAND_FILL);
    step.set_v_size_flags(sf::SHRINK_CENTER);
    step.set_tooltip_text(catalogue
                              ? fmt::format("Tier {} · {}", number, tier.name)
                              : fmt::format("Tier {} · {} · {}", number, tier.name, earned ? "Earned" : "Locked"));
}

// The row "Honor_" + id of an open family: a stem with its diamond, then state, name,
// description and (outside the catalogue) its meter.
void add_tier_row(engine::Control& card, const CardFacts& facts, std::size_t i, bool next, double top) {
    // The index serves both lists, so earned needs an entry for each tier and no tier pointer may
    // be null.
    const Achievement& tier = *facts.tiers[i];
    const bool earned = facts.earned[i];
    const double height = facts.catalogue ? CATALOGUE_ROW_HEIGHT : ROW_HEIGHT;
    auto& row = card.add_child<engine::Control>("Honor_" + tier.id);
    row.set_mouse_filter(engine::MouseFilter::Ignore);
    place(row, SIDE, top, SIDE, height);

    auto& mark = add_label(row, "Mark", earned ? "◆" : "◇", 27, earned ? GOLD : next ? ICE : MUTED);
    mark.set_horizontal_alignment(engine::HAlign::Center);
    mark.set_rect({{0, 2}, {STEM_W, 34}});
    auto& line = row.add_child<engine::ColorRect>(earned ? STEM_EARNED : STEM_DARK, "Line");
    line.set_mouse_filter(engine::MouseFilter::Ignore);
    // Tied to the row's bottom, the line ends where the next row starts, and the 40 px left free
    // at the top are for the diamond. Its 2 px run from 16 to 18, centred in the 34 px stem.
    line.set_anchor(Side::Bottom, 1);
    line.set_offset(Side::Left, STEM_W / 2 - 1);
    line.set_offset(Side::Right, STEM_W / 2 + 1);
    line.set_offset(Side::Top, 40);
    line.set_offset(Side::Bottom, 0);

    const double text_x = STEM_W + 16;
    const std::string state = facts.catalogue ? fmt::format("TIER {:02d}", i + 1)
                                              : fmt::format("TIER {:02d} · {}", i + 1,
                                                            earned ? "EARNED"
                                                            : next ? "UP NEXT"
                                                                   : "LOCKED");
    place(add_label(row, "State", state, 18, earned ? GOLD : MUTED), text_x, 6, 0, 24);
    place(add_label(row, "Name", tier.name, 25, CREAM, true), text_x, 30, 0, 34);
    place(add_label(row, "Description", tier.description, 23, MUTED), text_x, 64, 0, 30);
    if (!facts.catalogue) add_meter(row, facts.progress(tier.id), 21, text_x, 98, 0);
}

}  // namespace

engine::Label& add_label(engine::Control& parent, const std::string& name, const std::string& text, int size,
                         Color color, bool heading_font, bool wrap) {
    // Made whole before it joins its parent: each change to a label in a laid-out container
    // measures the container again.
    auto made = std::make_unique<engine::Label>(text, name);
    // The reference stays valid after the move below, because only ownership passes to the parent
    // and the label itself stays where it is.
    engine::Label& label = *made;
    // Runs before the overrides, so the size and colour passed in are the last ones set.
    if (heading_font) fantasy_ui::heading(label, size);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    if (!heading_font) label.add_theme_color_override("font_shadow_color", Color::hex(0x0a0604a0, true));
    if (!heading_font) label.add_theme_constant_override("shadow_offset_y", 1);
    if (wrap) {
        label.set_autowrap(engine::Autowrap::Word);
        label.set_h_size_flags(sf::EXPAND_FILL);
    }
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    parent.add_child_node(std::move(made));
    return label;
}

engine::ProgressBar& add_bar(engine::Control& parent, const std::string& name, double max, double value, Color fill) {
    auto made = std::make_unique<engine::ProgressBar>(name);
    engine::ProgressBar& bar = *made;
    bar.set_show_percentage(false);
    // The bounds go in before the value, so the value is set against them and not against the
    // defaults.
    bar.set_min(0);
    bar.set_max(max);
    bar.set_value(value);
    bar.set_custom_minimum_size({0, BAR_HEIGHT});
    bar.add_theme_stylebox_override("background", flat(BAR_GROUND, BAR_RIM, 1, 5));
    auto lit = flat(fill, fill.lightened(0.25), 1, 5);
    lit->gradient_bottom = fill.darkened(0.3);
    bar.add_theme_stylebox_override("fill", lit);
    bar.set_mouse_filter(engine::MouseFilter::Ignore);
    parent.add_child_node(std::move(made));
    return bar;
}

engine::Control& add_family_card(engine::Control& parent, const CardFacts& facts, std::function<void()> on_toggle) {
    // Kept out of the parent until everything is inside, for the same reason as a label: the
    // parent then measures one finished card.
    auto made = std::make_unique<engine::Panel>("Family_" + std::string(facts.family.stat));
    engine::Panel& card = *made;
    auto face = field_guide_style::box(CARD_FILL, facts.open ? CARD_RIM_OPEN : CARD_RIM, facts.open ? 2 : 1, 12);
    face->shadow_color = Color::hex(0x00000070, true);
    face->shadow_size = 8;
    face->shadow_offset = {0, 3};
    card.add_theme_stylebox_override("panel", face);
    card.set_h_size_flags(sf::EXPAND_FILL);
    card.set_mouse_filter(engine::MouseFilter::Pass);

    const int tiers = static_cast<int>(facts.tiers.size());
    const int earned = static_cast<int>(std::count(facts.earned.begin(), facts.earned.end(), true));
    // In the catalogue every flag is false, which would make the first tier the next one; -1
    // matches no index, so no step or row is highlighted.
    const int next = facts.catalogue ? -1 : next_tier(facts.earned);

    place(add_label(card, "Title", std::string(facts.family.title), 30, CREAM, true), SIDE, 16, SIDE, 42);
    auto& count =
        add_label(card, "Tiers",
                  facts.catalogue ? fmt::format("{} TIERS", tiers) : fmt::format("{} / {} TIERS EARNED", earned, tiers),
                  19, MUTED);
    count.set_horizontal_alignment(engine::HAlign::Right);
    place(count, SIDE, 26, SIDE, 26);

    auto& track = card.add_child<engine::HBoxContainer>("Track");
    track.add_theme_constant_override("separation", static_cast<int>(STEP_GAP));
    place(track, SIDE, 66, SIDE, STEP_TALL + 4);
    for (int i = 0; i < tiers; ++i)
        add_step(track, *facts.tiers[static_cast<std::size_t>(i)], i + 1, facts.earned[static_cast<std::size_t>(i)],
                 i == next, facts.catalogue);

    // From here y is the top of the next piece; the track ends at 80 and a 14 px gap follows. With
    // a featured tier the toggle stands at 94 + 112 = 206 and the closed card is 206 + 44 + 18 =
    // 268 high. Three open rows make it 268 + 3 * 136 + 8 = 684.
    double y = 94;
    if (facts.catalogue) {
        // An empty family has no first or last tier to name; the space below is still added, so
        // the toggle keeps its place.
        if (tiers > 0) {
            auto& span =
                add_label(card, "Span", fmt::format("{}  →  {}", facts.tiers.front()->name, facts.tiers.back()->name),
                          24, MUTED, false, true);
            place(span, SIDE, y, SIDE, 64);
        }
        y += 72;
    } else if (const int shown = featured_tier(facts.earned, facts.filter); shown >= 0) {
        // Reached only with a tier to show. For an empty family, or the Earned filter with nothing
        // earned, the block is skipped and the toggle moves up to 94.
        const Achievement& tier = *facts.tiers[static_cast<std::size_t>(shown)];
        // Ice marks a tier still ahead. Under the Earned filter, or with every tier earned, the
        // tier shown is already reached and stays gold.
        const bool ice = next >= 0 && facts.filter != Filter::Earned;
        auto& featured = add_label(card, "Featured", std::string(featured_prefix(facts.filter, next >= 0)) + tier.name,
                                   24, ice ? ICE : GOLD);
        // The place below is one line high, so a long name is cut with an ellipsis and cannot run
        // into the description.
        featured.set_overrun(engine::Overrun::Ellipsis);
        place(featured, SIDE, y, SIDE, 32);
        auto& description = add_label(card, "FeaturedDescription", tier.description, 22, MUTED);
        description.set_overrun(engine::Overrun::Ellipsis);
        place(description, SIDE, y + 34, SIDE, 30);
        add_meter(card, facts.progress(tier.id), 20, SIDE, y + 72, SIDE);
        y += 112;
    }

    auto& toggle = card.add_child<engine::Button>(facts.open ? "HIDE TIERS  −" : "VIEW TIERS  +", "TierToggle");
    field_guide_style::button(toggle, 20);
    toggle.set_rect({{SIDE, y}, {210, TOGGLE_H}});
    toggle.set_focus_mode(engine::FocusMode::All);
    // The card does not open or close itself: the callback has to bring about a new card with the
    // other open state.
    toggle.pressed.connect(std::move(on_toggle), &card);
    y += TOGGLE_H + 18;

    if (facts.open) {
        auto& rule = card.add_child<engine::ColorRect>(ROW_RULE, "Rule");
        rule.set_mouse_filter(engine::MouseFilter::Ignore);
        place(rule, SIDE, y - 6, SIDE, 1);
        auto& rows = card.add_child<engine::Control>("TierRows");
        rows.set_mouse_filter(engine::MouseFilter::Ignore);
        const double row_h = facts.catalogue ? CATALOGUE_ROW_HEIGHT : ROW_HEIGHT;
        // No side margins here, since each row sets its own; a row's top counts from this
        // container, not from the card.
        place(rows, 0, y, 0, row_h * static_cast<double>(tiers));
        for (std::size_t i = 0; i < facts.tiers.size(); ++i)
            add_tier_row(rows, facts, i, static_cast<int>(i) == next, row_h * static_cast<double>(i));
        y += row_h * static_cast<double>(tiers) + 8;
    }
    // Pieces placed by anchors do not give the card a height, so it is stated here; without it the
    // parent would reserve no room for them. The zero width leaves the width to the parent.
    card.set_custom_minimum_size({0, y});
    parent.add_child_node(std::move(made));
    return card;
}

}  // namespace game::honors
