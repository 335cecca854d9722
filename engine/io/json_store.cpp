/*
 * Reads and writes JSON files in a user directory within bounds on size and depth, and picks typed
 * values out of the result. Text runs through parse_within, where the parser's events drive
 * BoundedBuilder; read_object adds the file handling and sets a damaged file's contents aside
 * under ".bad". The value readers report a wrong type to the innermost StoreRepairs living on the
 * thread. So a caller creates one before reading values, and calls keep_original() before it
 * writes the repaired store over the file.
 */
#include "engine/io/json_store.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Builds the document from the parser's events, refusing a container opened past the depth
// limit. nlohmann's own parser walks the text without recursion, but the values it builds
// are copied, compared and written recursively; bounding the depth keeps all of that safe.
// An ordered object finds its keys through an index while it is built: the ordered map's own
// insertion searches the whole object, which makes a wide object quadratic.
template <class Json>
class BoundedBuilder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;
    // Picks the branch of key() at compile time, since just one of the two types is a vector
    // underneath.
    static constexpr bool ORDERED = std::is_same_v<Json, ordered_json>;

    explicit BoundedBuilder(int max_depth) : max_depth_(max_depth) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
    // The number's source text is ignored; the parsed double is what the document keeps.
    bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
    bool string(string_t& v) { return put(Json(std::move(v))); }
    bool binary(binary_t&) { return false; }  // JSON text holds none

    // The parser's size hint is not needed: text does not announce how many members follow.
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // The parser gives a key before its value. This leaves slot on a null placeholder, which
    // place() then fills.
    bool key(string_t& k) {
        Frame& top = stack_.back();
        auto& members = top.node->template get_ref<typename Json::object_t&>();
        if constexpr (ORDERED) {
            // Maps the key to the position it gets if it is new. For {"a":1,"b":2,"a":3} the index
            // holds a at 0 and b at 1; the second "a" finds 0, so the value becomes 3 and the
            // order stays a, b.
            auto [at, added] = top.index.try_emplace(k, members.size());
            if (added) {
                // The ordered map is a vector underneath; the index has just said the key is new.
                static_cast<typename Json::object_t::Container&>(members).emplace_back(std::move(k), Json());
                // Appending may move the members, so the slot is taken afresh after each append.
                top.slot = &members.back().second;
            } else {
                top.slot = &(members.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
                *top.slot = Json();
            }
        } else {
            // Finds or inserts in one step; a repeated key is reset, so its last value wins here
            // too.
            Json& slot = members[std::move(k)];
            slot = Json();
            top.slot = &slot;
        }
        return true;
    }

    // Returning false ends the parse; parse_within works out the reason.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool too_deep() const { return too_deep_; }
    // Moves the document out, so it is for one call after a successful parse.
    Json take() { return std::move(root_); }

private:
    // One container still open. Its node points into the tree and stays valid because a parent
    // gets no new element until the child has closed.
    struct Frame {
        Json* node = nullptr;
        Json* slot = nullptr;  // the member being read, in an object
        // Filled for ordered objects; arrays and plain objects leave it empty.
        std::unordered_map<string_t, std::size_t> index;
    };

    // Where the next value goes: the root, the end of an array, or the object's current key.
    Json* place(Json v) {
        // No container is open, so this is the document's outermost value.
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.node->is_array()) {
            auto& items = top.node->template get_ref<typename Json::array_t&>();
            items.push_back(std::move(v));
            // The address is taken after the push, which may have moved the whole array.
            return &items.back();
        }
        *top.slot = std::move(v);
        return top.slot;
    }

    bool put(Json v) {
        place(std::move(v));
        return true;
    }

    bool open(Json container) {
        // The stack's size is the number of open containers. With max_depth 2, [[1]] passes; the
        // third bracket of [[[1]]] finds two open and is refused. Plain values do not count.
        if (static_cast<int>(stack_.size()) >= max_depth_) {
            too_deep_ = true;
            return false;
        }
        // The container is put in its final place first, and the frame then points there, so
        // children are built in the tree without a copy later.
        Json* node = place(std::move(container));
        stack_.push_back(Frame{node, nullptr, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    int max_depth_;
    bool too_deep_ = false;
    Json root_;
    std::vector<Frame> stack_;
};

template <class Json>
JsonParse<Json> parse_within(std::string_view text, const JsonLimits& limits) {
    // Tested before the parser sees the text, so an oversized one costs no parsing.
    if (text.size() > limits.max_bytes) return {std::nullopt, JsonRefusal::TooLarge};
    BoundedBuilder<Json> builder(limits.max_depth);
    bool ok = false;
    try {
        // By default sax_parse also refuses anything but white space after the value.
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const typename Json::exception&) {
        ok = false;
    }
    // The builder knows whether it stopped the parse over depth; other failures count as
    // malformed.
    if (!ok) return {std::nullopt, builder.too_deep() ? JsonRefusal::TooDeep : JsonRefusal::Malformed};
    return {builder.take(), JsonRefusal::None};
}

// Gives nullopt when the path is refused, is not a regular file or its size cannot be read.
std::optional<std::uintmax_t> size_on_disk(const UserDir& dir, std::string_view rel) {
    const auto path = dir.absolute(rel);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    if (ec) return std::nullopt;
    return size;
}

// Shared by both object types, with the value type taken from the File's object member. A missing
// file returns a File as constructed; one that exists ends as Loaded or Damaged.
template <class File>
File read_object(const UserDir& dir, std::string_view rel, std::string_view component, const JsonLimits& limits) {
    using Json = decltype(File::object);
    File out;
    if (!dir.exists(rel)) return out;
    const std::string bad = std::string(rel) + ".bad";
    // Set ahead of the checks, so a return below reports damage unless the parse has changed it to
    // Loaded.
    out.state = JsonFileState::Damaged;
    // An unknown size falls through to the read, which then decides.
    if (const auto size = size_on_disk(dir, rel); size && *size > limits.max_bytes) {
        // Too large to read at all: moved aside whole, which costs nothing whatever its size.
        const bool kept = dir.rename(rel, bad);
        spdlog::warn("{}: {} could not be read; starting from defaults{} — it {}", component, rel,
                     kept ? fmt::format(" (moved it aside as {})", bad) : std::string(),
                     refusal_text(JsonRefusal::TooLarge, limits));
        return out;
    }
    auto text = dir.read(rel);
    // Also the answer for valid JSON that is not an object: [1] parses with no refusal, yet cannot
    // be a store.
    JsonRefusal why = JsonRefusal::Malformed;
    if (text) {
        JsonParse<Json> parsed = parse_within<Json>(*text, limits);
        if (parsed.value && parsed.value->is_object()) {
            out.state = JsonFileState::Loaded;
            out.object = std::move(*parsed.value);
            return out;
        }
        if (parsed.refusal != JsonRefusal::None) why = parsed.refusal;
    }
    // Unlike the rename above, this leaves the file in place and writes a copy from the text
    // already in memory. Text that could not be read leaves no copy.
    const bool kept = text && dir.write_atomic(bad, *text);
    spdlog::warn("{}: {} could not be read; starting from defaults{} — it {}", component, rel,
                 kept ? fmt::format(" (kept a copy as {})", bad) : std::string(),
                 text ? refusal_text(why, limits) : std::string("cannot be opened"));
    return out;
}

template <class Json>
std::string text_of(const Json& obj, int indent) {
    // With broken UTF-8 replaced, dumping cannot fail on the text; catch the rest at this edge.
    try {
        // Non-ASCII characters are written as they are, and broken UTF-8 becomes the replacement
        // character instead of throwing.
        return obj.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const typename Json::exception& e) {
        spdlog::warn("JsonStore: could not serialise a store — {}", e.what());
        // An empty string stands for failure. It cannot be mistaken for a result, as even an empty
        // object gives "{}".
        return {};
    }
}

template <class Json>
bool write_object(const UserDir& dir, std::string_view rel, const Json& obj, int indent) {
    std::string text = text_of(obj, indent);
    // Leaves before touching the disk, so the file on it keeps its last contents.
    if (text.empty()) return false;
    text.push_back('\n');
    return dir.write_atomic(rel, text);
}

// 2^63 as a double, the first value past the 64-bit range.
constexpr double TWO_TO_63 = 9.2233720368547758e18;

template <class Json>
std::optional<std::int64_t> clamped(const Json& v, std::int64_t lo, std::int64_t hi) {
    // An empty range has no value to give, and std::clamp must not be called with one.
    if (lo > hi) return std::nullopt;
    // Must come before the integer test, which is true for unsigned values as well.
    if (v.is_number_unsigned()) {
        const auto u = v.template get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(hi) ? hi : std::max(static_cast<std::int64_t>(u), lo);
    }
    if (v.is_number_integer()) return std::clamp(v.template get<std::int64_t>(), lo, hi);
    if (!v.is_number_float()) return std::nullopt;
    // Cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    const double d = std::trunc(v.template get<double>());
    if (!std::isfinite(d)) return std::nullopt;
    // Compare as doubles first: converting a value outside the range is undefined.
    if (d >= TWO_TO_63) return hi;
    // -2^63 itself fits in 64 bits, so the test here is strict while the upper one is not.
    if (d < -TWO_TO_63) return lo;
    return std::clamp(static_cast<std::int64_t>(d), lo, hi);
}

// Gives nullptr both for a missing key and for a value that is not an object. The pointer leads
// into obj and holds while obj is unchanged.
const json* find(const json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The innermost StoreRepairs on this thread, or null when nobody is collecting.
thread_local StoreRepairs* active_repairs = nullptr;

// A value of the wrong type was found (and the reader's default taken instead).
bool wrong_type(std::string_view key) {
    if (active_repairs) active_repairs->note(key);
    return false;
}

}  // namespace

// Links itself in front of the one active before, so scopes can nest; a note goes to the innermost
// and does not reach the outer ones.
StoreRepairs::StoreRepairs() : outer_(active_repairs) { active_repairs = this; }

// Restores the outer one, which holds if objects end in reverse order of creation and on the
// thread that made them, as local variables do.
StoreRepairs::~StoreRepairs() { active_repairs = outer_; }

void StoreRepairs::note(std::string_view key) {
    // Keeps the first key for the message and counts the rest. The key is empty when the value was
    // read without one, as in whole_clamped().
    if (count_++ == 0) first_ = key.empty() ? std::string("an entry") : std::string(key);
}

// Copies the file as it is on disk now, so it must run before the repaired store is written there.
// Returns true when there were repairs, even if the copy failed; the log line then leaves out the
// copy.
bool StoreRepairs::keep_original(const UserDir& dir, std::string_view rel, std::string_view component) const {
    if (count_ == 0) return false;
    const std::string bad = std::string(rel) + ".bad";
    const bool kept = dir.copy(rel, bad);
    spdlog::warn("{}: {} held {} value{} of the wrong type (the first: \"{}\"); repaired them with defaults{}",
                 component, rel, count_, count_ == 1 ? "" : "s", first_,
                 kept ? fmt::format(" and kept the file as it was as {}", bad) : std::string());
    return true;
}

// Each phrase completes a sentence that begins with "it", as in the warnings of read_object.
std::string refusal_text(JsonRefusal why, const JsonLimits& limits) {
    switch (why) {
        case JsonRefusal::None:
            return "is valid";
        case JsonRefusal::TooLarge:
            return fmt::format("is larger than {} bytes", limits.max_bytes);
        case JsonRefusal::TooDeep:
            return fmt::format("nests deeper than {}", limits.max_depth);
        case JsonRefusal::Malformed:
            break;
    }
    return "is not valid JSON";
}

JsonParse<json> parse_json_within(std::string_view text, const JsonLimits& limits) {
    return parse_within<json>(text, limits);
}

JsonParse<ordered_json> parse_ordered_json_within(std::string_view text, const JsonLimits& limits) {
    return parse_within<ordered_json>(text, limits);
}

// Drops the reason for a refusal; parse_json_within() keeps it.
std::optional<json> parse_json(std::string_view text, const JsonLimits& limits) {
    return std::move(parse_within<json>(text, limits).value);
}

std::optional<std::string> read_text_within(const UserDir& dir, std::string_view rel, std::size_t max_bytes) {
    const auto size = size_on_disk(dir, rel);
    // Looks at the size first, so a file over the bound is not loaded into memory.
    if (!size || *size > max_bytes) return std::nullopt;
    auto text = dir.read(rel);
    // The file may have grown between the look and the read.
    if (text && text->size() > max_bytes) return std::nullopt;
    return text;
}

JsonFile read_json_object(const UserDir& dir, std::string_view rel, std::string_view component,
                          const JsonLimits& limits) {
    return read_object<JsonFile>(dir, rel, component, limits);
}

OrderedJsonFile read_ordered_json_object(const UserDir& dir, std::string_view rel, std::string_view component,
                                         const JsonLimits& limits) {
    return read_object<OrderedJsonFile>(dir, rel, component, limits);
}

// The key must not be in obj yet. Nothing is searched, so a key already there would stand in the
// object, and in its text, twice.
void append_new_key(ordered_json& obj, std::string key, ordered_json value) {
    // A value of another kind, null included, is replaced by an empty object and its contents are
    // lost.
    if (!obj.is_object()) obj = ordered_json::object();
    auto& members = obj.get_ref<ordered_json::object_t&>();
    // Goes to the vector beneath the ordered map, whose own insertion would search the members
    // each time.
    static_cast<ordered_json::object_t::Container&>(members).emplace_back(std::move(key), std::move(value));
}

std::string json_text(const json& obj, int indent) { return text_of(obj, indent); }
std::string json_text(const ordered_json& obj, int indent) { return text_of(obj, indent); }

bool write_json_object(const UserDir& dir, std::string_view rel, const json& obj, int indent) {
    return write_object(dir, rel, obj, indent);
}

bool write_json_object(const UserDir& dir, std::string_view rel, const ordered_json& obj, int indent) {
    return write_object(dir, rel, obj, indent);
}

// The take_ readers share one contract: on false, out keeps the caller's default. A missing key is
// not noted as a repair; a value of the wrong type is.
bool take_bool(const json& obj, std::string_view key, bool& out) {
    const json* v = find(obj, key);
    if (!v) return false;
    if (!v->is_boolean()) return wrong_type(key);
    out = v->get<bool>();
    return true;
}

bool take_string(const json& obj, std::string_view key, std::string& out) {
    const json* v = find(obj, key);
    if (!v) return false;
    if (!v->is_string()) return wrong_type(key);
    out = v->get<std::string>();
    return true;
}

bool take_double(const json& obj, std::string_view key, double& out, double lo, double hi) {
    const json* v = find(obj, key);
    if (!v) return false;
    // Whole numbers are accepted too and converted to double.
    if (!v->is_number()) return wrong_type(key);
    const double d = v->get<double>();
    // A number outside the range is refused but not noted, because its type was right. With 0 to
    // 10, a 12.5 leaves out as it was.
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

bool take_double_clamped(const json& obj, std::string_view key, double& out, double lo, double hi) {
    const json* v = find(obj, key);
    if (!v) return false;
    if (!v->is_number()) return wrong_type(key);
    const double d = v->get<double>();
    if (!std::isfinite(d)) return false;
    // Pulls the number to the nearest bound where take_double() refuses it: 12.5 within 0 to 10
    // gives 10. lo must not be above hi.
    out = std::clamp(d, lo, hi);
    return true;
}

std::optional<std::int64_t> whole_clamped(const json& v, std::int64_t lo, std::int64_t hi) {
    if (!v.is_number()) {
        // There is no key to report here, so the note carries an empty one.
        wrong_type({});
        return std::nullopt;
    }
    return clamped(v, lo, hi);
}

std::optional<std::int64_t> whole_clamped(const ordered_json& v, std::int64_t lo, std::int64_t hi) {
    if (!v.is_number()) {
        wrong_type({});
        return std::nullopt;
    }
    return clamped(v, lo, hi);
}

namespace json_store_detail {

// The strict reader: a number that is not whole or lies outside the range gives nullopt instead of
// being adjusted.
std::optional<std::int64_t> whole_in_range(const json& obj, std::string_view key, std::int64_t lo, std::int64_t hi) {
    const json* v = find(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) {
        wrong_type(key);
        return std::nullopt;
    }
    std::int64_t value = 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        // Checked before the cast, which could turn so large a value negative.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        value = static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        value = v->get<std::int64_t>();
    } else {
        const double d = v->get<double>();
        // 3.0 passes as 3, while 3.5 is refused. The bounds are tested on the double because
        // casting one beyond 64 bits is undefined.
        if (!std::isfinite(d) || d != std::floor(d) || d >= TWO_TO_63 || d < -TWO_TO_63) return std::nullopt;
        value = static_cast<std::int64_t>(d);
    }
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

// The lenient counterpart of whole_in_range(): 3.7 within 0 to 10 gives 3, and 50 gives 10. A
// missing key or a wrong type still gives nullopt.
std::optional<std::int64_t> whole_clamped_at(const json& obj, std::string_view key, std::int64_t lo, std::int64_t hi) {
    const json* v = find(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) {
        wrong_type(key);
        return std::nullopt;
    }
    return clamped(*v, lo, hi);
}

}  // namespace json_store_detail

}  // namespace engine
