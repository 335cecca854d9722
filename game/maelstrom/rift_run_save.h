// The saved descent: the profile's "rift_run.json", one JSON object holding a descent's whole
// state between two of its waves, written whole through the user folder's atomic write. The
// driver (`RiftRules`) writes it at fixed moments and resumes from it; the camp's Maelstrom panel
// reads it to label its entrance and deletes it; the developer menu reads, writes and deletes it.
// While it is not enabled (a scripted run: "-s" or "--script") nothing is read, written or deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/user_dir.h"

namespace engine {
class OsServices;
}

namespace game {

struct SavedDescentTools;
struct ScreenContext;

class RiftRunSave {
public:
    // What is written, in the order its keys are built; what is read back, by key.
    using State = nlohmann::ordered_json;
    using Saved = nlohmann::json;

    static constexpr std::string_view FILE = "rift_run.json";
    static constexpr int VERSION = 3;
    // Under its own name so that a store's log line says whose file it is.
    static constexpr std::string_view COMPONENT = "RiftRunSave";

    // No folder: never enabled, reads nothing.
    RiftRunSave() = default;
    // The file in dir under the name path_of gives (the active profile's); FILE when it is empty.
    RiftRunSave(engine::UserDir dir, std::function<std::string()> path_of, bool enabled);
    // The active profile's file (the context's profiles) in the user folder; not enabled on a
    // scripted run or without a folder.
    static RiftRunSave for_screen(const std::optional<engine::UserDir>& dir, const ScreenContext& context,
                                  const engine::OsServices* os);

    // Whether anything is read, written or deleted; the developer menu may set it true.
    bool enabled = false;
    // The developer menu's switch over every save made from now on in this run; unset, saves follow
    // the command line (none on a scripted run).
    static std::optional<bool>& writes_switch();
    // Seconds since 1970 for "saved_at"; the system clock when empty.
    std::function<std::int64_t()> unix_time;

    // The active profile's file name.
    std::string path() const;
    // Enabled and the file is there.
    bool exists() const;
    // The saved state; empty when not enabled, missing, unreadable (a warning, the file kept as
    // "rift_run.json.bad") or of another version (0 when it names none).
    Saved read() const;
    // Enabled, present and an object whose version is not VERSION (an unreadable file is not).
    bool outdated() const;
    // Writes state with "version" set to VERSION; false when not enabled or the write failed
    // (with a warning and the system's reason).
    bool write(State state) const;
    // Removes the file; true when it is gone (or was never there), false with a warning when it
    // could not be removed. Nothing, and true, while not enabled.
    bool clear() const;

    // The local time "YYYY-MM-DDTHH:MM:SS" for "saved_at".
    std::string saved_at() const;

private:
    engine::UserDir dir_{std::filesystem::path()};
    std::function<std::string()> path_of_;
    bool has_dir_ = false;
};

// Reading the file's fields back through the stores' typed readers, each with its bound: a value
// of another type, or none, gives the default.
namespace rift_save_fields {
// A whole number at least lo; a fraction is cut, a larger value clamped to hi.
int whole(const RiftRunSave::Saved& state, std::string_view key, int fallback, int lo = 0, int hi = 1'000'000'000);
bool flag(const RiftRunSave::Saved& state, std::string_view key, bool fallback = false);
double seconds(const RiftRunSave::Saved& state, std::string_view key, double fallback = 0.0);
std::string text(const RiftRunSave::Saved& state, std::string_view key, std::string fallback = {});
// A 64-bit whole number written as decimal text; fallback when it is not one.
std::uint64_t big_whole(const RiftRunSave::Saved& state, std::string_view key, std::uint64_t fallback = 0);
}  // namespace rift_save_fields

// The developer menu's hold on the active profile's saved descent, from any screen: each call
// looks the file up afresh, so a change of profile is followed.
SavedDescentTools saved_descent_tools(std::optional<engine::UserDir> dir, std::function<ScreenContext()> context,
                                      const engine::OsServices* os);

}  // namespace game
