// The node types that scene files name, each with the factory that makes it. The engine's
// own types are known from the start; the game adds its own at start-up. One registry is
// owned by whoever opens scenes and handed to the loaders that read them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace engine {

struct SceneLoadReport;

class SceneTypeRegistry {
public:
    // Makes a node of one type from the node's "props" object; the loader then sets the
    // common fields (name, position, visibility, groups, meta) and adds the children.
    // Problems go into the report under `where`; null means the node could not be made.
    using Factory = std::function<std::unique_ptr<Node>(const nlohmann::json& props, SceneLoadReport& report,
                                                        const std::string& where)>;

    // Knows Node, Node2D, CanvasLayer, Timer, Path2D (a road with its curve) and the
    // interface's Control, Button and Label.
    SceneTypeRegistry();

    // Registers or replaces a type.
    void register_type(const std::string& type, Factory factory);
    bool has_type(std::string_view type) const;
    // The factory of a type, or null when the type is unknown.
    const Factory* find(std::string_view type) const;
    // Every known type, in name order.
    std::vector<std::string> type_names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
