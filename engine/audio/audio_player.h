// Nodes that play sound through the AudioServer: AudioPlayer plays a stream on a bus;
// AudioPlayer2D also pans and fades it by its distance from the listener.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_randomizer.h"
#include "engine/core/canvas_item.h"
#include "engine/core/node.h"
#include "engine/core/runtime_context.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"

namespace engine {

// The player's behaviour, shared by the plain and the positional node.
template <class Base>
class BasicAudioPlayer : public Base {
public:
    explicit BasicAudioPlayer(std::string name = "AudioPlayer");
    ~BasicAudioPlayer() override;

    // The mixer this player uses; without one it plays on its tree's mixer (context().audio).
    void set_server(AudioServer* server) {
        server_ = server;
        has_server_ = server != nullptr;
    }
    // Null once a server given to it is gone, and outside a tree when none was given.
    AudioServer* server() const { return has_server_ ? server_.get() : context_of(*this).audio; }

    // Setting a stream stops what plays.
    void set_stream(AudioStream stream);
    void set_stream(AudioStreamRandomizer takes);
    // The stream set, or for takes the one played last; nullptr when none.
    const AudioStream* stream() const;
    AudioStreamRandomizer* randomizer() { return takes_ ? &*takes_ : nullptr; }

    // A bus the server lacks plays on "Master", with one warning per player.
    void set_bus(std::string bus);
    const std::string& bus() const { return bus_; }
    void set_volume_db(double db);
    double volume_db() const { return volume_db_; }
    void set_pitch_scale(double scale);
    double pitch_scale() const { return pitch_scale_; }
    // Plays that may sound at once; a play beyond it cuts off the oldest.
    void set_max_polyphony(int n) { max_polyphony_ = n < 1 ? 1 : n; }
    int max_polyphony() const { return max_polyphony_; }

    void play(double from_sec = 0.0);
    void stop();
    // Moves the newest play to a position.
    void seek(double sec);
    // Holds every play where it is; play() from a paused player starts anew.
    void set_stream_paused(bool paused);
    bool stream_paused() const { return stream_paused_; }

    bool playing() const;
    // Position of the newest play, seconds; 0 when nothing plays.
    double playback_position_sec() const;
    int voice_count() const;
    // Whether any of its plays sounds above the threshold right now.
    bool is_audible(double threshold_db = -60.0) const;

    // Adds a fade of volume_db to `to_db` over the time to a tween.
    PropertyTweener& tween_volume_db(Tween& tween, double to_db, double duration_sec);

    // Every play has ended by itself (not by stop()).
    Signal<> finished;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    // Positional players add pan and distance here.
    virtual void spatialize(VoiceParams& params) const { (void)params; }

private:
    struct Play {
        VoiceId id;
        AudioStream stream;
        double pitch = 1.0;
        double volume_offset_db = 0.0;
    };

    void frame();
    void start(const AudioStream& stream, double pitch, double volume_offset_db, double from_sec);
    VoiceParams params_for(const Play& p) const;
    void push_params();
    std::string resolved_bus();

    WeakRef<AudioServer> server_;
    bool has_server_ = false;
    std::optional<AudioStream> stream_;
    std::optional<AudioStreamRandomizer> takes_;
    std::vector<Play> plays_;
    std::string bus_ = "Master";
    std::string warned_bus_;
    double volume_db_ = 0.0;
    double pitch_scale_ = 1.0;
    int max_polyphony_ = 1;
    bool stream_paused_ = false;
    bool held_by_pause_ = false;
    ConnectionId frame_connection_ = 0;
};

extern template class BasicAudioPlayer<Node>;
extern template class BasicAudioPlayer<Node2D>;

class AudioPlayer : public BasicAudioPlayer<Node> {
public:
    explicit AudioPlayer(std::string name = "AudioPlayer") : BasicAudioPlayer<Node>(std::move(name)) {}
};

// Heard from the server's listener point: panned by the horizontal offset, fading out
// with distance and silent beyond max_distance_px.
class AudioPlayer2D : public BasicAudioPlayer<Node2D> {
public:
    explicit AudioPlayer2D(std::string name = "AudioPlayer2D") : BasicAudioPlayer<Node2D>(std::move(name)) {}

    void set_max_distance_px(double d) { max_distance_px_ = d > 1.0 ? d : 1.0; }
    double max_distance_px() const { return max_distance_px_; }
    // Curve of the fade: 1 is linear in distance, larger falls faster near the source.
    void set_attenuation(double exponent) { attenuation_ = exponent > 0.0 ? exponent : 1.0; }
    // Horizontal offset at which a sound is fully on one side.
    void set_pan_range_px(double px) { pan_range_px_ = px > 1.0 ? px : 1.0; }

protected:
    void spatialize(VoiceParams& params) const override;

private:
    double max_distance_px_ = 2000.0;
    double attenuation_ = 1.0;
    double pan_range_px_ = 960.0;
};

}  // namespace engine
