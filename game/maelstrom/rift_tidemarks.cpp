/*
 * Draws the tidemarks gauge from a layout that refresh() computes and the two draw methods read.
 * The first entry into the tree builds the three child layers once; each refresh() then replaces
 * the layout, remakes the labels and queues both painted layers. pulse() moves the glow's phase
 * and repaints that layer alone, leaving the stone as it was. Both painters take the shaft's edges
 * from half_width() and the heights from the layout, which keeps grooves, numbers and lit lines on
 * one scale.
 */
#include "game/maelstrom/rift_tidemarks.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"
#include "game/data/rift_tide_calendar.h"
#include "game/kit/fantasy_ui.h"
#include "game/maelstrom/rift_art.h"
#include "game/services/level_manager.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
namespace marks = rift_tidemarks;

constexpr double C = marks::SHAFT_X;

Color hex(std::uint32_t v, double alpha = 1.0) { return Color::hex(v).with_alpha(alpha); }

// The shaft tapers, so its edges depend on the height: x 87 and 177 at the top (y 72), 82 and 182
// at the foot (y 480). Anything that touches the shaft has to ask for the edge at its own y.
double left_edge(double y) { return C - marks::half_width(y); }
double right_edge(double y) { return C + marks::half_width(y); }

void quad(engine::Canvas& canvas, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    const Vec2 points[4] = {a, b, c, d};
    canvas.draw_colored_polygon(points, color);
}

// A plinth block with its trim along the top and a dark line along the bottom.
void block(engine::Canvas& canvas, const engine::Rect2& r, Color face, Color trim) {
    canvas.draw_rect(r, face);
    canvas.draw_rect({r.position, {r.size.x, r.size.y * 0.35}}, face.lightened(0.08));
    canvas.draw_line(r.position, r.position + Vec2{r.size.x, 0}, trim, 2.0);
    canvas.draw_line(r.position + Vec2{0, r.size.y}, r.end(), hex(0x05030a), 2.0);
}

// The shaft's band between two heights, from share a to share b of its width.
void shaft_band(engine::Canvas& canvas, double y0, double y1, double a, double b, Color color) {
    // Share 0 is the left edge and 1 the right, measured afresh at each height so that a band
    // tapers with the shaft. Share 0.30 lies at x 114 at the top and at 112 at the foot.
    const auto at = [](double y, double share) { return left_edge(y) + 2.0 * marks::half_width(y) * share; };
    quad(canvas, {at(y0, a), y0}, {at(y0, b), y0}, {at(y1, b), y1}, {at(y1, a), y1}, color);
}

Color accent_of(const marks::Mark& mark) { return rift_tide::accent_color(mark.accent, Color::hex(0xf5ce76)); }

}  // namespace

RiftDrawnLayer::RiftDrawnLayer(std::string name, engine::Rect2 rect, std::function<void(engine::Canvas&)> paint)
    : engine::Control(std::move(name)), paint_(std::move(paint)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_rect(rect);
}

void RiftDrawnLayer::draw(engine::Canvas& canvas) {
    // The paint function may be empty: the "Labels" layer has none and serves as the parent of the
    // label nodes.
    if (paint_) paint_(canvas);
}

RiftTidemarks::RiftTidemarks(const ScreenContext& context, const rift_tide::Calendar* tides)
    : engine::Control("Tidemarks"), levels_(context.levels), settings_(context.settings), tides_(tides) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_rect({PLACE, SIZE});
}

void RiftTidemarks::on_enter_tree() {
    engine::Control::on_enter_tree();
    // Entering the tree again must not add a second set of layers. The flag also skips the
    // refresh, so a gauge that comes back keeps its last layout until refresh() is called.
    if (built_) return;
    built_ = true;
    build();
    refresh();
}

void RiftTidemarks::build() {
    stone_material_ = engine::material_for(*this, rift_art::STONE_SHADER);
    const engine::Rect2 whole{{}, SIZE};
    stone_ = add_child<RiftDrawnLayer>("Stone", whole, [this](engine::Canvas& canvas) { draw_stone(canvas); });
    glow_ = add_child<RiftDrawnLayer>("Glow", whole, [this](engine::Canvas& canvas) { draw_glow(canvas); });
    labels_ = add_child<RiftDrawnLayer>("Labels", whole, nullptr);
}

void RiftTidemarks::refresh() {
    // A refresh before the first entry is harmless: the layout is computed, the layer references
    // are still empty and nothing is drawn. The layout has to be replaced before the labels and
    // redraws below, which read it.
    const LevelManager* levels = levels_.get();
    // The calendar is a plain pointer read at each refresh, so it must still be alive then. A
    // missing calendar counts as 0, no running tide, and the gauge then shows only if there are
    // records.
    const int current = tides_ ? tides_->current_number() : 0;
    layout_ = marks::lay_out(levels ? levels->rift_tide_best : std::map<std::string, int>{}, current);
    set_visible(layout_.visible);
    rebuild_labels();
    if (engine::Control* stone = stone_.get()) stone->queue_redraw();
    if (engine::Control* glow = glow_.get()) glow->queue_redraw();
}

void RiftTidemarks::pulse(double phase) {
    // The phase is not stored while hidden either; the glow picks up from the first phase it gets
    // once visible.
    if (!is_visible_in_tree()) return;
    glow_phase_ = phase;
    if (engine::Control* glow = glow_.get()) glow->queue_redraw();
}

void RiftTidemarks::rebuild_labels() {
    engine::Control* labels = labels_.get();
    if (!labels) return;
    for (const auto& child : labels->children()) {
        // The old labels are only queued for deletion, so they give up their names first; the new
        // ones below reuse "TIDEMARKS" and "Mark" with the tide's number.
        child->set_name(child->name() + "Gone");
        child->queue_free();
    }
    const auto label = [&](std::string name, std::string text, int size, Color colour, int outline) {
        auto& made = labels->add_child<engine::Label>(std::move(text), std::move(name));
        made.set_auto_translate(engine::AutoTranslate::Disabled);
        made.set_mouse_filter(engine::MouseFilter::Ignore);
        made.add_theme_font_size_override("font_size", size);
        made.add_theme_color_override("font_color", colour);
        made.add_theme_color_override("font_outline_color", DARK);
        made.add_theme_constant_override("outline_size", outline);
        made.set_vertical_alignment(engine::VAlign::Center);
        // The lambda's deduced return type would otherwise be a Label by value; the wrapper hands
        // back the node that the layer owns.
        return std::ref(made);
    };
    engine::Label& heading = label("TIDEMARKS", "TIDEMARKS", 21, TRIM, 5);
    heading.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    heading.set_horizontal_alignment(engine::HAlign::Center);
    heading.set_rect({C - 90, 28, 180, 30});
    for (const marks::Mark& mark : layout_.marks) {
        const Color colour = mark.current ? accent_of(mark) : PARCHMENT;
        engine::Label& line = label(fmt::format("Mark{}", mark.number), mark.text, 21, colour, 7);
        // The box is 30 high and centred on label_y. That equals LABEL_GAP, the least distance
        // between two labels, so neighbours may touch but do not overlap; a taller box needs a
        // larger gap.
        line.set_rect({marks::LABEL_X, mark.label_y - 15, 244, 30});
        if (mark.wave <= 0) line.set_modulate(Color::white().with_alpha(0.8));
    }
}

void RiftTidemarks::draw_stone(engine::Canvas& canvas) const {
    // The canvas's material is kept and put back at the end, so the stone shader does not leak
    // into later drawing. Without a stone material the same shapes are drawn with whatever
    // material the canvas had.
    const engine::MaterialPtr keep = canvas.material();
    if (stone_material_) canvas.set_material(stone_material_);
    constexpr double TOP = marks::SHAFT_TOP_Y, FOOT = marks::SHAFT_FOOT_Y;
    // The stepped plinth.
    block(canvas, {C - 88, 506, 176, 30}, hex(0x221b2b), hex(0x8d7652));
    block(canvas, {C - 70, 480, 140, 26}, hex(0x3a3145), hex(0xb59a6b));
    // The tapered shaft: its face, the lit left and the shaded right.
    shaft_band(canvas, TOP, FOOT, 0.0, 1.0, hex(0x4b4257));
    shaft_band(canvas, TOP, FOOT, 0.0, 0.30, hex(0x655a70));
    shaft_band(canvas, TOP, FOOT, 0.72, 1.0, hex(0x2f2838));
    for (const double share : {0.16, 0.34, 0.5, 0.66, 0.84}) {
        const auto x = [share](double y) { return left_edge(y) + 2.0 * marks::half_width(y) * share; };
        canvas.draw_line({x(TOP), TOP + 4}, {x(FOOT), FOOT - 2}, hex(0x1c1624, 0.35), 1.2);
    }
    // Wet stone below the highest carved mark; grime rising from the foot and running from the top.
    double highest = FOOT;
    // y grows downwards, so the highest mark has the smallest y. With no carved mark the value
    // stays at the foot and no wet band is drawn. A best of wave 20 on a scale of 40 lies at y
    // 281, so the shaft is darkened from 281 to 480.
    for (const marks::Mark& mark : layout_.marks)
        if (mark.wave > 0) highest = std::min(highest, mark.y);
    if (highest < FOOT) shaft_band(canvas, highest, FOOT, 0.0, 1.0, hex(0x0c1420, 0.34));
    constexpr int GRIME_STEPS = 10;
    // Ten bands of 15 pixels, counted up from the foot. The lowest (465 to 480) has alpha 0.40 and
    // each one above has 0.035 less, down to 0.085 for the band from 330 to 345.
    for (int i = 0; i < GRIME_STEPS; ++i) {
        const double y0 = FOOT - 150.0 * (i + 1) / GRIME_STEPS, y1 = FOOT - 150.0 * i / GRIME_STEPS;
        shaft_band(canvas, y0, y1, 0.0, 1.0, hex(0x140f0a, 0.05 + 0.035 * (GRIME_STEPS - i)));
    }
    const struct { double dx, length; } streaks[3] = {{-26, 120}, {8, 190}, {31, 90}};
    for (const auto& s : streaks) {
        const Vec2 pts[4] = {{C + s.dx - 2.5, TOP},
                             {C + s.dx + 2.5, TOP},
                             {C + s.dx + 1.0, TOP + s.length},
                             {C + s.dx - 0.5, TOP + s.length}};
        // One colour per corner: the two at the top are half opaque and the two at the bottom
        // clear, so the streak fades out as it runs down.
        const Color colours[4] = {hex(0x100b14, 0.5), hex(0x100b14, 0.5), hex(0x100b14, 0.0), hex(0x100b14, 0.0)};
        canvas.draw_polygon(pts, colours);
    }
    // The capital and the cap with its chipped corner.
    block(canvas, {C - 60, 58, 120, 14}, hex(0x544a60), hex(0xc7aa74));
    const Vec2 cap[6] = {{C - 80, 22}, {C + 68, 22}, {C + 80, 31}, {C + 80, 58}, {C - 80, 58}, {C - 80, 22}};
    canvas.draw_colored_polygon(std::span<const Vec2>(cap, 5), hex(0x5d5269));
    canvas.draw_rect({C - 80, 46, 160, 12}, hex(0x3b3346));
    canvas.draw_line({C - 80, 23}, {C + 68, 23}, TRIM, 2.0);
    canvas.draw_line({C + 68, 23}, {C + 80, 31}, hex(0x9c8660), 1.5);
    canvas.draw_line({C - 80, 58}, {C + 80, 58}, hex(0x05030a), 2.0);
    // Hairline cracks: two on the shaft, one on the plinth.
    const Vec2 crack_a[4] = {{C - 20, 130}, {C - 12, 152}, {C - 17, 171}, {C - 6, 196}};
    const Vec2 crack_b[4] = {{C + 26, 300}, {C + 18, 322}, {C + 24, 338}, {C + 15, 362}};
    const Vec2 crack_c[3] = {{C + 40, 508}, {C + 47, 520}, {C + 43, 534}};
    // The cracks have different numbers of points; as spans they share one type and one loop.
    for (std::span<const Vec2> crack :
         {std::span<const Vec2>(crack_a), std::span<const Vec2>(crack_b), std::span<const Vec2>(crack_c)})
        canvas.draw_polyline(crack, hex(0x0d0812, 0.8), 1.0);
    // A notch on the left edge every ten waves.
    for (const int wave : layout_.notches) {
        const double y = layout_.wave_y(wave);
        canvas.draw_line({left_edge(y), y}, {left_edge(y) + 12, y}, hex(0x120d18), 2.0);
        canvas.draw_line({left_edge(y), y + 1.5}, {left_edge(y) + 12, y + 1.5}, hex(0x8a7a92, 0.5), 1.0);
    }
    // Each carved mark: a groove across the shaft with a gold cut just below.
    for (const marks::Mark& mark : layout_.marks) {
        // The running tide without a carved wave gets no groove here; draw_glow() gives it a
        // dashed line instead.
        if (mark.wave <= 0) continue;
        canvas.draw_line({left_edge(mark.y) - 3, mark.y}, {right_edge(mark.y) + 3, mark.y}, hex(0x0d0912), 4.0);
        canvas.draw_line({left_edge(mark.y) - 3, mark.y + 2.5}, {right_edge(mark.y) + 3, mark.y + 2.5},
                         GOLD_CUT.with_alpha(0.8), 1.2);
    }
    canvas.set_material(keep);
}

void RiftTidemarks::draw_glow(engine::Canvas& canvas) const {
    const engine::Control* glow = glow_.get();
    if (!glow) return;
    // The notches' numbers, right-aligned in a slot that ends 46 left of the shaft's edge.
    const engine::FontPtr font = engine::control_font(*glow, 18);
    engine::TextStyle number_style;
    number_style.color = TRIM;
    number_style.outline_px = 6;
    number_style.outline_color = DARK;
    // Half the line height is taken off the notch's y, which centres the number on its notch.
    const double number_h = glow->text_measure().line_height(18);
    for (const int wave : layout_.notches) {
        const double y = layout_.wave_y(wave);
        const std::string text = std::to_string(wave);
        const double w = glow->text_measure().text_width(text, 18);
        engine::draw_text_line(canvas, font, text, {left_edge(y) - 46 - w, y - number_h / 2}, number_style);
    }
    // Runs from 0 to 1 and back, once in about 2.86 units of phase. It takes the dashed line's
    // alpha from 0.55 to 0.85 and the halo's from 0.18 to 0.38.
    const double breathe = 0.5 + 0.5 * std::sin(2.2 * glow_phase_);
    const SettingsManager* settings = settings_.get();
    // Without settings the glow counts as on. The setting governs just the wide halo; the thin lit
    // line and the dashed line are drawn either way.
    const bool glowing = !settings || settings->glowing_effects;
    for (const marks::Mark& mark : layout_.marks) {
        const Color colour = mark.current ? accent_of(mark) : GOLD_CUT;
        const double y = mark.y;
        // The uncarved case comes first because such a mark is also the current one and would
        // otherwise get the solid line. Older tides match neither branch: their groove is already
        // in the stone, and they get a pointer here.
        if (mark.wave <= 0) {
            canvas.draw_dashed_line({left_edge(y), y}, {right_edge(y), y}, colour.with_alpha(0.55 + 0.3 * breathe), 2.0,
                                    8.0, 6.0);
        } else if (mark.current) {
            // The halo goes down before the thin line, which would otherwise lie under it.
            if (glowing)
                canvas.draw_line({left_edge(y) - 6, y}, {right_edge(y) + 6, y}, colour.with_alpha(0.18 + 0.2 * breathe),
                                 12.0);
            canvas.draw_line({left_edge(y) - 3, y}, {right_edge(y) + 3, y}, colour.with_alpha(0.9), 2.5);
        }
        // The pointer just right of the shaft and its leader to the label.
        const double x = right_edge(y) + 2;
        const Vec2 pointer[3] = {{x, y - 6}, {x + 12, y}, {x, y + 6}};
        canvas.draw_colored_polygon(pointer, colour);
        const Vec2 leader[4] = {
            {x + 12, y}, {x + 20, y}, {marks::LABEL_X - 10, mark.label_y}, {marks::LABEL_X - 4, mark.label_y}};
        canvas.draw_polyline(leader, colour.with_alpha(0.8), 1.5);
    }
}

}  // namespace game
