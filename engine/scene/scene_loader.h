// Builds a node tree from a JSON scene file (the packaged stage scenes and the like).
// Node types are looked up in a registry; the loader skips what it cannot read, says so, and goes on.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/scene/scene_type_registry.h"

namespace engine {

// One point of a road curve: its position and its in/out handles, relative to it.
struct CurvePoint {
    Vec2 position;
    Vec2 in;
    Vec2 out;
};

// What a load ran into: each skipped key or node, as "where: why". A hostile file may give
// a problem per node, so only the first MAX_KEPT are kept word for word; the rest are counted.
struct SceneLoadReport {
    static constexpr std::size_t MAX_KEPT = 100;
    std::vector<std::string> problems;
    std::size_t dropped = 0;  // problems past MAX_KEPT, counted only
    bool ok() const { return problems.empty() && dropped == 0; }
    // Every problem noted, kept or not.
    std::size_t count() const { return problems.size() + dropped; }
    // Notes one skipped key or node.
    void skip(const std::string& where, std::string_view why) {
        if (problems.size() < MAX_KEPT)
            problems.push_back(where + ": " + std::string(why));
        else
            ++dropped;
    }
};

class SceneLoader {
public:
    // The newest file format this loader reads.
    static constexpr int FORMAT_VERSION = 1;
    // Deeper nesting than this is refused: a damaged or hostile file must not exhaust the stack.
    static constexpr int MAX_DEPTH = 32;
    static constexpr std::size_t MAX_NODES = 20000;
    static constexpr std::size_t MAX_CURVE_POINTS = 20000;
    // A node's "props" object and each of its "meta" values nest at most this many levels of
    // arrays and objects; deeper ones are refused before they are copied.
    static constexpr int MAX_VALUE_DEPTH = 32;
    // Groups a node may name; the rest of its list is dropped.
    static constexpr std::size_t MAX_GROUPS = 64;
    // A load logs at most this many of its problems, then one line that sums up the rest.
    static constexpr std::size_t MAX_LOGGED = 5;

    using Factory = SceneTypeRegistry::Factory;

    // A loader with a registry of its own that knows the engine's types.
    SceneLoader();
    // A loader that makes nodes from types (not owned; it must outlive the loader).
    explicit SceneLoader(SceneTypeRegistry& types);
    SceneLoader(SceneLoader&&) noexcept = default;
    SceneLoader& operator=(SceneLoader&&) noexcept = default;

    // Registers or replaces a type in the loader's registry; the game adds its own.
    void register_type(const std::string& type, Factory factory);
    bool has_type(std::string_view type) const;
    const SceneTypeRegistry& types() const { return *types_; }

    // The tree, or nothing when the text is not a scene this loader can read.
    // `source` names the file in the report and the log.
    std::unique_ptr<Node> load_text(std::string_view text, std::string_view source,
                                    SceneLoadReport* report = nullptr) const;
    std::unique_ptr<Node> load_json(const nlohmann::json& doc, std::string_view source,
                                    SceneLoadReport* report = nullptr) const;
    std::unique_ptr<Node> load_file(const std::string& path, SceneLoadReport* report = nullptr) const;
    // Whether load_json would make doc's root, as far as it can be told without making a node:
    // the format, the root's entry and its name (the root type's own maker may still refuse it).
    // What it refuses is noted and logged as load_json notes and logs it.
    bool check_json(const nlohmann::json& doc, std::string_view source, SceneLoadReport* report = nullptr) const;

    // Reads [x, y] of finite numbers.
    static std::optional<Vec2> parse_vec2(const nlohmann::json& v);
    // Reads a curve's points: a list of [x, y] or [x, y, in_x, in_y, out_x, out_y].
    static std::optional<std::vector<CurvePoint>> parse_curve_points(const nlohmann::json& points,
                                                                     SceneLoadReport& report, const std::string& where);

private:
    std::unique_ptr<Node> build(const nlohmann::json& node_json, const std::string& where, int depth,
                                std::size_t& count, SceneLoadReport& report) const;

    std::unique_ptr<SceneTypeRegistry> own_types_;
    SceneTypeRegistry* types_ = nullptr;
};

}  // namespace engine
