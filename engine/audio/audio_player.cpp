#include "engine/audio/audio_player.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"

namespace engine {

template <class Base>
BasicAudioPlayer<Base>::BasicAudioPlayer(std::string name) : Base(std::move(name)) {}

template <class Base>
BasicAudioPlayer<Base>::~BasicAudioPlayer() {
    if (AudioServer* s = server())
        for (const Play& p : plays_) s->stop_voice(p.id);
}

template <class Base>
void BasicAudioPlayer<Base>::set_stream(AudioStream stream) {
    stop();
    takes_.reset();
    stream_ = std::move(stream);
}

template <class Base>
void BasicAudioPlayer<Base>::set_stream(AudioStreamRandomizer takes) {
    stop();
    stream_.reset();
    takes_ = std::move(takes);
}

template <class Base>
const AudioStream* BasicAudioPlayer<Base>::stream() const {
    if (stream_) return &*stream_;
    if (!plays_.empty()) return &plays_.back().stream;
    return nullptr;
}

template <class Base>
void BasicAudioPlayer<Base>::set_bus(std::string bus) {
    bus_ = std::move(bus);
    if (AudioServer* s = server()) {
        const std::string target = resolved_bus();
        for (const Play& p : plays_) s->set_voice_bus(p.id, target);
    }
}

template <class Base>
void BasicAudioPlayer<Base>::set_volume_db(double db) {
    volume_db_ = std::isfinite(db) ? db : SILENCE_DB;
    push_params();
}

template <class Base>
void BasicAudioPlayer<Base>::set_pitch_scale(double scale) {
    pitch_scale_ = (std::isfinite(scale) && scale > 0.0) ? scale : 1.0;
    push_params();
}

template <class Base>
std::string BasicAudioPlayer<Base>::resolved_bus() {
    AudioServer* s = server();
    if (!s || s->has_bus(bus_)) return bus_;
    if (warned_bus_ != bus_) {
        spdlog::warn("AudioPlayer: {} plays on Master, the bus {} does not exist", this->name(), bus_);
        warned_bus_ = bus_;
    }
    return "Master";
}

template <class Base>
void BasicAudioPlayer<Base>::play(double from_sec) {
    if (takes_) {
        const AudioStreamRandomizer::Pick pick = takes_->next();
        if (pick.stream) start(*pick.stream, pick.pitch_scale, pick.volume_offset_db, from_sec);
    } else if (stream_) {
        start(*stream_, 1.0, 0.0, from_sec);
    }
}

template <class Base>
void BasicAudioPlayer<Base>::start(const AudioStream& stream, double pitch, double volume_offset_db, double from_sec) {
    AudioServer* s = server();
    if (!s || !stream.valid()) return;
    stream_paused_ = false;
    while (static_cast<int>(plays_.size()) >= max_polyphony_) {
        s->stop_voice(plays_.front().id);
        plays_.erase(plays_.begin());
    }
    Play p{{}, stream, pitch, volume_offset_db};
    p.id = s->start_voice(stream, resolved_bus(), from_sec, params_for(p));
    if (p.id.valid()) plays_.push_back(std::move(p));
}

template <class Base>
void BasicAudioPlayer<Base>::stop() {
    if (AudioServer* s = server())
        for (const Play& p : plays_) s->stop_voice(p.id);
    plays_.clear();
}

template <class Base>
void BasicAudioPlayer<Base>::seek(double sec) {
    if (plays_.empty()) return;
    Play p = plays_.back();
    plays_.pop_back();
    if (AudioServer* s = server()) {
        s->stop_voice(p.id);
        p.id = s->start_voice(p.stream, resolved_bus(), sec, params_for(p));
        if (p.id.valid()) plays_.push_back(std::move(p));
    }
}

template <class Base>
void BasicAudioPlayer<Base>::set_stream_paused(bool paused) {
    stream_paused_ = paused;
    push_params();
}

template <class Base>
bool BasicAudioPlayer<Base>::playing() const {
    AudioServer* s = server();
    return s && std::any_of(plays_.begin(), plays_.end(), [s](const Play& p) { return s->voice_active(p.id); });
}

template <class Base>
double BasicAudioPlayer<Base>::playback_position_sec() const {
    AudioServer* s = server();
    if (!s || plays_.empty()) return 0.0;
    return s->voice_position_sec(plays_.back().id);
}

template <class Base>
int BasicAudioPlayer<Base>::voice_count() const {
    AudioServer* s = server();
    if (!s) return 0;
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [s](const Play& p) { return s->voice_active(p.id); }));
}

template <class Base>
bool BasicAudioPlayer<Base>::is_audible(double threshold_db) const {
    AudioServer* s = server();
    return s && std::any_of(plays_.begin(), plays_.end(),
                            [&](const Play& p) { return s->voice_peak_db(p.id) > threshold_db; });
}

template <class Base>
PropertyTweener& BasicAudioPlayer<Base>::tween_volume_db(Tween& tween, double to_db, double duration_sec) {
    return tween.tween_property<double>(
        this, [this] { return volume_db_; }, [this](double db) { set_volume_db(db); }, to_db, duration_sec);
}

template <class Base>
VoiceParams BasicAudioPlayer<Base>::params_for(const Play& p) const {
    VoiceParams v;
    v.volume_db = volume_db_ + p.volume_offset_db;
    v.pitch_scale = pitch_scale_ * p.pitch;
    v.paused = stream_paused_ || held_by_pause_;
    spatialize(v);
    return v;
}

template <class Base>
void BasicAudioPlayer<Base>::push_params() {
    AudioServer* s = server();
    if (!s) return;
    for (const Play& p : plays_) s->set_voice_params(p.id, params_for(p));
}

template <class Base>
void BasicAudioPlayer<Base>::on_enter_tree() {
    Base::on_enter_tree();
    // The frame hook runs even while the tree is paused, so a pausable player can hold its sound.
    frame_connection_ = this->tree()->process_frame.connect([this](double) { frame(); }, this);
}

template <class Base>
void BasicAudioPlayer<Base>::on_exit_tree() {
    if (this->tree()) this->tree()->process_frame.disconnect(frame_connection_);
    stop();
    Base::on_exit_tree();
}

template <class Base>
void BasicAudioPlayer<Base>::frame() {
    AudioServer* s = server();
    if (!s) return;
    held_by_pause_ = !this->can_process();
    const bool had = !plays_.empty();
    std::erase_if(plays_, [s](const Play& p) { return !s->voice_active(p.id); });
    push_params();
    if (had && plays_.empty()) finished.emit();
}

template class BasicAudioPlayer<Node>;
template class BasicAudioPlayer<Node2D>;

void AudioPlayer2D::spatialize(VoiceParams& params) const {
    const AudioServer* s = server();
    if (!s) return;
    const Vec2 offset = global_position() - s->listener_position();
    const double distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    const double left = 1.0 - distance / max_distance_px_;
    params.attenuation = left <= 0.0 ? 0.0 : std::pow(left, attenuation_);
    params.pan = std::clamp(offset.x / pan_range_px_, -1.0, 1.0);
}

}  // namespace engine
