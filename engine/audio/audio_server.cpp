#include "engine/audio/audio_server.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer_state.h"

namespace engine {

namespace {
constexpr std::size_t STREAM_RING_FRAMES = std::size_t{1} << 16;  // about 1.4 s at 48 kHz
constexpr std::size_t PUMP_FRAMES_PER_UPDATE = 16384;
}  // namespace

struct AudioServer::VoiceHold {
    bool used = false;
    std::uint32_t gen = 0;
    std::shared_ptr<const PcmData> pcm;
    std::unique_ptr<mixer::StreamFeeder> feeder;
    std::string bus_name;
    int bus = 0;
    int rate = MIX_RATE;
    std::int64_t length = 0;
    std::int64_t loop_start = 0;
    std::int64_t start = 0;
    bool loop = false;
    VoiceParams params;
};

// What a stopped voice used, kept until the audio side can no longer be reading it.
struct AudioServer::Grave {
    std::uint64_t serial = 0;
    std::shared_ptr<const PcmData> pcm;
    std::unique_ptr<mixer::StreamFeeder> feeder;
};

AudioServer::AudioServer(const BusLayout& layout) : state_(std::make_unique<mixer::MixState>()) {
    holds_.resize(mixer::MAX_VOICES);
    buses_.resize(mixer::MAX_BUSES);
    load_layout(layout);
}

AudioServer::~AudioServer() { close_device(); }

// ---- device -----------------------------------------------------------------

void AudioServer::release_decoding() {
    if (!decoding_held_) return;
    decoding_held_ = false;
    for (auto& h : holds_)
        if (h.used && h.feeder) h.feeder->pump(STREAM_RING_FRAMES);
}

bool AudioServer::open_device() {
    if (device_ != 0) return true;
    // Whatever happens below, the streams decode from here on: with a device the first mix
    // finds their rings full, and without one render() or update() tops them up.
    release_decoding();
    // Starting SDL connects to the session bus; without an address in the environment
    // libdbus would spawn dbus-launch. The standard per-user bus or none (as the window does).
    if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:runtime=yes", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("AudioServer: no audio, playing silently — {}", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = MIX_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &AudioServer::sdl_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware takes, so the mixer always sees its own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        spdlog::warn("AudioServer: no audio device, playing silently — {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioServer::close_device() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioServer::sdl_callback(void* self, std::uint8_t* stream, int len) {
    auto* server = static_cast<AudioServer*>(self);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    server->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioServer::render(std::span<float> frames) {
    if (device_ != 0) {
        std::fill(frames.begin(), frames.end(), 0.0f);
        return;
    }
    release_decoding();
    update();
    mix(frames.data(), static_cast<int>(frames.size() / 2));
}

std::vector<float> AudioServer::render_frames(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    render(out);
    return out;
}

void AudioServer::mix(float* out, int frames) {
    mixer::MixState& s = *state_;
    {
        std::lock_guard g(lock_);
        s.snap_voice_high = s.voice_high;
        std::copy_n(s.voice_ctl.begin(), s.voice_high, s.snap_voice.begin());
        s.snap_bus = s.bus_ctl;
        s.snap_order = s.order;
        s.snap_order_count = s.order_count;
        ++snap_serial_;
        mixing_ = true;
    }
    mixer::mix_snapshot(s, out, frames);
    std::lock_guard g(lock_);
    for (int v = 0; v < s.snap_voice_high; ++v) {
        const auto& run = s.voice_run[static_cast<std::size_t>(v)];
        if (!s.snap_voice[static_cast<std::size_t>(v)].on) continue;
        s.voice_status[static_cast<std::size_t>(v)] = {run.gen, run.ended, run.advanced, run.peak};
    }
    for (int k = 0; k < s.snap_order_count; ++k) {
        const auto id = static_cast<std::size_t>(s.snap_order[static_cast<std::size_t>(k)]);
        s.bus_status[id] = {s.bus_run[id].gen, s.bus_run[id].peak_l, s.bus_run[id].peak_r};
    }
    mixing_ = false;
}

void AudioServer::update() {
    std::vector<Grave> freed;
    {
        std::lock_guard g(lock_);
        for (int v = 0; v < state_->voice_high; ++v) {
            const VoiceHold& h = holds_[static_cast<std::size_t>(v)];
            const auto& st = state_->voice_status[static_cast<std::size_t>(v)];
            if (h.used && st.gen == h.gen && st.ended) release_voice(v);
        }
        // A grave is safe once no mix that began before its voice stopped is still running.
        for (auto it = graves_.begin(); it != graves_.end();) {
            if (!mixing_ || snap_serial_ > it->serial) {
                freed.push_back(std::move(*it));
                it = graves_.erase(it);
            } else {
                ++it;
            }
        }
        while (state_->voice_high > 0 && !holds_[static_cast<std::size_t>(state_->voice_high - 1)].used)
            --state_->voice_high;
    }
    if (decoding_held_) return;
    for (auto& h : holds_)
        if (h.used && h.feeder) h.feeder->pump(PUMP_FRAMES_PER_UPDATE);
}

// ---- buses ------------------------------------------------------------------

int AudioServer::bus_index(const std::string& name) const {
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].used && buses_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AudioServer::would_loop(int bus, int send) const {
    for (int at = send, guard = 0; at >= 0 && guard <= mixer::MAX_BUSES;
         at = buses_[static_cast<std::size_t>(at)].send, ++guard)
        if (at == bus) return true;
    return false;
}

void AudioServer::publish_buses() {
    mixer::MixState& s = *state_;
    std::vector<std::pair<int, int>> by_depth;  // (depth, bus)
    for (int i = 0; i < mixer::MAX_BUSES; ++i) {
        const Bus& b = buses_[static_cast<std::size_t>(i)];
        auto& c = s.bus_ctl[static_cast<std::size_t>(i)];
        c.used = b.used;
        c.gen = b.gen;
        c.gain = (b.mute || !b.used) ? 0.0f : static_cast<float>(db_to_linear(b.volume_db));
        c.send = b.used ? b.send : -1;
        if (!b.used) continue;
        int depth = 0;
        for (int at = b.send; at >= 0 && depth <= mixer::MAX_BUSES; at = buses_[static_cast<std::size_t>(at)].send)
            ++depth;
        by_depth.emplace_back(depth, i);
    }
    // Deepest first, so every bus has all its senders summed before it passes its signal on.
    std::stable_sort(by_depth.begin(), by_depth.end(), [](auto a, auto b) { return a.first > b.first; });
    s.order_count = static_cast<int>(by_depth.size());
    for (std::size_t k = 0; k < by_depth.size(); ++k) s.order[k] = by_depth[k].second;
}

void AudioServer::load_layout(const BusLayout& layout) {
    std::lock_guard g(lock_);
    for (auto& b : buses_) b.used = false;
    buses_[0] = Bus{"Master", 0.0, false, -1, next_gen_++, true};
    std::vector<std::pair<int, const BusSpec*>> made;
    for (const BusSpec& bus_def : layout.buses) {
        if (bus_def.name == "Master") {
            buses_[0].volume_db = bus_def.volume_db;
            buses_[0].mute = bus_def.mute;
            continue;
        }
        if (bus_index(bus_def.name) >= 0) {
            spdlog::warn("AudioServer: the layout names bus {} twice; the first one stays", bus_def.name);
            continue;
        }
        auto free_slot = std::find_if(buses_.begin(), buses_.end(), [](const Bus& b) { return !b.used; });
        if (free_slot == buses_.end()) {
            spdlog::warn("AudioServer: too many buses, {} left out", bus_def.name);
            continue;
        }
        *free_slot = Bus{bus_def.name, bus_def.volume_db, bus_def.mute, 0, next_gen_++, true};
        made.emplace_back(static_cast<int>(free_slot - buses_.begin()), &bus_def);
    }
    // Sends are resolved once every bus exists, so a layout may name them in any order.
    for (const auto& [i, bus_def_ptr] : made) {
        const BusSpec& bus_def = *bus_def_ptr;
        const int to = bus_index(bus_def.send);
        if (to < 0 || would_loop(i, to)) {
            spdlog::warn("AudioServer: bus {} cannot feed {}, feeding Master", bus_def.name, bus_def.send);
            continue;
        }
        buses_[static_cast<std::size_t>(i)].send = to;
    }
    for (int v = 0; v < state_->voice_high; ++v) {
        VoiceHold& h = holds_[static_cast<std::size_t>(v)];
        if (!h.used) continue;
        h.bus = std::max(bus_index(h.bus_name), 0);
        state_->voice_ctl[static_cast<std::size_t>(v)].bus = h.bus;
    }
    publish_buses();
}

bool AudioServer::add_bus(const std::string& name, const std::string& send) {
    std::lock_guard g(lock_);
    if (name.empty() || bus_index(name) >= 0) return false;
    const int to = bus_index(send);
    auto free_slot = std::find_if(buses_.begin(), buses_.end(), [](const Bus& b) { return !b.used; });
    if (free_slot == buses_.end()) {
        spdlog::warn("AudioServer: too many buses, {} not made", name);
        return false;
    }
    *free_slot = Bus{name, 0.0, false, to < 0 ? 0 : to, next_gen_++, true};
    publish_buses();
    return true;
}

bool AudioServer::remove_bus(const std::string& name) {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    if (i <= 0) return false;
    const int target = buses_[static_cast<std::size_t>(i)].send;
    for (auto& b : buses_)
        if (b.used && b.send == i) b.send = target;
    for (int v = 0; v < state_->voice_high; ++v) {
        VoiceHold& h = holds_[static_cast<std::size_t>(v)];
        if (h.used && h.bus == i) {
            h.bus = target;
            h.bus_name = buses_[static_cast<std::size_t>(target)].name;
            state_->voice_ctl[static_cast<std::size_t>(v)].bus = target;
        }
    }
    buses_[static_cast<std::size_t>(i)].used = false;
    publish_buses();
    return true;
}

std::vector<std::string> AudioServer::bus_names() const {
    std::lock_guard g(lock_);
    std::vector<std::string> out;
    for (const auto& b : buses_)
        if (b.used) out.push_back(b.name);
    return out;
}

bool AudioServer::set_bus_volume_db(const std::string& name, double db) {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    if (i < 0 || std::isnan(db)) return false;
    buses_[static_cast<std::size_t>(i)].volume_db = db;
    publish_buses();
    return true;
}

double AudioServer::bus_volume_db(const std::string& name) const {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    return i < 0 ? 0.0 : buses_[static_cast<std::size_t>(i)].volume_db;
}

bool AudioServer::set_bus_mute(const std::string& name, bool mute) {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    if (i < 0) return false;
    buses_[static_cast<std::size_t>(i)].mute = mute;
    publish_buses();
    return true;
}

bool AudioServer::is_bus_mute(const std::string& name) const {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    return i >= 0 && buses_[static_cast<std::size_t>(i)].mute;
}

bool AudioServer::set_bus_send(const std::string& name, const std::string& send) {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    const int to = bus_index(send);
    if (i <= 0 || to < 0 || would_loop(i, to)) return false;
    buses_[static_cast<std::size_t>(i)].send = to;
    publish_buses();
    return true;
}

std::string AudioServer::bus_send(const std::string& name) const {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    if (i <= 0) return {};
    return buses_[static_cast<std::size_t>(buses_[static_cast<std::size_t>(i)].send)].name;
}

StereoPeak AudioServer::bus_peak(const std::string& name) const {
    std::lock_guard g(lock_);
    const int i = bus_index(name);
    if (i < 0) return {};
    const auto& st = state_->bus_status[static_cast<std::size_t>(i)];
    if (st.gen != buses_[static_cast<std::size_t>(i)].gen) return {};
    return {linear_to_db(st.peak_l), linear_to_db(st.peak_r)};
}

bool AudioServer::is_bus_audible(const std::string& name, double threshold_db) const {
    return has_bus(name) && bus_peak(name).max_db() > threshold_db;
}

// ---- voices -----------------------------------------------------------------

VoiceId AudioServer::start_voice(const AudioStream& stream, const std::string& bus, double from_sec,
                                 const VoiceParams& p) {
    if (!stream.valid()) return {};
    const std::int64_t length = stream.length_frames();
    std::int64_t start = std::llround(std::max(0.0, std::isfinite(from_sec) ? from_sec : 0.0) * stream.sample_rate());
    if (length > 0 && start >= length) {
        if (!stream.loop()) return {};  // nothing left to play
        start = stream.loop_start_frame() +
                (start - length) % std::max<std::int64_t>(length - stream.loop_start_frame(), 1);
    }
    std::unique_ptr<mixer::StreamFeeder> feeder;
    if (stream.streamed()) {
        feeder = std::make_unique<mixer::StreamFeeder>();
        feeder->decoder = stream.open_decoder();
        if (!feeder->decoder || (start > 0 && !feeder->decoder->seek_frame(start))) {
            spdlog::warn("AudioServer: cannot open {} for playing", stream.path());
            return {};
        }
        feeder->ring = std::make_unique<mixer::StreamRing>(STREAM_RING_FRAMES);
        feeder->decode_pos = start;
        feeder->length = length;
        feeder->loop = stream.loop();
        feeder->loop_start = stream.loop_start_frame();
        if (!decoding_held_) feeder->pump(STREAM_RING_FRAMES);  // the first mix finds the ring full
    }
    std::lock_guard g(lock_);
    int slot = -1;
    for (int v = 0; v < mixer::MAX_VOICES; ++v)
        if (!holds_[static_cast<std::size_t>(v)].used) {
            slot = v;
            break;
        }
    if (slot < 0) {
        spdlog::warn("AudioServer: all {} voices are busy, {} not played", mixer::MAX_VOICES, stream.path());
        return {};
    }
    VoiceHold& h = holds_[static_cast<std::size_t>(slot)];
    h.used = true;
    h.gen = next_gen_++;
    h.bus = std::max(bus_index(bus), 0);
    h.bus_name = buses_[static_cast<std::size_t>(h.bus)].name;
    h.rate = stream.sample_rate();
    h.length = length;
    h.loop = stream.loop();
    h.loop_start = stream.loop_start_frame();
    h.start = start;
    h.pcm = stream.shared_pcm();
    h.feeder = std::move(feeder);
    mixer::VoiceControl& c = state_->voice_ctl[static_cast<std::size_t>(slot)];
    c = mixer::VoiceControl{};
    c.gen = h.gen;
    c.on = true;
    c.bus = h.bus;
    c.pcm = stream.pcm() ? stream.pcm()->samples.data() : nullptr;
    c.pcm_frames = stream.pcm() ? stream.pcm()->frames() : 0;
    c.loop = h.loop;
    c.loop_start = h.loop_start;
    c.start_frame = start;
    c.ring = h.feeder ? h.feeder->ring.get() : nullptr;
    state_->voice_status[static_cast<std::size_t>(slot)] = {h.gen, false, 0, 0.0f};
    update_voice_control(slot, p);
    state_->voice_high = std::max(state_->voice_high, slot + 1);
    return {slot, h.gen};
}

void AudioServer::update_voice_control(int slot, const VoiceParams& p) {
    VoiceHold& h = holds_[static_cast<std::size_t>(slot)];
    h.params = p;
    mixer::VoiceControl& c = state_->voice_ctl[static_cast<std::size_t>(slot)];
    const double gain = db_to_linear(p.volume_db) * std::clamp(p.attenuation, 0.0, 1.0);
    const double pan = std::clamp(p.pan, -1.0, 1.0);
    c.gain_l = static_cast<float>(gain * (pan > 0.0 ? 1.0 - pan : 1.0));
    c.gain_r = static_cast<float>(gain * (pan < 0.0 ? 1.0 + pan : 1.0));
    const double pitch = std::isfinite(p.pitch_scale) && p.pitch_scale > 0.0 ? p.pitch_scale : 1.0;
    c.step = static_cast<double>(h.rate) * pitch / MIX_RATE;
    c.paused = p.paused;
}

void AudioServer::set_voice_params(VoiceId id, const VoiceParams& p) {
    std::lock_guard g(lock_);
    if (!id.valid() || id.slot >= mixer::MAX_VOICES) return;
    const VoiceHold& h = holds_[static_cast<std::size_t>(id.slot)];
    if (h.used && h.gen == id.gen) update_voice_control(id.slot, p);
}

void AudioServer::set_voice_bus(VoiceId id, const std::string& bus) {
    std::lock_guard g(lock_);
    if (!id.valid() || id.slot >= mixer::MAX_VOICES) return;
    VoiceHold& h = holds_[static_cast<std::size_t>(id.slot)];
    if (!h.used || h.gen != id.gen) return;
    h.bus = std::max(bus_index(bus), 0);
    h.bus_name = buses_[static_cast<std::size_t>(h.bus)].name;
    state_->voice_ctl[static_cast<std::size_t>(id.slot)].bus = h.bus;
}

void AudioServer::release_voice(int slot) {
    VoiceHold& h = holds_[static_cast<std::size_t>(slot)];
    state_->voice_ctl[static_cast<std::size_t>(slot)].on = false;
    graves_.push_back(Grave{snap_serial_, std::move(h.pcm), std::move(h.feeder)});
    h.used = false;
}

void AudioServer::stop_voice(VoiceId id) {
    {
        std::lock_guard g(lock_);
        if (!id.valid() || id.slot >= mixer::MAX_VOICES) return;
        const VoiceHold& h = holds_[static_cast<std::size_t>(id.slot)];
        if (!h.used || h.gen != id.gen) return;
        release_voice(id.slot);
    }
}

bool AudioServer::voice_active(VoiceId id) const {
    std::lock_guard g(lock_);
    if (!id.valid() || id.slot >= mixer::MAX_VOICES) return false;
    const VoiceHold& h = holds_[static_cast<std::size_t>(id.slot)];
    const auto& st = state_->voice_status[static_cast<std::size_t>(id.slot)];
    return h.used && h.gen == id.gen && !(st.gen == h.gen && st.ended);
}

double AudioServer::voice_position_sec(VoiceId id) const {
    std::lock_guard g(lock_);
    if (!id.valid() || id.slot >= mixer::MAX_VOICES) return 0.0;
    const VoiceHold& h = holds_[static_cast<std::size_t>(id.slot)];
    const auto& st = state_->voice_status[static_cast<std::size_t>(id.slot)];
    if (!h.used || h.gen != id.gen || st.gen != h.gen || h.rate <= 0) return 0.0;
    std::int64_t p = h.start + st.advanced;
    if (h.length > 0 && p >= h.length) {
        const std::int64_t span = h.length - h.loop_start;
        p = (h.loop && span > 0) ? h.loop_start + (p - h.length) % span : h.length;
    }
    return static_cast<double>(p) / h.rate;
}

double AudioServer::voice_peak_db(VoiceId id) const {
    std::lock_guard g(lock_);
    if (!id.valid() || id.slot >= mixer::MAX_VOICES) return SILENCE_DB;
    const VoiceHold& h = holds_[static_cast<std::size_t>(id.slot)];
    const auto& st = state_->voice_status[static_cast<std::size_t>(id.slot)];
    if (!h.used || h.gen != id.gen || st.gen != h.gen) return SILENCE_DB;
    return linear_to_db(st.peak);
}

int AudioServer::active_voice_count() const {
    std::lock_guard g(lock_);
    int n = 0;
    for (int v = 0; v < state_->voice_high; ++v) {
        const VoiceHold& h = holds_[static_cast<std::size_t>(v)];
        const auto& st = state_->voice_status[static_cast<std::size_t>(v)];
        if (h.used && !(st.gen == h.gen && st.ended)) ++n;
    }
    return n;
}

}  // namespace engine
