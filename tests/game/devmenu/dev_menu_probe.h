// What the developer menu's tests share: the builds that have the menu and a button found by
// its caption anywhere under a node.
#pragma once

#include <string_view>

#include "engine/core/node.h"
#include "engine/io/build_features.h"
#include "engine/ui/button.h"

namespace dev_menu_probe {

inline engine::BuildFeatures debug() {
    engine::BuildFeatures f;
    f.pc = true;
    f.debug_build = true;
    return f;
}

inline engine::BuildFeatures release(bool devmenu) {
    engine::BuildFeatures f;
    f.pc = true;
    f.devmenu = devmenu;
    return f;
}

// The first button captioned text, depth first; null when none.
inline engine::Button* find_button(engine::Node& under, std::string_view text) {
    for (const auto& child : under.children()) {
        if (auto* b = dynamic_cast<engine::Button*>(child.get()); b && b->text() == text) return b;
        if (engine::Button* found = find_button(*child, text)) return found;
    }
    return nullptr;
}

}  // namespace dev_menu_probe
