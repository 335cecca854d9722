/*
 * Draws the node's points as one polyline, in a single colour or with a gradient colour for each
 * point.
 */
#include "engine/render/line_2d.h"

namespace engine {

void Line2D::draw(Canvas& canvas) {
    if (points_.size() < 2) return;
    std::vector<Color> colors;
    if (gradient_) {
        double total = 0.0;
        for (std::size_t i = 1; i < points_.size(); ++i) total += points_[i].distance_to(points_[i - 1]);
        double run = 0.0;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            if (i > 0) run += points_[i].distance_to(points_[i - 1]);
            // Points at 0, 30 and 100 along the line sample 0, 0.3 and 1.
            colors.push_back(color_ * gradient_->sample(total > 0.0 ? run / total : 0.0));
        }
    } else {
        colors.push_back(color_);
    }
    canvas.set_material(material_);
    canvas.draw_polyline(points_, colors, width_, antialiased_, closed_, joint_, cap_);
    canvas.set_material(nullptr);
}

}  // namespace engine
