// The game's mixer on the SDL audio device: a tree of buses with volumes, mute and peak
// meters, and voices that play streams into them. Created once by the game and passed in;
// without a device (headless, tests) nothing plays until frames are pulled with render().
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/audio/bus_layout.h"
#include "engine/audio/decibel.h"
#include "engine/core/math.h"
#include "engine/core/weak_handle.h"

namespace engine {

namespace mixer {
struct MixState;
struct StreamFeeder;
}  // namespace mixer

// A handle to one play of a stream; stays harmless after the play has ended.
struct VoiceId {
    int slot = -1;
    std::uint32_t gen = 0;
    bool valid() const { return slot >= 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
    double volume_db = 0.0;
    double pitch_scale = 1.0;
    double pan = 0.0;          // -1 left .. 1 right
    double attenuation = 1.0;  // linear factor from distance
    bool paused = false;
};

struct StereoPeak {
    double left_db = SILENCE_DB;
    double right_db = SILENCE_DB;
    double max_db() const { return left_db > right_db ? left_db : right_db; }
};

class AudioServer : public Tracked {
public:
    static constexpr int MIX_RATE = 48000;

    // Starts with "Master" alone, or the given bus layout, and the null device.
    AudioServer() : AudioServer(BusLayout::master_only()) {}
    explicit AudioServer(const BusLayout& layout);
    ~AudioServer() override;
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // ---- device ---------------------------------------------------------
    // Opens the SDL audio device (48 kHz stereo floats); false, with a warning, when there is none.
    bool open_device();
    void close_device();
    bool has_device() const { return device_ != 0; }
    // Until open_device is next called (whether a device opens or not) or frames are rendered by
    // hand, streamed voices decode nothing: the start opens the device after its first frame and
    // the music started before then need not be decoded ahead of that frame. open_device fills
    // their rings before the device starts pulling.
    void hold_decoding_until_device() { decoding_held_ = device_ == 0; }
    bool decoding_held() const { return decoding_held_; }
    // Once a frame from the main loop: tops up streamed voices, collects ended ones.
    void update();
    // Mixes frames.size() / 2 stereo frames by hand (null device only).
    void render(std::span<float> frames);
    std::vector<float> render_frames(int frames);

    // ---- buses ----------------------------------------------------------
    // Replaces every bus; "Master" is always there and first. Bad sends go to "Master".
    void load_layout(const BusLayout& layout);
    // A new bus feeding `send`; false when the name is taken or empty, or no slot is left.
    bool add_bus(const std::string& name, const std::string& send = "Master");
    // Removes a bus (never "Master"); what fed it, buses and voices, now feeds its target.
    bool remove_bus(const std::string& name);
    bool has_bus(const std::string& name) const { return bus_index(name) >= 0; }
    std::vector<std::string> bus_names() const;

    bool set_bus_volume_db(const std::string& name, double db);
    double bus_volume_db(const std::string& name) const;
    bool set_bus_mute(const std::string& name, bool mute);
    bool is_bus_mute(const std::string& name) const;
    // Refused for "Master", unknown buses and sends that would make a loop.
    bool set_bus_send(const std::string& name, const std::string& send);
    std::string bus_send(const std::string& name) const;
    // The bus's output after its volume, held at its peaks and decaying; the floor when silent or missing.
    StereoPeak bus_peak(const std::string& name) const;
    bool is_bus_audible(const std::string& name, double threshold_db = -60.0) const;

    // ---- voices ---------------------------------------------------------
    // Starts a play of `stream` on `bus` (a missing bus plays on "Master") from a position.
    VoiceId start_voice(const AudioStream& stream, const std::string& bus, double from_sec, const VoiceParams& p);
    void set_voice_params(VoiceId id, const VoiceParams& p);
    void set_voice_bus(VoiceId id, const std::string& bus);
    void stop_voice(VoiceId id);
    // Started and not yet ended or stopped.
    bool voice_active(VoiceId id) const;
    double voice_position_sec(VoiceId id) const;
    double voice_peak_db(VoiceId id) const;
    int active_voice_count() const;

    // ---- listener -------------------------------------------------------
    // The point positional players hear from: the view's centre, set by the game each frame.
    void set_listener_position(Vec2 p) { listener_ = p; }
    Vec2 listener_position() const { return listener_; }

private:
    struct Bus {
        std::string name;
        double volume_db = 0.0;
        bool mute = false;
        int send = -1;
        std::uint32_t gen = 0;
        bool used = false;
    };
    struct VoiceHold;
    struct Grave;

    int bus_index(const std::string& name) const;
    bool would_loop(int bus, int send) const;
    void publish_buses();  // caller holds lock_
    void mix(float* out, int frames);
    void release_voice(int slot);  // caller holds lock_
    void collect_graves();
    void update_voice_control(int slot, const VoiceParams& p);  // caller holds lock_
    // Ends a hold of the decoding, filling every streamed voice's ring.
    void release_decoding();
    static void sdl_callback(void* self, std::uint8_t* stream, int len);

    std::unique_ptr<mixer::MixState> state_;
    std::vector<Bus> buses_;
    std::vector<VoiceHold> holds_;
    std::vector<Grave> graves_;
    mutable std::mutex lock_;
    std::uint64_t snap_serial_ = 0;  // bumped as the audio side takes a snapshot
    std::uint64_t done_serial_ = 0;  // the snapshot the audio side last finished with
    bool mixing_ = false;
    std::uint32_t next_gen_ = 1;
    std::uint32_t device_ = 0;
    bool decoding_held_ = false;
    Vec2 listener_;
};

}  // namespace engine
