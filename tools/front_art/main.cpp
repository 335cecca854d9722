// Bakes the front end's pictures into PNGs. The same build writes the same bytes.
//
//   gloamride_front_art all <generated dir>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front_art.h"
#include "game/front/language_name_sheet.h"
#include "raster.h"

namespace fs = std::filesystem;
using front_art::Picture;

namespace {

// A hand-drawn SVG of this folder's buttons/, whole; empty when it cannot be read.
std::string button_svg(const char* name) {
    std::ifstream in(fs::path(FRONT_ART_BUTTONS_DIR) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

std::vector<Picture> pictures() {
    using namespace front_art;
    std::vector<Picture> list;
    list.push_back({"assets/backgrounds/Level1/title.png", 1920, 1080, title_svg(true)});
    Picture plate{"assets/backgrounds/Level1/title-crow-clean-plate.png", CROW_BOX_W, CROW_BOX_H, title_svg(false)};
    plate.crop = true;
    plate.crop_x = CROW_BOX_X;
    plate.crop_y = CROW_BOX_Y;
    list.push_back(plate);
    list.push_back({"assets/backgrounds/Level1/title-crow-flight.png", 1024, 512, crow_sheet_svg()});
    list.push_back({"assets/intro/crypt-wall.png", 1920, 1080, crypt_wall_svg()});
    list.push_back({"assets/intro/forged-pickaxe.png", 300, 450, pickaxe_svg()});
    list.push_back({"assets/backgrounds/achievement_hall.png", 1920, 1080, hall_svg()});
    list.push_back({"assets/backgrounds/hall_of_legends.png", 1920, 1080, legends_svg()});
    list.push_back({"assets/buttons/defender_arrival_shield.png", 1254, 1254, arrival_shield_svg()});
    list.push_back({std::string(game::language_name_sheet::PICTURE) + ".png", game::language_name_sheet::WIDTH,
                    game::language_name_sheet::HEIGHT, language_names_svg()});
    // The buttons at their own size (the nine-slice margins are in its pixels).
    list.push_back({"assets/buttons/plank_button.png", 256, 72, button_svg("plank_button.svg")});
    list.push_back({"assets/buttons/scroll_button.png", 240, 64, button_svg("scroll_button.svg")});
    return list;
}

bool bake(const Picture& p, const fs::path& out) {
    fs::create_directories(out.parent_path());
    // A crop draws the whole source picture shifted, so only the box lands on the surface.
    const double w = p.crop ? 1920 : p.width, h = p.crop ? 1080 : p.height;
    const bool ok = art::write_png(out, p.width, p.height, [&](cairo_t* cr) {
        return art::render_svg(cr, p.svg, -p.crop_x, -p.crop_y, w, h, "front art");
    });
    if (!ok) std::fprintf(stderr, "front art: could not bake %s\n", p.path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "all") {
        std::fprintf(stderr, "usage: gloamride_front_art all <generated dir>\n");
        return 2;
    }
    const fs::path root = argv[2];
    bool ok = true;
    for (const Picture& p : pictures()) ok = bake(p, root / p.path) && ok;
    return ok ? 0 : 1;
}
