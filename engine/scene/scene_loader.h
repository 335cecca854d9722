// Builds a node tree from a JSON scene file (the packaged stage scenes and the like).
// Node types are looked up in a registry; the loader skips what it cannot read, says so, and goes on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/math.h"

namespace engine {

// One point of a road curve: its position and its in/out handles, relative to it.
struct CurvePoint {
    Vec2 position;
    Vec2 in;
    Vec2 out;
};

// What a load ran into: every skipped key or node, as "where: why".
struct SceneLoadReport {
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

class SceneLoader {
public:
    // The newest file format this loader reads.
    static constexpr int FORMAT_VERSION = 1;
    // Deeper nesting than this is refused: a damaged or hostile file must not exhaust the stack.
    static constexpr int MAX_DEPTH = 32;
    static constexpr std::size_t MAX_NODES = 20000;
    static constexpr std::size_t MAX_CURVE_POINTS = 20000;

    // Makes a node of one type from the node's "props" object; the loader then sets the
    // common fields (name, position, visibility, groups, meta) and adds the children.
    using Factory = std::function<std::unique_ptr<Node>(const nlohmann::json& props, SceneLoadReport& report,
                                                        const std::string& where)>;

    // Knows Node, Node2D, CanvasLayer, Timer, Path2D (a road with its curve) and the
    // interface's Control, Button and Label.
    SceneLoader();

    // Registers or replaces a type; the game adds its own (the stage driver, buttons, ...).
    void register_type(const std::string& type, Factory factory);
    bool has_type(std::string_view type) const;

    // The tree, or nothing when the text is not a scene this loader can read.
    // `source` names the file in the report and the log.
    std::unique_ptr<Node> load_text(std::string_view text, std::string_view source, SceneLoadReport* report = nullptr) const;
    std::unique_ptr<Node> load_json(const nlohmann::json& doc, std::string_view source, SceneLoadReport* report = nullptr) const;
    std::unique_ptr<Node> load_file(const std::string& path, SceneLoadReport* report = nullptr) const;

    // Reads a curve's points: a list of [x, y] or [x, y, in_x, in_y, out_x, out_y].
    static std::optional<std::vector<CurvePoint>> parse_curve_points(const nlohmann::json& points, SceneLoadReport& report,
                                                                     const std::string& where);

private:
    std::unique_ptr<Node> build(const nlohmann::json& node_json, const std::string& where, int depth, std::size_t& count,
                                SceneLoadReport& report) const;

    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
