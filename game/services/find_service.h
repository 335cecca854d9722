// How a node finds a global service: the services live as nodes under the tree's root
// (see services.h), and this looks among the root's children without knowing them all.
#pragma once

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace game {

// The service of type T among the root's children of from's tree; nullptr when from is
// outside a tree or the service is absent.
template <class T>
T* find_service(const engine::Node& from) {
    if (!from.tree()) return nullptr;
    for (const auto& child : from.tree()->root().children())
        if (auto* service = dynamic_cast<T*>(child.get())) return service;
    return nullptr;
}

}  // namespace game
