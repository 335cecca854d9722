// Paints the camp's pictures from SVG and bakes them into PNG files: the ten zone panels of
// the campaign map, the dock's seven emblems, the settings gear, the campfire medallion, the
// iron-shield arrow and the dock toggle's two icons. The same build writes the same bytes.
//
//   gloamride_camp all <out dir>          writes <out dir>/assets/camp/*.png
//   gloamride_camp svg <name> <out.svg>   one picture's SVG (zone_3, medallion_shop, ...)
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "camp_pictures.h"
#include "game/camp/camp_art.h"
#include "game/camp/camp_map_layout.h"
#include "raster.h"

namespace fs = std::filesystem;

namespace {

struct Job {
    std::string name;
    int width = 0;
    int height = 0;
    std::string svg;
};

std::vector<Job> jobs() {
    namespace pics = game::camp_art;
    namespace layout = game::camp_layout;
    std::vector<Job> out;
    const auto stem = [](std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); };
    for (int z = 1; z <= layout::ZONES; ++z)
        out.push_back({"zone_" + std::to_string(z), static_cast<int>(layout::PANEL_WIDTH),
                       static_cast<int>(layout::PANEL_HEIGHT), camp_art::zone_svg(z)});
    for (int e = 0; e < static_cast<int>(pics::EMBLEMS.size()); ++e) {
        const auto& pic = pics::EMBLEMS[static_cast<std::size_t>(e)];
        out.push_back({stem(pic.path), pic.width, pic.height, camp_art::emblem_svg(e)});
    }
    const auto add = [&](const pics::Picture& pic, std::string svg) {
        out.push_back({stem(pic.path), pic.width, pic.height, std::move(svg)});
    };
    add(pics::SETTINGS_GEAR, camp_art::gear_svg());
    add(pics::CAMPFIRE, camp_art::campfire_svg());
    add(pics::ZONE_ARROW, camp_art::arrow_svg());
    add(pics::TOGGLE_SHOW, camp_art::toggle_svg(true));
    add(pics::TOGGLE_HIDE, camp_art::toggle_svg(false));
    return out;
}

bool bake(const Job& job, const fs::path& png) {
    const bool ok = art::write_png(png, job.width, job.height, [&](cairo_t* cr) {
        return art::render_svg(cr, job.svg, 0, 0, job.width, job.height, "camp art");
    });
    if (!ok) std::fprintf(stderr, "camp art: cannot write %s\n", png.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "all" && argc == 3) {
        const fs::path dir = fs::path(argv[2]) / "assets" / "camp";
        std::error_code ec;
        fs::create_directories(dir, ec);
        bool ok = true;
        for (const Job& job : jobs()) ok = bake(job, dir / (job.name + ".png")) && ok;
        return ok ? 0 : 1;
    }
    if (mode == "svg" && argc == 4) {
        for (const Job& job : jobs())
            if (job.name == argv[2]) return art::write_text(argv[3], job.svg) ? 0 : 1;
        std::fprintf(stderr, "camp art: no picture named %s\n", argv[2]);
        return 2;
    }
    std::fprintf(stderr, "usage: gloamride_camp all <out dir> | svg <name> <out.svg>\n");
    return 2;
}
