/*
 * Looks the developer menu up afresh on each call; no tree, no such node or a node of another type
 * all count as closed.
 */
#include "game/kit/screen_contracts.h"

#include "engine/core/scene_tree.h"

namespace game {

DevMenuPanel* dev_menu(const engine::Node& from) {
    if (!from.tree()) return nullptr;
    engine::Node* node = from.tree()->root().find_node(DevMenuPanel::NAME, false);
    return dynamic_cast<DevMenuPanel*>(node);
}

bool dev_menu_open(const engine::Node& from) {
    const DevMenuPanel* menu = dev_menu(from);
    return menu && menu->panel_visible();
}

}  // namespace game
