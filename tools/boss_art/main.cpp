// Draws the ten zone bosses' walk cycles from their SVG parts and bakes each into a PNG
// sheet with its frame-set description, and its still picture (the first frame, also the
// chronicle's portrait). The same build writes the same bytes.
//
//   gloamride_bosses sheet <id> <out dir>
//       <out dir>/<id>_sheet.png, <out dir>/<id>_frames.json and <out dir>/<id>.png
//   gloamride_bosses contact <out.png>   every frame of every boss, for looking at
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bosses.h"
#include "raster.h"

namespace fs = std::filesystem;
using boss_art::Boss;
using creature_art::FRAME;
using creature_art::SvgPen;

namespace {

constexpr int FRAMES = 8;
constexpr int FPS = 8;

const Boss* find_boss(const std::string& id) {
    for (const Boss& b : boss_art::bosses())
        if (id == b.id) return &b;
    return nullptr;
}

std::string frame_svg(const Boss& boss, int frame) {
    SvgPen pen(FRAME, FRAME);
    boss.draw(pen, static_cast<double>(frame) / FRAMES);
    return pen.document();
}

bool render(cairo_t* cr, const std::string& svg, double x, double y) {
    return art::render_svg(cr, svg, x, y, FRAME, FRAME, "boss art");
}

std::string frame_set_json(const std::string& id) {
    std::string frames;
    for (int i = 0; i < FRAMES; ++i) {
        if (i) frames += ", ";
        frames +=
            "[" + std::to_string(i * FRAME) + ", 0, " + std::to_string(FRAME) + ", " + std::to_string(FRAME) + "]";
    }
    return "{\n  \"version\": 1,\n  \"texture\": \"assets/characters/boss_pack/" + id +
           "_sheet\",\n  \"animations\": {\n    \"walk\": {\"fps\": " + std::to_string(FPS) +
           ", \"loop\": true, \"frames\": [" + frames + "]}\n  }\n}\n";
}

bool write_png(const fs::path& path, const Boss& boss, int frames) {
    return art::write_png(path, FRAME * frames, FRAME, [&](cairo_t* cr) {
        bool ok = true;
        for (int f = 0; f < frames; ++f) ok = render(cr, frame_svg(boss, f), f * FRAME, 0) && ok;
        return ok;
    });
}

int sheet(const std::string& id, const fs::path& out_dir) {
    const Boss* boss = find_boss(id);
    if (!boss) {
        std::fprintf(stderr, "boss art: unknown boss %s\n", id.c_str());
        return 2;
    }
    fs::create_directories(out_dir);
    bool ok = write_png(out_dir / (id + "_sheet.png"), *boss, FRAMES);
    ok = write_png(out_dir / (id + ".png"), *boss, 1) && ok;
    ok = art::write_text(out_dir / (id + "_frames.json"), frame_set_json(id)) && ok;
    return ok ? 0 : 1;
}

int contact(const fs::path& out) {
    const auto& list = boss_art::bosses();
    const double zoom = 0.5;
    const int cell = static_cast<int>(FRAME * zoom);
    const bool ok = art::write_png(
        out, FRAMES * cell, static_cast<int>(list.size()) * cell,
        [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.36, 0.42, 0.3);
            cairo_paint(cr);
            cairo_scale(cr, zoom, zoom);
            bool drawn = true;
            for (std::size_t r = 0; r < list.size(); ++r)
                for (int c = 0; c < FRAMES; ++c)
                    drawn = render(cr, frame_svg(list[r], c), c * FRAME, static_cast<double>(r) * FRAME) && drawn;
            return drawn;
        },
        true);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sheet" && argc == 4) return sheet(argv[2], argv[3]);
    if (mode == "contact" && argc == 3) return contact(argv[2]);
    std::fprintf(stderr, "usage: gloamride_bosses sheet <id> <out dir> | contact <out.png>\n");
    return 2;
}
