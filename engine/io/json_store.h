// Helpers every store uses to read and write its JSON file defensively: the whole file as an
// object or nothing (a damaged file kept aside), one key at a time with its type and range
// checked, and the text written atomically.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/io/user_dir.h"

namespace engine {

enum class JsonFileState { Missing, Loaded, Damaged };

struct JsonFile {
    JsonFileState state = JsonFileState::Missing;
    nlohmann::json object = nlohmann::json::object();
};

// The same, keeping the file's key order (for books whose order means something).
struct OrderedJsonFile {
    JsonFileState state = JsonFileState::Missing;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
};

// Reads rel as a JSON object. A file that exists but does not parse as an object is
// reported Damaged, logged once under `component`, and copied aside as "<rel>.bad"
// (one copy, replaced by the next) so the next save cannot destroy what it held.
JsonFile read_json_object(const UserDir& dir, std::string_view rel, std::string_view component);
OrderedJsonFile read_ordered_json_object(const UserDir& dir, std::string_view rel, std::string_view component);

// A store's text: indent -1 writes it on one line. Broken UTF-8 in a string (a name typed
// by the player) is replaced rather than failing the save; empty, with a warning, when the
// object cannot be serialised at all.
std::string json_text(const nlohmann::json& obj, int indent = 1);
std::string json_text(const nlohmann::ordered_json& obj, int indent = 1);

// Serialises obj, ends it with a newline and writes it with UserDir::write_atomic.
bool write_json_object(const UserDir& dir, std::string_view rel, const nlohmann::json& obj, int indent = 1);
bool write_json_object(const UserDir& dir, std::string_view rel, const nlohmann::ordered_json& obj, int indent = 1);

// One key with its type checked: out keeps its value when the key is absent or of another type.
bool take_bool(const nlohmann::json& obj, std::string_view key, bool& out);
bool take_string(const nlohmann::json& obj, std::string_view key, std::string& out);
bool take_double(const nlohmann::json& obj, std::string_view key, double& out,
                 double lo = -std::numeric_limits<double>::infinity(),
                 double hi = std::numeric_limits<double>::infinity());
// Like take_double, but a value outside the range is clamped into it instead of refused.
bool take_double_clamped(const nlohmann::json& obj, std::string_view key, double& out, double lo, double hi);

// A stored value as a whole number: an integer as it is, a fraction cut toward zero, then
// clamped into [lo, hi]. nullopt for anything that is not a finite number.
std::optional<std::int64_t> whole_clamped(const nlohmann::json& v, std::int64_t lo, std::int64_t hi);
std::optional<std::int64_t> whole_clamped(const nlohmann::ordered_json& v, std::int64_t lo, std::int64_t hi);

namespace json_store_detail {
std::optional<std::int64_t> whole_in_range(const nlohmann::json& obj, std::string_view key, std::int64_t lo,
                                           std::int64_t hi);
std::optional<std::int64_t> whole_clamped_at(const nlohmann::json& obj, std::string_view key, std::int64_t lo,
                                             std::int64_t hi);
}  // namespace json_store_detail

template <class T>
concept StoredWhole = std::signed_integral<T> && sizeof(T) <= sizeof(std::int64_t);

// Numbers: an integer or a float holding a whole number, inside [lo, hi]; else out is kept.
template <StoredWhole T>
bool take_int(const nlohmann::json& obj, std::string_view key, T& out,
              std::type_identity_t<T> lo = std::numeric_limits<T>::min(),
              std::type_identity_t<T> hi = std::numeric_limits<T>::max()) {
    const auto v = json_store_detail::whole_in_range(obj, key, lo, hi);
    if (!v) return false;
    out = static_cast<T>(*v);
    return true;
}

// Like take_int, but a fraction is cut toward zero and a number outside [lo, hi] is clamped
// into it; out is kept only when the key is absent or not a number.
template <StoredWhole T>
bool take_int_clamped(const nlohmann::json& obj, std::string_view key, T& out,
                      std::type_identity_t<T> lo = std::numeric_limits<T>::min(),
                      std::type_identity_t<T> hi = std::numeric_limits<T>::max()) {
    const auto v = json_store_detail::whole_clamped_at(obj, key, lo, hi);
    if (!v) return false;
    out = static_cast<T>(*v);
    return true;
}

// Parses text as JSON without throwing.
std::optional<nlohmann::json> parse_json(std::string_view text);

}  // namespace engine
