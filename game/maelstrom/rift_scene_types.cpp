/*
 * Puts the rift's plot and level into the scene registry and wires each level as it is made. The
 * level's factory gives a new screen its seed source, the profile's save and a clock. A seed
 * source passed in is used as it is; otherwise a scripted seed comes first, then the system's
 * secure bytes, then the random device.
 */
#include "game/maelstrom/rift_scene_types.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/os_services.h"
#include "engine/scene/scene_type_registry.h"
#include "game/maelstrom/rift_art.h"
#include "game/maelstrom/rift_screen.h"

namespace game {

namespace {

// A scripted headless descent ("-s" / "--script") may name its seed with "--rift-seed N", so that a
// test plays the same descent every time; any other run draws it from the secure source.
std::optional<std::uint64_t> scripted_seed(engine::OsServices* os) {
    if (!os || !os->command_line().is_script_run()) return std::nullopt;
    const std::optional<std::string> text = os->command_line().value("--rift-seed");
    if (!text) return std::nullopt;
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seed);
    // The whole text must be digits: "12x" stops early and is refused, as is a number too large
    // for 64 bits. The run then draws its seed as if the option were not there.
    if (text->empty() || error != std::errc() || end != text->data() + text->size()) {
        spdlog::warn("RiftRules: ignored --rift-seed '{}' (not a whole number)", *text);
        return std::nullopt;
    }
    return seed;
}

RiftRules::SeedSource secure_bytes_seed(engine::OsServices* os) {
    // The choice is made each time a seed is asked for, not when the source is built, so os must
    // still be alive then.
    return [os]() -> std::uint64_t {
        if (const std::optional<std::uint64_t> seed = scripted_seed(os)) return *seed;
        const std::vector<std::uint8_t> bytes = os ? os->secure_random_bytes(8) : std::vector<std::uint8_t>{};
        if (bytes.size() < 8) {
            spdlog::warn("RiftRules: no secure random bytes; the descent seeds from the random device");
            return RiftRules::secure_seed();
        }
        std::uint64_t seed = 0;
        // Earlier bytes end up higher: 0x01 then 0x02 gives 0x0102. Eight bytes fill the 64 bits
        // exactly, which is why fewer are turned away above.
        for (std::uint8_t byte : bytes) seed = (seed << 8) | byte;
        return seed;
    };
}

}  // namespace

void register_rift_types(engine::SceneTypeRegistry& types, const engine::Content* content, FrameSetSource frame_sets,
                         StageWidgets widgets, RiftRules::SeedSource seed_source,
                         std::optional<engine::UserDir> user_dir) {
    types.register_type("rift_plot", [](const nlohmann::json&, engine::SceneLoadReport&, const std::string&) {
        return std::make_unique<RiftPlot>();
    });
    RiftRules::SeedSource seed = seed_source ? std::move(seed_source) : secure_bytes_seed(widgets.os);
    // Copied out before widgets is moved into the call below.
    engine::OsServices* os = widgets.os;
    register_stage_type(
        types, "rift_level", content, std::move(frame_sets), std::move(widgets),
        [seed, os, user_dir](StageSettings settings, ScreenContext context) -> std::unique_ptr<StageScreen> {
            // The profile's saved descent, and the real clock its break-time poll reads.
            RiftRunSave save = RiftRunSave::for_screen(user_dir, context, os);
            // The save has to be built before this line, which moves context away. The save and
            // the clock are then set before the screen is returned, since its first on_ready
            // already resumes a descent.
            auto screen = std::make_unique<RiftScreen>(std::move(settings), std::move(context), seed);
            screen->rift().run_save = std::move(save);
            if (os) screen->rift().real_msec = [os] { return os->monotonic_msec(); };
            return screen;
        });
}

}  // namespace game
