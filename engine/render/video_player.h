// Plays a short Ogg Theora clip: decodes frames into an RGBA buffer as time
// passes, loops or finishes, and is stretched into a rectangle when drawn.
// The texture upload follows frame_changed; a missing clip says so, so the
// screen can show its fallback instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/canvas_item.h"

namespace engine {

class Content;

class VideoPlayer : public CanvasItem {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Opens a packaged clip ("assets/video/intro"); false, with missing() true, when
    // it does not exist or is no Theora clip.
    bool open(const Content& content, std::string_view path);
    bool open_bytes(std::string data);
    bool missing() const { return missing_; }

    void play();
    void stop();
    bool playing() const { return playing_; }
    void set_loop(bool on) { loop_ = on; }
    bool loop() const { return loop_; }

    // Where the clip is stretched to, in the item's local frame; the clip's own size when unset.
    void set_rect(const Rect2& r) { rect_ = r; }
    Rect2 rect() const;

    int width() const { return width_; }
    int height() const { return height_; }
    double frames_per_sec() const { return fps_; }
    // The current picture, width × height × 4 bytes, rows top first.
    const std::vector<std::uint8_t>& frame_rgba() const { return rgba_; }
    // Frames shown since play() (loops included).
    std::int64_t frames_shown() const { return frames_shown_; }

    // Sound: played on a bus, or not at all. The mixer connects through the hook, which
    // is told when the clip's sound should start (with the bus) and stop.
    void set_bus(std::string bus) { bus_ = std::move(bus); }
    const std::string& bus() const { return bus_; }
    void set_silent(bool on) { silent_ = on; }
    bool silent() const { return silent_; }
    using SoundHook = std::function<void(bool start, const std::string& bus)>;
    void set_sound_hook(SoundHook hook) { sound_hook_ = std::move(hook); }

    Signal<> frame_changed;
    Signal<> finished;

protected:
    void process(double dt_sec) override;

private:
    class Decoder;
    bool restart_decoder();
    bool show_next_frame();
    void sound(bool start);

    std::string data_;
    std::unique_ptr<Decoder> decoder_;
    std::vector<std::uint8_t> rgba_;
    Rect2 rect_;
    bool has_rect_ = false;
    int width_ = 0;
    int height_ = 0;
    double fps_ = 0.0;
    double clock_sec_ = 0.0;  // time into the current pass of the clip
    double next_frame_sec_ = 0.0;
    std::int64_t frames_shown_ = 0;
    bool missing_ = true;
    bool playing_ = false;
    bool loop_ = false;
    bool silent_ = false;
    std::string bus_ = "Master";
    SoundHook sound_hook_;
};

}  // namespace engine
