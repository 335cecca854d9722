// The developer menu: a tester's panel over every screen, present only in debug builds and
// builds with the `devmenu` feature. It lives for the whole run as the root's child
// "DevMenu", keeps working while the game is paused, and holds the tester's cheats (god
// mode, endless gold, spawn factors) and switches (the world overlay's layers, the
// statistics box) in memory only. F1 or the backquote key toggles it, Esc closes it, and on
// a touch screen five quick touches in the top-left corner toggle it. Every frame it
// recognises the running battle and hooks it: enemies and towers entering it take the
// spawn factors, and the cheats hold its lives and purse up.
//
// The panel is built in code: a header, a grid of ten page tabs and the pages, each a
// scrolling column built from the kit (dev_menu_kit.h). Opening it marks the install's
// leaderboard records tainted for good.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/pause_hold.h"
#include "engine/io/build_features.h"
#include "engine/render/texture.h"
#include "game/devmenu/dev_menu_kit.h"
#include "game/devmenu/dev_overlay.h"
#include "game/kit/screen.h"
#include "game/stage/rift_dev_access.h"

namespace engine {
class Button;
class CanvasLayer;
class Content;
class Control;
class FrameStats;
class InputEvent;
class Label;
class OsServices;
class PanelContainer;
class SceneTree;
class VBoxContainer;
}  // namespace engine

namespace game {

class StageScreen;
struct OpenOptions;

class DevMenu : public engine::Node, public Screen, public DevMenuPanel {
public:
    static constexpr std::string_view DEV_FEATURE = "devmenu";
    static constexpr double PANEL_WIDTH = 680.0;
    static constexpr double PANEL_MIN_WIDTH = 320.0;
    static constexpr int FONT_SIZE = 22;
    static constexpr int LAYER = 127;
    // Before every other early handler: the toggle keys reach the menu first.
    static constexpr int INPUT_PRIORITY = 1000;
    static constexpr int PAGE_COLUMNS = 5;
    static constexpr int CORNER_TAPS = 5;
    static constexpr double CORNER_TAP_WINDOW = 1.6;
    static constexpr double CORNER_TAP_SIZE = 160.0;
    static constexpr double REFRESH_SECONDS = 0.25;
    static constexpr double STATS_MARGIN = 12.0;
    static constexpr int STATS_SIZE = 18;
    static constexpr const char* TAINT_REASON = "developer console";
    // The ten pages, in the order of their tabs.
    static constexpr std::string_view PAGES[] = {"Nav",     "Level", "Towers", "Rift",    "Progress",
                                                 "Economy", "Audio", "Debug",  "Balance", "Saves"};
    // The Level page's boxes that hooking a battle fills (kept in the kit by these keys).
    static constexpr const char* BOSS_HP_BOX = "level_boss_hp";
    static constexpr const char* WAVE_BOX = "level_wave";
    // Gold below this is refilled to PURSE_TOP while endless gold is on.
    static constexpr int PURSE_FLOOR = 100000;
    static constexpr int PURSE_TOP = 999999;

    // Whether a build with these features has the menu: a debug build or one with `devmenu`.
    static bool available(const engine::BuildFeatures& features);

    // context: the run's services; content: the packaged scenes the stage list is read from.
    // With features that do not offer the menu it builds nothing and does nothing.
    DevMenu(ScreenContext context, const engine::BuildFeatures& features, const engine::Content* content);
    ~DevMenu() override;

    // ---- DevMenuPanel ----
    bool panel_visible() const override;
    // Opens the panel when closed (marking the records tainted, refreshing the readouts)
    // and closes it when open.
    void toggle() override;

    bool enabled() const { return enabled_; }

    // ---- the tester's state: memory only, lost at exit ----
    bool god_mode = false;
    bool infinite_gold = false;
    double enemy_hp_mult = 1.0;
    double enemy_speed_mult = 1.0;
    double tower_damage_mult = 1.0;
    bool show_ranges = false;
    bool show_enemy_info = false;
    bool show_path = false;
    bool show_plots = false;
    bool show_stats = false;
    // The overlap areas of the battle drawn over its field (engine/render/overlap_debug_draw.h).
    bool show_collisions = false;
    // The Maelstrom's tide calendar and saved descent, handed over by the game.
    RiftDevTools rift_tools;

    // ---- the panel ----
    engine::Control* panel() const;
    engine::Control* stats_box() const;
    engine::Label* stats_label() const;
    engine::Button* close_button() const;
    DevMenuKit& kit() { return kit_; }
    // A page's column and its tab; null for a name not among PAGES.
    engine::VBoxContainer* page(std::string_view name) const;
    engine::Button* tab(std::string_view name) const;
    const std::string& shown_page() const { return shown_page_; }
    // Shows that page, hides the others, keeps only its tab pressed and refreshes.
    void show_page(std::string_view name);
    // Rewrites every readout, and enables the level-only buttons with a battle; nothing
    // while the panel is hidden.
    void refresh_readouts();
    // Runs at every refresh, after the frame's own readouts (the pages' readouts).
    void add_refresher(std::function<void()> refresh) { refreshers_.push_back(std::move(refresh)); }
    // Runs when the hooked battle changes (the Towers page re-captions its Fill buttons).
    void add_hook_listener(std::function<void(StageScreen*)> listener) {
        hook_listeners_.push_back(std::move(listener));
    }

    // ---- what the pages share ----
    // The battle hooked now; null without one.
    StageScreen* hooked_level() const;
    // Opens a packaged scene ("scenes/levels/stage_3"); false, with the warning
    // "DevMenu: no scene at %s", when there is none.
    bool go_to_scene(std::string_view path);
    // Opens a named screen; false, with the same warning, when it cannot be opened.
    bool go_to_screen(std::string_view name, const OpenOptions& options);
    // The "economy_status" line: the message, after "Failed: " when not ok; then a refresh.
    void economy_result(bool ok, const std::string& message);
    // Saves the shop; when the save fails, puts the wallet and the supplies back as given
    // and reports it. Announces the change when it stands.
    bool save_shop_edit(long long old_diamonds, const std::map<std::string, int, std::less<>>& old_owned);
    // 0 empties the supplies bag; otherwise adds amount of each of the five supplies.
    void stock_items(int amount);
    // Opens the battle's supplies list and hides the panel; a failure without one.
    void open_battle_items();
    // A press acting on the battle running at that moment, then refreshing the readouts;
    // nothing without one.
    std::function<void()> on_battle(std::function<void(StageScreen&)> act);
    // The battle running now; null without one.
    StageScreen* battle_now() const;
    // Runs fn after that many frames (the menu's own, paused or not).
    void after_frames(int frames, std::function<void()> fn) { delayed_.push_back({frames, std::move(fn)}); }
    // Halfway along the battle's road, in world coordinates; (960, 540) without one.
    engine::Vec2 map_point() const;
    // Opens the current screen anew: the named screen with the options it was opened with,
    // or the running battle's stage; nothing (false) when it cannot be told.
    bool reload_screen();
    // The per-user data folder (the profile list's); empty without the profiles.
    std::filesystem::path data_folder() const;
    // The operating system's services; null without the platform.
    engine::OsServices* os() const;
    // Milliseconds since the game started.
    long long run_msec() const;
    // The game's paused state as the menu flips it: the menu takes or lets go of its own
    // hold; another owner's pause stays.
    void toggle_pause();
    bool paused_by_menu() const { return pause_.held(); }
    // Lets the game run for one frame and holds it paused again.
    void step_frame();
    // Switches the collision shapes' drawing for the battles hooked from now on.
    void set_collision_shapes(bool on);
    // Where a screenshot's picture comes from (the window's canvas); none: no screenshot.
    void set_screen_capture(std::function<engine::Image()> capture) { capture_ = std::move(capture); }
    // Hides the panel, waits two drawn frames, writes "dev_shot_<local time>.png" in the data
    // folder and shows the panel again; done hears the file and whether it was written.
    void screenshot(std::function<void(const std::filesystem::path&, bool)> done = {});
    // The camp's ambience switch over the current screen's children (app/ knows the camp):
    // true when it found a director to switch.
    void set_ambience_switch(std::function<bool(engine::Node& screen)> toggle) { ambience_ = std::move(toggle); }
    bool toggle_ambience();

    // ---- readouts ----
    // "Current scene: ..." as the Nav page shows it.
    std::string scene_line() const;
    std::array<std::string, 4> stats_lines() const;
    std::string state_report() const;
    OverlayLayers overlay_layers() const { return {show_ranges, show_enemy_info, show_path, show_plots}; }
    // The overlay living in the current scene; null while no layer is on.
    DevOverlay* overlay() const { return overlay_.get(); }
    const engine::Content* content() const { return content_; }
    // Where the frame statistics take the draw calls from (the window's canvas).
    void set_draw_call_source(std::function<std::size_t()> source);

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;
    // Back closes the panel.
    void on_back() override;

private:
    void build();
    void build_header(engine::VBoxContainer& column);
    engine::VBoxContainer& make_page(std::string_view name);
    void build_stats_box();
    void fit_panel_width();
    bool handle_input(engine::InputEvent& ev);
    void corner_touch(double now_sec);
    void stay_on_top();
    void run_delayed();
    void hook_level(StageScreen* level);
    void on_level_child_entered(engine::Node& child);
    void apply_per_frame_cheats(StageScreen& level);
    void sync_overlay();
    void add_collision_draw(StageScreen& level);

    bool enabled_ = false;
    const engine::Content* content_ = nullptr;
    DevMenuKit kit_;
    engine::NodeRef<engine::CanvasLayer> layer_;
    engine::NodeRef<engine::PanelContainer> panel_;
    engine::NodeRef<engine::Control> page_root_;
    engine::NodeRef<engine::Button> close_;
    engine::NodeRef<engine::Control> stats_box_;
    engine::NodeRef<engine::Label> stats_label_;
    engine::NodeRef<engine::FrameStats> frame_stats_;
    struct Page {
        engine::NodeRef<engine::Control> scroll;
        engine::NodeRef<engine::VBoxContainer> column;
        engine::NodeRef<engine::Button> tab;
    };
    std::map<std::string, Page, std::less<>> pages_;
    std::string shown_page_;
    std::vector<std::function<void()>> refreshers_;
    std::vector<std::function<void(StageScreen*)>> hook_listeners_;
    engine::NodeRef<StageScreen> hooked_;
    engine::ConnectionId hook_connection_ = 0;
    bool hooked_any_ = false;
    std::deque<double> corner_touches_;
    double refresh_clock_ = 0.0;
    double panel_width_ = 0.0;
    bool input_hooked_ = false;
    bool raise_queued_ = false;
    engine::NodeRef<DevOverlay> overlay_;
    struct Delayed {
        int frames = 0;
        std::function<void()> fn;
    };
    std::vector<Delayed> delayed_;
    engine::PauseHold pause_;
    std::function<engine::Image()> capture_;
    std::function<bool(engine::Node&)> ambience_;
};

// Adds the menu under the tree's root when the build offers it; null when it does not,
// and then nothing of it exists.
DevMenu* install_dev_menu(engine::SceneTree& tree, ScreenContext context, const engine::BuildFeatures& features,
                          const engine::Content* content);

}  // namespace game
