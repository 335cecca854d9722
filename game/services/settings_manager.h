// The device's settings, shared by every profile: volumes, motion and glow, tips and
// waves, language, the window and video choices, the HUD scale, panel layouts and the
// installation id, kept in "settings_data.json" and applied the moment they change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/io/build_features.h"
#include "engine/io/command_line.h"
#include "engine/io/frame_end_save.h"
#include "engine/io/user_dir.h"
#include "engine/render/material.h"
#include "engine/ui/control.h"

namespace engine {
class AudioServer;
class TranslationServer;
class Label;
class CanvasLayer;
}  // namespace engine

namespace game {

// Where the sound volumes land: the mixer's buses, in decibels.
class BusVolumeSink {
public:
    virtual ~BusVolumeSink() = default;
    virtual bool has_bus(const std::string& bus) const = 0;
    virtual void set_bus_volume_db(const std::string& bus, double volume_db) = 0;
    virtual void set_bus_mute(const std::string& bus, bool mute) = 0;
};

// The mixer's buses behind BusVolumeSink.
class MixerBusSink : public BusVolumeSink {
public:
    explicit MixerBusSink(engine::AudioServer& mixer) : mixer_(mixer) {}
    bool has_bus(const std::string& bus) const override;
    void set_bus_volume_db(const std::string& bus, double volume_db) override;
    void set_bus_mute(const std::string& bus, bool mute) override;

private:
    engine::AudioServer& mixer_;
};

// Where the global shader values land ("motion_time", "motion_effects_enabled", "glow_enabled").
class ShaderGlobalSink {
public:
    virtual ~ShaderGlobalSink() = default;
    virtual void set_global_float(const std::string& name, double value) = 0;
    virtual void set_global_bool(const std::string& name, bool value) = 0;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};
struct PixelSize {
    int w = 0, h = 0;
    bool operator==(const PixelSize&) const = default;
};

enum class VsyncMode { On, Off, Adaptive };

// What the video settings ask of the game window.
class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual int monitor_count() const = 0;
    // The monitor the window is on.
    virtual int current_monitor() const = 0;
    // A monitor's area without task bars, in desktop pixels: where a window may go.
    virtual PixelRect usable_area(int monitor) const = 0;
    // A monitor's whole area, task bars included: its own size, which full screen takes.
    virtual PixelRect full_area(int monitor) const = 0;
    // The monitor the system calls its primary one.
    virtual int primary_monitor() const = 0;
    virtual PixelSize window_size() const = 0;
    // A framed, resizable window (leaves any full screen).
    virtual void set_windowed() = 0;
    virtual void move_to_monitor(int monitor) = 0;
    // exclusive: the display's own full-screen mode; otherwise a borderless window over the monitor.
    virtual void set_fullscreen(bool exclusive) = 0;
    virtual void set_window_rect(const PixelRect& rect) = 0;
    virtual void set_min_size(PixelSize size) = 0;
    virtual void set_vsync(VsyncMode mode) = 0;
    // 0: no cap.
    virtual void set_max_fps(int fps) = 0;
    virtual void set_mouse_confined(bool confined) = 0;
};

// The full-screen rectangle of the brightness cover: redraws the screen behind it with
// each channel raised to the power 1 / brightness (program "resources/brightness_cover").
class BrightnessCover : public engine::Control {
public:
    static constexpr std::string_view SHADER = "resources/brightness_cover";

    BrightnessCover();
    double brightness() const { return brightness_; }
    void set_brightness(double b);
    // One channel as the cover shows it: c below 0 reads as 0, then c^(1/brightness).
    static double correct(double channel, double brightness);
    const engine::MaterialPtr& material() const { return material_; }
    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;

private:
    double brightness_ = 1.0;
    engine::MaterialPtr material_;
};

// What the service reaches outside itself. Every pointer may be null (that effect is
// then skipped) and must outlive the service.
struct SettingsWiring {
    // Null: the service keeps a translation server of its own as a child.
    engine::TranslationServer* translations = nullptr;
    BusVolumeSink* buses = nullptr;
    ShaderGlobalSink* shader_globals = nullptr;
    VideoBackend* video = nullptr;
    // Bytes from a cryptographic generator, empty on failure; empty function: the system's.
    std::function<std::vector<std::uint8_t>(std::size_t)> random_bytes;
    engine::BuildFeatures features = engine::BuildFeatures::from_build();
    engine::CommandLine command_line;
    // Whether the run has a real display (false for headless runs).
    bool has_display = false;
};

class SettingsManager : public engine::Node {
public:
    static constexpr std::string_view SAVE_PATH = "settings_data.json";
    static constexpr double PANEL_SCALE_MIN = 0.6;
    static constexpr double PANEL_SCALE_MAX = 1.4;
    static constexpr std::array<std::string_view, 3> WINDOW_MODES = {"windowed", "borderless", "fullscreen"};
    static constexpr std::array<std::string_view, 3> VSYNC_MODES = {"on", "off", "adaptive"};
    static constexpr std::array<int, 8> FPS_CAPS = {30, 60, 90, 120, 144, 165, 240, 0};

    // Whether decorative motion and glows are on, for the self-drawn pieces of a screen to
    // read each frame wherever they stand in from's tree; both on where no settings are found.
    struct Effects {
        bool motion = true;
        bool glow = true;
    };
    static Effects effects_in(const engine::Node& from);
    static constexpr std::array<PixelSize, 13> RESOLUTIONS = {{{1280, 720},
                                                               {1280, 800},
                                                               {1366, 768},
                                                               {1440, 900},
                                                               {1600, 900},
                                                               {1680, 1050},
                                                               {1920, 1080},
                                                               {1920, 1200},
                                                               {2560, 1080},
                                                               {2560, 1440},
                                                               {2560, 1600},
                                                               {3440, 1440},
                                                               {3840, 2160}}};
    static constexpr PixelSize MIN_WINDOW = {960, 540};
    static constexpr int TITLE_BAR = 32;
    static constexpr double BRIGHTNESS_MIN = 0.5, BRIGHTNESS_MAX = 1.5;
    static constexpr double HUD_SCALE_MIN = 0.75, HUD_SCALE_MAX = 1.25;
    static constexpr int FPS_COUNTER_LAYER = 128;
    static constexpr int BRIGHTNESS_LAYER = 126;

    using Wiring = SettingsWiring;

    // Registers the translations, loads the file, applies what it holds and sets the
    // locale. Writes nothing.
    SettingsManager(engine::UserDir dir, Wiring wiring = {});

    // Desktop build, real display, and no "-s"/"--script" on the command line.
    static bool video_supported(const engine::BuildFeatures& features, const engine::CommandLine& command_line,
                                bool has_display);
    bool video_supported() const { return video_supported_; }
    // Whether panel layouts live in the file (false: in a scratch store for this run only).
    bool layouts_in_file() const { return layouts_in_file_; }

    // ---- sound ----------------------------------------------------------
    void set_master_volume(double value);
    void set_music_volume(double value);
    void set_sfx_volume(double value);
    // 20 * log10(value / 100); nullopt for silence (0 or less).
    static std::optional<double> volume_db(double value);

    // ---- motion, glow, tips, waves --------------------------------------
    void set_motion_effects_enabled(bool enabled);
    void set_glowing_effects(bool enabled);
    void set_show_tips(bool enabled);
    void mark_device_tip_seen(const std::string& id);
    void set_auto_start_waves(bool enabled);
    void set_scroll_speed(double value);
    void complete_cave_intro();

    // ---- language -------------------------------------------------------
    // Ignored for a code outside the language list.
    void set_language(const std::string& locale);
    engine::TranslationServer& translations() const { return *translations_; }

    // ---- installation id ------------------------------------------------
    // 32 lower-case hex digits, made (and saved) at the first request. Empty only when
    // the system's secure generator fails; then no id is kept and the next request tries again.
    std::string install_id();

    // ---- panel layouts --------------------------------------------------
    // A copy of the record stored for a panel, or an empty object.
    nlohmann::json panel_layout(const std::string& id) const;
    // An empty (or non-object) record removes the panel's entry; any other is stored as given.
    void set_panel_layout(const std::string& id, const nlohmann::json& record);
    void reset_panel_layouts();
    // The layout filter applied to the file's value.
    static nlohmann::json filter_layouts(const nlohmann::json& stored);

    // ---- window and video -----------------------------------------------
    void set_window_mode(const std::string& mode);
    void set_window_size(PixelSize size);
    void set_window_screen(int index);
    void set_vsync(const std::string& mode);
    void set_max_fps(int fps);
    void set_confine_mouse(bool enabled);
    void set_brightness(double value);
    void set_hud_scale(double value);
    void set_show_fps(bool enabled);
    // hud_scale where video is supported, else 1.0.
    double effective_hud_scale() const { return video_supported_ ? hud_scale : 1.0; }
    // Applies the window, vsync, the frame cap, the pointer, the frame counter and the cover.
    void apply_video();
    // Hands over the game window and the canvas's shader values once they exist (null for
    // either: let go of it, before it goes). Sets the minimum size and pushes the shader
    // values at once; applies the video settings too when start-up has already done so
    // (before that, start-up applies them with the window just given).
    void attach_video(VideoBackend* video, ShaderGlobalSink* shader_globals);
    // The game window the video settings act on; null while none is attached.
    VideoBackend* video_backend() const { return wiring_.video; }
    // The window's place and size for windowed mode on a monitor's usable area.
    static PixelRect windowed_rect(PixelSize wanted, const PixelRect& usable);
    // The layers shown while their values ask for them (null otherwise).
    engine::Label* fps_label() const;
    BrightnessCover* brightness_cover() const;

    // ---- whole service --------------------------------------------------
    // Writes the whole file atomically; false when it could not be written. With a writer,
    // every change of a frame is written once at the frame's end on the writer's thread: true
    // then means it is on its way, and a failed write warns when its result comes back.
    bool save_settings();
    // Saves through this writer from now on (nullptr: at once).
    void set_writer(engine::BackgroundWriter* writer) { saver_.set_writer(writer); }
    // Writes what waits, again what failed, and waits for the disk.
    void save_on_exit();
    // A change not yet known to be on disk (always false without a writer).
    bool has_unsaved_changes() const { return saver_.unsaved(); }
    // Reads the file over the values in memory.
    void load_settings();
    // Pushes the global shader values and the bus volumes from the values in memory.
    void apply_all();

    // ---- saved values (read by many; the developer menu writes some directly) ----
    double master_volume = 100.0;
    double music_volume = 100.0;
    double sfx_volume = 100.0;
    double scroll_speed = 1.0;
    bool motion_effects_enabled = true;
    bool glowing_effects = true;
    bool auto_start_waves = false;
    bool show_tips = true;
    std::map<std::string, bool> seen_device_tips;
    std::string language = "en";
    bool cave_intro_completed = false;
    bool language_selected = false;
    std::string window_mode = "windowed";
    PixelSize window_size;
    int window_screen = -1;
    std::string vsync = "on";
    int max_fps = 0;
    bool confine_mouse = false;
    bool show_fps = false;
    std::string last_fullscreen_mode = "borderless";
    double brightness = 1.0;
    double hud_scale = 1.0;
    // The layouts of the file (the scratch store is used instead in runs without a display).
    nlohmann::json hud_layout = nlohmann::json::object();

    // ---- values never saved ----------------------------------------------
    // Seconds of decorative motion; stands still while motion is off.
    double motion_time = 0.0;

    engine::Signal<bool> motion_effects_changed;
    engine::Signal<> panel_layouts_reset;
    engine::Signal<> video_changed;
    engine::Signal<double> hud_scale_changed;

protected:
    void on_ready() override;
    void process(double dt_sec) override;
    void input(engine::InputEvent& ev) override;

private:
    void set_volume(double& field, const char* bus, double value);
    void apply_bus(const char* bus, double value) const;
    void push_shader_globals() const;
    void apply_window();
    void apply_vsync();
    void apply_pointer();
    void apply_fps_counter();
    void apply_cover();
    void video_setter_done();
    // The whole file's text; empty, with a warning, when it cannot be made.
    std::string settings_text() const;
    nlohmann::json& layout_store() { return layouts_in_file_ ? hud_layout : scratch_layouts_; }
    const nlohmann::json& layout_store() const { return layouts_in_file_ ? hud_layout : scratch_layouts_; }

    engine::UserDir dir_;
    Wiring wiring_;
    engine::FrameEndSave saver_;
    engine::TranslationServer* translations_ = nullptr;
    bool video_supported_ = false;
    bool layouts_in_file_ = true;
    nlohmann::json scratch_layouts_ = nlohmann::json::object();
    std::string install_id_;
    engine::NodeRef<engine::CanvasLayer> fps_layer_;
    engine::NodeRef<engine::Label> fps_label_;
    engine::NodeRef<engine::CanvasLayer> cover_layer_;
    engine::NodeRef<BrightnessCover> cover_;
    double fps_window_sec_ = 0.0;
    int fps_frames_ = 0;
    bool startup_video_done_ = false;
};

}  // namespace game
