// A playable sound: short sounds held in memory as stereo floats, music streamed from
// its encoded bytes while it plays. A cheap value: copies share the sound's data.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_decoder.h"

namespace engine {

class Content;

// Decoded sound in memory: interleaved stereo frames.
struct PcmData {
    std::vector<float> samples;
    int sample_rate = 0;
    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};

enum class AudioLoadMode {
    Auto,    // WAV and short Ogg/MP3 files in memory, longer ones streamed
    Memory,  // decode it all now
    Stream,  // decode while playing (Ogg and MP3 only; WAV is always in memory)
};

class AudioStream {
public:
    AudioStream() = default;

    // The one loading entry point: a file path (extension not needed, the bytes tell the format).
    // `name` is what warnings and path() show; the file's path when empty.
    static std::optional<AudioStream> load(const std::string& path, AudioLoadMode mode = AudioLoadMode::Auto,
                                           const std::string& name = {});
    // The same from bytes in memory; `name` is what warnings and path() show.
    static std::optional<AudioStream> from_bytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                                 AudioLoadMode mode = AudioLoadMode::Auto);
    // Packaged content by path ("assets/audio/theme", extension not needed), named by that
    // path. A loose file streams from disk; a pack entry is unpacked once, within the pack's
    // audio cap, into the bytes the decoder then streams from.
    static std::optional<AudioStream> from_content(const Content& content, std::string_view path,
                                                   AudioLoadMode mode = AudioLoadMode::Auto);
    // A sound made in code, interleaved stereo at the given rate.
    static AudioStream from_pcm(std::vector<float> stereo, int sample_rate, const std::string& name = {});

    bool valid() const { return pcm_ || encoded_; }
    const std::string& path() const { return path_; }
    AudioFormat format() const { return format_; }
    bool streamed() const { return encoded_ != nullptr; }
    int sample_rate() const { return sample_rate_; }
    std::int64_t length_frames() const { return length_frames_; }
    double length_sec() const;

    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }
    // Where a loop starts again, seconds from the start.
    double loop_offset_sec() const { return loop_offset_sec_; }
    void set_loop_offset_sec(double sec) { loop_offset_sec_ = sec < 0.0 ? 0.0 : sec; }
    std::int64_t loop_start_frame() const;

    // The decoded frames of an in-memory sound; nullptr for a streamed one.
    const PcmData* pcm() const { return pcm_.get(); }
    const std::shared_ptr<const PcmData>& shared_pcm() const { return pcm_; }
    // A fresh decoder for a streamed sound; nullptr for an in-memory one or on failure.
    std::unique_ptr<AudioDecoder> open_decoder() const;

    // The bytes held right now by every sound decoded into memory, and by the encoded bytes
    // of streamed ones kept in memory; for reports of what holds the memory.
    static std::uint64_t live_decoded_bytes();
    static std::uint64_t live_encoded_bytes();

    // Ogg and MP3 files up to this size are decoded into memory under Auto.
    static constexpr std::size_t AUTO_MEMORY_LIMIT_BYTES = 512 * 1024;

private:
    static std::optional<AudioStream> build(AudioBytes bytes, std::span<const std::uint8_t> head, std::size_t size,
                                            const std::string& name, AudioLoadMode mode);

    std::shared_ptr<const PcmData> pcm_;
    std::shared_ptr<const AudioBytes> encoded_;
    std::string path_;
    AudioFormat format_ = AudioFormat::Unknown;
    int sample_rate_ = 0;
    std::int64_t length_frames_ = 0;
    double loop_offset_sec_ = 0.0;
    bool loop_ = false;
};

}  // namespace engine
