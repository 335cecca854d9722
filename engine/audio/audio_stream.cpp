/*
 * Turns encoded sound bytes or ready-made samples into AudioStream values that hold either decoded
 * stereo floats or the source to stream from. load, from_bytes and from_content settle where the
 * bytes come from and whether to stream, then meet in build, which sniffs the format and opens a
 * decoder or SDL's WAV reader; from_pcm skips those steps. The sounds made are also noted by weak
 * pointer in one mutex-guarded registry, from which the live byte counts are taken.
 */
#include "engine/audio/audio_stream.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/io/content.h"

namespace engine {

namespace {

// WAV through SDL, converted to stereo floats at the file's own rate.
std::shared_ptr<PcmData> decode_wav(std::span<const std::uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_AudioSpec wav_format{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw, on failure too, so it must not be closed here again.
    if (!SDL_LoadWAV_RW(rw, 1, &wav_format, &buf, &len)) return nullptr;
    if (!buf || len == 0) {
        // A data chunk cut away to nothing: no samples to play.
        SDL_FreeWAV(buf);
        return nullptr;
    }
    std::shared_ptr<PcmData> out;
    SDL_AudioCVT cvt{};
    // The same rate on both sides rules out resampling: only sample type and channel count change.
    // The result is negative when SDL cannot convert, and 0 when the data is stereo float already.
    const int built = SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_F32SYS, 2,
                                        wav_format.freq);
    if (built >= 0 && wav_format.freq > 0) {
        // SDL converts in place, so the buffer needs len_mult times the input. 1000 frames of
        // 16-bit mono are 2000 bytes and become 8000: 2000 floats, still 1000 frames.
        std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(len);
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const int out_len = built == 0 ? static_cast<int>(len) : cvt.len_cvt;
            out = std::make_shared<PcmData>();
            out->sample_rate = wav_format.freq;
            out->samples.resize(static_cast<std::size_t>(out_len) / sizeof(float));
            std::memcpy(out->samples.data(), work.data(), out->samples.size() * sizeof(float));
            // An odd float would be half a frame; samples holds whole left/right pairs.
            if (out->samples.size() % 2 != 0) out->samples.pop_back();
        }
    }
    SDL_FreeWAV(buf);
    return out;
}

// The decoder's length only reserves room; the loop runs until a read gives zero or less, keeping
// what was decoded up to then.
std::shared_ptr<PcmData> decode_all(AudioDecoder& dec) {
    auto out = std::make_shared<PcmData>();
    out->sample_rate = dec.sample_rate();
    if (dec.length_frames() > 0) out->samples.reserve(static_cast<std::size_t>(dec.length_frames()) * 2);
    float chunk[4096 * 2];
    while (true) {
        const int got = dec.read(chunk, 4096);
        if (got <= 0) break;
        // read counts frames, not floats: 4096 frames fill all 8192 floats of chunk.
        out->samples.insert(out->samples.end(), chunk, chunk + got * 2);
    }
    return out;
}

// Every sound's data made here, for the tally of what holds memory; dead entries are
// dropped as the tally is taken.
struct LiveSounds {
    // Guards both lists. track and tally lock it themselves, so neither may be called with it
    // held.
    std::mutex mutex;
    std::vector<std::weak_ptr<const PcmData>> decoded;
    std::vector<std::weak_ptr<const AudioBytes>> encoded;
};

LiveSounds& live_sounds() {
    static LiveSounds live;
    return live;
}

// Sweeps expired entries before adding, so the list stays bounded by the live sounds even if no
// tally is ever taken. Being weak, the entries leave a sound's lifetime to the streams that share
// it.
template <class T>
void track(std::vector<std::weak_ptr<const T>>& list, const std::shared_ptr<const T>& data) {
    LiveSounds& live = live_sounds();
    const std::lock_guard lock(live.mutex);
    std::erase_if(list, [](const std::weak_ptr<const T>& w) { return w.expired(); });
    list.push_back(data);
}

// Sums and sweeps in one pass. lock() keeps a sound alive while size_of reads it, even if another
// thread drops the last stream meanwhile. Copies of a stream share one entry and count once.
template <class T, class Size>
std::uint64_t tally(std::vector<std::weak_ptr<const T>>& list, Size size_of) {
    LiveSounds& live = live_sounds();
    const std::lock_guard lock(live.mutex);
    std::uint64_t bytes = 0;
    std::erase_if(list, [&](const std::weak_ptr<const T>& w) {
        const auto data = w.lock();
        if (data) bytes += size_of(*data);
        return !data;
    });
    return bytes;
}

}  // namespace

std::uint64_t AudioStream::live_decoded_bytes() {
    return tally(live_sounds().decoded, [](const PcmData& p) { return p.samples.size() * sizeof(float); });
}

std::uint64_t AudioStream::live_encoded_bytes() {
    // A sound streamed from disk has no memory buffer and counts as 0.
    return tally(live_sounds().encoded,
                 [](const AudioBytes& b) { return b.memory ? static_cast<std::uint64_t>(b.memory->size()) : 0u; });
}

std::optional<AudioStream> AudioStream::load(const std::string& path, AudioLoadMode mode, const std::string& name) {
    const std::string& shown = name.empty() ? path : name;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        spdlog::warn("AudioStream: cannot open {}", shown);
        return std::nullopt;
    }
    // Short sounds and WAV files are read whole; long music keeps only its path and streams.
    std::vector<std::uint8_t> head(16, 0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const AudioFormat format = sniff_audio_format(head.data(), head.size());
    // WAV is never streamed, whatever the mode. Under Auto an Ogg of 524288 bytes is still decoded
    // whole; one byte more and it streams.
    const bool stream = format != AudioFormat::Wav && (mode == AudioLoadMode::Stream ||
                                                       (mode == AudioLoadMode::Auto && size > AUTO_MEMORY_LIMIT_BYTES));
    if (stream) return build(AudioBytes{path, nullptr}, head, size, shown, AudioLoadMode::Stream);
    std::vector<std::uint8_t> bytes(size);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(in.gcount()) != size) {
        spdlog::warn("AudioStream: cannot read {}", shown);
        return std::nullopt;
    }
    // Auto was settled by the file's size above, so it goes on as Memory.
    return from_bytes(std::move(bytes), shown, mode == AudioLoadMode::Auto ? AudioLoadMode::Memory : mode);
}

std::optional<AudioStream> AudioStream::from_bytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                                   AudioLoadMode mode) {
    // One shared, immutable buffer: the span and the AudioBytes both refer to it, and this pointer
    // keeps it alive while build runs.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    const std::size_t size = shared->size();
    if (mode == AudioLoadMode::Auto)
        mode = size > AUTO_MEMORY_LIMIT_BYTES ? AudioLoadMode::Stream : AudioLoadMode::Memory;
    return build(AudioBytes{{}, shared}, std::span<const std::uint8_t>(*shared), size, name, mode);
}

std::optional<AudioStream> AudioStream::from_content(const Content& content, std::string_view path,
                                                     AudioLoadMode mode) {
    static const std::vector<std::string> SOUND_EXTENSIONS = {".ogg", ".mp3", ".wav"};
    const auto location = content.resolve(path, SOUND_EXTENSIONS);
    if (!location) {
        spdlog::warn("AudioStream: '{}' not found", path);
        return std::nullopt;
    }
    // A loose file goes to load, which can stream it by path; a pack entry's bytes stay in memory
    // even when the sound is streamed.
    if (location->source != Content::Location::Source::Pack)
        return load(location->file.string(), mode, std::string(path));
    auto bytes = content.read_bytes(*location);
    if (!bytes) return std::nullopt;
    return from_bytes(std::move(*bytes), std::string(path), mode);
}

std::optional<AudioStream> AudioStream::build(AudioBytes bytes, std::span<const std::uint8_t> head, std::size_t size,
                                              const std::string& name, AudioLoadMode mode) {
    (void)size;
    AudioStream s;
    s.path_ = name;
    s.format_ = sniff_audio_format(head.data(), head.size());
    if (s.format_ == AudioFormat::Unknown) {
        spdlog::warn("AudioStream: {} is not an Ogg Vorbis, MP3 or WAV sound", name);
        return std::nullopt;
    }
    if (s.format_ == AudioFormat::Wav) {
        // Decoded whatever the mode says, and only from memory; load meets this by reading every
        // WAV whole.
        std::shared_ptr<PcmData> pcm = bytes.in_memory() ? decode_wav(*bytes.memory) : nullptr;
        if (!pcm) {
            spdlog::warn("AudioStream: cannot decode the WAV sound {}", name);
            return std::nullopt;
        }
        s.sample_rate_ = pcm->sample_rate;
        s.length_frames_ = pcm->frames();
        s.pcm_ = std::move(pcm);
        track(live_sounds().decoded, s.pcm_);
        return s;
    }
    // Opened for Stream as well, so a sound that will not open is refused now and not at its first
    // play. Playback gets its own decoder from open_decoder.
    auto dec = open_audio_decoder(bytes, s.format_);
    if (!dec) {
        spdlog::warn("AudioStream: cannot decode {}", name);
        return std::nullopt;
    }
    s.sample_rate_ = dec->sample_rate();
    if (mode == AudioLoadMode::Stream) {
        s.length_frames_ = dec->length_frames();
        s.encoded_ = std::make_shared<const AudioBytes>(std::move(bytes));
        track(live_sounds().encoded, s.encoded_);
    } else {
        auto pcm = decode_all(*dec);
        // Counted from the samples really decoded, not from the length the decoder reports.
        s.length_frames_ = pcm->frames();
        s.pcm_ = std::move(pcm);
        track(live_sounds().decoded, s.pcm_);
    }
    return s;
}

// A rate of zero or less becomes 48000, and an odd last float is dropped. format_ stays Unknown,
// as there are no encoded bytes.
AudioStream AudioStream::from_pcm(std::vector<float> stereo, int sample_rate, const std::string& name) {
    auto pcm = std::make_shared<PcmData>();
    if (stereo.size() % 2 != 0) stereo.pop_back();
    pcm->samples = std::move(stereo);
    pcm->sample_rate = sample_rate > 0 ? sample_rate : 48000;
    AudioStream s;
    s.path_ = name;
    s.sample_rate_ = pcm->sample_rate;
    s.length_frames_ = pcm->frames();
    s.pcm_ = std::move(pcm);
    track(live_sounds().decoded, s.pcm_);
    return s;
}

// A default-constructed stream has rate 0; the test avoids dividing by it.
double AudioStream::length_sec() const {
    return sample_rate_ > 0 ? static_cast<double>(length_frames_) / sample_rate_ : 0.0;
}

// Rounds to the nearest frame and clamps to the last one, so a loop has at least one frame to
// play. At 44100 Hz, 1.5 s is frame 66150; in a sound of 44100 frames that becomes 44099. A length
// of 0 gives 0.
std::int64_t AudioStream::loop_start_frame() const {
    const auto f = static_cast<std::int64_t>(std::llround(loop_offset_sec_ * sample_rate_));
    return std::clamp<std::int64_t>(f, 0, std::max<std::int64_t>(length_frames_ - 1, 0));
}

std::unique_ptr<AudioDecoder> AudioStream::open_decoder() const {
    if (!encoded_) return nullptr;
    return open_audio_decoder(*encoded_, format_);
}

}  // namespace engine
