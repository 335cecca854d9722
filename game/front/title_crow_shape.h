// The title crow's sheet: where each of its four flight poses sits on the picture and the
// outline traced around each drawing, in the sheet's pixels. The art generator draws the
// poses inside these outlines and the game cuts them from the sheet along them, so both
// read this one header (plain C++, no engine types).
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace game::title_crow_shape {

struct Point {
    double x = 0, y = 0;
};

inline constexpr int SHEET_WIDTH = 2048;
inline constexpr int SHEET_HEIGHT = 1024;
inline constexpr int POSES = 4;
inline constexpr std::array<int, POSES> OUTLINE_POINTS = {53, 51, 49, 45};
inline constexpr std::array<Point, POSES> HEAD_POINTS = {{{630, 342}, {1390, 342}, {630, 690}, {1390, 704}}};
// Vertices FIRST_WING .. LAST_WING of every outline run along the wing's upper edge.
inline constexpr int FIRST_WING = 3;
inline constexpr int LAST_WING = 20;

namespace detail {

struct PoseShape {
    Point wing_tip;       // from the head point
    Point wing_bow;       // how far the upper edge bows out from the straight line
    int trailing_points;  // points on the wing's ragged trailing edge
    bool legs;            // landing pose: legs reach down for the perch
};

inline PoseShape pose_shape(int pose) {
    switch (pose) {
        case 0:
            return {{-215, -165}, {20, -30}, 12, false};  // wings high
        case 1:
            return {{-290, -45}, {0, -44}, 10, false};  // wings level
        case 2:
            return {{-250, 25}, {0, -48}, 8, false};  // wings low
        default:
            return {{-175, -168}, {30, -20}, 4, true};  // landing: wing raised, legs down
    }
}

inline Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace detail

// The outline of one pose (0..3) around its head point at the origin, facing right.
inline std::vector<Point> outline_from_head(int pose) {
    using detail::lerp;
    const detail::PoseShape shape = detail::pose_shape(pose);
    std::vector<Point> p;
    // Beak, crown and nape.
    p.push_back({62, 10});
    p.push_back({22, -24});
    p.push_back({-26, -22});
    // The wing's upper edge, shoulder to tip, bowed outward (18 points).
    const Point shoulder = {-62, -14};
    for (int i = 0; i < 18; ++i) {
        const double t = (i + 1) / 18.0;
        Point q = lerp(shoulder, shape.wing_tip, t);
        const double bow = std::sin(t * 3.14159265358979);
        q.x += shape.wing_bow.x * bow;
        q.y += shape.wing_bow.y * bow;
        p.push_back(q);
    }
    // The ragged trailing edge, tip back to the body, one feather notch every other point.
    const Point root = {-150, -5};
    if (shape.legs) {
        // Landing: the raised wing's trailing edge drops straight to the back, so the wing
        // can fold down onto it without the outline crossing itself.
        p.push_back({shape.wing_tip.x - 12, -60});
        p.push_back({shape.wing_tip.x - 10, -2});
        p.push_back({shape.wing_tip.x + 10, -3});
        p.push_back({shape.wing_tip.x + 20, -4});
    }
    for (int i = 0; !shape.legs && i < shape.trailing_points; ++i) {
        const double t = (i + 1.0) / (shape.trailing_points + 1.0);
        Point q = lerp(shape.wing_tip, root, t);
        const double notch = (i % 2 == 1 && i + 1 < shape.trailing_points) ? 12.0 : 0.0;
        const double dx = root.x - shape.wing_tip.x, dy = root.y - shape.wing_tip.y;
        const double len = std::max(1.0, std::hypot(dx, dy));
        // Notched upward, away from the back the edge runs down to.
        double nx = -dy / len, ny = dx / len;
        if (ny > 0) nx = -nx, ny = -ny;
        q.x += nx * notch;
        q.y += ny * notch;
        p.push_back(q);
    }
    // Back, tail fan, belly.
    p.push_back({-236, 30});
    p.push_back({-300, 44});
    p.push_back({-352, 50});
    p.push_back({-344, 66});
    p.push_back({-356, 80});
    p.push_back({-330, 88});
    p.push_back({-270, 78});
    p.push_back({-228, 88});
    if (shape.legs) {
        // Legs down toward the perch, the feet under the body.
        p.push_back({-214, 136});
        p.push_back({-234, 150});
        p.push_back({-204, 152});
        p.push_back({-180, 96});
    } else {
        p.push_back({-210, 92});
        p.push_back({-190, 94});
        p.push_back({-172, 92});
        p.push_back({-160, 88});
    }
    p.push_back({-150, 84});
    p.push_back({-96, 72});
    p.push_back({-52, 52});
    p.push_back({-18, 30});
    p.push_back({8, 22});
    p.push_back({28, 20});
    p.push_back({44, 18});
    p.push_back({58, 16});
    return p;
}

// The same outline in sheet pixels.
inline std::vector<Point> outline(int pose) {
    std::vector<Point> p = outline_from_head(pose);
    const Point head = HEAD_POINTS[static_cast<std::size_t>(pose)];
    for (Point& q : p) q = {q.x + head.x, q.y + head.y};
    return p;
}

}  // namespace game::title_crow_shape
