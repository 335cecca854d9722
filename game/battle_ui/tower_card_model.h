// What the tower card shows and where, worked out without drawing: the texts of its rows
// and buttons, which buttons are live, every rectangle in the card's own coordinates, where
// a following card sits over its tower, and which control a point falls on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/battle/tower_report.h"

namespace game::battle_ui {

class TowerCardModel {
public:
    static constexpr int TITLE_SIZE = 34;
    static constexpr int ROW_SIZE = 26;
    static constexpr double PAD_X = 22.0;
    static constexpr double PAD_Y = 16.0;
    static constexpr double ROW_HEIGHT = 34.0;
    static constexpr double TITLE_GAP = 10.0;
    static constexpr double COLUMN_GAP = 34.0;
    static constexpr double CORNER = 14.0;
    static constexpr double TAIL_WIDTH = 26.0;
    static constexpr double TAIL_HEIGHT = 14.0;
    static constexpr double SCREEN_MARGIN = 16.0;
    static constexpr double BOTTOM_BAR_HEIGHT = 104.0;
    static constexpr double FOLD_BOX = 30.0;
    static constexpr double FOLD_GAP = 14.0;
    static constexpr double BUTTON_HEIGHT = 48.0;
    static constexpr double BUTTON_GAP = 14.0;
    static constexpr int BUTTON_SIZE = 26;
    static constexpr double BUTTON_MIN_WIDTH = 230.0;
    static constexpr double AUTO_WIDTH = 136.0;
    // The title band a press may drag the card by: 16 + 34 + 10 / 2.
    static constexpr double TITLE_BAND = PAD_Y + TITLE_SIZE + TITLE_GAP / 2.0;
    static constexpr double FOLDED_HEIGHT = 2 * PAD_Y + TITLE_SIZE;

    // Advance width of a text at a font size.
    using Measure = std::function<double(std::string_view text, int size)>;

    struct Row {
        std::string label;
        std::string value;
        std::string preview;
    };

    enum class Hit { None, Fold, TargetLeft, TargetRight, Sell, Overcharge, Auto, Upgrade };

    // Where a following card stands, in its parent's coordinates.
    struct Placement {
        engine::Vec2 position;
        bool tail_down = true;
        double tail_x = 40.0;
        engine::Vec2 pivot;
    };

    // Reads the report and the preview; `shards`: the battle counts Rift Shards, which
    // also brings the overcharge row.
    void rebuild(const TowerStats& stats, const std::optional<TowerPreview>& preview, bool shards, bool folded,
                 const Measure& measure);

    const std::string& title() const { return title_; }
    const std::vector<Row>& rows() const { return rows_; }
    bool maxed() const { return maxed_; }
    bool shards() const { return shards_; }
    bool folded() const { return folded_; }
    bool overcharge_row() const { return overcharge_row_; }
    const std::string& target_name() const { return target_; }
    int upgrade_cost() const { return upgrade_cost_; }
    const std::string& rank_cap_note() const { return rank_cap_note_; }
    int overcharge_cost() const { return overcharge_cost_; }

    // The figures read every frame in the Maelstrom.
    double overcharge_left = 0.0;
    double overcharge_down_left = 0.0;
    bool auto_overcharge = false;
    bool can_overcharge = false;

    std::string upgrade_label() const;
    bool upgrade_enabled(int gold) const;
    std::string sell_label() const;
    std::string overcharge_label() const;
    bool overcharge_enabled(int gold) const;
    std::string target_label() const { return "Target: " + target_; }

    engine::Vec2 size() const { return size_; }
    double widest_preview() const { return widest_preview_; }
    double rows_bottom() const { return rows_bottom_; }
    const engine::Rect2& fold_box() const { return fold_; }
    const engine::Rect2& target_bar() const { return target_bar_; }
    const engine::Rect2& upgrade_button() const { return upgrade_; }
    const engine::Rect2& sell_button() const { return sell_; }
    const engine::Rect2& overcharge_button() const { return overcharge_; }
    const engine::Rect2& auto_button() const { return auto_; }

    // −1 on the bar's left end, +1 on its right end, 0 elsewhere.
    int target_direction(engine::Vec2 point) const;
    // Whether a press there may drag the card.
    bool is_title(engine::Vec2 point) const;
    // The control a press at the point falls on, before any check of what is live.
    Hit hit(engine::Vec2 point) const;

    // A following card over (or below) its tower's anchor, kept inside the area above the
    // bottom strip; sizes are the card's own, zoom its panel scale. A card never reaches into
    // the top bar (in the area's coordinates): one that would from above goes below its tower
    // where the card fits there, else it is pushed down below the bar.
    static Placement place(engine::Vec2 anchor, engine::Vec2 area, engine::Vec2 size, double zoom, double tower_gap,
                           std::optional<engine::Rect2> top_bar = std::nullopt);

private:
    std::string title_;
    std::vector<Row> rows_;
    int upgrade_cost_ = 0;
    std::string rank_cap_note_;
    bool maxed_ = true;
    int sell_value_ = 0;
    std::string target_;
    bool overcharge_row_ = false;
    int overcharge_cost_ = 0;
    bool shards_ = false;
    bool folded_ = false;
    engine::Vec2 size_;
    double widest_preview_ = 0.0;
    double rows_bottom_ = 0.0;
    engine::Rect2 fold_;
    engine::Rect2 target_bar_;
    engine::Rect2 upgrade_;
    engine::Rect2 sell_;
    engine::Rect2 overcharge_;
    engine::Rect2 auto_;
};

}  // namespace game::battle_ui
