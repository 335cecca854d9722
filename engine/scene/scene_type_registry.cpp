/*
 * Turns the "props" JSON of a scene node into a live node by way of a table from type name to
 * factory. The constructor fills the table, register_type() adds to it or overrides it, and find()
 * hands out the factory to call. The factories that read props start from a default node and
 * change just the fields they find. A bad field is reported under its path and skipped, so one
 * wrong value costs that field and not the node.
 */
#include "engine/scene/scene_type_registry.h"

#include <type_traits>

#include "engine/core/canvas_item.h"
#include "engine/core/timer.h"
#include "engine/geom/path_2d.h"
#include "engine/io/json_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace engine {

using nlohmann::json;

namespace {

std::unique_ptr<Node> make_timer(const json& props, SceneLoadReport& report, const std::string& where) {
    auto timer = std::make_unique<Timer>();
    // Seeded from the timer itself, so an absent "wait_time" writes the timer's own value back
    // below.
    double wait = timer->wait_time_sec();
    if (props.contains("wait_time") && !take_double(props, "wait_time", wait, 0.001, 1.0e6))
        report.skip(where + ".wait_time", "not a number of seconds from 0.001 to 1e6");
    timer->set_wait_time(wait);
    bool flag = false;
    // Reading first and testing for the key second tells a wrong type, which is reported, from a
    // missing key, which is silent.
    if (take_bool(props, "one_shot", flag))
        timer->set_one_shot(flag);
    else if (props.contains("one_shot"))
        report.skip(where + ".one_shot", "not a bool");
    flag = false;
    if (take_bool(props, "autostart", flag))
        timer->set_autostart(flag);
    else if (props.contains("autostart"))
        report.skip(where + ".autostart", "not a bool");
    return timer;
}

std::unique_ptr<Node> make_layer(const json& props, SceneLoadReport& report, const std::string& where) {
    int layer = 1;
    if (props.contains("layer") && !take_int(props, "layer", layer, -128, 128))
        report.skip(where + ".layer", "not a whole number from -128 to 128");
    return std::make_unique<CanvasLayer>(layer);
}

// A road: its curve when the scene gives one, else a road without a curve.
std::unique_ptr<Node> make_path(const json& props, SceneLoadReport& report, const std::string& where) {
    auto path = std::make_unique<Path2D>();
    // The const operator[] of nlohmann::json must not be used on a missing key, so contains() has
    // to come first here and for "points".
    if (!props.contains("curve")) return path;
    const json& curve = props["curve"];
    if (!curve.is_object() || !curve.contains("points")) {
        report.skip(where + ".curve", "not an object with points");
        return path;
    }
    auto pts = SceneLoader::parse_curve_points(curve["points"], report, where + ".curve.points");
    // Returning before ensure_curve() leaves the road without a curve when its point list is
    // rejected.
    if (!pts) return path;
    Curve2D& c = path->ensure_curve();
    if (curve.contains("bake_interval")) {
        double interval = c.bake_interval_px();
        if (take_double(curve, "bake_interval", interval, 0.01, 1000.0))
            c.set_bake_interval_px(interval);
        else
            report.skip(where + ".curve.bake_interval", "not a number of px from 0.01 to 1000");
    }
    for (const auto& p : *pts) c.add_point(p.position, p.in, p.out);
    return path;
}

// Interface placeholders: a control, a button and a label with their text and size.
template <class T>
std::unique_ptr<Node> make_control(const json& props, SceneLoadReport& report, const std::string& where) {
    auto c = std::make_unique<T>();
    // The branch is discarded at compile time for a plain Control, so T needs no set_text there,
    // and a "text" prop on one passes without a report.
    if constexpr (!std::is_same_v<T, Control>) {
        std::string text;
        if (take_string(props, "text", text))
            c->set_text(text);
        else if (props.contains("text"))
            report.skip(where + ".text", "not a text");
    }
    if (props.contains("size")) {
        // The optional is tested before it is read. Zero is accepted: [0, 40] is applied, [-1, 40]
        // is skipped.
        if (auto sz = SceneLoader::parse_vec2(props["size"]); sz && sz->x >= 0.0 && sz->y >= 0.0)
            c->set_size(*sz);
        else
            report.skip(where + ".size", "not [width, height]");
    }
    return c;
}

}  // namespace

SceneTypeRegistry::SceneTypeRegistry() {
    // Node and Node2D take nothing from props, so their factories ignore it.
    register_type("Node", [](const json&, SceneLoadReport&, const std::string&) { return std::make_unique<Node>(); });
    register_type("Node2D",
                  [](const json&, SceneLoadReport&, const std::string&) { return std::make_unique<Node2D>(); });
    register_type("CanvasLayer", make_layer);
    register_type("Timer", make_timer);
    register_type("Path2D", make_path);
    register_type("Control", make_control<Control>);
    register_type("Button", make_control<Button>);
    register_type("Label", make_control<Label>);
}

// A std::map keeps its entries in place, so pointers from find() survive later registrations;
// registering the same name again changes the function behind them.
void SceneTypeRegistry::register_type(const std::string& type, Factory factory) {
    factories_[type] = std::move(factory);
}

// The map's std::less<> lets a string_view be looked up without building a string.
bool SceneTypeRegistry::has_type(std::string_view type) const { return factories_.find(type) != factories_.end(); }

const SceneTypeRegistry::Factory* SceneTypeRegistry::find(std::string_view type) const {
    const auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneTypeRegistry::type_names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace engine
