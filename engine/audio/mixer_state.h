// The state the game thread and the audio thread share inside AudioServer: fixed slots
// for voices and buses, each split into what the game writes (control), what the audio
// side writes back (status) and what only the audio side touches (run).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_decoder.h"

namespace engine::mixer {

inline constexpr int MIX_RATE = 48000;
inline constexpr int BLOCK_FRAMES = 256;
inline constexpr int MAX_VOICES = 256;
inline constexpr int MAX_BUSES = 64;
// Source frames per output frame at most (pitch and rate together); faster plays are held here.
inline constexpr double MAX_STEP = 8.0;
inline constexpr int SCRATCH_FRAMES = static_cast<int>(BLOCK_FRAMES * MAX_STEP) + 8;
inline constexpr double PEAK_DECAY_DB_PER_SEC = 120.0;
// The master's soft clipper leaves the signal untouched below this amplitude.
inline constexpr float SOFT_CLIP_KNEE = 0.8f;

// Single-producer single-consumer ring of stereo frames: the game thread decodes into it,
// the audio thread reads. No locks, fixed size once made.
class StreamRing {
public:
    explicit StreamRing(std::size_t frames_pow2);
    std::size_t readable() const;
    std::size_t writable() const;
    void push(const float* stereo, std::size_t frames);
    std::size_t pop(float* stereo, std::size_t frames);
    void set_eof() { eof_.store(true, std::memory_order_release); }
    bool eof() const { return eof_.load(std::memory_order_acquire); }

private:
    std::vector<float> data_;
    std::size_t mask_ = 0;
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<bool> eof_{false};
};

// A streamed voice's decoder and ring, owned by the game thread, which tops the ring up.
struct StreamFeeder {
    std::unique_ptr<AudioDecoder> decoder;
    std::unique_ptr<StreamRing> ring;
    std::int64_t decode_pos = 0;
    std::int64_t length = 0;
    std::int64_t loop_start = 0;
    bool loop = false;
    bool done = false;
    // Decodes until the ring is full or max_frames have gone in.
    void pump(std::size_t max_frames);
};

struct VoiceControl {
    std::uint32_t gen = 0;
    bool on = false;
    bool paused = false;
    int bus = 0;
    float gain_l = 1.0f;
    float gain_r = 1.0f;
    double step = 1.0;  // source frames per output frame
    const float* pcm = nullptr;
    std::int64_t pcm_frames = 0;
    std::int64_t loop_start = 0;
    bool loop = false;
    std::int64_t start_frame = 0;
    StreamRing* ring = nullptr;
};

struct VoiceStatus {
    std::uint32_t gen = 0;
    bool ended = false;
    std::int64_t advanced = 0;  // source frames played since the start frame
    float peak = 0.0f;
};

struct VoiceRun {
    std::uint32_t gen = 0;
    bool ended = false;
    std::int64_t read_pos = 0;  // next source frame to fetch (in-memory sounds)
    std::int64_t advanced = 0;
    double frac = 0.0;
    std::array<float, 8> carry{};
    int carry_frames = 0;
    float cur_l = 0.0f;
    float cur_r = 0.0f;
    bool gain_set = false;
    float peak = 0.0f;
};

struct BusControl {
    std::uint32_t gen = 0;
    bool used = false;
    float gain = 1.0f;
    int send = -1;
};

struct BusStatus {
    std::uint32_t gen = 0;
    float peak_l = 0.0f;
    float peak_r = 0.0f;
};

struct BusRun {
    std::uint32_t gen = 0;
    float cur_gain = 1.0f;
    float peak_l = 0.0f;
    float peak_r = 0.0f;
    std::array<float, BLOCK_FRAMES * 2> buf{};
};

// Everything the audio thread works on. Built once; mixing never allocates.
struct MixState {
    std::array<VoiceControl, MAX_VOICES> voice_ctl{};
    std::array<VoiceStatus, MAX_VOICES> voice_status{};
    std::array<BusControl, MAX_BUSES> bus_ctl{};
    std::array<BusStatus, MAX_BUSES> bus_status{};
    std::array<int, MAX_BUSES> order{};  // buses, senders before their targets
    int order_count = 0;
    int voice_high = 0;  // slots at and above this are unused

    // The audio thread's own copies and working memory.
    std::array<VoiceControl, MAX_VOICES> snap_voice{};
    std::array<BusControl, MAX_BUSES> snap_bus{};
    std::array<int, MAX_BUSES> snap_order{};
    int snap_order_count = 0;
    int snap_voice_high = 0;
    std::array<VoiceRun, MAX_VOICES> voice_run{};
    std::array<BusRun, MAX_BUSES> bus_run{};
    std::array<float, SCRATCH_FRAMES * 2> scratch{};
};

// Mixes `frames` stereo frames from the snapshot in `s` into out. Audio thread only.
void mix_snapshot(MixState& s, float* out, int frames);

}  // namespace engine::mixer
