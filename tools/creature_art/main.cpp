// Draws the 18 creature kinds' walk cycles from their SVG parts and bakes each into a
// PNG sheet with a frame-set description beside it. The same build writes the same bytes.
//
//   gloamride_creatures sheet <kind> <out dir>
//       <out dir>/<kind>_sheet.png and <out dir>/<kind>.json
//   gloamride_creatures contact <out.png> [<kind>...]   every frame of the kinds, for looking at
//   gloamride_creatures svg <kind> <frame> <out.svg>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "creatures.h"
#include "raster.h"

namespace fs = std::filesystem;
using namespace creature_art;

namespace {

constexpr int FRAMES = 8;
// Eight frames at 10 per second make a walk loop of 0.8 seconds. The frame set writes this as an
// int, so a fraction would be cut off.
constexpr double FPS = 10.0;

// The pointer leads into the static list behind kinds(), so it stays valid until the program ends.
// An unknown id gives nullptr.
const Kind* find_kind(const std::string& id) {
    for (const Kind& k : kinds())
        if (id == k.id) return &k;
    return nullptr;
}

// t runs from 0 to 7/8 and does not reach 1, which would repeat frame 0 and make the loop stutter.
// The cast keeps the division from being done in integers.
std::string frame_svg(const Kind& kind, int frame) {
    SvgPen pen(FRAME, FRAME);
    kind.draw(pen, static_cast<double>(frame) / FRAMES);
    return pen.document();
}

bool render(cairo_t* cr, const std::string& svg, double x, double y) {
    return art::render_svg(cr, svg, x, y, FRAME, FRAME, "creature art");
}

// The id goes into the JSON unescaped; sheet calls this only after find_kind has matched it. The
// texture name must keep the same "_sheet" ending as the PNG written there.
std::string frame_set_json(const std::string& id) {
    std::string frames;
    for (int i = 0; i < FRAMES; ++i) {
        if (i) frames += ", ";
        frames +=
            "[" + std::to_string(i * FRAME) + ", 0, " + std::to_string(FRAME) + ", " + std::to_string(FRAME) + "]";
    }
    return "{\n  \"version\": 1,\n  \"mob_id\": \"" + id + "\",\n  \"texture\": \"assets/characters/mob_pack/" + id +
           "_sheet\",\n  \"animations\": {\n    \"walk\": {\"fps\": " + std::to_string(static_cast<int>(FPS)) +
           ", \"loop\": true, \"frames\": [" + frames + "]}\n  }\n}\n";
}

// Returns 2 for an unknown kind, 1 when drawing or writing fails and 0 on success.
int sheet(const std::string& id, const fs::path& out_dir) {
    const Kind* kind = find_kind(id);
    if (!kind) {
        std::fprintf(stderr, "creature art: unknown kind %s\n", id.c_str());
        return 2;
    }
    fs::create_directories(out_dir);
    bool ok = art::write_png(out_dir / (id + "_sheet.png"), FRAME * FRAMES, FRAME, [&](cairo_t* cr) {
        bool drawn = true;
        // render stands before the &&, so the remaining frames are still drawn after one fails,
        // and the failure is kept.
        for (int f = 0; f < FRAMES; ++f) drawn = render(cr, frame_svg(*kind, f), f * FRAME, 0) && drawn;
        return drawn;
    });
    // The description is written even if the PNG failed, for the same reason of order.
    ok = art::write_text(out_dir / (id + ".json"), frame_set_json(id)) && ok;
    return ok ? 0 : 1;
}

int contact(const fs::path& out, std::vector<const Kind*> list, double zoom) {
    // An empty list means every kind, one row each in the order of kinds().
    if (list.empty())
        for (const Kind& k : kinds()) list.push_back(&k);
    const int cols = FRAMES, rows = static_cast<int>(list.size());
    // The cell is cut to whole pixels while the drawing is scaled by the exact zoom, so the two
    // agree when FRAME * zoom is whole.
    const int cell = static_cast<int>(FRAME * zoom);
    const bool ok = art::write_png(
        out, cols * cell, rows * cell,
        [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.36, 0.42, 0.3);
            cairo_paint(cr);
            cairo_scale(cr, zoom, zoom);
            bool drawn = true;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    drawn = render(cr, frame_svg(*list[r], c), c * FRAME, r * FRAME) && drawn;
            return drawn;
        },
        true);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sheet" && argc == 4) return sheet(argv[2], argv[3]);
    if (mode == "contact" && argc >= 3) {
        std::vector<const Kind*> list;
        // Unknown names are skipped. If none is left, contact shows all kinds at half size.
        for (int i = 3; i < argc; ++i)
            if (const Kind* k = find_kind(argv[i])) list.push_back(k);
        return contact(argv[2], list, list.empty() ? 0.5 : 1.0);
    }
    if (mode == "svg" && argc == 5) {
        const Kind* kind = find_kind(argv[2]);
        if (!kind) return 2;
        return art::write_text(argv[4], frame_svg(*kind, std::atoi(argv[3]))) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: gloamride_creatures sheet <kind> <out dir> | contact <out.png> | svg <kind> "
                 "<frame> <out.svg>\n");
    return 2;
}
