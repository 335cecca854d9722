// Draws the towers' art from their SVG parts and bakes it into PNG sheets with frame-set
// descriptions: each picture-drawn kind at ranks 1 to 5 (idle and attack), the cannon's
// sheet with its stone base and its eight-facing turntables, the build plot and the four
// shots. The same build writes the same bytes.
//
//   gloamride_towers all <out dir>       writes <out dir>/assets/towers/...
//   gloamride_towers svg <kind> <rank> <frame> <out.svg>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "raster.h"
#include "towers.h"

namespace fs = std::filesystem;
using namespace tower_art;

namespace {

constexpr int IDLE_FRAMES = 4;
constexpr int ATTACK_FRAMES = 5;
// A tower is drawn in its 512 x 640 cell and baked at half that: on the field it shows at
// about 113 x 141 pixels, so the half-size frame is still twice as fine as the screen, and
// each sheet holds a quarter of the pixels.
constexpr int FRAME_W = CELL_W / 2;
constexpr int FRAME_H = CELL_H / 2;

bool render(cairo_t* cr, const std::string& svg, double x, double y, double w, double h) {
    return art::render_svg(cr, svg, x, y, w, h, "tower art");
}

// Renders cells drawn by `draw(svg, index)` into one picture, `cols` to a row. Each cell is
// drawn on an SVG of art_w x art_h (the cell's own size when 0) and scaled into the cell.
bool sheet(const fs::path& png, int count, int cols, int cw, int ch, const std::function<void(Svg&, int)>& draw,
           int width = 0, int height = 0, int art_w = 0, int art_h = 0) {
    const int rows = (count + cols - 1) / cols;
    return art::write_png(png, width ? width : cols * cw, height ? height : rows * ch, [&](cairo_t* cr) {
        bool ok = true;
        for (int i = 0; i < count; ++i) {
            Svg svg(art_w ? art_w : cw, art_h ? art_h : ch);
            draw(svg, i);
            ok = render(cr, svg.document(), (i % cols) * cw, (i / cols) * ch, cw, ch) && ok;
        }
        return ok;
    });
}

std::string frames_list(int first, int count, int cw, int ch, int y = 0) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += (i ? ", " : "") + std::string("[") + std::to_string((first + i) * cw) + ", " + std::to_string(y) + ", " +
             std::to_string(cw) + ", " + std::to_string(ch) + "]";
    return s;
}

std::string frame_set(const std::string& texture, const std::vector<std::string>& animations) {
    std::string s = "{\n  \"version\": 1,\n  \"texture\": \"" + texture + "\",\n  \"animations\": {\n";
    for (std::size_t i = 0; i < animations.size(); ++i)
        s += "    " + animations[i] + (i + 1 < animations.size() ? ",\n" : "\n");
    return s + "  }\n}\n";
}

std::string animation(const std::string& name, int fps, bool loop, const std::string& frames) {
    return "\"" + name + "\": {\"fps\": " + std::to_string(fps) + ", \"loop\": " + (loop ? "true" : "false") +
           ", \"frames\": [" + frames + "]}";
}

std::string rank_suffix(int rank) { return rank == 1 ? "" : "_t" + std::to_string(rank); }

bool tower_sheets(const fs::path& dir, const std::string& kind) {
    bool ok = true;
    for (int rank = 1; rank <= 5; ++rank) {
        const std::string sheet_name = kind + "_sheet" + rank_suffix(rank);
        ok =
            sheet(
                dir / (sheet_name + ".png"), IDLE_FRAMES + ATTACK_FRAMES, IDLE_FRAMES + ATTACK_FRAMES, FRAME_W, FRAME_H,
                [&](Svg& svg, int i) {
                    if (i < IDLE_FRAMES)
                        draw_tower(svg, kind, rank, Moment::Idle, static_cast<double>(i) / IDLE_FRAMES);
                    else
                        draw_tower(svg, kind, rank, Moment::Attack,
                                   static_cast<double>(i - IDLE_FRAMES) / (ATTACK_FRAMES - 1));
                },
                0, 0, CELL_W, CELL_H) &&
            ok;
        const std::string json =
            frame_set("assets/towers/" + sheet_name,
                      {animation("idle", 5, true, frames_list(0, IDLE_FRAMES, FRAME_W, FRAME_H)),
                       animation("attack", 12, false, frames_list(IDLE_FRAMES, ATTACK_FRAMES, FRAME_W, FRAME_H))});
        ok = art::write_text(dir / (kind + "_frames" + rank_suffix(rank) + ".json"), json) && ok;
    }
    // The build menu's portrait: the first idle frame alone, so that a battle shows a kind's
    // card without holding the whole sheet of a kind nobody built.
    ok = sheet(
             dir / (kind + "_portrait.png"), 1, 1, FRAME_W, FRAME_H,
             [&](Svg& svg, int) { draw_tower(svg, kind, 1, Moment::Idle, 0.0); }, 0, 0, CELL_W, CELL_H) &&
         ok;
    ok = art::write_text(dir / (kind + "_portrait.json"),
                         frame_set("assets/towers/" + kind + "_portrait",
                                   {animation("idle", 1, true, frames_list(0, 1, FRAME_W, FRAME_H))})) &&
         ok;
    return ok;
}

bool cannon(const fs::path& dir) {
    bool ok = sheet(dir / "cannon_sheet.png", 1, 1, 512, 680, [](Svg& svg, int) {
        svg.group(translate(47, 0));
        draw_turret(svg, 2, 1);
        svg.end();
        draw_cannon_base(svg, 89, 400, 415, 248);
    });
    ok = art::write_text(
             dir / "cannon_frames.json",
             frame_set("assets/towers/cannon_sheet",
                       {animation("idle", 5, true, "[0, 0, 512, 400]"),
                        animation("attack", 12, false, "[0, 0, 512, 400], [0, 0, 512, 400], [0, 0, 512, 400]")})) &&
         ok;
    for (int rank = 1; rank <= 5; ++rank)
        ok = sheet(
                 dir / ("cannon_turntable" + rank_suffix(rank) + ".png"), 8, 3, TURRET_CELL, TURRET_CELL,
                 [rank](Svg& svg, int i) { draw_turret(svg, i, rank); }, 3 * TURRET_CELL, 3 * TURRET_CELL) &&
             ok;
    return ok;
}

bool small_art(const fs::path& dir) {
    bool ok = sheet(dir / "plot_sheet.png", 1, 1, 220, 130, [](Svg& svg, int) { draw_plot(svg, 220, 130); });
    ok = art::write_text(dir / "plot_frames.json",
                         frame_set("assets/towers/plot_sheet", {animation("idle", 1, true, "[0, 0, 220, 130]")})) &&
         ok;
    fs::create_directories(dir / "projectiles");
    struct Shot {
        const char* name;
        int w, h;
    };
    for (const Shot& s : {Shot{"arrow", 84, 24}, Shot{"sniper_bolt", 116, 36}, Shot{"frost_bolt", 76, 76},
                          Shot{"cannon_shell", 52, 52}}) {
        ok = sheet(dir / "projectiles" / (std::string(s.name) + "_sheet.png"), 2, 2, s.w, s.h,
                   [&](Svg& svg, int i) { draw_shot(svg, s.name, s.w, s.h, i * 0.5); }) &&
             ok;
        ok = art::write_text(dir / "projectiles" / (std::string(s.name) + ".json"),
                             frame_set("assets/towers/projectiles/" + std::string(s.name) + "_sheet",
                                       {animation("fly", 12, true, frames_list(0, 2, s.w, s.h))})) &&
             ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "all" && argc == 3) {
        const fs::path dir = fs::path(argv[2]) / "assets" / "towers";
        fs::create_directories(dir);
        bool ok = true;
        for (const char* kind : {"basic", "frost", "sniper"}) ok = tower_sheets(dir, kind) && ok;
        ok = cannon(dir) && ok;
        ok = small_art(dir) && ok;
        return ok ? 0 : 1;
    }
    if (mode == "svg" && argc == 6) {
        Svg svg(CELL_W, CELL_H);
        const int frame = std::atoi(argv[4]);
        draw_tower(svg, argv[2], std::atoi(argv[3]), frame < IDLE_FRAMES ? Moment::Idle : Moment::Attack,
                   frame < IDLE_FRAMES ? frame / 4.0 : (frame - IDLE_FRAMES) / 4.0);
        return art::write_text(argv[5], svg.document()) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: gloamride_towers all <out dir> | svg <kind> <rank> <frame> <out.svg>\n");
    return 2;
}
