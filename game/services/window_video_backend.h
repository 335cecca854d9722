// The game window behind the video settings: VideoBackend over engine::Window, and the
// canvas's global shader values behind ShaderGlobalSink.
#pragma once

#include "engine/render/material.h"
#include "engine/render/window.h"
#include "game/services/settings_manager.h"

namespace game {

// The overrides defined here forward straight to the window and keep no copy, so a query answers
// with what the window reports at that moment.
class WindowVideoBackend final : public VideoBackend {
public:
    explicit WindowVideoBackend(engine::Window& window) : window_(window) {}

    // Monitor numbers pass through untranslated, here and in move_to_monitor, so the caller and
    // the window must count monitors the same way.
    int monitor_count() const override { return window_.monitor_count(); }
    int current_monitor() const override { return window_.monitor(); }
    PixelRect usable_area(int monitor) const override;
    PixelRect full_area(int monitor) const override;
    int primary_monitor() const override { return window_.primary_monitor(); }
    PixelSize window_size() const override;
    void set_windowed() override { window_.set_mode(engine::WindowMode::Windowed); }
    void move_to_monitor(int monitor) override { window_.set_monitor(monitor); }
    void set_fullscreen(bool exclusive) override;
    void set_window_rect(const PixelRect& rect) override;
    void set_min_size(PixelSize size) override { window_.set_min_size(size.w, size.h); }
    void set_vsync(VsyncMode mode) override;
    void set_max_fps(int fps) override { window_.set_max_fps(fps); }
    void set_mouse_confined(bool confined) override;

private:
    // Borrowed, not owned: the window must outlive this backend.
    engine::Window& window_;
};

// Writes the settings' global shader values where every material program reads them.
class CanvasGlobalsSink final : public ShaderGlobalSink {
public:
    explicit CanvasGlobalsSink(engine::ShaderGlobals& globals) : globals_(globals) {}
    // Name and value go through unchanged; the sink neither checks the name nor remembers what it
    // wrote.
    void set_global_float(const std::string& name, double value) override { globals_.set(name, value); }
    void set_global_bool(const std::string& name, bool value) override { globals_.set(name, value); }

private:
    // Borrowed as well, so the globals must outlive the sink.
    engine::ShaderGlobals& globals_;
};

}  // namespace game
