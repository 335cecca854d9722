// The DPS badge beside every tower ("StatBadge", drawn above the whole battle field):
// five rank pips and the tower's damage per second in a small box on a leader line. It
// moves to the tower's left when it would run off the right of the view, and keeps its
// world size whatever the tower's scale.
#pragma once

#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"

namespace game {

class BasicTower;

class TowerStatBadge : public engine::Node2D {
public:
    static constexpr engine::Color BADGE_FILL{0.11, 0.075, 0.05, 0.86};
    static constexpr engine::Color BADGE_RIM{0.62, 0.36, 0.05};
    static constexpr engine::Color BADGE_TEXT{1.0, 0.93, 0.72};
    static constexpr engine::Color BADGE_OUTLINE{0.18, 0.1, 0.03};
    static constexpr engine::Color PIP_ON{1.0, 0.78, 0.25};
    static constexpr engine::Color PIP_OFF{0.35, 0.26, 0.14};
    static constexpr engine::Color PIP_LOCKED{0.22, 0.16, 0.1};
    static constexpr int BADGE_FONT_SIZE = 15;
    static constexpr double BADGE_HEIGHT = 23.0;
    static constexpr double BADGE_CORNER = 11.0;
    static constexpr double BADGE_PAD = 7.0;
    static constexpr double BADGE_INNER_GAP = 8.0;
    static constexpr double PIP_RADIUS = 3.5;
    static constexpr double PIP_GAP = 10.0;
    static constexpr double BOX_X = 68.0;
    static constexpr double LINE_FROM_X = 42.0;
    static constexpr double EDGE_MARGIN_PX = 12.0;
    static constexpr int DRAW_LAYER = 100;
    static constexpr double DEFAULT_VIEW_WIDTH_PX = 1920.0;

    // `view_width_px`: the width of the view the badge keeps inside (screen pixels).
    explicit TowerStatBadge(BasicTower& tower, double view_width_px = DEFAULT_VIEW_WIDTH_PX);

    // "9.6", "10.0" below 10 with one decimal; "10", "12" from 10 up.
    static std::string dps_text(double dps);
    // 69 + the text's width.
    static double width_for(double text_width);
    // The pip colours for a rank under a cap, pip 0 first.
    static engine::Color pip_color(int index, int rank, int cap);

    double view_width_px() const { return view_width_px_; }
    void set_view_width_px(double width);

    // Where the box stands for a text width and a screen x of the tower's right side test:
    // (box x, line start x, line end x). `flip` puts it on the left.
    struct Layout {
        double box_x = 0.0;
        double width = 0.0;
        double line_from = 0.0;
        double line_to = 0.0;
        bool left = false;
    };
    Layout layout_for(double text_width, const engine::Transform2D& to_screen) const;
    const Layout& last_layout() const { return last_; }

    void draw(engine::Canvas& canvas) override;

private:
    BasicTower& tower_;
    double view_width_px_;
    Layout last_;
};

}  // namespace game
