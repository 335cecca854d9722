// Helpers every store uses to read its JSON file defensively: the whole file as an
// object or nothing, and one key at a time with its type and range checked.
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/user_dir.h"

namespace engine {

enum class JsonFileState { Missing, Loaded, Damaged };

struct JsonFile {
    JsonFileState state = JsonFileState::Missing;
    nlohmann::json object = nlohmann::json::object();
};

// Reads rel as a JSON object. A file that exists but does not parse as an object is
// reported Damaged, logged once under `component`, and copied aside as "<rel>.bad"
// (one copy, replaced by the next) so the next save cannot destroy what it held.
JsonFile read_json_object(const UserDir& dir, std::string_view rel, std::string_view component);

// Serialises obj and writes it with UserDir::write_atomic.
bool write_json_object(const UserDir& dir, std::string_view rel, const nlohmann::json& obj, int indent = 1);

// One key with its type checked: out keeps its value when the key is absent or of another type.
bool take_bool(const nlohmann::json& obj, std::string_view key, bool& out);
bool take_string(const nlohmann::json& obj, std::string_view key, std::string& out);
// Numbers: an integer or a float holding a whole number, inside [lo, hi]; else out is kept.
bool take_int(const nlohmann::json& obj, std::string_view key, long long& out,
              long long lo = std::numeric_limits<long long>::min(), long long hi = std::numeric_limits<long long>::max());
bool take_int(const nlohmann::json& obj, std::string_view key, int& out, int lo = std::numeric_limits<int>::min(),
              int hi = std::numeric_limits<int>::max());
bool take_double(const nlohmann::json& obj, std::string_view key, double& out,
                 double lo = -std::numeric_limits<double>::infinity(), double hi = std::numeric_limits<double>::infinity());
// Like take_double, but a value outside the range is clamped into it instead of refused.
bool take_double_clamped(const nlohmann::json& obj, std::string_view key, double& out, double lo, double hi);

// Parses text as JSON without throwing.
std::optional<nlohmann::json> parse_json(std::string_view text);

}  // namespace engine
