/*
 * Paints the paper behind the chronicle's columns as a control layer: fibres, darkened borders,
 * corner marks, a shaded fold and the edges of leaves underneath. Everything is recomputed from
 * the current size on each draw, and the fold is looked up in the row handed to set_columns, so a
 * resize of that row has to queue a redraw here.
 */
#include "game/progression/chronicle_paper.h"

#include "engine/core/random.h"
#include "engine/render/canvas.h"

namespace game {

namespace {

constexpr engine::Color FIBRE{0.28, 0.17, 0.08};
constexpr engine::Color VIGNETTE{0.23, 0.1, 0.03};
constexpr engine::Color CORNER = engine::Color::hex(0x957246);
constexpr engine::Color FOLD{0.23, 0.13, 0.05};
constexpr engine::Color LEAF = engine::Color::hex(0x806342);

engine::Color at_opacity(engine::Color c, double a) { return {c.r, c.g, c.b, a}; }

}  // namespace

ChroniclePaper::ChroniclePaper() : engine::Control("ChroniclePaper") { set_mouse_filter(engine::MouseFilter::Ignore); }

void ChroniclePaper::set_columns(engine::Control& row) {
    columns_ = engine::NodeRef<engine::Control>(row);
    row.resized.connect([this] { queue_redraw(); }, this);
    queue_redraw();
}

// The fold lies at the left edge of the row's second child, and only counts when the row has at
// least three. With the row at global x 300, the rule at 610 inside it and this layer at 260, the
// result is 650.
std::optional<double> ChroniclePaper::fold_x() const {
    const engine::Control* row = columns_.get();
    if (!row || row->child_count() < 3) return std::nullopt;
    const auto* rule = dynamic_cast<const engine::Control*>(row->child(1));
    if (!rule) return std::nullopt;
    // The row and the layer need not share a parent: compare them where both are drawn.
    return row->global_position().x + rule->position().x - global_position().x;
}

void ChroniclePaper::draw(engine::Canvas& canvas) {
    const engine::Vec2 s = size();
    if (s.x <= 0 || s.y <= 0) return;
    // Restarting from the same seed keeps the fibres still from one redraw to the next. Each fibre
    // takes four numbers in a fixed order, so adding or moving a call rearranges the whole
    // pattern.
    engine::Random random(SEED);
    for (int i = 0; i < FIBRES; ++i) {
        const double x = random.real() * s.x;
        const double y = random.real() * s.y;
        const double length = random.range_real(1.0, 4.0);
        const double opacity = random.range_real(0.025, 0.075);
        canvas.draw_line({x, y}, {x + length, y}, at_opacity(FIBRE, opacity), 1.0);
    }
    for (int i = 0; i < VIGNETTE_LINES; ++i) {
        const double inset = i;
        // Each outline sits one unit further in and is fainter than the last, so the darkness
        // fades towards the middle.
        canvas.draw_rect({{inset, inset}, {s.x - 2 * inset, s.y - 2 * inset}},
                         at_opacity(VIGNETTE, 0.012 * (1.0 - static_cast<double>(i) / VIGNETTE_LINES)), false, 2.0);
    }
    constexpr double IN = 4.0;
    constexpr double STROKE = 32.0;
    constexpr double DOT_IN = 9.0;
    // dx and dy point inwards from each corner: at width 800 the right-hand mark starts at 796 and
    // its stroke ends at 764.
    for (const auto& [cx, dx] : {std::pair{IN, 1.0}, std::pair{s.x - IN, -1.0}})
        for (const auto& [cy, dy] : {std::pair{IN, 1.0}, std::pair{s.y - IN, -1.0}}) {
            canvas.draw_line({cx, cy}, {cx + dx * STROKE, cy}, CORNER, 2.0);
            canvas.draw_line({cx, cy}, {cx, cy + dy * STROKE}, CORNER, 2.0);
            canvas.draw_circle({cx + dx * DOT_IN, cy + dy * DOT_IN}, 3.0, CORNER);
        }
    if (const auto fold = fold_x()) {
        for (int i = 0; i < FOLD_LINES; ++i) {
            const double fade = 1.0 - static_cast<double>(i) / FOLD_LINES;
            // Squaring makes the shade drop quickly: halfway out it is 0.025, a quarter of the 0.1
            // at the fold.
            const engine::Color c = at_opacity(FOLD, 0.1 * fade * fade);
            canvas.draw_line({*fold - i, 0}, {*fold - i, s.y}, c, 1.0);
            canvas.draw_line({*fold + i, 0}, {*fold + i, s.y}, c, 1.0);
        }
    }
    // These lines fall below the layer's own height, so clipping to its rectangle would hide them.
    for (double below : {3.0, 6.0, 9.0}) canvas.draw_line({0, s.y + below}, {s.x, s.y + below}, LEAF, 1.0);
}

}  // namespace game
