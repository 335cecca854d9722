// Makes the player abilities' content: the three pictures baked from their SVG into PNG,
// and the Nuclear Bomb's sound. The same build writes the same bytes.
//
//   gloamride_ability_art pictures <out dir>   writes <out dir>/assets/{abilities,effects}/...
//   gloamride_ability_art finale <out.wav>
//   gloamride_ability_art svg <banana|shield|vines> <out.svg>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "finale.h"
#include "pictures.h"
#include "raster.h"

namespace fs = std::filesystem;
using namespace ability_art;

namespace {

// Makes the missing folders, then draws the SVG over the whole w x h picture. A failed drawing and
// a failed write both come back as false, with one message naming the file.
bool bake(const fs::path& png, const std::string& svg, int w, int h) {
    fs::create_directories(png.parent_path());
    const bool ok =
        art::write_png(png, w, h, [&](cairo_t* cr) { return art::render_svg(cr, svg, 0, 0, w, h, "ability art"); });
    if (!ok) std::fprintf(stderr, "ability art: could not write %s\n", png.string().c_str());
    return ok;
}

// An unknown name gives an empty string, which the svg command takes as its error signal; a real
// drawing has at least its svg element.
std::string drawing(const std::string& name) {
    if (name == "banana") return demonic_banana();
    if (name == "shield") return last_stand_shield();
    if (name == "vines") return vine_snare_ground();
    return {};
}

}  // namespace

// Exits with 0 when the work is done, 1 when something could not be drawn, written or found by
// name, and 2 when the command or its number of arguments fits no usage.
int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "pictures" && argc == 3) {
        const fs::path out = argv[2];
        bool ok = bake(out / "assets/abilities/demonic-banana.png", demonic_banana(), BANANA_SIZE, BANANA_SIZE);
        // bake stands to the left of &&, so it runs even after an earlier picture failed, and ok
        // still remembers that failure.
        ok = bake(out / "assets/effects/last-stand-shield.png", last_stand_shield(), SHIELD_SIZE, SHIELD_SIZE) && ok;
        ok = bake(out / "assets/effects/vine_snare_ground.png", vine_snare_ground(), VINE_W, VINE_H) && ok;
        return ok ? 0 : 1;
    }
    if (cmd == "finale" && argc == 3) {
        fs::create_directories(fs::path(argv[2]).parent_path());
        if (write_finale(argv[2])) return 0;
        std::fprintf(stderr, "ability art: could not write %s\n", argv[2]);
        return 1;
    }
    if (cmd == "svg" && argc == 4) {
        const std::string svg = drawing(argv[2]);
        if (svg.empty()) {
            std::fprintf(stderr, "ability art: no drawing named %s\n", argv[2]);
            return 1;
        }
        // No folder is made here, so the one for the output must already exist.
        return art::write_text(argv[3], svg) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: gloamride_ability_art pictures <out dir> | finale <out.wav> | svg <name> <out.svg>\n");
    return 2;
}
