/*
 * Builds the Debug page: time controls, overlay switches and capture buttons. The switches write
 * flags on the menu, whereas time goes to the scene tree directly or through the menu's own calls,
 * and a refresher reads the tree's scale and pause state back into the "time" readout. The two
 * functions at the top only format text and need no menu.
 */
#include "game/devmenu/dev_page_debug.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/scene_tree.h"
#include "engine/io/os_services.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "game/devmenu/dev_menu.h"

namespace game::dev_debug {

std::string scale_caption(double scale) {
    // The plain format may write a whole number without a point: 1.0 given as "1" becomes "1.0x",
    // while 0.25 already has its point and becomes "0.25x".
    std::string text = fmt::format("{}", scale);
    if (text.find('.') == std::string::npos) text += ".0";
    return text + "x";
}

// A scale of 0.5 while paused reads "Time scale 0.50x · PAUSED"; the scale is shown even when the
// pause holds the game still.
std::string time_line(double scale, bool paused) {
    return fmt::format("Time scale {:.2f}x · {}", scale, paused ? "PAUSED" : "running");
}

}  // namespace game::dev_debug

namespace game {

namespace {

using namespace dev_debug;

void build_time(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Time");
    kit.readout(page, "time");
    auto& scales = kit.grid(page, 4);
    for (double scale : TIME_SCALES)
        kit.button(scales, scale_caption(scale), [&menu, scale] {
            // The tree is asked for at the press, as the menu may be outside it; the readouts are
            // refreshed either way.
            if (menu.tree()) menu.tree()->set_time_scale(scale);
            menu.refresh_readouts();
        });
    auto& steps = kit.grid(page, 2);
    kit.button(steps, "Pause / resume", [&menu] { menu.toggle_pause(); });
    kit.button(steps, "Step one frame", [&menu] { menu.step_frame(); });
    // Reads the tree and not the last button pressed, so a scale or pause set elsewhere shows too.
    menu.add_refresher([&menu] {
        if (const engine::SceneTree* tree = menu.tree())
            menu.kit().write("time", time_line(tree->time_scale(), tree->paused()));
    });
}

// The switches start from the menu's flags, so a page built again shows the state they were left
// in.
void build_overlays(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Overlays");
    kit.check(page, "Tower ranges", menu.show_ranges, [&menu](bool on) { menu.show_ranges = on; });
    kit.check(page, "Enemy HP / progress", menu.show_enemy_info, [&menu](bool on) { menu.show_enemy_info = on; });
    kit.check(page, "Enemy path", menu.show_path, [&menu](bool on) { menu.show_path = on; });
    kit.check(page, "Plots", menu.show_plots, [&menu](bool on) { menu.show_plots = on; });
    kit.check(page, "Stats HUD", menu.show_stats, [&menu](bool on) {
        menu.show_stats = on;
        // The flag is set first and holds even when there is no box to show or hide yet.
        if (engine::Control* box = menu.stats_box()) box->set_visible(on);
    });
    kit.check(page, "Collision shapes (reloads)", menu.show_collisions, [&menu](bool on) {
        // Must come before the reload, so that the screen loaded next finds the new setting.
        menu.set_collision_shapes(on);
        menu.reload_screen();
    });
}

void build_capture(DevMenu& menu, engine::VBoxContainer& page) {
    DevMenuKit& kit = menu.kit();
    kit.section(page, "Capture");
    auto& grid = kit.grid(page, 2);
    // The folder is written into the caption once, when the page is built.
    kit.button(grid, "Screenshot to " + menu.data_folder().string(), [&menu] { menu.screenshot(); });
    kit.button(grid, "Copy state report", [&menu] {
        // Taken once, so the clipboard and the log get the same report; without OS services it
        // still reaches the log.
        const std::string report = menu.state_report();
        if (engine::OsServices* os = menu.os()) os->set_clipboard(report);
        spdlog::info("{}", report);
    });
}

}  // namespace

void build_debug_page(DevMenu& menu, engine::VBoxContainer& page) {
    build_time(menu, page);
    build_overlays(menu, page);
    build_capture(menu, page);
}

}  // namespace game
