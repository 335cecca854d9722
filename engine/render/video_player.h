// Plays a short Ogg Theora clip: decodes frames into a texture as time passes,
// loops or finishes, and is stretched into its rectangle when drawn. The clip's
// Vorbis sound, when it has one, plays on a mixer bus. A missing clip says so,
// so the screen can show its fallback instead. The decoder (libtheoradec) is opened with the
// first clip (engine/render/theora_library.h); without it every clip is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/canvas_item.h"
#include "engine/core/runtime_context.h"
#include "engine/core/weak_handle.h"
#include "engine/render/texture.h"

namespace engine {

class Content;

class VideoPlayer : public CanvasItem {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Opens a packaged clip ("assets/video/intro"); false, with missing() true, when
    // it does not exist or is no Theora clip, or the decoder library cannot be opened.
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
    const std::vector<std::uint8_t>& frame_rgba() const;
    // The texture the pictures are decoded into: one per opened clip, its pixels (and
    // revision) changing with every frame. Null when the clip is missing.
    const TexturePtr& texture() const { return texture_; }
    // Frames shown since play() (loops included).
    std::int64_t frames_shown() const { return frames_shown_; }

    // Sound: the clip's Vorbis track plays on a bus of the mixer (the tree's, context().audio,
    // unless one is set), or not at all when silent. A bus the mixer lacks plays on "Master".
    void set_audio_server(AudioServer* server) { server_ = server; }
    void set_bus(std::string bus);
    const std::string& bus() const { return bus_; }
    void set_silent(bool on);
    bool silent() const { return silent_; }
    // Whether the opened clip has a sound track.
    bool has_sound() const { return sound_.has_value(); }
    // Told when the clip's sound starts (with the bus) and stops; never while silent.
    using SoundHook = std::function<void(bool start, const std::string& bus)>;
    void set_sound_hook(SoundHook hook) { sound_hook_ = std::move(hook); }

    Signal<> frame_changed;
    Signal<> finished;

    void draw(Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    class Decoder;
    bool restart_decoder();
    bool show_next_frame();
    void sound(bool start);
    void stop_voice();
    AudioServer* audio_server() const { return server_ ? server_ : context_of(*this).audio; }

    std::string data_;
    std::unique_ptr<Decoder> decoder_;
    TexturePtr texture_;
    bool has_frame_ = false;  // a picture was decoded since the clip opened
    std::optional<AudioStream> sound_;
    AudioServer* server_ = nullptr;
    WeakRef<AudioServer> voice_server_;  // where voice_ plays
    VoiceId voice_;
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
