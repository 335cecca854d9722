// Decoders for compressed sound (Ogg Vorbis through libvorbisfile, MP3 through libmpg123)
// reading from a file or from bytes held in memory. They always hand out stereo floats.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioFormat { Unknown, Wav, Ogg, Mp3 };

// Where the encoded bytes are: a file on disk (read as the decoder goes) or a block in memory.
struct AudioBytes {
    std::string path;
    std::shared_ptr<const std::vector<std::uint8_t>> memory;

    bool in_memory() const { return memory != nullptr; }
};

// Tells the format from the first bytes; Unknown when they match none we read.
AudioFormat sniff_audio_format(const std::uint8_t* data, std::size_t size);

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;

    int sample_rate() const { return sample_rate_; }
    // Frames in the whole sound; 0 when the file does not say.
    std::int64_t length_frames() const { return length_frames_; }

    // Reads up to `frames` stereo frames into out (interleaved L, R); 0 at the end or on error.
    virtual int read(float* out, int frames) = 0;
    virtual bool seek_frame(std::int64_t frame) = 0;

protected:
    int sample_rate_ = 0;
    int channels_ = 0;
    std::int64_t length_frames_ = 0;
};

// Opens an Ogg or MP3 decoder; nullptr when the bytes are not one or are damaged.
std::unique_ptr<AudioDecoder> open_audio_decoder(const AudioBytes& bytes, AudioFormat format);

}  // namespace engine
