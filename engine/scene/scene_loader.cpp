/*
 * Turns JSON into a node tree, passing a file through text, parsed document and format check to a
 * recursive builder. The steps share one report, the caller's or a local one, and each entry point
 * can also be called directly. A fault in a key costs that key, one in a child costs its subtree,
 * and one in the root or the document yields no tree. Problems are logged once per load, after
 * building ends, by comparing the report with its state at the start.
 */
#include "engine/scene/scene_loader.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_set>

#include "engine/core/canvas_item.h"
#include "engine/io/json_store.h"
#include "engine/ui/control.h"

namespace engine {

using nlohmann::json;

namespace {

void skip(SceneLoadReport& report, const std::string& where, std::string_view why) { report.skip(where, why); }

// The type test comes first because get<double>() throws on a string, array or object.
bool finite_number(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Names become parts of node paths: keep them plain.
bool valid_name(const std::string& name) {
    // The length is in bytes, so a name in a non-Latin script reaches 128 with fewer letters. The
    // cast to unsigned char matters where char is signed: UTF-8 bytes from 0x80 up would be
    // negative there and count as control characters.
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (c == '/' || c == ':' || c == '.' || c == '@' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// The node's name, or a note of why it has none usable.
bool take_name(const json& node_json, const std::string& where, SceneLoadReport& report, std::string& name) {
    if (take_string(node_json, "name", name) && valid_name(name)) return true;
    skip(report, where, "node without a usable name");
    return false;
}

// Whether doc is a scene of a format this loader reads, with a root entry; what is wrong is noted.
bool usable_document(const json& doc, std::string_view source, SceneLoadReport& report) {
    // Only the first failing test is noted. With FORMAT_VERSION at 1, a version of 0 counts as
    // having no version field, and 2 as made for a newer game.
    int version = 0;
    if (!doc.is_object()) {
        skip(report, std::string(source), "not a scene object");
    } else if (!take_int(doc, "version", version, 1, std::numeric_limits<int>::max())) {
        skip(report, std::string(source), "no version field");
    } else if (version > SceneLoader::FORMAT_VERSION) {
        skip(report, std::string(source), "made for a newer game (format " + std::to_string(version) + ")");
    } else if (!doc.contains("root")) {
        skip(report, std::string(source), "no root node");
    } else {
        return true;
    }
    return false;
}

// Logs a few of the problems a read noted since `before` word for word, then one line for however
// many there were.
void log_problems(const SceneLoadReport& report, std::size_t kept_before, std::size_t before, std::string_view source) {
    const std::size_t found = report.count() - before;
    // The third bound keeps the loop inside the kept list, which stops growing at MAX_KEPT. If 98
    // problems were kept before and this load found 10, only 2 more were kept: 2 are logged, and
    // the summary says 10 in all, 8 more.
    const std::size_t logged = std::min({found, SceneLoader::MAX_LOGGED, report.problems.size() - kept_before});
    for (std::size_t i = 0; i < logged; ++i) spdlog::warn("SceneLoader: skipped {}", report.problems[kept_before + i]);
    if (found > logged)
        spdlog::warn("SceneLoader: {}: skipped {} entries in all, {} more than shown above", source, found,
                     found - logged);
}

// Whether a value nests more than `limit` levels of arrays and objects. Walks with a stack of
// its own and stops at the limit, so a value of any depth is measured safely and quickly.
bool deeper_than(const json& value, int limit) {
    std::vector<std::pair<const json*, int>> todo{{&value, 0}};
    while (!todo.empty()) {
        const auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        // Depth counts the containers around v, so v itself is level depth + 1. With a limit of 1,
        // [1] passes, while [[1]] fails when the inner array is popped at depth 1.
        if (depth + 1 > limit) return true;
        for (const json& inner : *v)
            if (inner.is_structured()) todo.emplace_back(&inner, depth + 1);
    }
    return false;
}

}  // namespace

// types_ is set from own_types_, which relies on own_types_ being declared first in the class. The
// registry lives on the heap, so types_ still points at it after the loader is moved.
SceneLoader::SceneLoader() : own_types_(std::make_unique<SceneTypeRegistry>()), types_(own_types_.get()) {}

SceneLoader::SceneLoader(SceneTypeRegistry& types) : types_(&types) {}

// With a registry passed in by the caller, this changes that shared registry, and so what other
// loaders using it can make.
void SceneLoader::register_type(const std::string& type, Factory factory) {
    types_->register_type(type, std::move(factory));
}

bool SceneLoader::has_type(std::string_view type) const { return types_->has_type(type); }

std::optional<Vec2> SceneLoader::parse_vec2(const json& v) {
    if (!v.is_array() || v.size() != 2 || !finite_number(v[0]) || !finite_number(v[1])) return std::nullopt;
    return Vec2{v[0].get<double>(), v[1].get<double>()};
}

// All or nothing, unlike build(): one bad point refuses the whole list, since leaving it out would
// change the curve's shape.
std::optional<std::vector<CurvePoint>> SceneLoader::parse_curve_points(const json& points, SceneLoadReport& report,
                                                                       const std::string& where) {
    if (!points.is_array()) {
        skip(report, where, "not a list of points");
        return std::nullopt;
    }
    // Checked before reserve(), so an oversized list costs no allocation.
    if (points.size() > MAX_CURVE_POINTS) {
        skip(report, where, "more points than a road may have");
        return std::nullopt;
    }
    std::vector<CurvePoint> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        bool good = p.is_array() && (p.size() == 2 || p.size() == 6);
        // Starting from good means a point of the wrong kind or length is never indexed.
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

// Makes one node and, through recursion, its subtree. A null result means the entry was refused
// and the reason noted; the caller then goes on with the next sibling.
std::unique_ptr<Node> SceneLoader::build(const json& node_json, const std::string& where, int depth, std::size_t& count,
                                         SceneLoadReport& report) const {
    if (!node_json.is_object()) {
        skip(report, where, "not an object");
        return nullptr;
    }
    // The root is depth 0, so 33 levels can be built and an entry at depth 33 is refused. This
    // runs before anything of the entry is read, which bounds the recursion.
    if (depth > MAX_DEPTH) {
        skip(report, where, "nested too deeply");
        return nullptr;
    }
    // count is shared by the whole tree, not kept per branch. It rises before the name is checked,
    // so nameless entries and ones dropped later use up the limit too.
    if (++count > MAX_NODES) {
        skip(report, where, "too many nodes");
        return nullptr;
    }
    std::string name;
    if (!take_name(node_json, where, report, name)) return nullptr;
    // Paths grow by one name a level: a source "a.json" with root "Stage" and child "Door" gives
    // "a.json:/Stage/Door" in the report.
    const std::string here = where + "/" + name;
    std::string type = "Node";
    if (node_json.contains("type") && !take_string(node_json, "type", type)) skip(report, here + ".type", "not a text");

    // Factories get an object even when props is missing or refused, so they need not test for it.
    // It is static so that the reference handed out stays valid after build() returns.
    static const json no_props = json::object();
    const json* props = &no_props;
    if (node_json.contains("props")) {
        if (!node_json["props"].is_object())
            skip(report, here + ".props", "not an object");
        else if (deeper_than(node_json["props"], MAX_VALUE_DEPTH))
            skip(report, here + ".props", "nested deeper than " + std::to_string(MAX_VALUE_DEPTH) + " levels");
        else
            props = &node_json["props"];
    }

    std::unique_ptr<Node> node;
    if (const Factory* make = types_->find(type)) {
        node = (*make)(*props, report, here);
    } else {
        // Kept as a plain 2D node with its type and properties, so a later reader still finds them.
        skip(report, here, "unknown node type '" + type + "'");
        node = std::make_unique<Node2D>();
        node->set_meta("scene_type", type);
        node->set_meta("scene_props", *props);
    }
    // A factory may refuse by returning null. The children are not visited then, so the whole
    // subtree goes.
    if (!node) {
        skip(report, here, "its type '" + type + "' could not be made");
        return nullptr;
    }
    // Set after the factory has run, so the name from the file wins over one the factory gave.
    node->set_name(name);

    // The shared keys are applied over what the factory set. An absent or malformed key leaves the
    // factory's value in place.
    if (auto* n2 = dynamic_cast<Node2D*>(node.get())) {
        if (node_json.contains("position")) {
            if (auto p = parse_vec2(node_json["position"]))
                n2->set_position(*p);
            else
                skip(report, here + ".position", "not [x, y]");
        }
        double rot = 0.0;
        if (node_json.contains("rotation")) {
            // A value outside -1000 to 1000 is refused just like one of the wrong type.
            if (take_double(node_json, "rotation", rot, -1000.0, 1000.0))
                n2->set_rotation(rot);
            else
                skip(report, here + ".rotation", "not a number");
        }
        if (node_json.contains("scale")) {
            if (auto s = parse_vec2(node_json["scale"]))
                n2->set_scale(*s);
            else
                skip(report, here + ".scale", "not [x, y]");
        }
    }
    // Of the transform keys, only position is read for a Control.
    if (auto* ctl = dynamic_cast<Control*>(node.get()); ctl && node_json.contains("position")) {
        if (auto p = parse_vec2(node_json["position"]))
            ctl->set_position(*p);
        else
            skip(report, here + ".position", "not [x, y]");
    }
    if (auto* item = dynamic_cast<CanvasItem*>(node.get())) {
        bool vis = true;
        // Taken first and looked up only on failure, which tells a malformed key, noted, from an
        // absent one, passed over in silence.
        if (take_bool(node_json, "visible", vis))
            item->set_visible(vis);
        else if (node_json.contains("visible"))
            skip(report, here + ".visible", "not a bool");
        int z = 0;
        if (take_int(node_json, "z_index", z, -4096, 4096))
            item->set_z_index(z);
        else if (node_json.contains("z_index"))
            skip(report, here + ".z_index", "not a whole number from -4096 to 4096");
    }
    if (node_json.contains("groups")) {
        const json& groups = node_json["groups"];
        if (groups.is_array()) {
            // A list of 70 has its first 64 entries read and gets one note for the other 6, not
            // six notes. Unusable entries among the first 64 still use up their places.
            const std::size_t read = std::min(groups.size(), MAX_GROUPS);
            for (std::size_t i = 0; i < read; ++i) {
                if (groups[i].is_string() && !groups[i].get_ref<const std::string&>().empty())
                    node->add_to_group(groups[i].get<std::string>());
                else
                    skip(report, here + ".groups", "a group that is not a text");
            }
            if (groups.size() > read)
                skip(report, here + ".groups",
                     std::to_string(groups.size() - read) + " groups past the " + std::to_string(MAX_GROUPS) +
                         " a node may have, dropped");
        } else {
            skip(report, here + ".groups", "not a list");
        }
    }
    if (node_json.contains("meta")) {
        if (node_json["meta"].is_object()) {
            for (const auto& [k, v] : node_json["meta"].items()) {
                // Each value is measured on its own, so one that nests too deeply is left out
                // while its neighbours are kept. props, in contrast, is refused as a whole.
                if (deeper_than(v, MAX_VALUE_DEPTH))
                    skip(report, here + ".meta." + k,
                         "nested deeper than " + std::to_string(MAX_VALUE_DEPTH) + " levels");
                else
                    node->set_meta(k, v);
            }
        } else {
            skip(report, here + ".meta", "not an object");
        }
    }
    if (node_json.contains("children")) {
        const json& kids = node_json["children"];
        if (!kids.is_array()) {
            skip(report, here + ".children", "not a list");
        } else {
            // The names taken so far: asking the node for each would scan its children.
            std::unordered_set<std::string> names;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                auto child = build(kids[i], here, depth + 1, count, report);
                if (!child) continue;
                // The first child of a name wins. The later one has already been built with its
                // subtree, so it has counted towards MAX_NODES; continue destroys it.
                if (!names.insert(child->name()).second) {
                    skip(report, here + "/" + child->name(), "a second child of the same name");
                    continue;
                }
                // A child is attached only once its own subtree is complete, so the tree is joined
                // from the leaves up.
                node->add_child_node(std::move(child));
            }
        }
    }
    return node;
}

std::unique_ptr<Node> SceneLoader::load_json(const json& doc, std::string_view source, SceneLoadReport* report) const {
    SceneLoadReport local;
    SceneLoadReport& rep = report ? *report : local;
    // A caller may reuse one report for several loads, so both starting points are taken before
    // anything is noted. They differ once the report is full: the kept list stays at MAX_KEPT
    // while count() keeps rising.
    const std::size_t kept_before = rep.problems.size();
    const std::size_t before = rep.count();
    std::unique_ptr<Node> root;
    if (usable_document(doc, source, rep)) {
        // The node limit starts afresh with each load.
        std::size_t count = 0;
        root = build(doc["root"], std::string(source) + ":", 0, count, rep);
    }
    log_problems(rep, kept_before, before, source);
    return root;
}

// Never consults the type registry, so a root of unknown type passes, in line with build(), which
// keeps such a node as a Node2D.
bool SceneLoader::check_json(const json& doc, std::string_view source, SceneLoadReport* report) const {
    SceneLoadReport local;
    SceneLoadReport& rep = report ? *report : local;
    const std::size_t kept_before = rep.problems.size();
    const std::size_t before = rep.count();
    bool usable = usable_document(doc, source, rep);
    if (usable) {
        // The root as build() first looks at it.
        const json& root = doc["root"];
        const std::string where = std::string(source) + ":";
        std::string name;
        if (!root.is_object()) {
            skip(rep, where, "not an object");
            usable = false;
        } else {
            // take_name() is shared with build(), so both judge the root's name alike; the name
            // itself is discarded here.
            usable = take_name(root, where, rep, name);
        }
    }
    log_problems(rep, kept_before, before, source);
    return usable;
}

std::unique_ptr<Node> SceneLoader::load_text(std::string_view text, std::string_view source,
                                             SceneLoadReport* report) const {
    // The limits apply to the parse itself, so a text that breaks them never reaches load_json().
    auto parsed = parse_json_within(text, DOCUMENT_JSON_LIMITS);
    if (!parsed.value) {
        SceneLoadReport local;
        SceneLoadReport& rep = report ? *report : local;
        // "is larger than … bytes", "nests deeper than …" or "is not valid JSON".
        const std::string why = refusal_text(parsed.refusal, DOCUMENT_JSON_LIMITS);
        skip(rep, std::string(source), why);
        // Logged here because load_json(), which logs the other problems, is not reached on this
        // path.
        spdlog::warn("SceneLoader: skipped {}: it {}", source, why);
        return nullptr;
    }
    return load_json(*parsed.value, source, report);
}

std::unique_ptr<Node> SceneLoader::load_file(const std::string& path, SceneLoadReport* report) const {
    // Binary mode hands the parser the file's bytes unchanged, with no newline translation on
    // Windows.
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
    // The path serves as the source, so it opens each "where" in the report.
    return load_text(text.str(), path, report);
}

}  // namespace engine
