#include "engine/io/json_store.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace engine {

using nlohmann::json;

std::optional<json> parse_json(std::string_view text) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

JsonFile read_json_object(const UserDir& dir, std::string_view rel, std::string_view component) {
    JsonFile out;
    if (!dir.exists(rel)) return out;
    auto text = dir.read(rel);
    std::optional<json> parsed;
    if (text) parsed = parse_json(*text);
    if (parsed && parsed->is_object()) {
        out.state = JsonFileState::Loaded;
        out.object = std::move(*parsed);
        return out;
    }
    out.state = JsonFileState::Damaged;
    const std::string bad = std::string(rel) + ".bad";
    const bool kept = text && dir.write_atomic(bad, *text);
    spdlog::warn("{}: {} could not be read; starting from defaults{}", component, rel,
                 kept ? fmt::format(" (kept a copy as {})", bad) : std::string());
    return out;
}

bool write_json_object(const UserDir& dir, std::string_view rel, const json& obj, int indent) {
    std::string text;
    try {
        text = obj.dump(indent, ' ', false, json::error_handler_t::replace);
    } catch (const json::exception& e) {
        spdlog::warn("JsonStore: could not serialise {} — {}", rel, e.what());
        return false;
    }
    text.push_back('\n');
    return dir.write_atomic(rel, text);
}

namespace {
const json* find(const json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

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

bool take_int(const json& obj, std::string_view key, long long& out, long long lo, long long hi) {
    const json* v = find(obj, key);
    if (!v || !v->is_number()) return false;
    long long value = 0;
    if (v->is_number_integer()) {
        if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return false;
        value = v->get<long long>();
    } else {
        const double d = v->get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 9.0e18) return false;
        value = static_cast<long long>(d);
    }
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

bool take_int(const json& obj, std::string_view key, int& out, int lo, int hi) {
    long long v = out;
    if (!take_int(obj, key, v, lo, hi)) return false;
    out = static_cast<int>(v);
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

}  // namespace engine
