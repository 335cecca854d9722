/*
 * Turns a tower's figures into card texts, a card size and button rectangles, and answers which
 * control a point hits. rebuild() does the measuring and has to run before the labels, sizes or
 * hit tests mean anything; the later calls read what it stored. The overcharge timers and flags
 * are public fields, so they can change between rebuilds without a new layout. place() is static
 * and keeps no state: it puts a card of a given size by an anchor.
 */
#include "game/battle_ui/tower_card_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game::battle_ui {

using engine::Rect2;
using engine::Vec2;

namespace {

std::string range_text(double r) { return fmt::format("{}", static_cast<long long>(std::round(r))); }

}  // namespace

void TowerCardModel::rebuild(const TowerStats& stats, const std::optional<TowerPreview>& preview, bool shards,
                             bool folded, const Measure& measure) {
    shards_ = shards;
    folded_ = folded;
    title_ = stats.name;
    upgrade_cost_ = stats.upgrade_cost;
    rank_cap_note_ = stats.rank_cap_note;
    sell_value_ = stats.sell_value;
    // A missing preview is what marks the tower as maxed: the rows lose their "> " figures, and
    // the upgrade button changes its label and is never enabled.
    maxed_ = !preview.has_value();
    target_ = stats.targeting.empty() ? "First" : stats.targeting;
    overcharge_row_ = shards;
    can_overcharge = stats.can_overcharge;
    overcharge_cost_ = stats.overcharge_cost;
    overcharge_left = stats.overcharge_left;
    overcharge_down_left = stats.overcharge_down_left;
    auto_overcharge = stats.auto_overcharge;

    const auto next = [&](auto field, auto format) -> std::string {
        return preview ? "> " + format((*preview).*field) : std::string{};
    };
    const auto one = [](double v) { return fmt::format("{:.1f}", v); };
    const auto rate = [](double v) { return fmt::format("{:.2f} /s", v); };
    rows_.clear();
    rows_.push_back({"Level", fmt::format("{} / {}", stats.level, stats.max_level), ""});
    rows_.push_back({"Damage", one(stats.damage), next(&TowerPreview::damage, one)});
    rows_.push_back({"Rate", rate(stats.rate), next(&TowerPreview::rate, rate)});
    rows_.push_back({"DPS", one(stats.dps), next(&TowerPreview::dps, one)});
    rows_.push_back({"Range", range_text(stats.range), next(&TowerPreview::range, range_text)});
    if (!stats.mastery.empty())
        rows_.push_back({stats.level >= stats.max_level ? "Active" : "At rank 5", stats.mastery, ""});
    if (!stats.attunement_text.empty()) rows_.push_back({"Attuned", stats.attunement_text, ""});

    const auto w = [&](std::string_view text, int size) {
        return text.empty() || !measure ? 0.0 : measure(text, size);
    };
    const double title_w = w(title_, TITLE_SIZE) + FOLD_GAP + FOLD_BOX;
    double label_w = 0, value_w = 0;
    widest_preview_ = 0;
    for (const Row& r : rows_) {
        label_w = std::max(label_w, w(r.label, ROW_SIZE));
        value_w = std::max(value_w, w(r.value, ROW_SIZE));
        widest_preview_ = std::max(widest_preview_, w(r.preview, ROW_SIZE));
    }
    double rows_w = label_w + COLUMN_GAP + value_w;
    if (widest_preview_ > 0) rows_w += COLUMN_GAP + widest_preview_;
    // The target text measured here is fixed, so choosing another target mode does not resize the
    // card. At a measured 200 it needs 200 + 2 * 48 + 24 = 320, which beats the minimum of 230.
    double content = std::max(
        {title_w, rows_w, std::max(BUTTON_MIN_WIDTH, w("Target: First in Range", ROW_SIZE) + 2 * BUTTON_HEIGHT + 24)});
    // The running countdown is measured by a sample text, so the card keeps its width while the
    // seconds tick down. The 32 is added to the label before the gap and the auto button.
    if (overcharge_row_)
        content = std::max(content, std::max(w(fmt::format("Overcharge   {} shards", overcharge_cost_), BUTTON_SIZE),
                                             w("OVERCHARGED   88.8s", BUTTON_SIZE)) +
                                        32 + BUTTON_GAP + AUTO_WIDTH);
    const double width = 2 * PAD_X + content;
    rows_bottom_ = PAD_Y + TITLE_SIZE + TITLE_GAP + ROW_HEIGHT * static_cast<double>(rows_.size());
    const double buttons = overcharge_row_ ? 4 : 3;
    // With five rows rows_bottom_ is 16 + 34 + 10 + 5 * 34 = 230. Three buttons make the height
    // 230 + 3 * 62 + 16 = 432, and the overcharge row makes it 494.
    const double height = folded_ ? FOLDED_HEIGHT : rows_bottom_ + (BUTTON_GAP + BUTTON_HEIGHT) * buttons + PAD_Y;
    size_ = {width, height};
    fold_ = {{width - PAD_X - FOLD_BOX, PAD_Y + (TITLE_SIZE - FOLD_BOX) / 2.0}, {FOLD_BOX, FOLD_BOX}};
    // Cleared first, so a folded card, or one without the overcharge row, keeps no rectangles from
    // an earlier rebuild.
    target_bar_ = upgrade_ = sell_ = overcharge_ = auto_ = Rect2{};
    if (folded_) return;
    const double bw = width - 2 * PAD_X;
    target_bar_ = {{PAD_X, rows_bottom_ + BUTTON_GAP}, {bw, BUTTON_HEIGHT}};
    upgrade_ = {{PAD_X, target_bar_.end().y + BUTTON_GAP}, {bw, BUTTON_HEIGHT}};
    sell_ = {{PAD_X, upgrade_.end().y + BUTTON_GAP}, {bw, BUTTON_HEIGHT}};
    if (overcharge_row_) {
        overcharge_ = {{PAD_X, sell_.end().y + BUTTON_GAP}, {bw - BUTTON_GAP - AUTO_WIDTH, BUTTON_HEIGHT}};
        auto_ = {{overcharge_.end().x + BUTTON_GAP, overcharge_.position.y}, {AUTO_WIDTH, BUTTON_HEIGHT}};
    }
}

std::string TowerCardModel::upgrade_label() const {
    if (maxed_) return rank_cap_note_.empty() ? "Fully upgraded" : rank_cap_note_;
    return fmt::format("Upgrade   {} {}", upgrade_cost_, shards_ ? "shards" : "gold");
}

bool TowerCardModel::upgrade_enabled(int gold) const { return !maxed_ && gold >= upgrade_cost_; }

std::string TowerCardModel::sell_label() const {
    return fmt::format("Sell Tower   +{} {}", sell_value_, shards_ ? "shards" : "gold");
}

// The order matters: a running overcharge hides the cooldown, and the price shows only when both
// timers are at zero or below.
std::string TowerCardModel::overcharge_label() const {
    if (overcharge_left > 0.0) return fmt::format("OVERCHARGED   {:.1f}s", overcharge_left);
    if (overcharge_down_left > 0.0) return fmt::format("Cooling   {:.1f}s", overcharge_down_left);
    return fmt::format("Overcharge   {} shards", overcharge_cost_);
}

bool TowerCardModel::overcharge_enabled(int gold) const {
    return overcharge_row_ && can_overcharge && gold >= overcharge_cost_;
}

// Each end zone is as wide as the bar is high. On a bar from x 22 to 422, points from 22 up to 70
// give -1 and points from 374 give 1. A folded card has an empty bar and gives 0.
int TowerCardModel::target_direction(Vec2 p) const {
    if (target_bar_.size.x <= 0 || !target_bar_.has_point(p)) return 0;
    if (p.x < target_bar_.position.x + BUTTON_HEIGHT) return -1;
    if (p.x >= target_bar_.end().x - BUTTON_HEIGHT) return 1;
    return 0;
}

// The whole of a folded card but its fold box can be dragged. The card's own bounds are not tested
// here, so the caller has to know that the point is on the card.
bool TowerCardModel::is_title(Vec2 p) const {
    if (fold_.has_point(p)) return false;
    return folded_ || p.y < TITLE_BAND;
}

TowerCardModel::Hit TowerCardModel::hit(Vec2 p) const {
    if (fold_.has_point(p)) return Hit::Fold;
    if (folded_) return Hit::None;
    if (const int d = target_direction(p); d != 0) return d < 0 ? Hit::TargetLeft : Hit::TargetRight;
    if (sell_.has_point(p)) return Hit::Sell;
    if (overcharge_row_ && overcharge_.has_point(p)) return Hit::Overcharge;
    if (overcharge_row_ && auto_.has_point(p)) return Hit::Auto;
    if (upgrade_.has_point(p)) return Hit::Upgrade;
    return Hit::None;
}

TowerCardModel::Placement TowerCardModel::place(Vec2 anchor, Vec2 area, Vec2 size, double zoom, double tower_gap,
                                                std::optional<engine::Rect2> top_bar) {
    Placement out;
    const Vec2 shown = size * zoom;
    const double usable_h = area.y - BOTTOM_BAR_HEIGHT;
    Vec2 p{anchor.x - shown.x / 2.0, anchor.y - tower_gap - shown.y};
    // The inner max keeps the upper bound from falling below the lower one when the card is wider
    // than the area, as std::clamp needs. Such a card starts at the left margin.
    p.x = std::clamp(p.x, SCREEN_MARGIN, std::max(SCREEN_MARGIN, area.x - shown.x - SCREEN_MARGIN));
    // The top edge of the room: 16 below the area's top, or below the top bar where the
    // card's columns meet it.
    double top = SCREEN_MARGIN;
    if (top_bar && p.x < top_bar->end().x && p.x + shown.x > top_bar->position.x)
        top = std::max(top, top_bar->end().y + SCREEN_MARGIN);
    // Below the tower when there is no room above it at all, or when the bar takes the room
    // above and the room below holds the whole card; else above, pushed down below the bar.
    const double below = anchor.y + tower_gap;
    const bool below_fits = below + shown.y <= usable_h - SCREEN_MARGIN;
    // With a bar ending at 80, top is 96. A card that would start at 60 goes below its tower if it
    // fits there; otherwise it stays above and is pushed down to 96.
    out.tail_down = !(p.y < SCREEN_MARGIN || (p.y < top && below_fits));
    if (!out.tail_down) p.y = below;
    p.y = std::clamp(p.y, top, std::max(top, usable_h - shown.y - SCREEN_MARGIN));
    out.position = p;
    const double corner_clear = CORNER + TAIL_WIDTH;
    // Keeps the tail pointing at the tower after the card has been pushed sideways, in the card's
    // unscaled units. With the anchor at x 100, the card at 16 and zoom 1 it is 84; it stays at
    // least 14 + 26 = 40 from the left corner.
    out.tail_x = std::clamp((anchor.x - p.x) / zoom, corner_clear, std::max(corner_clear, size.x - corner_clear));
    out.pivot = {out.tail_x, out.tail_down ? size.y : 0.0};
    return out;
}

}  // namespace game::battle_ui
