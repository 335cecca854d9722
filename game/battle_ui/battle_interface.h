// Puts the whole battle interface into the stage driver's widget kit at start-up: the HUD,
// the briefing and the rest as they land. A widget not installed here keeps the driver's
// plain stand-in.
#pragma once

namespace engine {
class Node;
}

namespace game {

struct BattleWidgetKit;
class Services;

// Fills kit with every built widget.
void install_battle_interface(BattleWidgetKit& kit, Services& services);
// Adds the kit's service under root (once; a second call replaces the kit).
void start_battle_interface(engine::Node& root, Services& services);

}  // namespace game
