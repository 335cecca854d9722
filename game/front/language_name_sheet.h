// The language welcome's fifty names, each in its own script, baked at build time by the
// front art tool into one picture: white on clear, a cell a name, centred, in the welcome's
// order, row by row. The welcome draws its buttons' names from it, so a first start opens
// none of the dozen script fonts the names need before its first frame.
#pragma once

#include "game/services/settings_translations.h"

namespace game::language_name_sheet {

inline constexpr const char* PICTURE = "assets/ui/language_names";
inline constexpr int COLUMNS = 2;
inline constexpr int CELL_W = 448;
inline constexpr int CELL_H = 56;
// The names' size in design pixels (the welcome's buttons' font size) and their baseline in a cell.
inline constexpr int FONT_PX = 26;
inline constexpr int BASELINE = 37;
inline constexpr int ROWS = static_cast<int>((settings_translations::LANGUAGE_COUNT + COLUMNS - 1) / COLUMNS);
inline constexpr int WIDTH = COLUMNS * CELL_W;
inline constexpr int HEIGHT = ROWS * CELL_H;

// The top-left corner of name i's cell.
constexpr int cell_x(std::size_t i) { return static_cast<int>(i % COLUMNS) * CELL_W; }
constexpr int cell_y(std::size_t i) { return static_cast<int>(i / COLUMNS) * CELL_H; }

}  // namespace game::language_name_sheet
