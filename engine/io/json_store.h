// Helpers every store uses to read and write its JSON file defensively: the whole file as an
// object or nothing (a damaged file kept aside), one key at a time with its type and range
// checked, and the text written atomically.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/io/user_dir.h"

namespace engine {

// Bounds on a JSON text read from outside: a longer text, or one nested deeper, is refused
// whole before any of it is used, so no file can stall a start or exhaust the stack.
struct JsonLimits {
    std::size_t max_bytes = 0;
    int max_depth = 0;
};
// The stores in the user folder: far above anything a store writes.
inline constexpr JsonLimits STORE_JSON_LIMITS{std::size_t{4} << 20, 64};
// Other documents read from outside (scenes, update records, manifests).
inline constexpr JsonLimits DOCUMENT_JSON_LIMITS{std::size_t{16} << 20, 128};

enum class JsonRefusal { None, TooLarge, TooDeep, Malformed };
// Words for a warning: "is larger than 4194304 bytes", "nests deeper than 64", "is not valid JSON".
std::string refusal_text(JsonRefusal why, const JsonLimits& limits);

template <class Json>
struct JsonParse {
    std::optional<Json> value;
    JsonRefusal refusal = JsonRefusal::None;
};

// Parses text inside the limits, without throwing. Of keys given twice in one object the
// last value counts (the key keeps its first place in the ordered form); both are linear
// in the text's length.
JsonParse<nlohmann::json> parse_json_within(std::string_view text, const JsonLimits& limits);
JsonParse<nlohmann::ordered_json> parse_ordered_json_within(std::string_view text, const JsonLimits& limits);

// Reads a file of the user folder whole, unless it is longer than max_bytes (checked before
// reading); nullopt when missing, unreadable or too long.
std::optional<std::string> read_text_within(const UserDir& dir, std::string_view rel, std::size_t max_bytes);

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

// Reads rel as a JSON object. A file that exists but does not parse as an object inside
// the limits is reported Damaged, logged once under `component`, and copied aside as
// "<rel>.bad" (one copy, replaced by the next) so the next save cannot destroy what it held.
// A file over the size limit is not read at all: it is renamed to "<rel>.bad" instead.
JsonFile read_json_object(const UserDir& dir, std::string_view rel, std::string_view component,
                          const JsonLimits& limits = STORE_JSON_LIMITS);
OrderedJsonFile read_ordered_json_object(const UserDir& dir, std::string_view rel, std::string_view component,
                                         const JsonLimits& limits = STORE_JSON_LIMITS);

// Adds a key an ordered object is known not to hold yet, without the search that makes
// each insertion into an ordered object linear (and so a whole load quadratic).
void append_new_key(nlohmann::ordered_json& obj, std::string key, nlohmann::ordered_json value);

// A store's text: indent -1 writes it on one line. Broken UTF-8 in a string (a name typed
// by the player) is replaced rather than failing the save; empty, with a warning, when the
// object cannot be serialised at all.
std::string json_text(const nlohmann::json& obj, int indent = 1);
std::string json_text(const nlohmann::ordered_json& obj, int indent = 1);

// Serialises obj, ends it with a newline and writes it with UserDir::write_atomic.
bool write_json_object(const UserDir& dir, std::string_view rel, const nlohmann::json& obj, int indent = 1);
bool write_json_object(const UserDir& dir, std::string_view rel, const nlohmann::ordered_json& obj, int indent = 1);

// While one lives, the readers below note on this thread every value they find of the wrong
// type (a string where a number belongs): a store reading its file through them learns that
// the file it is about to rewrite was repaired, not merely read.
class StoreRepairs {
public:
    StoreRepairs();
    ~StoreRepairs();
    StoreRepairs(const StoreRepairs&) = delete;
    StoreRepairs& operator=(const StoreRepairs&) = delete;

    std::size_t count() const { return count_; }
    // The first key found of the wrong type ("an entry" for one inside a list or map).
    const std::string& first() const { return first_; }
    void note(std::string_view key);

    // With anything repaired: the file as it was is kept as "<rel>.bad" (before the store's
    // first rewrite), with one warning under `component`. False when nothing was repaired.
    bool keep_original(const UserDir& dir, std::string_view rel, std::string_view component) const;

private:
    StoreRepairs* outer_ = nullptr;
    std::size_t count_ = 0;
    std::string first_;
};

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

// Parses text as JSON without throwing; nullopt when it is not JSON or breaks the limits.
std::optional<nlohmann::json> parse_json(std::string_view text, const JsonLimits& limits = DOCUMENT_JSON_LIMITS);

}  // namespace engine
