// The language welcome's names, laid out as the welcome reads them (language_name_sheet.h).
// librsvg lays the text out with Pango, which shapes each script and finds, through
// fontconfig, the installed face that has it: the same Noto faces the game would open.
#include <string>

#include "front_art.h"
#include "game/front/language_name_sheet.h"
#include "svg_text.h"

namespace front_art {

namespace {

std::string xml_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string language_names_svg() {
    namespace sheet = game::language_name_sheet;
    std::string s = svg_open(sheet::WIDTH, sheet::HEIGHT);
    s += "<g font-family=\"Noto Sans\" font-size=\"" + std::to_string(sheet::FONT_PX) +
         "px\" fill=\"#ffffff\" text-anchor=\"middle\">";
    for (std::size_t i = 0; i < game::settings_translations::NAMES.size(); ++i) {
        const double x = sheet::cell_x(i) + sheet::CELL_W / 2.0;
        const double y = sheet::cell_y(i) + sheet::BASELINE;
        s += "<text x=\"" + art::num(x) + "\" y=\"" + art::num(y) + "\">" +
             xml_escaped(game::settings_translations::NAMES[i]) + "</text>";
    }
    s += "</g></svg>";
    return s;
}

}  // namespace front_art
