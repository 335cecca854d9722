#include "tools/stage_designer/backdrop.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

#include "engine/core/random.h"
#include "tools/stage_designer/road_rules.h"

namespace stage_designer {

namespace {

using stage_rules::FIELD_H;
using stage_rules::FIELD_W;

constexpr const char* OUTLINE = "#1e1008";

struct Palette {
    const char* ground_top;
    const char* ground_bottom;
    const char* patch_a;
    const char* patch_b;
    const char* road;
    const char* road_edge;
    const char* glow;
};

// Zone 0 is the Maelstrom.
const Palette PALETTES[11] = {
    {"#120c24", "#1e1238", "#2a1650", "#0c0818", "#8f86b8", "#3a2a66", "#7fe0ff"},
    {"#3b4a25", "#54612f", "#4d6a29", "#2d3b1c", "#cdb78c", "#7d6440", "#ffb347"},
    {"#1d3833", "#284a3e", "#143033", "#35553f", "#b7b29a", "#55533f", "#9fe8c8"},
    {"#5a6470", "#778291", "#e6edf4", "#4a525c", "#dcd6c8", "#666360", "#a8d4ff"},
    {"#48433f", "#5e5550", "#2f2b29", "#6b625a", "#c1b6a6", "#675849", "#ff7b2a"},
    {"#596a2a", "#6f7c31", "#4a3560", "#7d8a38", "#d2ca9c", "#6a653a", "#d7e86a"},
    {"#47424e", "#58535f", "#6a6470", "#38343e", "#ded7c9", "#726b65", "#b48cff"},
    {"#6a2c21", "#853827", "#1c2838", "#9a4a30", "#d8b89c", "#744437", "#d8e0ea"},
    {"#271d1b", "#382421", "#1a1212", "#4a2c24", "#b9a291", "#573a2f", "#ff5a1a"},
    {"#1a1736", "#28214d", "#120f28", "#35296a", "#aba8ca", "#47416d", "#4ff0e0"},
    {"#14111b", "#201a29", "#0b0910", "#2b2336", "#f0e4bf", "#9c8450", "#f2d27a"},
};

std::string path_d(const std::vector<Vec2>& pts) {
    std::string d;
    for (std::size_t i = 0; i < pts.size(); ++i)
        d += fmt::format("{}{:.1f},{:.1f}", i == 0 ? "M" : " L", pts[i].x, pts[i].y);
    return d;
}

// Places props where they keep clear of roads and plots.
class Scatter {
public:
    Scatter(const BackdropInput& in, engine::Random& rng) : in_(in), rng_(rng) {}

    // Up to count spots at least road_gap from the roads and plot_gap from the plots.
    std::vector<Vec2> spots(int count, double road_gap, double plot_gap, double margin = 20.0) {
        std::vector<Vec2> out;
        for (int tries = 0; tries < count * 30 && static_cast<int>(out.size()) < count; ++tries) {
            const Vec2 p{rng_.range_real(margin, FIELD_W - margin), rng_.range_real(margin, FIELD_H - margin)};
            if (!clear(p, road_gap, plot_gap)) continue;
            bool crowded = false;
            for (const Vec2& q : out) crowded = crowded || q.distance_to(p) < road_gap * 0.6;
            if (!crowded) out.push_back(p);
        }
        return out;
    }
    bool clear(Vec2 p, double road_gap, double plot_gap) const {
        for (const auto& r : in_.roads)
            if (stage_rules::distance_to_polyline(p, r) < road_gap) return false;
        for (const Vec2& q : in_.plots)
            if (q.distance_to(p) < plot_gap) return false;
        return true;
    }
    engine::Random& rng() { return rng_; }

private:
    const BackdropInput& in_;
    engine::Random& rng_;
};

void ground(std::string& svg, const Palette& p, Scatter& sc) {
    svg += fmt::format(
        "<defs><linearGradient id=\"ground\" x1=\"0\" y1=\"0\" x2=\"0.3\" y2=\"1\">"
        "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" stop-color=\"{}\"/></linearGradient>"
        "<radialGradient id=\"glow\"><stop offset=\"0\" stop-color=\"{}\" stop-opacity=\"0.75\"/>"
        "<stop offset=\"1\" stop-color=\"{}\" stop-opacity=\"0\"/></radialGradient>"
        "<radialGradient id=\"dusk\" cx=\"0.3\" cy=\"0.25\" r=\"0.9\"><stop offset=\"0\" stop-color=\"#fff4d8\" "
        "stop-opacity=\"0.10\"/><stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0.35\"/></radialGradient>"
        "</defs><rect width=\"1920\" height=\"1080\" fill=\"url(#ground)\"/>",
        p.ground_top, p.ground_bottom, p.glow, p.glow);
    // Broad soft patches of the zone's two ground tones, under everything.
    for (int i = 0; i < 26; ++i) {
        const Vec2 c{sc.rng().range_real(0, FIELD_W), sc.rng().range_real(0, FIELD_H)};
        svg += fmt::format(
            "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" opacity=\"{:.2f}\"/>", c.x,
            c.y, sc.rng().range_real(90, 260), sc.rng().range_real(50, 150), i % 2 ? p.patch_a : p.patch_b,
            sc.rng().range_real(0.18, 0.4));
    }
}

void glow_at(std::string& svg, Vec2 c, double r) {
    svg += fmt::format("<circle cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"{:.0f}\" fill=\"url(#glow)\"/>", c.x, c.y, r);
}

void shadow(std::string& svg, Vec2 c, double rx) {
    svg +=
        fmt::format("<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"#000\" opacity=\"0.25\"/>",
                    c.x + rx * 0.2, c.y + 4, rx, rx * 0.35);
}

// ---- the zones' props ------------------------------------------------------

void tree(std::string& svg, Vec2 c, double s, const char* leaf, const char* light) {
    shadow(svg, c, 34 * s);
    svg += fmt::format(
        "<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#5a3a22\" stroke=\"{}\" "
        "stroke-width=\"2\"/>",
        c.x - 6 * s, c.y - 30 * s, 12 * s, 30 * s, OUTLINE);
    svg +=
        fmt::format("<circle cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"{:.0f}\" fill=\"{}\" stroke=\"{}\" stroke-width=\"2\"/>",
                    c.x, c.y - 52 * s, 34 * s, leaf, OUTLINE);
    svg += fmt::format("<circle cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"{:.0f}\" fill=\"{}\" opacity=\"0.6\"/>", c.x - 11 * s,
                       c.y - 64 * s, 14 * s, light);
}

void rock(std::string& svg, Vec2 c, double s, const char* fill, const char* cap) {
    shadow(svg, c, 30 * s);
    svg += fmt::format(
        "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" stroke=\"{}\" "
        "stroke-width=\"2\"/>",
        c.x - 32 * s, c.y, c.x - 8 * s, c.y - 52 * s, c.x + 12 * s, c.y - 34 * s, c.x + 30 * s, c.y, fill, OUTLINE);
    if (cap)
        svg += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\"/>", c.x - 19 * s,
                           c.y - 28 * s, c.x - 8 * s, c.y - 52 * s, c.x + 4 * s, c.y - 40 * s, cap);
}

void pool(std::string& svg, Vec2 c, double r, const char* water, const char* rim) {
    svg += fmt::format(
        "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" stroke=\"{}\" "
        "stroke-width=\"3\"/>",
        c.x, c.y, r, r * 0.6, water, rim);
    svg += fmt::format(
        "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"#ffffff\" opacity=\"0.08\"/>",
        c.x - r * 0.25, c.y - r * 0.2, r * 0.45, r * 0.18);
}

void reeds(std::string& svg, Vec2 c, engine::Random& rng) {
    for (int k = 0; k < 5; ++k) {
        const double x = c.x + rng.range_real(-14, 14);
        svg += fmt::format(
            "<path d=\"M{:.0f},{:.0f} Q{:.0f},{:.0f} {:.0f},{:.0f}\" stroke=\"#7c8a3e\" stroke-width=\"3\" "
            "fill=\"none\"/>",
            x, c.y, x + rng.range_real(-8, 8), c.y - 20, x + rng.range_real(-12, 12), c.y - rng.range_real(30, 48));
    }
}

void tomb(std::string& svg, Vec2 c, double s) {
    shadow(svg, c, 22 * s);
    svg += fmt::format(
        "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} Q{:.0f},{:.0f} {:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"#c9c2b4\" "
        "stroke=\"{}\" stroke-width=\"2\"/>",
        c.x - 16 * s, c.y, c.x - 16 * s, c.y - 34 * s, c.x, c.y - 56 * s, c.x + 16 * s, c.y - 34 * s, c.x + 16 * s, c.y,
        OUTLINE);
    svg += fmt::format(
        "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} M{:.0f},{:.0f} L{:.0f},{:.0f}\" stroke=\"#6d6660\" "
        "stroke-width=\"3\"/>",
        c.x, c.y - 40 * s, c.x, c.y - 18 * s, c.x - 8 * s, c.y - 32 * s, c.x + 8 * s, c.y - 32 * s);
}

void crystal(std::string& svg, Vec2 c, double s, const char* fill, const char* light) {
    shadow(svg, c, 20 * s);
    svg += fmt::format(
        "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" stroke=\"{}\" "
        "stroke-width=\"2\"/>",
        c.x - 12 * s, c.y, c.x - 4 * s, c.y - 58 * s, c.x + 10 * s, c.y - 44 * s, c.x + 13 * s, c.y, fill, OUTLINE);
    svg += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" opacity=\"0.7\"/>",
                       c.x - 4 * s, c.y - 58 * s, c.x + 2 * s, c.y - 8 * s, c.x - 9 * s, c.y - 6 * s, light);
}

void crack(std::string& svg, Vec2 c, engine::Random& rng, const char* hot) {
    std::string d = fmt::format("M{:.0f},{:.0f}", c.x, c.y);
    Vec2 p = c;
    const double heading = rng.range_real(0, engine::TAU);
    for (int k = 0; k < 5; ++k) {
        p += Vec2::from_angle(heading + rng.range_real(-0.7, 0.7)) * rng.range_real(18, 34);
        d += fmt::format(" L{:.0f},{:.0f}", p.x, p.y);
    }
    svg += fmt::format(
        "<path d=\"{}\" stroke=\"{}\" stroke-width=\"10\" opacity=\"0.35\" fill=\"none\" stroke-linecap=\"round\"/>", d,
        hot);
    svg +=
        fmt::format("<path d=\"{}\" stroke=\"#ffc04a\" stroke-width=\"3\" fill=\"none\" stroke-linecap=\"round\"/>", d);
}

void zone_props(std::string& svg, int zone, const Palette& p, Scatter& sc) {
    engine::Random& rng = sc.rng();
    switch (zone) {
        case 1:
            for (Vec2 c : sc.spots(70, 75, 70))
                tree(svg, c, rng.range_real(0.8, 1.25), rng.chance(0.5) ? "#3f5a25" : "#4d6b2b", "#7d9a44");
            for (Vec2 c : sc.spots(7, 90, 60)) glow_at(svg, c, 46);
            break;
        case 2:
            for (Vec2 c : sc.spots(16, 130, 110)) pool(svg, c, rng.range_real(50, 110), "#0f2a2e", "#3e5e4a");
            for (Vec2 c : sc.spots(40, 60, 60)) reeds(svg, c, rng);
            for (Vec2 c : sc.spots(10, 80, 60)) glow_at(svg, c, 34);
            for (int i = 0; i < 6; ++i)
                svg += fmt::format(
                    "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"60\" fill=\"#dfeee8\" opacity=\"0.06\"/>",
                    rng.range_real(0, FIELD_W), rng.range_real(0, FIELD_H), rng.range_real(200, 400));
            break;
        case 3:
            for (Vec2 c : sc.spots(34, 80, 70)) rock(svg, c, rng.range_real(0.9, 1.6), "#59616b", "#eef3f8");
            for (Vec2 c : sc.spots(24, 60, 60)) tree(svg, c, rng.range_real(0.6, 0.9), "#2f4a46", "#cfe4ea");
            for (Vec2 c : sc.spots(8, 70, 60)) glow_at(svg, c, 30);
            break;
        case 4:
            for (Vec2 c : sc.spots(30, 60, 60)) {
                shadow(svg, c, 14);
                svg += fmt::format(
                    "<path d=\"M{:.0f},{:.0f} l4,-36 l6,14 l3,-22 l5,44 Z\" fill=\"#2b2420\" stroke=\"{}\" "
                    "stroke-width=\"2\"/>",
                    c.x - 8, c.y, OUTLINE);
            }
            for (Vec2 c : sc.spots(26, 50, 50)) glow_at(svg, c, rng.range_real(10, 24));
            for (int i = 0; i < 8; ++i)
                svg += fmt::format(
                    "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"50\" fill=\"#9a918a\" opacity=\"0.08\"/>",
                    rng.range_real(0, FIELD_W), rng.range_real(0, FIELD_H), rng.range_real(160, 320));
            break;
        case 5:
            for (Vec2 c : sc.spots(10, 140, 110)) pool(svg, c, rng.range_real(50, 100), "#4a2d60", "#7a5a2e");
            for (Vec2 c : sc.spots(40, 55, 55)) {
                shadow(svg, c, 14);
                svg += fmt::format(
                    "<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"8\" height=\"18\" fill=\"#e8e0c0\" stroke=\"{}\" "
                    "stroke-width=\"2\"/>"
                    "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"18\" ry=\"11\" fill=\"#8e4aa0\" stroke=\"{}\" "
                    "stroke-width=\"2\"/>",
                    c.x - 4, c.y - 18, OUTLINE, c.x, c.y - 20, OUTLINE);
            }
            for (Vec2 c : sc.spots(40, 45, 40)) glow_at(svg, c, rng.range_real(8, 16));
            break;
        case 6:
            for (Vec2 c : sc.spots(50, 65, 60)) tomb(svg, c, rng.range_real(0.8, 1.3));
            for (Vec2 c : sc.spots(8, 120, 100)) {
                shadow(svg, c, 50);
                svg += fmt::format(
                    "<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"96\" height=\"70\" fill=\"#8d8690\" stroke=\"{}\" "
                    "stroke-width=\"2\"/>"
                    "<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"96\" height=\"14\" fill=\"#b6afb8\"/>",
                    c.x - 48, c.y - 70, OUTLINE, c.x - 48, c.y - 70);
            }
            for (Vec2 c : sc.spots(12, 60, 60)) glow_at(svg, c, 30);
            break;
        case 7:
            for (Vec2 c : sc.spots(40, 180, 150, 0.0)) pool(svg, c, rng.range_real(120, 220), "#1c2838", "#1c2838");
            for (Vec2 c : sc.spots(30, 70, 60)) rock(svg, c, rng.range_real(0.8, 1.4), "#7a3424", nullptr);
            for (int i = 0; i < 5; ++i)
                svg += fmt::format(
                    "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"60\" fill=\"#9aa4b0\" opacity=\"0.07\"/>",
                    rng.range_real(0, FIELD_W), rng.range_real(0, FIELD_H), rng.range_real(200, 400));
            break;
        case 8:
            for (Vec2 c : sc.spots(34, 110, 90)) crack(svg, c, rng, p.glow);
            for (Vec2 c : sc.spots(24, 70, 60)) rock(svg, c, rng.range_real(0.8, 1.3), "#1f1615", nullptr);
            for (Vec2 c : sc.spots(10, 80, 60)) glow_at(svg, c, 40);
            break;
        case 9:
            for (Vec2 c : sc.spots(36, 70, 60)) crystal(svg, c, rng.range_real(0.8, 1.5), "#6a3ac0", "#c9a8ff");
            for (Vec2 c : sc.spots(40, 45, 40)) glow_at(svg, c, rng.range_real(8, 20));
            break;
        case 10:
            for (Vec2 c : sc.spots(60, 40, 40)) {
                const double r = rng.range_real(1.5, 4.0);
                svg += fmt::format(
                    "<circle cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"{:.1f}\" fill=\"#fff8e0\" opacity=\"{:.2f}\"/>", c.x, c.y,
                    r, rng.range_real(0.4, 0.9));
            }
            for (Vec2 c : sc.spots(24, 70, 60)) crystal(svg, c, rng.range_real(0.7, 1.2), "#e8d9a8", "#ffffff");
            for (Vec2 c : sc.spots(16, 60, 50)) glow_at(svg, c, rng.range_real(20, 50));
            break;
        default: {
            // The Maelstrom: bands of void swirling about the eye.
            for (int k = 0; k < 7; ++k)
                svg += fmt::format(
                    "<ellipse cx=\"960\" cy=\"540\" rx=\"{}\" ry=\"{}\" fill=\"none\" stroke=\"{}\" "
                    "stroke-width=\"{}\" opacity=\"0.35\"/>",
                    150 + 130 * k, 70 + 62 * k, k % 2 ? p.patch_a : p.road_edge, 30 + 6 * k);
            glow_at(svg, {960, 540}, 220);
            svg += "<circle cx=\"960\" cy=\"540\" r=\"70\" fill=\"#05030c\" stroke=\"#7fe0ff\" stroke-width=\"6\"/>";
            for (Vec2 c : sc.spots(40, 50, 40)) glow_at(svg, c, rng.range_real(6, 14));
            break;
        }
    }
}

void road_band(std::string& svg, const Palette& p, const std::vector<Vec2>& road) {
    const std::string d = path_d(road);
    const double w = 2.0 * stage_rules::ROAD_HALF_WIDTH;
    svg += fmt::format(
        "<path d=\"{}\" fill=\"none\" stroke=\"#000\" stroke-opacity=\"0.25\" stroke-width=\"{:.0f}\" "
        "stroke-linejoin=\"round\" transform=\"translate(4,6)\"/>",
        d, w + 12);
    svg += fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"{:.0f}\" stroke-linejoin=\"round\"/>",
                       d, p.road_edge, w + 10);
    svg += fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"{:.0f}\" stroke-linejoin=\"round\"/>",
                       d, p.road, w);
    svg += fmt::format(
        "<path d=\"{}\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.18\" stroke-width=\"{:.0f}\" "
        "stroke-linejoin=\"round\" stroke-dasharray=\"6 22\"/>",
        d, w * 0.5);
}

std::string body(const BackdropInput& in) {
    const Palette& p = PALETTES[in.zone >= 0 && in.zone <= 10 ? in.zone : 1];
    engine::Random rng(in.seed);
    Scatter sc(in, rng);
    std::string svg;
    ground(svg, p, sc);
    for (const auto& r : in.roads) road_band(svg, p, r);
    zone_props(svg, in.zone, p, sc);
    svg += "<rect width=\"1920\" height=\"1080\" fill=\"url(#dusk)\"/>";
    return svg;
}

constexpr const char* HEAD =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">";

}  // namespace

std::string paint_backdrop(const BackdropInput& in) { return std::string(HEAD) + body(in) + "</svg>\n"; }

std::string paint_preview(const BackdropInput& in, const std::string& caption) {
    std::string text;
    for (char c : caption) {
        if (c == '&')
            text += "&amp;";
        else if (c == '<')
            text += "&lt;";
        else if (c == '>')
            text += "&gt;";
        else
            text += c;
    }
    std::string svg = std::string(HEAD) + body(in);
    for (const Vec2& c : in.plots) {
        svg += fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.0f}\" fill=\"#f4e8d2\" fill-opacity=\"0.06\" "
            "stroke=\"#f4e8d2\" "
            "stroke-opacity=\"0.45\" stroke-width=\"2\" stroke-dasharray=\"10 8\"/>",
            c.x, c.y, stage_rules::PLOT_MAX_ROAD_DISTANCE);
        svg += fmt::format(
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"#8a7658\" stroke=\"{}\" "
            "stroke-width=\"3\"/>"
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"#b39c76\"/>",
            c.x, c.y, stage_rules::PLOT_RADIUS - 3, (stage_rules::PLOT_RADIUS - 3) * 0.82, OUTLINE, c.x - 4, c.y - 4,
            stage_rules::PLOT_RADIUS - 14, (stage_rules::PLOT_RADIUS - 14) * 0.82);
    }
    svg += fmt::format(
        "<rect x=\"0\" y=\"0\" width=\"1920\" height=\"84\" fill=\"#000\" opacity=\"0.55\"/>"
        "<text x=\"40\" y=\"60\" font-family=\"serif\" font-size=\"48\" fill=\"#edcc8b\">{}</text></svg>\n",
        text);
    return svg;
}

}  // namespace stage_designer
