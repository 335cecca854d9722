// The camp's pictures as SVG documents: the ten zone panels, the dock's emblems, the
// settings gear, the campfire medallion, the iron-shield arrow and the dock toggle's icons.
#pragma once

#include <string>

namespace camp_art {

// Zone 1 to 10 of the campaign map.
std::string zone_svg(int zone);
// The dock's emblem 0 (shop) to 6 (rankings).
std::string emblem_svg(int emblem);
std::string gear_svg();
std::string campfire_svg();
std::string arrow_svg();
// The toggle's icon: show (bring the dock back) or hide (fold it away).
std::string toggle_svg(bool show);

}  // namespace camp_art
