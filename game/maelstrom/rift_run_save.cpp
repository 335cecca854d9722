/*
 * Finds, reads, writes and deletes the one JSON file that carries a descent from one session to
 * the next. Reading, writing and deleting all depend on the enabled flag and on having a folder,
 * and the file name is worked out afresh for each call. Writing stamps the format version, and
 * reading turns whatever it cannot use into an empty object, so a caller has one case to test. The
 * field readers then take single values out of that object, each with a fallback. The developer
 * tools at the end build a new save object for each call.
 */
#include "game/maelstrom/rift_run_save.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include "engine/io/json_store.h"
#include "engine/io/local_time.h"
#include "engine/io/os_services.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_context.h"
#include "game/stage/rift_dev_access.h"

namespace game {

namespace {

// An error of 0 would read as success next to a failure message, so it is reported as a general
// I/O error.
std::string reason(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

// The only constructor that sets has_dir_. A default-made object stays inert even if someone later
// sets enabled to true.
RiftRunSave::RiftRunSave(engine::UserDir dir, std::function<std::string()> path_of, bool on)
    : enabled(on), dir_(std::move(dir)), path_of_(std::move(path_of)), has_dir_(true) {}

RiftRunSave RiftRunSave::for_screen(const std::optional<engine::UserDir>& dir, const ScreenContext& context,
                                    const engine::OsServices* os) {
    if (!dir) return {};
    engine::NodeRef<ProfileManager> profiles = context.profiles;
    // The menu's switch wins when it is set. Unset, a scripted run gives false, and an ordinary
    // run, or one with no os, gives true.
    RiftRunSave save(
        *dir, [profiles]() { return profiles ? profiles->save_path(FILE) : std::string(FILE); },
        writes_switch().value_or(!(os && os->command_line().is_script_run())));
    // The save keeps the bare os pointer, so os must outlive it and its copies.
    if (os) save.unix_time = [os] { return static_cast<std::int64_t>(os->unix_time_sec()); };
    return save;
}

// One switch for the whole process, returned by reference so that it can be assigned. It is read
// only when for_screen builds a save; objects made earlier keep their own enabled value.
std::optional<bool>& RiftRunSave::writes_switch() {
    static std::optional<bool> on;
    return on;
}

std::string RiftRunSave::path() const {
    std::string named = path_of_ ? path_of_() : std::string();
    return named.empty() ? std::string(FILE) : named;
}

bool RiftRunSave::exists() const { return enabled && has_dir_ && dir_.exists(path()); }

RiftRunSave::Saved RiftRunSave::read() const {
    if (!exists()) return Saved::object();
    engine::JsonFile file = engine::read_json_object(dir_, path(), COMPONENT);
    // Only a damaged file earns a warning; the other states that are not Loaded return the empty
    // object quietly.
    if (file.state != engine::JsonFileState::Loaded) {
        if (file.state == engine::JsonFileState::Damaged) spdlog::warn("Rift run save is unreadable; ignoring it.");
        return Saved::object();
    }
    int version = 0;
    engine::take_int(file.object, "version", version);
    if (version != VERSION) {
        spdlog::info("RiftRunSave: {} is of version {}, not {}; not resumed", path(), version, VERSION);
        return Saved::object();
    }
    // A member of a local is not moved on return by itself, so the move spares a copy of the whole
    // state.
    return std::move(file.object);
}

// Parses the text itself instead of calling read(), whose empty object would not tell an old
// version from a missing file.
bool RiftRunSave::outdated() const {
    if (!exists()) return false;
    const std::optional<std::string> text = engine::read_text_within(dir_, path(), engine::STORE_JSON_LIMITS.max_bytes);
    if (!text) return false;
    const engine::JsonParse<nlohmann::json> parsed = engine::parse_json_within(*text, engine::STORE_JSON_LIMITS);
    if (!parsed.value || !parsed.value->is_object()) return false;
    int version = 0;
    engine::take_int(*parsed.value, "version", version);
    return version != VERSION;
}

// Takes the state by value, so stamping the version leaves the caller's object unchanged.
bool RiftRunSave::write(State state) const {
    if (!enabled || !has_dir_) return false;
    state["version"] = VERSION;
    std::string text = engine::json_text(state, 1);
    // Stops before the write, so a state that gives no text does not replace an earlier good save.
    if (text.empty()) {
        spdlog::warn("Could not save the rift run: {}", "the state could not be written as text");
        return false;
    }
    text.push_back('\n');
    // Cleared first so that a failure is not explained by an error left over from some earlier
    // call.
    errno = 0;
    if (!dir_.write_atomic(path(), text)) {
        spdlog::warn("Could not save the rift run: {}", reason(errno));
        return false;
    }
    return true;
}

bool RiftRunSave::clear() const {
    if (!exists()) return true;
    errno = 0;
    const bool removed = dir_.remove(path());
    // Copied at once, because the exists() check below may change errno before the warning is
    // written.
    const int error = errno;
    // Success needs both: the removal reported as done and the file really gone.
    if (removed && !dir_.exists(path())) return true;
    spdlog::warn("Could not delete the rift run: {}", reason(error));
    return false;
}

std::string RiftRunSave::saved_at() const {
    const std::int64_t now =
        unix_time
            ? unix_time()
            : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return engine::local_iso_time(now).value_or(std::string());
}

// ---- the fields ----------------------------------------------------------------------------

namespace rift_save_fields {

int whole(const RiftRunSave::Saved& state, std::string_view key, int fallback, int lo, int hi) {
    int out = fallback;
    engine::take_int_clamped(state, key, out, lo, hi);
    return out;
}

bool flag(const RiftRunSave::Saved& state, std::string_view key, bool fallback) {
    bool out = fallback;
    engine::take_bool(state, key, out);
    return out;
}

double seconds(const RiftRunSave::Saved& state, std::string_view key, double fallback) {
    double out = fallback;
    engine::take_double(state, key, out);
    return out;
}

std::string text(const RiftRunSave::Saved& state, std::string_view key, std::string fallback) {
    std::string out = std::move(fallback);
    engine::take_string(state, key, out);
    return out;
}

std::uint64_t big_whole(const RiftRunSave::Saved& state, std::string_view key, std::uint64_t fallback) {
    std::string digits;
    if (!engine::take_string(state, key, digits) || digits.empty()) return fallback;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first odd character without an error, so "12ab" would pass as 12 if
    // the end were not checked. A number over 64 bits fails through the error code. Both warn,
    // while a missing or empty text gives the fallback silently.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        spdlog::warn("RiftRunSave: \"{}\" is not a whole number; using {}", key, fallback);
        return fallback;
    }
    return value;
}

}  // namespace rift_save_fields

SavedDescentTools saved_descent_tools(std::optional<engine::UserDir> dir, std::function<ScreenContext()> context,
                                      const engine::OsServices* os) {
    // Holds copies of dir and context but a bare os pointer. Each tool below carries its own copy
    // of this lambda, so they do not depend on this function's locals.
    const auto file = [dir, context, os] {
        return RiftRunSave::for_screen(dir, context ? context() : ScreenContext{}, os);
    };
    SavedDescentTools tools;
    tools.path = [file] { return file().path(); };
    tools.waiting = [file] { return file().exists(); };
    tools.saving_on = [file] { return file().enabled; };
    tools.set_saving = [](bool on) { RiftRunSave::writes_switch() = on; };
    tools.erase = [file] {
        RiftRunSave save = file();
        // Raised on this temporary object only, so erasing, like printing below, works while
        // saving is off, without touching the shared switch.
        save.enabled = true;
        save.clear();
    };
    tools.print = [file] {
        RiftRunSave save = file();
        save.enabled = true;
        const RiftRunSave::Saved state = save.read();
        return state.is_object() && !state.empty() ? state.dump() : std::string("no saved descent");
    };
    return tools;
}

}  // namespace game
