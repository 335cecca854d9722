/*
 * Carries sound from its sources to the output. StreamFeeder decodes into a ring, and the mixer
 * takes frames from that ring or from memory, resamples them into bus buffers, runs the buses in
 * order and clips the master. mix_snapshot takes its settings from the snap_ copies, which must be
 * filled before the call. It first matches each run to its slot's generation, then mixes in
 * blocks, and each VoiceRun holds the position, fraction and leftover frames that join one block
 * to the next.
 */
#include "engine/audio/mixer_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::mixer {

// The size must be a power of two, as the mask stands in for a modulo: with 1024 frames, position
// 1030 lands in slot 6.
StreamRing::StreamRing(std::size_t frames_pow2) : data_(frames_pow2 * 2, 0.0f), mask_(frames_pow2 - 1) {}

// Both counters only grow and are masked on access, so their difference is the fill level and a
// full ring never looks empty.
std::size_t StreamRing::readable() const {
    return static_cast<std::size_t>(write_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed));
}

std::size_t StreamRing::writable() const {
    return (mask_ + 1) -
           static_cast<std::size_t>(write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
}

// Does not check for room: the caller keeps frames within writable(), or unread frames are
// overwritten.
void StreamRing::push(const float* stereo, std::size_t frames) {
    std::uint64_t w = write_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < frames; ++i, ++w) {
        const std::size_t at = static_cast<std::size_t>(w) & mask_;
        data_[2 * at] = stereo[2 * i];
        data_[2 * at + 1] = stereo[2 * i + 1];
    }
    // Stored after the samples are in place; the release pairs with the acquire in readable(), so
    // the reader never sees a count ahead of its data.
    write_.store(w, std::memory_order_release);
}

std::size_t StreamRing::pop(float* stereo, std::size_t frames) {
    std::uint64_t r = read_.load(std::memory_order_relaxed);
    const std::size_t n = std::min(frames, readable());
    for (std::size_t i = 0; i < n; ++i, ++r) {
        const std::size_t at = static_cast<std::size_t>(r) & mask_;
        stereo[2 * i] = data_[2 * at];
        stereo[2 * i + 1] = data_[2 * at + 1];
    }
    read_.store(r, std::memory_order_release);
    return n;
}

void StreamFeeder::pump(std::size_t max_frames) {
    float chunk[1024 * 2];
    while (!done && max_frames > 0) {
        std::size_t want = std::min<std::size_t>({ring->writable(), max_frames, 1024});
        // Stops a looping read at the loop's end: with length 1000 and decode_pos 900, at most 100
        // frames are asked for.
        if (loop && length > 0)
            want =
                std::min<std::size_t>(want, static_cast<std::size_t>(std::max<std::int64_t>(length - decode_pos, 1)));
        if (want == 0) return;
        const int got = decoder->read(chunk, static_cast<int>(want));
        if (got > 0) {
            ring->push(chunk, static_cast<std::size_t>(got));
            decode_pos += got;
            max_frames -= static_cast<std::size_t>(got);
        }
        const bool at_end = got <= 0 || (length > 0 && decode_pos >= length);
        if (!at_end) continue;
        // Requiring progress past loop_start means a decoder that yields nothing after a seek ends
        // the stream instead of seeking for ever.
        if (loop && decode_pos > loop_start && decoder->seek_frame(loop_start)) {
            decode_pos = loop_start;
            continue;
        }
        if (got <= 0 || !loop) {
            done = true;
            ring->set_eof();
        }
    }
}

namespace {

// Source frames for one voice, from memory or from its ring; returns how many came.
int fetch(const VoiceControl& c, VoiceRun& r, float* dst, int count) {
    if (count <= 0) return 0;
    // c.loop plays no part for a stream; pump() has already laid the repeats out in the ring.
    if (c.ring) return static_cast<int>(c.ring->pop(dst, static_cast<std::size_t>(count)));
    int got = 0;
    while (got < count) {
        if (r.read_pos >= c.pcm_frames) {
            // A loop start at or past the end would leave nothing to copy and spin for ever, so it
            // counts as no loop.
            if (!c.loop || c.loop_start >= c.pcm_frames) break;
            r.read_pos = c.loop_start;
        }
        const int n = static_cast<int>(std::min<std::int64_t>(count - got, c.pcm_frames - r.read_pos));
        std::memcpy(dst + 2 * got, c.pcm + 2 * r.read_pos, static_cast<std::size_t>(n) * 2 * sizeof(float));
        got += n;
        r.read_pos += n;
    }
    return got;
}

// Resamples one block of a voice (linear interpolation) into its bus buffer.
void mix_voice(MixState& s, const VoiceControl& c, VoiceRun& r, float* bus, int n) {
    float* src = s.scratch.data();
    const double step = std::clamp(c.step, 1e-3, MAX_STEP);
    // The last output frame interpolates between a source frame and the one after it, hence the +
    // 2: frac 0.5, step 1 and n 256 give floor(255.5) + 2 = 257. The clamp on step holds this to
    // 2042, within scratch.
    const int need_total = static_cast<int>(std::floor(r.frac + (n - 1) * step)) + 2;
    const int need_new = std::max(0, need_total - r.carry_frames);
    // A streamed voice that has fallen behind waits for its decoder rather than playing a gap.
    if (c.ring && !c.ring->eof() && c.ring->readable() < static_cast<std::size_t>(need_new)) return;
    std::copy_n(r.carry.begin(), r.carry_frames * 2, src);
    const int got = fetch(c, r, src + 2 * r.carry_frames, need_new);
    const bool exhausted = got < need_new;
    const int avail = r.carry_frames + got;
    // Past its end a source reads as silence, so its final frame interpolates down to zero.
    std::fill(src + 2 * avail, src + 2 * need_total, 0.0f);

    const float tl = c.gain_l, tr = c.gain_r;
    if (!r.gain_set) {
        r.cur_l = tl;
        r.cur_r = tr;
        r.gain_set = true;
    }
    const float dl = (tl - r.cur_l) / static_cast<float>(n), dr = (tr - r.cur_r) / static_cast<float>(n);
    float peak = 0.0f;
    for (int j = 0; j < n; ++j) {
        const double x = r.frac + j * step;
        const int i = static_cast<int>(x);
        const auto t = static_cast<float>(x - i);
        // j + 1 makes the last frame land on the target gain, where the next block starts.
        const float gl = r.cur_l + dl * static_cast<float>(j + 1);
        const float gr = r.cur_r + dr * static_cast<float>(j + 1);
        const float l = (src[2 * i] + (src[2 * i + 2] - src[2 * i]) * t) * gl;
        const float rr = (src[2 * i + 1] + (src[2 * i + 3] - src[2 * i + 1]) * t) * gr;
        bus[2 * j] += l;
        bus[2 * j + 1] += rr;
        peak = std::max({peak, std::fabs(l), std::fabs(rr)});
    }
    r.cur_l = tl;
    r.cur_r = tr;
    r.peak = peak;

    // With frac 0.5, step 1 and n 256, end is 256.5: frac stays 0.5 and 257 - 256 = 1 frame is
    // carried. The carry is at most 2 frames.
    const double end = r.frac + n * step;
    const int advance = static_cast<int>(std::floor(end));
    r.frac = end - advance;
    r.advanced += std::min(advance, avail);
    // A short fetch alone does not end the voice; frames still ahead of the play position go into
    // another block.
    if (exhausted && end >= avail) {
        r.ended = true;
        return;
    }
    if (advance < need_total) {
        r.carry_frames = std::max(0, std::min(need_total, avail) - advance);
        std::copy_n(src + 2 * advance, r.carry_frames * 2, r.carry.begin());
    } else {
        // At step 8 from frac 0, 256 output frames need 2042 source frames but advance 2048, so 6
        // more are asked for and dropped.
        r.carry_frames = 0;
        fetch(c, r, src, advance - need_total);  // frames stepped over at a high pitch
    }
}

// Above the knee, tanh squeezes the excess into the room left below 1 and joins with the same
// slope: 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95.
float soft_clip(float x) {
    const float a = std::fabs(x);
    if (a <= SOFT_CLIP_KNEE) return x;
    const float y =
        SOFT_CLIP_KNEE + (1.0f - SOFT_CLIP_KNEE) * std::tanh((a - SOFT_CLIP_KNEE) / (1.0f - SOFT_CLIP_KNEE));
    return x < 0.0f ? -y : y;
}

void mix_block(MixState& s, float* out, int n) {
    // For 256 frames the fall is 120 * 256 / 48000 = 0.64 dB, a factor of about 0.93.
    const auto decay = static_cast<float>(std::pow(10.0, -PEAK_DECAY_DB_PER_SEC * n / MIX_RATE / 20.0));
    for (int k = 0; k < s.snap_order_count; ++k) {
        BusRun& b = s.bus_run[static_cast<std::size_t>(s.snap_order[static_cast<std::size_t>(k)])];
        std::fill_n(b.buf.begin(), n * 2, 0.0f);
    }
    for (int v = 0; v < s.snap_voice_high; ++v) {
        const VoiceControl& c = s.snap_voice[static_cast<std::size_t>(v)];
        VoiceRun& r = s.voice_run[static_cast<std::size_t>(v)];
        if (!c.on || r.gen != c.gen || r.ended) continue;
        r.peak *= decay;
        if (c.paused) continue;
        // A voice whose bus is not in use plays on the master, bus 0.
        const int bus = s.snap_bus[static_cast<std::size_t>(c.bus)].used ? c.bus : 0;
        // mix_voice overwrites the peak, so the decayed one is set aside and the larger wins.
        const float before = r.peak;
        mix_voice(s, c, r, s.bus_run[static_cast<std::size_t>(bus)].buf.data(), n);
        r.peak = std::max(r.peak, before);
    }
    // Senders must come before their targets: a bus needs all its input before its gain is applied
    // and it is passed on.
    for (int k = 0; k < s.snap_order_count; ++k) {
        const int id = s.snap_order[static_cast<std::size_t>(k)];
        const BusControl& c = s.snap_bus[static_cast<std::size_t>(id)];
        BusRun& b = s.bus_run[static_cast<std::size_t>(id)];
        const float dg = (c.gain - b.cur_gain) / static_cast<float>(n);
        float pl = 0.0f, pr = 0.0f;
        for (int j = 0; j < n; ++j) {
            const float g = b.cur_gain + dg * static_cast<float>(j + 1);
            b.buf[2 * j] *= g;
            b.buf[2 * j + 1] *= g;
            pl = std::max(pl, std::fabs(b.buf[2 * j]));
            pr = std::max(pr, std::fabs(b.buf[2 * j + 1]));
        }
        b.cur_gain = c.gain;
        b.peak_l = std::max(pl, b.peak_l * decay);
        b.peak_r = std::max(pr, b.peak_r * decay);
        if (c.send >= 0 && s.snap_bus[static_cast<std::size_t>(c.send)].used) {
            float* to = s.bus_run[static_cast<std::size_t>(c.send)].buf.data();
            for (int j = 0; j < n * 2; ++j) to[j] += b.buf[static_cast<std::size_t>(j)];
        }
    }
    const BusRun& master = s.bus_run[0];
    // Clipping follows metering, so the master's peaks can read above 1.
    for (int j = 0; j < n * 2; ++j) out[j] = soft_clip(master.buf[static_cast<std::size_t>(j)]);
}

}  // namespace

void mix_snapshot(MixState& s, float* out, int frames) {
    // New voices and buses in a reused slot start from a clean run.
    for (int v = 0; v < s.snap_voice_high; ++v) {
        const VoiceControl& c = s.snap_voice[static_cast<std::size_t>(v)];
        VoiceRun& r = s.voice_run[static_cast<std::size_t>(v)];
        // Without this reset a new sound would inherit the old one's position, carry and gain.
        if (c.on && r.gen != c.gen) {
            r = VoiceRun{};
            r.gen = c.gen;
            r.read_pos = c.start_frame;
        }
    }
    for (int k = 0; k < s.snap_order_count; ++k) {
        const int id = s.snap_order[static_cast<std::size_t>(k)];
        BusRun& b = s.bus_run[static_cast<std::size_t>(id)];
        if (b.gen != s.snap_bus[static_cast<std::size_t>(id)].gen) {
            b.gen = s.snap_bus[static_cast<std::size_t>(id)].gen;
            // Starting at the target avoids a glide from the previous bus's gain; buf needs no
            // reset, as mix_block clears it.
            b.cur_gain = s.snap_bus[static_cast<std::size_t>(id)].gain;
            b.peak_l = b.peak_r = 0.0f;
        }
    }
    for (int done = 0; done < frames; done += BLOCK_FRAMES) {
        const int n = std::min(BLOCK_FRAMES, frames - done);
        mix_block(s, out + 2 * done, n);
    }
}

}  // namespace engine::mixer
