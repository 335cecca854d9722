// Builds what the camp map stands on, from the table of stage places: the view "SCROLLER"
// over a row of the ten zone panels (each its painted picture first, its title, and its five
// stage buttons as direct children), and the dock's fold toggle "MenuToggleButton".
#pragma once

namespace engine {
class Node;
}

namespace game {

void build_map_strip(engine::Node& screen);

}  // namespace game
