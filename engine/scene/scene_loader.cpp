#include "engine/scene/scene_loader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <spdlog/spdlog.h>
#include <sstream>
#include <type_traits>

#include "engine/core/canvas_item.h"
#include "engine/core/timer.h"
#include "engine/geom/path_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/io/json_store.h"

namespace engine {

using nlohmann::json;

namespace {

void skip(SceneLoadReport& report, const std::string& where, std::string_view why) {
    report.problems.push_back(where + ": " + std::string(why));
}

bool finite_number(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

std::optional<Vec2> read_vec2(const json& v) {
    if (!v.is_array() || v.size() != 2 || !finite_number(v[0]) || !finite_number(v[1])) return std::nullopt;
    return Vec2{v[0].get<double>(), v[1].get<double>()};
}

// Names become parts of node paths: keep them plain.
bool valid_name(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (c == '/' || c == ':' || c == '.' || c == '@' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::unique_ptr<Node> make_timer(const json& props, SceneLoadReport& report, const std::string& where) {
    auto timer = std::make_unique<Timer>();
    double wait = timer->wait_time_sec();
    if (props.contains("wait_time") && !take_double(props, "wait_time", wait, 0.001, 1.0e6))
        skip(report, where + ".wait_time", "not a number of seconds from 0.001 to 1e6");
    timer->set_wait_time(wait);
    bool flag = false;
    if (take_bool(props, "one_shot", flag)) timer->set_one_shot(flag);
    else if (props.contains("one_shot")) skip(report, where + ".one_shot", "not a bool");
    flag = false;
    if (take_bool(props, "autostart", flag)) timer->set_autostart(flag);
    else if (props.contains("autostart")) skip(report, where + ".autostart", "not a bool");
    return timer;
}

std::unique_ptr<Node> make_layer(const json& props, SceneLoadReport& report, const std::string& where) {
    int layer = 1;
    if (props.contains("layer") && !take_int(props, "layer", layer, -128, 128))
        skip(report, where + ".layer", "not a whole number from -128 to 128");
    return std::make_unique<CanvasLayer>(layer);
}

// A road: its curve when the scene gives one, else a road without a curve.
std::unique_ptr<Node> make_path(const json& props, SceneLoadReport& report, const std::string& where) {
    auto path = std::make_unique<Path2D>();
    if (!props.contains("curve")) return path;
    const json& curve = props["curve"];
    if (!curve.is_object() || !curve.contains("points")) {
        skip(report, where + ".curve", "not an object with points");
        return path;
    }
    auto pts = SceneLoader::parse_curve_points(curve["points"], report, where + ".curve.points");
    if (!pts) return path;
    Curve2D& c = path->ensure_curve();
    if (curve.contains("bake_interval")) {
        double interval = c.bake_interval_px();
        if (take_double(curve, "bake_interval", interval, 0.01, 1000.0)) c.set_bake_interval_px(interval);
        else skip(report, where + ".curve.bake_interval", "not a number of px from 0.01 to 1000");
    }
    for (const auto& p : *pts) c.add_point(p.position, p.in, p.out);
    return path;
}

// Interface placeholders: a control, a button and a label with their text and size.
template <class T>
std::unique_ptr<Node> make_control(const json& props, SceneLoadReport& report, const std::string& where) {
    auto c = std::make_unique<T>();
    if constexpr (!std::is_same_v<T, Control>) {
        std::string text;
        if (take_string(props, "text", text)) c->set_text(text);
        else if (props.contains("text")) skip(report, where + ".text", "not a text");
    }
    if (props.contains("size")) {
        if (auto sz = read_vec2(props["size"]); sz && sz->x >= 0.0 && sz->y >= 0.0) c->set_size(*sz);
        else skip(report, where + ".size", "not [width, height]");
    }
    return c;
}

}  // namespace

SceneLoader::SceneLoader() {
    register_type("Node", [](const json&, SceneLoadReport&, const std::string&) { return std::make_unique<Node>(); });
    register_type("Node2D", [](const json&, SceneLoadReport&, const std::string&) { return std::make_unique<Node2D>(); });
    register_type("CanvasLayer", make_layer);
    register_type("Timer", make_timer);
    register_type("Path2D", make_path);
    register_type("Control", make_control<Control>);
    register_type("Button", make_control<Button>);
    register_type("Label", make_control<Label>);
}

void SceneLoader::register_type(const std::string& type, Factory factory) { factories_[type] = std::move(factory); }

bool SceneLoader::has_type(std::string_view type) const { return factories_.find(type) != factories_.end(); }

std::optional<std::vector<CurvePoint>> SceneLoader::parse_curve_points(const json& points, SceneLoadReport& report,
                                                                       const std::string& where) {
    if (!points.is_array()) {
        skip(report, where, "not a list of points");
        return std::nullopt;
    }
    if (points.size() > MAX_CURVE_POINTS) {
        skip(report, where, "more points than a road may have");
        return std::nullopt;
    }
    std::vector<CurvePoint> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        bool good = p.is_array() && (p.size() == 2 || p.size() == 6);
        for (std::size_t k = 0; good && k < p.size(); ++k) good = finite_number(p[k]);
        if (!good) {
            skip(report, where + "[" + std::to_string(i) + "]", "not [x, y] or [x, y, in_x, in_y, out_x, out_y]");
            return std::nullopt;
        }
        CurvePoint cp{{p[0].get<double>(), p[1].get<double>()}, {}, {}};
        if (p.size() == 6) {
            cp.in = {p[2].get<double>(), p[3].get<double>()};
            cp.out = {p[4].get<double>(), p[5].get<double>()};
        }
        out.push_back(cp);
    }
    return out;
}

std::unique_ptr<Node> SceneLoader::build(const json& node_json, const std::string& where, int depth, std::size_t& count,
                                         SceneLoadReport& report) const {
    if (!node_json.is_object()) {
        skip(report, where, "not an object");
        return nullptr;
    }
    if (depth > MAX_DEPTH) {
        skip(report, where, "nested too deeply");
        return nullptr;
    }
    if (++count > MAX_NODES) {
        skip(report, where, "too many nodes");
        return nullptr;
    }
    std::string name;
    if (!take_string(node_json, "name", name) || !valid_name(name)) {
        skip(report, where, "node without a usable name");
        return nullptr;
    }
    const std::string here = where + "/" + name;
    std::string type = "Node";
    if (node_json.contains("type") && !take_string(node_json, "type", type)) skip(report, here + ".type", "not a text");

    static const json no_props = json::object();
    const json* props = &no_props;
    if (node_json.contains("props")) {
        if (node_json["props"].is_object()) props = &node_json["props"];
        else skip(report, here + ".props", "not an object");
    }

    std::unique_ptr<Node> node;
    if (auto it = factories_.find(type); it != factories_.end()) {
        node = it->second(*props, report, here);
    } else {
        // Kept as a plain 2D node with its type and properties, so a later reader still finds them.
        skip(report, here, "unknown node type '" + type + "'");
        node = std::make_unique<Node2D>();
        node->set_meta("scene_type", type);
        node->set_meta("scene_props", *props);
    }
    if (!node) {
        skip(report, here, "its type '" + type + "' could not be made");
        return nullptr;
    }
    node->set_name(name);

    if (auto* n2 = dynamic_cast<Node2D*>(node.get())) {
        if (node_json.contains("position")) {
            if (auto p = read_vec2(node_json["position"])) n2->set_position(*p);
            else skip(report, here + ".position", "not [x, y]");
        }
        double rot = 0.0;
        if (node_json.contains("rotation")) {
            if (take_double(node_json, "rotation", rot, -1000.0, 1000.0)) n2->set_rotation(rot);
            else skip(report, here + ".rotation", "not a number");
        }
        if (node_json.contains("scale")) {
            if (auto s = read_vec2(node_json["scale"])) n2->set_scale(*s);
            else skip(report, here + ".scale", "not [x, y]");
        }
    }
    if (auto* ctl = dynamic_cast<Control*>(node.get()); ctl && node_json.contains("position")) {
        if (auto p = read_vec2(node_json["position"])) ctl->set_position(*p);
        else skip(report, here + ".position", "not [x, y]");
    }
    if (auto* item = dynamic_cast<CanvasItem*>(node.get())) {
        bool vis = true;
        if (take_bool(node_json, "visible", vis)) item->set_visible(vis);
        else if (node_json.contains("visible")) skip(report, here + ".visible", "not a bool");
        int z = 0;
        if (take_int(node_json, "z_index", z, -4096, 4096)) item->set_z_index(z);
        else if (node_json.contains("z_index")) skip(report, here + ".z_index", "not a whole number from -4096 to 4096");
    }
    if (node_json.contains("groups")) {
        if (node_json["groups"].is_array()) {
            for (const auto& g : node_json["groups"]) {
                if (g.is_string() && !g.get<std::string>().empty()) node->add_to_group(g.get<std::string>());
                else skip(report, here + ".groups", "a group that is not a text");
            }
        } else {
            skip(report, here + ".groups", "not a list");
        }
    }
    if (node_json.contains("meta")) {
        if (node_json["meta"].is_object()) {
            for (const auto& [k, v] : node_json["meta"].items()) node->set_meta(k, v);
        } else {
            skip(report, here + ".meta", "not an object");
        }
    }
    if (node_json.contains("children")) {
        const json& kids = node_json["children"];
        if (!kids.is_array()) {
            skip(report, here + ".children", "not a list");
        } else {
            for (std::size_t i = 0; i < kids.size(); ++i) {
                auto child = build(kids[i], here, depth + 1, count, report);
                if (!child) continue;
                if (node->get_node(child->name())) {
                    skip(report, here + "/" + child->name(), "a second child of the same name");
                    continue;
                }
                node->add_child_node(std::move(child));
            }
        }
    }
    return node;
}

std::unique_ptr<Node> SceneLoader::load_json(const json& doc, std::string_view source, SceneLoadReport* report) const {
    SceneLoadReport local;
    SceneLoadReport& rep = report ? *report : local;
    const std::size_t before = rep.problems.size();
    std::unique_ptr<Node> root;
    int version = 0;
    if (!doc.is_object()) {
        skip(rep, std::string(source), "not a scene object");
    } else if (!take_int(doc, "version", version, 1, std::numeric_limits<int>::max())) {
        skip(rep, std::string(source), "no version field");
    } else if (version > FORMAT_VERSION) {
        skip(rep, std::string(source), "made for a newer game (format " + std::to_string(version) + ")");
    } else if (!doc.contains("root")) {
        skip(rep, std::string(source), "no root node");
    } else {
        std::size_t count = 0;
        root = build(doc["root"], std::string(source) + ":", 0, count, rep);
    }
    for (std::size_t i = before; i < rep.problems.size(); ++i)
        spdlog::warn("SceneLoader: skipped {}", rep.problems[i]);
    return root;
}

std::unique_ptr<Node> SceneLoader::load_text(std::string_view text, std::string_view source, SceneLoadReport* report) const {
    auto doc = parse_json(text);
    if (!doc) {
        SceneLoadReport local;
        SceneLoadReport& rep = report ? *report : local;
        skip(rep, std::string(source), "not valid JSON");
        spdlog::warn("SceneLoader: skipped {}: not valid JSON", source);
        return nullptr;
    }
    return load_json(*doc, source, report);
}

std::unique_ptr<Node> SceneLoader::load_file(const std::string& path, SceneLoadReport* report) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SceneLoadReport local;
        SceneLoadReport& rep = report ? *report : local;
        skip(rep, path, "cannot be read");
        spdlog::warn("SceneLoader: skipped {}: cannot be read", path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return load_text(text.str(), path, report);
}

}  // namespace engine
