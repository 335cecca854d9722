#include "engine/io/json_store.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

std::optional<json> parse_json(std::string_view text) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

namespace {

template <class File>
File read_object(const UserDir& dir, std::string_view rel, std::string_view component) {
    using Json = decltype(File::object);
    File out;
    if (!dir.exists(rel)) return out;
    auto text = dir.read(rel);
    if (text) {
        Json parsed = Json::parse(text->begin(), text->end(), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            out.state = JsonFileState::Loaded;
            out.object = std::move(parsed);
            return out;
        }
    }
    out.state = JsonFileState::Damaged;
    const std::string bad = std::string(rel) + ".bad";
    const bool kept = text && dir.write_atomic(bad, *text);
    spdlog::warn("{}: {} could not be read; starting from defaults{}", component, rel,
                 kept ? fmt::format(" (kept a copy as {})", bad) : std::string());
    return out;
}

template <class Json>
std::string text_of(const Json& obj, int indent) {
    // With broken UTF-8 replaced, dumping cannot fail on the text; catch the rest at this edge.
    try {
        return obj.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const typename Json::exception& e) {
        spdlog::warn("JsonStore: could not serialise a store — {}", e.what());
        return {};
    }
}

template <class Json>
bool write_object(const UserDir& dir, std::string_view rel, const Json& obj, int indent) {
    std::string text = text_of(obj, indent);
    if (text.empty()) return false;
    text.push_back('\n');
    return dir.write_atomic(rel, text);
}

// 2^63 as a double, the first value past the 64-bit range.
constexpr double TWO_TO_63 = 9.2233720368547758e18;

template <class Json>
std::optional<std::int64_t> clamped(const Json& v, std::int64_t lo, std::int64_t hi) {
    if (lo > hi) return std::nullopt;
    if (v.is_number_unsigned()) {
        const auto u = v.template get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(hi) ? hi : std::max(static_cast<std::int64_t>(u), lo);
    }
    if (v.is_number_integer()) return std::clamp(v.template get<std::int64_t>(), lo, hi);
    if (!v.is_number_float()) return std::nullopt;
    const double d = std::trunc(v.template get<double>());
    if (!std::isfinite(d)) return std::nullopt;
    // Compare as doubles first: converting a value outside the range is undefined.
    if (d >= TWO_TO_63) return hi;
    if (d < -TWO_TO_63) return lo;
    return std::clamp(static_cast<std::int64_t>(d), lo, hi);
}

const json* find(const json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

}  // namespace

JsonFile read_json_object(const UserDir& dir, std::string_view rel, std::string_view component) {
    return read_object<JsonFile>(dir, rel, component);
}

OrderedJsonFile read_ordered_json_object(const UserDir& dir, std::string_view rel, std::string_view component) {
    return read_object<OrderedJsonFile>(dir, rel, component);
}

std::string json_text(const json& obj, int indent) { return text_of(obj, indent); }
std::string json_text(const ordered_json& obj, int indent) { return text_of(obj, indent); }

bool write_json_object(const UserDir& dir, std::string_view rel, const json& obj, int indent) {
    return write_object(dir, rel, obj, indent);
}

bool write_json_object(const UserDir& dir, std::string_view rel, const ordered_json& obj, int indent) {
    return write_object(dir, rel, obj, indent);
}

bool take_bool(const json& obj, std::string_view key, bool& out) {
    const json* v = find(obj, key);
    if (!v || !v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

bool take_string(const json& obj, std::string_view key, std::string& out) {
    const json* v = find(obj, key);
    if (!v || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

bool take_double(const json& obj, std::string_view key, double& out, double lo, double hi) {
    const json* v = find(obj, key);
    if (!v || !v->is_number()) return false;
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

bool take_double_clamped(const json& obj, std::string_view key, double& out, double lo, double hi) {
    const json* v = find(obj, key);
    if (!v || !v->is_number()) return false;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return false;
    out = std::clamp(d, lo, hi);
    return true;
}

std::optional<std::int64_t> whole_clamped(const json& v, std::int64_t lo, std::int64_t hi) {
    return clamped(v, lo, hi);
}

std::optional<std::int64_t> whole_clamped(const ordered_json& v, std::int64_t lo, std::int64_t hi) {
    return clamped(v, lo, hi);
}

namespace json_store_detail {

std::optional<std::int64_t> whole_in_range(const json& obj, std::string_view key, std::int64_t lo, std::int64_t hi) {
    const json* v = find(obj, key);
    if (!v || !v->is_number()) return std::nullopt;
    std::int64_t value = 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        value = static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        value = v->get<std::int64_t>();
    } else {
        const double d = v->get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d >= TWO_TO_63 || d < -TWO_TO_63) return std::nullopt;
        value = static_cast<std::int64_t>(d);
    }
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<std::int64_t> whole_clamped_at(const json& obj, std::string_view key, std::int64_t lo, std::int64_t hi) {
    const json* v = find(obj, key);
    return v ? clamped(*v, lo, hi) : std::nullopt;
}

}  // namespace json_store_detail

}  // namespace engine
